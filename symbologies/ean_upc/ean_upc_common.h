// Shared EAN/UPC tables (number sets, guards, parities) and the stages every kind of the family uses.
#pragma once

#include "foundation/data_report.h"
#include "foundation/symbology_table.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quox::ean_upc {

// Length-prefixed record fields and the global block's strings hold at most this many bytes.
constexpr size_t kPStrMax = 255;

// The fixed module of every symbol of the family, in millimetres.
constexpr double kModule = 0.33;
constexpr double kMmToPt = 72.0 / 25.4;

// Bar tables in millimetres at the 0.33 mm module (ISO/IEC 15420 number sets A, B, C).
// A digit row {t0, t1, t2} places the digit's two bars inside its 7-module cell: read back from the
// cell's right edge R (sets A and B) the bars are [R - t0, R] and [R - t2, R - t1]; read forward from
// the cell's left edge L (set C) they are [L, L + t0] and [L + t1, L + t2]. The rows of 1, 2, 7 and 8
// move one edge of a bar by 0.025 mm (about 1/13 module), the usual print gain compensation of
// those digits whose bars and spaces are otherwise easily confused.
using DigitRow = std::array<double, 3>;
extern const DigitRow leftOddBar[10];   // set A
extern const DigitRow leftEvenBar[10];  // set B
extern const DigitRow (&rightBar)[10];  // set C: the set B values read forward

extern const std::array<double, 3> leftGuardBar;   // 101, read back from its right edge
extern const std::array<double, 5> centerBar;      // 01010
extern const std::array<double, 3> rightGuardBar;  // 101, read forward from its left edge
extern const std::array<double, 3> addonGuardBar;  // 1011, read back from its right edge
extern const std::array<double, 2> delineatorBar;  // 01
extern const std::array<double, 3> textModule;     // text cells: 11, 3 and 7 modules

// Parities: 1 bits select set A, 0 bits set B.
extern const uint8_t JAN_FlagChar[10];  // EAN-13 left half by the leading digit, bit 5 = first left digit
extern const uint8_t add2Parity[4];     // 2-digit add-on by its value mod 4, bit 1 = first digit
extern const uint8_t add5Parity[10];    // 5-digit add-on by its check value, bit 4 = first digit

// Widths of the parts in millimetres.
constexpr double kDigitCell = 2.31;       // 7 modules
constexpr double kAddon2Width = 6.60;     // 20 modules
constexpr double kAddon5Width = 15.51;    // 47 modules
constexpr double kEan13Width = 31.35;     // 95 modules, also UPC-A

// The four kinds that share the EAN/UPC parameter record.
enum class EanUpcKind { JAN13, JAN8, UPCA, UPCE };

// What `addonKind` records: 0 no valid data, 1 no add-on, 2 two digits, 3 five digits.
enum AddonKind : short { kAddonInvalid = 0, kAddonNone = 1, kAddon2 = 2, kAddon5 = 3 };

// What a data check leaves for the page and the global block.
struct CheckedCode {
  std::string typedDataStr;     // the data as typed, check digit corrected or appended
  std::string typedAddonStr;    // the add-on as typed
  std::string composedCodeStr;  // the digits to encode; empty: the data is not ready
  std::string cdText = "?";     // the check digit, or "?" when the data is not valid
  DataReport report;            // what the check changed in the data, or the rule it failed
};

// Which bar height a bar is drawn at.
enum class BarRole : uint8_t { Data, Guard, Addon };

// One bar from `left` to `right`, millimetres from the left edge of the symbol's left guard.
struct BarSpan {
  double left = 0;
  double right = 0;
  BarRole role = BarRole::Data;
  friend bool operator==(const BarSpan&, const BarSpan&) = default;
};

// --- text stages -----------------------------------------------------------------------------

// The bytes of a length-prefixed string (empty for null).
std::string_view pStringView(const unsigned char* p);

bool isDigitByte(char c);
// The decimal digits of a text in order; every other byte is skipped.
std::string collectDigits(std::string_view text);
bool allDigits(std::string_view text);

// The EAN/UPC modulus-10 check digit (weight 3 on the rightmost digit) over a run of digits.
char eanCheckDigit(std::string_view digits);

// Replaces the last digit of `data` by `cd` (13 digits typed), or appends `cd` (12 typed).
// Refused (false) when appending would make the text longer than a record field holds.
bool placeCheckDigit(std::string& data, bool hasCheckDigit, char cd);

// Add-on digit count of a text: 0, 2 or 5 are accepted, anything else refuses the data.
bool addonDigitsValid(std::string_view addonDigits);

// `addonKind` from the composed length and the main part's length (13 for JAN-13).
short addonKindFromComposed(size_t composedLength, size_t mainLength);

// --- the four kinds of the EAN/UPC record ----------------------------------------------------

// Factory heights and margins of a kind (millimetres) and its sample data.
struct EanUpcFactoryValues {
  const char* data;
  double dataBarHeight, guardBarHeight, addonBarHeight;
  double leftMargin, rightMargin, topMargin, bottomMargin, centerMargin;
  double adBaseLinePos;
};

