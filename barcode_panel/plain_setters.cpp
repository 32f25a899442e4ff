// The plain setters shared by the EAN/UPC, book, periodical and 2D pages, and the
// fixed-limit sizes of the book and periodical pages.
#include "barcode_panel/plain_setters.h"

#include "barcode_panel/limit_tables.h"
#include "barcode_panel/page_fields.h"

// Writes panel input straight into the page's record through the pointers gathered by
// bindPlainFields and bindFields, so a page must bind its record before any setter here runs.
// Numeric setters take the typed number by pointer; percentages are clamped in place, leaving the
// caller the number in force while the record keeps a fraction.
void PlainSetterPage::set_outlineText_f(uint8_t on) { *plain_.outlineText_f = on ? 1 : 0; }
void PlainSetterPage::set_symbolReverse_f(uint8_t on) { *plain_.symbolReverse_f = on ? 1 : 0; }
void PlainSetterPage::set_roundCap_f(uint8_t on) {
  // plainFieldsOf leaves this pointer null for a record without the member, and the call then
  // changes nothing.
  if (plain_.roundCap_f) *plain_.roundCap_f = on ? 1 : 0;
}
void PlainSetterPage::set_frameOpaque_f(uint8_t on) { *plain_.frameOpaque_f = on ? 1 : 0; }

// A typed 45 stays 45 in *percent and goes into the record as 0.45.
ASErr PlainSetterPage::set_frameOpacity(double* percent) {
  *percent = quox::clampWholePercent(*percent);
  *plain_.frameOpacity = *percent / 100;
  return kNoErr;
}

void PlainSetterPage::set_textAlign(short index) { *plain_.textAlign = index; }
short PlainSetterPage::set_font(short index) { return quox::page::storeFontIndex(*plain_.font, index); }
void PlainSetterPage::set_fontFace(const unsigned char* face) { quox::page::storeFontFace(*plain_.font, face); }
void PlainSetterPage::set_fontFormat(long format) { plain_.font->fontFormat = format; }

ASErr FixedLimitPage::setLength(double* value, double lo, double& field) {
  field = clampLength(value, lo, quox::kMaxLengthMM, *sizes_.scale);
  return kNoErr;
}

// 250 is stored as 2.5, and 5 is raised to 10 and stored as 0.1, so the factor stays above zero.
// Stored lengths are not touched.
ASErr FixedLimitPage::set_scale(double* percent) {
  *percent = quox::clampValue(*percent, 10, 20000);
  *sizes_.scale = *percent / 100;
  return kNoErr;
}

ASErr FixedLimitPage::set_dataBarHeight(double* v) { return setLength(v, 0, *sizes_.dataBarHeight); }
ASErr FixedLimitPage::set_centerMargin(double* v) { return setLength(v, 0, *sizes_.centerMargin); }
ASErr FixedLimitPage::set_leftMargin(double* v) { return setLength(v, 0, *sizes_.leftMargin); }
ASErr FixedLimitPage::set_rightMargin(double* v) { return setLength(v, 0, *sizes_.rightMargin); }
// This and the next two limits apply to the number as typed, without the scale.
ASErr FixedLimitPage::set_widthAdjust(double* v) { return quox::page::clampInto(v, -1000, 1000, *sizes_.widthAdjust); }
ASErr FixedLimitPage::set_tracking(double* v) { return quox::page::clampInto(v, -1000, 10000, *sizes_.tracking); }
ASErr FixedLimitPage::set_tHScale(double* v) { return quox::page::clampInto(v, 2, 10000, *sizes_.tHScale); }

ASErr FixedLimitPage::set_fontSize(double* s) {
  sizes_.font->fontSize = quox::page::clampFontSize(s, *sizes_.scale);
  return kNoErr;
}
