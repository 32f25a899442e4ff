// The periodical-code page: its controls, actions and refresh.
#include "barcode_panel/magz_view.h"

#include <cstring>

#include "barcode_panel/magz_ctrlr.h"
#include "foundation/ocr_font.h"
#include "foundation/quox_globals.h"
#include "shell/ui_utils.h"

namespace {

using Utils = QUOX5_ZLMUIUtils;

constexpr const char* kPartIds[7] = {"_flag", "_reserve1", "_zasshiCode", "_issue", "_year", "_reserve2", "_price"};

char* partAt(quox::PartCode_MAGZ& p, int i) {
  char* parts[7] = {p._flag, p._reserve1, p._zasshiCode, p._issue, p._year, p._reserve2, p._price};
  return parts[i];
}

}  // namespace

MAGZCtrlr* BarcodeQUOX5_MAGZViewController::ctrlr() const { return static_cast<MAGZCtrlr*>(fBarcode); }

bool BarcodeQUOX5_MAGZViewController::hasControl(const std::string& id) const {
  return id != "baseLinePos" && id != "bearerBarStyle" && id != "bearerBarWidth";
}

void BarcodeQUOX5_MAGZViewController::showScaled(double stored, ui::TextField* field, ui::Stepper* stepper) {
  Utils::storeNoUintsValue(stored * ctrlr()->magzParams->scale, field, stepper);
}

void BarcodeQUOX5_MAGZViewController::showPosition(double storedMM, ui::TextField* field, ui::Stepper* stepper) {
  Utils::storeValueWithDocRulerUnits(storedMM * ctrlr()->magzParams->scale * 72 / 25.4, 4, field, stepper);
}

// ---- building -------------------------------------------------------------------

void BarcodeQUOX5_MAGZViewController::loadView() {
  BarcodeQUOX5_BarcodeViewController::loadView();
  useMarginHeightKinds();
  for (ui::Control* c : {static_cast<ui::Control*>(height), static_cast<ui::Control*>(heightStepper)})
    c->setAction([this](ui::Control* sender) { symbolHeightAction(sender); });
  buildCodeControls();
  buildTextTabs();
}

void BarcodeQUOX5_MAGZViewController::buildCodeControls() {
  data1 = addField("data1");
  checkDigit = addField("checkDigit");
  checkDigit->setEditable(false);
  data2 = addField("data2");
  for (ui::TextField* f : {data1, data2}) f->setAction([this](ui::Control*) { dataAction(); });
  for (int i = 0; i < 7; ++i) {
    parts[i] = addField(kPartIds[i]);
    parts[i]->setAction([this](ui::Control*) { partialDataAction(); });
  }
  zasshiCodeText_f = addCheck("zasshiCodeText_f", "雑誌コードを付加");
  zasshiCodeText_f->setAction([this](ui::Control*) {
    killFocus();
    ctrlr()->set_zasshiCodeText_f(isOn(zasshiCodeText_f));
    liveUpdate();
  });
  zasshiCodePrefixText = addField("zasshiCodePrefixText");
  zasshiCode = addLabel("zasshiCode", "");
  zasshiCodeSeparator1 = addField("zasshiCodeSeparator1");
  issue = addLabel("issue", "");
  zasshiCodeSeparator2 = addField("zasshiCodeSeparator2");
  zasshiCodeSuffixText = addField("zasshiCodeSuffixText");
  for (ui::TextField* f : {zasshiCodePrefixText, zasshiCodeSeparator1, zasshiCodeSeparator2, zasshiCodeSuffixText})
    f->setAction([this](ui::Control*) { zasshiCodeTextAction(); });
}

