// Named values of stored options whose meaning is shared by several families. The
// records keep them as the int16_t that tags and preset blocks store.
#pragma once

#include <cstdint>

namespace quox {

// `heightKind` of the frame layouts (the one-row linear kinds and JAN/UPC): what the
// height measures, and so whether the full width holds the quiet zones and bearers.
namespace frame_height {
constexpr int16_t kWithBearers = 0;   // margins, bearer bars and bars; box bearers widen the symbol
constexpr int16_t kWithMargins = 1;   // margins and bars
constexpr int16_t kDataBarsOnly = 2;  // the bars alone: no quiet zones in the full width
}  // namespace frame_height

// `heightKind` of the periodical code and GS1 DataBar, which have no bearer bars.
// The same stored numbers mean other things than in the frame layouts.
namespace margin_height {
constexpr int16_t kWithMargins = 0;   // margins and bars
constexpr int16_t kDataBarsOnly = 1;  // the bars alone: no quiet zones in the full width
}  // namespace margin_height

// `bearerBarStyle` of the frame layouts.
namespace bearer_style {
constexpr int16_t kBox = 0;        // a frame round the bars
constexpr int16_t kTopBottom = 1;  // a line above and one below
constexpr int16_t kNone = 2;
// The paths a style adds to the frame: a box is one, the two lines two.
constexpr int64_t pathCount(int style) { return style == kBox ? 1 : style == kTopBottom ? 2 : 0; }
}  // namespace bearer_style

// `textAlign` of the two-dimensional kinds and of the DataBar texts: twelve positions
// round the symbol, three above it, three below, three at its left and three at its right.
namespace text_position {
constexpr int16_t kAboveLeft = 0;
constexpr int16_t kAboveCentre = 1;
constexpr int16_t kAboveRight = 2;
constexpr int16_t kBelowLeft = 3;
constexpr int16_t kBelowCentre = 4;
constexpr int16_t kBelowRight = 5;
constexpr int16_t kLeftTop = 6;
constexpr int16_t kLeftMiddle = 7;
constexpr int16_t kLeftBottom = 8;
constexpr int16_t kRightTop = 9;
constexpr int16_t kRightMiddle = 10;
constexpr int16_t kRightBottom = 11;
constexpr int16_t kCount = 12;
}  // namespace text_position

// `moduleShape` of the two-dimensional kinds; other stored values draw squares.
enum class ModuleShape : int16_t { Square = 0, Line = 1, DataDots = 2, AllDots = 3 };

}  // namespace quox
