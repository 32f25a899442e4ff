// Code 11: data check with C and K, and widths.
#include "symbologies/linear/code11.h"

#include "foundation/check_digits.h"

namespace quox {
namespace {

// Five elements bar first, bit 0x10 = first wide; index 0 is "-", 1..10 the digits.
constexpr unsigned char kCode11[11] = {0x04, 0x01, 0x11, 0x09, 0x18, 0x05, 0x14, 0x0C, 0x03, 0x12, 0x10};
constexpr unsigned char kStartStop = 0x06;

bool isCode11Char(unsigned char c) { return isDigitByte(c) || c == '-'; }

unsigned char cycleCheck(std::string_view s, int maxWeight) {
  unsigned char out = '0';
  checkCharOf(s, out, [maxWeight](const unsigned char* t, unsigned char* o) { return calcCD_Mod11W1_Cycle(t, maxWeight, o); });
  return out;
}

void addCharacter(std::vector<int>& w, unsigned char pattern, int narrow, int wide) {
  for (int bit = 4; bit >= 0; --bit) w.push_back((pattern >> bit) & 1 ? wide : narrow);
}

}  // namespace

bool checkCODE11Data(std::string& text, short CDOption, short CDMethod, CheckResult& result) {
  result.clearStrings();
  const bool withCD = CDOption != cd_option::kNone;
  const size_t count = CDMethod == cd_method::kCode11CK ? 2 : 1;
  result.cdText.assign(withCD ? count : 0, '?');
  DataReport& report = result.report;
  if (!lengthAllowed(report, text, 251)) return false;
  if (CDOption == cd_option::kReplace && text.size() < count + 1) {
    report.refuse("too short: with its " + std::to_string(count) + " check digit(s) typed, the data needs at least " +
                  std::to_string(count + 1) + " characters");
    return false;
  }
  std::string code;
  for (unsigned char c : text)
    if (isCode11Char(c)) code += static_cast<char>(c);
  if (CDOption == cd_option::kReplace) code.resize(code.size() >= count ? code.size() - count : 0);
  if (code.empty()) {
    report.refuse("no digit or '-' to encode besides the check digits (the bars take digits and '-')");
    return false;
  }
  if (withCD && CDMethod != cd_method::kCode11C && CDMethod != cd_method::kCode11CK) {
    report.refuse("check digit method " + std::to_string(CDMethod) + " is not one this kind has");
    return false;
  }
  noteLeftOut(report, text, &isCode11Char, "digits and '-'");
  if (withCD) {
    std::string cd(1, static_cast<char>(cycleCheck(code, 10)));
    if (CDMethod == cd_method::kCode11CK) cd += static_cast<char>(cycleCheck(code + cd, 9));
    if (CDOption == cd_option::kReplace) {
      size_t k = cd.size();
      for (size_t i = text.size(); i-- > 0 && k > 0;)
        if (isCode11Char(text[i])) text[i] = cd[--k];
    } else {
      text += cd;
    }
    code += cd;
    result.cdText = cd;
  }
  result.typedDataStr = text;
  result.composedCodeStr = code;
  return true;
}

std::vector<int> code11Widths(std::string_view composed, int narrow, int wide1, int wide2, int gap) {
  std::vector<int> w;
  addCharacter(w, kStartStop, narrow, wide2);
  for (unsigned char c : composed) {
    if (!isCode11Char(c)) continue;
    w.push_back(gap);
    addCharacter(w, kCode11[c == '-' ? 0 : c - '0' + 1], narrow, c == '0' || c == '9' || c == '-' ? wide1 : wide2);
  }
  w.push_back(gap);
  addCharacter(w, kStartStop, narrow, wide2);
  return w;
}

}  // namespace quox
