// Geometry shared by the Data Matrix and PDF417 layouts.
#include "symbologies/matrix2d/dm_pdf417_layout.h"

#include <algorithm>
#include <cstring>

#include "foundation/option_codes.h"

namespace quox {

AIRealPoint transformPoint_2D(const AIRealMatrix& m, AIRealPoint p) {
  return {m.a * p.h + m.c * p.v + m.tx, m.b * p.h + m.d * p.v + m.ty};
}

void transformPaths_2D(PI* pi, const AIRealMatrix& m) {
  for (int64_t i = 0; i < pi->pathCount; ++i) {
    PathInfo& p = pi->paths[i];
    for (int64_t k = 0; k < p.segCount; ++k) p.segments[k].p = transformPoint_2D(m, p.segments[k].p);
  }
}

double widthAdjustPoints_2D(double micrometres) { return micrometres * 0.001 * 72.0 / 25.4; }

void setRectPath_2D(PathInfo& p, double left, double top, double right, double bottom) {
  p.segments[0].p = {left, top};
  p.segments[1].p = {right, top};
  p.segments[2].p = {right, bottom};
  p.segments[3].p = {left, bottom};
  p.segCount = 4;
  p.closed = 1;
  p.strokeWidth = 0;
  p.capCode = 0;
}

void setLinePath_2D(PathInfo& p, AIRealPoint from, AIRealPoint to, double stroke, int32_t cap) {
  p.segments[0].p = from;
  p.segments[1].p = to;
  p.segCount = 2;
  p.closed = 0;
  p.strokeWidth = stroke;
  p.capCode = cap;
}

TextPlace2D textPlace_2D(int16_t textAlign, const TextFrame2D& f, const TextMetrics2D& t, double hrzOffset,
                         double vrtOffset) {
  constexpr int16_t kLeft = 0, kRight = 1, kCentre = 2;
  const double above = t.descent, below = -(f.H + t.size);
  const double top = -(f.qv + t.ascent), middle = -f.H / 2 - (t.ascent - t.descent) / 2,
               bottom = -(f.H - f.qv - t.descent);
  TextPlace2D p;
  switch (textAlign) {
    case text_position::kAboveLeft: p = {{f.qh, above}, kLeft}; break;
    case text_position::kAboveCentre: p = {{f.W / 2, above}, kCentre}; break;
    case text_position::kAboveRight: p = {{f.W - f.qh, above}, kRight}; break;
    case text_position::kBelowLeft: p = {{f.qh, below}, kLeft}; break;
    case text_position::kBelowCentre: p = {{f.W / 2, below}, kCentre}; break;
    case text_position::kBelowRight: p = {{f.W - f.qh, below}, kRight}; break;
    case text_position::kLeftTop: p = {{0, top}, kRight}; break;
    case text_position::kLeftMiddle: p = {{0, middle}, kRight}; break;
    case text_position::kLeftBottom: p = {{0, bottom}, kRight}; break;
    case text_position::kRightTop: p = {{f.W, top}, kLeft}; break;
    case text_position::kRightMiddle: p = {{f.W, middle}, kLeft}; break;
    case text_position::kRightBottom: p = {{f.W, bottom}, kLeft}; break;
    default: p = {{0, 0}, kLeft}; break;
  }
  p.position.h += hrzOffset;
  p.position.v += vrtOffset;
  return p;
}

void fillTextRecord_2D(PI* pi, const std::string& text, int16_t fontIndex, const TextMetrics2D& metrics,
                       const TextPlace2D& place, const TextStyle2D& style, const AIRealMatrix& m) {
  if (!pi->texts || pi->textCount < 1) return;
  TextInfo& t = pi->texts[0];
  pi->setLongText(t, text);
  t.fontIndex = fontIndex;
  t.fontSize = metrics.size;
  t.justification = place.justification;
  t.leading = style.leading;
  t.tracking = style.tracking;
  t.hScale = style.hScale;
  t.grouping = 0;
  t.position = transformPoint_2D(m, place.position);
  t.matrix = AIRealMatrix{m.a, m.b, m.c, m.d, 0, 0};
  pi->textCount = 1;
}

}  // namespace quox
