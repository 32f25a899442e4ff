// JAN-8 (EAN-8): kind table row, bars and the check-digit test.
#pragma once

#include "symbologies/ean_upc/ean_upc_common.h"

namespace quox::ean_upc {

extern const EanUpcKindInfo kJAN8Info;

}  // namespace quox::ean_upc

// Whether the length-prefixed data needs no check digit appended (0 only for exactly 7 digits).
bool includeCheckDigit_JAN8(const unsigned char* data);
