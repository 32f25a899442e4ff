// The shared body of the linear page controllers: limits, heights, sizes and the
// bounded copies between the page's texts and the record.
#include "barcode_panel/linear_ctrlr.h"

#include <cstring>
#include <string>

#include "barcode_panel/limit_tables.h"
#include "barcode_panel/live_barcode.h"
#include "foundation/ocr_font.h"
#include "foundation/option_codes.h"
#include "foundation/pstring.h"
#include "foundation/symbology_table.h"
#include "host/sdk/AIUser.h"
#include "shell/error_report.h"
#include "foundation/quox_globals.h"

namespace {

// 1.75 mm in points: the reference digit height of the standard font size.
constexpr double kReferenceLengthPt = 4.960629921259843;

}  // namespace

// Every linear kind clamps with the values of the 2 of 5 family's tables; the
// family's own leaves install their kind's (equal) tables.
double LinearPageCtrlr::minOf(int limit) const { return minV ? minV[limitIndex(limit)] : quox::minV_2of5[limit]; }
double LinearPageCtrlr::maxOf(int limit) const { return maxV ? maxV[limitIndex(limit)] : quox::maxV_2of5[limit]; }

void LinearPageCtrlr::scaleLimits(double& lo, double& hi) const {
  lo = minOf(kLimScale);
  hi = maxOf(kLimScale);
}

double LinearPageCtrlr::referenceFontSize(const quox::_OCRFontInfo_* font) {
  return quox::calcOCRTextSize(font, kReferenceLengthPt, 0);
}

double LinearPageCtrlr::standardFontSize() const { return referenceFontSize(f_.font); }

ASErr LinearPageCtrlr::setLength(double* shown, double lo, double hi, double* field, bool vertical) {
  if (!field) return kNoErr;
  *field = clampLength(shown, lo, hi, vertical ? verticalFactor() : scaleFactor());
  return kNoErr;
}

ASErr LinearPageCtrlr::setLength(double* shown, int limit, double* field, bool vertical) {
  return setLength(shown, minOf(limit), maxOf(limit), field, vertical);
}

ASErr LinearPageCtrlr::setPlain(double* value, double lo, double hi, double* field) {
  if (!field) return kNoErr;
  *value = quox::clampValue(*value, lo, hi);
  *field = *value;
  return kNoErr;
}

ASErr LinearPageCtrlr::setPlain(double* value, int limit, double* field) {
  return setPlain(value, minOf(limit), maxOf(limit), field);
}

double LinearPageCtrlr::fullWidth() const {
  const quox::SymbologyKind* row = quox::symbologyByPanelKind(panelKind());
  if (!row || !row->ops.calcFullWidth || !params) return -1;
  return row->ops.calcFullWidth(params, quox::pageShownCode());
}

// ---- data copies ----------------------------------------------------------------

CheckTextOut::~CheckTextOut() { quox::setCStr(field_, text_); }

void LinearPageCtrlr::dataOut(std::span<char> data) const { quox::setCStr(data, quox::pStrView(f_.data)); }

// A text longer than the field is cut back to a whole UTF-8 character.
void LinearPageCtrlr::dataIn(std::string_view data) { quox::setPStr(f_.data, data); }

// Read within the field even when a damaged record left it unterminated.
void LinearPageCtrlr::exceptOut(std::span<char> exceptChars) const {
  const std::span<const char> field = f_.exceptChars;
  quox::setCStr(exceptChars, quox::cStrView(field.first(field.empty() ? 0 : field.size() - 1)));
}

void LinearPageCtrlr::exceptIn(std::string_view exceptChars) { quox::setCStr(f_.exceptChars, exceptChars); }

// ---- sizes ----------------------------------------------------------------------

void LinearPageCtrlr::getSymbolWidthInfo(char* text) {
  std::snprintf(text, 128, "?");
  if (g->composedCodeStr[0] == 0) return;
  const double width = fullWidth() * scaleFactor();
  if (!(width >= 0)) return;
  std::string shown;
  if (sAIUser->IUAIRealToString(width, 4, shown)) return;
  std::snprintf(text, 128, "%s", shown.c_str());
}

void LinearPageCtrlr::getSymbolWidth(double* widthAt100, double* shownWidth) {
  *widthAt100 = fullWidth();
  *shownWidth = *widthAt100 * scaleFactor();
}

// The bearer bars count in the height only when they are drawn.
static double bearerPart(const LinearFields& f) {
  if (!f.bearerBarWidth || !f.bearerBarStyle || *f.bearerBarStyle == quox::bearer_style::kNone) return 0;
  return static_cast<float>(*f.bearerBarWidth);
}

double LinearPageCtrlr::getSymbolHeight() {
  if (!f_.height) return 0;
  const LinearFields& f = f_;
  const double b = bearerPart(f);
  switch (*f.heightKind) {
    case quox::frame_height::kWithBearers: *f.height = *f.topMargin + b + *f.dataBarHeight + *f.bottomMargin + b; break;
    case quox::frame_height::kWithMargins: *f.height = *f.topMargin + *f.dataBarHeight + *f.bottomMargin; break;
    case quox::frame_height::kDataBarsOnly: *f.height = *f.dataBarHeight; break;
    default: break;
  }
  return *f.height * verticalFactor();
}

