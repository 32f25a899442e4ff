// The plain setters shared by the EAN/UPC, book and periodical pages.
#include "barcode_panel/plain_setters.h"

#include "barcode_panel/limit_tables.h"
#include "barcode_panel/page_fields.h"

void PlainSetterPage::set_outlineText_f(uint8_t on) { *plain_.outlineText_f = on; }
void PlainSetterPage::set_symbolReverse_f(uint8_t on) { *plain_.symbolReverse_f = on; }
void PlainSetterPage::set_roundCap_f(uint8_t on) { *plain_.roundCap_f = on; }
void PlainSetterPage::set_frameOpaque_f(uint8_t on) { *plain_.frameOpaque_f = on; }

ASErr PlainSetterPage::set_frameOpacity(double* percent) {
  *percent = quox::clampWholePercent(*percent);
  *plain_.frameOpacity = *percent / 100;
  return kNoErr;
}

void PlainSetterPage::set_textAlign(short index) { *plain_.textAlign = index; }
short PlainSetterPage::set_font(short index) { return quox::page::storeFontIndex(*plain_.font, index); }
void PlainSetterPage::set_fontFace(const unsigned char* face) { quox::page::storeFontFace(*plain_.font, face); }
void PlainSetterPage::set_fontFormat(long format) { plain_.font->fontFormat = format; }
