// The EAN/UPC page: its controls, actions and refresh.
#include "barcode_panel/eanupc_view.h"

#include "barcode_panel/eanupc_ctrlr.h"
#include "foundation/ocr_font.h"
#include "foundation/quox_globals.h"
#include "shell/ui_utils.h"

namespace eanupc_style = quox::eanupc_style;

namespace {

using Utils = QUOX5_ZLMUIUtils;

}  // namespace

EANUPCCtrlr* BarcodeQUOX5_EANUPCViewController::ctrlr() const { return static_cast<EANUPCCtrlr*>(fBarcode); }

void BarcodeQUOX5_EANUPCViewController::showScaled(double stored, ui::TextField* field, ui::Stepper* stepper) {
  Utils::storeNoUintsValue(stored * ctrlr()->eanupcParams->scale, field, stepper);
}

void BarcodeQUOX5_EANUPCViewController::loadView() {
  BarcodeQUOX5_BarcodeViewController::loadView();
  data1 = addField("data1");
  checkDigit = addField("checkDigit");
  checkDigit->setEditable(false);
  data2 = addField("data2");
  for (ui::TextField* f : {data1, data2}) f->setAction([this](ui::Control*) { dataAction(); });
  exceptCharsTips = addLabel("exceptCharsTips", "符号化除外文字: 数字、ハイフン以外");
  nextY_ += 20;
  text_f = addCheck("text_f", "文字を付加");
  text_f->setAction([this](ui::Control*) {
    killFocus();
    ctrlr()->set_text_f(isOn(text_f));
    adText_f->setEnabled(isOn(text_f));
    liveUpdate();
  });
  adText_f = addCheck("adText_f", "アドオン文字を付加");
  adText_f->setAction([this](ui::Control*) {
    killFocus();
    ctrlr()->set_adText_f(isOn(adText_f));
    liveUpdate();
  });
  quietZoneMark_f = addCheck("quietZoneMark_f", "右余白部に '>' を付加");
  quietZoneMark_f->setAction([this](ui::Control*) {
    killFocus();
    ctrlr()->set_quietZoneMark_f(isOn(quietZoneMark_f));
    liveUpdate();
  });
  symbolStyle = root_->add<ui::RadioMatrix>();
  symbolStyle->setIdentifier("symbolStyle");
  symbolStyle->addItems({"標準", "フラット", "自由設定"});
  symbolStyle->setAction([this](ui::Control*) { symbolStyleAction(); });
  sStyleStdBtn = addButton("sStyleStdBtn", "標準");
  sStyleFlatBtn = addButton("sStyleFlatBtn", "フラット");
  dataBarHeightLabel = addLabel("dataBarHeightLabel", "データバー高さ");
  guardBarHeightLabel = addLabel("guardBarHeightLabel", "ガードバー高さ");
  bindNumber(guardBarHeight, guardBarHeightStepper, "guardBarHeight",
             [this](double* v) { ctrlr()->set_guardBarHeight(v); }, false);
  addonBarHeightLabel = addLabel("addonBarHeightLabel", "アドオンバー高さ");
  bindNumber(addonBarHeight, addonBarHeightStepper, "addonBarHeight",
             [this](double* v) { ctrlr()->set_addonBarHeight(v); }, false);
  adBaseLinePosLabel = addLabel("adBaseLinePosLabel", "アドオン文字ベースライン", true);
  bindNumber(adBaseLinePos, adBaseLinePosStepper, "adBaseLinePos",
             [this](double* v) { ctrlr()->set_adBaseLinePos(v); }, false, true);
  for (ui::Control* c : {static_cast<ui::Control*>(height), static_cast<ui::Control*>(heightStepper)})
    if (c) c->setAction([this](ui::Control* sender) { symbolHeightAction(sender); });
  textAlign->setAction([this](ui::Control*) {
    killFocus();
    switchTextItems();
    fBarcode->set_textAlign(static_cast<short>(textAlign->indexOfSelectedItem()));
    liveUpdate();
  });
}

void BarcodeQUOX5_EANUPCViewController::awakeFromNib() {
  BarcodeQUOX5_BarcodeViewController::awakeFromNib();
  const EanUpcPageKind& kind = ctrlr()->kindInfo();
  quietZoneMark_f->setTitle(kind.quietZoneMarkTitle);
  if (kind.exceptCharsTips) exceptCharsTips->setStringValue(kind.exceptCharsTips);
  for (ui::Stepper* s : {guardBarHeightStepper, addonBarHeightStepper, adBaseLinePosStepper})
    Utils::validateStepper(s, -kUnboundedStep, kUnboundedStep, 1);
}

