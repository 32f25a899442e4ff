// Japan Post customer barcode: the customer code converted into 20 symbol
// characters, the modulo 19 check character and the 4-state bars.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "symbologies/linear/linear_common.h"

namespace quox {

// The four bar kinds, as numbered in POST_CodeTable.
enum class PostBar : unsigned char { Long = 1, Upper = 2, Lower = 3, Timing = 4 };

// `text` is the customer code (digits, hyphens, capital letters). The result's
// composedCodeStr holds the 21 symbol characters: "0".."9", "a" for the hyphen,
// "b".."i" for CC1..CC8; cdText the check character's name ("0", "-", "CC1", ...).
bool checkPOSTData(std::string_view text, CheckResult& result);

// Start, the 21 characters of composedCodeStr, stop: 67 bars.
std::vector<PostBar> japanPostBars(std::string_view composed);

}  // namespace quox
