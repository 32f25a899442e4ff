// The PDF417 page: controller and view.
#include "barcode_panel/pdf417_page.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "barcode_panel/limit_tables.h"
#include "barcode_panel/page_messages.h"
#include "foundation/ocr_font.h"
#include "foundation/pstring.h"
#include "foundation/quox_globals.h"
#include "host/sdk/AIUser.h"
#include "shell/error_report.h"
#include "shell/ui_utils.h"
#include "symbologies/matrix2d/pdf417_data.h"

using quox::page::message;
using quox::page::PageMessage;

namespace {

using Utils = QUOX5_ZLMUIUtils;
using namespace quox::page2d;
using R = quox::_Params_PDF417_;

constexpr double kWidthAdjustLimitPDF417 = 1000;

long clampCount(long v, long lo, long hi) { return v < lo ? lo : v > hi ? hi : v; }
long magnitude(long v) { return v < 0 ? -v : v; }

// A scheme no menu item shows is taken as automatic.
void menuValuesOf(R& r) {
  // The menu shows a scheme at index scheme + 2, so a value outside the known ones would select a
  // wrong item or none. The separator's index 1 would give -1, which is also turned into automatic
  // here.
  if (r.encodingScheme != quox::kAutomaticScheme_PDF417 &&
      (r.encodingScheme < quox::kTextScheme_PDF417 || r.encodingScheme > quox::kNumericScheme_PDF417))
    r.encodingScheme = quox::kAutomaticScheme_PDF417;
}

}  // namespace

// ---- controller -------------------------------------------------------------------

PDF417Ctrlr::PDF417Ctrlr(ai_int16 kind, void** slot) {
  widthAdjustLimit_ = kWidthAdjustLimitPDF417;
  openPage(kind, slot, pdfParams, std::make_unique<BarcodeQUOX5_PDF417ViewController>());
}

// The question comes up only when the switch goes from off to on. A "no" returns 0 with the record
// unchanged; switching off, or setting it on again, asks nothing and returns 1.
int PDF417Ctrlr::set_compactPDF417_f(uint8_t on) {
  if (on && !pdfParams->compactPDF417_f && !sAIUser->YesNoAlert(message(PageMessage::CompactPDF417Question)))
    return 0;
  pdfParams->compactPDF417_f = on ? 1 : 0;
  return 1;
}

// A negative value in the record means automatic. These three setters leave the applied counts
// alone, so the page can go on showing the last ones until the data is checked again.
void PDF417Ctrlr::set_symbolRowMin_f() { pdfParams->symbolRowCount = -1; }
void PDF417Ctrlr::set_symbolColumnMin_f() { pdfParams->symbolColumnCount = -1; }
void PDF417Ctrlr::set_errorLevelAuto_f() { pdfParams->errorLevel = quox::kAutomaticLevel_PDF417; }

// Returns 0 when a fixed count was stored and -1 when nothing changed or the count became
// automatic; the sign of *rows tells those two apart. force skips the comparison with the count in
// use, which automaticAction needs to turn a shown count into a fixed one.
int PDF417Ctrlr::set_symbolRowCount(long* rows, uint8_t force) {
  if (!force && *rows == pdfParams->appliedRowCount) return -1;
  // Zero counts as a fixed request. The clamped count is written back for the field: 0 and 2
  // become 3, and 100 becomes 90.
  if (*rows >= 0) {
    *rows = clampCount(*rows, 3, 90);
    pdfParams->symbolRowCount = pdfParams->appliedRowCount = static_cast<int16_t>(*rows);
    return 0;
  }
  // Automatic: the count last shown stays the one in use until the next check.
  const auto shown = static_cast<int16_t>(clampCount(magnitude(*rows), 3, 90));
  // The automatic row count keeps the shown count as its magnitude: -12 stores -12 with 12
  // applied, and -1 stores -3 with 3 applied.
  pdfParams->symbolRowCount = static_cast<int16_t>(-shown);
  pdfParams->appliedRowCount = shown;
  return -1;
}

