// The postal pages: controllers and views.
#include "barcode_panel/postal_page.h"

#include <cstdio>
#include <set>

#include "barcode_panel/limit_tables.h"
#include "barcode_panel/live_barcode.h"
#include "shell/error_report.h"
#include "foundation/quox_globals.h"
#include "shell/ui_utils.h"

namespace {

using Utils = QUOX5_ZLMUIUtils;
// Connects the postal pages' controls to their records and composes the code anew whenever data is
// read or entered. Each controller opens its page with a record and a matching view; the view's
// controls call back into the controller's setters, which store lengths and offsets at 100 %. The
// shared base handles margins, offsets and the size text, while each kind supplies its own
// composing and size calculation. The scale factor is applied on the way to the screen and taken
// out again on the way back.
constexpr double kPositionLimitPt = 16383;

// To the nearest fourth decimal, as the size text shows it.
double toFourDecimals(double v) {
  // Printing and reading back does the rounding: 25.40004 becomes "25.4000" and then 25.4, which
  // %g later prints without trailing zeros. Both calls follow the same C locale, so the decimal
  // mark written is the one read.
  char text[64];
  std::snprintf(text, sizeof text, "%.4lf", v);
  double r = 0;
  std::sscanf(text, "%lf", &r);
  return r;
}

}  // namespace

// ---- controllers ----------------------------------------------------------------

ASErr PostalCtrlr::set_topMargin(double* v) { return setLength(v, 0, quox::kMaxLengthMM, fields().topMargin); }
ASErr PostalCtrlr::set_bottomMargin(double* v) { return setLength(v, 0, quox::kMaxLengthMM, fields().bottomMargin); }
// Zero is the lower bound, so a bar measure can vanish but never turn negative.
ASErr PostalCtrlr::setBar(double* value, double* field) { return setLength(value, 0, quox::kMaxLengthMM, field); }

void PostalCtrlr::getSymbolSizeInfo(char* text) {
  // Written first so that either early return below leaves the question mark in place. The 144
  // must not exceed the buffer that updateSymbolSize passes.
  std::snprintf(text, 144, "?");
  if (g->composedCodeStr[0] == 0) return;
  const quox::PostalSize size = fullSize();
  // A negative width or height counts as having no size to show.
  if (size.width < 0 || size.height < 0) return;
  // fullSize gives measures at 100 %: 80 by 10 at a scale of 0.5 is shown as "40 x 5".
  std::snprintf(text, 144, "%g x %g", toFourDecimals(size.width * scaleFactor()),
                toFourDecimals(size.height * scaleFactor()));
}

ASErr PostalCtrlr::setPosition(const ai::UnicodeString& text, unsigned int precision, ai::UnicodeString& shown,
                               double* field) {
  // The evaluator works on the offset as shown at the scale, so the limits hold for the shown
  // value too. At a scale of 0.5, a stored 20 goes in as 10, and an entry worth 30 points is
  // stored as 60.
  double value = *field * scaleFactor();
  const ASErr err = evaluateExpression(text, static_cast<ai_int16>(precision), shown, &value, -kPositionLimitPt,
                                       kPositionLimitPt);
  if (err) return err;  // what could not be evaluated changes nothing
  *field = value / scaleFactor();
  return kNoErr;
}

ASErr PostalCtrlr::set_textHrzPos(const ai::UnicodeString& text, unsigned int precision, ai::UnicodeString& shown) {
  return setPosition(text, precision, shown, textHrzPos());
}
ASErr PostalCtrlr::set_textVrtPos(const ai::UnicodeString& text, unsigned int precision, ai::UnicodeString& shown) {
  return setPosition(text, precision, shown, textVrtPos());
}

// The new view is handed over to openPage together with the record pointer, which the view's
// loadView later reads to reach the bar fields.
POSTCtrlr::POSTCtrlr(ai_int16 kind, void** slot) {
  openPage(kind, slot, postParams, std::make_unique<BarcodeQUOX5_POSTViewController>());
}
// Reading the data also composes the code again from the record, so the check text and the result
// match the values now stored.
int POSTCtrlr::get_dataParams(std::span<char> data, std::span<char> cdText) {
  dataOut(data);
  return quox::page::keepCode(quox::makeupCode_POST(postParams, CheckTextOut(cdText)));
}
int POSTCtrlr::set_dataParams(const char* data, std::span<char> cdText) {
  // The data has to be in the record first, because makeupCode_POST is given the record and not
  // the text.
  dataIn(data);
  return quox::page::keepCode(quox::makeupCode_POST(postParams, CheckTextOut(cdText)));
}
quox::PostalSize POSTCtrlr::fullSize() const { return quox::calcFullSize_POST(postParams); }

PostNetCtrlr::PostNetCtrlr(ai_int16 kind, void** slot) {
  openPage(kind, slot, postNetParams, std::make_unique<BarcodeQUOX5_PostNetViewController>());
}
int PostNetCtrlr::get_dataParams(std::span<char> data, std::span<char> cdText) {
  dataOut(data);
  return quox::page::keepCode(quox::makeupCode_PostNet(postNetParams, CheckTextOut(cdText)));
}
int PostNetCtrlr::set_dataParams(const char* data, std::span<char> cdText) {
  dataIn(data);
  return quox::page::keepCode(quox::makeupCode_PostNet(postNetParams, CheckTextOut(cdText)));
}
// A ratio has no length to scale, so it bypasses setBar and is stored as typed within the limits;
// its control is added with Shown::Plain to match.
ASErr PostNetCtrlr::set_SBWidthRatio(double* v) { return setPlain(v, 0, quox::kMaxLengthMM, &postNetParams->SBWidthRatio); }
quox::PostalSize PostNetCtrlr::fullSize() const {
  // Unlike the Japan Post size, which comes from the record alone, this one also needs the code
  // now shown.
  return quox::calcFullSize_PostNet(postNetParams, quox::pageShownCode().code);
}

