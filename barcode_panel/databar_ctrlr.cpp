// The GS1 DataBar page controllers: variants, limits, heights, the second text
// and the data exchange of the three DataBar kinds.
#include "barcode_panel/databar_ctrlr.h"

#include <cmath>
#include <cstring>

#include "barcode_panel/databar_view.h"
#include "barcode_panel/limit_tables.h"
#include "barcode_panel/page_fields.h"
#include "barcode_panel/panel_registry.h"
#include "foundation/option_codes.h"
#include "foundation/pstring.h"

using quox::RSSKind;
namespace margin_height = quox::margin_height;

// Titles, then: composite, except characters, separator height, rows, data bar height.
const RSSVersionRow famVer[] = {
    {"標準型", 0, false, false, false, false, true},
    {"切詰型", 1, false, false, false, false, false},
    {"二層型", 2, false, false, true, true, false},
    {"標準二層型", 3, false, false, true, true, true},
    {"-", 4, false, false, false, false, false},
    {"標準型 CC-A", 5, true, true, true, false, true},
    {"切詰型 CC-A", 6, true, true, true, false, false},
    {"二層型 CC-A", 7, true, true, true, true, false},
    {"標準二層型 CC-A", 8, true, true, true, true, true},
    {"-", 9, false, false, false, false, false},
    {"標準型 CC-B", 10, true, true, true, false, true},
    {"切詰型 CC-B", 11, true, true, true, false, false},
    {"二層型 CC-B", 12, true, true, true, true, false},
    {"標準二層型 CC-B", 13, true, true, true, true, true},
    {nullptr, 0, false, false, false, false, false},
};

// Separator rows use up indexes too: variant 2 is CC-A and variant 4 is CC-B. Removing a separator
// would shift the variants after it and change the meaning of stored records. The row with the
// null title ends the count in verCount.
const RSSVersionRow limVer[] = {
    {"限定型", 0, false, false, false, false, true},
    {"-", 1, false, false, false, false, false},
    {"限定型 CC-A", 2, true, true, true, false, true},
    {"-", 3, false, false, false, false, false},
    {"限定型 CC-B", 4, true, true, true, false, true},
    {nullptr, 0, false, false, false, false, false},
};

// Here the plain variants accept excepted characters as well, unlike those of the other two menus.
// The rows flag marks the stacked variants 1, 4 and 7, and the Expanded bar rule reads it to
// decide whether to count rows.
const RSSVersionRow expVer[] = {
    {"拡張型", 0, false, true, false, false, true},
    {"拡張多層型", 1, false, true, true, true, true},
    {"-", 2, false, false, false, false, false},
    {"拡張型 CC-A", 3, true, true, true, false, true},
    {"拡張多層型 CC-A", 4, true, true, true, true, true},
    {"-", 5, false, false, false, false, false},
    {"拡張型 CC-B", 6, true, true, true, false, true},
    {"拡張多層型 CC-B", 7, true, true, true, true, true},
    {nullptr, 0, false, false, false, false, false},
};

namespace {

// Segments per row of Expanded Stacked: even counts from 2 to 20 (ISO/IEC 24724 7.2.8).
constexpr int16_t kMinPerRow = 2, kMaxPerRow = 20;
// (20 - 2) / 2 + 1 gives 10 items, with indexes 0 to 9.
constexpr short kPerRowItems = (kMaxPerRow - kMinPerRow) / 2 + 1;

// The title must not be null, so a caller has to rule out the end row first, as variantShown does
// with its range test.
bool isSeparatorRow(const RSSVersionRow& row) { return std::strcmp(row.title, "-") == 0; }

}  // namespace

// ---- construction ---------------------------------------------------------------

RSSCtrlr::~RSSCtrlr() { rssParams = nullptr; }  // the base writes the last settings and frees the record

// Called from the leaf constructors and not from RSSCtrlr's own: the bar rule and the make-up are
// pure virtual there, and a call to them would have no leaf version to reach. The page is attached
// last, once the record, its fields and the limit tables are in place.
void RSSCtrlr::openRSSPage(ai_int16 kind, void** slot) {
  // If the record cannot be set up, rssParams stays null and no page is attached. variantInUse and
  // getSymbolHeight test for that null.
  if (setupRecord(kind, slot) || !params) return;
  rssParams = static_cast<quox::_Params_RSS_*>(params);
  // Until set_version is called, a record with a variant no item shows therefore falls back to
  // variant 0.
  rssParams->lastVersion = 0;
  f_ = linearFieldsOf(*rssParams);
  if (kind_ == RSSKind::Expanded) f_.exceptChars = rssParams->exceptCharsExp;  // Expanded keeps its own list
  switch (kind_) {
    case RSSKind::Type1: minV = quox::minV_RSS14, maxV = quox::maxV_RSS14; break;
    case RSSKind::Limited: minV = quox::minV_RSSLim, maxV = quox::maxV_RSSLim; break;
    case RSSKind::Expanded: minV = quox::minV_RSSExp, maxV = quox::maxV_RSSExp; break;
  }
  attachPage(std::make_unique<BarcodeQUOX5_RSSViewController>());
}