// Works like the row count but within 1 to 30, and automatic is stored as plain -1 without the
// shown count in it.
int PDF417Ctrlr::set_symbolColumnCount(long* columns, uint8_t force) {
  if (!force && *columns == pdfParams->appliedColumnCount) return -1;
  if (*columns >= 0) {
    *columns = clampCount(*columns, 1, 30);
    pdfParams->symbolColumnCount = pdfParams->appliedColumnCount = static_cast<int16_t>(*columns);
    return 0;
  }
  pdfParams->symbolColumnCount = -1;
  pdfParams->appliedColumnCount = static_cast<int16_t>(clampCount(magnitude(*columns), 1, 30));
  return -1;
}

int PDF417Ctrlr::set_errorLevel(long* level, uint8_t force) {
  if (!force && *level == pdfParams->appliedErrorLevel) return -1;
  // Only the automatic value itself selects automatic; any other negative level is clamped to 0
  // below. Unlike the row and column setters, this one does not touch the applied level.
  if (*level == quox::kAutomaticLevel_PDF417) {
    pdfParams->errorLevel = quox::kAutomaticLevel_PDF417;
    return -1;
  }
  *level = clampCount(*level, 0, quox::kMaxErrorLevel_PDF417);
  pdfParams->errorLevel = static_cast<int16_t>(*level);
  return 0;
}

ASErr PDF417Ctrlr::set_moduleWidth(const ai::UnicodeString& text, unsigned precision, ai::UnicodeString& shown) {
  // The typed text is evaluated against the present width, and the record changes only if the
  // evaluation succeeds.
  double v = pdfParams->moduleWidth;
  if (ASErr err = evaluateExpression(text, static_cast<ai_int16>(precision), shown, &v, 0, kModuleSizeLimitPt))
    return err;
  pdfParams->moduleWidth = v;
  return kNoErr;
}

// A negative moduleHeight means that the height follows the width. The size text, the height field
// and the evaluation of a typed height all go through here, so each sees the real height: 3 points
// for a module 1 point wide.
double PDF417Ctrlr::rowHeight() const {
  return pdfParams->moduleHeight >= 0 ? pdfParams->moduleHeight : 3 * pdfParams->moduleWidth;
}

ASErr PDF417Ctrlr::set_moduleHeight(const ai::UnicodeString& text, unsigned precision, ai::UnicodeString& shown) {
  // Starts from the effective height, so an entry is evaluated correctly even while the record
  // holds the negative mark.
  double v = rowHeight();
  if (ASErr err = evaluateExpression(text, static_cast<ai_int16>(precision), shown, &v, 0, kModuleSizeLimitPt))
    return err;
  // A result within 0.0001 point of three times the width is not stored, so a height that follows
  // the width goes on following it: with a width of 1, typing 3 returns -1.
  if (std::fabs(v - 3 * pdfParams->moduleWidth) < 0.0001) return -1;
  pdfParams->moduleHeight = v;
  return kNoErr;
}

void PDF417Ctrlr::set_moduleHeight(uint8_t followWidth) {
  // Without following, the height is fixed at the present three times the width, so the symbol
  // keeps its look until one of the two is changed.
  pdfParams->moduleHeight = followWidth ? -1 : 3 * pdfParams->moduleWidth;
}

ASErr PDF417Ctrlr::set_hQZModuleCount(double* modules) {
  // Quiet zones are whole numbers of modules from 2 to 10000. The corrected count goes back
  // through the pointer for the page to show.
  pdfParams->hQZModuleCount = roundedCount(modules, 2, 10000);
  return kNoErr;
}

ASErr PDF417Ctrlr::set_vQZModuleCount(double* modules) {
  pdfParams->vQZModuleCount = roundedCount(modules, 2, 10000);
  return kNoErr;
}

