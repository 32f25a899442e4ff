// Fills the rows of the EAN/UPC family in the symbology table.
#pragma once

#include "host/sdk/AITypes.h"

namespace quox::ean_upc {

// JAN-13, JAN-8, UPC-A, UPC-E, the book code and the periodical code; also registers each
// kind's preset block pair. The first failing registration's status.
ASErr registerEanUpcSymbologies();

}  // namespace quox::ean_upc
