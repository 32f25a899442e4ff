// Japanese book code: the ISBN symbol over the "192" price symbol, the ISBN text and the display price.
#include "symbologies/ean_upc/book.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "foundation/check_digits.h"
#include "foundation/text_utils.h"
#include "symbologies/ean_upc/ean_upc_records.h"

namespace quox::ean_upc {

const short janbAlign_Q4ToQUOX5[5] = {1, 2, 3, 4, 2};
const short janbAlign_QUOX5ToQ4[5] = {0, 0, 1, 2, 3};
const short isbnAlign_Q4ToQUOX5[5] = {0, 0, 1, 2, 0};
const short isbnAlign_QUOX5ToQ4[3] = {1, 2, 3};

bool checkBOOKCode(std::string& s, bool append, std::string& composedCodeStr) {
  if (!append) composedCodeStr.clear();
  const std::string digits = collectDigits(s);
  if (digits.size() != 12 && digits.size() != 13) return false;
  std::string code = digits.substr(0, 12);
  code.push_back(eanCheckDigit(code));
  composedCodeStr += code;
  s = code;
  return true;
}

// The ISBN-10 check character over nine digits: weights 10 down to 2, modulus 11, "X" for ten.
// The modulus-11 method weighs from the right starting at 1, so a placeholder takes position 1;
// its strict form fails exactly on remainder 1, whose check value is ten.
static char isbn10CheckChar(std::string_view nineDigits) {
  unsigned char text[11] = {10};
  std::memcpy(text + 1, nineDigits.data(), 9);
  text[10] = '-';
  unsigned char out = 0;
  return calcCD_Mod11W1(text, true, &out) ? char(out) : 'X';
}

// Cuts `t` right after its n-th digit (or just before it with `before`); false when it has fewer.
static bool cutAtDigit(std::string& t, size_t from, size_t n, bool before) {
  size_t count = 0;
  for (size_t i = from; i < t.size(); ++i)
    if (isDigitByte(t[i]) && ++count == n) {
      t.resize(before ? i : i + 1);
      return true;
    }
  return false;
}

// An ISBN is typed as digits, with hyphens or spaces between its parts, its check
// character last ('X' stands for ten). Anything else would vanish from the symbol while
// the text keeps it: refused, as is a count of digits that is no ISBN's. Says a typed
// check character put right (`check`, the one computed). False when refused.
static bool checkTypedIsbn(std::string_view isbn, char check, bool thirteen, DataReport& report) {
  const size_t end = isbn.find_last_not_of("- ");
  std::string stray;
  size_t digits = 0;
  for (size_t i = 0; i < isbn.size(); ++i) {
    const char c = isbn[i];
    if (isDigitByte(static_cast<unsigned char>(c))) ++digits;
    else if (c != '-' && c != ' ' && !((c == 'X' || c == 'x') && i == end)) stray += c;
  }
  if (!stray.empty()) {
    report.refuse("character not allowed: " + shownCharacters(stray) +
                  " (an ISBN takes digits, '-' or spaces between them, and 'X' as its last character)");
    return false;
  }
  const bool typedX = end != std::string_view::npos && (isbn[end] == 'X' || isbn[end] == 'x');
  const size_t counted = digits + (typedX ? 1 : 0);
  if (counted != 9 && counted != 10) {
    report.refuse("wrong length: an ISBN takes 9 digits, or 10 with its check " +
                  std::string(thirteen ? "digit" : "character") + "; the data has " + std::to_string(counted) +
                  (typedX ? " characters" : " digits"));
    return false;
  }
  if (counted == 10 && check != '?' && std::toupper(static_cast<unsigned char>(isbn[end])) != check)
    report.change(std::string("check digit corrected: the ISBN ends in ") + isbn[end] + ", its check " +
                  (thirteen ? "digit" : "character") + " is " + check);
  return true;
}

// The 13-digit form: the prefix and the typed ISBN make the symbol, the text ends in its check digit.
static bool makeupIsbn13(const BookCodeFields& rec, BookCodeTexts& out) {
  {
    std::string probe = rec.JANPrfx1 + "-" + rec.ISBNCode;
    std::string ignored;
    const bool made = checkBOOKCode(probe, false, ignored);
    if (!checkTypedIsbn(rec.ISBNCode, made ? probe[12] : '?', true, out.report)) return false;
  }
  std::string s = rec.JANPrfx1;
  s.append("-").append(rec.ISBNCode);
  std::string t = "ISBN";
  t.append(s);
  if (!checkBOOKCode(s, false, out.composedCodeStr)) return false;
  cutAtDigit(t, 0, 12, false);
  out.typedDataStr = t.append("-").append(1, s[12]);
  out.ISBNCheckDigit = std::string(1, s[12]);
  out.JANPart1 = s.substr(3, 10);
  return true;
}

// The 10-digit form: the text keeps the typed ISBN with its own check character; the symbol is
// the prefix and the nine ISBN digits.
static bool makeupIsbn10(const BookCodeFields& rec, BookCodeTexts& out) {
  std::string t = "ISBN" + rec.ISBNCode;
  if (t.size() <= 4) return false;
  const std::string digits = collectDigits(std::string_view(t).substr(4));
  if (!checkTypedIsbn(rec.ISBNCode, digits.size() >= 9 ? isbn10CheckChar(digits) : '?', false, out.report))
    return false;
  if (digits.size() != 9 && digits.size() != 10) return false;
  if (digits.size() == 10) cutAtDigit(t, 4, 10, true);  // a typed check digit is dropped
  else if (const size_t x = t.find_last_not_of("- "); x > 4 && (t[x] == 'X' || t[x] == 'x'))
    t.resize(x);  // and so is a typed check character ten
  const char check = isbn10CheckChar(digits);
  const size_t lastNonHyphen = t.find_last_not_of('-');
  t.resize(lastNonHyphen + 1);
  t += "-";
  t.push_back(check);
  out.typedDataStr = t;
  out.ISBNCheckDigit = std::string(1, check);
  std::string s = rec.JANPrfx1 + digits.substr(0, 9);
  if (!checkBOOKCode(s, false, out.composedCodeStr)) return false;
  out.JANPart1 = s.substr(3, 10);
  return true;
}

// A run of digits starting at the first digit from `i`; `i` ends after it.
static std::string nextDigitRun(std::string_view text, size_t& i) {
  while (i < text.size() && !isDigitByte(text[i])) ++i;
  const size_t start = i;
  while (i < text.size() && isDigitByte(text[i])) ++i;
  return std::string(text.substr(start, i - start));
}

std::string priceCodeBody(std::string_view CPCode) {
  size_t i = 0;
  const std::string classification = nextDigitRun(CPCode, i);
  if (classification.size() != 4) return {};
  const std::string price = nextDigitRun(CPCode, i);
  if (price.size() > 5) return {};
  return classification + std::string(5 - price.size(), '0') + price;
}

bool makeupBOOKCode(const BookCodeFields& rec, BookCodeTexts& out) {
  out = BookCodeTexts{};
  const bool isbnValid =
      rec.isbnType == isbn_type::kThirteenDigits ? makeupIsbn13(rec, out) : makeupIsbn10(rec, out);
  if (!isbnValid) out.JANPart1.assign(1, '?');
  bool priceValid = false;
  const std::string body = priceCodeBody(rec.CPCode);
  if (!body.empty()) {
    std::string s = rec.JANPrfx2;
    s += body;
    priceValid = checkBOOKCode(s, true, out.composedCodeStr);
    if (priceValid) out.JANPart2 = s.substr(3, 10);
  }
  if (isbnValid && priceValid) return true;
  // The data is not ready: the global strings are all left empty.
  out.typedDataStr.clear();
  out.composedCodeStr.clear();
  return false;
}

std::string isbnLineText(std::string_view typedDataStr, bool cpPut_f, bool isbnTwoLines_f, std::string_view CPCode) {
  std::string line(typedDataStr);
  if (cpPut_f) {
    line += isbnTwoLines_f ? "\r" : " ";
    line.append(CPCode);
  }
  if (line.size() > kPStrMax) line.resize(kPStrMax);
  return line;
}

// A whole number as text; out-of-range values (not finite, beyond 64 bits) count as 0.
static std::string wholeNumberText(double v) {
  if (!std::isfinite(v) || std::fabs(v) > 9.0e18) v = 0;
  return std::to_string(static_cast<long long>(v));
}

static std::string composeDisplayPrice(const DisplayPriceFields& f) {
  if (f.dPriceDisplayStyle == price_display::kPlain) {
    std::string text = f.dPricePart1 + f.dPricePart2 + f.dPricePart3;
    return text.size() > kPStrMax ? std::string() : text;
  }
  const std::string tax = wholeNumberText(std::trunc(f.dPriceTTax));
  const size_t total = f.dPricePartT1.size() + f.dPricePartT2.size() + f.dPricePartT3.size() +
                       f.dPricePart2.size() + f.dPricePartT5.size() + tax.size() + f.dPricePartT6.size();
  if (total > kPStrMax) return {};
  std::string text = f.dPricePartT1;
  if (!f.dPricePartT3.empty()) text += f.dPricePartT2 + f.dPricePartT3;
  if (!f.dPricePartT5.empty()) text += f.dPricePart2 + f.dPricePartT5;
  if (!f.dPricePartT6.empty()) text += tax + f.dPricePartT6;
  return text;
}

std::string displayPriceText(const DisplayPriceFields& f) {
  const std::string composed = composeDisplayPrice(f);
  char coded[kPStrMax + 1];
  CRTABDescriptorToCode(composed.c_str(), coded, sizeof coded);
  return coded;
}

BookSize fullSizeBOOK(const BookSizeParams& p) {
  if (!p.jan1Put_f && !p.jan2Put_f) return {};
  BookSize size;
  size.width = p.leftMargin + kEan13Width + p.rightMargin;
  size.height = p.topMargin + p.dataBarHeight + p.bottomMargin;
  if (p.jan1Put_f && p.jan2Put_f) size.height += p.dataBarHeight + p.centerMargin;
  return size;
}

// The price digits after the first yen sign: spaces are skipped, any other character ends them;
// at most 15 are kept.
static std::string priceDigitsAfterYen(const char* text) {
  std::string digits;
  const char* p = text ? std::strchr(text, '\xA5') : nullptr;
  if (!p) return digits;
  for (++p; *p; ++p) {
    if (*p == ' ') continue;
    if (!isDigitByte(*p)) break;
    if (digits.size() < 15) digits.push_back(*p);
  }
  return digits;
}

static std::string taxIncludedText(const std::string& digits, double taxPercent, short roundStyle) {
  if (digits == "00000") return digits;
  const double value = digits.empty() ? 0.0 : double(std::strtoll(digits.c_str(), nullptr, 10));
  const double c = value * (taxPercent * 0.01 + 1);
  // Rounding down and up go through single precision, which absorbs the representation error of
  // products such as 1750 x 1.1 (1925, not 1926).
  double rounded;
  if (roundStyle == 1)
    rounded = std::round(c);
  else if (roundStyle == 2)
    rounded = std::ceil(static_cast<double>(static_cast<float>(c)));
  else
    rounded = std::floor(static_cast<double>(static_cast<float>(c)));
  return wholeNumberText(rounded);
}

// Thousands separators for the lengths the page shows them at.
static std::string withComma(const std::string& s, size_t maxLength) {
  if (s.size() < 4 || s.size() > maxLength) return s;
  return s.substr(0, s.size() - 3) + "," + s.substr(s.size() - 3);
}

static void copyOut(char* out, const std::string& s) {
  if (!out) return;
  std::snprintf(out, 256, "%s", s.c_str());
}

}  // namespace quox::ean_upc

void getDPrice(const char* text, char* price, double taxPercent, short roundStyle, char* taxIncluded,
               unsigned char digitComma) {
  using namespace quox::ean_upc;
  std::string digits = priceDigitsAfterYen(text);
  std::string withTax = taxIncludedText(digits, taxPercent, roundStyle);
  if (digitComma) {
    digits = withComma(digits, 5);
    withTax = withComma(withTax, 6);
  }
  copyOut(price, digits);
  copyOut(taxIncluded, withTax);
}
