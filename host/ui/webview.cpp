// The headless web page holder: history, loading local files, printing to PDF.
#include "host/sdk/UIWidgets.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <fstream>
#include <sstream>

namespace ui {

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "file:///a%20b.html#x" -> "/a b.html"; empty for other schemes.
std::string filePathOfURL(const std::string& url) {
  const std::string scheme = "file://";
  if (url.rfind(scheme, 0) != 0) return {};
  std::string rest = url.substr(scheme.size());
  if (auto cut = rest.find_first_of("?#"); cut != std::string::npos) rest.resize(cut);
  std::string out;
  for (size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == '%' && i + 2 < rest.size() && hexValue(rest[i + 1]) >= 0 && hexValue(rest[i + 2]) >= 0) {
      out += static_cast<char>(hexValue(rest[i + 1]) * 16 + hexValue(rest[i + 2]));
      i += 2;
    } else {
      out += rest[i];
    }
  }
  return out;
}

// The visible text of HTML: tags, scripts and styles dropped, entities for the
// common characters decoded, whitespace runs joined, block ends as line breaks.
std::string textOfHTML(const std::string& html) {
  std::string out;
  bool space = false;
  for (size_t i = 0; i < html.size(); ++i) {
    char c = html[i];
    if (c == '<') {
      size_t end = html.find('>', i);
      if (end == std::string::npos) break;
      std::string tag = html.substr(i + 1, end - i - 1);
      for (const char* skip : {"script", "style"}) {
        if (tag.rfind(skip, 0) == 0) {
          size_t close = html.find(std::string("</") + skip, end);
          end = close == std::string::npos ? html.size() - 1 : html.find('>', close);
          if (end == std::string::npos) end = html.size() - 1;
        }
      }
      std::string name = tag.substr(tag[0] == '/' ? 1 : 0, 2);
      if (name == "p" || name == "br" || name == "h1" || name == "h2" || name == "h3" || name == "li" ||
          name == "tr" || name == "di") {
        if (!out.empty() && out.back() != '\n') out += '\n';
        space = false;
      }
      i = end;
      continue;
    }
    if (c == '&') {
      static const std::pair<const char*, const char*> entities[] = {
          {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&nbsp;", " "}, {"&#39;", "'"}};
      bool done = false;
      for (auto [e, r] : entities)
        if (html.compare(i, std::char_traits<char>::length(e), e) == 0) {
          out += r;
          i += std::char_traits<char>::length(e) - 1;
          done = true;
          break;
        }
      if (done) continue;
    }
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      space = !out.empty() && out.back() != '\n';
      continue;
    }
    if (space) out += ' ';
    space = false;
    out += c;
  }
  return out;
}

// The file of a face that can show Japanese text, found with a private
// fontconfig configuration that is released again; "" when there is none.
std::string printFontFile() {
  std::string file;
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return file;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=ja"));
  if (pattern) {
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcChar8* path = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
      file = reinterpret_cast<const char*>(path);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
  }
  FcConfigDestroy(config);
  return file;
}

// A cairo face for printing; the FreeType face goes with it when cairo drops it.
cairo_font_face_t* printFontFace() {
  static FT_Library library = nullptr;
  static const cairo_user_data_key_t key{};
  if (!library && FT_Init_FreeType(&library)) return nullptr;
  std::string file = printFontFile();
  FT_Face face = nullptr;
  if (file.empty() || FT_New_Face(library, file.c_str(), 0, &face)) return nullptr;
  cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(face, 0);
  if (cairo_font_face_set_user_data(cf, &key, face, [](void* f) { FT_Done_Face(static_cast<FT_Face>(f)); })) {
    cairo_font_face_destroy(cf);
    FT_Done_Face(face);
    return nullptr;
  }
  return cf;
}

}  // namespace

namespace {
std::string gPrintFolder = ".";
int gPrintCount = 0;
}  // namespace

void setPrintFolder(const std::string& folder) { gPrintFolder = folder; }
const std::string& printFolder() { return gPrintFolder; }

ASErr WebView::print(std::string* printed) const {
  std::string path = gPrintFolder + "/page-print-" + std::to_string(++gPrintCount) + ".pdf";
  ASErr err = printToPDF(path);
  if (!err && printed) *printed = path;
  return err;
}

bool WebView::show(long index) {
  if (index < 0 || index >= static_cast<long>(history_.size())) return false;
  const std::string& url = history_[static_cast<size_t>(index)];
  std::string path = filePathOfURL(url);
  if (!path.empty()) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    html_ = ss.str();
  }
  index_ = index;
  if (didFinishLoad) didFinishLoad(*this);
  return true;
}

bool WebView::loadURL(const std::string& url) {
  std::string path = filePathOfURL(url);
  if (!path.empty() && !std::ifstream(path)) return false;
  // A new page cuts the forward history.
  if (index_ + 1 < static_cast<long>(history_.size())) history_.resize(static_cast<size_t>(index_ + 1));
  history_.push_back(url);
  if (path.empty()) html_.clear();  // remote pages are only recorded
  return show(static_cast<long>(history_.size()) - 1);
}

void WebView::loadHTMLString(std::string html, std::string baseURL) {
  if (index_ + 1 < static_cast<long>(history_.size())) history_.resize(static_cast<size_t>(index_ + 1));
  history_.push_back(std::move(baseURL));
  index_ = static_cast<long>(history_.size()) - 1;
  html_ = std::move(html);
  if (didFinishLoad) didFinishLoad(*this);
}

bool WebView::goBack() { return canGoBack() && show(index_ - 1); }
bool WebView::goForward() { return canGoForward() && show(index_ + 1); }

std::string WebView::currentURL() const {
  return index_ >= 0 ? history_[static_cast<size_t>(index_)] : std::string();
}

ASErr WebView::printToPDF(const std::string& pdfPath) const {
  const double width = 595.276, height = 841.89, margin = 56.7, size = 10.5, lead = 14;
  cairo_surface_t* surface = cairo_pdf_surface_create(pdfPath.c_str(), width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return MakeFourCC("fCrt");
  }
  cairo_t* cr = cairo_create(surface);
  cairo_font_face_t* face = printFontFace();
  if (face) {
    cairo_set_font_face(cr, face);
    cairo_font_face_destroy(face);  // the context keeps it
  }
  cairo_set_font_size(cr, size);
  double y = margin;
  std::stringstream lines(textOfHTML(html_));
  std::string line;
  while (std::getline(lines, line)) {
    // Break long lines at the right margin, byte runs kept whole per UTF-8 character.
    while (!line.empty()) {
      size_t fit = line.size();
      cairo_text_extents_t ext;
      while (fit > 1) {
        cairo_text_extents(cr, line.substr(0, fit).c_str(), &ext);
        if (ext.x_advance <= width - 2 * margin) break;
        do { --fit; } while (fit > 1 && (static_cast<unsigned char>(line[fit]) & 0xC0) == 0x80);
      }
      if (y > height - margin) {
        cairo_show_page(cr);
        y = margin;
      }
      cairo_move_to(cr, margin, y);
      cairo_show_text(cr, line.substr(0, fit).c_str());
      y += lead;
      line.erase(0, fit);
    }
  }
  cairo_show_page(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  ASErr err = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS ? kNoErr : MakeFourCC("fWrt");
  cairo_surface_destroy(surface);
  return err;
}

}  // namespace ui