// The one place where the data is made into a code: both get_dataParams and set_dataParams end up
// here. The ready mark is published before the result is tested, so a failure updates it as well.
bool PDF417Ctrlr::check(std::span<char> capacityInfo) {
  const quox::PDF417Code code = quox::makeupCode_PDF417(pdfParams);
  quox::page2d::publishReadyMark(code.ready);
  if (!code) {
    quox::setCStr(capacityInfo, "?");
    return false;
  }
  // The ratio is rounded to three places before it becomes a percentage: 0.87654 gives 0.877 and
  // is shown as 87.7 %.
  const double rounded = std::round(double(code.encoded.fillRatio) * 1000) / 1000;
  std::snprintf(capacityInfo.data(), capacityInfo.size(), " %.1f %% （列数 x 行数: %d x %d）", rounded * 100,
                code.encoded.appliedColumnCount, code.encoded.appliedRowCount);
  return true;
}

int PDF417Ctrlr::get_dataParams(UIItemVal_PDF417* v) {
  R& r = *pdfParams;
  // Must come before the menu index is worked out below, so that an unknown scheme arrives there
  // as automatic.
  menuValuesOf(r);
  const bool valid = check(v->capacityInfo);
  v->symbolRowMin_f = r.symbolRowCount < 0;
  // An automatic count is not copied, so v keeps the number it had; the page shows the applied
  // count in that case.
  if (r.symbolRowCount >= 0) v->symbolRowCount = r.symbolRowCount;
  v->symbolColumnMin_f = r.symbolColumnCount < 0;
  if (r.symbolColumnCount >= 0) v->symbolColumnCount = r.symbolColumnCount;
  v->errorLevelAuto_f = r.errorLevel < 0;
  if (r.errorLevel >= 0) v->errorLevel = r.errorLevel;
  // The menu has 自動 at 0 and a separator at 1, so the schemes start at item 2: a stored 0 selects
  // テキスト. set_dataParams subtracts the same 2.
  v->encodingScheme = static_cast<short>(r.encodingScheme + 2);
  quox::setCStr(v->data, quox::cStrView(r.data));
  quox::setCStr(v->exceptChars, quox::cStrView(r.exceptChars));
  return valid ? 0 : 1;
}

int PDF417Ctrlr::set_dataParams(UIItemVal_PDF417* v, uint8_t* converted) {
  R& r = *pdfParams;
  // The conversion works on a copy, so a refused text leaves the record exactly as it was, which
  // refusedEdit relies on when it shows the record again.
  std::string data(v->data);
  bool rewrote = false;
  if (!descriptorsWithin(data, kMaxDataPDF417, quox::checkNonPrintCharIn_PDF417,
                         [](char* t, int16_t h, size_t size) { return quox::ctrlCodeToDescriptor_PDF417(t, h, size); },
                         &rewrote))
    return kDataRefused2D;
  // Data, scheme and except characters are all stored before check runs, because the check reads
  // the record and not v. The counts and the level in v are not stored here; they have their own
  // setters.
  quox::setCStr(r.data, data);
  r.encodingScheme = static_cast<int16_t>(v->encodingScheme - 2);
  quox::setCStr(r.exceptChars, quox::cStrView(v->exceptChars));
  menuValuesOf(r);
  *converted = rewrote ? 1 : 0;
  // v takes the text back only if it was rewritten, which is also when finishEdit replaces what
  // the view shows.
  if (rewrote) quox::setCStr(v->data, data);
  return check(v->capacityInfo) ? 0 : 1;
}

void PDF417Ctrlr::getSymbolSizeInfo(char* text, size_t size) {
  const R& r = *pdfParams;
  const int c = r.appliedColumnCount, rows = r.appliedRowCount;
  // Without at least one column and one row in use there is no size to give; -1 for both sides
  // says so to sizeText.
  if (c < 1 || rows < 1) {
    sizeText(-1, -1, text, size);
    return;
  }
  const double x = r.moduleWidth;
  // Start and stop patterns with both row indicators; compact drops the right
  // indicator and ends with a one-module stop bar.
  const double modules = 17.0 * c + (r.compactPDF417_f ? 35 : 69) + 2.0 * r.hQZModuleCount;
  // With 3 columns, a quiet zone of 2 and modules 1 point wide, the width is 51 + 69 + 4 = 124
  // points, or 90 when compact. Ten rows 3 points high with a quiet zone of 2 give 34 points: the
  // vertical quiet zone too is measured in module widths, not in row heights.
  sizeText(modules * x, rows * rowHeight() + 2.0 * r.vQZModuleCount * x, text, size);
}

