// Geometry shared by the Data Matrix and PDF417 layouts: path records in points, the
// placement matrix, the width adjustment, the twelve text positions and the text record.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/barcode_records.h"

namespace quox {

// x' = a x + c y + tx, y' = b x + d y + ty.
AIRealPoint transformPoint_2D(const AIRealMatrix& m, AIRealPoint p);
// Every anchor point of the PI's paths through m.
void transformPaths_2D(PI* pi, const AIRealMatrix& m);
// A width adjustment in micrometres, in points.
double widthAdjustPoints_2D(double micrometres);

// Closed, filled rectangle from its top-left and bottom-right corners.
void setRectPath_2D(PathInfo& p, double left, double top, double right, double bottom);
// Open path of two points stroked at `stroke` with the given cap (0 butt, 1 round).
void setLinePath_2D(PathInfo& p, AIRealPoint from, AIRealPoint to, double stroke, int32_t cap);

// The symbol with its quiet zones: W x H points, the top-left corner of the quiet zone at
// (0, 0), y upwards; qh and qv the horizontal and vertical quiet zones in points.
struct TextFrame2D {
  double W = 0, H = 0, qh = 0, qv = 0;
};
struct TextMetrics2D {
  double ascent = 0, descent = 0, size = 0;
};
struct TextPlace2D {
  AIRealPoint position;
  int16_t justification = 0;  // TextInfo's: 0 left, 1 right, 2 centred
};
// Text position 0..11 around the symbol (0-2 above, 3-5 below, 6-8 left, 9-11 right), then
// the offsets; other positions put the text at the origin, left-justified.
TextPlace2D textPlace_2D(int16_t textAlign, const TextFrame2D& frame, const TextMetrics2D& metrics, double hrzOffset,
                         double vrtOffset);

struct TextStyle2D {
  double leading = 0;  // points; 0 automatic
  double tracking = 0;
  double hScale = 100;
};
// Text record 0: the text through the long text buffer (or, without it, the first 255 bytes
// cut at a whole character), font index and size, justification, style, the position
// through m and m's linear part as its matrix. Nothing when the PI has no text record.
void fillTextRecord_2D(PI* pi, const std::string& text, int16_t fontIndex, const TextMetrics2D& metrics,
                       const TextPlace2D& place, const TextStyle2D& style, const AIRealMatrix& m);

}  // namespace quox