ASErr LinearPageCtrlr::set_height(double* value) {
  if (!f_.height) return kNoErr;
  const LinearFields& f = f_;
  setLength(value, kLimHeight, f.height, true);
  const double old = *f.dataBarHeight;
  const int16_t kind = *f.heightKind;
  switch (kind) {
    case quox::frame_height::kWithBearers:
      *f.dataBarHeight = *f.height - *f.topMargin - *f.bottomMargin - 2 * bearerPart(f);
      break;
    case quox::frame_height::kWithMargins: *f.dataBarHeight = *f.height - *f.topMargin - *f.bottomMargin; break;
    case quox::frame_height::kDataBarsOnly: *f.dataBarHeight = *f.height; break;
    default: return kNoErr;
  }
  // A text below the bars moves with their bottom edge; one inside or above stays.
  if (*f.baseLinePos < 0) *f.baseLinePos += static_cast<float>(old - *f.dataBarHeight);
  return kNoErr;
}

double LinearPageCtrlr::calcFontSize() {
  if (!f_.font) return 0;
  f_.font->fontSize = standardFontSize();
  return f_.font->fontSize * verticalFactor();
}

// ---- setters --------------------------------------------------------------------

void LinearPageCtrlr::set_heightKind(short kind) {
  if (f_.heightKind) *f_.heightKind = kind;
}
void LinearPageCtrlr::set_bearerBarStyle(short style) {
  if (f_.bearerBarStyle) *f_.bearerBarStyle = style;
}
void LinearPageCtrlr::set_outlineText_f(uint8_t on) { *f_.outlineText_f = on; }
void LinearPageCtrlr::set_frameOpaque_f(uint8_t on) { record()->frameOpaque_f = on; }
ASErr LinearPageCtrlr::set_frameOpacity(double* percent) {
  *percent = quox::clampWholePercent(*percent);
  record()->frameOpacity = *percent / 100;
  return kNoErr;
}
void LinearPageCtrlr::set_symbolReverse_f(uint8_t on) { *f_.symbolReverse_f = on; }
void LinearPageCtrlr::set_roundCap_f(uint8_t on) {
  if (f_.roundCap_f) *f_.roundCap_f = on;
}
void LinearPageCtrlr::set_text_f(uint8_t on) { *f_.text_f = on; }
void LinearPageCtrlr::set_textAlign(short index) { *f_.textAlign = index; }
void LinearPageCtrlr::set_showStartStop_f(uint8_t on) {
  if (f_.showStartStop_f) *f_.showStartStop_f = on;
}
ASErr LinearPageCtrlr::set_thinBarWidth(double* v) { return setLength(v, kLimThinBar, f_.thinBarWidth); }
ASErr LinearPageCtrlr::set_thickThinRatio(double* v) { return setPlain(v, kLimRatio, f_.thickThinRatio); }
ASErr LinearPageCtrlr::set_charGap(double* v) { return setLength(v, kLimCharGap, f_.charGap); }

ASErr LinearPageCtrlr::set_scale(double* percent) {
  double lo = 0, hi = 0;
  scaleLimits(lo, hi);
  *percent = quox::clampValue(*percent, lo, hi);
  *f_.scale = *percent / 100;
  return kNoErr;
}

ASErr LinearPageCtrlr::set_dataBarHeight(double* v) { return setLength(v, kLimDataBar, f_.dataBarHeight, true); }
ASErr LinearPageCtrlr::set_leftMargin(double* v) { return setLength(v, kLimLeft, f_.leftMargin); }
ASErr LinearPageCtrlr::set_rightMargin(double* v) { return setLength(v, kLimRight, f_.rightMargin); }
ASErr LinearPageCtrlr::set_topMargin(double* v) { return setLength(v, kLimTop, f_.topMargin, true); }
ASErr LinearPageCtrlr::set_bottomMargin(double* v) { return setLength(v, kLimBottom, f_.bottomMargin, true); }
ASErr LinearPageCtrlr::set_bearerBarWidth(double* v) { return setLength(v, kLimBearer, f_.bearerBarWidth, true); }
ASErr LinearPageCtrlr::set_baseLinePos(double* v) { return setLength(v, kLimBaseLine, f_.baseLinePos, true); }
ASErr LinearPageCtrlr::set_widthAdjust(double* v) { return setPlain(v, kLimWidthAdjust, f_.widthAdjust); }
ASErr LinearPageCtrlr::set_tracking(double* v) { return setPlain(v, kLimTracking, f_.tracking); }
ASErr LinearPageCtrlr::set_tHScale(double* v) { return setPlain(v, kLimTHScale, f_.tHScale); }

ASErr LinearPageCtrlr::set_fontSize(double* size) {
  const double f = verticalFactor();
  f_.font->fontSize = clampLength(size, minOf(kLimFontSize) * f, maxOf(kLimFontSize) * f, f);
  return kNoErr;
}

short LinearPageCtrlr::set_font(short index) {
  const short previous = f_.font->fontIndex;
  if (index >= 0) f_.font->fontIndex = index;
  return previous;
}

void LinearPageCtrlr::set_fontFace(const unsigned char* pascalName) {
  if (pascalName) quox::SUpstrcpy(f_.font->fontFace, pascalName);
}

void LinearPageCtrlr::set_fontFormat(long format) { f_.font->fontFormat = format; }
