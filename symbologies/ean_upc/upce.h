// UPC-E (number system 0): kind table row, expansion, bars and the check-digit test.
#pragma once

#include "symbologies/ean_upc/ean_upc_common.h"

namespace quox::ean_upc {

extern const EanUpcKindInfo kUPCEInfo;
extern const uint8_t UPCE_ParityPattern[10];       // by check digit; bit 5 = first code digit, 1 = set A
extern const std::array<double, 6> rightGuardBar_UE;  // 010101: bar edges from the guard's left edge
extern const std::array<double, 2> textModule_UE;     // digit cell, text inset

// The UPC-A form of six UPC-E digits without its number-system digit 0 (10 digits); the check
// digit over it is that of the 11-digit form.
std::string expandUPCE(std::string_view sixDigits);
// The six UPC-E digits of a 10-digit UPC-A form (without its number-system digit 0), by the
// first suppression rule that applies; empty when the number has no UPC-E form.
std::string suppressZeros(std::string_view tenDigits);

}  // namespace quox::ean_upc

// Whether the length-prefixed data needs no check digit appended (0 only for exactly 6 digits).
bool includeCheckDigit_UPCE(const unsigned char* data);