// ---- refresh ------------------------------------------------------------------

void BarcodeQUOX5_EANUPCViewController::sendData() {
  char data[256] = {}, addOn[256] = {}, check[8] = {};
  const int invalid = ctrlr()->get_dataParams(data, addOn, check);
  data1->setStringValue(data);
  data2->setStringValue(addOn);
  checkDigit->setStringValue(check);
  enableCreation(invalid == 0);
}

void BarcodeQUOX5_EANUPCViewController::sendParameters() {
  BarcodeQUOX5_BarcodeViewController::sendParameters();
  quox::_Params_EANUPC_& r = *ctrlr()->eanupcParams;
  quox::setDefaultFont(&r.font, 0, false);
  sendData();
  Utils::storeNoUintsValue(r.scale * 100, scale, scaleStepper);
  updateScalingValueItems();
  Utils::storeNoUintsValue(r.widthAdjust, widthAdjust, widthAdjustStepper);
  Utils::storeNoUintsValue(r.tracking, tracking, trackingStepper);
  Utils::storeNoUintsValue(r.tHScale, tHScale, tHScaleStepper);
  text_f->setState(r.text_f ? 1 : 0);
  adText_f->setEnabled(text_f->state() == 1);
  adText_f->setState(r.adText_f ? 1 : 0);
  outlineText_f->setState(r.outlineText_f ? 1 : 0);
  symbolReverse_f->setState(r.symbolReverse_f ? 1 : 0);
  roundCap_f->setState(r.roundCap_f ? 1 : 0);
  symbolStyle->selectCellAtRow(r.symbolStyle);
  forceStyle(r.symbolStyle, false);
  quietZoneMark_f->setState(r.quietZoneMark_f ? 1 : 0);
  quietZoneMark_f->setEnabled(r.textAlign == quox::ean_text_style::kUnderBars);
  heightKind->selectItemAtIndex(r.heightKind);
  bearerBarStyle->selectItemAtIndex(r.bearerBarStyle);
  selectFont(font, r.font);
  textAlign->selectItemAtIndex(r.textAlign);
  switchTextItems();
}

void BarcodeQUOX5_EANUPCViewController::updateScalingValueItems() {
  updateSymbolSize();
  const quox::_Params_EANUPC_& r = *ctrlr()->eanupcParams;
  showScaled(r.dataBarHeight, dataBarHeight, dataBarHeightStepper);
  showScaled(r.guardBarHeight, guardBarHeight, guardBarHeightStepper);
  showScaled(r.addonBarHeight, addonBarHeight, addonBarHeightStepper);
  showScaled(r.centerMargin, centerMargin, centerMarginStepper);
  showScaled(r.leftMargin, leftMargin, leftMarginStepper);
  showScaled(r.rightMargin, rightMargin, rightMarginStepper);
  showScaled(r.topMargin, topMargin, topMarginStepper);
  showScaled(r.bottomMargin, bottomMargin, bottomMarginStepper);
  showScaled(r.bearerBarWidth, bearerBarWidth, bearerBarWidthStepper);
  double size = r.font.fontSize * r.scale;
  fBarcode->set_fontSize(&size);
  Utils::storeNoUintsValue(size, fontSize, fontSizeStepper);
  showScaled(r.baseLinePos, baseLinePos, baseLinePosStepper);
  showScaled(r.adBaseLinePos, adBaseLinePos, adBaseLinePosStepper);
}

void BarcodeQUOX5_EANUPCViewController::switchTextItems() {
  const long index = textAlign->indexOfSelectedItem();
  const bool adBase = index != 4, track = index != 0;
  Utils::setEnabledLabel(adBaseLinePosLabel, adBase);
  adBaseLinePos->setEnabled(adBase);
  adBaseLinePosStepper->setEnabled(adBase);
  Utils::setEnabledLabel(trackingLabel, track);
  tracking->setEnabled(track);
  trackingStepper->setEnabled(track);
  quietZoneMark_f->setEnabled(index == 0);
}