RSS14Ctrlr::RSS14Ctrlr(ai_int16 kind, void** slot) : RSSCtrlr(RSSKind::Type1) { openRSSPage(kind, slot); }
RSSLimitedCtrlr::RSSLimitedCtrlr(ai_int16 kind, void** slot) : RSSCtrlr(RSSKind::Limited) { openRSSPage(kind, slot); }
RSSExpandedCtrlr::RSSExpandedCtrlr(ai_int16 kind, void** slot) : RSSCtrlr(RSSKind::Expanded) {
  openRSSPage(kind, slot);
}

QUOX4PanelCtrlr* makeRSS14Ctrlr(ai_int16 kind, void** slot) { return pageOrNothing(new RSS14Ctrlr(kind, slot)); }
QUOX4PanelCtrlr* makeRSSLimitedCtrlr(ai_int16 kind, void** slot) {
  return pageOrNothing(new RSSLimitedCtrlr(kind, slot));
}
QUOX4PanelCtrlr* makeRSSExpandedCtrlr(ai_int16 kind, void** slot) {
  return pageOrNothing(new RSSExpandedCtrlr(kind, slot));
}

void registerDataBarPages() {
  registerBarcodePage(quox::BarcodeKind::DataBar, makeRSS14Ctrlr);
  registerBarcodePage(quox::BarcodeKind::DataBarLimited, makeRSSLimitedCtrlr);
  registerBarcodePage(quox::BarcodeKind::DataBarExpanded, makeRSSExpandedCtrlr);
}

// The linear setters clamp with the DataBar tables; values DataBar has no setter
// for land on the table's unused entries.
int RSSCtrlr::limitIndex(int limit) const {
  // The position is the linear limit and the value is the DataBar index. Linear limit 5, for
  // example, leads to kRSSDataBar, which is 4 in the DataBar tables. The order must follow the
  // linear limits, or a setter would clamp with another field's range.
  static constexpr int kMap[kLinearLimitCount] = {
      kRSSHeight, kRSSScale, kRSSWidthAdjust, kRSSThinBar, kRSSUnused1, kRSSDataBar, kRSSUnused1,  kRSSLeft,
      kRSSRight,  kRSSTop,   kRSSBottom,      kRSSUnused1, kRSSFontSize, kRSSUnused1, kRSSTracking, kRSSTHScale};
  return limit >= 0 && limit < kLinearLimitCount ? kMap[limit] : kRSSUnused1;
}

// ---- variants -------------------------------------------------------------------

const RSSVersionRow* RSSCtrlr::verInfo() const {
  switch (kind_) {
    case RSSKind::Limited: return limVer;
    case RSSKind::Expanded: return expVer;
    case RSSKind::Type1: break;
  }
  return famVer;
}

// Separators are counted, since they hold indexes: the menus give 14, 5 and 8 items.
int RSSCtrlr::verCount() const {
  int n = 0;
  for (const RSSVersionRow* row = verInfo(); row->title; ++row) ++n;
  return n;
}

bool RSSCtrlr::variantShown(int version) const {
  // The order of the tests matters: the range is checked before the row is read, so a stored value
  // past the menu never indexes the table.
  return version >= 0 && version < verCount() && !isSeparatorRow(verInfo()[version]);
}

// With the type 1 menu, a stored 4 is a separator, so a last variant of 2 gives 2. If neither
// value can be shown the result is 0, which is a real item in each of the three menus. The record
// itself is not changed.
short RSSCtrlr::variantInUse() const {
  if (!rssParams) return 0;
  if (variantShown(rssParams->version)) return rssParams->version;
  if (variantShown(rssParams->lastVersion)) return rssParams->lastVersion;
  return 0;
}

// Both fields are set, so the choice remains as the fallback if something later puts an unusable
// variant in the record.
void RSSCtrlr::set_version(short index) { rssParams->version = rssParams->lastVersion = index; }

