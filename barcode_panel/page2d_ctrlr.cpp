// The setters the 2D page controllers share, and their size and limit helpers.
#include "barcode_panel/page2d_ctrlr.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "barcode_panel/limit_tables.h"
#include "barcode_panel/page_fields.h"
#include "foundation/composed_code.h"
#include "foundation/ocr_font.h"
#include "host/sdk/AIUser.h"
#include "shell/error_report.h"

namespace quox::page2d {

std::string dataTooLongText(size_t maxBytes) {
  return "データが長過ぎます（最大 " + std::to_string(maxBytes) + " バイト）。入力は反映されません。\n［バーコードQUOX6］";
}

int16_t roundedCount(double* value, double lo, double hi) {
  double v = std::isfinite(*value) ? std::round(*value) : lo;  // std::round: halves away from zero
  v = clampValue(v, lo, hi);
  *value = v;
  return static_cast<int16_t>(v);
}

bool descriptorsWithin(std::string& text, size_t maxBytes, NonPrintTest hasNonPrint, DescriptorRewrite rewrite,
                       bool* converted) {
  *converted = false;
  if (!hasNonPrint(text.c_str())) return text.size() <= maxBytes;
  // No descriptor is longer than eight bytes.
  std::vector<char> buf(text.size() * 8 + 1, 0);
  std::memcpy(buf.data(), text.data(), text.size());
  rewrite(buf.data(), 2, buf.size());
  const size_t n = std::strlen(buf.data());
  if (n > maxBytes) return false;
  text.assign(buf.data(), n);
  *converted = true;
  return true;
}

void publishReadyMark(bool ready) { publishComposedCode("", "", ready ? "?" : ""); }

void sizeText(double widthPt, double heightPt, char* text, size_t size) {
  if (!text || size == 0) return;
  std::snprintf(text, size, "?");
  if (!(widthPt >= 0) || !(heightPt >= 0)) return;
  std::string w, h;
  if (sAIUser->IUAIRealToStringUnits(widthPt, 4, w) || sAIUser->IUAIRealToStringUnits(heightPt, 4, h)) return;
  std::snprintf(text, size, "%s x %s", w.c_str(), h.c_str());
}

}  // namespace quox::page2d

using namespace quox::page2d;

double Page2DCtrlr::calcFontSize() {
  fields_.font->fontSize = quox::calcOCRTextSize(fields_.font, kStandardTextHeightPt, 0);
  return fields_.font->fontSize;
}

ASErr Page2DCtrlr::set_widthAdjust(double* value) {
  return quox::page::clampInto(value, -widthAdjustLimit_, widthAdjustLimit_, *fields_.widthAdjust);
}

ASErr Page2DCtrlr::set_fontSize(double* size) { return quox::page::clampInto(size, 0.1, 1296, fields_.font->fontSize); }

ASErr Page2DCtrlr::set_tracking(double* value) { return quox::page::clampInto(value, -1000, 10000, *fields_.tracking); }
ASErr Page2DCtrlr::set_tHScale(double* value) { return quox::page::clampInto(value, 2, 10000, *fields_.tHScale); }

ASErr Page2DCtrlr::set_moduleSize(const ai::UnicodeString& text, unsigned precision, ai::UnicodeString& shown) {
  if (!fields_.moduleSize) return kBadParameterErr;
  double v = *fields_.moduleSize;
  if (ASErr err = evaluateExpression(text, static_cast<ai_int16>(precision), shown, &v, 0, kModuleSizeLimitPt))
    return err;
  *fields_.moduleSize = v;
  return kNoErr;
}

ASErr Page2DCtrlr::setOffset(const ai::UnicodeString& text, unsigned precision, ai::UnicodeString& shown,
                             double* field) {
  double v = *field;
  if (ASErr err = quox::page::evaluatePosition(text, precision, shown, *field, &v)) return err;
  *field = v;
  return kNoErr;
}

ASErr Page2DCtrlr::set_hrzOffset(const ai::UnicodeString& text, unsigned precision, ai::UnicodeString& shown) {
  return setOffset(text, precision, shown, fields_.hrzOffset);
}

ASErr Page2DCtrlr::set_vrtOffset(const ai::UnicodeString& text, unsigned precision, ai::UnicodeString& shown) {
  return setOffset(text, precision, shown, fields_.vrtOffset);
}

ASErr Page2DCtrlr::set_quietModuleWidth(double* value) {
  if (fields_.quietModuleWidth) *fields_.quietModuleWidth = roundedCount(value, quietZoneMin_, 10000);
  return kNoErr;
}

void Page2DCtrlr::set_moduleShape(short shape) {
  if (fields_.moduleShape) *fields_.moduleShape = shape;
}

void Page2DCtrlr::set_text_f(uint8_t on) { *fields_.text_f = on ? 1 : 0; }

ASErr Page2DCtrlr::set_textLeadingRatio(double* percent) {
  *percent = quox::clampValue(*percent, 2, 10000);
  if (fields_.textLeadingRatio) *fields_.textLeadingRatio = *percent / 100;
  return kNoErr;
}

void Page2DCtrlr::set_GS1TextLines_f(uint8_t on) {
  if (fields_.GS1TextLines_f) *fields_.GS1TextLines_f = on ? 1 : 0;
}
