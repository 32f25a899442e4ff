// The Code 11 page: controller and view.
#include "barcode_panel/code11_page.h"

#include "barcode_panel/linear_choices.h"

CODE11Ctrlr::CODE11Ctrlr(ai_int16 kind, void** slot) {
  openPage(kind, slot, code11Params, std::make_unique<BarcodeQUOX5_CODE11ViewController>());
}

int CODE11Ctrlr::get_dataParams(std::span<char> data, std::span<char> cdText, short* CDOption, short* CDMethod) {
  dataOut(data);
  *CDOption = code11Params->CDOption;
  *CDMethod = code11Params->CDMethod;
  return quox::page::keepCode(quox::makeupCode_CODE11(code11Params, CheckTextOut(cdText)));
}

int CODE11Ctrlr::set_dataParams(const char* data, std::span<char> cdText, short CDOption, short CDMethod) {
  dataIn(data);
  code11Params->CDOption = CDOption;
  code11Params->CDMethod = CDMethod;
  return quox::page::keepCode(quox::makeupCode_CODE11(code11Params, CheckTextOut(cdText)));
}

ASErr CODE11Ctrlr::set_thickThinRatio1(double* v) { return setPlain(v, 2, 4, &code11Params->thickThinRatio1); }
ASErr CODE11Ctrlr::set_thickThinRatio2(double* v) { return setPlain(v, 2, 3, &code11Params->thickThinRatio2); }

QUOX4PanelCtrlr* makeCODE11Ctrlr(ai_int16 kind, void** slot) {
  return pageOrNothing(new CODE11Ctrlr(kind, slot));
}

void BarcodeQUOX5_CODE11ViewController::loadView() {
  LinearPageView::loadView();
  CODE11Ctrlr* c = ctrlr();
  addCheckDigitChoice(kCheckDigitOptions, kCode11Methods);
  addBarWidths(false, true);
  addNumber(thickThinRatio1, thickThinRatio1Stepper, "thickThinRatio1", [c](double* v) { c->set_thickThinRatio1(v); },
            &c->code11Params->thickThinRatio1, Shown::Plain, true, 0.01);
  addNumber(thickThinRatio2, thickThinRatio2Stepper, "thickThinRatio2", [c](double* v) { c->set_thickThinRatio2(v); },
            &c->code11Params->thickThinRatio2, Shown::Plain, true, 0.01);
}

void BarcodeQUOX5_CODE11ViewController::sendData() {
  PageData d;
  short option = 0, method = 0;
  const int invalid = ctrlr()->get_dataParams(d.data, d.check, &option, &method);
  showTexts(d, invalid);
  showCheckDigitChoice(option, method);
}

void BarcodeQUOX5_CODE11ViewController::dataAction(ui::Control* sender) {
  PageData d;
  beginDataAction(sender, d, 250);
  dataDone(d, ctrlr()->set_dataParams(d.data, d.check, cdOption(), cdMethod()));
}
