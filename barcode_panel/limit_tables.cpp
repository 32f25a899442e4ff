// The limit tables of the three families that clamp with tables; the kinds of one
// family share the same values.
#include "barcode_panel/limit_tables.h"

#include <cmath>

namespace quox {

namespace {
constexpr double L = kMaxLengthMM;
}  // namespace

// height, scale %, width adjust um, data bar, guard bar, add-on bar, centre, left,
// right, top, bottom margins, bearer width, font size pt, base line, add-on base
// line, tracking, text horizontal scale %
#define QUOX_EANUPC_MIN {0, 10, -1000, 0, 0, 0, 0, 0, 0, -L, -L, 0, 0.1, -L, -L, -1000, 2}
#define QUOX_EANUPC_MAX {L, 20000, 1000, L, L, L, L, L, L, L, L, L, 1296, L, L, 10000, 10000}
const double minV_JAN13[kEanUpcLimitCount] = QUOX_EANUPC_MIN, maxV_JAN13[kEanUpcLimitCount] = QUOX_EANUPC_MAX;
const double minV_JAN8[kEanUpcLimitCount] = QUOX_EANUPC_MIN, maxV_JAN8[kEanUpcLimitCount] = QUOX_EANUPC_MAX;
const double minV_UPCA[kEanUpcLimitCount] = QUOX_EANUPC_MIN, maxV_UPCA[kEanUpcLimitCount] = QUOX_EANUPC_MAX;
const double minV_UPCE[kEanUpcLimitCount] = QUOX_EANUPC_MIN, maxV_UPCE[kEanUpcLimitCount] = QUOX_EANUPC_MAX;

// height, scale %, width adjust um, thin bar, thick:thin ratio, data bar, character
// gap, left, right, top, bottom margins, bearer width, font size pt, base line,
// tracking, text horizontal scale %
#define QUOX_TOF_MIN {0, 10, -1000, 0.1, 2, 0, 0, 0, 0, -L, -L, 0, 0.1, -L, -1000, 2}
#define QUOX_TOF_MAX {L, 20000, 1000, L, 3, L, L, L, L, L, L, L, 1296, L, 10000, 10000}
const double minV_2of5[kTwoOfFiveLimitCount] = QUOX_TOF_MIN, maxV_2of5[kTwoOfFiveLimitCount] = QUOX_TOF_MAX;
const double minV_CodeTOF[kTwoOfFiveLimitCount] = QUOX_TOF_MIN, maxV_CodeTOF[kTwoOfFiveLimitCount] = QUOX_TOF_MAX;
const double minV_MtrxTOF[kTwoOfFiveLimitCount] = QUOX_TOF_MIN, maxV_MtrxTOF[kTwoOfFiveLimitCount] = QUOX_TOF_MAX;
const double minV_NecTOF[kTwoOfFiveLimitCount] = QUOX_TOF_MIN, maxV_NecTOF[kTwoOfFiveLimitCount] = QUOX_TOF_MAX;
const double minV_MSIPlssy[kTwoOfFiveLimitCount] = QUOX_TOF_MIN, maxV_MSIPlssy[kTwoOfFiveLimitCount] = QUOX_TOF_MAX;

// height, scale %, width adjust um, thin bar, data bar, truncated, stacked, 2D row,
// separator, 2D separator, left, right, top, bottom margins, font sizes pt, (two
// without setters), tracking, text horizontal scale %
#define QUOX_RSS_MIN {0, 10, -1000, 0.1, 0, 0, 0, 0, 0, 0, 0, 0, -L, -L, 0.1, -L, 2, -1000, 2}
#define QUOX_RSS_MAX {L, 20000, 1000, L, L, L, L, L, L, L, L, L, L, L, 1296, L, 10000, 10000, 10000}
const double minV_RSS14[kDataBarLimitCount] = QUOX_RSS_MIN, maxV_RSS14[kDataBarLimitCount] = QUOX_RSS_MAX;
const double minV_RSSLim[kDataBarLimitCount] = QUOX_RSS_MIN, maxV_RSSLim[kDataBarLimitCount] = QUOX_RSS_MAX;
const double minV_RSSExp[kDataBarLimitCount] = QUOX_RSS_MIN, maxV_RSSExp[kDataBarLimitCount] = QUOX_RSS_MAX;

double clampWholePercent(double percent) { return std::round(clampValue(percent, 0, 100)); }

}  // namespace quox
