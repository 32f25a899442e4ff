// What every linear kind's data check shares: its result record, status codes,
// Pascal-string bounds and the control-character descriptors of the ASCII kinds.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/check_digits.h"
#include "host/sdk/AITypes.h"

namespace quox {

// The data cannot be encoded. The generate operations return the same code when
// their second check fails.
constexpr ASErr kInvalidDataErr = -1;

// Longest text a record field or a global validation string holds.
constexpr size_t kMaxPStrLen = 255;

// The three validation strings of the global block and the page's check text,
// as one data check leaves them. Empty composedCodeStr = the data is not ready.
struct CheckResult {
  std::string typedDataStr;     // the human-readable text
  std::string typedAddonStr;    // always empty for these kinds
  std::string composedCodeStr;  // what the bars encode
  std::string cdText;           // check character(s) as the page shows them

  void clearStrings() {
    typedDataStr.clear();
    typedAddonStr.clear();
    composedCodeStr.clear();
  }
};

// Values of the stored short `CDOption` shared by the linear kinds.
namespace cd_option {
constexpr short kNone = 0;      // no check character
constexpr short kReplace = 1;   // the data ends with its check character(s): recomputed and replaced
constexpr short kAppend = 2;    // computed and added
}  // namespace cd_option

// The check-digit arithmetic the numeric kinds offer under their own method numbers;
// the refusing variants fail where the check value is not one digit.
enum class CDArithmetic { Luhn, Mod10W2, Mod10W3, Mod11W2, Mod11W1, Mod11WW, DR7, DSR7, DR9, DSR9 };
bool calcCheckChar(std::string_view text, CDArithmetic method, unsigned char& out);

// Control-character descriptors of Code 39 full ASCII and Code 93: CR and LF
// are dropped, "<;...>" comments are dropped, "<NUL>".."<US>", "<DEL>" and the
// alternative names "<TAB>", "<IS4>".."<IS1>" become their control bytes.
std::string convertCtrlDescriptors_Code39(std::string_view text);

}  // namespace quox
