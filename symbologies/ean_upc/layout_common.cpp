// Layout steps every kind of the family shares.
#include "symbologies/ean_upc/layout_common.h"

#include <algorithm>
#include <cstring>

#include "foundation/ocr_font.h"
#include "foundation/pstring.h"

namespace quox::ean_upc {

int16_t fontListIndexOf(const _OCRFontInfo_& font) {
  // On a copy: the record keeps the position it was stored with.
  _OCRFontInfo_ copy = font;
  setupAIFontListIndexFromTheFace(&copy);
  return copy.fontIndex;
}

bool TextWriter::add(const TextLook& look, double x, double y, int16_t justification, std::string_view text,
                     int16_t grouping, double sizeFactor) {
  if (made_ >= capacity_) return false;
  TextInfo& t = pi_->texts[made_++];
  // Every field is written here but the text's bytes after its length, which nothing
  // reads: no whole blank record is built, copied or cleared for each digit.
  t.position = {x, y};
  t.matrix = AIRealMatrix{};
  t.fontIndex = look.fontIndex;
  t.fontSize = look.fontSize * sizeFactor;
  t.justification = justification;
  const size_t n = utf8CutLength(reinterpret_cast<const unsigned char*>(text.data()), std::min<size_t>(text.size(), 255),
                                 text.size());
  t.text[0] = static_cast<unsigned char>(n);
  std::memcpy(t.text + 1, text.data(), n);
  t.leading = look.leading;
  t.tracking = look.tracking;
  t.hScale = look.hScale;
  t.grouping = grouping;
  t.colorIndex = look.colorIndex;
  return true;
}

void TextWriter::finish() {
  if (pi_ && pi_->texts) pi_->textCount = made_;
}

AIRealMatrix scaledPlacement(double scale, const AIRealMatrix& placement) {
  AIRealMatrix m = placement;
  m.a *= scale;
  m.b *= scale;
  m.c *= scale;
  m.d *= scale;
  return m;
}

AIRealPoint transformPoint(const AIRealMatrix& m, AIRealPoint p) {
  return {m.a * p.h + m.c * p.v + m.tx, m.b * p.h + m.d * p.v + m.ty};
}

void finishLayout(PI* pi, int64_t textCount, const FinishOptions& o, const AIRealMatrix& placement) {
  const AIRealMatrix m = scaledPlacement(o.scale, placement);
  const double adj = o.widthAdjust * 0.001 * kMmToPt;
  for (int64_t i = 0; i < pi->pathCount; ++i) {
    PathInfo& p = pi->paths[i];
    const bool bar = i >= o.firstBar;
    if (p.strokeWidth != 0) {
      const double w = p.strokeWidth;
      p.strokeWidth = std::max(0.0, w * o.scale + (bar ? adj : 0.0));
      p.capCode = 0;
      if (bar && o.roundCap && p.segCount >= 2) {
        // Round caps reach half the stroke width past the ends: the bar is shortened to keep its length.
        p.capCode = 1;
        p.segments[0].p.v -= (w + adj) / 2;
        p.segments[1].p.v += (w + adj) / 2;
      }
    }
    for (int64_t k = 0; k < p.segCount; ++k) p.segments[k].p = transformPoint(m, p.segments[k].p);
  }
  for (int64_t i = 0; i < textCount && pi->texts; ++i) {
    TextInfo& t = pi->texts[i];
    t.position = transformPoint(m, t.position);
    t.matrix = AIRealMatrix{m.a, m.b, m.c, m.d, 0, 0};
  }
}

}  // namespace quox::ean_upc
