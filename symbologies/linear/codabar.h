// Codabar (NW-7): start/stop characters, the eleven check-digit methods and widths.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "symbologies/linear/linear_common.h"

namespace quox {

struct CodabarOptions {
  short CDOption = cd_option::kNone;  // any value other than 0 and 1 appends
  short CDMethod = 0;                 // 0..10, see checkNW7Data
  std::string exceptChars;
  short startChar = 1;  // 0 none (the data brings it), 1..8 = "ABCDabcd"
  short endChar = 1;
};

// Validates a composed text (start, data, stop), puts the check character into it
// and fills the result. Methods: 0 Luhn, 1 mod 10 weight 2, 2 mod 10 weight 3,
// 3 mod 11 W2, 4 mod 11 W1, 5 mod 11 WW, 6 modulus 16, 7 7DR, 8 7DSR, 9 9DR, 10 9DSR.
bool checkNW7Data(std::string& text, short CDOption, short CDMethod, std::string_view exceptChars,
                  CheckResult& result);

// The data as typed with the chosen start and stop characters.
ASErr makeupCodabarData(std::string_view data, const CodabarOptions& opt, CheckResult& result);

// Element widths of composedCodeStr, bar first, with the intercharacter gap.
std::vector<int> codabarWidths(std::string_view composed, int narrow = 1, int wide = 3, int gap = 1);

}  // namespace quox
