// POSTNET: data check and bars.
#include "symbologies/linear/postnet.h"

#include "foundation/check_digits.h"

namespace quox {
namespace {

// Weights 7, 4, 2, 1, 0; the first bar is the most significant bit; 1 = full bar
// (USPS Publication 25).
constexpr unsigned char kPostNet[10] = {0x18, 0x03, 0x05, 0x06, 0x09, 0x0A, 0x0C, 0x11, 0x12, 0x14};

}  // namespace

bool checkPostNetData(std::string& text, CheckResult& result) {
  result.clearStrings();
  result.cdText.assign(1, '?');
  if (text.size() < 5 || text.size() >= 254) return false;
  std::string digits, other;
  for (unsigned char c : text)
    if (isDigitByte(c)) digits += static_cast<char>(c);
    else if (c != '-' && c != ' ') other += static_cast<char>(c);
  // A ZIP code is written with a hyphen or space before its four and two last digits;
  // anything else would vanish from the bars unseen (the symbol has no text).
  if (!other.empty()) {
    result.report.refuse("character not allowed: " + shownCharacters(other) +
                         " (POSTNET encodes digits; a '-' or space between them is left out)");
    return false;
  }
  if (digits.size() != 5 && digits.size() != 9 && digits.size() != 11) return false;
  unsigned char cd = '0';
  checkCharOf(digits, cd, [](const unsigned char* t, unsigned char* o) { return calcCD_Mod10(t, 1, false, o); });
  text += static_cast<char>(cd);
  digits += static_cast<char>(cd);
  result.cdText = std::string(1, static_cast<char>(cd));
  result.typedDataStr = text;
  result.composedCodeStr = digits;
  return true;
}

std::vector<bool> postNetBars(std::string_view digits) {
  std::vector<bool> bars = {true};
  for (unsigned char d : digits) {
    if (!isDigitByte(d)) continue;
    for (int bit = 4; bit >= 0; --bit) bars.push_back((kPostNet[d - '0'] >> bit) & 1);
  }
  bars.push_back(true);
  return bars;
}

}  // namespace quox
