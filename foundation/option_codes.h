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

}  // namespace quox
