// MSI Plessey: binary-coded digits with one or two check digits.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "symbologies/linear/linear_common.h"

namespace quox {

// `CDMethod`: 0 mod 10 (Luhn), 1 mod 10 twice, 2 mod 11 (weights 2..7), 3 mod 11 then mod 10.
bool checkMSIPlssyData(std::string& data, short CDOption, short CDMethod, CheckResult& result);

std::vector<int> msiWidths(std::string_view digits, int narrow = 1, int wide = 2);

}  // namespace quox
