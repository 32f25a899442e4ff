// The book-code page controller: data exchange, display price, inline limits.
#include "barcode_panel/book_ctrlr.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "barcode_panel/book_view.h"
#include "barcode_panel/limit_tables.h"
#include "barcode_panel/page_fields.h"
#include "barcode_panel/page_messages.h"
#include "foundation/pstring.h"
#include "foundation/sjis_convert.h"
#include "host/sdk/AIUser.h"
#include "foundation/quox_globals.h"
#include "symbologies/ean_upc/book.h"
#include "symbologies/ean_upc/book_frame.h"

using quox::page::message;
using quox::page::PageMessage;
namespace book_style = quox::book_style;
namespace isbn_type = quox::isbn_type;
namespace price_display = quox::price_display;


namespace {

using quox::clampValue;
using quox::kMaxLengthMM;
using quox::page::cToP;
using quox::page::pToC;

// Record kind handed to setupRecord, so the constructor works on the Book kind whatever kind the
// factory is called with.
constexpr ai_int16 kBookKind = quox::panelKindOf(quox::BarcodeKind::Book);
// Serves both as the size of the record's code fields and as the size of the C string buffers they
// are converted to, so a caller's ISBN, CP and prefix buffers for get_dataParams must each hold
// this many bytes.
constexpr size_t kField = quox::kBookCodeFieldSize;

// A null text is stored as an empty string. The cut is at kDPriceFieldSize, so a destination must
// be a display price field of at least that size.
void copyText(char* to, const char* from) { quox::copyCStrCut(from ? from : "", to, quox::kDPriceFieldSize); }

}  // namespace

// The order matters: setupRecord has to succeed before params can be taken as a Book record, and
// bindFields needs that record. When setupRecord returns non-zero, construction stops with
// bookParams not assigned here and no page attached.
BOOKCtrlr::BOOKCtrlr(void** slot) {
  if (setupRecord(kBookKind, slot)) return;
  bookParams = static_cast<quox::_Params_BOOK_*>(params);
  bindFields(*bookParams);
  attachPage(std::make_unique<BarcodeQUOX5_BOOKViewController>());
}

QUOX4PanelCtrlr* makeBOOKCtrlr(ai_int16, void** slot) { return pageOrNothing(new BOOKCtrlr(slot)); }

// ---- sizes and data -------------------------------------------------------------

double BOOKCtrlr::calcFontSize() { return quox::page::standardFontSize(bookParams->font, bookParams->scale); }
double BOOKCtrlr::isbnCalcFontSize() { return quox::page::standardFontSize(bookParams->isbnFont, bookParams->scale); }
double BOOKCtrlr::dPriceCalcFontSize() {
  return quox::page::standardFontSize(bookParams->dPriceFont, bookParams->scale);
}

// The caller's text buffer must hold 128 bytes. The "?" written first is what remains whenever no
// size can be given: the composed code is empty, or either computed side is negative.
void BOOKCtrlr::getSymbolSizeInfo(char* text) {
  std::snprintf(text, 128, "?");
  if (g->composedCodeStr[0] == 0) return;
  double w = 0, h = 0;
  calcFullSize_BOOK(bookParams, &w, &h);
  if (w < 0 || h < 0) return;
  // Printed to four decimals and read back, so the text shows what was rounded.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.4lf", w * bookParams->scale);
  std::sscanf(buf, "%lf", &w);
  std::snprintf(buf, sizeof buf, "%.4lf", h * bookParams->scale);
  std::sscanf(buf, "%lf", &h);
  // %g drops trailing zeros and keeps six significant digits, so a width read back as 30.0000
  // shows as 30 and one of 123.4567 shows as 123.457.
  std::snprintf(text, 128, "%g x %g", w, h);
}