// What the family adds to a kind's row of the symbology table (names, codes, tags and preset
// files are there, found by `panelKind`): digit counts, sizes, factory values and encoding steps.
struct EanUpcKindInfo {
  EanUpcKind kind;
  BarcodeKind panelKind;      // the kind's row in the symbology table
  size_t dataDigits;          // digits typed without the check digit
  size_t mainLength;          // composed length without add-on
  int symbolModules;          // 95, 67, 95, 51
  double symbolWidth;         // millimetres
  int pathCounts[3];          // background and bars: no add-on, 2 digits, 5 digits
  EanUpcFactoryValues factory;
  // The digits the check digit is computed over (UPC-E: the expansion of its six digits).
  std::string (*checkSource)(std::string_view dataDigits);
  // The main part of the composed code from the data digits and the check digit.
  std::string (*composeMain)(std::string_view dataDigits, char cd);
  // The bars of the main symbol (the composed code's first `mainLength` digits), left guard at 0.
  void (*appendMainBars)(std::vector<BarSpan>& bars, std::string_view mainDigits);
};

const EanUpcKindInfo& kindInfo(EanUpcKind kind);
// The kind's short name from the symbology table ("JAN13").
const char* kindName(const EanUpcKindInfo& info);

// Check source and main part of the kinds that encode their data digits as typed.
std::string sameDigits(std::string_view dataDigits);
std::string digitsThenCheck(std::string_view dataDigits, char cd);

// The record fields the code make-up reads and writes.
struct EanUpcData {
  std::string data;       // length-prefixed in the record: at most 255 bytes
  std::string addonData;
  short addonKind = kAddonInvalid;
};

// The data check of a kind: digits are collected (other bytes are skipped but kept in the typed
// text), the check digit is computed and corrected in `data` or appended to it, the add-on must
// have 0, 2 or 5 digits. Data that would no longer fit a record field is refused.
bool checkEanUpcCode(const EanUpcKindInfo& info, std::string& data, std::string_view addon, CheckedCode& out);

// The code make-up: the check on copies of the record's data and add-on; sets `addonKind` and
// writes a corrected check digit back when the data already carried one.
bool makeupEanUpcCode(const EanUpcKindInfo& info, EanUpcData& rec, CheckedCode& out);

// The bars of a composed code (main digits, then 0, 2 or 5 add-on digits), the left guard's left
// edge at 0 and the add-on `centerMargin` millimetres after the main symbol; empty for a code
// shorter than the kind's main part.
std::vector<BarSpan> barsEanUpc(const EanUpcKindInfo& info, std::string_view composedCode, double centerMargin);
// The same into `bars`, emptied first: a caller that keeps the vector keeps its memory.
void barsEanUpc(const EanUpcKindInfo& info, std::string_view composedCode, double centerMargin,
                std::vector<BarSpan>& bars);

// Whether the data needs no check digit appended (false only for exactly `dataDigits` digits).
bool includesCheckDigit(const EanUpcKindInfo& info, std::string_view data);

// The record fields the full width reads.
struct EanUpcWidthParams {
  short heightKind = 0;
  double leftMargin = 0, rightMargin = 0;
  short bearerBarStyle = 2;
  double bearerBarWidth = 0;
  double centerMargin = 0;
  short addonKind = kAddonNone;
};

// Width in millimetres at 100 %: symbol, quiet zones unless `heightKind` is 2, box bearers with
// `heightKind` 0, and the add-on with its gap.
double fullWidthEanUpc(const EanUpcKindInfo& info, const EanUpcWidthParams& p);

// --- bar stages ------------------------------------------------------------------------------

// The two bars of one digit cell, read back from its right edge (sets A, B) or forward from its
// left edge (set C).
void appendDigitBackward(std::vector<BarSpan>& bars, const DigitRow& row, double cellRight, BarRole role);
void appendDigitForward(std::vector<BarSpan>& bars, const DigitRow& row, double cellLeft, BarRole role);
void appendLeftGuard(std::vector<BarSpan>& bars, double x);         // 101 from x
void appendCenterGuard(std::vector<BarSpan>& bars, double x);       // 01010 from x
void appendRightGuard(std::vector<BarSpan>& bars, double x);        // 101 from x

// The EAN-13 bars of 13 digits (30 bars), the left guard's left edge at x0; the book and
// periodical codes draw the same symbol.
void appendEAN13Bars(std::vector<BarSpan>& bars, std::string_view digits13, double x0);

// Add-on bars of 2 or 5 digits starting at `start` (guard, digits, delineators); nothing otherwise.
void appendAddonBars(std::vector<BarSpan>& bars, std::string_view addonDigits, double start);
// The add-on's parity bits (bit n-1 first digit; 1 = set A).
uint8_t addonParity(std::string_view addonDigits);
double addonWidth(size_t addonDigitCount);

// Bars as alternating bar/space widths in whole modules, a bar first.
std::vector<int> moduleWidths(const std::vector<BarSpan>& bars);

}  // namespace quox::ean_upc
