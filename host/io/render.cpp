// cairo rendering of the art tree with the model's own glyph layout, so a drawn text
// is exactly as wide as the model measures it.
#include "host/io/render.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <map>

#include "host/io/document_file.h"
#include "host/io/fonts.h"
#include "host/io/images.h"
#include "host/io/png_write.h"
#include "host/io/safe_write.h"
#include "host/model/art_ops.h"
#include "host/model/color.h"
#include "host/model/geometry.h"
#include "host/model/text.h"
#include "host/model/text_layout.h"
#include "host/model/utf.h"

namespace quox::host {

namespace {

constexpr int kMaxPixels = 400'000'000;  // about 20000 x 20000

cairo_font_face_t* cairoFace(const FontRecord* font) {
  static std::map<const FontRecord*, cairo_font_face_t*> faces;
  auto it = faces.find(font);
  if (it != faces.end()) return it->second;
  FT_Face f = faceOf(font);
  cairo_font_face_t* cf = f ? cairo_ft_font_face_create_for_ft_face(f, 0) : nullptr;
  faces[font] = cf;
  return cf;
}

// cairo 1.16 cannot subset CFF-flavoured OpenType faces (OCR-B among them) into a PDF:
// the font resource comes out damaged and readers draw no text. Such faces go into PDFs
// as a Type 3 font of their own outlines instead, which every reader draws and which
// still carries the characters (ToUnicode), so the text stays selectable.
const cairo_user_data_key_t kOutlineFontKey{};

cairo_status_t renderOutlineGlyph(cairo_scaled_font_t* scaled, unsigned long glyph, cairo_t* cr,
                                  cairo_text_extents_t* extents) {
  const auto* font = static_cast<const FontRecord*>(
      cairo_font_face_get_user_data(cairo_scaled_font_get_font_face(scaled), &kOutlineFontKey));
  if (!font) return CAIRO_STATUS_USER_FONT_ERROR;
  // Font space is one em, y down; outlines are in ems, y up.
  for (const auto& contour : glyphOutline(font, unsigned(glyph))) {
    if (contour.empty()) continue;
    cairo_move_to(cr, contour[0].p.h, -contour[0].p.v);
    for (size_t i = 0; i < contour.size(); ++i) {
      const AIPathSegment& a = contour[i];
      const AIPathSegment& b = contour[(i + 1) % contour.size()];
      if (a.out == a.p && b.in == b.p) cairo_line_to(cr, b.p.h, -b.p.v);
      else cairo_curve_to(cr, a.out.h, -a.out.v, b.in.h, -b.in.v, b.p.h, -b.p.v);
    }
    cairo_close_path(cr);
  }
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_fill(cr);
  extents->x_advance = glyphAdvance(font, unsigned(glyph));
  return CAIRO_STATUS_SUCCESS;
}

cairo_status_t initOutlineFont(cairo_scaled_font_t* scaled, cairo_t*, cairo_font_extents_t* extents) {
  const auto* font = static_cast<const FontRecord*>(
      cairo_font_face_get_user_data(cairo_scaled_font_get_font_face(scaled), &kOutlineFontKey));
  if (!font) return CAIRO_STATUS_USER_FONT_ERROR;
  const FontMetrics m = fontMetrics(font);
  extents->ascent = m.ascent;
  extents->descent = m.descent;
  extents->height = m.ascent + m.descent;
  return CAIRO_STATUS_SUCCESS;
}

cairo_font_face_t* outlineFace(const FontRecord* font) {
  static std::map<const FontRecord*, cairo_font_face_t*> faces;
  auto it = faces.find(font);
  if (it != faces.end()) return it->second;
  cairo_font_face_t* cf = nullptr;
  if (faceOf(font)) {
    cf = cairo_user_font_face_create();
    cairo_font_face_set_user_data(cf, &kOutlineFontKey, const_cast<FontRecord*>(font), nullptr);
    cairo_user_font_face_set_init_func(cf, initOutlineFont);
    cairo_user_font_face_set_render_glyph_func(cf, renderOutlineGlyph);
  }
  faces[font] = cf;
  return cf;
}

// The face to draw a font with on a surface: PDF takes TrueType faces as they are and
// every other face as its outlines.
cairo_font_face_t* faceFor(const FontRecord* font, bool pdf) {
  return pdf && !font->trueType ? outlineFace(font) : cairoFace(font);
}

void setColor(cairo_t* cr, const AIColor& c) {
  double rgb[3];
  colorToRGB(c, rgb);
  cairo_set_source_rgb(cr, rgb[0], rgb[1], rgb[2]);
}

void cairoMatrix(cairo_t* cr, const AIRealMatrix& m) {
  cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.tx, m.ty};
  if (std::fabs(m.a * m.d - m.b * m.c) < 1e-12) return;  // a degenerate matrix draws nothing sensible
  cairo_transform(cr, &cm);
}

void addPath(cairo_t* cr, const std::vector<AIPathSegment>& segs, bool closed) {
  if (segs.empty()) return;
  cairo_move_to(cr, segs[0].p.h, segs[0].p.v);
  size_t n = segs.size();
  size_t count = closed ? n : n - 1;
  for (size_t i = 0; i < count; ++i) {
    const AIPathSegment& a = segs[i];
    const AIPathSegment& b = segs[(i + 1) % n];
    if (a.out == a.p && b.in == b.p) cairo_line_to(cr, b.p.h, b.p.v);
    else cairo_curve_to(cr, a.out.h, a.out.v, b.in.h, b.in.v, b.p.h, b.p.v);
  }
  if (closed) cairo_close_path(cr);
}

void paintPath(cairo_t* cr, const AIPathStyle& s) {
  if (s.fillPaint && s.fill.color.kind != kNoneColor) {
    setColor(cr, s.fill.color);
    cairo_set_fill_rule(cr, s.evenodd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_fill_preserve(cr);
  }
  if (s.strokePaint && s.stroke.color.kind != kNoneColor && s.stroke.width > 0) {
    setColor(cr, s.stroke.color);
    cairo_set_line_width(cr, s.stroke.width);
    cairo_set_line_cap(cr, s.stroke.cap == AILineCap::kAIRoundCap       ? CAIRO_LINE_CAP_ROUND
                           : s.stroke.cap == AILineCap::kAIProjectingCap ? CAIRO_LINE_CAP_SQUARE
                                                                          : CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, s.stroke.join == AILineJoin::kAIRoundJoin   ? CAIRO_LINE_JOIN_ROUND
                            : s.stroke.join == AILineJoin::kAIBevelJoin ? CAIRO_LINE_JOIN_BEVEL
                                                                         : CAIRO_LINE_JOIN_MITER);
    cairo_set_miter_limit(cr, s.stroke.miterLimit);
    int n = std::clamp<int>(s.stroke.dash.length, 0, kMaxDashComponents);
    bool positive = false;
    for (int i = 0; i < n; ++i) positive = positive || s.stroke.dash.array[i] > 0;
    if (n > 0 && positive) cairo_set_dash(cr, s.stroke.dash.array, n, s.stroke.dash.offset);
    else cairo_set_dash(cr, nullptr, 0, 0);
    cairo_stroke_preserve(cr);
  }
  cairo_new_path(cr);
}

struct JpegError {
  jpeg_error_mgr mgr;
  jmp_buf jump;
};

void jpegFail(j_common_ptr info) { longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }

cairo_surface_t* decodeJpeg(const std::vector<unsigned char>& bytes) {
  jpeg_decompress_struct info;
  JpegError err;
  info.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = jpegFail;
  cairo_surface_t* surface = nullptr;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&info);
    if (surface) cairo_surface_destroy(surface);
    return nullptr;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  if (imageTooLarge(int64_t(info.output_width), int64_t(info.output_height))) {
    jpeg_destroy_decompress(&info);
    return nullptr;
  }
  surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(info.output_width), int(info.output_height));
  unsigned char* data = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  std::vector<unsigned char> row(size_t(info.output_width) * 3);
  while (info.output_scanline < info.output_height) {
    unsigned char* r = row.data();
    unsigned line = info.output_scanline;
    jpeg_read_scanlines(&info, &r, 1);
    auto* out = reinterpret_cast<uint32_t*>(data + size_t(line) * size_t(stride));
    for (unsigned x = 0; x < info.output_width; ++x)
      out[x] = 0xFF000000u | (uint32_t(row[x * 3]) << 16) | (uint32_t(row[x * 3 + 1]) << 8) | row[x * 3 + 2];
  }
  cairo_surface_mark_dirty(surface);
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return surface;
}

