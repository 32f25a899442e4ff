// GS1 DataBar type 1 (Omnidirectional, Truncated, Stacked, Stacked Omnidirectional): data check and element widths.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "symbologies/databar/databar_widths.h"

namespace quox {

// Variants of type 1 as stored in `version`: 0 Omnidirectional, 1 Truncated,
// 2 Stacked, 3 Stacked Omnidirectional; 5-8 the same with CC-A, 10-13 with CC-B;
// 4 and 9 are menu separators and carry no composite.
bool rss14HasComposite(int16_t version);
bool rss14IsStacked(int16_t version);      // Stacked (2, 7, 12)
bool rss14IsStackedOmni(int16_t version);  // Stacked Omnidirectional (3, 8, 13)

// Module count of the symbol for the full width: 96, 50, 101 or 56; 0 for a separator value.
int rss14ModuleCount(int16_t version);

// Completes AI (01) with its GTIN: the first two digits become 0 and 1, 13 GTIN
// digits get their check digit appended, 14 have it corrected. `data` (at most 255
// bytes) changes in place; `out` receives the texts. False for anything else.
bool checkRSS14Data(std::string& data, RSSCheckOutput& out);

// The 46 (or, stacked, 50) element widths of the 13 GTIN digits of `composedCode`,
// light first; `linkage` is set for a composite variant. False when
// `composedCode` is not 13 digits. `finderThree`: the right finder has value 3.
bool getDataElementWidths(const std::string& composedCode, int widths[50], int& count, bool stacked,
                          bool linkage, bool& finderThree);

// The rows of the linear symbol of a variant, top to bottom: the composite
// separator (composite variants), data rows and separator rows. The linear symbol
// of Omnidirectional and Truncated with a composite starts 5 modules right.
bool buildRSS14Rows(const std::string& composedCode, int16_t version, std::vector<RSSWidthRow>& rows);

}  // namespace quox
