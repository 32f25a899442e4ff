// Where a barcode goes: the placement matrix of a new barcode, and that of a
// regenerated one, from the place, angle and mirroring of its old location path.
#pragma once

#include "host/sdk/AIArt.h"

namespace quox {

// Most points a location path may have: the first path of a barcode has 16 slots.
constexpr int kLocationPathMaxPoints = 16;

// With an art, the translation to its left and top; without, to the point 40 %
// across and 15 % down the first view of the current document.
ASErr getOutputLocation(AIArtHandle art, AIRealMatrix* matrix);
// The frame's top-left corner, angle and mirroring of an existing location path.
// The host's code when the art is not a path; PARM for a path of fewer than 2 or
// more than 16 points. The symbology code is not used.
ASErr getLocateAngleOfBarcodeFrame(AIArtHandle locationArt, AIRealMatrix* matrix, int16_t symbologyCode);
// The same from the points themselves (count within 2..16); bounds are the path's.
AIRealMatrix locateAngleOfPoints(const AIRealPoint* points, int count, const AIRealRect& bounds);

}  // namespace quox
