// The linear kinds' rows of the symbology table.
#pragma once

#include "host/sdk/AITypes.h"

namespace quox {

// Fills the operations of Codabar, Code 39, Code 128, GS1-128, Code 11, Code 93,
// ITF, the 2 of 5 family, MSI Plessey, Japan Post and POSTNET, and registers
// their preset block pairs.
ASErr registerLinearSymbologies();

}  // namespace quox
