// The foundation's font services as the linear kinds call them: the factory font
// of a text and the font-list position of a record's face.
#pragma once

#include "foundation/barcode_records.h"

namespace quox {

// The factory font of a text whose capitals are heightMM high: face emptied, then
// the default font (OCR-B when installed) at the size for that height (a height
// of 0 leaves the size).
void linearDefaultFont(_OCRFontInfo_* font, double heightMM);
// The host font-list position of the record's face, found on a copy of the record;
// the record's own index when the face is not listed.
int16_t linearFontListIndex(const _OCRFontInfo_& font);

}  // namespace quox
