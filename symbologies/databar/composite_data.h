// Composite component data check: encodation methods "10" and "11", the general-purpose remainder, size and padding (ISO/IEC 24723 5.3).
#pragma once

#include <cstdint>
#include <string>

#include "foundation/data_report.h"
#include "symbologies/databar/composite.h"

namespace quox {

// The 4-bit codes of the sixteen frequent letters that may end the prefix of AI (90)
// (ISO/IEC 24723, encodation method "11"); "" for the other letters.
extern const char* const AppID90_Alpha[26];

// What the composite check leaves for the page, the layout and the symbol.
struct CCCheckOutput {
  std::string typedAddonStr;  // the composite data as shown (descriptors removed)
  std::string ccDataStr;      // the characters that are encoded, FNC1 as 127
  std::string bitStr;         // the padded bit string, '0'/'1', exactly the capacity of `size`
  bool cca = true;            // CC-A, else CC-B
  CCSize size;                // rows 0 until a check succeeds
  DataReport report;          // what the check changed in the data, or the rule it failed
};

// Method "10": AI (11) or (17) with its date, the date's AI bit, and AI (10) implied
// after it (an FNC1 is inserted into `text` when something else follows the date);
// for CC-A also AI (10) alone ("11" in place of the date). `pos` receives the first
// character of `text` left for the general-purpose field. False: does not apply.
bool checkAppID_Date_LotNum(std::string& text, std::string& out, size_t& pos, bool ccb);

// Method "11": AI (90) whose data begin with 0 to 3 digits (no leading zero) and an
// upper-case letter. Appends the mode field, the following-AI field (AI 21 or 8004
// after the AI 90 data: their digits are dropped from `text`, the FNC1 that ends the
// AI 90 data stays), the prefix and, in alphabetic mode, the alphabetic data.
// `allAlpha`: the alphabetic data ran to the end of `text`; `startMode`: the
// general-purpose mode the remainder begins in. False: does not apply.
bool checkAppID_90(std::string& text, std::string& out, size_t& pos, bool& allAlpha, int16_t& startMode);

// Pads `bits` to `capacity` bits: "0000" first when the data end in numeric mode,
// then "00100" repeated, cut to length. Nothing happens at or above capacity.
void padCompositeBits(std::string& bits, int capacity, bool endsNumeric);

// Validates the composite data typed for a DataBar symbol of `linearType` (4 to 7
// the type 1 variants, 8 Limited, 9 Expanded, 10 Expanded Stacked) and builds the
// padded bit string of the smallest CC-A (`cca`) or CC-B size that holds it.
// `exceptChars` are shown but not encoded. `data` (at most 255 bytes) takes the
// shown form when the characters are valid. False for empty or over-long data, a
// character that cannot be encoded, data without separator or descriptors, or
// data too long for the largest size of the column count; `out.size.rows` is 0 then.
bool checkCCAData(std::string& data, const std::string& exceptChars, int linearType, bool cca,
                  CCCheckOutput& out);

}  // namespace quox
