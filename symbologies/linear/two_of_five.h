// The 2 of 5 family: Interleaved, Industrial, Matrix and NEC 2 of 5 (and the
// data-check steps MSI Plessey shares with them).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "symbologies/linear/linear_common.h"

namespace quox {

// Check-digit methods of the four 2 of 5 kinds (`CDMethod` 0..9): Luhn, mod 10
// weight 2, mod 10 weight 3, mod 11 W2, mod 11 W1, mod 11 WW, 7DR, 7DSR, 9DR, 9DSR.
// Each check takes the data as typed, changes it in place into the text (check
// digit replaced or appended) and fills the result.
bool check2of5Data(std::string& data, short CDOption, short CDMethod, CheckResult& result);  // leading zero
bool checkCodeTOFData(std::string& data, short CDOption, short CDMethod, CheckResult& result);
bool checkMtrxTOFData(std::string& data, short CDOption, short CDMethod, CheckResult& result);
bool checkNecTOFData(std::string& data, short CDOption, short CDMethod, CheckResult& result);

// Bar/space widths of composedCodeStr, bar first; `gap` is Industrial's space
// width and the Matrix/NEC intercharacter gap.
std::vector<int> interleaved2of5Widths(std::string_view digits, int narrow = 1, int wide = 3);
std::vector<int> industrial2of5Widths(std::string_view digits, int narrow = 1, int wide = 3, int gap = 1);
std::vector<int> matrix2of5Widths(std::string_view digits, int narrow = 1, int wide = 3, int gap = 1);
std::vector<int> nec2of5Widths(std::string_view digits, int narrow = 1, int wide = 3, int gap = 1);

namespace tof {
// The common steps: digits collected, a supplied check digit dropped and
// recomputed (`checkDigits` of them), the text changed. `method` gives the check
// digits over the code; Interleaved pads with a leading zero through `padEven`.
using CheckMethod = bool (*)(std::string_view code, short CDMethod, std::string& checkDigits);
bool checkData(std::string& data, short CDOption, short CDMethod, size_t checkDigits, CheckMethod method,
               bool padInterleaved, CheckResult& result);
}  // namespace tof

}  // namespace quox
