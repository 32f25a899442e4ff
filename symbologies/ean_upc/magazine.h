// Japanese periodical code: data check, make-up, part codes and the texts beside the symbol.
#pragma once

#include "symbologies/ean_upc/ean_upc_common.h"
#include "symbologies/ean_upc/ean_upc_records.h"

namespace quox::ean_upc {

// Unlike JAN-13, the periodical code takes digits only: 12 or 13 (the 13th is replaced by the
// check digit), and an add-on of 0, 2 or 5 digits.
bool checkMAGZCode(std::string& data, std::string_view addon, CheckedCode& out);

// The make-up on copies of the record's data and add-on; sets `addonKind` and never writes the
// data back.
bool makeupMAGZCode(EanUpcData& rec, CheckedCode& out);


// Splits 12 data digits and 5 add-on digits into the parts (shorter texts give shorter parts)
// and applies the month rule with `zasshiCodeSuffixText`.
void setupPartCodeItems(const char* data, const char* addonData, const char* zasshiCodeSuffixText,
                        PartCode_MAGZ& parts);

// The texts of the magazine-code line.
struct ZasshiCodeTextFields {
  std::string zasshiCodePrefixText = "雑誌";
  std::string zasshiCodeSeparator1 = "-";
  std::string zasshiCodeSeparator2 = "/";
  std::string zasshiCodeSuffixText;
};

// "雑誌12345-07": prefix, magazine code, separator, month, then separator 2 and the suffix when
// there is a suffix (the month then loses a leading zero); at most 255 bytes.
std::string zasshiCodeText(std::string_view dataDigits, const ZasshiCodeTextFields& f);

// The digit text: the data, a line break (two lines) or a space, then the add-on.
std::string magzDigitText(std::string_view typedDataStr, std::string_view typedAddonStr, bool textTwoLines_f);

// The record fields the full width reads.
struct MagzWidthParams {
  short heightKind = 0;
  double leftMargin = 5.0, rightMargin = 3.63, centerMargin = 2.31;
  short addonKind = kAddon5;
};
double fullWidthMAGZ(const MagzWidthParams& p);

}  // namespace quox::ean_upc

// With a suffix text the month loses a leading zero ("07" becomes "7"); `month` is changed in place.
void makeZasshiCodeMonthText(const char* suffix, char* month);
