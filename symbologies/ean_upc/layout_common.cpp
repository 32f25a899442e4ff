// Layout steps every kind of the family shares.
#include "symbologies/ean_upc/layout_common.h"

#include <algorithm>
#include <cstring>

#include "foundation/ocr_font.h"
#include "foundation/pstring.h"

namespace quox::ean_upc {

bool TextWriter::add(const TextLook& look, double x, double y, int16_t justification, std::string_view text,
                     int16_t grouping, double sizeFactor) {
  if (made_ >= capacity_) return false;
  TextInfo& t = pi_->texts[made_++];
  // Every field is written here but the text's bytes after its length, which nothing
  // reads: no whole blank record is built, copied or cleared for each digit.
  t.position = finish_.anchor(x, y);
  t.matrix = finish_.textMatrix();
  t.fontIndex = look.fontIndex;
  t.fontSize = look.fontSize * sizeFactor;
  t.justification = justification;
  const size_t n = text.size() <= 255 ? text.size()
                                      : utf8CutLength(reinterpret_cast<const unsigned char*>(text.data()), 255, text.size());
  t.text[0] = static_cast<unsigned char>(n);
  if (n == 1)
    t.text[1] = static_cast<unsigned char>(text[0]);  // a digit: most texts of a symbol
  else if (n > 1)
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

LayoutFinish::LayoutFinish(const FinishOptions& o, const AIRealMatrix& placement)
    : m_(scaledPlacement(o.scale, placement)),
      textMatrix_{m_.a, m_.b, m_.c, m_.d, 0, 0},
      scale_(o.scale),
      adjust_(o.widthAdjust * 0.001 * kMmToPt),
      roundCap_(o.roundCap) {}

void LayoutFinish::shiftFirst(double dx, double dy) {
  shifted_ = true;
  dx_ = dx;
  dy_ = dy;
}

void LayoutFinish::frame(PI* pi, int64_t firstBar) const {
  for (int64_t i = 0; i < firstBar && i < pi->pathCount; ++i) {
    PathInfo& p = pi->paths[i];
    if (p.strokeWidth != 0) {
      p.strokeWidth = std::max(0.0, p.strokeWidth * scale_);
      p.capCode = 0;
    }
    for (int64_t k = 0; k < p.segCount; ++k) p.segments[k].p = transformPoint(m_, p.segments[k].p);
  }
}

}  // namespace quox::ean_upc