void BarcodeQUOX5_EANUPCViewController::enabledBarHightItems(bool enable) {
  for (ui::Label* l : {dataBarHeightLabel, guardBarHeightLabel, addonBarHeightLabel}) Utils::setEnabledLabel(l, enable);
  for (ui::Control* c : std::initializer_list<ui::Control*>{dataBarHeight, dataBarHeightStepper, guardBarHeight,
                                                            guardBarHeightStepper, addonBarHeight, addonBarHeightStepper})
    c->setEnabled(enable);
}

void BarcodeQUOX5_EANUPCViewController::forceStyle(short style, bool reset) {
  EANUPCCtrlr* c = ctrlr();
  quox::_Params_EANUPC_& r = *c->eanupcParams;
  const bool forced = reset && (style == eanupc_style::kStandard || style == eanupc_style::kFlat);
  if (forced) {
    const double s = r.scale, D = r.dataBarHeight;
    const double* margins = c->kindInfo().styleMargins[style];
    const bool flat = style == eanupc_style::kFlat;
    struct Step {
      double value;
      ASErr (EANUPCCtrlr::*setter)(double*);
      const double& stored;
      ui::TextField* field;
      ui::Stepper* stepper;
    } steps[] = {
        {margins[0], &EANUPCCtrlr::set_leftMargin, r.leftMargin, leftMargin, leftMarginStepper},
        {margins[1], &EANUPCCtrlr::set_rightMargin, r.rightMargin, rightMargin, rightMarginStepper},
        {flat ? D : D + 1.65, &EANUPCCtrlr::set_guardBarHeight, r.guardBarHeight, guardBarHeight, guardBarHeightStepper},
        {flat ? D : D - 0.95, &EANUPCCtrlr::set_addonBarHeight, r.addonBarHeight, addonBarHeight, addonBarHeightStepper},
        {3.08, &EANUPCCtrlr::set_baseLinePos, r.baseLinePos, baseLinePos, baseLinePosStepper},
        {flat ? 3.08 : 0.62 - D, &EANUPCCtrlr::set_adBaseLinePos, r.adBaseLinePos, adBaseLinePos, adBaseLinePosStepper},
    };
    for (Step& st : steps) {
      double v = st.value * s;
      (c->*st.setter)(&v);
      showScaled(st.stored, st.field, st.stepper);
    }
    const short align = flat ? 2 : 0;
    c->set_textAlign(align);
    textAlign->selectItemAtIndex(align);
  }
  const bool enable = reset ? !forced : style == eanupc_style::kFree;
  textAlign->setEnabled(enable);
  enabledBarHightItems(enable);
  switchTextItems();
}

// ---- actions --------------------------------------------------------------------

void BarcodeQUOX5_EANUPCViewController::symbolStyleAction() {
  killFocus();
  const short style = static_cast<short>(symbolStyle->selectedRow());
  ctrlr()->set_symbolStyle(style);
  forceStyle(style, true);
  liveUpdate();
}

void BarcodeQUOX5_EANUPCViewController::symbolHeightAction(ui::Control* sender) {
  if (sender != height && sender != heightStepper) return;
  double v = sender->doubleValue();
  fBarcode->set_height(&v);
  Utils::storeNoUintsValue(v, height, heightStepper);
  const quox::_Params_EANUPC_& r = *ctrlr()->eanupcParams;
  showScaled(r.dataBarHeight, dataBarHeight, dataBarHeightStepper);
  showScaled(r.guardBarHeight, guardBarHeight, guardBarHeightStepper);
  showScaled(r.addonBarHeight, addonBarHeight, addonBarHeightStepper);
  showScaled(r.baseLinePos, baseLinePos, baseLinePosStepper);
  showScaled(r.adBaseLinePos, adBaseLinePos, adBaseLinePosStepper);
  liveUpdate();
}

void BarcodeQUOX5_EANUPCViewController::dataAction() {
  char data[256] = {}, addOn[256] = {}, check[8] = {};
  readField(data1, data, 252);
  readField(data2, addOn, 252);
  const int invalid = ctrlr()->set_dataParams(data, addOn, check);
  data1->setStringValue(data);
  data2->setStringValue(addOn);
  checkDigit->setStringValue(check);
  updateSymbolSize();
  enableCreation(invalid == 0);
  dataLiveUpdate(invalid == 0);
}