QUOX4PanelCtrlr* makePDF417Ctrlr(ai_int16 kind, void** slot) { return pageOrNothing(new PDF417Ctrlr(kind, slot)); }

// ---- view -------------------------------------------------------------------------

UIItemVal_PDF417 BarcodeQUOX5_PDF417ViewController::values;

// Builds one group of automatic box, field and stepper. The outlets in c refer to the view's own
// members, so the assignments here fill symbolRowCount and the others, and the copies of c kept by
// the actions use those same controls.
void BarcodeQUOX5_PDF417ViewController::addCount(const Count& c, const std::string& id, const std::string& title) {
  c.automatic = addCheck(id + "Auto", title);
  c.automatic->setAction([this, c](ui::Control*) { automaticAction(c); });
  c.field = addField(id);
  c.stepper = addStepper(id + "Stepper");
  auto act = [this, c](ui::Control* sender) { countAction(c, sender); };
  c.field->setAction(act);
  c.stepper->setAction(act);
}

void BarcodeQUOX5_PDF417ViewController::loadView() {
  Page2DView::loadView();
  compactPDF417_f = addCheck("compactPDF417_f", "コンパクトPDF417");
  compactPDF417_f->setAction([this](ui::Control*) { compactAction(); });
  addCount({symbolRowMin_f, symbolRowCount, symbolRowCountStepper, &PDF417Ctrlr::set_symbolRowCount,
            &PDF417Ctrlr::set_symbolRowMin_f},
           "symbolRowCount", "行数 自動");
  addCount({symbolColumnMin_f, symbolColumnCount, symbolColumnCountStepper, &PDF417Ctrlr::set_symbolColumnCount,
            &PDF417Ctrlr::set_symbolColumnMin_f},
           "symbolColumnCount", "列数 自動");
  addCount({errorLevelAuto_f, errorLevel, errorLevelStepper, &PDF417Ctrlr::set_errorLevel,
            &PDF417Ctrlr::set_errorLevelAuto_f},
           "errorLevel", "誤り訂正レベル 自動");
  // Identifiers of the outlets' own names for the automatic boxes.
  symbolRowMin_f->setIdentifier("symbolRowMin_f");
  symbolColumnMin_f->setIdentifier("symbolColumnMin_f");
  errorLevelAuto_f->setIdentifier("errorLevelAuto_f");
  encodingScheme = addPopUp("encodingScheme", {"自動"});
  // The separator takes index 1, and the + 2 and - 2 between menu index and scheme depend on it.
  encodingScheme->addSeparatorItem();
  encodingScheme->addItems({"テキスト", "バイト", "数字"});
  encodingScheme->setAction([this](ui::Control* sender) { dataAction(sender); });
  addExceptChars();
  addLatin1Menu();
  moduleWidth = addField("moduleWidth");
  moduleWidthStepper = addStepper("moduleWidthStepper");
  // Field and stepper share one action; the sender decides which of them the new value is read
  // from.
  for (ui::Control* c : {static_cast<ui::Control*>(moduleWidth), static_cast<ui::Control*>(moduleWidthStepper)})
    c->setAction([this](ui::Control* sender) { moduleWidthAction(sender); });
  syncWithWidth_f = addCheck("syncWithWidth_f", "高さ = 幅 x 3");
  syncWithWidth_f->setAction([this](ui::Control*) { syncWithWidthAction(); });
  moduleHeight = addField("moduleHeight");
  moduleHeightStepper = addStepper("moduleHeightStepper");
  for (ui::Control* c : {static_cast<ui::Control*>(moduleHeight), static_cast<ui::Control*>(moduleHeightStepper)})
    c->setAction([this](ui::Control* sender) { moduleHeightAction(sender); });
  // Shared by both quiet zones. The setter corrects v, and the corrected count goes to field and
  // stepper: typing 1 shows 2. The actions below hold a copy, since this local is gone once
  // loadView returns.
  auto quietZone = [this](ui::Control* sender, ASErr (PDF417Ctrlr::*set)(double*), ui::TextField* f, ui::Stepper* s) {
    double v = sender->doubleValue();
    (ctrlr()->*set)(&v);
    Utils::storeLongValue(static_cast<long>(v), f, s);
    updateSymbolSize();
    liveUpdate();
  };
  hQZModuleCount = addField("hQZModuleCount");
  hQZModuleCountStepper = addStepper("hQZModuleCountStepper");
  vQZModuleCount = addField("vQZModuleCount");
  vQZModuleCountStepper = addStepper("vQZModuleCountStepper");
  for (ui::Control* c : {static_cast<ui::Control*>(hQZModuleCount), static_cast<ui::Control*>(hQZModuleCountStepper)})
    c->setAction([this, quietZone](ui::Control* s) {
      quietZone(s, &PDF417Ctrlr::set_hQZModuleCount, hQZModuleCount, hQZModuleCountStepper);
    });
  for (ui::Control* c : {static_cast<ui::Control*>(vQZModuleCount), static_cast<ui::Control*>(vQZModuleCountStepper)})
    c->setAction([this, quietZone](ui::Control* s) {
      quietZone(s, &PDF417Ctrlr::set_vQZModuleCount, vQZModuleCount, vQZModuleCountStepper);
    });
}

