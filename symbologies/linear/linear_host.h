// What the linear kinds ask of the foundation beyond records and tags, gathered
// in one place: the default text font, the font-list position of a face, and the
// art builder run over the global block.
#pragma once

#include "foundation/barcode_records.h"

namespace quox {

// The factory font of a text whose capitals are heightMM high: face emptied, the
// size for that height (a height of 0 leaves the size).
void linearDefaultFont(_OCRFontInfo_* font, double heightMM);
// The host font-list position of the record's face, found on a copy of the record.
int16_t linearFontListIndex(const _OCRFontInfo_& font);
// The art builder with the state the global block holds: the barcode to replace,
// the current symbology code and the record its tag writer stores.
ASErr linearTransAIObjects(const Params_MakeupBC* request, PI* pi, int mergeFlag);

}  // namespace quox
