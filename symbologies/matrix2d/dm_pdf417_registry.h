// The Data Matrix and PDF417 rows of the symbology table.
#pragma once

#include "host/sdk/AITypes.h"

namespace quox {

// Fills the operations of panel kinds 25 (Data Matrix) and 26 (PDF417) and registers their
// preset block pairs; the first failure is returned.
ASErr registerDataMatrixPDF417Symbologies();

}  // namespace quox
