// UPC-A: kind table row, bars and the check-digit test.
#pragma once

#include "symbologies/ean_upc/ean_upc_common.h"

namespace quox::ean_upc {

extern const EanUpcKindInfo kUPCAInfo;
extern const std::array<double, 3> textModule_UA;  // text inset, digit cell, start of the typed form

}  // namespace quox::ean_upc

// Whether the length-prefixed data needs no check digit appended (0 only for exactly 11 digits).
bool includeCheckDigit_UPCA(const unsigned char* data);
