// Layout steps every kind of the family shares: paths and point texts written into a PI, finished
// as they are written (scale and placement, bar-width adjustment, round bar ends).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "foundation/barcode_records.h"
#include "symbologies/ean_upc/ean_upc_common.h"

namespace quox::ean_upc {

inline double pt(double mm) { return mm * kMmToPt; }

// Text justification codes of the host text engine.
enum Justification : int16_t { kJustifyLeft = 0, kJustifyRight = 1, kJustifyCenter = 2 };

// The frame's path makers; LayoutFinish::bar makes the bars.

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

// What one text takes from its font and style.
struct TextLook {
  int16_t fontIndex = -1;
  double fontSize = 0;
  double tracking = 0;
  double hScale = 100;
  double leading = 0;
  int16_t colorIndex = 1;
};

// The scale matrix (`scale`) joined with the placement matrix.
AIRealMatrix scaledPlacement(double scale, const AIRealMatrix& placement);
inline AIRealPoint transformPoint(const AIRealMatrix& m, AIRealPoint p) {
  return {m.a * p.h + m.c * p.v + m.tx, m.b * p.h + m.d * p.v + m.ty};
}

struct FinishOptions {
  double scale = 1.0;
  double widthAdjust = 0;   // micrometres, added to bars only, not scaled
  bool roundCap = false;
};

// A record's scale, bar-width adjustment and round ends (every kind's record names them alike).
template <class Record>
FinishOptions finishOptionsOf(const Record& r) {
  return {r.scale, r.widthAdjust, r.roundCap_f != 0};
}

// The finishing of one layout: stroke widths scaled (bars adjusted, nothing below 0), caps
// set and bars shortened for round ends, every point and text anchor mapped through the
// scale joined with the placement, texts given its a, b, c, d. Bars and texts are finished
// as they are written: walking the records a second time cost as much as writing them.
class LayoutFinish {
 public:
  LayoutFinish(const FinishOptions& o, const AIRealMatrix& placement);
  // Bars and texts written from now on move (dx, -dy) first (the bearer origin).
  void shiftFirst(double dx, double dy);
  // A bar [left, right] (points) from `top` to `bottom`, drawn as its stroked centre line.
  void bar(PathInfo& p, double left, double right, double top, double bottom) const;
  // A text anchor.
  AIRealPoint anchor(double x, double y) const;
  const AIRealMatrix& textMatrix() const { return textMatrix_; }
  // The paths before the first bar (background, bearers), written unfinished: widths scaled,
  // points mapped; they are not moved by the shift.
  void frame(PI* pi, int64_t firstBar) const;

 private:
  AIRealMatrix m_;
  AIRealMatrix textMatrix_;
  double scale_ = 1.0;
  double adjust_ = 0;  // points
  bool roundCap_ = false;
  bool shifted_ = false;
  double dx_ = 0, dy_ = 0;
};

// Inline: a symbol calls them once per bar and per text.

inline void LayoutFinish::bar(PathInfo& p, double left, double right, double top, double bottom) const {
  const double w = right - left;
  double x = (left + right) / 2;
  if (shifted_) {
    x += dx_;
    top -= dy_;
    bottom -= dy_;
  }
  p.segCount = 2;
  p.closed = 0;
  p.strokeWidth = w;
  if (w != 0) {
    p.strokeWidth = std::max(0.0, w * scale_ + adjust_);
    p.capCode = 0;
    if (roundCap_) {
      // Round caps reach half the stroke width past the ends: the bar is shortened to keep its length.
      p.capCode = 1;
      top -= (w + adjust_) / 2;
      bottom += (w + adjust_) / 2;
    }
  }
  p.segments[0].p = transformPoint(m_, {x, top});
  p.segments[1].p = transformPoint(m_, {x, bottom});
}

inline AIRealPoint LayoutFinish::anchor(double x, double y) const {
  if (shifted_) {
    x += dx_;
    y -= dy_;
  }
  return transformPoint(m_, {x, y});
}

// Writes finished texts into the PI's text records, never more than were reserved.
class TextWriter {
 public:
  TextWriter(PI* pi, const LayoutFinish& finish)
      : pi_(pi), finish_(finish), capacity_(pi && pi->texts ? pi->textCount : 0) {}
  // One text; cut at a whole UTF-8 character to the record's 255 bytes. False when no record is left.
  // Inline: a symbol adds a text per digit.
  bool add(const TextLook& look, double x, double y, int16_t justification, std::string_view text,
           int16_t grouping = 2, double sizeFactor = 1.0) {
    if (made_ >= capacity_) return false;
    TextInfo& t = pi_->texts[made_++];
    // Every field is written here but the text's bytes after its length, which nothing
    // reads: no whole blank record is built, copied or cleared for each digit.
    t.position = finish_.anchor(x, y);
    t.matrix = finish_.textMatrix();
    t.fontIndex = look.fontIndex;
    t.fontSize = look.fontSize * sizeFactor;
    t.justification = justification;
    const size_t n = text.size() <= 255 ? text.size() : cutLength(text);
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
  int64_t made() const { return made_; }
  bool enabled() const { return capacity_ > 0; }
  // The PI's text count becomes the number made (when any list was reserved).
  void finish();

 private:
  // The bytes of a text over 255 bytes that fit, cut at a whole UTF-8 character.
  static size_t cutLength(std::string_view text);

  PI* pi_;
  const LayoutFinish& finish_;
  int64_t capacity_;
  int64_t made_ = 0;
};

}  // namespace quox::ean_upc