void BarcodeQUOX5_MAGZViewController::buildTextTabs() {
  textItemsSelect = root_->add<ui::TabView>();
  textItemsSelect->setIdentifier("textItemsSelect");
  ui::View* janTab = textItemsSelect->addTab("jan", "JAN");
  ui::View* zasshiTab = textItemsSelect->addTab("zasshi", "雑誌コード");
  janTextBox = janTab->add<ui::Box>();
  janTextBox->setIdentifier("janTextBox");
  zasshiTextBox = zasshiTab->add<ui::Box>();
  zasshiTextBox->setIdentifier("zasshiTextBox");
  auto pos = [this](ui::TextField*& f, ui::Stepper*& s, const char* id,
                    ASErr (MAGZCtrlr::*setter)(const ai::UnicodeString&, unsigned, ai::UnicodeString&)) {
    bindPosition(f, s, id, [this, setter](const ai::UnicodeString& t, unsigned p, ai::UnicodeString& shown) {
      return (ctrlr()->*setter)(t, p, shown);
    });
  };

  container_ = janTab;
  textTwoLines_f = addCheck("textTwoLines_f", "2行");
  textTwoLines_f->setAction([this](ui::Control*) {
    killFocus();
    const bool on = isOn(textTwoLines_f);
    ctrlr()->set_textTwoLines_f(on);
    Utils::setEnabledLabel(textLeadingRatioLabel, on);
    textLeadingRatio->setEnabled(on);
    textLeadingRatioStepper->setEnabled(on);
    liveUpdate();
  });
  textLeadingRatioLabel = addLabel("textLeadingRatioLabel", "行送り(%)");
  bindNumber(textLeadingRatio, textLeadingRatioStepper, "textLeadingRatio",
             [this](double* v) { ctrlr()->set_textLeadingRatio(v); }, false);
  textAutoPosBtn = addButton("textAutoPosBtn", "自動");
  textAutoPosBtn->setAction([this](ui::Control*) {
    killFocus();
    AIRealPoint p{};
    ctrlr()->calcTextPos(&p);
    showPosition(p.h, textHrzPos, textHrzPosStepper);
    showPosition(p.v, textVrtPos, textVrtPosStepper);
    liveUpdate();
  });
  pos(textHrzPos, textHrzPosStepper, "textHrzPos", &MAGZCtrlr::set_textHrzPos);
  pos(textVrtPos, textVrtPosStepper, "textVrtPos", &MAGZCtrlr::set_textVrtPos);

  container_ = zasshiTab;
  static const char* const kZasshiStyle[4] = {"zasshiCodeFont", "calcZasshiFontSize", "zasshiCodeFontSize",
                                               "zasshiCodeTextAlign"};
  MAGZCtrlr* c = ctrlr();
  addTextStyle(kZasshiStyle,
               {zasshiCodeFont, calcZasshiFontSize, zasshiCodeFontSize, zasshiCodeFontSizeStepper, zasshiCodeTextAlign},
               {[c](short i) { return c->set_zasshiCodeFont(i); }, [c](long f) { c->set_zasshiCodeFontFormat(f); },
                [c](const unsigned char* face) { c->set_zasshiCodeFontFace(face); },
                [c] { return c->calcZasshiFontSize(); }, [c](double* v) { c->set_zasshiCodeFontSize(v); },
                [c](short i) { c->set_zasshiCodeTextAlign(i); }, [this] { liveUpdate(); }});
  zasshiCodeAutoPosBtn = addButton("zasshiCodeAutoPosBtn", "自動");
  zasshiCodeAutoPosBtn->setAction([this](ui::Control*) {
    killFocus();
    AIRealPoint p{};
    ctrlr()->calcZasshiCodePos(&p);
    showPosition(p.h, zasshiCodeHrzPos, zasshiCodeHrzPosStepper);
    showPosition(p.v, zasshiCodeVrtPos, zasshiCodeVrtPosStepper);
    zasshiCodeTextAlign->selectItemAtIndex(ctrlr()->magzParams->zasshiCodeTextAlign);
    liveUpdate();
  });
  pos(zasshiCodeHrzPos, zasshiCodeHrzPosStepper, "zasshiCodeHrzPos", &MAGZCtrlr::set_zasshiCodeHrzPos);
  pos(zasshiCodeVrtPos, zasshiCodeVrtPosStepper, "zasshiCodeVrtPos", &MAGZCtrlr::set_zasshiCodeVrtPos);
  bindNumber(zasshiCodeTracking, zasshiCodeTrackingStepper, "zasshiCodeTracking",
             [this](double* v) { ctrlr()->set_zasshiCodeTracking(v); }, false);
  bindNumber(zasshiCodeTHScale, zasshiCodeTHScaleStepper, "zasshiCodeTHScale",
             [this](double* v) { ctrlr()->set_zasshiCodeTHScale(v); }, false);
  container_ = nullptr;
}