QUOX4PanelCtrlr* makePOSTCtrlr(ai_int16 kind, void** slot) { return pageOrNothing(new POSTCtrlr(kind, slot)); }
QUOX4PanelCtrlr* makePostNetCtrlr(ai_int16 kind, void** slot) {
  return pageOrNothing(new PostNetCtrlr(kind, slot));
}

// ---- views ----------------------------------------------------------------------

bool PostalPageView::hasControl(const std::string& id) const {
  // Ids of controls that the postal pages do without. Any id not listed is answered with true, so
  // a control newly added to the linear pages appears here too unless it is named in this set.
  static const std::set<std::string> kNone = {"centerMargin", "heightKind",     "height",      "dataBarHeight",
                                              "bearerBarStyle", "bearerBarWidth", "baseLinePos", "roundCap_f",
                                              "width",          "calcFontSize",   "scaleByWidthBtn"};
  return kNone.count(id) == 0;
}

void PostalPageView::loadView() {
  LinearPageView::loadView();
  heightWidth = addField("heightWidth");
  // Display only: updateSymbolSize fills it from the controller.
  heightWidth->setEditable(false);
  // The typed text goes to the controller unparsed, since it may be an expression; the controller
  // evaluates it and hands back the text to show.
  bindPosition(textHrzPos, textHrzPosStepper, "textHrzPos",
               [this](const ai::UnicodeString& t, unsigned p, ai::UnicodeString& shown) {
                 return postal()->set_textHrzPos(t, p, shown);
               });
  bindPosition(textVrtPos, textVrtPosStepper, "textVrtPos",
               [this](const ai::UnicodeString& t, unsigned p, ai::UnicodeString& shown) {
                 return postal()->set_textVrtPos(t, p, shown);
               });
}

void PostalPageView::addBar(ui::TextField*& field, ui::Stepper*& stepper, const std::string& id,
                            std::function<void(double*)> setter, const double* stored, Shown shown) {
  addNumber(field, stepper, id, std::move(setter), stored, shown, true, 0.01);
}

void PostalPageView::updateSymbolSize() {
  // Same size as the limit getSymbolSizeInfo writes within; change both together.
  char text[144] = {};
  postal()->getSymbolSizeInfo(text);
  heightWidth->setStringValue(text);
}

void PostalPageView::updateScalingValueItems() {
  LinearPageView::updateScalingValueItems();
  // The record keeps the offsets at 100 %, so both fields must be worked out again whenever the
  // scale changes.
  const double s = postal()->scaleFactor();
  Utils::storeValueWithDocRulerUnits(*postal()->textHrzPos() * s, 4, textHrzPos, textHrzPosStepper);
  Utils::storeValueWithDocRulerUnits(*postal()->textVrtPos() * s, 4, textVrtPos, textVrtPosStepper);
}

void PostalPageView::sendData() {
  PageData d;
  showTexts(d, postal()->get_dataParams(d.data, d.check));
}

void PostalPageView::dataAction(ui::Control*) {
  PageData d;
  // The order matters: the typed texts are collected into d, then stored and composed, and
  // dataDone gets the result along with the check text.
  takeTexts(d, 252);
  dataDone(d, postal()->set_dataParams(d.data, d.check));
}

void BarcodeQUOX5_POSTViewController::loadView() {
  PostalPageView::loadView();
  // POSTCtrlr creates this view itself, which is why the cast holds. The setters below capture the
  // controller pointer, so the controller must outlive these controls.
  auto* c = static_cast<POSTCtrlr*>(fBarcode);
  quox::_Params_POST_* r = c->postParams;
  addBar(barWidth, barWidthStepper, "barWidth", [c](double* v) { c->set_barWidth(v); }, &r->barWidth);
  addBar(barPitch, barPitchStepper, "barPitch", [c](double* v) { c->set_barPitch(v); }, &r->barPitch);
  addBar(longBarHeight, longBarHeightStepper, "longBarHeight", [c](double* v) { c->set_longBarHeight(v); },
         &r->longBarHeight);
  addBar(timingBarHeight, timingBarHeightStepper, "timingBarHeight", [c](double* v) { c->set_timingBarHeight(v); },
         &r->timingBarHeight);
}

void BarcodeQUOX5_PostNetViewController::loadView() {
  PostalPageView::loadView();
  auto* c = static_cast<PostNetCtrlr*>(fBarcode);
  quox::_Params_PostNet_* r = c->postNetParams;
  addBar(barWidth, barWidthStepper, "barWidth", [c](double* v) { c->set_barWidth(v); }, &r->barWidth);
  // Shown::Plain keeps the scale out of the displayed ratio, whereas the three bar lengths use the
  // scaled default.
  addBar(SBWidthRatio, SBWidthRatioStepper, "SBWidthRatio", [c](double* v) { c->set_SBWidthRatio(v); },
         &r->SBWidthRatio, Shown::Plain);
  addBar(fullBarHeight, fullBarHeightStepper, "fullBarHeight", [c](double* v) { c->set_fullBarHeight(v); },
         &r->fullBarHeight);
  addBar(halfBarHeight, halfBarHeightStepper, "halfBarHeight", [c](double* v) { c->set_halfBarHeight(v); },
         &r->halfBarHeight);
}
