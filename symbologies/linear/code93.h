// Code 93 (AIM USS Code 93): always full ASCII through the four shift characters,
// always the two check characters C and K.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "symbologies/linear/linear_common.h"

namespace quox {

// The shift characters ($), (%), (/), (+) are held as the bytes 123..126.
bool checkCODE93Data(std::string_view text, std::string_view exceptChars, CheckResult& result);

// The data as typed: descriptors converted, then checked.
ASErr makeupCode93Data(std::string_view data, std::string_view exceptChars, CheckResult& result);

// Module widths of start, composedCodeStr, stop and termination bar.
std::vector<int> code93Widths(std::string_view composed);

}  // namespace quox