struct PngReader {
  const std::vector<unsigned char>* bytes;
  size_t at = 0;
  static cairo_status_t read(void* closure, unsigned char* data, unsigned int length) {
    auto* r = static_cast<PngReader*>(closure);
    if (r->at + length > r->bytes->size()) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, r->bytes->data() + r->at, length);
    r->at += length;
    return CAIRO_STATUS_SUCCESS;
  }
};

cairo_surface_t* decodeImage(const std::vector<unsigned char>& bytes) {
  int w = 0, h = 0;
  if (!imagePixelSize(bytes, &w, &h) || imageTooLarge(w, h)) return nullptr;
  if (imageKind(bytes) == ImageKind::Jpeg) return decodeJpeg(bytes);
  PngReader r{&bytes};
  cairo_surface_t* s = cairo_image_surface_create_from_png_stream(PngReader::read, &r);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return nullptr;
  }
  return s;
}

// Decoded images of one run: each file or embedded image is read and decoded once,
// however many times the document shows it (and on however many pages).
class ImageCache {
 public:
  ImageCache() = default;
  ImageCache(const ImageCache&) = delete;
  ImageCache& operator=(const ImageCache&) = delete;
  ~ImageCache() {
    for (auto& [key, surface] : surfaces_)
      if (surface) cairo_surface_destroy(surface);
  }
  // The decoded image, or null with the reason in `why` (given once per image).
  cairo_surface_t* get(const ImageData& im, std::string* why) {
    const bool fromFile = im.linked || im.embedded.empty();
    const std::string key = fromFile ? "file:" + im.filePath : "data:" + std::to_string(reinterpret_cast<uintptr_t>(&im.embedded));
    auto [it, fresh] = surfaces_.try_emplace(key, nullptr);
    if (!fresh) return it->second;
    std::vector<unsigned char> file;
    if (fromFile && !readFileBytes(im.filePath, file, size_t(256) << 20, why)) {
      *why = "linked image missing: " + *why;
      return nullptr;
    }
    const std::vector<unsigned char>& bytes = fromFile ? file : im.embedded;
    int w = 0, h = 0;
    if (imagePixelSize(bytes, &w, &h) && imageTooLarge(w, h)) {
      *why = "image " + im.filePath + " is " + std::to_string(w) + " x " + std::to_string(h) +
             " pixels: at most 200 megapixels (and 20000 pixels a side) are drawn";
      return nullptr;
    }
    it->second = decodeImage(bytes);
    if (!it->second) *why = "image cannot be decoded: " + im.filePath;
    return it->second;
  }

