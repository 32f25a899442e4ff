// Japanese periodical code: data check, make-up, part codes and the texts beside the symbol.
#include "symbologies/ean_upc/magazine.h"

#include "foundation/option_codes.h"

#include <algorithm>
#include <cstring>

namespace quox::ean_upc {

bool checkMAGZCode(std::string& data, std::string_view addon, CheckedCode& out) {
  out = CheckedCode{};
  if (!allDigits(data) || (data.size() != 12 && data.size() != 13)) return false;
  const char cd = eanCheckDigit(std::string_view(data).substr(0, 12));
  if (!placeCheckDigit(data, data.size() == 13, cd)) return false;
  if (!allDigits(addon) || !addonDigitsValid(addon)) return false;
  out.typedDataStr = data;
  out.typedAddonStr = std::string(addon);
  out.composedCodeStr = data + std::string(addon);
  out.cdText = std::string(1, cd);
  return true;
}

bool makeupMAGZCode(EanUpcData& rec, CheckedCode& out) {
  std::string data = rec.data;
  if (!checkMAGZCode(data, rec.addonData, out)) {
    rec.addonKind = kAddonInvalid;
    return false;
  }
  rec.addonKind = addonKindFromComposed(out.composedCodeStr.size(), 13);
  return true;
}

// Copies up to `n` characters from `text` at `pos` (fewer when the text is shorter).
static void copyPart(char (&part)[8], const char* text, size_t pos, size_t n) {
  part[0] = 0;
  if (!text) return;
  const size_t len = strnlen(text, 256);
  if (pos >= len) return;
  n = std::min(n, std::min(len - pos, sizeof part - 1));
  std::memcpy(part, text + pos, n);
  part[n] = 0;
}

void setupPartCodeItems(const char* data, const char* addonData, const char* zasshiCodeSuffixText,
                        PartCode_MAGZ& parts) {
  copyPart(parts._flag, data, 0, 3);
  copyPart(parts._reserve1, data, 3, 1);
  copyPart(parts._zasshiCode, data, 4, 5);
  copyPart(parts._issue, data, 9, 2);
  copyPart(parts._year, data, 11, 1);
  copyPart(parts._reserve2, addonData, 0, 1);
  copyPart(parts._price, addonData, 1, 4);
  makeZasshiCodeMonthText(zasshiCodeSuffixText, parts._issue);
}

std::string zasshiCodeText(std::string_view dataDigits, const ZasshiCodeTextFields& f) {
  char month[8] = {0};
  const std::string digits(dataDigits.substr(0, std::min<size_t>(dataDigits.size(), 13)));
  copyPart(month, digits.c_str(), 9, 2);
  makeZasshiCodeMonthText(f.zasshiCodeSuffixText.c_str(), month);
  std::string text = f.zasshiCodePrefixText;
  text.append(digits.size() > 4 ? digits.substr(4, 5) : std::string());
  text.append(f.zasshiCodeSeparator1).append(month);
  if (!f.zasshiCodeSuffixText.empty()) text.append(f.zasshiCodeSeparator2).append(f.zasshiCodeSuffixText);
  if (text.size() > kPStrMax) text.resize(kPStrMax);
  return text;
}

std::string magzDigitText(std::string_view typedDataStr, std::string_view typedAddonStr, bool textTwoLines_f) {
  std::string text(typedDataStr);
  text += textTwoLines_f ? "\r" : " ";
  text.append(typedAddonStr);
  return text;
}

double fullWidthMAGZ(const MagzWidthParams& p) {
  double w = kEan13Width;
  if (p.heightKind != margin_height::kDataBarsOnly) w += p.leftMargin + p.rightMargin;
  if (p.addonKind == kAddon2) w += p.centerMargin + kAddon2Width;
  if (p.addonKind == kAddon5) w += p.centerMargin + kAddon5Width;
  return w;
}

}  // namespace quox::ean_upc

void makeZasshiCodeMonthText(const char* suffix, char* month) {
  if (!suffix || !*suffix || !month || month[0] != '0') return;
  std::memmove(month, month + 1, std::strlen(month));
}
