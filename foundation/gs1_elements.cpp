// GS1 element strings: FNC1 after variable-length fields and the GTIN-14, SSCC-18
// and payment-data check digits.
#include "foundation/gs1_ai.h"

#include <cstring>

#include "foundation/check_digits.h"
#include "foundation/pstring.h"

namespace quox {
namespace {

bool isAlnumAscii(unsigned char c) {
  return isDigitByte(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

unsigned char mod10Weight3(std::string_view digits) {
  unsigned char cd = '0';
  checkCharOf(digits, cd, [](const unsigned char* t, unsigned char* o) { return calcCD_Mod10(t, 3, false, o); });
  return cd;
}

// Shared by GTIN-14 and SSCC-18: identifier digits `ai0`,`ai1`, then `count`
// digits of the number, then the check digit replaced or inserted.
void fixLeadingCheckDigit(std::string& text, unsigned char separator, std::string_view exceptChars,
                          char ai0, char ai1a, char ai1b, size_t count) {
  size_t i = 0;
  int aiDigits = 0;
  // The identifier's two digits; separators and excluded bytes may stand around them.
  while (i < text.size() && aiDigits < 2) {
    unsigned char c = text[i];
    if (isDigitByte(c)) {
      if (aiDigits == 0 && c != ai0) return;
      if (aiDigits == 1 && c != ai1a && c != ai1b) return;
      ++aiDigits;
    } else if (!isGS1Separator(c, separator) && !isExcepted(c, exceptChars)) {
      return;
    }
    ++i;
  }
  if (aiDigits < 2) return;
  // Separators (the closing bracket) and excluded bytes before the number.
  while (i < text.size() && !isDigitByte(text[i]) &&
         (isGS1Separator(text[i], separator) || isExcepted(text[i], exceptChars)))
    ++i;
  std::string digits;
  while (i < text.size() && digits.size() < count) {
    unsigned char c = text[i];
    if (isDigitByte(c)) {
      digits += static_cast<char>(c);
    } else if (isGS1Separator(c, separator) || !isExcepted(c, exceptChars)) {
      return;  // the number is cut short
    }
    ++i;
  }
  if (digits.size() < count) return;
  unsigned char cd = mod10Weight3(digits);
  size_t at = i;
  while (at < text.size() && !isDigitByte(text[at]) && !isGS1Separator(text[at], separator) &&
         isExcepted(text[at], exceptChars))
    ++at;
  if (at < text.size() && isDigitByte(text[at]))
    text[at] = static_cast<char>(cd);
  else
    text.insert(at, 1, static_cast<char>(cd));
}

bool fixInBuffer(char* text, size_t capacity, unsigned char separator, const char* exceptChars,
                 bool (*fix)(std::string&, unsigned char, std::string_view)) {
  if (!text || capacity == 0) return true;
  std::string s(text, strnlen(text, capacity - 1));
  fix(s, separator, exceptChars ? std::string_view(exceptChars) : std::string_view());
  if (s.size() + 1 <= capacity) std::memcpy(text, s.c_str(), s.size() + 1);
  return true;
}

}  // namespace

unsigned char gs1SeparatorPartner(unsigned char opener) {
  switch (opener) {
    case '(': return ')';
    case ')': return '(';
    case '[': return ']';
    case ']': return '[';
    case '{': return '}';
    case '}': return '{';
    case '<': return '>';
    case '>': return '<';
    default: return opener;
  }
}

bool isGS1Separator(unsigned char c, unsigned char opener) {
  if (isAlnumAscii(c) || c >= 0x80) return false;
  return c == opener || c == gs1SeparatorPartner(opener);
}

bool insertFNC1_forEAN128(std::string_view src, std::string& dst, unsigned char fnc1,
                          unsigned char separator, size_t maxLength) {
  dst.clear();
  bool endedAtSeparator = false;
  bool identifierNext = true;  // segments alternate: identifier, data field, identifier, ...
  bool afterData = false;
  std::string ai, previousAI;
  size_t i = 0;
  while (i < src.size()) {
    unsigned char c = src[i];
    if (isGS1Separator(c, separator)) {
      dst += static_cast<char>(c);
      ++i;
      continue;
    }
    // A segment: the bytes up to the next separator.
    if (identifierNext) {
      if (afterData && isVariableAI(previousAI.c_str())) dst += static_cast<char>(fnc1);
      ai.clear();
    }
    while (i < src.size() && !isGS1Separator(src[i], separator)) {
      unsigned char b = src[i];
      dst += static_cast<char>(b);
      if (identifierNext && b < 0x80) {
        ai += static_cast<char>(b);
        if (ai.size() >= 7) return false;
      }
      ++i;
    }
    if (i < src.size()) endedAtSeparator = true;
    if (identifierNext) {
      previousAI = ai;
      afterData = false;
    } else {
      afterData = true;
    }
    identifierNext = !identifierNext;
  }
  if (dst.size() > maxLength) return false;
  return endedAtSeparator;
}

bool insertFNC1_forEAN128(const unsigned char* src, unsigned char* dst, unsigned char fnc1,
                          unsigned char separator) {
  if (!src || !dst) return false;
  std::string out;
  bool ok = insertFNC1_forEAN128(std::string_view(reinterpret_cast<const char*>(src + 1), src[0]), out, fnc1,
                                 separator);
  if (!ok) {
    dst[0] = 0;
    return false;
  }
  dst[0] = static_cast<unsigned char>(out.size());
  std::memcpy(dst + 1, out.data(), out.size());
  return true;
}

bool checkDigitGTIN14(std::string& text, unsigned char separator, std::string_view exceptChars) {
  fixLeadingCheckDigit(text, separator, exceptChars, '0', '1', '2', 13);
  return true;
}

bool checkDigitSSCC18(std::string& text, unsigned char separator, std::string_view exceptChars) {
  fixLeadingCheckDigit(text, separator, exceptChars, '0', '0', '0', 17);
  return true;
}

bool checkDigitGTIN14(char* text, size_t capacity, unsigned char separator, const char* exceptChars) {
  return fixInBuffer(text, capacity, separator, exceptChars,
                     static_cast<bool (*)(std::string&, unsigned char, std::string_view)>(&checkDigitGTIN14));
}

bool checkDigitSSCC18(char* text, size_t capacity, unsigned char separator, const char* exceptChars) {
  return fixInBuffer(text, capacity, separator, exceptChars,
                     static_cast<bool (*)(std::string&, unsigned char, std::string_view)>(&checkDigitSSCC18));
}

std::vector<GS1Element> bracketedGS1Elements(std::string_view text, unsigned char separator) {
  std::vector<GS1Element> out;
  if (separator == 0) return out;
  size_t i = 0;
  while (i < text.size()) {
    if (!isGS1Separator(static_cast<unsigned char>(text[i]), separator)) return {};
    size_t close = i + 1;
    while (close < text.size() && !isGS1Separator(static_cast<unsigned char>(text[close]), separator)) ++close;
    if (close >= text.size()) return {};
    size_t next = close + 1;
    while (next < text.size() && !isGS1Separator(static_cast<unsigned char>(text[next]), separator)) ++next;
    out.push_back({std::string(text.substr(i + 1, close - i - 1)), std::string(text.substr(close + 1, next - close - 1))});
    i = next;
  }
  return out;
}

namespace {

std::string digitsIn(std::string_view s) {
  std::string d;
  for (char c : s)
    if (isDigitByte(static_cast<unsigned char>(c))) d += c;
  return d;
}

// The number a check digit ends: an SSCC in (00), a GTIN in (01) and (02); 0 for others.
size_t checkedLength(std::string_view ai) { return ai == "00" ? 18 : ai == "01" || ai == "02" ? 14 : 0; }
const char* numberName(std::string_view ai) { return ai == "00" ? "SSCC" : "GTIN"; }

std::string ordinal(size_t n) {
  const char* suffix = n % 10 == 1 && n % 100 != 11 ? "st" : n % 10 == 2 && n % 100 != 12 ? "nd" : n % 10 == 3 && n % 100 != 13 ? "rd" : "th";
  return std::to_string(n) + suffix;
}

// GS1 dates YYMMDD: a month 01..12 and a day up to the month's last (00 stands for the
// month's end). Empty when the field is a date, else what is wrong with it.
std::string dateFault(std::string_view v) {
  if (v.size() != 6 || digitsIn(v).size() != 6) return "not six digits";
  const int yy = (v[0] - '0') * 10 + (v[1] - '0'), mm = (v[2] - '0') * 10 + (v[3] - '0'), dd = (v[4] - '0') * 10 + (v[5] - '0');
  if (mm < 1 || mm > 12) return "month " + std::string(v.substr(2, 2));
  static constexpr int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (2000 + yy) % 4 == 0;
  if (dd > (mm == 2 && !leap ? 28 : kDays[mm - 1])) return "day " + std::string(v.substr(4, 2)) + " of month " + std::string(v.substr(2, 2));
  return {};
}

bool isDateAI(std::string_view ai) {
  return ai.size() == 2 && ai[0] == '1' && std::string_view("123567").find(ai[1]) != std::string_view::npos;
}

}  // namespace

bool reportGS1Elements(std::string_view typed, std::string_view corrected, unsigned char separator,
                       DataReport& report, bool firstCorrected) {
  // The first element's check digit, bracketed or not: the digits differ in one place.
  const std::string before = digitsIn(typed), after = digitsIn(corrected);
  if (before.size() == after.size() && before != after && before.size() >= 2) {
    const std::string ai = before.substr(0, 2);
    const size_t end = 2 + checkedLength(ai);
    if (end <= before.size())
      report.change("check digit corrected: the " + std::string(numberName(ai)) + " of (" + ai + ") ends in " +
                    before[end - 1] + ", its check digit is " + after[end - 1]);
  }
  const std::vector<GS1Element> elements = bracketedGS1Elements(corrected, separator);
  for (size_t k = 0; k < elements.size(); ++k) {
    const GS1Element& e = elements[k];
    if (isDateAI(e.ai))
      if (const std::string fault = dateFault(e.value); !fault.empty())
        report.change("(" + e.ai + ")" + e.value + " is no date (" + fault + "): kept as typed");
    const size_t n = checkedLength(e.ai);
    const std::string d = digitsIn(e.value);
    if ((k == 0 && firstCorrected) || n == 0 || d.size() != n) continue;
    const unsigned char cd = mod10Weight3(std::string_view(d).substr(0, n - 1));
    if (static_cast<unsigned char>(d.back()) != cd) {
      report.refuse("check digit wrong in the " + ordinal(k + 1) + " element (" + e.ai + "): the " + numberName(e.ai) +
                    " ends in " + d.back() + ", its check digit is " + static_cast<char>(cd) +
                    (firstCorrected ? " (only the first element's check digit is put right)" : ""));
      return false;
    }
  }
  return true;
}

bool checkFeeProxyCheckDigit(std::string& data) {
  std::string digits;
  for (unsigned char c : data)
    if (isDigitByte(c)) digits += static_cast<char>(c);
  if (digits.size() == 43) {
    if (data.size() + 1 > kPStrSize - 1) return false;
    data += static_cast<char>(mod10Weight3(digits));
    return true;
  }
  if (digits.size() != 44) return false;
  unsigned char cd = mod10Weight3(std::string_view(digits).substr(0, 43));
  for (size_t i = data.size(); i-- > 0;)
    if (isDigitByte(data[i])) {
      data[i] = static_cast<char>(cd);
      break;
    }
  return true;
}

}  // namespace quox
