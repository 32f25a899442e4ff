// Code 39, standard and full ASCII (ISO/IEC 16388), with the optional modulo 43
// check character and the start/stop asterisks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "symbologies/linear/linear_common.h"

namespace quox {

struct Code39Options {
  bool extendedCode_f = false;  // full ASCII
  short CDOption = cd_option::kNone;
  short CDMethod = 0;  // 0 modulus 43; nothing else exists
  std::string exceptChars;
  bool astInData_f = false;  // the data carries its own asterisks
};

// Validates a composed text "*...*", puts the check character into it (replace or
// insert) and fills the result. `text` is changed in place.
bool checkCODE39Data(std::string& text, const Code39Options& opt, CheckResult& result);

// The data as typed -> descriptors (full ASCII), asterisks, check. kNoErr or kInvalidDataErr.
ASErr makeupCode39Data(std::string_view data, const Code39Options& opt, CheckResult& result);

// The one or two characters that encode an ASCII code in full ASCII.
std::string_view code39FullAsciiOf(unsigned char c);

// Element widths of composedCodeStr, bar first: narrow and wide element widths and
// the intercharacter gap, in modules.
std::vector<int> code39Widths(std::string_view composed, int narrow = 1, int wide = 3, int gap = 1);

}  // namespace quox