void RSSCtrlr::set_symbPerRow(short index) {
  // The item is limited to the menu before the count is made, so no count wraps.
  const short item = index < 0 ? 0 : index >= kPerRowItems ? kPerRowItems - 1 : index;
  // Item 0 gives 2 and item 9 gives 20; an index of 12 is held at item 9.
  rssParams->symbPerRow = static_cast<int16_t>(2 * item + 2);
}

int16_t RSSCtrlr::validSymbPerRow() const {
  int n = rssParams->symbPerRow;
  // Limiting comes first, then rounding up, then the composite minimum: 25 becomes 20, 7 becomes
  // 8, and 1 becomes 2, or 4 with a composite. The record keeps its own number.
  n = n < kMinPerRow ? kMinPerRow : n > kMaxPerRow ? kMaxPerRow : n;
  if (n % 2) ++n;  // an odd count takes the even one above (20 is even, so it stays in range)
  if (hasComposite() && n < 4) n = 4;
  return static_cast<int16_t>(n);
}

// ---- heights --------------------------------------------------------------------

double RSSCtrlr::compositePart() const {
  if (!hasComposite()) return 0;
  const double separator =
      kind_ == RSSKind::Limited ? rssParams->_2D_separatorBarHeight : rssParams->separatorBarHeight;
  // The row count is the one published by the last checkData, so a height is right only after the
  // current data has been checked.
  return g->rowNum_CC * rssParams->_2D_dataBarHeight + separator;
}

double RSSCtrlr::marginPart() const {
  return rssParams->heightKind == margin_height::kWithMargins ? rssParams->topMargin + rssParams->bottomMargin : 0;
}

double RSSCtrlr::getSymbolHeight() {
  if (!rssParams) return 0;
  const BarRule rule = barRule();
  // The sum is made at 100 % and stored that way; only the returned value carries the scale. For a
  // stacked type 1 symbol with bars of 5 and a separator of 1, 2.4 x 5 + 1 gives 13 before
  // composite rows and margins.
  rssParams->height = rule.count * *rule.field + rule.fixed + compositePart() + marginPart();
  return rssParams->height * scaleFactor();
}

ASErr RSSCtrlr::set_height(double* value) {
  setLength(value, kLimHeight, &rssParams->height, true);
  const BarRule rule = barRule();
  // This solves the sum in getSymbolHeight for the bar height. A stacked omnidirectional symbol of
  // height 70 with separators of 1, no composite and no margins gives (70 - 3) / 2 = 33.5. The bar
  // rules return counts of at least 1, so the division is defined.
  const double bars = (rssParams->height - marginPart() - compositePart() - rule.fixed) / rule.count;
  // A height too small for the margins and the composite rows leaves the bars at
  // their least, never negative; the page then shows the height that results.
  double shownBars = bars * scaleFactor();
  // setLength expects a length as shown, which is why the bars were multiplied by the scale first.
  // The rule supplies both the limit and the field, so the variant's own bar height is the one
  // changed.
  setLength(&shownBars, minV[rule.limit], maxV[rule.limit], rule.field, true);
  *value = getSymbolHeight();
  return kNoErr;
}

ASErr RSSCtrlr::get_linearBarHeight(double* out) {
  *out = *barRule().field;
  // The value is at 100 %, without the scale that getSymbolHeight applies to its result.
  return kNoErr;
}

RSSCtrlr::BarRule RSS14Ctrlr::barRule() const {
  quox::_Params_RSS_& r = *rssParams;
  // Items 0-3 repeat after each separator: omnidirectional, truncated, stacked, stacked omnidirectional.
  switch (variantInUse() % 5) {
    // Truncated and stacked variants have bar heights of their own, so switching variants does not
    // overwrite the height kept for the full-height ones.
    case 1: return {&r.dataBarHeight_Trunc, kRSSTrunc, 1, 0};
    case 2: return {&r.dataBarHeight_Stack, kRSSStack, 2.4, r.separatorBarHeight};  // rows of 1 and 1.4
    case 3: return {&r.dataBarHeight, kRSSDataBar, 2, 3 * r.separatorBarHeight};
    // This serves remainder 0. Remainder 4 would be a separator, which variantInUse does not
    // return.
    default: return {&r.dataBarHeight, kRSSDataBar, 1, 0};
  }
}

RSSCtrlr::BarRule RSSLimitedCtrlr::barRule() const { return {&rssParams->dataBarHeight, kRSSDataBar, 1, 0}; }

