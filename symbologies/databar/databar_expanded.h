// GS1 DataBar Expanded and Expanded Stacked: characters, check character, rows and separators.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "symbologies/databar/databar_widths.h"

namespace quox {

// Variants of Expanded as stored in `version`: 0 Expanded, 1 Expanded Stacked;
// 3/4 the same with CC-A, 6/7 with CC-B; 2 and 5 are menu separators.
bool rssExpIsStacked(int16_t version);
bool rssExpHasComposite(int16_t version);

// Modules of the widest row: 17 m + 15 ceil(m / 2) + 4, m = n or, stacked, min(n, segments per row).
int rssExpSymbolModules(int n, int16_t version, int16_t symbPerRow);

// Symbol character values from the bit string: [0] the check character, then the
// n - 1 data characters. False when n is outside 4..22 or the bits are too few.
bool getRSSExpCharValues(const std::string& bitStr, int n, std::vector<int>& values);

// The rows of the symbol, top to bottom: the composite separator (composite
// variants), data rows and, between them, three separator rows. Stacked variants
// need an even segments-per-row of at least 2 (a stored 0 or odd value is refused).
bool buildRSSExpRows(const std::string& bitStr, int n, int16_t version, int16_t symbPerRow,
                     std::vector<RSSWidthRow>& rows);

}  // namespace quox
