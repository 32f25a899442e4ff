// GS1 DataBar Limited: indicator check, character values, check character and rows (ISO/IEC 24724).
#include "symbologies/databar/databar_limited.h"

#include <algorithm>

#include "symbologies/databar/databar14.h"
#include "symbologies/common/ulonglong.h"

namespace quox {

namespace {

// ISO/IEC 24724 table 8 (GS1 DataBar Limited character groups).
constexpr RSSCharGroup DataCharChars[7] = {
    {0, 17, 9, 6, 3, 6538, 28},          {183064, 13, 13, 5, 4, 875, 728},
    {820064, 9, 17, 3, 6, 28, 6454},     {1000776, 15, 11, 5, 4, 2415, 203},
    {1491021, 11, 15, 4, 5, 203, 2408},  {1979845, 19, 7, 8, 1, 17094, 1},
    {1996939, 7, 19, 1, 8, 1, 16632}};

// ISO/IEC 24724 table 9: the check character value for each checksum 0 to 88.
constexpr int SequenceNum[89] = {
    0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14,  15,  16,  17,
    18,  19,  20,  21,  22,  23,  24,  25,  26,  27,  28,  29,  30,  31,  32,  33,  34,  35,
    36,  37,  38,  39,  40,  41,  42,  43,  45,  52,  57,  63,  64,  65,  66,  73,  74,  75,
    76,  77,  78,  79,  82,  126, 127, 128, 129, 130, 132, 141, 142, 143, 144, 145, 146, 210,
    211, 212, 213, 214, 215, 216, 217, 220, 316, 317, 318, 319, 320, 322, 323, 326, 337};

// The 14 widths of one data character, odd and even interleaved.
void characterWidths(int value, int out[14]) { groupCharacterWidths(DataCharChars, 7, value, 7, false, 1, 0, out); }

}  // namespace

bool rssLimHasComposite(int16_t v) { return v == 2 || v == 4; }

// Zero marks an unsupported version; buildRSSLimRows refuses it and formRSSLim falls back to
// version 0. Version 4 is 79 modules plus the 10 by which its linear part is shifted right.
int rssLimModuleCount(int16_t v) { return (v == 0 || v == 2) ? 79 : v == 4 ? 89 : 0; }

// Works on a copy, so `data` keeps the caller's text on either failure and takes the checked form
// only at the end.
bool checkRSSLimData(std::string& data, RSSCheckOutput& out) {
  std::string copy = data;
  if (!checkRSS14Data(copy, out)) return false;
  if (out.composedCodeStr[0] != '0' && out.composedCodeStr[0] != '1') {
    const char indicator = out.composedCodeStr[0];
    // The indicator was saved first because this reset wipes the composed code, leaving the caller
    // nothing to encode. The refusal must follow the reset, since the report is part of `out`.
    out = RSSCheckOutput{};
    out.report.refuse(std::string("GS1 DataBar Limited takes GTINs whose first digit is 0 or 1; this one begins with ") +
                      indicator);
    return false;
  }
  data = copy;
  return true;
}

bool getRSSLimElementWidths(const std::string& composedCode, bool linkage, int widths[47]) {
  if (composedCode.size() != 13 ||
      !std::all_of(composedCode.begin(), composedCode.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  // The high part counts units of 10^8, so 13 digits split into 5 and 8.
  ULongLong value{std::stoull(composedCode.substr(0, 5)), std::stoull(composedCode.substr(5))};
  // The added constant is exactly 1000776 × 2013571, so linkage raises the left character by
  // 1000776 and leaves the right one unchanged.
  if (linkage) plus_longlong(value, ULongLong{20151, 33531096});  // 2 015 133 531 096
  // div_longlong returns the remainder and leaves the quotient in `value`, so the right character
  // must be taken before the left.
  const int right = static_cast<int>(div_longlong(value, 2013571));
  const int left = static_cast<int>(value.low);
  // The bound is where the last character group ends: 1996939 + 16632 = 2013571.
  if (value.high != 0 || left >= 2013571) return false;  // a GTIN indicator above 1

  int leftChar[14], rightChar[14];
  characterWidths(left, leftChar);
  characterWidths(right, rightChar);

  // Weights 3^k mod 89 over the 28 elements, left character first.
  int checksum = 0, weight = 1;
  // The weights run 1, 3, 9, 27, 81, 65 and so on, carrying on from the left character into the
  // right without a restart.
  for (int i = 0; i < 28; ++i, weight = weight * 3 % 89) checksum += (i < 14 ? leftChar[i] : rightChar[i - 14]) * weight;
  const int check = SequenceNum[checksum % 89];
  int odd[6], even[6];
  // Odd and even elements each have 21 patterns, so the value splits by 21: checksum 44 gives 45,
  // hence odd pattern 2 and even pattern 3.
  getRSSWidths(odd, check / 21, 8, 6, 3, 1);
  getRSSWidths(even, check % 21, 8, 6, 3, 1);

  // The 47 elements add up to 2 + 26 + 16 + 2 + 26 + 2 + 5 = 79 modules, the width
  // rssLimModuleCount reports.
  int k = 0;
  widths[k++] = 1;
  widths[k++] = 1;
  for (int i = 0; i < 14; ++i) widths[k++] = leftChar[i];
  for (int i = 0; i < 6; ++i) {
    widths[k++] = odd[i];
    widths[k++] = even[i];
  }
  widths[k++] = 1;
  widths[k++] = 1;
  for (int i = 0; i < 14; ++i) widths[k++] = rightChar[i];
  widths[k++] = 1;
  widths[k++] = 1;
  widths[k++] = 5;
  return true;
}

// `rows` is emptied first, so a false return leaves no rows from an earlier call.
bool buildRSSLimRows(const std::string& composedCode, int16_t version, std::vector<RSSWidthRow>& rows) {
  rows.clear();
  if (rssLimModuleCount(version) == 0) return false;
  const bool composite = rssLimHasComposite(version);
  int widths[47];
  if (!getRSSLimElementWidths(composedCode, composite, widths)) return false;
  // Must equal the linearOffset that formRSSLim sets for version 4, or the background outline
  // would no longer follow the bars.
  const int offset = version == 4 ? 10 : 0;
  if (composite) {
    int16_t symbol[74], sep[74];
    // Only 46 elements are expanded: without the final 5 modules the row is 74 wide, the size of
    // both arrays.
    representWidthsModules(widths, 46, symbol);
    for (int i = 0; i < 74; ++i) sep[i] = static_cast<int16_t>(~symbol[i]);
    clearEnds(sep, 74, 4);
    // Rows are drawn downwards in list order, so the separator goes in first to lie between the
    // component and the data row.
    rows.push_back({RSSRowKind::CompositeSeparator, moduleRunToBarWidths(sep, 74, offset)});
  }
  rows.push_back({RSSRowKind::Data, elementsToBarWidths(widths, 47, true, offset)});
  return true;
}

}  // namespace quox
