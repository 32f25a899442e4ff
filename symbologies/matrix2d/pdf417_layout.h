// PDF417 layout: the rows of the last check as stroked bars in points, the background and
// the human-readable text, into a PI.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/barcode_records.h"
#include "symbologies/matrix2d/pdf417_params.h"

namespace quox {

struct PDF417Geometry {
  double moduleWidth = 1;   // X, points
  double rowHeight = 3;     // h, points
  double hQuiet = 2;        // qh, points
  double vQuiet = 2;        // qv, points
  int rowModules = 0;       // 17 c + 69, compact 17 c + 35
  int rows = 0;
};

// Row height: moduleHeight when 0 or more, else three module widths; the rows and
// columns the record's last check chose, or those given.
PDF417Geometry geometryOf_PDF417(const _Params_PDF417_& record);
PDF417Geometry geometryOf_PDF417(const _Params_PDF417_& record, int rows, int columns);

// Path 0 the background (W x H, top-left of the quiet zone at the origin, y upwards), then
// one two-point bar per bar element at its centre, stroked at its width. The PI needs room
// for 1 + the bars; PARM when it has less.
ASErr layoutRows_PDF417(const std::vector<int>& elements, const PDF417Geometry& geometry, int16_t backgroundGrouping,
                        PI* pi);

// The symbol of the code's codewords at its rows and columns, laid out into pi (sized by
// genBarcodeWith_PDF417) with the text; points through the matrix, then the width
// adjustment added to every bar's stroke (never below 0). Writes the record's dataText.
// 0 and nothing drawn for a code that is not ready.
ASErr formPDF417(_Params_PDF417_* record, const PDF417Code& code, PI* pi, const AIRealMatrix* matrix);

}  // namespace quox
