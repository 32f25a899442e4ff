// JAN-8 (EAN-8): kind table row, bars and the check-digit test.
#include "symbologies/ean_upc/jan8.h"

namespace quox::ean_upc {

// EAN-8 has no leading digit: the left half is all set A, the right half set C.
static void appendJAN8Bars(std::vector<BarSpan>& bars, std::string_view d) {
  appendLeftGuard(bars, 0.0);
  for (int k = 1; k <= 4; ++k)
    appendDigitBackward(bars, leftOddBar[d[size_t(k - 1)] - '0'], 0.99 + kDigitCell * k, BarRole::Data);
  appendCenterGuard(bars, 10.23);
  for (int j = 1; j <= 4; ++j)
    appendDigitForward(bars, rightBar[d[size_t(3 + j)] - '0'], 11.88 + kDigitCell * (j - 1), BarRole::Data);
  appendRightGuard(bars, 21.12);
}

const EanUpcKindInfo kJAN8Info = {
    EanUpcKind::JAN8, BarcodeKind::JAN8, 7, 8, 67, 22.11, {23, 30, 39},
    {"4912349", 18.23, 19.88, 17.28, 2.31, 2.31, 0.33, 3.41, 2.31, -17.61},
    &sameDigits, &digitsThenCheck, &appendJAN8Bars,
};

}  // namespace quox::ean_upc

bool includeCheckDigit_JAN8(const unsigned char* data) {
  return quox::ean_upc::includesCheckDigit(quox::ean_upc::kJAN8Info, quox::ean_upc::pStringView(data));
}
