// Limits of the page values of the EAN/UPC, 2 of 5 and DataBar families (indexed
// by the family's value index), and the clamping rule every setter applies.
#pragma once

namespace quox {

// 16383 points in millimetres: the longest length a page accepts.
constexpr double kMaxLengthMM = 5779.558;

constexpr int kEanUpcLimitCount = 17;
constexpr int kTwoOfFiveLimitCount = 16;
constexpr int kDataBarLimitCount = 19;

extern const double minV_JAN13[kEanUpcLimitCount], maxV_JAN13[kEanUpcLimitCount];
extern const double minV_JAN8[kEanUpcLimitCount], maxV_JAN8[kEanUpcLimitCount];
extern const double minV_UPCA[kEanUpcLimitCount], maxV_UPCA[kEanUpcLimitCount];
extern const double minV_UPCE[kEanUpcLimitCount], maxV_UPCE[kEanUpcLimitCount];
extern const double minV_2of5[kTwoOfFiveLimitCount], maxV_2of5[kTwoOfFiveLimitCount];
extern const double minV_CodeTOF[kTwoOfFiveLimitCount], maxV_CodeTOF[kTwoOfFiveLimitCount];
extern const double minV_MtrxTOF[kTwoOfFiveLimitCount], maxV_MtrxTOF[kTwoOfFiveLimitCount];
extern const double minV_NecTOF[kTwoOfFiveLimitCount], maxV_NecTOF[kTwoOfFiveLimitCount];
extern const double minV_MSIPlssy[kTwoOfFiveLimitCount], maxV_MSIPlssy[kTwoOfFiveLimitCount];
extern const double minV_RSS14[kDataBarLimitCount], maxV_RSS14[kDataBarLimitCount];
extern const double minV_RSSLim[kDataBarLimitCount], maxV_RSSLim[kDataBarLimitCount];
extern const double minV_RSSExp[kDataBarLimitCount], maxV_RSSExp[kDataBarLimitCount];

// Below min becomes min, above max becomes max; a limit itself stays.
inline double clampValue(double v, double lo, double hi) { return v < lo ? lo : v > hi ? hi : v; }

// Percent rounded half away from zero after clamping to 0..100 (frame opacity).
double clampWholePercent(double percent);

}  // namespace quox
