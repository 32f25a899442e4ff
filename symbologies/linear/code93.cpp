// Code 93: character table, full-ASCII shifts, C and K check characters, widths.
#include "symbologies/linear/code93.h"

#include "symbologies/linear/code39.h"

namespace quox {
namespace {

// The 43 characters in value order; values 43..46 are the shifts held as 123..126.
constexpr std::string_view kChars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%{|}~";
// Nine modules each, first module most significant, 1 = bar (AIM USS Code 93 table 1).
constexpr unsigned kPatterns[47] = {
    0x114, 0x148, 0x144, 0x142, 0x128, 0x124, 0x122, 0x150, 0x112, 0x10A, 0x1A8, 0x1A4,
    0x1A2, 0x194, 0x192, 0x18A, 0x168, 0x164, 0x162, 0x134, 0x11A, 0x158, 0x14C, 0x146,
    0x12C, 0x116, 0x1B4, 0x1B2, 0x1AC, 0x1A6, 0x196, 0x19A, 0x16C, 0x166, 0x136, 0x13A,
    0x12E, 0x1D4, 0x1D2, 0x1CA, 0x16E, 0x176, 0x1AE, 0x126, 0x1DA, 0x1D6, 0x132};
constexpr unsigned kStartStop = 0x15E;
const char* const AltStr_CODE93[4] = {"($)", "(%)", "(/)", "(+)"};

int code93Value(unsigned char c) {
  size_t p = kChars.find(static_cast<char>(c));
  return p == std::string_view::npos ? -1 : static_cast<int>(p);
}

// The Code 39 full-ASCII pair with the Code 93 shift characters; the 43
// characters with a value of their own stand for themselves.
std::string encodeOf(unsigned char c) {
  if (c < 123 && code93Value(c) >= 0) return std::string(1, static_cast<char>(c));
  std::string pair(code39FullAsciiOf(c));
  switch (pair[0]) {
    case '$': pair[0] = '{'; break;
    case '%': pair[0] = '|'; break;
    case '/': pair[0] = '}'; break;
    case '+': pair[0] = '~'; break;
  }
  return pair;
}

char weightedCheck(std::string_view s, int maxWeight) {
  long sum = 0;
  int w = 1;
  for (size_t i = s.size(); i-- > 0;) {
    sum += static_cast<long>(w) * code93Value(s[i]);
    w = w == maxWeight ? 1 : w + 1;
  }
  return kChars[sum % 47];
}

std::string shownAs(char c) {
  int v = code93Value(c);
  return v >= 43 ? AltStr_CODE93[v - 43] : std::string(1, c);
}

void addPattern(std::vector<int>& w, unsigned pattern) {
  // Runs of equal bits of the 9-module pattern, bar first.
  int run = 0;
  int bit = 1;
  for (int m = 8; m >= 0; --m) {
    int b = (pattern >> m) & 1;
    if (b == bit) {
      ++run;
    } else {
      w.push_back(run);
      run = 1;
      bit = b;
    }
  }
  w.push_back(run);
}

}  // namespace

bool checkCODE93Data(std::string_view text, std::string_view exceptChars, CheckResult& result) {
  result.clearStrings();
  result.cdText.assign(2, '?');
  if (text.empty() || text.size() > 252) return false;
  std::string s;
  for (unsigned char c : text) {
    if (c >= 128) return false;
    if (isExcepted(c, exceptChars)) continue;
    s += encodeOf(c);
  }
  // Nothing left to encode: a symbol of check characters only is no data.
  if (s.empty() || s.size() > 252) return false;
  char c = weightedCheck(s, 20);
  s += c;
  char k = weightedCheck(s, 15);
  s += k;
  for (unsigned char b : text)
    if (b >= 32 && b <= 126) result.typedDataStr += static_cast<char>(b);
  result.cdText = shownAs(c) + shownAs(k);
  result.composedCodeStr = s;
  return true;
}

ASErr makeupCode93Data(std::string_view data, std::string_view exceptChars, CheckResult& result) {
  // Code 93 encodes every ASCII control character, line breaks too.
  return checkCODE93Data(convertCtrlDescriptors_Code39(data, true), exceptChars, result) ? kNoErr : kInvalidDataErr;
}

std::vector<int> code93Widths(std::string_view composed) {
  std::vector<int> w;
  addPattern(w, kStartStop);
  for (unsigned char c : composed) {
    int v = code93Value(c);
    if (v >= 0) addPattern(w, kPatterns[v]);
  }
  addPattern(w, kStartStop);
  w.push_back(1);  // termination bar
  return w;
}

}  // namespace quox
