// Layout steps every kind of the family shares.
#include "symbologies/ean_upc/layout_common.h"

#include <algorithm>
#include <cstring>

#include "foundation/ocr_font.h"
#include "foundation/pstring.h"

namespace quox::ean_upc {

size_t TextWriter::cutLength(std::string_view text) {
  return utf8CutLength(reinterpret_cast<const unsigned char*>(text.data()), 255, text.size());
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
