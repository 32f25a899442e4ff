// Factory fonts of the family's texts.
#include "symbologies/ean_upc/family_fonts.h"

#include "foundation/ocr_font.h"

namespace quox::ean_upc {

namespace {

constexpr double kCap275mmPt = 2.75 * 72.0 / 25.4;

}  // namespace

void setFamilyDefaultFont(_OCRFontInfo_& font, double heightMm) {
  font.fontFace[0] = 0;
  setDefaultFont(&font, heightMm, false);
}

void setFamilyJapaneseFont(_OCRFontInfo_& font, double heightMm) {
  font.fontFace[0] = 0;
  setJapaneseDefaultFont(&font, heightMm, false);
}

double sizeFor275mm(const _OCRFontInfo_& font) { return calcOCRTextSize(&font, 0, kCap275mmPt); }

double fontAscentPt(const _OCRFontInfo_& font) {
  double ascent = 0, descent = 0;
  calcFontAscentAndDecentSize(&font, &ascent, &descent);
  return ascent;
}

double monoCharWidthPt(const _OCRFontInfo_& font) {
  double width = 0;
  getMonospacedFontWidth(&font, &width);
  return width;
}

}  // namespace quox::ean_upc
