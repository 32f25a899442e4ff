// Factory fonts of the family's texts.
#include "symbologies/ean_upc/family_fonts.h"

#include <cstring>

#include "foundation/ocr_font.h"
#include "symbologies/ean_upc/ean_upc_fields.h"
#include "symbologies/ean_upc/ean_upc_common.h"

namespace quox::ean_upc {

namespace {

constexpr double kCap275mmPt = 2.75 * 72.0 / 25.4;
constexpr double kOCRBAdvance = 0.6;  // OCR-B is monospaced at 0.6 em

void setFace(_OCRFontInfo_& font, const char* face) {
  font = _OCRFontInfo_{};
  setPField(font.fontFace, sizeof font.fontFace, face);
}

}  // namespace

void setFamilyDefaultFont(_OCRFontInfo_& font, double heightMm) {
  setFace(font, "OCRB");
  font.fontSize = heightMm > 0 ? textSizeForHeight(heightMm) : 0;
}

void setFamilyJapaneseFont(_OCRFontInfo_& font, double heightMm) {
  setFace(font, "IPAGothic");
  font.fontSize = heightMm > 0 ? textSizeForHeight(heightMm) : 0;
}

double sizeFor275mm(const _OCRFontInfo_& font) { return calcOCRTextSize(&font, 0, kCap275mmPt); }

double fontAscentMm(const _OCRFontInfo_& font) { return font.fontSize * kOCRBAscentRatio / kMmToPt; }

double monoCharWidthMm(const _OCRFontInfo_& font) { return font.fontSize * kOCRBAdvance / kMmToPt; }

}  // namespace quox::ean_upc
