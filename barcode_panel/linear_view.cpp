// The shared linear page view: its own controls, refresh and data helpers.
#include "barcode_panel/linear_view.h"

#include <cstring>

#include "foundation/ocr_font.h"
#include "foundation/pstring.h"
#include "foundation/quox_globals.h"
#include "shell/ui_utils.h"
#include "symbologies/linear/linear_common.h"

namespace {

using Utils = QUOX5_ZLMUIUtils;

}  // namespace

// ---- building -------------------------------------------------------------------

void LinearPageView::loadView() {
  BarcodeQUOX5_BarcodeViewController::loadView();
  data = addField("data");
  data->setAction([this](ui::Control* sender) { dataAction(sender); });
  checkDigit = addField("checkDigit");
  checkDigit->setEditable(false);
  text_f = addCheck("text_f", "文字を付加");
  text_f->setAction([this](ui::Control*) {
    killFocus();
    linear()->set_text_f(isOn(text_f));
    liveUpdate();
  });
  for (ui::Control* c : {static_cast<ui::Control*>(height), static_cast<ui::Control*>(heightStepper)})
    if (c) c->setAction([this](ui::Control* sender) { symbolHeightAction(sender); });
}

void LinearPageView::awakeFromNib() {
  BarcodeQUOX5_BarcodeViewController::awakeFromNib();
  for (const OwnNumber& n : numbers_) Utils::validateStepper(n.stepper, -kUnboundedStep, kUnboundedStep, n.increment);
  if (impCtrlCode) impCtrlCode->setEnabled(true);
}

void LinearPageView::addExceptChars() {
  exceptChars = addField("exceptChars");
  exceptChars->setAction([this](ui::Control* sender) { dataAction(sender); });
  exceptSpaceIn = addLabel("exceptSpaceIn", "スペースを含む");
  exceptSpaceIn->setHidden(true);
  nextY_ += 20;
}

void LinearPageView::addCheckDigitChoice(const std::vector<std::string>& options,
                                         const std::vector<std::string>& methods) {
  CDOption = root_->add<ui::RadioMatrix>();
  CDOption->setIdentifier("CDOption");
  CDOption->addItems(options);
  CDOption->selectCellAtRow(0);
  CDOption->setAction([this](ui::Control* sender) { dataAction(sender); });
  CDMethodLabel = addLabel("CDMethodLabel", "チェックデジット計算方式");
  nextY_ += 20;
  CDMethod = addPopUp("CDMethod", methods);
  CDMethod->setAction([this](ui::Control* sender) { dataAction(sender); });
}

ui::PopUpButton* LinearPageView::addPullDown(const std::string& id, const std::string& title,
                                             const char* const* items, int count,
                                             const std::function<void(int)>& insert) {
  auto* p = root_->add<ui::PopUpButton>(true);
  p->setFrame(ui::Rect{8, nextY_, 160, 22});
  nextY_ += 24;
  p->setIdentifier(id);
  p->addItem(title);
  for (int i = 0; i < count; ++i) p->addItem(items[i]);
  p->selectItemAtIndex(0);
  p->setAction([this, p, insert](ui::Control*) {
    // Item 0 is the menu's title; item i inserts descriptor i - 1 where the data's selection is.
    const long i = p->indexOfSelectedItem();
    if (i > 0) insert(static_cast<int>(i - 1));
    p->selectItemAtIndex(0);
  });
  return p;
}

void LinearPageView::addCtrlCodeMenu() {
  impCtrlCode = addPullDown("impCtrlCode", "制御コード挿入", CtrlCodeDescriptor_ZLMUIUtils, 33,
                            [this](int i) { Utils::insertCtrlCodeIndex(i, data); });
}

void LinearPageView::addShowStartStop() {
  showStartStop_f = addCheck("showStartStop_f", "スタート／ストップ文字を表示");
  showStartStop_f->setAction([this](ui::Control*) {
    killFocus();
    linear()->set_showStartStop_f(isOn(showStartStop_f));
    liveUpdate();
  });
}

void LinearPageView::addBarWidths(bool ratio, bool gap) {
  LinearPageCtrlr* c = linear();
  const LinearFields& f = c->fields();
  addNumber(thinBarWidth, thinBarWidthStepper, "thinBarWidth",
            [this, c, f](double* v) {
              c->set_thinBarWidth(v);
              // The gap follows the narrow bars, also where it is not shown.
              double gapValue = *v;
              c->set_charGap(&gapValue);
              showNumber(f.charGap, Shown::Scaled, charGap, charGapStepper);
            },
            f.thinBarWidth, Shown::Scaled, true, 0.01);
  if (ratio)
    addNumber(thickThinRatio, thickThinRatioStepper, "thickThinRatio", [c](double* v) { c->set_thickThinRatio(v); },
              f.thickThinRatio, Shown::Plain, true, 0.01);
  if (gap) {
    charGapLabel = addLabel("charGapLabel", "キャラクタ間ギャップ(mm)");
    addNumber(charGap, charGapStepper, "charGap", [c](double* v) { c->set_charGap(v); }, f.charGap, Shown::Scaled,
              true, 0.01);
  }
}

void LinearPageView::addNumber(ui::TextField*& field, ui::Stepper*& stepper, const std::string& id,
                               std::function<void(double*)> setter, const double* stored, Shown shown,
                               bool refreshSize, double increment, bool advanced) {
  bindNumber(field, stepper, id, std::move(setter), refreshSize, advanced);
  numbers_.push_back({stored, shown, field, stepper, increment});
}

void LinearPageView::showNumber(const double* stored, Shown shown, ui::TextField* field, ui::Stepper* stepper) {
  if (!stored || !field) return;
  const double factor = shown == Shown::Plain      ? 1.0
                        : shown == Shown::Vertical ? linear()->verticalFactor()
                                                   : linear()->scaleFactor();
  Utils::storeNoUintsValue(*stored * factor, field, stepper);
}

