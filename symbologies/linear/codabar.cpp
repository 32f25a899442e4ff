// Codabar: character table, start/stop rule, check-digit methods and widths.
#include "symbologies/linear/codabar.h"

namespace quox {
namespace {

constexpr std::string_view kStartStop = "ABCDabcd";
// Letters a reader takes for a start or stop character (with their aliases).
constexpr std::string_view kStartStopLike = "ABCDabcdTtNn*Ee";

// Seven elements, bar first, 1 = wide, for the values 0..19: 0-9 - $ : / . + A B C D.
constexpr const char* kPatterns[20] = {"0000011", "0000110", "0001001", "1100000", "0010010",
                                       "1000010", "0100001", "0100100", "0110000", "1001000",
                                       "0001100", "0011000", "1000101", "1010001", "1010100",
                                       "0010101", "0011010", "0101001", "0001011", "0001110"};
constexpr std::string_view kValueChars = "0123456789-$:/.+ABCD";

// NW7_CodeTable values: the standard set, a-d as A-D, T/N/*/E as A-D, the yen key as "$".
int codabarValue(unsigned char c) {
  switch (c) {
    case 'a': case 'T': case 't': return 16;
    case 'b': case 'N': case 'n': return 17;
    case 'c': case '*': return 18;
    case 'd': case 'E': case 'e': return 19;
    case '\\': return 11;
    default: {
      size_t p = kValueChars.find(static_cast<char>(c));
      return p == std::string_view::npos ? -1 : static_cast<int>(p);
    }
  }
}

bool isStartStop(unsigned char c) { return kStartStop.find(static_cast<char>(c)) != std::string_view::npos; }

bool checkCharByMethod(std::string_view s, short method, unsigned char& out) {
  static constexpr CDArithmetic kMethods[] = {CDArithmetic::Luhn,    CDArithmetic::Mod10W2, CDArithmetic::Mod10W3,
                                              CDArithmetic::Mod11W2, CDArithmetic::Mod11W1, CDArithmetic::Mod11WW,
                                              CDArithmetic::Luhn /* 6: modulus 16 below */,
                                              CDArithmetic::DR7,     CDArithmetic::DSR7,    CDArithmetic::DR9,
                                              CDArithmetic::DSR9};
  if (method < 0 || method > 10) return false;
  if (method != 6) return calcCheckChar(s, kMethods[method], out);
  int sum = 0;
  for (unsigned char c : s) sum += codabarValue(c);
  int r = sum % 16;
  out = static_cast<unsigned char>(kValueChars[r == 0 ? 0 : 16 - r]);
  return true;
}

}  // namespace

bool checkNW7Data(std::string& text, short CDOption, short CDMethod, std::string_view exceptChars,
                  CheckResult& result) {
  result.clearStrings();
  result.cdText.assign(CDOption != cd_option::kNone ? 1 : 0, '?');
  const size_t n = text.size();
  if (n < 2 || n > 251 || !isStartStop(text.front()) || !isStartStop(text.back())) return false;
  const bool mod16 = CDMethod == cd_method::kCodabarModulus16;
  std::string s, bad;
  for (size_t i = mod16 ? 0 : 1; i < (mod16 ? n : n - 1); ++i) {
    unsigned char c = text[i];
    bool atEnd = i == 0 || i == n - 1;
    if (isExcepted(c, exceptChars) && !atEnd) continue;
    // Inside the data a start/stop letter or one of its aliases would end the symbol for a reader.
    if ((!atEnd && kStartStopLike.find(static_cast<char>(c)) != std::string_view::npos) || c >= 128 ||
        codabarValue(c) < 0) {
      bad += static_cast<char>(c);
      continue;
    }
    s += static_cast<char>(c);
  }
  if (!bad.empty()) {
    result.report.refuse("character not allowed: " + shownCharacters(bad) +
                         " (Codabar encodes 0-9 - $ : / . + between its start and stop characters)");
    return false;
  }
  if (CDOption == cd_option::kReplace) {
    if (s.size() < (mod16 ? 3u : 1u)) return false;
    s.erase(mod16 ? s.size() - 2 : s.size() - 1, 1);
  }
  if (s.size() < (mod16 ? 3u : 1u)) return false;
  if (CDOption == cd_option::kNone) {
    result.typedDataStr = text;
    result.composedCodeStr = mod16 ? s : text.front() + s + text.back();
    return true;
  }
  unsigned char c = 0;
  if (!checkCharByMethod(s, CDMethod, c)) return false;
  if (CDOption == cd_option::kReplace) {
    for (size_t i = n - 1; i-- > 0;)
      if (!isExcepted(text[i], exceptChars) && !isStartStop(text[i])) {
        text[i] = static_cast<char>(c);
        break;
      }
  } else {
    text.insert(text.size() - 1, 1, static_cast<char>(c));
  }
  result.cdText = std::string(1, static_cast<char>(c));
  result.typedDataStr = text;
  if (mod16) {
    s.insert(s.size() - 1, 1, static_cast<char>(c));
    result.composedCodeStr = s;
  } else {
    result.composedCodeStr = text.front() + s + static_cast<char>(c) + text.back();
  }
  return true;
}

ASErr makeupCodabarData(std::string_view data, const CodabarOptions& opt, CheckResult& result) {
  result.clearStrings();
  result.cdText.assign(opt.CDOption != cd_option::kNone ? 1 : 0, '?');
  if (data.size() > 251) return kInvalidDataErr;  // with start and stop it could not be checked
  std::string composed;
  if (opt.startChar >= 1 && opt.startChar <= 8) composed += kStartStop[opt.startChar - 1];
  composed += data;
  if (opt.endChar >= 1 && opt.endChar <= 8) composed += kStartStop[opt.endChar - 1];
  return checkNW7Data(composed, opt.CDOption, opt.CDMethod, opt.exceptChars, result) ? kNoErr : kInvalidDataErr;
}

std::vector<int> codabarWidths(std::string_view composed, int narrow, int wide, int gap) {
  std::vector<int> w;
  for (size_t i = 0; i < composed.size(); ++i) {
    int v = codabarValue(composed[i]);
    if (v < 0) continue;
    if (i > 0) w.push_back(gap);
    for (const char* p = kPatterns[v]; *p; ++p) w.push_back(*p == '1' ? wide : narrow);
  }
  return w;
}

}  // namespace quox