void BarcodeQUOX5_MAGZViewController::awakeFromNib() {
  BarcodeQUOX5_BarcodeViewController::awakeFromNib();
  for (ui::Stepper* s : {textLeadingRatioStepper, textHrzPosStepper, textVrtPosStepper, zasshiCodeFontSizeStepper,
                         zasshiCodeHrzPosStepper, zasshiCodeVrtPosStepper, zasshiCodeTrackingStepper,
                         zasshiCodeTHScaleStepper})
    Utils::validateStepper(s, -kUnboundedStep, kUnboundedStep, 1);
  fillFontBox(zasshiCodeFont);
  textItemsSelect->selectTabAtIndex(0);
}

// ---- refresh ----------------------------------------------------------------------

void BarcodeQUOX5_MAGZViewController::showCode(const char* data, const char* addOn, const char* check,
                                               const quox::PartCode_MAGZ& p) {
  data1->setStringValue(data);
  data2->setStringValue(addOn);
  checkDigit->setStringValue(check);
  quox::PartCode_MAGZ copy = p;
  for (int i = 0; i < 7; ++i) parts[i]->setStringValue(partAt(copy, i));
  zasshiCode->setStringValue(copy._zasshiCode);
  issue->setStringValue(copy._issue);
}

void BarcodeQUOX5_MAGZViewController::sendData() {
  char data[256] = {}, addOn[256] = {}, check[8] = {};
  char prefix[64] = {}, sep1[8] = {}, sep2[8] = {}, suffix[64] = {};
  quox::PartCode_MAGZ p{};
  const int invalid = ctrlr()->get_dataParams(data, addOn, check, &p, prefix, sep1, sep2, suffix);
  showCode(data, addOn, check, p);
  zasshiCodePrefixText->setStringValue(prefix);
  zasshiCodeSeparator1->setStringValue(sep1);
  zasshiCodeSeparator2->setStringValue(sep2);
  zasshiCodeSuffixText->setStringValue(suffix);
  enableCreation(invalid == 0);
}

void BarcodeQUOX5_MAGZViewController::sendParameters() {
  BarcodeQUOX5_BarcodeViewController::sendParameters();
  quox::_Params_MAGZ_& r = *ctrlr()->magzParams;
  quox::setDefaultFont(&r.font, 0, false);
  quox::setJapaneseDefaultFont(&r.zasshiCodeFont, 0, false);
  sendData();
  zasshiCodeText_f->setState(r.zasshiCodeText_f ? 1 : 0);
  outlineText_f->setState(r.outlineText_f ? 1 : 0);
  symbolReverse_f->setState(r.symbolReverse_f ? 1 : 0);
  roundCap_f->setState(r.roundCap_f ? 1 : 0);
  Utils::storeNoUintsValue(r.scale * 100, scale, scaleStepper);
  updateScalingValueItems();
  Utils::storeNoUintsValue(r.widthAdjust, widthAdjust, widthAdjustStepper);
  Utils::storeNoUintsValue(r.textLeadingRatio * 100, textLeadingRatio, textLeadingRatioStepper);
  Utils::storeNoUintsValue(r.tracking, tracking, trackingStepper);
  Utils::storeNoUintsValue(r.tHScale, tHScale, tHScaleStepper);
  Utils::storeNoUintsValue(r.zasshiCodeTracking, zasshiCodeTracking, zasshiCodeTrackingStepper);
  Utils::storeNoUintsValue(r.zasshiCodeTHScale, zasshiCodeTHScale, zasshiCodeTHScaleStepper);
  textAlign->selectItemAtIndex(r.textAlign);
  textTwoLines_f->setState(r.textTwoLines_f ? 1 : 0);
  heightKind->selectItemAtIndex(r.heightKind);
  selectFont(zasshiCodeFont, r.zasshiCodeFont);
  zasshiCodeTextAlign->selectItemAtIndex(r.zasshiCodeTextAlign);
  selectFont(font, r.font);
}

