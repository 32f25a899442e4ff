// ITF-14, ITF-16 and ITF-6 data check; the bars are those of Interleaved 2 of 5.
#include "symbologies/linear/itf.h"

namespace quox {
namespace {

size_t digitCount(std::string_view text) {
  size_t n = 0;
  for (unsigned char c : text) n += isDigitByte(c);
  return n;
}

}  // namespace

bool checkITFData(std::string& text, bool gs1_f, CheckResult& result, short& symbolType) {
  result.clearStrings();
  result.cdText.assign(1, '?');
  symbolType = itf_type::kNone;
  if (text.empty()) return false;
  std::string digits;
  for (unsigned char c : text)
    if (isDigitByte(c)) digits += static_cast<char>(c);
  const size_t n = digits.size();
  const bool add = n == 5 || n == 13 || n == 15;
  const bool replace = n == 6 || n == 14 || n == 16;
  if ((!add && !replace) || (gs1_f && n != 13 && n != 14)) {  // GS1 knows ITF-14 alone
    result.report.refuse(std::string("wrong length: ") +
                         (gs1_f ? "GS1 ITF-14 takes 13 digits" : "ITF takes 13 digits (ITF-14), 15 (ITF-16) or 5 (ITF-6)") +
                         ", or one more with the check digit; the data has " + std::to_string(n) + " digits");
    return false;
  }
  // The default text shows the digits alone under their bars; the other styles show the data.
  noteLeftOut(result.report, text, [](unsigned char c) { return isDigitByte(c); }, "digits only", false);
  if (replace) digits.pop_back();
  if (add && text.size() >= kMaxPStrLen) return false;  // no room for the check digit
  unsigned char cd = 0;
  calcCheckChar(digits, CDArithmetic::Mod10W3, cd);
  if (add) {
    text += static_cast<char>(cd);
  } else {
    for (size_t i = text.size(); i-- > 0;)
      if (isDigitByte(text[i])) {
        text[i] = static_cast<char>(cd);
        break;
      }
  }
  digits += static_cast<char>(cd);
  symbolType = digits.size() == 14 ? itf_type::kITF14 : digits.size() == 16 ? itf_type::kITF16 : itf_type::kITF6;
  result.cdText = std::string(1, static_cast<char>(cd));
  result.typedDataStr = text;
  result.composedCodeStr = digits;
  return true;
}

bool includeCheckDigit_ITF(std::string_view text) {
  size_t n = digitCount(text);
  return n != 5 && n != 13 && n != 15;
}

}  // namespace quox