RSSCtrlr::BarRule RSSExpandedCtrlr::barRule() const {
  quox::_Params_RSS_& r = *rssParams;
  if (!variantRow().rows) return {&r.dataBarHeight, kRSSDataBar, 1, 0};
  // The character count comes from the last checkData, and the count per row is the corrected one,
  // so an odd or too small stored number cannot upset the division.
  const int chars = g->allSymbolCharsNum, perRow = validSymbPerRow();
  // The division rounds up: 14 characters at 4 per row give 17 / 4 = 4 rows. A count of 0, as with
  // no data, still gives one row.
  const int rows = chars > perRow ? (chars + perRow - 1) / perRow : 1;
  // Three separator heights lie between neighbouring rows, so 4 rows add 3 x 3 = 9 of them and a
  // single row adds none.
  return {&r.dataBarHeight, kRSSDataBar, static_cast<double>(rows), 3.0 * (rows - 1) * r.separatorBarHeight};
}

ASErr RSS14Ctrlr::set_dataBarHeight(double* value) {
  // The cases must match those in barRule, or the field would edit one height while the symbol's
  // height is computed from another.
  switch (variantInUse() % 5) {
    case 1: return set_dataBarHeight_Trunc(value);
    case 2: return set_dataBarHeight_Stack(value);
    // The class name in the call selects the base version; without it the override would call
    // itself.
    default: return LinearPageCtrlr::set_dataBarHeight(value);
  }
}

ASErr RSSCtrlr::set_dataBarHeight_Trunc(double* v) {
  // The DataBar index is used directly here, as in the four setters below: these fields are not
  // among the linear limits that limitIndex translates.
  return setLength(v, minV[kRSSTrunc], maxV[kRSSTrunc], &rssParams->dataBarHeight_Trunc, true);
}
ASErr RSSCtrlr::set_dataBarHeight_Stack(double* v) {
  return setLength(v, minV[kRSSStack], maxV[kRSSStack], &rssParams->dataBarHeight_Stack, true);
}
ASErr RSSCtrlr::set_2D_dataBarHeight(double* v) {
  return setLength(v, minV[kRSS2DRow], maxV[kRSS2DRow], &rssParams->_2D_dataBarHeight, true);
}
ASErr RSSCtrlr::set_separatorBarHeight(double* v) {
  return setLength(v, minV[kRSSSeparator], maxV[kRSSSeparator], &rssParams->separatorBarHeight, true);
}
ASErr RSSCtrlr::set_2D_separatorBarHeight(double* v) {
  return setLength(v, minV[kRSS2DSeparator], maxV[kRSS2DSeparator], &rssParams->_2D_separatorBarHeight, true);
}

// ---- texts ----------------------------------------------------------------------

void RSSCtrlr::set_2D_text_f(uint8_t on) { rssParams->_2D_text_f = on; }
void RSSCtrlr::set_concatText_f(uint8_t on) { rssParams->concatText_f = on; }
short RSSCtrlr::set_font2(short index) { return quox::page::storeFontIndex(rssParams->font2, index); }
void RSSCtrlr::set_fontFace2(const unsigned char* pascalName) { quox::page::storeFontFace(rssParams->font2, pascalName); }
void RSSCtrlr::set_fontFormat2(long format) { rssParams->font2.fontFormat = format; }
void RSSCtrlr::set_textAlign2(short index) { rssParams->textAlign2 = index; }
ASErr RSSCtrlr::set_tracking2(double* v) { return setPlain(v, kLimTracking, &rssParams->tracking2); }
ASErr RSSCtrlr::set_tHScale2(double* v) { return setPlain(v, kLimTHScale, &rssParams->tHScale2); }

ASErr RSSCtrlr::set_fontSize2(double* size) {
  const double f = verticalFactor();
  // The size is typed as shown, so the limits are raised by the same vertical factor before
  // comparing. The record keeps the size without that factor, and calcFontSize2 multiplies by it
  // again for display.
  rssParams->font2.fontSize = clampLength(size, minOf(kLimFontSize) * f, maxOf(kLimFontSize) * f, f);
  return kNoErr;
}

double RSSCtrlr::calcFontSize2() {
  rssParams->font2.fontSize = referenceFontSize(&rssParams->font2);
  return rssParams->font2.fontSize * verticalFactor();
}

ASErr RSSCtrlr::setOffset(const ai::UnicodeString& text, unsigned precision, ai::UnicodeString& shown, double& field) {
  // Offsets are kept in points at 100 % and typed as shown at the scale.
  const double s = scaleFactor();
  double points = 0;
  // On an error the stored offset is left alone. The current offset is passed in multiplied by the
  // scale, so it is in the same terms as the typed text.
  if (ASErr err = quox::page::evaluatePosition(text, precision, shown, field * s, &points)) return err;
  // At a scale of 0.5, a typed 10 points is stored as 20. A scale of zero cannot be divided by, so
  // the points are then kept as they are.
  field = s != 0 ? points / s : points;
  return kNoErr;
}

