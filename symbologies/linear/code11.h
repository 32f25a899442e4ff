// Code 11 (USD-8): digits and hyphen with the check digits C and K.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "symbologies/linear/linear_common.h"

namespace quox {

// `CDMethod` 0: C only, 1: C and K. `text` changes in place.
bool checkCODE11Data(std::string& text, short CDOption, short CDMethod, CheckResult& result);

// Widths of start, composedCodeStr, stop: wide1 for "0", "9" and "-", wide2 for
// the other characters and start/stop; `gap` after start and every character.
std::vector<int> code11Widths(std::string_view composed, int narrow = 1, int wide1 = 2, int wide2 = 2,
                              int gap = 1);

}  // namespace quox
