// The codeword bar/space patterns of PDF417, used by PDF417 and by the composite components.
#pragma once

#include <array>
#include <cstdint>

namespace quox {

// BarSpace_PDF417[value][cluster index][element]: for codeword values 0 to 928 and cluster
// indexes 0, 1, 2 (the clusters 0, 3 and 6 of ISO/IEC 15438), the eight element widths in
// modules, bar first, summing to 17.
using BarSpaceTable_PDF417 = std::array<std::array<std::array<int32_t, 8>, 3>, 929>;
extern const BarSpaceTable_PDF417 BarSpace_PDF417;

}  // namespace quox
