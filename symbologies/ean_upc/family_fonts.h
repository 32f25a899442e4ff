// Factory fonts of the family's texts and the metrics their factory positions come from.
#pragma once

#include "foundation/barcode_records.h"

namespace quox::ean_upc {

// The face is emptied and the default text font chosen (the first OCR-B face, else the host's
// default), sized for a character height in millimetres; 0 keeps the size.
void setFamilyDefaultFont(_OCRFontInfo_& font, double heightMm);
// The same for the book's display price and the magazine-code text: the host's Japanese font.
void setFamilyJapaneseFont(_OCRFontInfo_& font, double heightMm);
// The text size for a capital height of 2.75 mm.
double sizeFor275mm(const _OCRFontInfo_& font);
// Ascent of a font at its size, and the advance of its digit "0", in points; 0 when the host
// cannot measure the font.
double fontAscentPt(const _OCRFontInfo_& font);
double monoCharWidthPt(const _OCRFontInfo_& font);

}  // namespace quox::ean_upc
