// The test symbology's pieces: frames, bars and human-readable texts written into a PI.
#pragma once

#include <cstring>

#include "foundation/barcode_records.h"

namespace quox::test {

// A closed rectangle, filled (no stroke).
inline void setRect(PathInfo& p, double l, double t, double r, double b) {
  p.segments[0].p = {l, t};
  p.segments[1].p = {r, t};
  p.segments[2].p = {r, b};
  p.segments[3].p = {l, b};
  p.segCount = 4;
  p.closed = 1;
  p.strokeWidth = 0;
}

// A bar: a two-point stroked line with round caps.
inline void setBar(PathInfo& p, double x, double top, double bottom, double width) {
  p.segments[0].p = {x, top};
  p.segments[1].p = {x, bottom};
  p.segCount = 2;
  p.closed = 0;
  p.strokeWidth = width;
  p.capCode = 1;
}

// A point text of UTF-8 characters, unrotated, at position.
inline void setText(TextInfo& t, const char* utf8, AIRealPoint position, int16_t fontIndex, double size) {
  const size_t n = std::strlen(utf8);
  t.text[0] = static_cast<unsigned char>(n);
  std::memcpy(t.text + 1, utf8, n);
  t.position = position;
  t.matrix = AIRealMatrix{};
  t.fontIndex = fontIndex;
  t.fontSize = size;
}

}  // namespace quox::test
