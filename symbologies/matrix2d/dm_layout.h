// Data Matrix layout: the symbol of the last check as module paths in points (four module
// shapes, width adjustment), the background and the human-readable text, into a PI.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/barcode_records.h"
#include "foundation/option_codes.h"
#include "symbologies/matrix2d/dm_params.h"
#include "symbologies/matrix2d/dm_symbol.h"

namespace quox {

struct DMGeometry {
  double moduleSize = 1;       // N, points
  int16_t quietModules = 2;    // q, modules on every side
  double widthAdjust = 0;      // w, points
  int16_t moduleShape = 1;     // ModuleShape value; others draw squares
};

// Path 0 the background (W x H with the quiet zone, top-left at the origin, y upwards),
// then one path per dark module, rows top to bottom, each left to right. The PI needs
// room for 1 + the dark modules; PARM when it has less.
ASErr layoutModules_DataMatrix(const DMSymbol& symbol, const DMGeometry& geometry, int16_t backgroundGrouping,
                               PI* pi);

// The human-readable text: GS1 lines (a CR before every AI but the first), GS1 data as
// typed, or the data with descriptors resolved and comments removed. Written to the
// record's humanReadableText as well (cut to its room at a whole character).
std::string humanReadableText_DataMatrix(_Params_DataMatrix_& record);

// The symbol of the code's codewords at its size, laid out into pi (sized by
// genBarcodeWith_DataMatrix) with the text, every point through the matrix. 0 and nothing
// drawn for a code that is not ready; '!EnC' when the codewords do not fit the size.
ASErr formDataMatrix(_Params_DataMatrix_* record, const DataMatrixCode& code, PI* pi, const AIRealMatrix* matrix);

}  // namespace quox
