// JAN-13 (EAN-13): kind table row and the check-digit test.
#include "symbologies/ean_upc/jan13.h"

namespace quox::ean_upc {

static void appendJAN13Bars(std::vector<BarSpan>& bars, std::string_view digits) { appendEAN13Bars(bars, digits, 0.0); }

const EanUpcKindInfo kJAN13Info = {
    EanUpcKind::JAN13, BarcodeKind::JAN13, 12, 13, 95, kEan13Width, {31, 38, 47},
    {"491234567890", 22.85, 24.5, 21.9, 3.63, 2.31, 0.33, 3.41, 2.31, -22.23},
    &sameDigits, &digitsThenCheck, &appendJAN13Bars,
};

}  // namespace quox::ean_upc

bool includeCheckDigit_JAN13(const unsigned char* data) {
  return quox::ean_upc::includesCheckDigit(quox::ean_upc::kJAN13Info, quox::ean_upc::pStringView(data));
}
