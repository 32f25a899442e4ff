// JAN-13 (EAN-13): kind table row and the check-digit test.
#pragma once

#include "symbologies/ean_upc/ean_upc_common.h"

namespace quox::ean_upc {

extern const EanUpcKindInfo kJAN13Info;

}  // namespace quox::ean_upc

// Whether the length-prefixed data needs no check digit appended (0 only for exactly 12 digits).
bool includeCheckDigit_JAN13(const unsigned char* data);