// Works from the CP code already in the record, not from the page's text, so a new code must be
// stored before the call. The tax rate, rounding style and digit comma flag are inputs too, which
// is why their setters end by calling this.
void BOOKCtrlr::recomputePrices() {
  auto& r = *bookParams;
  char cp[kField] = {};
  pToC(r.CPCode, kField, cp, sizeof cp);
  getDPrice(cp, r.dPricePart2, r.dPriceTTax, r.dPriceTRoundStyle, r.dPricePartT2, r.dPriceDigitComma_f);
}

// Fills the caller's buffers from the record and then composes the code, passing on the check
// digit and JAN part buffers. The result is whatever keepCode returns for that composition.
int BOOKCtrlr::get_dataParams(char* ISBNCode, char* ISBNCheckDigit, char* CPCode, char* JANPrfx1, char* JANPrfx2,
                              char* JANPart1, char* JANPart2) {
  auto& r = *bookParams;
  pToC(r.ISBNCode, kField, ISBNCode, kField);
  pToC(r.CPCode, kField, CPCode, kField);
  // The CP code is written back only when the adjustment reports a change. This has to come before
  // recomputePrices, which reads the record and not this buffer.
  if (quox::adjustYENSIGN(CPCode, 63)) cToP(CPCode, r.CPCode, kField);
  recomputePrices();
  pToC(r.JANPrfx1, kField, JANPrfx1, kField);
  pToC(r.JANPrfx2, kField, JANPrfx2, kField);
  return quox::page::keepCode(makeupCode_BOOK(&r, ISBNCheckDigit, JANPart1, JANPart2));
}

// The reverse of get_dataParams, but the arguments are also outputs: the CP code and both prefixes
// are changed in place, so the page can show what was stored. Their buffers must be writable, and
// each prefix buffer needs at least four bytes.
int BOOKCtrlr::set_dataParams(char* ISBNCode, char* ISBNCheckDigit, char* CPCode, char* JANPrfx1, char* JANPrfx2,
                              char* JANPart1, char* JANPart2) {
  auto& r = *bookParams;
  quox::adjustYENSIGN(CPCode, 63);
  cToP(ISBNCode, r.ISBNCode, kField);
  cToP(CPCode, r.CPCode, kField);
  recomputePrices();
  char three[4];
  quox::page::rightDigits(JANPrfx1, 3, three);
  // sizeof three is 4, so the terminator is copied along with the digits. The same array is reused
  // for the second prefix, so the first must be copied and stored before that.
  std::memcpy(JANPrfx1, three, sizeof three);
  cToP(three, r.JANPrfx1, kField);
  quox::page::rightDigits(JANPrfx2, 3, three);
  std::memcpy(JANPrfx2, three, sizeof three);
  cToP(three, r.JANPrfx2, kField);
  return quox::page::keepCode(makeupCode_BOOK(&r, ISBNCheckDigit, JANPart1, JANPart2));
}

// Only a change from another type to ten digits asks the user; choosing ten digits again does not.
// A refusal puts thirteen digits in both the record and *type and returns 0, so the caller can
// reset its control. Other paths store the type and return 1.
int BOOKCtrlr::set_isbnType(short* type) {
  const bool leaving13 = *type == isbn_type::kTenDigits && bookParams->isbnType != isbn_type::kTenDigits;
  if (leaving13 && !sAIUser->YesNoAlert(message(PageMessage::Isbn10Question))) {
    bookParams->isbnType = isbn_type::kThirteenDigits;
    *type = isbn_type::kThirteenDigits;
    return 0;
  }
  bookParams->isbnType = *type;
  return 1;
}

void BOOKCtrlr::set_symbolStyle(short style) {
  // Any non-zero style counts as long guards, so the record only receives one of these two values.
  bookParams->symbolStyle = style ? book_style::kLongGuards : book_style::kByTextAlign;
}

// ---- display price --------------------------------------------------------------

void BOOKCtrlr::set_dPriceDisplayStyle(short style) {
  // An unknown style is ignored and the stored one stays. No price is recomputed, because the
  // display style is not an input of getDPrice.
  if (style == price_display::kPlain || style == price_display::kWithTax) bookParams->dPriceDisplayStyle = style;
}

