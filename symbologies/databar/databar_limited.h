// GS1 DataBar Limited: data check, element widths and rows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "symbologies/databar/databar_widths.h"

namespace quox {

// Variants of Limited as stored in `version`: 0 plain, 2 with CC-A, 4 with CC-B;
// 1 and 3 are menu separators.
bool rssLimHasComposite(int16_t version);

// Module count for the full width: 79 (0 and 2), 89 (4), 0 otherwise.
int rssLimModuleCount(int16_t version);

// The type 1 check (AI 01, GTIN completed) with an indicator digit of 0 or 1.
// `data` changes only when the check succeeds.
bool checkRSSLimData(std::string& data, RSSCheckOutput& out);

// The 47 element widths, light first (guards, left, check and right characters,
// and the final light element of 5); `linkage` for a composite variant.
bool getRSSLimElementWidths(const std::string& composedCode, bool linkage, int widths[47]);

// The rows of a variant: the composite separator (2 and 4) and the data row. With
// CC-B both start 10 modules right of the left edge.
bool buildRSSLimRows(const std::string& composedCode, int16_t version, std::vector<RSSWidthRow>& rows);

}  // namespace quox