 private:
  std::map<std::string, cairo_surface_t*> surfaces_;
};

struct Painter {
  cairo_t* cr;
  bool pdf = false;  // drawing into a PDF (vector) surface
  ImageCache& images;
  std::vector<std::string> notes;

  void image(ArtObject* a) {
    const ImageData& im = *a->image;
    std::string why;
    cairo_surface_t* s = images.get(im, &why);
    if (!s) {
      if (!why.empty()) notes.push_back(why);
      return;
    }
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    cairo_save(cr);
    cairoMatrix(cr, im.matrix);
    cairo_translate(cr, 0, 1);
    cairo_scale(cr, 1.0 / w, -1.0 / h);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    cairo_restore(cr);
  }

  void text(ArtObject* a) {
    cairo_save(cr);
    cairoMatrix(cr, a->text->matrix);
    const std::u16string& story = a->text->story->text;
    for (const LaidLine& line : frameLayout(a).lines) {
      for (const PlacedGlyph& g : line.glyphs) {
        const CharFeatures& f = *g.features;
        if (!f.fillPaint || !g.glyph) continue;
        cairo_font_face_t* face = faceFor(g.font, pdf);
        if (!face) continue;
        cairo_save(cr);
        cairo_translate(cr, g.origin.h, g.origin.v);
        cairo_rotate(cr, g.angle);
        cairo_scale(cr, 1, -1);  // glyphs are drawn y down
        cairo_set_font_face(cr, face);
        cairo_matrix_t fm;
        cairo_matrix_init_scale(&fm, f.size * f.hScale, f.size * f.vScale);
        cairo_set_font_matrix(cr, &fm);
        cairo_font_options_t* fo = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
        cairo_set_font_options(cr, fo);
        cairo_font_options_destroy(fo);
        setColor(cr, f.fill);
        cairo_glyph_t cg{g.glyph, 0, 0};
        if (pdf) showWithCharacter(cg, story, g.charIndex);
        else cairo_show_glyphs(cr, &cg, 1);
        cairo_restore(cr);
      }
    }
    cairo_restore(cr);
  }

