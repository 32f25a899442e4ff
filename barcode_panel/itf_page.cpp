// The ITF page: controller and view.
#include "barcode_panel/itf_page.h"

#include <cstring>

#include "barcode_panel/limit_tables.h"
#include "foundation/ocr_font.h"
#include "shell/ui_utils.h"
#include "symbologies/linear/linear_frame.h"

namespace {

using Utils = QUOX5_ZLMUIUtils;
// 5.72 mm in points: the digit height of the standard font size.
constexpr double kITFTextHeightPt = 16.214173228346457;

}  // namespace

ITFCtrlr::ITFCtrlr(ai_int16 kind, void** slot) {
  openPage(kind, slot, itfParams, std::make_unique<BarcodeQUOX5_ITFViewController>());
}

void ITFCtrlr::scaleLimits(double& lo, double& hi) const {
  if (itfParams->gs1_f) {
    lo = 50;
    hi = 100;
  } else {
    LinearPageCtrlr::scaleLimits(lo, hi);
  }
}

double ITFCtrlr::standardFontSize() const { return quox::calcOCRTextSize(&itfParams->font, 0, kITFTextHeightPt); }

int ITFCtrlr::get_dataParams(std::span<char> data, std::span<char> cdText) {
  dataOut(data);
  return quox::page::keepCode(quox::makeupCode_ITF(itfParams, CheckTextOut(cdText)));
}

int ITFCtrlr::set_dataParams(std::span<char> data, std::span<char> cdText) {
  dataIn(quox::cStrView(data));
  if (quox::page::keepCode(quox::makeupCode_ITF(itfParams, CheckTextOut(cdText)))) return 1;
  if (itfParams->data[0] == quox::cStrView(data).size()) dataOut(data);  // the corrected check digit is shown
  return 0;
}

ASErr ITFCtrlr::set_gs1_f(uint8_t on) {
  itfParams->gs1_f = on ? 1 : 0;
  loadBarcodePreset(-2, itfParams);
  return SendUIItemsIfSelectedThenUpdateObject();
}

ASErr ITFCtrlr::set_startCodePos1(double* v) {
  return setLength(v, -quox::kMaxLengthMM, quox::kMaxLengthMM, &itfParams->startCodePos1);
}
ASErr ITFCtrlr::set_startCodePos2(double* v) {
  return setLength(v, -quox::kMaxLengthMM, quox::kMaxLengthMM, &itfParams->startCodePos2);
}
ASErr ITFCtrlr::set_startCodePos3(double* v) {
  return setLength(v, -quox::kMaxLengthMM, quox::kMaxLengthMM, &itfParams->startCodePos3);
}
ASErr ITFCtrlr::set_OCRSpan(double* v) {
  return setLength(v, -quox::kMaxLengthMM, quox::kMaxLengthMM, &itfParams->OCRSpan);
}

QUOX4PanelCtrlr* makeITFCtrlr(ai_int16 kind, void** slot) { return pageOrNothing(new ITFCtrlr(kind, slot)); }

// ---- view -----------------------------------------------------------------------

void BarcodeQUOX5_ITFViewController::loadView() {
  LinearPageView::loadView();
  ITFCtrlr* c = ctrlr();
  quox::_Params_ITF_* r = c->itfParams;
  gs1_f = addCheck("gs1_f", "GS1 ITF-14");
  gs1_f->setAction([this, c](ui::Control*) {
    killFocus();
    c->set_gs1_f(gs1_f->state() == 1 ? 1 : 0);  // the controller reloads and refreshes the page
  });
  addBarWidths(true, false);
  addNumber(startCodePos1, startCodePos1Stepper, "startCodePos1", [c](double* v) { c->set_startCodePos1(v); },
            &r->startCodePos1, Shown::Scaled, false, 1);
  addNumber(startCodePos2, startCodePos2Stepper, "startCodePos2", [c](double* v) { c->set_startCodePos2(v); },
            &r->startCodePos2, Shown::Scaled, false, 1);
  startCodePos3Label = addLabel("startCodePos3Label", "ITF-6 開始位置");
  addNumber(startCodePos3, startCodePos3Stepper, "startCodePos3", [c](double* v) { c->set_startCodePos3(v); },
            &r->startCodePos3, Shown::Scaled, false, 1);
  OCRSpanLabel = addLabel("OCRSpanLabel", "文字間隔");
  addNumber(OCRSpan, OCRSpanStepper, "OCRSpan", [c](double* v) { c->set_OCRSpan(v); }, &r->OCRSpan, Shown::Scaled,
            false, 0.1);
  for (ui::Control* s : {static_cast<ui::Control*>(scale), static_cast<ui::Control*>(scaleStepper)})
    s->setAction([this](ui::Control* sender) { symbolScaleAction(sender); });
  textAlign->setAction([this](ui::Control*) {
    killFocus();
    fBarcode->set_textAlign(static_cast<short>(textAlign->indexOfSelectedItem()));
    liveUpdate();
    switchAlignUIItems();
  });
}

void BarcodeQUOX5_ITFViewController::sendParameters() {
  LinearPageView::sendParameters();
  gs1_f->setState(ctrlr()->itfParams->gs1_f ? 1 : 0);
  switchAlignUIItems();
}

void BarcodeQUOX5_ITFViewController::switchAlignUIItems() {
  const long a = textAlign->indexOfSelectedItem();
  const bool p = a == 0 || a == 4;
  const bool gs1 = ctrlr()->itfParams->gs1_f != 0;
  startCodePos1->setEnabled(p);
  startCodePos1Stepper->setEnabled(p);
  for (ui::Control* c : std::initializer_list<ui::Control*>{startCodePos2, startCodePos2Stepper, startCodePos3,
                                                            startCodePos3Stepper})
    c->setEnabled(p && !gs1);
  Utils::setEnabledLabel(startCodePos3Label, p);
  OCRSpan->setEnabled(a == 0);
  OCRSpanStepper->setEnabled(a == 0);
  Utils::setEnabledLabel(OCRSpanLabel, a == 0);
  tracking->setEnabled(a != 0);
  trackingStepper->setEnabled(a != 0);
  Utils::setEnabledLabel(trackingLabel, a != 0 && a != 4);
}

void BarcodeQUOX5_ITFViewController::symbolScaleAction(ui::Control* sender) {
  double v = sender->doubleValue();
  fBarcode->set_scale(&v);
  Utils::storeNoUintsValue(v, scale, scaleStepper);
  quox::_Params_ITF_* r = ctrlr()->itfParams;
  // Below 100 % the GS1 digits cannot keep their fixed placement: centred instead.
  if (gs1_f->state() == 1 && v < 100 && (r->textAlign == quox::text_align::kPerCharacter || r->textAlign == quox::text_align::kLeftAtStart)) {
    r->textAlign = 2;
    textAlign->selectItemAtIndex(2);
    switchAlignUIItems();
  }
  updateScalingValueItems();
  liveUpdate();
}

void BarcodeQUOX5_ITFViewController::sendData() {
  PageData d;
  showTexts(d, ctrlr()->get_dataParams(d.data, d.check));
}

void BarcodeQUOX5_ITFViewController::dataAction(ui::Control*) {
  PageData d;
  takeTexts(d, 250);
  dataDone(d, ctrlr()->set_dataParams(d.data, d.check));
}
