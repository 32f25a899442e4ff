// Code 39: character table, full-ASCII pairs, modulo 43 check and widths.
#include "symbologies/linear/code39.h"

#include <cstdint>

namespace quox {
namespace {

// The 43 characters in value order, then the start/stop (ISO/IEC 16388 table 1).
constexpr std::string_view kChars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
// Nine elements, bar first; 1 = wide.
constexpr const char* kPatterns[44] = {
    "000110100", "100100001", "001100001", "101100000", "000110001", "100110000", "001110000",
    "000100101", "100100100", "001100100", "100001001", "001001001", "101001000", "000011001",
    "100011000", "001011000", "000001101", "100001100", "001001100", "000011100", "100000011",
    "001000011", "101000010", "000010011", "100010010", "001010010", "000000111", "100000110",
    "001000110", "000010110", "110000001", "011000001", "111000000", "010010001", "110010000",
    "011010000", "010000101", "110000100", "011000100", "010101000", "010100010", "010001010",
    "000101010", "010010100"};

// Code 39 values by byte, lower-case letters as upper case, -1 for none: one look-up
// where a search of the 43 characters ran for every character of every symbol.
struct Values {
  int8_t of[256] = {};
  constexpr Values() {
    for (int c = 0; c < 256; ++c) of[c] = -1;
    for (size_t v = 0; v < kChars.size(); ++v) {
      const auto c = static_cast<unsigned char>(kChars[v]);
      of[c] = static_cast<int8_t>(v);
      if (c >= 'A' && c <= 'Z') of[c + 32] = static_cast<int8_t>(v);
    }
  }
};
constexpr Values kValues;

int code39Value(unsigned char c) { return kValues.of[c]; }

// Full-ASCII pairs (ISO/IEC 16388 annex): 128 entries.
struct FullAscii {
  char pairs[128][3] = {};
  FullAscii() {
    for (int c = 0; c < 128; ++c) {
      char* p = pairs[c];
      auto set = [p](char a, char b) { p[0] = a; p[1] = b; };
      if (c == 0) set('%', 'U');
      else if (c <= 26) set('$', char('A' + c - 1));
      else if (c <= 31) set('%', char('A' + c - 27));
      else if (c == ' ' || c == '-' || c == '.' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) p[0] = char(c);
      else if (c <= ',') set('/', char('A' + c - '!'));
      else if (c == '/') set('/', 'O');
      else if (c == ':') set('/', 'Z');
      else if (c <= '?') set('%', char('F' + c - ';'));
      else if (c == '@') set('%', 'V');
      else if (c <= '_') set('%', char('K' + c - '['));
      else if (c == '`') set('%', 'W');
      else if (c <= 'z') set('+', char(c - 32));
      else set('%', char('P' + c - '{'));
    }
  }
};

}  // namespace

std::string_view code39FullAsciiOf(unsigned char c) {
  static const FullAscii table;
  return c < 128 ? std::string_view(table.pairs[c]) : std::string_view();
}

bool checkCODE39Data(std::string& text, const Code39Options& opt, CheckResult& result) {
  result.clearStrings();
  result.cdText.assign(opt.CDOption != cd_option::kNone ? 1 : 0, '?');
  const size_t n = text.size();
  if (n < 2 || n > 251 || text.front() != '*' || text.back() != '*') return false;
  // A supplied check character is the last inner character that is not excluded;
  // it is dropped before full-ASCII expansion so that no half of a pair stays behind.
  size_t supplied = std::string::npos;
  if (opt.CDOption == cd_option::kReplace)
    for (size_t i = n - 1; i-- > 1;)
      if (!isExcepted(text[i], opt.exceptChars) && text[i] != '*') {
        supplied = i;
        break;
      }
  std::string s, bad;
  s.reserve(opt.extendedCode_f ? 2 * n : n);
  for (size_t i = 1; i + 1 < n; ++i) {
    unsigned char c = text[i];
    if (isExcepted(c, opt.exceptChars) || i == supplied) continue;
    if (c >= 128 || (!opt.extendedCode_f && (c == '*' || code39Value(c) < 0))) {
      bad += static_cast<char>(c);
      continue;
    }
    if (opt.extendedCode_f)
      s += code39FullAsciiOf(c);
    else
      s += static_cast<char>(c);
  }
  if (!bad.empty()) {
    result.report.refuse("character not allowed: " + shownCharacters(bad) +
                         (opt.extendedCode_f ? " (full ASCII Code 39 encodes ASCII characters)"
                                             : " (Code 39 encodes 0-9 A-Z - . space $ / + %; full ASCII takes the rest)"));
    return false;
  }
  if (s.size() > 251) return false;
  if (opt.CDOption == cd_option::kReplace && supplied == std::string::npos) return false;
  if (s.empty()) return false;
  if (opt.CDOption != cd_option::kNone) {
    if (opt.CDMethod != cd_method::kCode39Modulus43) return false;
    int sum = 0;
    for (unsigned char c : s) sum += code39Value(c);
    char check = kChars[sum % 43];
    if (opt.CDOption == cd_option::kReplace)
      text[supplied] = check;
    else
      text.insert(text.size() - 1, 1, check);
    result.cdText = std::string(1, check);
    s += check;
  }
  std::string lowered;
  std::string& shown = result.typedDataStr;
  if (opt.extendedCode_f) {
    shown.reserve(text.size());
    for (unsigned char c : text)
      if (c >= 32 && c <= 126) shown += static_cast<char>(c);
  } else {
    // Every character is shown, a lower-case letter as its capital: written in place.
    shown.assign(text);
    for (char& ch : shown) {
      const auto c = static_cast<unsigned char>(ch);
      if (c < 'a' || c > 'z' || isExcepted(c, opt.exceptChars)) continue;
      lowered += ch;
      ch = static_cast<char>(c - 32);
    }
  }
  if (!lowered.empty())
    result.report.change("encoded and shown as capitals (Code 39 has no lower-case letters): " + shownCharacters(lowered));
  result.composedCodeStr.reserve(s.size() + 2);
  result.composedCodeStr.append(1, '*').append(s).append(1, '*');
  return true;
}

ASErr makeupCode39Data(std::string_view data, const Code39Options& opt, CheckResult& result) {
  result.clearStrings();
  result.cdText.assign(opt.CDOption != cd_option::kNone ? 1 : 0, '?');
  const std::string converted = opt.extendedCode_f ? convertCtrlDescriptors_Code39(data) : std::string();
  const std::string_view inner = opt.extendedCode_f ? std::string_view(converted) : data;
  std::string composed;
  if (opt.astInData_f) {
    composed.assign(inner);
  } else {
    // Framed by the asterisks as it is made, in one allocation.
    if (inner.size() > 252) return kInvalidDataErr;
    composed.reserve(inner.size() + 2);
    composed.append(1, '*').append(inner).append(1, '*');
  }
  return checkCODE39Data(composed, opt, result) ? kNoErr : kInvalidDataErr;
}

// The patterns as nine bits, the first element highest: read without a text walk.
struct PatternBits {
  uint16_t of[44] = {};
  constexpr PatternBits() {
    for (int v = 0; v < 44; ++v)
      for (int e = 0; e < 9; ++e) of[v] = static_cast<uint16_t>(of[v] << 1 | (kPatterns[v][e] == '1' ? 1 : 0));
  }
};
constexpr PatternBits kPatternBits;

std::vector<int> code39Widths(std::string_view composed, int narrow, int wide, int gap) {
  // Ten elements a character at most (nine and its gap), written into room made once.
  std::vector<int> w(composed.size() * 10);
  int* out = w.data();
  for (size_t i = 0; i < composed.size(); ++i) {
    unsigned char c = composed[i];
    int v = c == '*' ? 43 : code39Value(c);
    if (v < 0) continue;
    if (i > 0) *out++ = gap;
    for (int e = 8; e >= 0; --e) *out++ = (kPatternBits.of[v] >> e) & 1 ? wide : narrow;
  }
  w.resize(size_t(out - w.data()));
  return w;
}

}  // namespace quox