void BOOKCtrlr::set_dPriceTRoundStyle(short style) {
  // Styles other than 0, 1 and 2 leave both the record and the prices as they were.
  if (style < 0 || style > 2) return;
  bookParams->dPriceTRoundStyle = style;
  recomputePrices();
}

// The limited rate is also written back through the pointer, so an entry of 120 is stored and
// returned as 100.
ASErr BOOKCtrlr::set_dPriceTTax(double* rate) {
  *rate = clampValue(*rate, 0, 100);
  bookParams->dPriceTTax = *rate;
  recomputePrices();
  return kNoErr;
}

void BOOKCtrlr::set_dPriceDigitComma_f(uint8_t on) {
  bookParams->dPriceDigitComma_f = on;
  recomputePrices();
}

// These setters cover only the fixed texts around the prices. dPricePart2 and dPricePartT2 have
// none here, since they belong to recomputePrices.
void BOOKCtrlr::set_dPricePart1(const char* t) { copyText(bookParams->dPricePart1, t); }
void BOOKCtrlr::set_dPricePart3(const char* t) { copyText(bookParams->dPricePart3, t); }
void BOOKCtrlr::set_dPricePartT1(const char* t) { copyText(bookParams->dPricePartT1, t); }
void BOOKCtrlr::set_dPricePartT3(const char* t) { copyText(bookParams->dPricePartT3, t); }
void BOOKCtrlr::set_dPricePartT5(const char* t) { copyText(bookParams->dPricePartT5, t); }
void BOOKCtrlr::set_dPricePartT6(const char* t) { copyText(bookParams->dPricePartT6, t); }

// ---- limited values -------------------------------------------------------------

ASErr BOOKCtrlr::set_topMargin(double* v) { return setLength(v, 0, bookParams->topMargin); }
ASErr BOOKCtrlr::set_bottomMargin(double* v) { return setLength(v, 0, bookParams->bottomMargin); }
// Unlike the margins, whose lower limit is 0, the baseline may be negative, down to -kMaxLengthMM.
ASErr BOOKCtrlr::set_baseLinePos(double* v) { return setLength(v, -kMaxLengthMM, bookParams->baseLinePos); }

ASErr BOOKCtrlr::set_isbnFontSize(double* s) {
  // The scale in force at the time of the call goes into the limit, and a later scale change does
  // not pass through here again.
  bookParams->isbnFont.fontSize = quox::page::clampFontSize(s, bookParams->scale);
  return kNoErr;
}
ASErr BOOKCtrlr::set_dPriceFontSize(double* s) {
  bookParams->dPriceFont.fontSize = quox::page::clampFontSize(s, bookParams->scale);
  return kNoErr;
}
ASErr BOOKCtrlr::set_isbnTracking(double* v) { return quox::page::clampInto(v, -1000, 10000, bookParams->isbnTracking); }
ASErr BOOKCtrlr::set_dPriceTracking(double* v) { return quox::page::clampInto(v, -1000, 10000, bookParams->dPriceTracking); }
// Horizontal scale and leading have a lower limit of 2, so an entry of 0 becomes 2, while tracking
// may go down to -1000.
ASErr BOOKCtrlr::set_isbnTHScale(double* v) { return quox::page::clampInto(v, 2, 10000, bookParams->isbnTHScale); }
ASErr BOOKCtrlr::set_dPriceTHScale(double* v) { return quox::page::clampInto(v, 2, 10000, bookParams->dPriceTHScale); }
ASErr BOOKCtrlr::set_isbnTextLeading(double* v) { return quox::page::clampInto(v, 2, 10000, bookParams->isbnTextLeading); }
ASErr BOOKCtrlr::set_dPriceTextLeading(double* v) { return quox::page::clampInto(v, 2, 10000, bookParams->dPriceTextLeading); }

