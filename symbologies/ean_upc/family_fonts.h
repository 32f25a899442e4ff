// Factory fonts of the family's texts and the metrics their factory positions come from.
#pragma once

#include "foundation/barcode_records.h"

namespace quox::ean_upc {

// The default text font (OCR-B) sized for a character height in millimetres; 0 keeps the size
// the caller sets afterwards.
void setFamilyDefaultFont(_OCRFontInfo_& font, double heightMm);
// The default Japanese font of the book's display price and the magazine-code text.
void setFamilyJapaneseFont(_OCRFontInfo_& font, double heightMm);
// The text size for a capital height of 2.75 mm.
double sizeFor275mm(const _OCRFontInfo_& font);
// Ascent and the width of one monospaced character of a font, in millimetres.
double fontAscentMm(const _OCRFontInfo_& font);
double monoCharWidthMm(const _OCRFontInfo_& font);

}  // namespace quox::ean_upc