  // The glyph with the character it stands for, so a PDF reader can extract the text.
  void showWithCharacter(const cairo_glyph_t& glyph, const std::u16string& story, size_t at) {
    size_t end = at;
    const char32_t cp = at < story.size() ? nextCodePoint(story, end) : U'\uFFFD';
    const std::string utf8 = utf16ToUtf8(story.substr(at, end - at));
    if (utf8.empty() || cp < 0x20) {
      cairo_show_glyphs(cr, &glyph, 1);
      return;
    }
    cairo_text_cluster_t cluster{int(utf8.size()), 1};
    cairo_show_text_glyphs(cr, utf8.data(), int(utf8.size()), &glyph, 1, &cluster, 1, cairo_text_cluster_flags_t(0));
  }

  void art(ArtObject* a) {
    if (!a->alive || (a->attrs() & kArtHidden) || a->guide) return;
    bool group = a->opacity < 1;
    if (group) cairo_push_group(cr);
    switch (a->type) {
      case kPathArt:
        addPath(cr, a->segments, a->closed);
        paintPath(cr, a->style);
        break;
      case kCompoundPathArt:
        forEachChildBottomUp(a, [&](ArtObject* c) { addPath(cr, c->segments, c->closed); });
        paintPath(cr, a->style);
        break;
      case kGroupArt:
      case kPluginArt:
        forEachChildBottomUp(a, [&](ArtObject* c) { art(c); });
        break;
      case kTextFrameArt:
        text(a);
        break;
      case kPlacedArt:
      case kRasterArt:
        if (a->image) image(a);
        break;
      default:
        break;
    }
    if (group) {
      cairo_pop_group_to_source(cr);
      cairo_paint_with_alpha(cr, a->opacity);
    }
  }

  void document(const Document& doc) {
    for (auto it = doc.layers.rbegin(); it != doc.layers.rend(); ++it)
      if ((*it)->visible) art((*it)->group);
  }
};

AIRealRect areaOf(const Document& doc, const RenderOptions& opt) {
  if (!isEmpty(opt.area)) return opt.area;
  if (opt.art) return inflate(artBounds(opt.art, nullptr, kVisibleBounds), opt.margin);
  return doc.artboards.empty() ? AIRealRect{0, 792, 612, 0} : inflate(doc.artboards.front().rect, opt.margin);
}

// Draws the area into a context whose user space is the device's.
std::vector<std::string> draw(cairo_t* cr, const Document& doc, const RenderOptions& opt, const AIRealRect& area,
                              double k, ImageCache& images, bool pdf = false) {
  cairo_scale(cr, k, k);
  cairo_translate(cr, -area.left, area.top);
  cairo_scale(cr, 1, -1);  // document y runs up
  Painter p{cr, pdf, images, {}};
  if (opt.art) p.art(opt.art);
  else p.document(doc);
  return p.notes;
}

std::string joinedNotes(const std::vector<std::string>& notes) {
  std::string s;
  for (const std::string& n : notes) s += (s.empty() ? "" : "; ") + n;
  return s;
}

ASErr checkRequest(const Document& doc, const RenderOptions& opt, std::string* message) {
  if (opt.art && (!isKnownArt(opt.art) || opt.art->doc != &doc || !opt.art->alive)) {
    *message = "the art to draw is not in the document";
    return kBadArtErr;
  }
  if (!(opt.dpi > 0 && opt.dpi <= 9600)) {
    *message = "the resolution must lie between 1 and 9600 dpi";
    return kBadParameterErr;
  }
  return kNoErr;
}