// ---- refresh --------------------------------------------------------------------

void LinearPageView::sendParameters() {
  BarcodeQUOX5_BarcodeViewController::sendParameters();
  const LinearFields& f = linear()->fields();
  quox::setDefaultFont(f.font, 0, false);
  sendData();
  Utils::storeNoUintsValue(linear()->scaleFactor() * 100, scale, scaleStepper);
  updateScalingValueItems();
  showNumber(f.widthAdjust, Shown::Plain, widthAdjust, widthAdjustStepper);
  showNumber(f.tracking, Shown::Plain, tracking, trackingStepper);
  showNumber(f.tHScale, Shown::Plain, tHScale, tHScaleStepper);
  for (const OwnNumber& n : numbers_)
    if (n.shown == Shown::Plain) showNumber(n.stored, n.shown, n.field, n.stepper);
  text_f->setState(*f.text_f ? 1 : 0);
  if (outlineText_f) outlineText_f->setState(*f.outlineText_f ? 1 : 0);
  if (symbolReverse_f) symbolReverse_f->setState(*f.symbolReverse_f ? 1 : 0);
  if (roundCap_f && f.roundCap_f) roundCap_f->setState(*f.roundCap_f ? 1 : 0);
  if (showStartStop_f) showStartStop_f->setState(*f.showStartStop_f ? 1 : 0);
  if (heightKind && f.heightKind) heightKind->selectItemAtIndex(*f.heightKind);
  if (bearerBarStyle && f.bearerBarStyle) bearerBarStyle->selectItemAtIndex(*f.bearerBarStyle);
  selectFont(font, *f.font);
  if (textAlign) textAlign->selectItemAtIndex(*f.textAlign);
}

void LinearPageView::updateScalingValueItems() {
  updateSymbolSize();
  const LinearFields& f = linear()->fields();
  showNumber(f.dataBarHeight, Shown::Vertical, dataBarHeight, dataBarHeightStepper);
  showNumber(f.leftMargin, Shown::Scaled, leftMargin, leftMarginStepper);
  showNumber(f.rightMargin, Shown::Scaled, rightMargin, rightMarginStepper);
  showNumber(f.topMargin, Shown::Vertical, topMargin, topMarginStepper);
  showNumber(f.bottomMargin, Shown::Vertical, bottomMargin, bottomMarginStepper);
  showNumber(f.bearerBarWidth, Shown::Vertical, bearerBarWidth, bearerBarWidthStepper);
  for (const OwnNumber& n : numbers_)
    if (n.shown != Shown::Plain) showNumber(n.stored, n.shown, n.field, n.stepper);
  // The font size is clamped again for the new scale.
  double size = f.font->fontSize * linear()->verticalFactor();
  fBarcode->set_fontSize(&size);
  Utils::storeNoUintsValue(size, fontSize, fontSizeStepper);
  showNumber(f.baseLinePos, Shown::Vertical, baseLinePos, baseLinePosStepper);
}

// ---- data -----------------------------------------------------------------------

void LinearPageView::endEditingUnlessText(ui::Control* sender) {
  if (!dynamic_cast<ui::TextField*>(sender)) killFocus();
}

void LinearPageView::takeTexts(PageData& d, size_t maxData) {
  const std::string typed = data ? data->stringValue() : std::string();
  typedData_ = typed.size() > maxData ? typed : std::string();
  fieldLimit_ = maxData;
  readField(data, d.data, maxData);
  if (exceptChars) readField(exceptChars, d.except, 30);
}

void LinearPageView::beginDataAction(ui::Control* sender, PageData& d, size_t maxData) {
  endEditingUnlessText(sender);
  takeTexts(d, maxData);
  if (CDOption && sender == CDOption) enableMethod(cdOption() != quox::cd_option::kNone);
}

void LinearPageView::showTexts(const PageData& d, int invalid) {
  data->setStringValue(d.data);
  checkDigit->setStringValue(d.check);
  if (exceptChars) {
    exceptChars->setStringValue(d.except);
    exceptSpaceIn->setHidden(std::strchr(d.except, ' ') == nullptr);
  }
  enableCreation(invalid == 0);
}

std::string LinearPageView::refusalReason() const {
  if (typedData_.empty()) return {};
  return "too long for the field: it holds " + std::to_string(fieldLimit_) + " bytes, the data has " +
         std::to_string(typedData_.size());
}

void LinearPageView::dataDone(const PageData& d, int invalid) {
  if (!typedData_.empty()) invalid = 1;
  showTexts(d, invalid);
  if (!typedData_.empty()) data->setStringValue(typedData_);
  updateSymbolSize();
  dataLiveUpdate(invalid == 0);
}

void LinearPageView::enableMethod(bool on) {
  Utils::setEnabledLabel(CDMethodLabel, on);
  if (CDMethod) CDMethod->setEnabled(on);
}

void LinearPageView::showCheckDigitChoice(short option, short method) {
  if (!CDOption) return;
  CDOption->selectCellAtRow(option);
  enableMethod(option != 0);
  CDMethod->selectItemAtIndex(method);
}

void LinearPageView::symbolHeightAction(ui::Control* sender) {
  double v = sender->doubleValue();
  fBarcode->set_height(&v);
  Utils::storeNoUintsValue(v, height, heightStepper);
  const LinearFields& f = linear()->fields();
  showNumber(f.dataBarHeight, Shown::Vertical, dataBarHeight, dataBarHeightStepper);
  showNumber(f.baseLinePos, Shown::Vertical, baseLinePos, baseLinePosStepper);
  liveUpdate();
}