// The ids must match those given to the fields and boxes in loadView. A field without an automatic
// box gives null.
const char* BarcodeQUOX5_PDF417ViewController::automaticBoxOf(const std::string& fieldId) const {
  static const std::pair<const char*, const char*> kBoxes[] = {
      {"symbolRowCount", "symbolRowMin_f"}, {"symbolColumnCount", "symbolColumnMin_f"}, {"errorLevel", "errorLevelAuto_f"}};
  for (const auto& [field, box] : kBoxes)
    if (fieldId == field) return box;
  return nullptr;
}

void BarcodeQUOX5_PDF417ViewController::awakeFromNib() {
  Page2DView::awakeFromNib();
  // The steppers get no narrow range of their own; limits such as 3 to 90 rows are applied by the
  // controller's setters, which hand the corrected count back.
  for (ui::Stepper* s : {symbolRowCountStepper, symbolColumnCountStepper, errorLevelStepper, hQZModuleCountStepper,
                         vQZModuleCountStepper})
    Utils::validateStepper(s, -kUnboundedStep, kUnboundedStep, 1);
  Utils::validateStepper(moduleWidthStepper, -kUnboundedStep, kUnboundedStep, 0.1);
  Utils::validateStepper(moduleHeightStepper, -kUnboundedStep, kUnboundedStep, 0.1);
}

void BarcodeQUOX5_PDF417ViewController::updateSymbolSize() {
  Page2DView::updateSymbolSize();
  Utils::updateIncrementStepper(moduleWidthStepper, g->rulerUnits);
  Utils::updateIncrementStepper(moduleHeightStepper, g->rulerUnits);
}

void BarcodeQUOX5_PDF417ViewController::updateCheckedUIItems() {
  const R& r = *ctrlr()->pdfParams;
  // With the box ticked the count in use is shown, otherwise the stored one; a negative value
  // leaves the field as it is. The boxes must be set and the data checked before this runs.
  auto show = [](ui::Button* box, short applied, short wanted, ui::TextField* f, ui::Stepper* s) {
    const short v = isOn(box) ? applied : wanted;
    if (v >= 0) Utils::storeLongValue(v, f, s);
  };
  show(symbolRowMin_f, r.appliedRowCount, r.symbolRowCount, symbolRowCount, symbolRowCountStepper);
  show(symbolColumnMin_f, r.appliedColumnCount, r.symbolColumnCount, symbolColumnCount, symbolColumnCountStepper);
  show(errorLevelAuto_f, r.appliedErrorLevel, r.errorLevel, errorLevel, errorLevelStepper);
}

