// Layout steps every kind of the family shares: paths and point texts written into a PI, and the
// finishing step (scale and placement, bar-width adjustment, round bar ends).
#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/barcode_records.h"
#include "symbologies/ean_upc/ean_upc_common.h"

namespace quox::ean_upc {

inline double pt(double mm) { return mm * kMmToPt; }

// Text justification codes of the host text engine.
enum Justification : int16_t { kJustifyLeft = 0, kJustifyRight = 1, kJustifyCenter = 2 };

// The path makers are inline: a symbol calls them once per bar.

// The closed background rectangle (0, 0) to (w, -h), filled.
inline void setRectPath(PathInfo& p, double w, double h, double strokeWidth = 0) {
  p.segments[0].p = {0, 0};
  p.segments[1].p = {w, 0};
  p.segments[2].p = {w, -h};
  p.segments[3].p = {0, -h};
  p.segCount = 4;
  p.closed = 1;
  p.strokeWidth = strokeWidth;
}

// An open two-point path of the given stroke width.
inline void setLinePath(PathInfo& p, AIRealPoint from, AIRealPoint to, double strokeWidth) {
  p.segments[0].p = from;
  p.segments[1].p = to;
  p.segCount = 2;
  p.closed = 0;
  p.strokeWidth = strokeWidth;
}

// A bar [left, right] (points) from `top` to `bottom`, drawn as its stroked centre line.
inline void setBarPath(PathInfo& p, double left, double right, double top, double bottom) {
  const double m = (left + right) / 2;
  setLinePath(p, {m, top}, {m, bottom}, right - left);
}

// What one text takes from its font and style.
struct TextLook {
  int16_t fontIndex = -1;
  double fontSize = 0;
  double tracking = 0;
  double hScale = 100;
  double leading = 0;
  int16_t colorIndex = 1;
};

// The font-list index of a record's font, found from its face name.
int16_t fontListIndexOf(const _OCRFontInfo_& font);

// Writes texts into the PI's text records, never more than were reserved.
class TextWriter {
 public:
  explicit TextWriter(PI* pi) : pi_(pi), capacity_(pi && pi->texts ? pi->textCount : 0) {}
  // One text; cut at a whole UTF-8 character to the record's 255 bytes. False when no record is left.
  bool add(const TextLook& look, double x, double y, int16_t justification, std::string_view text,
           int16_t grouping = 2, double sizeFactor = 1.0);
  int64_t made() const { return made_; }
  bool enabled() const { return capacity_ > 0; }
  // The PI's text count becomes the number made (when any list was reserved).
  void finish();

 private:
  PI* pi_;
  int64_t capacity_;
  int64_t made_ = 0;
};

// The scale matrix (`scale`) joined with the placement matrix.
AIRealMatrix scaledPlacement(double scale, const AIRealMatrix& placement);
AIRealPoint transformPoint(const AIRealMatrix& m, AIRealPoint p);

struct FinishOptions {
  double scale = 1.0;
  double widthAdjust = 0;   // micrometres, added to bars only, not scaled
  bool roundCap = false;
  int64_t firstBar = 1;     // paths from this index on are bars
};

// Stroke widths scaled (bars adjusted, nothing below 0), caps set and bars shortened for round
// ends, every point and text anchor mapped through the joined matrix, texts given its a, b, c, d.
void finishLayout(PI* pi, int64_t textCount, const FinishOptions& o, const AIRealMatrix& placement);

}  // namespace quox::ean_upc
