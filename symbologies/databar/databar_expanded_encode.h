// GS1 DataBar Expanded data check, encodation methods and the general-purpose encoder (shared with the composite).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "symbologies/databar/databar_widths.h"

namespace quox {

constexpr char kFNC1 = 127;                // FNC1 inside encodable texts
constexpr size_t kRSSBitStrCapacity = 2047;  // bit strings live in 2048-byte work buffers

// General-purpose modes of ISO/IEC 24724 7.2.5.5.
constexpr int16_t kGPNumeric = 0, kGPAlnum = 1, kGPIso646 = 2;

// The low `width` bits (up to 32) of `value` as '0'/'1', most significant first, appended.
void valueToBitStr(int64_t value, std::string& out, int width);

// 44 bits: the first digit in 4 bits, four groups of three in 10 bits. False below 13 characters.
bool checkGS1_13n(const std::string& digits, std::string& out);
// 40 bits: four groups of three digits in 10 bits. False below 12 characters.
bool checkGS1_9_12n(const std::string& digits, std::string& out);

// Numeric-mode pairs of digits and FNC1 (valued 10); a final single digit as
// ISO/IEC 24724 7.2.5.5.1 allows. `maxBits` 0: the symbol grows as needed. `stacked`:
// an Expanded Stacked symbol, whose data character count padding makes odd, which
// a 4-bit final digit must allow for.
bool numericEncode(std::string_view digits, int bitOffset, std::string& out, int maxBits, bool stacked = false);

// General-purpose encodation of `text` (FNC1 as 127). `out` null: a dry run that
// only reports in `startMode` the mode of the first non-empty run. Bits are appended.
bool checkGeneralPurpuseEncode(std::string_view text, int bitOffset, std::string* out, int maxBits,
                               int16_t& startMode, int16_t& finalMode, bool stacked = false);

// Compressed fields of the encodation methods (appended to `out`).
bool checkAppID_3103(const std::string& a, std::string& out);
bool checkAppID_3202_3203(const std::string& a, std::string& out);
bool checkAppID_392X(const std::string& a, int bitOffset, std::string& out, bool stacked = false);
bool checkAppID_393X(const std::string& a, int bitOffset, std::string& out, bool stacked = false);
bool checkAppID_Weight_Date(const char* pattern, const std::string& a, std::string& out);
bool getBitStr_YYMMDD(const std::string& date, std::string& out);

// Padding to whole symbol characters (at least `minChars` data characters; an odd
// symbol character count is made even for stacked symbols) and the variable-length
// symbol field in place of the placeholders '2'. False beyond 21 data characters.
bool adjustBitStrToSymbNum(std::string& bits, bool latchFirst, int minChars, bool stacked);

// Typed GS1 data split into what is shown and what is encoded.
struct WalkedText {
  std::string typed;            // shown: descriptors removed
  std::string text;             // encoded: FNC1 as 127, excluded characters dropped
  std::vector<size_t> typedPos; // per text character its place in `typed` (npos for FNC1)
  bool descriptors = false;
};

// Shared by the Expanded and composite checks: finds the AI separator (shown, never
// encoded), fixes the check digits of AI (00)/(01) when `fixCheckDigits` (`flag`
// becomes 1 then), and walks the data; without "<FNC 1>" descriptors FNC1 is
// inserted by the AI parser, which needs a separator. False for empty data, a
// character neither general-purpose set encodes, or an empty encodable text. The
// report (when given) takes what was changed or the rule that failed.
bool prepareGS1Text(std::string& data, const std::string& exceptChars, bool fixCheckDigits, WalkedText& w,
                    uint8_t& flag, DataReport* report = nullptr);

// What the Expanded data check leaves for the page and the layout.
struct RSSExpCheckOutput : RSSCheckOutput {
  std::string bitStr;           // the symbol's bit string, '0'/'1'
  int16_t allSymbolCharsNum = 0;  // data characters + check character, 4..22; 0 when too long
  bool appID01 = false;         // the data begin with AI (01)
};

// Validates Expanded data (AIs in brackets or "<FNC 1>" descriptors) and builds the
// bit string. `checkDigitFlag` (the record's checkDigitInData_f) is in/out;
// `exceptChars` are shown but not encoded. `data` takes the displayed form.
bool checkRSSExpData(std::string& data, uint8_t& checkDigitFlag, bool stacked, bool composite,
                     const std::string& exceptChars, RSSExpCheckOutput& out);

}  // namespace quox
