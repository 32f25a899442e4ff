// Shared EAN/UPC tables (number sets, guards, parities) and the stages every kind of the family uses.
#include "symbologies/ean_upc/ean_upc_common.h"

#include <algorithm>
#include <cmath>

#include "foundation/check_digits.h"
#include "foundation/option_codes.h"
#include "foundation/symbology_table.h"
#include "symbologies/ean_upc/jan13.h"
#include "symbologies/ean_upc/jan8.h"
#include "symbologies/ean_upc/upca.h"
#include "symbologies/ean_upc/upce.h"

namespace quox::ean_upc {

// ISO/IEC 15420 table 1 (number sets A, B, C) as bar edges in millimetres; see the header.
const DigitRow leftOddBar[10] = {
    {0.33, 0.66, 1.32},  {0.305, 0.99, 1.625}, {0.635, 1.32, 1.625}, {0.33, 0.66, 1.98},
    {0.66, 1.65, 1.98},  {0.33, 1.32, 1.98},   {1.32, 1.65, 1.98},   {0.685, 0.99, 2.005},
    {1.015, 1.32, 2.005}, {0.66, 0.99, 1.32},
};
const DigitRow leftEvenBar[10] = {
    {0.99, 1.65, 1.98},  {0.685, 1.32, 2.005}, {0.685, 0.99, 1.675}, {0.33, 1.65, 1.98},
    {0.33, 0.66, 1.65},  {0.33, 0.99, 1.98},   {0.33, 0.66, 0.99},   {0.305, 1.32, 1.625},
    {0.305, 0.99, 1.295}, {0.99, 1.32, 1.65},
};
// This is a reference to the set B array, not a copy, so an edit to a set B row also moves the
// bars of the right half. Digit 0, {0.99, 1.65, 1.98}, read forward from a cell edge L gives bars
// [L, L + 0.99] and [L + 1.65, L + 1.98]: the mirror image of its set B form.
const DigitRow (&rightBar)[10] = leftEvenBar;

const std::array<double, 3> leftGuardBar = {0.33, 0.66, 0.99};
// centerGuard reads entries 0, 1 and 3. The last entry is the full five-module width, which is the
// step from 14.85 to 16.50 in appendEAN13Bars.
const std::array<double, 5> centerBar = {0.33, 0.33, 0.66, 0.99, 1.65};
const std::array<double, 3> rightGuardBar = {0.33, 0.66, 0.99};
const std::array<double, 3> addonGuardBar = {0.66, 0.99, 1.32};
const std::array<double, 2> delineatorBar = {0.33, 0.66};
const std::array<double, 3> textModule = {3.63, 0.99, 2.31};

// ISO/IEC 15420 table 3 (leading digit to the parity of the left half) and the add-on tables
// of its annex on add-on symbols.
const uint8_t JAN_FlagChar[10] = {0x3F, 0x34, 0x32, 0x31, 0x2C, 0x26, 0x23, 0x2A, 0x29, 0x25};
// Read as two bits, the entries are AA, AB, BA and BB for remainders 0 to 3.
const uint8_t add2Parity[4] = {3, 2, 1, 0};
const uint8_t add5Parity[10] = {0x07, 0x0B, 0x0D, 0x0E, 0x13, 0x19, 0x1C, 0x15, 0x16, 0x1A};

// Byte 0 holds the length and the text follows it, so no terminator is needed. The view does not
// own the bytes: the record must outlive it.
std::string_view pStringView(const unsigned char* p) {
  if (!p) return {};
  return std::string_view(reinterpret_cast<const char*>(p + 1), p[0]);
}

bool isDigitByte(char c) { return c >= '0' && c <= '9'; }

std::string collectDigits(std::string_view text) {
  // The buffer starts at the full input size because copy_if writes through a plain iterator and
  // cannot grow it; the resize then cuts it to the digits found. "12-34" takes five bytes and
  // keeps four.
  std::string digits(text.size(), '\0');
  digits.resize(size_t(std::copy_if(text.begin(), text.end(), digits.begin(), isDigitByte) - digits.begin()));
  return digits;
}

// An empty text counts as all digits, so callers that need a minimum length test it separately.
bool allDigits(std::string_view text) {
  for (char c : text)
    if (!isDigitByte(c)) return false;
  return true;
}

// For 490123456789 the weighted sum is 126, so the check digit is 4.
char eanCheckDigit(std::string_view digits) {
  // Modulo 10 with weights 3 and 1 from the rightmost position (GS1 General
  // Specifications 7.9.1), over at most a length-prefixed string's bytes.
  const size_t n = digits.size() < kPStrMax ? digits.size() : kPStrMax;
  int sum = 0;
  // A byte that is no digit adds nothing but still uses up a position, which shifts the weights of
  // the digits to its left. Callers therefore pass collected digits.
  for (size_t pos = 1; pos <= n; ++pos) {
    const char c = digits[n - pos];
    if (isDigitByte(c)) sum += (c - '0') * (pos % 2 == 1 ? 3 : 1);
  }
  // The outer remainder turns 10 into 0 when the sum is already a multiple of ten; without it the
  // result would be the character after '9'.
  return char('0' + (10 - sum % 10) % 10);
}

bool placeCheckDigit(std::string& data, bool hasCheckDigit, char cd) {
  if (hasCheckDigit) {
    // The search runs from the end because typed text may close with spaces or other bytes; these
    // stay where they are. The decrement inside the condition also ends the loop correctly for an
    // empty string.
    for (size_t i = data.size(); i-- > 0;)
      if (isDigitByte(data[i])) {
        data[i] = cd;
        return true;
      }
    return false;
  }
  // The typed data and its appended check digit must still fit the record's data field.
  if (data.size() >= kPStrMax) return false;
  data.push_back(cd);
  return true;
}

bool addonDigitsValid(std::string_view addonDigits) {
  const size_t n = addonDigits.size();
  return n == 0 || n == 2 || n == 5;
}

// With a main length of 13, composed lengths 13, 15 and 18 give no add-on, two digits and five
// digits.
short addonKindFromComposed(size_t composedLength, size_t mainLength) {
  if (composedLength == mainLength) return kAddonNone;
  if (composedLength == mainLength + 2) return kAddon2;
  if (composedLength == mainLength + 5) return kAddon5;
  return kAddonInvalid;
}

// JAN13 leaves the switch and shares the final return, which also catches a value outside the
// enumerators. A new kind needs its own case here, or it would be handled as JAN-13.
const EanUpcKindInfo& kindInfo(EanUpcKind kind) {
  switch (kind) {
    case EanUpcKind::JAN8: return kJAN8Info;
    case EanUpcKind::UPCA: return kUPCAInfo;
    case EanUpcKind::UPCE: return kUPCEInfo;
    case EanUpcKind::JAN13: break;
  }
  return kJAN13Info;
}

const char* kindName(const EanUpcKindInfo& info) {
  return symbologyOf(info.panelKind).shortName;
}

std::string sameDigits(std::string_view dataDigits) { return std::string(dataDigits); }
std::string digitsThenCheck(std::string_view dataDigits, char cd) { return std::string(dataDigits) + cd; }

namespace {

std::string shownKindName(EanUpcKind kind) {
  switch (kind) {
    case EanUpcKind::JAN13: return "JAN-13";
    case EanUpcKind::JAN8: return "JAN-8";
    case EanUpcKind::UPCA: return "UPC-A";
    case EanUpcKind::UPCE: return "UPC-E";
  }
  return {};
}

}  // namespace

bool checkEanUpcCode(const EanUpcKindInfo& info, std::string& data, std::string_view addon, CheckedCode& out) {
  // The reset comes first, so each refusal below leaves composedCodeStr empty and cdText at "?".
  // For the same reason neither data nor addon may refer to strings inside out.
  out = CheckedCode{};
  DataReport& report = out.report;
  if (data.size() > kPStrMax || addon.size() > kPStrMax) {
    report.refuse("too long: the data field holds " + std::to_string(kPStrMax) + " bytes");
    return false;
  }
  const std::string digits = collectDigits(data);
  // Only the digit count tells whether a check digit was typed: one digit more than dataDigits
  // means the last one is it.
  const bool typedCheckDigit = digits.size() == info.dataDigits + 1;
  if (digits.size() != info.dataDigits && !typedCheckDigit) {
    const std::string name = shownKindName(info.kind);
    report.refuse(digits.empty() ? "no digit: " + name + " encodes digits only"
                                 : "wrong length: " + name + " takes " + std::to_string(info.dataDigits) + " digits, or " +
                                       std::to_string(info.dataDigits + 1) + " with the check digit; the data has " +
                                       std::to_string(digits.size()) + " digits");
    return false;
  }
  // A view into digits, which must stay alive and unchanged while body is in use.
  const std::string_view body = std::string_view(digits).substr(0, info.dataDigits);
  const std::string source = info.checkSource(body);
  if (info.kind == EanUpcKind::UPCE) {
    // Six digits stand for one UPC-A number only in the one form its zeros suppress to;
    // any other six digits would read back as a different number.
    if (const std::string form = suppressZeros(source); form != body) {
      // The leading 0 can be left out of the check digit computation: it adds nothing to the sum,
      // and the weights count from the right.
      report.refuse("not a UPC-E number: " + std::string(body) + " stands for the UPC-A number 0" + source +
                    eanCheckDigit(source) + ", whose UPC-E form is " + form);
      return false;
    }
  }
  const char cd = eanCheckDigit(source);
  // From here on data holds the computed check digit, even if the add-on is refused below. A
  // caller that must keep its text on failure passes a copy, as makeupEanUpcCode does.
  if (!placeCheckDigit(data, typedCheckDigit, cd)) {
    report.refuse("too long: the data and its check digit pass the data field's " + std::to_string(kPStrMax) + " bytes");
    return false;
  }
  const std::string addonDigits = collectDigits(addon);
  if (!addonDigitsValid(addonDigits)) {
    report.refuse("the add-on is not accepted: an add-on has 2 or 5 digits, it has " + std::to_string(addonDigits.size()));
    return false;
  }
  // digits was collected before placeCheckDigit changed data, so its last character is still the
  // one that was typed.
  if (typedCheckDigit && digits.back() != cd)
    report.change(std::string("check digit corrected: the data ends in ") + digits.back() + ", its check digit is " + cd);
  // The text under the bars shows the digits alone; the typed-text styles show the data.
  noteLeftOut(report, data, [](unsigned char c) { return isDigitByte(c); }, "digits only", false);
  noteLeftOut(report, addon, [](unsigned char c) { return isDigitByte(c); }, "digits only", false, "in the add-on");
  out.typedDataStr = data;
  out.typedAddonStr = std::string(addon);
  // Setting this last step's text is what marks the code as ready. Its length also carries the
  // add-on kind, which makeupEanUpcCode reads back from it.
  out.composedCodeStr = info.composeMain(body, cd) + addonDigits;
  out.cdText = std::string(1, cd);
  return true;
}

// Works on a copy of the data, then compares lengths: a replaced check digit keeps the length and
// is stored, an appended one makes the copy a byte longer and leaves the record's text alone.
bool makeupEanUpcCode(const EanUpcKindInfo& info, EanUpcData& rec, CheckedCode& out) {
  std::string data = rec.data;
  if (!checkEanUpcCode(info, data, rec.addonData, out)) {
    rec.addonKind = kAddonInvalid;
    return false;
  }
  const short kind = addonKindFromComposed(out.composedCodeStr.size(), info.mainLength);
  if (kind != kAddonInvalid) rec.addonKind = kind;
  // A check digit that was typed is corrected in the record; an appended one is only shown.
  if (data.size() == rec.data.size()) rec.data = data;
  return true;
}

std::vector<BarSpan> barsEanUpc(const EanUpcKindInfo& info, std::string_view composedCode, double centerMargin) {
  std::vector<BarSpan> bars;
  barsEanUpc(info, composedCode, centerMargin, bars);
  return bars;
}

void barsEanUpc(const EanUpcKindInfo& info, std::string_view composedCode, double centerMargin,
                std::vector<BarSpan>& bars) {
  // Cleared before the test below, so a code that is refused yields no bars rather than those of
  // an earlier call. The digit test matters because the bar stages use each character as a table
  // index.
  bars.clear();
  if (composedCode.size() < info.mainLength || !allDigits(composedCode)) return;
  // At most 30 bars in a main symbol (JAN-13, UPC-A), 7 or 16 in an add-on. Reserved to
  // fit: without an add-on the block stays small enough for the allocator's quick path.
  const size_t addon = composedCode.size() - info.mainLength;
  // The main 30 are three guards of two bars and twelve digits of two. An add-on has two guard
  // bars, two per digit and one delineator between neighbours: 2 + 4 + 1 = 7, or 2 + 10 + 4 = 16.
  bars.reserve(30 + (addon == 2 ? 7 : addon == 5 ? 16 : 0));
  info.appendMainBars(bars, composedCode.substr(0, info.mainLength));
  appendAddonBars(bars, composedCode.substr(info.mainLength), info.symbolWidth + centerMargin);
}

bool includesCheckDigit(const EanUpcKindInfo& info, std::string_view data) {
  return collectDigits(data).size() != info.dataDigits;
}

double fullWidthEanUpc(const EanUpcKindInfo& info, const EanUpcWidthParams& p) {
  double w = info.symbolWidth * kMmToPt;
  if (p.heightKind != frame_height::kDataBarsOnly) {
    w += (p.leftMargin + p.rightMargin) * kMmToPt;
    if (p.heightKind == frame_height::kWithBearers && p.bearerBarStyle == bearer_style::kBox) w += 2 * p.bearerBarWidth * kMmToPt;
  }
  if (p.addonKind == kAddon2) w += (p.centerMargin + kAddon2Width) * kMmToPt;
  if (p.addonKind == kAddon5) w += (p.centerMargin + kAddon5Width) * kMmToPt;
  return w / kMmToPt;
}

namespace {

// The bar stages write through a cursor into a few bars on the stack, then hand them to
// the vector at once: a vector append per bar cost more than the rest of the encoding.
BarSpan* digitBackward(BarSpan* o, const DigitRow& row, double cellRight, BarRole role) {
  // The left bar is written first, since moduleWidths relies on left-to-right order. Set A digit 0
  // in a cell ending at 3.30 gives [1.98, 2.64] and [2.97, 3.30].
  o[0] = {cellRight - row[2], cellRight - row[1], role};
  o[1] = {cellRight - row[0], cellRight, role};
  return o + 2;
}

BarSpan* digitForward(BarSpan* o, const DigitRow& row, double cellLeft, BarRole role) {
  o[0] = {cellLeft, cellLeft + row[0], role};
  o[1] = {cellLeft + row[1], cellLeft + row[2], role};
  return o + 2;
}

BarSpan* leftGuard(BarSpan* o, double x) {
  const double g = x + leftGuardBar[2];
  o[0] = {g - leftGuardBar[2], g - leftGuardBar[1], BarRole::Guard};
  o[1] = {g - leftGuardBar[0], g, BarRole::Guard};
  return o + 2;
}

BarSpan* centerGuard(BarSpan* o, double x) {
  // The pattern begins and ends with a space, so neither bar touches x or the far edge. From 14.85
  // the bars are [15.18, 15.51] and [15.84, 16.17], and the right half starts at 16.50.
  o[0] = {x + centerBar[0], x + centerBar[0] + centerBar[1], BarRole::Guard};
  o[1] = {x + centerBar[3], x + centerBar[3] + centerBar[0], BarRole::Guard};
  return o + 2;
}

BarSpan* rightGuard(BarSpan* o, double x) {
  o[0] = {x, x + rightGuardBar[0], BarRole::Guard};
  o[1] = {x + rightGuardBar[1], x + rightGuardBar[2], BarRole::Guard};
  return o + 2;
}

// Appends the bars that `write` puts through its cursor (at most N).
template <size_t N, class Write>
void appendBars(std::vector<BarSpan>& bars, Write&& write) {
  // Nothing checks the bound: write must put at most N bars and return the position after the last
  // one. Only that part is inserted, so N may be larger than needed, as for a two-digit add-on.
  BarSpan made[N];
  bars.insert(bars.end(), made, write(made));
}

}  // namespace

void appendDigitBackward(std::vector<BarSpan>& bars, const DigitRow& row, double cellRight, BarRole role) {
  appendBars<2>(bars, [&](BarSpan* o) { return digitBackward(o, row, cellRight, role); });
}

void appendDigitForward(std::vector<BarSpan>& bars, const DigitRow& row, double cellLeft, BarRole role) {
  appendBars<2>(bars, [&](BarSpan* o) { return digitForward(o, row, cellLeft, role); });
}

void appendLeftGuard(std::vector<BarSpan>& bars, double x) {
  appendBars<2>(bars, [&](BarSpan* o) { return leftGuard(o, x); });
}

void appendCenterGuard(std::vector<BarSpan>& bars, double x) {
  appendBars<2>(bars, [&](BarSpan* o) { return centerGuard(o, x); });
}

void appendRightGuard(std::vector<BarSpan>& bars, double x) {
  appendBars<2>(bars, [&](BarSpan* o) { return rightGuard(o, x); });
}

// No range or digit check is made here; callers must pass digits only, because the result indexes
// the ten-row tables directly.
static int digitAt(std::string_view digits, size_t i) { return digits[i] - '0'; }

void appendEAN13Bars(std::vector<BarSpan>& bars, std::string_view digits13, double x0) {
  if (digits13.size() < 13) return;
  appendBars<30>(bars, [&](BarSpan* o) {
    o = leftGuard(o, x0);
    // The first digit gets no bars of its own; it shows only in the choice of sets for the next
    // six. A leading 4 gives 0x2C, binary 101100, so the left half uses A B A A B B.
    const uint8_t parity = JAN_FlagChar[digitAt(digits13, 0)];
    for (int k = 1; k <= 6; ++k) {
      const bool setA = parity & (1 << (6 - k));
      const int d = digitAt(digits13, size_t(k));
      // The cell's right edge: 0.99 for the left guard plus k cells. At k = 6 this is 14.85, where
      // the center guard begins.
      o = digitBackward(o, setA ? leftOddBar[d] : leftEvenBar[d], x0 + 0.99 + kDigitCell * k, BarRole::Data);
    }
    o = centerGuard(o, x0 + 14.85);
    // Digits 7 to 12, the last being the check digit. Six cells from 16.50 end at 30.36, the start
    // of the right guard.
    for (int j = 1; j <= 6; ++j)
      o = digitForward(o, rightBar[digitAt(digits13, size_t(6 + j))], x0 + 16.50 + kDigitCell * (j - 1),
                       BarRole::Data);
    return rightGuard(o, x0 + 30.36);
  });
}

// For the two digits 53 the remainder is 1, which selects 2, binary 10: set A, then set B. Other
// lengths give 0.
uint8_t addonParity(std::string_view addonDigits) {
  if (addonDigits.size() == 2) return add2Parity[(10 * digitAt(addonDigits, 0) + digitAt(addonDigits, 1)) % 4];
  if (addonDigits.size() == 5) {
    const int odd = digitAt(addonDigits, 0) + digitAt(addonDigits, 2) + digitAt(addonDigits, 4);
    const int even = digitAt(addonDigits, 1) + digitAt(addonDigits, 3);
    // For 52495, odd is 14 and even is 11, so 42 + 99 = 141 selects entry 1, 0x0B: sets B A B A A.
    // This check value is not drawn as a digit; the parities alone carry it.
    return add5Parity[(3 * odd + 9 * even) % 10];
  }
  return 0;
}

double addonWidth(size_t addonDigitCount) {
  return addonDigitCount == 2 ? kAddon2Width : addonDigitCount == 5 ? kAddon5Width : 0.0;
}

void appendAddonBars(std::vector<BarSpan>& bars, std::string_view addonDigits, double start) {
  const size_t n = addonDigits.size();
  if (n != 2 && n != 5) return;
  appendBars<16>(bars, [&](BarSpan* o) {
    const double guardRight = start + addonGuardBar[2];
    *o++ = {guardRight - addonGuardBar[2], guardRight - addonGuardBar[1], BarRole::Addon};
    *o++ = {guardRight - addonGuardBar[0], guardRight, BarRole::Addon};
    const uint8_t parity = addonParity(addonDigits);
    double cellRight = guardRight;
    for (size_t i = 0; i < n; ++i) {
      // Moves to the right edge of this digit's cell, because sets A and B are measured back from
      // there.
      cellRight += kDigitCell;
      const bool setA = parity & (1 << (n - 1 - i));
      const int d = digitAt(addonDigits, i);
      o = digitBackward(o, setA ? leftOddBar[d] : leftEvenBar[d], cellRight, BarRole::Addon);
      // Delineators stand only between digits, never after the last. Stepping cellRight past each
      // one keeps the next cell clear of it, and the totals meet the width constants: 1.32 + 2 ×
      // 2.31 + 0.66 = 6.60.
      if (i + 1 < n) {
        *o++ = {cellRight + delineatorBar[0], cellRight + delineatorBar[1], BarRole::Addon};
        cellRight += delineatorBar[1];
      }
    }
    return o;
  });
}

// Expects bars sorted from left to right without overlap. n bars give 2n - 1 widths, and no bars
// give an empty list; space before the first bar is not reported.
std::vector<int> moduleWidths(const std::vector<BarSpan>& bars) {
  std::vector<int> widths;
  long previousRight = 0;
  for (size_t i = 0; i < bars.size(); ++i) {
    // Edges are rounded rather than widths, so errors do not add up along the symbol and the 0.025
    // mm shifts vanish: 0.305 / 0.33 is about 0.92 and rounds to 1.
    const long left = std::lround(bars[i].left / kModule);
    const long right = std::lround(bars[i].right / kModule);
    if (i > 0) widths.push_back(int(left - previousRight));
    widths.push_back(int(right - left));
    previousRight = right;
  }
  return widths;
}

}  // namespace quox::ean_upc