ASErr RSSCtrlr::set_hrzOffset(const ai::UnicodeString& t, unsigned p, ai::UnicodeString& shown) {
  return setOffset(t, p, shown, rssParams->hrzOffset);
}
ASErr RSSCtrlr::set_vrtOffset(const ai::UnicodeString& t, unsigned p, ai::UnicodeString& shown) {
  return setOffset(t, p, shown, rssParams->vrtOffset);
}
ASErr RSSCtrlr::set_hrzOffset2(const ai::UnicodeString& t, unsigned p, ai::UnicodeString& shown) {
  return setOffset(t, p, shown, rssParams->hrzOffset2);
}
ASErr RSSCtrlr::set_vrtOffset2(const ai::UnicodeString& t, unsigned p, ai::UnicodeString& shown) {
  return setOffset(t, p, shown, rssParams->vrtOffset2);
}

// ---- data -----------------------------------------------------------------------

bool RSSCtrlr::checkData(char* cdText) {
  const quox::DataBarCode code = makeupCode(cdText);
  // What the page shows of the check: the texts, and the composite rows and Expanded
  // symbol characters its heights are computed from.
  quox::publishComposedCode(code.typed, code.addon, code.composed);
  // Cleared first so that a variant without a composite does not keep the flag of an earlier one.
  // The row and column counts may keep old values, but compositePart returns 0 before reading them
  // in that case.
  g->CCA_f = 0;
  // The stored variant is read directly here, which works because both data methods replace one
  // that cannot be shown before they call this.
  if (quox::rssHasComposite(kind_, rssParams->version)) {
    const quox::CCCheckOutput& cc = code.component;
    g->CCA_f = cc.cca ? 1 : 0;
    quox::setPStr(g->ccDataStr, cc.ccDataStr);
    g->rowNum_CC = static_cast<int16_t>(cc.size.rows);
    g->columnNum_CC = static_cast<int16_t>(cc.size.columns);
    g->maxCapaBits_CCA = static_cast<int16_t>(cc.cca ? cc.size.capacityBits : 0);
    g->maxCapaCWs_CCB = static_cast<int16_t>(cc.size.dataCodewords);
  }
  // The Expanded bar rule divides this character count into rows, so the data must be checked
  // before the height is computed.
  if (kind_ == quox::RSSKind::Expanded) {
    g->appID_01_f = code.appID01 ? 1 : 0;
    g->allSymbolCharsNum = code.expSymbolChars;
  }
  return static_cast<bool>(code);
}

int RSSCtrlr::get_dataParams(std::span<char> data, std::span<char> cdText, std::span<char> ccData,
                             std::span<char> exceptChars, uint8_t* checkDigitInData) {
  // A variant no menu item shows is taken as not chosen: the previous one is used.
  if (!variantShown(rssParams->version)) rssParams->version = variantInUse();
  dataOut(data);
  quox::setCStr(ccData, quox::pStrView(rssParams->_2D_data));
  exceptOut(exceptChars);
  *checkDigitInData = rssParams->checkDigitInData_f;
  return checkData(CheckTextOut(cdText)) ? 0 : 1;
}

int RSSCtrlr::set_dataParams(std::span<char> data, std::span<char> cdText, std::string_view ccData,
                             std::string_view exceptChars, uint8_t checkDigitInData) {
  // This has to come before the make-up, which works from the record and would otherwise meet a
  // variant the page cannot show.
  if (!variantShown(rssParams->version)) rssParams->version = variantInUse();
  // This is a view into the caller's buffer, not a copy, so it describes the typed text only until
  // dataOut writes to that buffer.
  const std::string_view typedData = quox::cStrView(data);
  dataIn(typedData);
  quox::setPStr(rssParams->_2D_data, ccData);
  exceptIn(exceptChars);
  rssParams->checkDigitInData_f = checkDigitInData;
  const size_t typed = typedData.size();
  // Invalid data returns here with the data field untouched, though the record already holds the
  // new texts.
  if (!checkData(CheckTextOut(cdText))) return 1;
  // Type 1 and Limited send a completed string back only when it is as long as
  // the typed one (the check digit corrected, not added); Expanded always.
  if (kind_ == RSSKind::Expanded || rssParams->data[0] == typed) dataOut(data);
  return 0;
}
