// ITF: Interleaved 2 of 5 of distribution units in the fixed lengths ITF-14
// (the only one with the GS1 option), ITF-16 and ITF-6, each with its modulo 10
// check digit.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "symbologies/linear/linear_common.h"

namespace quox {

// Values of the stored short `symbolType`.
namespace itf_type {
constexpr short kNone = -1;
constexpr short kITF14 = 1;
constexpr short kITF16 = 2;
constexpr short kITF6 = 4;
}  // namespace itf_type

// 5, 13 or 15 digits get the check digit appended, 6, 14 or 16 have their last
// digit recomputed; with gs1_f only ITF-14 is valid data. `text` changes in place.
bool checkITFData(std::string& text, bool gs1_f, CheckResult& result, short& symbolType);

// true unless the text holds 5, 13 or 15 digits (it already carries its check digit).
bool includeCheckDigit_ITF(std::string_view text);

}  // namespace quox
