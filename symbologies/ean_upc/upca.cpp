// UPC-A: kind table row, bars and the check-digit test.
#include "symbologies/ean_upc/upca.h"

namespace quox::ean_upc {

const std::array<double, 3> textModule_UA = {0.99, 2.31, 5.94};

// UPC-A is an EAN-13 with leading digit 0, so its left half is all set A. The bars of the
// number-system digit and of the check digit are drawn at guard height.
static void appendUPCABars(std::vector<BarSpan>& bars, std::string_view d) {
  appendLeftGuard(bars, 0.0);
  for (int k = 1; k <= 6; ++k) {
    const BarRole role = k == 1 ? BarRole::Guard : BarRole::Data;
    appendDigitBackward(bars, leftOddBar[d[size_t(k - 1)] - '0'], 0.99 + kDigitCell * k, role);
  }
  appendCenterGuard(bars, 14.85);
  for (int j = 1; j <= 6; ++j) {
    const BarRole role = j == 6 ? BarRole::Guard : BarRole::Data;
    appendDigitForward(bars, rightBar[d[size_t(5 + j)] - '0'], 16.50 + kDigitCell * (j - 1), role);
  }
  appendRightGuard(bars, 30.36);
}

const EanUpcKindInfo kUPCAInfo = {
    EanUpcKind::UPCA, BarcodeKind::UPCA, 11, 12, 95, kEan13Width, {31, 38, 47},
    {"01234567890", 22.85, 24.5, 21.9, 2.97, 2.97, 0.0, 3.08, 2.97, -22.23},
    &sameDigits, &digitsThenCheck, &appendUPCABars,
};

}  // namespace quox::ean_upc

bool includeCheckDigit_UPCA(const unsigned char* data) {
  return quox::ean_upc::includesCheckDigit(quox::ean_upc::kUPCAInfo, quox::ean_upc::pStringView(data));
}