void BarcodeQUOX5_PDF417ViewController::sendData() {
  // This also checks the data again, so the applied counts and the capacity text below belong to
  // the record being shown. The automatic boxes come next because updateCheckedUIItems reads them
  // at the end.
  const int invalid = ctrlr()->get_dataParams(&values);
  symbolRowMin_f->setState(values.symbolRowMin_f ? 1 : 0);
  symbolColumnMin_f->setState(values.symbolColumnMin_f ? 1 : 0);
  errorLevelAuto_f->setState(values.errorLevelAuto_f ? 1 : 0);
  encodingScheme->selectItemAtIndex(values.encodingScheme);
  showData(values.data);
  showExceptChars(values.exceptChars, true);
  showResult(values.capacityInfo, invalid == 0);
  updateCheckedUIItems();
}

void BarcodeQUOX5_PDF417ViewController::showModuleHeight() {
  const R& r = *ctrlr()->pdfParams;
  // Shows the effective height even while it follows the width, so the field never displays the
  // negative mark.
  Utils::storeValueWithDocRulerUnits(ctrlr()->rowHeight(), 4, moduleHeight, moduleHeightStepper);
  syncWithWidth_f->setState(r.moduleHeight < 0 ? 1 : 0);
}

void BarcodeQUOX5_PDF417ViewController::sendParameters() {
  Page2DView::sendParameters();
  const R& r = *ctrlr()->pdfParams;
  // The font is resolved before showCommonValues selects it and shows its size.
  quox::setDefaultFont(page2D()->fields().font, 0, false);
  compactPDF417_f->setState(r.compactPDF417_f ? 1 : 0);
  sendData();
  Utils::storeValueWithDocRulerUnits(r.moduleWidth, 4, moduleWidth, moduleWidthStepper);
  showModuleHeight();
  Utils::storeNoUintsValue(r.hQZModuleCount, hQZModuleCount, hQZModuleCountStepper);
  Utils::storeNoUintsValue(r.vQZModuleCount, vQZModuleCount, vQZModuleCountStepper);
  showCommonValues();
}

void BarcodeQUOX5_PDF417ViewController::dataAction(ui::Control* sender) {
  endEditingUnlessText(sender);
  // The view already shows the earlier data again, so nothing is sent to the controller and the
  // live update is told that there is no valid edit.
  if (!readData(values.data)) return dataLiveUpdate(false);
  values.symbolRowMin_f = isOn(symbolRowMin_f);
  // The value is brought into the range of short first, since converting a double outside it is
  // undefined.
  values.symbolRowCount = static_cast<short>(quox::clampValue(symbolRowCount->doubleValue(), -32768, 32767));
  values.symbolColumnMin_f = isOn(symbolColumnMin_f);
  values.symbolColumnCount = static_cast<short>(quox::clampValue(symbolColumnCount->doubleValue(), -32768, 32767));
  values.errorLevelAuto_f = isOn(errorLevelAuto_f);
  values.errorLevel = static_cast<short>(quox::clampValue(errorLevel->doubleValue(), -32768, 32767));
  values.encodingScheme = static_cast<short>(encodingScheme->indexOfSelectedItem());
  readExceptChars(values.exceptChars);
  uint8_t converted = 0;
  const int result = ctrlr()->set_dataParams(&values, &converted);
  // On a refusal sendData has already put the record's values back, so the steps below, which
  // would show the refused ones, are skipped.
  if (refusedEdit(result)) return;
  showExceptChars(values.exceptChars, true);
  // Needs the check made by set_dataParams, as new data can change the automatic counts.
  updateCheckedUIItems();
  finishEdit(converted, values.data, values.capacityInfo, result);
}

