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
#include <limits>
#include <map>
#include <span>
#include <unordered_map>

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

// A flat shape of one colour that can share a fill with its neighbours: the corners of a
// convex quadrilateral, counter-clockwise (a butt-capped straight stroke is the rectangle
// it paints). Neighbours of one colour drawn as one fill leave no seam where they touch;
// drawn one by one, the anti-aliased edges of two touching shapes each let some of the
// background through.
struct FlatQuad {
  AIRealPoint p[4];
  double rgb[3];
};

bool paints(const AIFillStyle& f, bool on) { return on && f.color.kind != kNoneColor; }
bool paints(const AIStrokeStyle& s, bool on) { return on && s.color.kind != kNoneColor && s.width > 0; }

double cross(AIRealPoint o, AIRealPoint a, AIRealPoint b) {
  return (a.h - o.h) * (b.v - o.v) - (a.v - o.v) * (b.h - o.h);
}

// A group's clipping path: its top member, a path marked as one.
ArtObject* clippingPath(ArtObject* group) {
  ArtObject* c = group->firstChild;
  return c && c->alive && (c->type == kPathArt || c->type == kCompoundPathArt) && c->style->clip ? c : nullptr;
}

// The art as a flat quadrilateral, when it is one: a path at full opacity that only fills
// a convex four-cornered outline, or only strokes one straight line with butt caps and
// no dashes.
bool flatQuad(const ArtObject* a, FlatQuad& q) {
  if (a->type != kPathArt || a->opacity < 1) return false;
  const AIPathStyle& s = *a->style;
  const bool fill = paints(s.fill, s.fillPaint), stroke = paints(s.stroke, s.strokePaint);
  const std::vector<AIPathSegment>& g = a->segments;
  for (const AIPathSegment& seg : g)
    if (!(seg.in == seg.p && seg.out == seg.p)) return false;
  if (fill && !stroke && a->closed && g.size() == 4) {
    for (int i = 0; i < 4; ++i) q.p[i] = g[size_t(i)].p;
    double turn[4];
    for (int i = 0; i < 4; ++i) turn[i] = cross(q.p[i], q.p[(i + 1) % 4], q.p[(i + 2) % 4]);
    const bool left = turn[0] > 0 && turn[1] > 0 && turn[2] > 0 && turn[3] > 0;
    const bool right = turn[0] < 0 && turn[1] < 0 && turn[2] < 0 && turn[3] < 0;
    if (!left && !right) return false;
    if (right) std::swap(q.p[1], q.p[3]);
    colorToRGB(s.fill.color, q.rgb);
    return true;
  }
  if (stroke && !fill && !a->closed && g.size() == 2 && s.stroke.cap == AILineCap::kAIButtCap) {
    for (int i = 0; i < std::clamp<int>(s.stroke.dash.length, 0, kMaxDashComponents); ++i)
      if (s.stroke.dash.array[i] > 0) return false;
    const AIRealPoint a0 = g[0].p, a1 = g[1].p;
    const double dx = a1.h - a0.h, dy = a1.v - a0.v, length = std::hypot(dx, dy);
    if (!(length > 0) || !std::isfinite(length)) return false;
    const double nx = -dy / length * s.stroke.width / 2, ny = dx / length * s.stroke.width / 2;
    q.p[0] = {a0.h - nx, a0.v - ny};
    q.p[1] = {a1.h - nx, a1.v - ny};
    q.p[2] = {a1.h + nx, a1.v + ny};
    q.p[3] = {a0.h + nx, a0.v + ny};
    colorToRGB(s.stroke.color, q.rgb);
    return true;
  }
  return false;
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
  Painter(cairo_t* context, bool toPdf, ImageCache& imageCache) : cr(context), pdf(toPdf), images(imageCache) {}
  cairo_t* cr;
  bool pdf = false;  // drawing into a PDF (vector) surface
  ImageCache& images;
  std::vector<std::string> notes;
  // Work space of the text drawing, kept from text to text.
  std::vector<cairo_glyph_t> glyphs_;
  std::vector<cairo_text_cluster_t> clusters_;
  std::string utf8_;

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
    cairo_font_options_t* fo = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(cr, fo);
    cairo_font_options_destroy(fo);
    const std::u16string& story = a->text->story->text;
    for (const LaidLine& line : frameLayout(a).lines) {
      const std::vector<PlacedGlyph>& glyphs = line.glyphs;
      for (size_t i = 0; i < glyphs.size();) {
        const PlacedGlyph& g = glyphs[i];
        cairo_font_face_t* face = g.features->fillPaint && g.glyph ? faceFor(g.font, pdf) : nullptr;
        if (!face) {
          ++i;
          continue;
        }
        // Upright glyphs of one face and one set of features go to cairo together: one
        // font look-up and one text operation a run instead of one a glyph.
        size_t end = i + 1;
        if (g.angle == 0)
          while (end < glyphs.size() && glyphs[end].angle == 0 && glyphs[end].glyph && glyphs[end].font == g.font &&
                 (glyphs[end].features == g.features || *glyphs[end].features == *g.features))
            ++end;
        showRun(face, std::span(glyphs).subspan(i, end - i), story);
        i = end;
      }
    }
    cairo_restore(cr);
  }

  // Glyphs of one face and features; more than one only when all are upright.
  void showRun(cairo_font_face_t* face, std::span<const PlacedGlyph> run, const std::u16string& story) {
    const PlacedGlyph& first = run.front();
    const CharFeatures& f = *first.features;
    cairo_save(cr);
    cairo_translate(cr, first.origin.h, first.origin.v);
    cairo_rotate(cr, first.angle);
    cairo_scale(cr, 1, -1);  // glyphs are drawn y down
    cairo_set_font_face(cr, face);
    cairo_matrix_t fm;
    cairo_matrix_init_scale(&fm, f.size * f.hScale, f.size * f.vScale);
    cairo_set_font_matrix(cr, &fm);
    setColor(cr, f.fill);
    glyphs_.clear();
    for (const PlacedGlyph& g : run)
      glyphs_.push_back({g.glyph, g.origin.h - first.origin.h, first.origin.v - g.origin.v});
    if (pdf) showWithCharacters(run, story);
    else cairo_show_glyphs(cr, glyphs_.data(), int(glyphs_.size()));
    cairo_restore(cr);
  }

  // The glyphs with the characters they stand for, so a PDF reader can extract the text;
  // a glyph of a control character, or of none, goes without.
  void showWithCharacters(std::span<const PlacedGlyph> run, const std::u16string& story) {
    utf8_.clear();
    clusters_.clear();
    size_t shown = 0;  // glyphs_ before this are shown
    auto showPlain = [&](size_t upTo) {
      if (!clusters_.empty())
        cairo_show_text_glyphs(cr, utf8_.data(), int(utf8_.size()), glyphs_.data() + shown, int(clusters_.size()),
                               clusters_.data(), int(clusters_.size()), cairo_text_cluster_flags_t(0));
      shown += clusters_.size();
      utf8_.clear();
      clusters_.clear();
      if (upTo > shown) cairo_show_glyphs(cr, glyphs_.data() + shown, int(upTo - shown));
      shown = upTo;
    };
    for (size_t k = 0; k < run.size(); ++k) {
      const size_t at = run[k].charIndex;
      size_t end = at;
      const char32_t cp = at < story.size() ? nextCodePoint(story, end) : U'\uFFFD';
      const std::string utf8 = cp < 0x20 ? std::string() : utf16ToUtf8(story.substr(at, end - at));
      if (utf8.empty()) {
        showPlain(k);      // what came before, with its characters
        showPlain(k + 1);  // this glyph alone, without
        continue;
      }
      utf8_ += utf8;
      clusters_.push_back({int(utf8.size()), 1});
    }
    showPlain(run.size());
  }

  // Paints through `draw` as the art's visibility and opacity say.
  template <class F>
  void painted(ArtObject* a, F&& draw) {
    if (!a->alive || (a->attrs() & kArtHidden) || a->guide) return;
    const bool group = a->opacity < 1;
    if (group) cairo_push_group(cr);
    draw();
    if (group) {
      cairo_pop_group_to_source(cr);
      cairo_paint_with_alpha(cr, a->opacity);
    }
  }

  void art(ArtObject* a) {
    painted(a, [&] {
      switch (a->type) {
        case kPathArt:
          addPath(cr, a->segments, a->closed);
          paintPathOf(a);
          break;
        case kCompoundPathArt:
          forEachChildBottomUp(a, [&](ArtObject* c) { addPath(cr, c->segments, c->closed); });
          paintPathOf(a);
          break;
        case kGroupArt:
        case kPluginArt:
          if (ArtObject* clip = clippingPath(a)) {
            // The members show inside the clipping path alone; the path itself paints nothing.
            cairo_save(cr);
            if (clip->type == kPathArt) addPath(cr, clip->segments, clip->closed);
            else forEachChildBottomUp(clip, [&](ArtObject* c) { addPath(cr, c->segments, c->closed); });
            cairo_set_fill_rule(cr, clip->style->evenodd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
            cairo_clip(cr);
            members(a);
            cairo_restore(cr);
          } else {
            members(a);
          }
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
    });
  }

  // The path's paint, but for a line wider than can be drawn (said in the notes): cairo
  // draws nothing of a context whose arithmetic overflowed, the rest of the page included.
  void paintPathOf(ArtObject* a) {
    const AIPathStyle& s = *a->style;
    if (s.strokePaint && s.stroke.color.kind != kNoneColor && !(s.stroke.width <= kMaxStrokeWidth)) {
      char width[32];
      std::snprintf(width, sizeof width, "%g", s.stroke.width);
      notes.push_back(std::string("a line ") + width + " points wide, wider than the canvas, is not drawn");
      AIPathStyle fillOnly = s;
      fillOnly.strokePaint = false;
      paintPath(cr, fillOnly);
      return;
    }
    paintPath(cr, s);
  }

  // A group's members bottom up, each run of flat quadrilaterals of one colour as one fill.
  // On pixels, a group whose flat shapes are all upright rectangles (a barcode's frame,
  // bars or modules) whose edges the resolution puts a whole number of pixels apart is
  // drawn moved by less than a pixel, so that every module and bar covers whole pixels,
  // with no grey edges. The whole group moves as one, never a shape's size or its place
  // among the others: rounding each edge on its own would make bars of one width a pixel
  // apart, which readers take for another width (and moving a group whose edges cannot
  // all land on pixel edges only changes which pixels are grey).
  void members(ArtObject* group) {
    std::vector<ArtObject*> shown;
    std::vector<FlatQuad> quads;  // of the flat members among them, in order
    std::vector<bool> flat;
    forEachChildBottomUp(group, [&](ArtObject* c) {
      if (!c->alive || (c->attrs() & kArtHidden) || c->guide) return;  // draws nothing: a run goes on past it
      FlatQuad q;
      flat.push_back(flatQuad(c, q));
      if (flat.back()) quads.push_back(q);
      shown.push_back(c);
    });
    double dx = 0, dy = 0;
    const bool move = !pdf && quads.size() > 1 && upright(quads, &dx, &dy) && (dx != 0 || dy != 0);
    if (move) {
      cairo_matrix_t m;
      cairo_get_matrix(cr, &m);
      cairo_save(cr);
      cairo_identity_matrix(cr);
      cairo_translate(cr, dx, dy);
      cairo_transform(cr, &m);
    }
    std::vector<FlatQuad> run;
    size_t runStart = 0, q = 0;
    auto flush = [&](size_t end) {
      if (run.size() == 1) art(shown[runStart]);
      else if (!run.empty()) fillQuads(run);
      run.clear();
      runStart = end;
    };
    for (size_t i = 0; i < shown.size(); ++i) {
      if (!flat[i]) {
        flush(i);
        art(shown[i]);
        runStart = i + 1;
        continue;
      }
      const FlatQuad& fq = quads[q++];
      if (!run.empty() && !std::equal(fq.rgb, fq.rgb + 3, run.front().rgb)) flush(i);
      run.push_back(fq);
    }
    flush(shown.size());
    if (move) cairo_restore(cr);
  }

  // Quadrilaterals of one colour as one path, all turning the same way so that under the
  // non-zero rule overlaps add up instead of cancelling.
  void fillQuads(const std::vector<FlatQuad>& quads) {
    cairo_set_source_rgb(cr, quads.front().rgb[0], quads.front().rgb[1], quads.front().rgb[2]);
    if (pdf) {
      pdfQuads(quads);
      return;
    }
    cairo_new_path(cr);
    addQuads(quads, nullptr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
  }

  // Whether every quadrilateral is an upright rectangle on the device whose corners all
  // fall on pixel corners once moved by one (dx, dy) of under a pixel: the move.
  bool upright(const std::vector<FlatQuad>& quads, double* dx, double* dy) const {
    std::vector<double> xs, ys;
    xs.reserve(quads.size() * 4);
    ys.reserve(quads.size() * 4);
    for (const FlatQuad& q : quads) {
      double x[4], y[4];
      for (int i = 0; i < 4; ++i) {
        x[i] = q.p[i].h, y[i] = q.p[i].v;
        cairo_user_to_device(cr, &x[i], &y[i]);
        xs.push_back(x[i]);
        ys.push_back(y[i]);
      }
      constexpr double kSame = 1e-6;
      const bool square = (std::fabs(x[0] - x[1]) < kSame && std::fabs(x[2] - x[3]) < kSame &&
                           std::fabs(y[1] - y[2]) < kSame && std::fabs(y[3] - y[0]) < kSame) ||
                          (std::fabs(y[0] - y[1]) < kSame && std::fabs(y[2] - y[3]) < kSame &&
                           std::fabs(x[1] - x[2]) < kSame && std::fabs(x[3] - x[0]) < kSame);
      if (!square) return false;
    }
    if (!std::isfinite(xs[0]) || !std::isfinite(ys[0])) return false;
    *dx = std::round(xs[0]) - xs[0];
    *dy = std::round(ys[0]) - ys[0];
    constexpr double kOnPixel = 1e-4;  // what a module's arithmetic leaves of a whole pixel
    for (size_t i = 0; i < xs.size(); ++i)
      if (std::fabs(xs[i] + *dx - std::round(xs[i] + *dx)) > kOnPixel ||
          std::fabs(ys[i] + *dy - std::round(ys[i] + *dy)) > kOnPixel)
        return false;
    return true;
  }


  // Adds the quadrilaterals (those `only` marks, when given) to the path.
  void addQuads(const std::vector<FlatQuad>& quads, const std::vector<bool>* only) {
    for (size_t k = 0; k < quads.size(); ++k) {
      if (only && !(*only)[k]) continue;
      const FlatQuad& q = quads[k];
      cairo_move_to(cr, q.p[0].h, q.p[0].v);
      for (int i = 1; i < 4; ++i) cairo_line_to(cr, q.p[i].h, q.p[i].v);
      cairo_close_path(cr);
    }
  }

  // In a PDF, rectangles go as butt-capped lines along their length, one stroke for all of
  // a width: half the coordinates of their outlines, which is most of what a page of
  // barcodes costs to write. What is not a rectangle is filled as one path.
  void pdfQuads(const std::vector<FlatQuad>& quads) {
    // By line width, to a millionth of a point: widths that differ in their last bits are one.
    std::map<double, std::vector<std::pair<AIRealPoint, AIRealPoint>>> lines;
    std::vector<bool> outlined(quads.size(), false);
    for (size_t k = 0; k < quads.size(); ++k) {
      const AIRealPoint* p = quads[k].p;
      const double ux = p[1].h - p[0].h, uy = p[1].v - p[0].v, vx = p[3].h - p[0].h, vy = p[3].v - p[0].v;
      const double u = std::hypot(ux, uy), v = std::hypot(vx, vy);
      const bool square = std::fabs(ux * vx + uy * vy) <= 1e-9 * u * v && std::fabs(p[2].h - (p[1].h + vx)) < 1e-9 &&
                          std::fabs(p[2].v - (p[1].v + vy)) < 1e-9;
      if (!square) {
        outlined[k] = true;
        continue;
      }
      // Along the longer side, from the middle of one short side to the middle of the other.
      if (u >= v) lines[std::round(v * 1e6) / 1e6].push_back({{p[0].h + vx / 2, p[0].v + vy / 2}, {p[1].h + vx / 2, p[1].v + vy / 2}});
      else lines[std::round(u * 1e6) / 1e6].push_back({{p[0].h + ux / 2, p[0].v + uy / 2}, {p[3].h + ux / 2, p[3].v + uy / 2}});
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_dash(cr, nullptr, 0, 0);
    for (const auto& [width, list] : lines) {
      cairo_new_path(cr);
      for (const auto& [from, to] : list) {
        cairo_move_to(cr, from.h, from.v);
        cairo_line_to(cr, to.h, to.v);
      }
      cairo_set_line_width(cr, width);
      cairo_stroke(cr);
    }
    if (std::find(outlined.begin(), outlined.end(), true) != outlined.end()) {
      cairo_new_path(cr);
      addQuads(quads, &outlined);
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
      cairo_fill(cr);
    }
  }

  // The layers' top-level art listed for one page, in painting order: each run of one
  // layer's art is painted inside that layer's group, as the whole document would be.
  void page(const std::vector<ArtObject*>& items) {
    for (size_t i = 0; i < items.size();) {
      ArtObject* layerGroup = items[i]->parent;
      size_t end = i;
      while (end < items.size() && items[end]->parent == layerGroup) ++end;
      painted(layerGroup, [&] {
        for (size_t k = i; k < end; ++k) art(items[k]);
      });
      i = end;
    }
  }
};

// How far a path's paint can reach past its outline: half the line width, times the
// miter limit where joins are mitred, times the square root of 2 where caps are square.
double strokeReach(const AIPathStyle& s) {
  if (!s.strokePaint || s.stroke.color.kind == kNoneColor || !(s.stroke.width > 0)) return 0;
  double k = 1;
  if (s.stroke.join == AILineJoin::kAIMiterJoin) k = std::max(k, s.stroke.miterLimit);
  if (s.stroke.cap == AILineCap::kAIProjectingCap) k = std::max(k, std::sqrt(2.0));
  return s.stroke.width / 2 * k;
}

// Bounds that hold everything the painter draws of a text: the glyph cells, widened by
// the largest em of the text (a glyph's ink may leave its cell: accents, italics).
AIRealRect textPaintBounds(ArtObject* a) {
  AIRealRect r = emptyRect();
  double em = 0;
  for (const LaidLine& line : frameLayout(a).lines)
    for (const PlacedGlyph& g : line.glyphs) {
      for (const AIRealPoint& p : g.box) include(r, p);
      const CharFeatures& f = *g.features;
      em = std::max(em, f.size * std::max(std::fabs(f.hScale), std::fabs(f.vScale)));
    }
  return isEmpty(r) ? r : transformRect(a->text->matrix, inflate(r, em));
}

// Bounds in document space that hold everything the painter draws of the art.
AIRealRect paintBounds(ArtObject* a) {
  AIRealRect r = emptyRect();
  switch (a->type) {
    case kPathArt:
      return inflate(segmentBounds(a->segments, a->closed), strokeReach(*a->style));
    case kCompoundPathArt:
      forEachChild(a, [&](ArtObject* c) { unite(r, segmentBounds(c->segments, c->closed)); });
      return inflate(r, strokeReach(*a->style));
    case kGroupArt:
    case kPluginArt:
      forEachChild(a, [&](ArtObject* c) { unite(r, paintBounds(c)); });
      return r;
    case kTextFrameArt:
      return textPaintBounds(a);
    case kPlacedArt:
    case kRasterArt:
      return a->image ? transformRect(a->image->matrix, AIRealRect{0, 1, 1, 0}) : r;
    default:
      return r;
  }
}

bool finite(const AIRealRect& r) {
  return std::isfinite(r.left) && std::isfinite(r.top) && std::isfinite(r.right) && std::isfinite(r.bottom);
}

bool touches(const AIRealRect& a, const AIRealRect& b) {
  return a.left <= b.right && b.left <= a.right && a.bottom <= b.top && b.bottom <= a.top;
}

size_t gPageIndexesMade = 0;

// The top-level art (the children of the layers' groups) each page can show, in
// painting order: art whose paint touches the page, art crossing its edge included.
// Made once for all the pages, through a grid of cells as large as the largest page,
// so that a document of many pages is not walked once per page.
class PageIndex {
 public:
  // Lists nothing when the request names one art to draw.
  PageIndex(const Document& doc, const RenderOptions& opt, const std::vector<AIRealRect>& pages)
      : pages_(pages), art_(pages.size()) {
    if (opt.art) return;
    ++gPageIndexesMade;
    for (const AIRealRect& p : pages_) {
      cellW_ = std::max(cellW_, p.right - p.left);
      cellH_ = std::max(cellH_, p.top - p.bottom);
      left_ = std::min(left_, p.left);
      bottom_ = std::min(bottom_, p.bottom);
    }
    cellW_ = std::max(cellW_, 1.0);
    cellH_ = std::max(cellH_, 1.0);
    for (size_t i = 0; i < pages_.size(); ++i) {
      const Cells c = cellsOf(pages_[i]);
      for (int64_t x = c.x0; x <= c.x1; ++x)
        for (int64_t y = c.y0; y <= c.y1; ++y) grid_[key(x, y)].push_back(uint32_t(i));
    }
    seen_.assign(pages_.size(), 0);
    for (auto it = doc.layers.rbegin(); it != doc.layers.rend(); ++it)
      if ((*it)->visible) forEachChildBottomUp((*it)->group, [&](ArtObject* a) { place(a); });
  }
  const std::vector<ArtObject*>& art(size_t page) const { return art_[page]; }

 private:
  struct Cells {
    int64_t x0, x1, y0, y1;
  };
  // The grid's cells a rectangle covers; none (x0 > x1) when it lies too far out to count.
  Cells cellsOf(const AIRealRect& r) const {
    constexpr double kFar = 1e9;
    const double x0 = std::floor((r.left - left_) / cellW_), x1 = std::floor((r.right - left_) / cellW_);
    const double y0 = std::floor((r.bottom - bottom_) / cellH_), y1 = std::floor((r.top - bottom_) / cellH_);
    if (!(x0 > -kFar && x1 < kFar && y0 > -kFar && y1 < kFar)) return {1, 0, 1, 0};
    return {int64_t(x0), int64_t(x1), int64_t(y0), int64_t(y1)};
  }
  static uint64_t key(int64_t x, int64_t y) { return (uint64_t(x) << 32) ^ uint64_t(uint32_t(y)); }

  void place(ArtObject* a) {
    if (!a->alive || (a->attrs() & kArtHidden) || a->guide) return;
    const AIRealRect b = paintBounds(a);
    ++stamp_;
    if (!finite(b)) {  // coordinates no test can place: every page draws it, as cairo may
      if (isEmpty(b) && !std::isnan(b.left + b.top + b.right + b.bottom)) return;
      for (auto& list : art_) list.push_back(a);
      return;
    }
    if (isEmpty(b)) return;
    const Cells c = cellsOf(b);
    const double cells = (double(c.x1) - double(c.x0) + 1) * (double(c.y1) - double(c.y0) + 1);
    if (c.x0 > c.x1 || cells > double(pages_.size())) {  // larger than the pages: test each
      for (size_t i = 0; i < pages_.size(); ++i)
        if (touches(b, pages_[i])) art_[i].push_back(a);
      return;
    }
    for (int64_t x = c.x0; x <= c.x1; ++x)
      for (int64_t y = c.y0; y <= c.y1; ++y) {
        auto it = grid_.find(key(x, y));
        if (it == grid_.end()) continue;
        for (uint32_t i : it->second)
          if (seen_[i] != stamp_) {
            seen_[i] = stamp_;
            if (touches(b, pages_[i])) art_[i].push_back(a);
          }
      }
  }

  const std::vector<AIRealRect>& pages_;
  std::vector<std::vector<ArtObject*>> art_;
  double cellW_ = 0, cellH_ = 0;
  double left_ = std::numeric_limits<double>::infinity(), bottom_ = std::numeric_limits<double>::infinity();
  std::unordered_map<uint64_t, std::vector<uint32_t>> grid_;
  std::vector<uint64_t> seen_;
  uint64_t stamp_ = 0;
};

AIRealRect areaOf(const Document& doc, const RenderOptions& opt) {
  if (!isEmpty(opt.area)) return opt.area;
  if (opt.art) return inflate(artBounds(opt.art, nullptr, kVisibleBounds), opt.margin);
  return doc.artboards.empty() ? AIRealRect{0, 792, 612, 0} : inflate(doc.artboards.front().rect, opt.margin);
}

// Draws the area into a context whose user space is the device's: the art of the request,
// or the art the index lists for the page.
std::vector<std::string> draw(cairo_t* cr, const RenderOptions& opt, const AIRealRect& area, double k,
                              ImageCache& images, const std::vector<ArtObject*>& pageArt, bool pdf = false) {
  cairo_scale(cr, k, k);
  cairo_translate(cr, -area.left, area.top);
  cairo_scale(cr, 1, -1);  // document y runs up
  Painter p{cr, pdf, images};
  if (opt.art) p.art(opt.art);
  else p.page(pageArt);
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

// The area drawn on a new image surface over white, with the art the index lists for it;
// null with the reason when it cannot be.
cairo_surface_t* drawnSurface(const RenderOptions& opt, const AIRealRect& area, const std::vector<ArtObject*>& pageArt,
                              ImageCache& images, ASErr* error, std::string* message) {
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
  *message = joinedNotes(draw(cr, opt, area, k, images, pageArt));
  cairo_destroy(cr);
  cairo_surface_flush(s);
  return s;
}

// The request's area (the first artboard by default) drawn on a new image surface.
cairo_surface_t* drawnSurface(const Document& doc, const RenderOptions& opt, ASErr* error, std::string* message) {
  message->clear();
  if ((*error = checkRequest(doc, opt, message))) return nullptr;
  const std::vector<AIRealRect> pages{areaOf(doc, opt)};
  ImageCache images;
  const PageIndex index(doc, opt, pages);
  return drawnSurface(opt, pages[0], index.art(0), images, error, message);
}

ArgbPixels pixelsOf(cairo_surface_t* s) {
  return {cairo_image_surface_get_data(s), cairo_image_surface_get_width(s), cairo_image_surface_get_height(s),
          cairo_image_surface_get_stride(s)};
}

// A drawn surface as PNG bytes.
ASErr pngOf(cairo_surface_t* s, double dpi, std::string& bytes, std::string* message) {
  bytes.clear();  // the writer appends
  const bool ok = writePngBytes(pixelsOf(s), dpi, bytes);
  cairo_surface_destroy(s);
  if (ok) return kNoErr;
  bytes.clear();
  *message = "the image could not be encoded";
  return kCantWriteFileErr;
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
  return s ? pngOf(s, opt.dpi, bytes, message) : e;
}

size_t pageIndexesMade() { return gPageIndexesMade; }

ASErr encodePngPages(const Document& doc, const RenderOptions& opt, const PngPage& take, std::string* message) {
  message->clear();
  if (ASErr e = checkRequest(doc, opt, message)) return e;
  std::vector<AIRealRect> pages;
  for (const Artboard& ab : doc.artboards) pages.push_back(ab.rect);
  if (pages.empty()) pages.push_back(areaOf(doc, opt));
  // The art indexed by page once for all the pages, and each image decoded once: a
  // page drawn on its own would walk the whole document again.
  ImageCache images;
  const PageIndex index(doc, opt, pages);
  std::vector<std::string> notes;
  std::string bytes;
  for (size_t i = 0; i < pages.size(); ++i) {
    ASErr e = kNoErr;
    std::string note;
    cairo_surface_t* s = drawnSurface(opt, pages[i], index.art(i), images, &e, &note);
    if (!s || (e = pngOf(s, opt.dpi, bytes, &note))) {
      *message = note;
      return e;
    }
    if (!note.empty()) notes.push_back(note);
    if ((e = take(i, bytes, message))) return e;
    if (opt.pageDone) opt.pageDone(i + 1, pages.size());
  }
  *message = joinedNotes(notes);
  return kNoErr;
}

// One page of the PDF surface showing the area r.
static void drawPdfPage(cairo_surface_t* s, const RenderOptions& opt, const AIRealRect& r,
                        const std::vector<ArtObject*>& pageArt, ImageCache& images, std::vector<std::string>& notes) {
  cairo_pdf_surface_set_size(s, r.right - r.left, r.top - r.bottom);
  cairo_t* cr = cairo_create(s);
  auto n = draw(cr, opt, r, 1, images, pageArt, true);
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
  const PageIndex index(doc, opt, pages);
  for (size_t i = 0; i < pages.size(); ++i) {
    drawPdfPage(s, opt, pages[i], index.art(i), images, notes);
    if (opt.pageDone) opt.pageDone(i + 1, pages.size());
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
  std::vector<AIRealRect> pages;
  for (const Artboard& ab : doc.artboards) {
    const AIRealRect r = ab.rect;
    if (!isEmpty(r) && r.right - r.left <= 14400 && r.top - r.bottom <= 14400) pages.push_back(r);
  }
  const PageIndex index(doc, opt, pages);
  for (size_t i = 0; i < pages.size(); ++i) {
    drawPdfPage(s, opt, pages[i], index.art(i), images, notes);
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