// ---- positions ------------------------------------------------------------------

ASErr BOOKCtrlr::setPosition(double& stored, const ai::UnicodeString& text, unsigned precision,
                             ai::UnicodeString& shown) {
  // Positions are stored unscaled, but the text is evaluated against the scaled position. At scale
  // 0.8 a stored 10 is offered as 8, and a result of 12 is stored as 15.
  const double s = bookParams->scale;
  double points = 0;
  // On an error the stored position is untouched and the error goes back to the caller, whose live
  // rule follows only success.
  if (ASErr err = quox::page::evaluatePosition(text, precision, shown, stored * s, &points)) return err;
  // A scale of zero would make the division meaningless, so the evaluated value is then stored as
  // it is.
  stored = s != 0 ? points / s : points;
  return kNoErr;
}

// The four position setters share the signature the view's bindPosition expects and differ only in
// the field they hand to setPosition.
ASErr BOOKCtrlr::set_isbnHrzPos(const ai::UnicodeString& t, unsigned p, ai::UnicodeString& shown) {
  return setPosition(bookParams->isbnHrzPos, t, p, shown);
}
ASErr BOOKCtrlr::set_isbnVrtPos(const ai::UnicodeString& t, unsigned p, ai::UnicodeString& shown) {
  return setPosition(bookParams->isbnVrtPos, t, p, shown);
}
ASErr BOOKCtrlr::set_dPriceHrzPos(const ai::UnicodeString& t, unsigned p, ai::UnicodeString& shown) {
  return setPosition(bookParams->dPriceHrzPos, t, p, shown);
}
ASErr BOOKCtrlr::set_dPriceVrtPos(const ai::UnicodeString& t, unsigned p, ai::UnicodeString& shown) {
  return setPosition(bookParams->dPriceVrtPos, t, p, shown);
}

// ---- fonts and plain stores -----------------------------------------------------

short BOOKCtrlr::set_isbnFont(short i) { return quox::page::storeFontIndex(bookParams->isbnFont, i); }
// Returns storeFontIndex's result because the view's fontChosen takes a setter from short to
// short, together with the format and face setters below.
short BOOKCtrlr::set_dPriceFont(short i) { return quox::page::storeFontIndex(bookParams->dPriceFont, i); }
void BOOKCtrlr::set_isbnFontFace(const unsigned char* f) { quox::page::storeFontFace(bookParams->isbnFont, f); }
void BOOKCtrlr::set_dPriceFontFace(const unsigned char* f) { quox::page::storeFontFace(bookParams->dPriceFont, f); }
void BOOKCtrlr::set_isbnFontFormat(long f) { bookParams->isbnFont.fontFormat = f; }
void BOOKCtrlr::set_dPriceFontFormat(long f) { bookParams->dPriceFont.fontFormat = f; }

// From here on values are stored as passed. Neither the prices nor the composed code is rebuilt,
// so a caller that needs a new symbol must trigger that itself.
void BOOKCtrlr::set_isbnTextAlign(short i) { bookParams->isbnTextAlign = i; }
void BOOKCtrlr::set_dPriceTextAlign(short i) { bookParams->dPriceTextAlign = i; }
void BOOKCtrlr::set_isbnTwoLines_f(uint8_t on) { bookParams->isbnTwoLines_f = on; }
void BOOKCtrlr::set_isbnPut_f(uint8_t on) { bookParams->isbnPut_f = on; }
void BOOKCtrlr::set_cpPut_f(uint8_t on) { bookParams->cpPut_f = on; }
void BOOKCtrlr::set_jan1Put_f(uint8_t on) { bookParams->jan1Put_f = on; }
void BOOKCtrlr::set_jan2Put_f(uint8_t on) { bookParams->jan2Put_f = on; }
void BOOKCtrlr::set_dPricePut_f(uint8_t on) { bookParams->dPricePut_f = on; }