// Ticking the box makes the count automatic, and clearing it fixes the number in the field. With
// 12 rows shown, ticking sends -12 and clearing sends 12. Both are forced, because 12 may already
// be the count in use and would otherwise be ignored. The data is checked again in either case.
void BarcodeQUOX5_PDF417ViewController::automaticAction(const Count& c) {
  killFocus();
  long v = static_cast<long>(quox::clampValue(c.field->doubleValue(), -1e6, 1e6));
  if (isOn(c.automatic)) {
    (ctrlr()->*c.setAutomatic)();
    // The error level has no count to keep; rows and columns keep the last shown one.
    if (c.set == &PDF417Ctrlr::set_errorLevel) return dataAction(c.automatic);
    v = -magnitude(v);
  }
  (ctrlr()->*c.set)(&v, 1);
  dataAction(c.automatic);
}

void BarcodeQUOX5_PDF417ViewController::countAction(const Count& c, ui::Control* sender) {
  long v = static_cast<long>(quox::clampValue(sender->doubleValue(), -1e6, 1e6));
  // Without force, a number equal to the count in use changes nothing. A nonzero result has two
  // meanings, which the sign of v separates below.
  if ((ctrlr()->*c.set)(&v, 0) != 0) {
    if (v >= 0) return;  // the count already in use
    // A negative count means automatic: the box says so and the data is checked again.
    c.automatic->setState(1);
    dataAction(sender);
    return;
  }
  // A typed number ends the automatic choice. The field gets the clamped count, so typing 100 rows
  // shows 90.
  c.automatic->setState(0);
  Utils::storeLongValue(v, c.field, c.stepper);
  updateSymbolSize();
  dataAction(sender);
}

void BarcodeQUOX5_PDF417ViewController::compactAction() {
  killFocus();
  // Zero comes back only when the user declined to switch it on, so clearing the box restores what
  // the record holds.
  if (!ctrlr()->set_compactPDF417_f(isOn(compactPDF417_f))) {
    compactPDF417_f->setState(0);
    return;
  }
  updateSymbolSize();
  liveUpdate();
}

void BarcodeQUOX5_PDF417ViewController::syncWithWidthAction() {
  killFocus();
  // Clearing the box fixes the height it already had, so the symbol looks the same and needs no
  // update. Ticking it can change the height, hence the refresh further down.
  if (!isOn(syncWithWidth_f)) {
    ctrlr()->set_moduleHeight(uint8_t{0});
    return;
  }
  ctrlr()->set_moduleHeight(uint8_t{1});
  showModuleHeight();
  updateSymbolSize();
  liveUpdate();
}

void BarcodeQUOX5_PDF417ViewController::moduleWidthAction(ui::Control* sender) {
  char text[127] = {};
  readField(sender, text, 126);
  ai::UnicodeString shown;
  if (ctrlr()->set_moduleWidth(ai::UnicodeString(text), 4, shown)) return;
  Utils::storeAIUnicodeString(shown, moduleWidth, moduleWidthStepper);
  // A height that follows has changed with the width: going from 1 to 1.2 makes it 3.6.
  // syncWithWidthAction shows it and does the size and live updates itself, so returning here
  // avoids doing them twice.
  if (isOn(syncWithWidth_f)) return syncWithWidthAction();
  updateSymbolSize();
  liveUpdate();
}

void BarcodeQUOX5_PDF417ViewController::moduleHeightAction(ui::Control* sender) {
  char text[127] = {};
  readField(sender, text, 126);
  ai::UnicodeString shown;
  const ASErr err = ctrlr()->set_moduleHeight(ai::UnicodeString(text), 4, shown);
  // Shown before the status is tested, because a height equal to three times the width returns -1
  // and its formatted text is still wanted in the field.
  Utils::storeAIUnicodeString(shown, moduleHeight, moduleHeightStepper);
  if (err) return;
  // A height of its own was stored, so it no longer follows the width.
  syncWithWidth_f->setState(0);
  updateSymbolSize();
  liveUpdate();
}
