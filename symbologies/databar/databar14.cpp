// GS1 DataBar type 1: GTIN check, character values and widths, rows and separator patterns (ISO/IEC 24724).
#include "symbologies/databar/databar14.h"

#include <algorithm>

#include "foundation/check_digits.h"

namespace quox {

namespace {

// ISO/IEC 24724 table 3: outside characters (1 and 3).
constexpr RSSCharGroup OutsideDataChars[5] = {{0, 12, 4, 8, 1, 161, 1},
                                           {161, 10, 6, 6, 3, 80, 10},
                                           {961, 8, 8, 4, 5, 31, 34},
                                           {2015, 6, 10, 3, 6, 10, 70},
                                           {2715, 4, 12, 1, 8, 1, 126}};
// ISO/IEC 24724 table 4: inside characters (2 and 4).
constexpr RSSCharGroup InsideDataChars[4] = {
    {0, 5, 10, 2, 7, 4, 84}, {336, 7, 8, 4, 5, 20, 35}, {1036, 9, 6, 6, 3, 48, 10}, {1516, 11, 4, 8, 1, 81, 1}};

// ISO/IEC 24724 table 5: the nine finder patterns, value 0 to 8.
constexpr int FinderElementsWidths[9][5] = {{3, 8, 2, 1, 1}, {3, 5, 5, 1, 1}, {3, 3, 7, 1, 1},
                                            {3, 1, 9, 1, 1}, {2, 7, 4, 1, 1}, {2, 5, 6, 1, 1},
                                            {2, 3, 8, 1, 1}, {1, 5, 7, 1, 1}, {1, 3, 9, 1, 1}};

// Every character's widths, looked up (the sizes: the groups' combinations).
constexpr auto kOutsideWidths = makeRSSHalfWidths<161 + 80 + 31 + 10 + 1 + 1 + 10 + 34 + 70 + 126>(OutsideDataChars, 1, 0);
constexpr auto kInsideWidths = makeRSSHalfWidths<4 + 20 + 48 + 81 + 84 + 35 + 10 + 1>(InsideDataChars, 0, 1);

// Eight widths of one data character in the order odd 1, even 1, odd 2, ...
void characterWidths(int value, bool outside, int out[8]) {
  if (outside ? tableCharacterWidths(kOutsideWidths, OutsideDataChars, value, false, out)
              : tableCharacterWidths(kInsideWidths, InsideDataChars, value, true, out))
    return;
  // Outside every group: the routine decides.
  if (outside) groupCharacterWidths(OutsideDataChars, 5, value, 4, false, 1, 0, out);
  else groupCharacterWidths(InsideDataChars, 4, value, 4, true, 0, 1, out);
}

// Weights 3^(8c + e) mod 79 of the checksum (ISO/IEC 24724 table 6), c the character.
struct ChecksumWeights {
  int w[32] = {};
  constexpr ChecksumWeights() {
    for (int k = 0, weight = 1; k < 32; ++k, weight = weight * 3 % 79) w[k] = weight;
  }
};
constexpr ChecksumWeights kChecksumWeights;

// The value of the decimal digits text[from, to).
uint64_t digitsValue(const std::string& text, size_t from, size_t to) {
  uint64_t v = 0;
  for (size_t i = from; i < to; ++i) v = v * 10 + uint64_t(text[i] - '0');
  return v;
}

bool allDigits(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

bool rss14HasComposite(int16_t v) { return (v >= 5 && v <= 8) || (v >= 10 && v <= 13); }
bool rss14IsStacked(int16_t v) { return v == 2 || v == 7 || v == 12; }
bool rss14IsStackedOmni(int16_t v) { return v == 3 || v == 8 || v == 13; }

int rss14ModuleCount(int16_t v) {
  switch (v) {
    case 0: case 1: return 96;
    case 2: case 3: return 50;
    case 5: case 6: case 10: case 11: return 101;
    case 7: case 8: case 12: case 13: return 56;
    default: return 0;
  }
}

bool checkRSS14Data(std::string& data, RSSCheckOutput& out) {
  out = RSSCheckOutput{};
  if (data.empty() || data.size() > kRSSMaxDataLen) {
    out.report.refuse(data.empty() ? "no data" : "too long: the data field holds " + std::to_string(kRSSMaxDataLen) + " bytes");
    return false;
  }
  // The first two digits always become the identifier 01; the GTIN follows. Where they
  // stand is noted, and the data changed in place once they are found good.
  char gtin[14] = {};
  size_t gtinLength = 0, first = 0, second = 0, lastDigit = 0;
  int digitCount = 0;
  for (size_t i = 0; i < data.size(); ++i) {
    if (data[i] < '0' || data[i] > '9') continue;
    if (digitCount == 0) first = i;
    else if (digitCount == 1) second = i;
    else if (gtinLength++ < 14) gtin[gtinLength - 1] = data[i];
    ++digitCount;
    lastDigit = i;
  }
  if (gtinLength != 13 && gtinLength != 14) {
    out.report.refuse("wrong length: GS1 DataBar takes (01) and a GTIN of 13 digits, or 14 with its check digit; the data has " +
                      std::to_string(gtinLength) + " digits after the identifier");
    return false;
  }
  unsigned char text[14] = {13};
  std::copy_n(gtin, 13, text + 1);
  unsigned char cd = 0;
  if (!calcCD_Mod10(text, 3, false, &cd)) return false;
  if (gtinLength == 13 && data.size() + 1 > kRSSMaxDataLen) return false;
  // What the rules change in the data, said as the other GS1 kinds say it.
  if (const size_t at = data.find_first_of("0123456789"); at != std::string::npos && at + 1 < data.size() &&
      data.compare(at, 2, "01") != 0)
    out.report.change("the identifier (" + data.substr(at, 2) + ") became (01): GS1 DataBar carries (01) only");
  if (gtinLength == 14 && static_cast<unsigned char>(gtin[13]) != cd)
    out.report.change(std::string("check digit corrected: the GTIN of (01) ends in ") + gtin[13] +
                      ", its check digit is " + static_cast<char>(cd));
  const auto kept = [](unsigned char c) { return isDigitByte(c) || c == '(' || c == ')'; };
  if (!std::all_of(data.begin(), data.end(), kept)) noteLeftOut(out.report, data, kept, "digits only");
  data[first] = '0';
  data[second] = '1';
  if (gtinLength == 14) data[lastDigit] = static_cast<char>(cd);  // a wrong check digit is corrected
  else data += static_cast<char>(cd);
  out.typedDataStr = data;
  out.composedCodeStr.assign(gtin, 13);
  out.cdText.assign(1, static_cast<char>(cd));
  return true;
}

bool getDataElementWidths(const std::string& composedCode, int widths[50], int& count, bool stacked,
                          bool linkage, bool& finderThree) {
  if (composedCode.size() != 13 || !allDigits(composedCode)) return false;
  // The linkage digit and the 13 digits as one number, below 2 x 10^13.
  const uint64_t value = (linkage ? 10000000000000ull : 0) + digitsValue(composedCode, 0, 13);
  const int left = static_cast<int>(value / 4537077), right = static_cast<int>(value % 4537077);
  const int values[4] = {left / 1597, left % 1597, right / 1597, right % 1597};

  int chars[4][8];
  for (int c = 0; c < 4; ++c) characterWidths(values[c], c % 2 == 0, chars[c]);

  int checksum = 0;
  for (int c = 0; c < 4; ++c)
    for (int e = 0; e < 8; ++e) checksum += chars[c][e] * kChecksumWeights.w[8 * c + e];
  checksum %= 79;
  if (checksum >= 8) ++checksum;
  if (checksum >= 72) ++checksum;
  const int leftFinder = checksum / 9, rightFinder = checksum % 9;
  finderThree = rightFinder == 3;

  int k = 0;
  widths[k++] = 1;
  widths[k++] = 1;
  for (int i = 0; i < 8; ++i) widths[k++] = chars[0][i];
  for (int i = 0; i < 5; ++i) widths[k++] = FinderElementsWidths[leftFinder][i];
  for (int i = 7; i >= 0; --i) widths[k++] = chars[1][i];
  if (stacked) {
    // Right guard of the upper row, then the lower row's guard; -1 marks its start.
    widths[k++] = 1;
    widths[k++] = 1;
    widths[k++] = -1;
    widths[k++] = 1;
  }
  for (int i = 0; i < 8; ++i) widths[k++] = chars[3][i];
  for (int i = 4; i >= 0; --i) widths[k++] = FinderElementsWidths[rightFinder][i];
  for (int i = 7; i >= 0; --i) widths[k++] = chars[2][i];
  widths[k++] = 1;
  widths[k++] = 1;
  count = k;
  return true;
}

bool buildRSS14Rows(const std::string& composedCode, int16_t version, std::vector<RSSWidthRow>& rows) {
  rows.clear();
  if (rss14ModuleCount(version) == 0) return false;
  const bool stacked = rss14IsStacked(version), omniStacked = rss14IsStackedOmni(version);
  const bool composite = rss14HasComposite(version);
  int widths[50];
  int count = 0;
  bool finderThree = false;
  if (!getDataElementWidths(composedCode, widths, count, stacked || omniStacked, composite, finderThree))
    return false;

  if (!stacked && !omniStacked) {
    const int offset = composite ? 5 : 0;
    if (composite) {
      int16_t symbol[96];
      representWidthsModules(widths, 46, symbol);
      int16_t sep[96];
      finderSeparator(symbol, 96, sep, {18, 65}, 13);
      clearEnds(sep, 96, 4);
      if (finderThree) {
        sep[75] = sep[74];
        sep[74] = 0;
      }
      rows.push_back({RSSRowKind::CompositeSeparator, moduleRunToBarWidths(sep, 96, offset)});
    }
    rows.push_back({RSSRowKind::Data, elementsToBarWidths(widths, 46, true, offset)});
    return true;
  }

  int16_t upper[50], lower[50];
  representWidthsUpperLowerModules(widths, upper, lower);
  if (composite) {
    int16_t sep[50];
    finderSeparator(upper, 50, sep, {18}, 13);
    clearEnds(sep, 50, 4);
    rows.push_back({RSSRowKind::CompositeSeparator, moduleRunToBarWidths(sep, 50)});
  }
  rows.push_back({RSSRowKind::Data, elementsToBarWidths(widths, 25, true)});
  if (stacked) {
    int16_t sep[50];
    for (int i = 0; i < 50; ++i) {
      if (upper[i] == lower[i]) sep[i] = static_cast<int16_t>(~upper[i]);
      else sep[i] = i > 0 ? static_cast<int16_t>(~sep[i - 1]) : 0;
    }
    clearEnds(sep, 50, 4);
    rows.push_back({RSSRowKind::Separator, moduleRunToBarWidths(sep, 50)});
  } else {
    int16_t first[50], middle[50], third[50];
    finderSeparator(upper, 50, first, {18}, 13);
    clearEnds(first, 50, 4);
    for (int i = 0; i < 50; ++i) middle[i] = (i >= 5 && i <= 45 && i % 2 == 1) ? -1 : 0;
    finderSeparator(lower, 50, third, {19}, 13);
    clearEnds(third, 50, 4);
    if (finderThree) {
      third[29] = third[28];
      third[28] = 0;
    }
    rows.push_back({RSSRowKind::Separator, moduleRunToBarWidths(first, 50)});
    rows.push_back({RSSRowKind::Separator, moduleRunToBarWidths(middle, 50)});
    rows.push_back({RSSRowKind::Separator, moduleRunToBarWidths(third, 50)});
  }
  rows.push_back({RSSRowKind::Data, elementsToBarWidths(widths + 25, 25, false)});
  return true;
}

}  // namespace quox
