// The Code 93 page: controller and view.
#include "barcode_panel/code93_page.h"

#include "barcode_panel/limit_tables.h"

// Links the Code 93 page to its settings record: dataAction stores the typed texts and checks
// them, and sendData shows what the record holds after the same check. There are no data options,
// so the texts alone decide the result.
CODE93Ctrlr::CODE93Ctrlr(ai_int16 kind, void** slot) {
  openPage(kind, slot, code93Params, std::make_unique<BarcodeQUOX5_CODE93ViewController>());
}

int CODE93Ctrlr::get_dataParams(std::span<char> data, std::span<char> cdText, std::span<char> exceptChars) {
  dataOut(data);
  exceptOut(exceptChars);
  return quox::page::keepCode(quox::makeupCode_CODE93(code93Params, CheckTextOut(cdText)));
}

int CODE93Ctrlr::set_dataParams(const char* data, std::span<char> cdText, const char* exceptChars) {
  dataIn(data);
  exceptIn(exceptChars);
  return quox::page::keepCode(quox::makeupCode_CODE93(code93Params, CheckTextOut(cdText)));
}

ASErr CODE93Ctrlr::set_minModWidth(double* value) {
  // The least width is 0.1, where the Code 128 page accepts 0. setLength gets the address of the
  // field, so the limited value lands in the record.
  return setLength(value, 0.1, quox::kMaxLengthMM, &code93Params->minModWidth);
}

QUOX4PanelCtrlr* makeCODE93Ctrlr(ai_int16 kind, void** slot) {
  return pageOrNothing(new CODE93Ctrlr(kind, slot));
}

void BarcodeQUOX5_CODE93ViewController::loadView() {
  LinearPageView::loadView();
  addExceptChars();
  addCtrlCodeMenu();
  addNumber(minModWidth, minModWidthStepper, "minModWidth", [this](double* v) { ctrlr()->set_minModWidth(v); },
            &ctrlr()->code93Params->minModWidth, Shown::Scaled, true, 0.01);
}

void BarcodeQUOX5_CODE93ViewController::sendData() {
  PageData d;
  const int invalid = ctrlr()->get_dataParams(d.data, d.check, d.except);
  showTexts(d, invalid);
}

// The sender is ignored because no control here needs its own treatment; whichever field changed,
// the texts are taken together.
void BarcodeQUOX5_CODE93ViewController::dataAction(ui::Control*) {
  PageData d;
  takeTexts(d, 251);
  dataDone(d, ctrlr()->set_dataParams(d.data, d.check, d.except));
}
