// GS1 element strings: FNC1 after variable-length fields and the GTIN-14, SSCC-18
// and payment-data check digits.
#include "foundation/gs1_ai.h"

#include <cstring>
#include <memory>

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

// The bytes that bracket identifiers opened by `opener`: isGS1Separator with the
// opener's partner found once.
class Separators {
 public:
  explicit Separators(unsigned char opener)
      : a_(opener), b_(gs1SeparatorPartner(opener)), any_(!isAlnumAscii(opener) && opener < 0x80) {}
  bool operator()(unsigned char c) const { return any_ && (c == a_ || c == b_); }

 private:
  unsigned char a_, b_;
  bool any_;
};

// Walks data written as bracketed elements, handing `take` each identifier and data
// field; false at the first byte that does not fit that form.
template <class Take>
bool walkBracketed(std::string_view text, unsigned char separator, Take&& take) {
  const Separators isSeparator(separator);
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    if (!isSeparator(static_cast<unsigned char>(text[i]))) return false;
    size_t close = i + 1;
    while (close < n && !isSeparator(static_cast<unsigned char>(text[close]))) ++close;
    if (close >= n) return false;
    size_t next = close + 1;
    while (next < n && !isSeparator(static_cast<unsigned char>(text[next]))) ++next;
    if (!take(text.substr(i + 1, close - i - 1), text.substr(close + 1, next - close - 1))) return false;
    i = next;
  }
  return true;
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
  const Separators isSeparator(separator);
  const size_t n = src.size();
  // Every FNC1 comes after a data field and before an identifier, a byte each at least.
  const size_t room = n + n / 2 + 1;
  char small[512];
  std::unique_ptr<char[]> large;
  char* const out = room <= sizeof small ? small : (large = std::make_unique_for_overwrite<char[]>(room)).get();
  char* o = out;
  bool endedAtSeparator = false;
  bool identifierNext = true;  // segments alternate: identifier, data field, identifier, ...
  bool afterData = false, previousVariable = true;
  size_t i = 0;
  while (i < n) {
    const unsigned char c = src[i];
    if (isSeparator(c)) {
      *o++ = static_cast<char>(c);
      ++i;
      continue;
    }
    // A segment: the bytes up to the next separator.
    if (identifierNext && afterData && previousVariable) *o++ = static_cast<char>(fnc1);
    const size_t start = i;
    while (i < n && !isSeparator(src[i])) ++i;
    std::memcpy(o, src.data() + start, i - start);
    o += i - start;
    if (identifierNext) {
      // The identifier is its ASCII bytes; its first two tell whether its field has a set length.
      char head[3] = {};
      size_t ascii = 0;
      for (size_t k = start; k < i; ++k)
        if (static_cast<unsigned char>(src[k]) < 0x80) {
          if (ascii < 2) head[ascii] = src[k];
          if (++ascii >= 7) return false;
        }
      previousVariable = isVariableAI(head) != 0;
      afterData = false;
    } else {
      afterData = true;
    }
    if (i < n) endedAtSeparator = true;
    identifierNext = !identifierNext;
  }
  dst.assign(out, size_t(o - out));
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
  const bool whole = walkBracketed(text, separator, [&out](std::string_view ai, std::string_view value) {
    out.push_back({std::string(ai), std::string(value)});
    return true;
  });
  if (!whole) out.clear();
  return out;
}

namespace {

// The digits of a text, kept on the stack when the text is short.
class DigitsOf {
 public:
  explicit DigitsOf(std::string_view s) {
    char* p = s.size() <= sizeof small_ ? small_ : (large_ = std::make_unique_for_overwrite<char[]>(s.size())).get();
    data_ = p;
    for (char c : s) {
      *p = c;
      p += isDigitByte(static_cast<unsigned char>(c));
    }
    size_ = size_t(p - data_);
  }
  std::string_view view() const { return {data_, size_}; }

 private:
  char small_[256];
  std::unique_ptr<char[]> large_;
  const char* data_;
  size_t size_;
};

size_t digitCount(std::string_view s) {
  size_t n = 0;
  for (char c : s) n += isDigitByte(static_cast<unsigned char>(c));
  return n;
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
  if (v.size() != 6 || digitCount(v) != 6) return "not six digits";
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
  if (typed != corrected) {
    // The first element's check digit, bracketed or not: the digits differ in one place.
    const DigitsOf typedDigits(typed), correctedDigits(corrected);
    const std::string_view before = typedDigits.view(), after = correctedDigits.view();
    if (before.size() == after.size() && before != after && before.size() >= 2) {
      const std::string ai(before.substr(0, 2));
      const size_t end = 2 + checkedLength(ai);
      if (end <= before.size())
        report.change("check digit corrected: the " + std::string(numberName(ai)) + " of (" + ai + ") ends in " +
                      before[end - 1] + ", its check digit is " + after[end - 1]);
    }
  }
  // Data that are not wholly bracketed elements have none to check.
  if (separator == 0 || !walkBracketed(corrected, separator, [](std::string_view, std::string_view) { return true; }))
    return true;
  size_t k = 0;
  return walkBracketed(corrected, separator, [&](std::string_view ai, std::string_view value) {
    const size_t index = k++;
    if (isDateAI(ai))
      if (const std::string fault = dateFault(value); !fault.empty())
        report.change("(" + std::string(ai) + ")" + std::string(value) + " is no date (" + fault + "): kept as typed");
    const size_t n = checkedLength(ai);
    if ((index == 0 && firstCorrected) || n == 0) return true;
    char d[20];  // the longest checked number has 18 digits
    size_t count = 0;
    for (char c : value)
      if (isDigitByte(static_cast<unsigned char>(c))) {
        if (count < sizeof d) d[count] = c;
        ++count;
      }
    if (count != n) return true;
    const unsigned char cd = mod10Weight3(std::string_view(d, n - 1));
    if (static_cast<unsigned char>(d[n - 1]) != cd) {
      report.refuse("check digit wrong in the " + ordinal(index + 1) + " element (" + std::string(ai) + "): the " +
                    numberName(ai) + " ends in " + d[n - 1] + ", its check digit is " + static_cast<char>(cd) +
                    (firstCorrected ? " (only the first element's check digit is put right)" : ""));
      return false;
    }
    return true;
  });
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