// cairo's stream writer into a SafeFile: a failed write fails the whole file.
cairo_status_t writeToFile(void* closure, const unsigned char* data, unsigned int length) {
  return static_cast<SafeFile*>(closure)->write(data, length) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

// Commits the file unless cairo failed on its own (a failed write is the file's own error).
bool finishFile(SafeFile& file, cairo_status_t st, std::string* message) {
  if (st != CAIRO_STATUS_SUCCESS && !file.error()) {
    file.discard();
    *message = "cannot write " + file.path() + ": " + cairo_status_to_string(st);
    return false;
  }
  return file.commit(message);
}

}  // namespace

namespace {

// The area drawn on a new image surface over white; null with the reason when it cannot be.
cairo_surface_t* drawnSurface(const Document& doc, const RenderOptions& opt, ASErr* error, std::string* message) {
  message->clear();
  if ((*error = checkRequest(doc, opt, message))) return nullptr;
  AIRealRect area = areaOf(doc, opt);
  double k = opt.dpi / 72;
  // Partial pixels count whole, as viewers size a page; a size that is whole but for
  // the rounding of its conversion (37 mm at 254 dpi) stays that size.
  const auto pixels = [](double v) { return std::ceil(v - 1e-6 * std::max(1.0, v)); };
  double w = pixels((area.right - area.left) * k), h = pixels((area.top - area.bottom) * k);
  if (isEmpty(area) || !(w >= 1 && h >= 1) || w * h > kMaxPixels) {
    *message = "the area to draw is empty or too large at this resolution";
    *error = kBadParameterErr;
    return nullptr;
  }
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(w), int(h));
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    *message = "no memory for the image";
    *error = kOutOfMemoryErr;
    return nullptr;
  }
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  ImageCache images;
  *message = joinedNotes(draw(cr, doc, opt, area, k, images));
  cairo_destroy(cr);
  cairo_surface_flush(s);
  return s;
}

ArgbPixels pixelsOf(cairo_surface_t* s) {
  return {cairo_image_surface_get_data(s), cairo_image_surface_get_width(s), cairo_image_surface_get_height(s),
          cairo_image_surface_get_stride(s)};
}

}  // namespace

ASErr renderToImage(const Document& doc, const RenderOptions& opt, RenderedImage& out, std::string* message) {
  ASErr e = kNoErr;
  cairo_surface_t* s = drawnSurface(doc, opt, &e, message);
  if (!s) return e;
  const ArgbPixels px = pixelsOf(s);
  out.width = px.width;
  out.height = px.height;
  out.argb.resize(size_t(px.width) * size_t(px.height));
  for (int y = 0; y < px.height; ++y)
    std::memcpy(&out.argb[size_t(y) * size_t(px.width)], px.data + size_t(y) * size_t(px.stride), size_t(px.width) * 4);
  cairo_surface_destroy(s);
  return kNoErr;
}

namespace {

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// A new PDF surface without the time of the run in its information dictionary: the
// same document gives the same bytes on every run (an empty date leaves the entry out).
cairo_surface_t* newPdfSurface(cairo_write_func_t write, void* closure, double width, double height) {
  cairo_surface_t* s = cairo_pdf_surface_create_for_stream(write, closure, width, height);
  if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) cairo_pdf_surface_set_metadata(s, CAIRO_PDF_METADATA_CREATE_DATE, "");
  return s;
}

}  // namespace

ASErr encodePng(const Document& doc, const RenderOptions& opt, std::string& bytes, std::string* message) {
  bytes.clear();
  ASErr e = kNoErr;
  cairo_surface_t* s = drawnSurface(doc, opt, &e, message);
  if (!s) return e;
  const bool ok = writePngBytes(pixelsOf(s), opt.dpi, bytes);
  cairo_surface_destroy(s);
  if (!ok) {
    bytes.clear();
    *message = "the image could not be encoded";
    return kCantWriteFileErr;
  }
  return kNoErr;
}

// One page of the PDF surface showing the area r.
static void drawPdfPage(cairo_surface_t* s, const Document& doc, const RenderOptions& opt, const AIRealRect& r,
                        ImageCache& images, std::vector<std::string>& notes) {
  cairo_pdf_surface_set_size(s, r.right - r.left, r.top - r.bottom);
  cairo_t* cr = cairo_create(s);
  auto n = draw(cr, doc, opt, r, 1, images, true);
  notes.insert(notes.end(), n.begin(), n.end());
  cairo_show_page(cr);
  cairo_destroy(cr);
}

