// Helpers shared by the page controllers.
#include "barcode_panel/page_fields.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "barcode_panel/limit_tables.h"
#include "foundation/ocr_font.h"
#include "foundation/pstring.h"
#include "host/sdk/AIUser.h"
#include "shell/error_report.h"
#include "foundation/quox_globals.h"

namespace quox::page {

// A null field gives an empty text and a null out does nothing. The spans carry the sizes, which
// bound both the read and the write.
void pToC(const unsigned char* field, size_t fieldSize, char* out, size_t outSize) {
  if (out) setCStr(std::span(out, outSize), field ? pStrView(std::span(field, fieldSize)) : std::string_view());
}

void cToP(const char* text, unsigned char* field, size_t fieldSize) {
  if (field) setPStr(std::span(field, fieldSize), text ? text : "");
}

// An out-of-range value is corrected rather than refused, so the status is kNoErr in every case
// and the caller shows the corrected *value.
ASErr clampInto(double* value, double lo, double hi, double& field) {
  *value = clampValue(*value, lo, hi);
  field = *value;
  return kNoErr;
}

// A negative index leaves the font as it is; the index from before the call is returned either
// way.
short storeFontIndex(_OCRFontInfo_& font, short index) {
  const short before = font.fontIndex;
  if (index >= 0) font.fontIndex = index;
  return before;
}

void storeFontFace(_OCRFontInfo_& font, const unsigned char* face) {
  if (!face) return;
  // Clearing the whole field first keeps the tail of a longer old name from staying behind a
  // shorter new one.
  std::memset(font.fontFace, 0, sizeof font.fontFace);
  std::memcpy(font.fontFace, face, static_cast<size_t>(face[0]) + 1);
}

double clampFontSize(double* shown, double scale) {
  *shown = clampValue(*shown, 0.1 * scale, 1296 * scale);
  // The limits grow with the scale: at 2, a shown 3000 becomes 2592 and 1296 is stored. At scale 0
  // the shown size is returned undivided.
  return scale != 0 ? *shown / scale : *shown;
}

double standardFontSize(_OCRFontInfo_& font, double scale) {
  // The record keeps the size for scale 1; the scale goes only into the returned value.
  font.fontSize = calcOCRTextSize(&font, 0, kStandardDigitHeightPt);
  return font.fontSize * scale;
}

ASErr evaluatePosition(const ai::UnicodeString& text, unsigned precision, ai::UnicodeString& shown,
                       double currentPt, double* points) {
  // The evaluation starts from the current value, and *points is written only on success, so a
  // failed entry leaves the caller's value alone.
  double v = currentPt;
  if (ASErr err = evaluateExpression(text, static_cast<ai_int16>(precision), shown, &v, -kPositionLimitPt,
                                     kPositionLimitPt))
    return err;
  *points = v;
  return kNoErr;
}

// With width 3, "12345" gives "345"; with width 4, "7A" gives "0070". A null text gives all zeros.
void rightDigits(const char* text, size_t width, char* out) {
  const size_t len = text ? std::strlen(text) : 0;
  const char* from = len > width ? text + (len - width) : text;
  const size_t n = len > width ? width : len;
  const size_t pad = width - n;
  std::memset(out, '0', pad);
  for (size_t i = 0; i < n; ++i) out[pad + i] = from[i] >= '0' && from[i] <= '9' ? from[i] : '0';
  out[width] = 0;
}

// With width 4, "7A" gives "7000" and "12345" gives "1234".
void leftDigits(const char* text, size_t width, char* out) {
  const size_t len = text ? std::strlen(text) : 0;
  const size_t n = len > width ? width : len;
  for (size_t i = 0; i < n; ++i) out[i] = text[i] >= '0' && text[i] <= '9' ? text[i] : '0';
  std::memset(out + n, '0', width - n);
  out[width] = 0;
}

int keepCode(const ComposedCode& code) {
  // Published before the result is tested, so an empty code is passed on as well.
  publishComposedCode(code);
  return code ? 0 : 1;
}

void symbolWidthText(double shownWidth, char* text) {
  // Written first, so each early exit and a failed conversion leave "?".
  std::snprintf(text, 128, "?");
  if (g->composedCodeStr[0] == 0 || shownWidth < 0) return;
  std::string shown;
  if (sAIUser->IUAIRealToString(shownWidth, 4, shown) == kNoErr) std::snprintf(text, 128, "%s", shown.c_str());
}

}  // namespace quox::page