void BarcodeQUOX5_MAGZViewController::updateScalingValueItems() {
  updateSymbolSize();
  quox::_Params_MAGZ_& r = *ctrlr()->magzParams;
  showScaled(r.dataBarHeight, dataBarHeight, dataBarHeightStepper);
  showScaled(r.centerMargin, centerMargin, centerMarginStepper);
  showScaled(r.leftMargin, leftMargin, leftMarginStepper);
  showScaled(r.rightMargin, rightMargin, rightMarginStepper);
  showScaled(r.topMargin, topMargin, topMarginStepper);
  showScaled(r.bottomMargin, bottomMargin, bottomMarginStepper);
  double size = r.font.fontSize * r.scale;
  fBarcode->set_fontSize(&size);
  Utils::storeNoUintsValue(size, fontSize, fontSizeStepper);
  showPosition(r.textHrzPos, textHrzPos, textHrzPosStepper);
  showPosition(r.textVrtPos, textVrtPos, textVrtPosStepper);
  size = r.zasshiCodeFont.fontSize * r.scale;
  ctrlr()->set_zasshiCodeFontSize(&size);
  Utils::storeNoUintsValue(size, zasshiCodeFontSize, zasshiCodeFontSizeStepper);
  showPosition(r.zasshiCodeHrzPos, zasshiCodeHrzPos, zasshiCodeHrzPosStepper);
  showPosition(r.zasshiCodeVrtPos, zasshiCodeVrtPos, zasshiCodeVrtPosStepper);
}

// ---- actions ----------------------------------------------------------------------

void BarcodeQUOX5_MAGZViewController::dataAction() {
  char data[256] = {}, addOn[256] = {}, check[8] = {};
  readField(data1, data, 252);
  readField(data2, addOn, 252);
  quox::PartCode_MAGZ p{};
  const int invalid = ctrlr()->set_dataParams(data, addOn, check, &p);
  showCode(data, addOn, check, p);
  updateSymbolSize();
  enableCreation(invalid == 0);
  dataLiveUpdate(invalid == 0);
}

void BarcodeQUOX5_MAGZViewController::partialDataAction() {
  char data[256] = {}, addOn[256] = {}, check[8] = {};
  quox::PartCode_MAGZ p{};
  for (int i = 0; i < 7; ++i) readField(parts[i], partAt(p, i), 6);
  const int invalid = ctrlr()->set_partialData(data, addOn, check, &p);
  showCode(data, addOn, check, p);
  updateSymbolSize();
  enableCreation(invalid == 0);
  dataLiveUpdate(invalid == 0);
}

void BarcodeQUOX5_MAGZViewController::zasshiCodeTextAction() {
  char prefix[255] = {}, sep1[255] = {}, sep2[255] = {}, suffix[255] = {};
  readField(zasshiCodePrefixText, prefix, 254);
  readField(zasshiCodeSeparator1, sep1, 254);
  readField(zasshiCodeSeparator2, sep2, 254);
  readField(zasshiCodeSuffixText, suffix, 254);
  ctrlr()->set_zasshiCodeText(prefix, sep1, sep2, suffix);
  liveUpdate();
}

void BarcodeQUOX5_MAGZViewController::symbolHeightAction(ui::Control* sender) {
  if (sender != height && sender != heightStepper) return;
  double v = sender->doubleValue();
  fBarcode->set_height(&v);
  Utils::storeNoUintsValue(v, height, heightStepper);
  showScaled(ctrlr()->magzParams->dataBarHeight, dataBarHeight, dataBarHeightStepper);
  liveUpdate();
}