ASErr renderToPng(const Document& doc, const std::string& path, const RenderOptions& opt, std::string* message) {
  std::string bytes;
  if (ASErr e = encodePng(doc, opt, bytes, message)) return e;
  return writeFileBytes(path, bytes, message);
}

ASErr encodePdf(const Document& doc, const RenderOptions& opt, std::string& bytes, std::string* message) {
  message->clear();
  bytes.clear();
  if (ASErr e = checkRequest(doc, opt, message)) return e;
  std::vector<AIRealRect> pages;
  if (opt.art || !isEmpty(opt.area) || doc.artboards.empty()) pages.push_back(areaOf(doc, opt));
  else
    for (const Artboard& ab : doc.artboards) pages.push_back(inflate(ab.rect, opt.margin));
  for (const AIRealRect& r : pages)
    if (isEmpty(r) || r.right - r.left > 14400 || r.top - r.bottom > 14400) {
      *message = "a page is empty or larger than a PDF page can be";
      return kBadParameterErr;
    }
  cairo_surface_t* s =
      newPdfSurface(appendBytes, &bytes, pages[0].right - pages[0].left, pages[0].top - pages[0].bottom);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    *message = "the PDF could not be made";
    return kCantWriteFileErr;
  }
  std::vector<std::string> notes;
  ImageCache images;
  for (size_t k = 0; k < pages.size(); ++k) {
    drawPdfPage(s, doc, opt, pages[k], images, notes);
    if (opt.pageDone) opt.pageDone(k + 1, pages.size());
  }
  cairo_surface_finish(s);
  cairo_status_t st = cairo_surface_status(s);
  cairo_surface_destroy(s);
  *message = joinedNotes(notes);
  if (st != CAIRO_STATUS_SUCCESS) {
    bytes.clear();
    *message = "the PDF could not be made";
    return kCantWriteFileErr;
  }
  return kNoErr;
}

ASErr renderToPdf(const Document& doc, const std::string& path, const RenderOptions& opt, std::string* message) {
  std::string bytes;
  if (ASErr e = encodePdf(doc, opt, bytes, message)) return e;
  const std::string notes = *message;
  if (ASErr e = writeFileBytes(path, bytes, message)) return e;
  *message = notes;
  return kNoErr;
}

PdfJobFile::~PdfJobFile() {
  std::string message;
  close(&message);
}

ASErr PdfJobFile::open(const std::string& path, std::string* message) {
  close(message);
  message->clear();
  auto file = std::make_unique<SafeFile>(path);
  if (!file->open(message)) return kCantWriteFileErr;
  cairo_surface_t* s = newPdfSurface(writeToFile, file.get(), 612, 792);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    *message = "cannot write " + path;
    return kCantWriteFileErr;
  }
  surface_ = s;
  file_ = std::move(file);
  path_ = path;
  pages_ = 0;
  return kNoErr;
}

ASErr PdfJobFile::add(const Document& doc, std::string* message) {
  message->clear();
  if (!surface_) return kCantWriteFileErr;
  auto* s = static_cast<cairo_surface_t*>(surface_);
  const RenderOptions opt;
  std::vector<std::string> notes;
  ImageCache images;
  for (const Artboard& ab : doc.artboards) {
    const AIRealRect r = ab.rect;
    if (isEmpty(r) || r.right - r.left > 14400 || r.top - r.bottom > 14400) continue;
    drawPdfPage(s, doc, opt, r, images, notes);
    ++pages_;
  }
  *message = joinedNotes(notes);
  return cairo_surface_status(s) == CAIRO_STATUS_SUCCESS ? kNoErr : kCantWriteFileErr;
}

ASErr PdfJobFile::close(std::string* message) {
  message->clear();
  if (!surface_) return kNoErr;
  auto* s = static_cast<cairo_surface_t*>(surface_);
  surface_ = nullptr;
  cairo_surface_finish(s);
  const cairo_status_t st = cairo_surface_status(s);
  cairo_surface_destroy(s);
  std::unique_ptr<SafeFile> file = std::move(file_);
  return finishFile(*file, st, message) ? kNoErr : kCantWriteFileErr;
}

void PdfJobFile::discard() {
  if (surface_) cairo_surface_destroy(static_cast<cairo_surface_t*>(surface_));
  surface_ = nullptr;
  file_.reset();  // the safe writer removes its temporary file
}

}  // namespace quox::host
