// POSTNET (USPS): 5, 9 or 11 digits and a modulo 10 check digit as full and half bars.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "symbologies/linear/linear_common.h"

namespace quox {

// `text` changes in place (the check digit is appended).
bool checkPostNetData(std::string& text, CheckResult& result);

// Bars of the digits between the two frame bars: true = full bar, false = half bar.
std::vector<bool> postNetBars(std::string_view digits);

}  // namespace quox
