// The Code 39 page: controller and view.
#include "barcode_panel/code39_page.h"

#include "barcode_panel/linear_choices.h"

// Links the Code 39 page to its settings record. The view's dataAction gathers the texts and
// options and passes them to set_dataParams, which stores them and runs the make-up; sendData goes
// the other way and fills the controls from the record. Both directions run the same make-up, so
// the check text and the validity result come from the record as it stands.
CODE39Ctrlr::CODE39Ctrlr(ai_int16 kind, void** slot) {
  openPage(kind, slot, code39Params, std::make_unique<BarcodeQUOX5_CODE39ViewController>());
}

int CODE39Ctrlr::get_dataParams(std::span<char> data, std::span<char> cdText, std::span<char> exceptChars,
                                uint8_t* extendedCode_f, uint8_t* astInData_f, short* CDOption, short* CDMethod) {
  dataOut(data);
  exceptOut(exceptChars);
  *extendedCode_f = code39Params->extendedCode_f;
  *astInData_f = code39Params->astInData_f;
  *CDOption = code39Params->CDOption;
  *CDMethod = code39Params->CDMethod;
  return quox::page::keepCode(quox::makeupCode_CODE39(code39Params, CheckTextOut(cdText)));
}

// The text arrives as const, so unlike the GS1-128 page nothing is written back to the data field.
// The caller gets the check text and the validity result. The options are stored before the
// make-up, which reads them from the record.
int CODE39Ctrlr::set_dataParams(const char* data, std::span<char> cdText, const char* exceptChars,
                                uint8_t extendedCode_f, uint8_t astInData_f, short CDOption, short CDMethod) {
  dataIn(data);
  exceptIn(exceptChars);
  code39Params->extendedCode_f = extendedCode_f ? 1 : 0;
  code39Params->astInData_f = astInData_f ? 1 : 0;
  code39Params->CDOption = CDOption;
  code39Params->CDMethod = CDMethod;
  return quox::page::keepCode(quox::makeupCode_CODE39(code39Params, CheckTextOut(cdText)));
}

QUOX4PanelCtrlr* makeCODE39Ctrlr(ai_int16 kind, void** slot) {
  return pageOrNothing(new CODE39Ctrlr(kind, slot));
}

void BarcodeQUOX5_CODE39ViewController::loadView() {
  LinearPageView::loadView();
  extendedCode_f = addCheck("extendedCode_f", "フルASCII");
  astInData_f = addCheck("astInData_f", "データに '*' を含む");
  // Both boxes change how the same text is read, so a click on either sends the data through the
  // check again.
  for (ui::Control* c : {static_cast<ui::Control*>(extendedCode_f), static_cast<ui::Control*>(astInData_f)})
    c->setAction([this](ui::Control* sender) { dataAction(sender); });
  addExceptChars();
  addCtrlCodeMenu();
  addShowStartStop();
  addCheckDigitChoice(kCheckDigitOptions, kCode39Methods);
  addBarWidths(true, true);
}

void BarcodeQUOX5_CODE39ViewController::sendData() {
  PageData d;
  uint8_t extended = 0, asterisks = 0;
  short option = 0, method = 0;
  const int invalid = ctrlr()->get_dataParams(d.data, d.check, d.except, &extended, &asterisks, &option, &method);
  showTexts(d, invalid);
  extendedCode_f->setState(extended ? 1 : 0);
  astInData_f->setState(asterisks ? 1 : 0);
  impCtrlCode->setEnabled(extended != 0);  // control codes exist only in full ASCII
  showCheckDigitChoice(option, method);
}

void BarcodeQUOX5_CODE39ViewController::dataAction(ui::Control* sender) {
  PageData d;
  beginDataAction(sender, d, 250);
  const bool extended = extendedCode_f->state() == 1;
  // The menu depends on this box alone, so other senders leave it as it is. It is updated before
  // the check and therefore follows the box even when the data is invalid.
  if (sender == extendedCode_f) impCtrlCode->setEnabled(extended);
  const int invalid = ctrlr()->set_dataParams(d.data, d.check, d.except, extended ? 1 : 0,
                                              astInData_f->state() == 1 ? 1 : 0, cdOption(), cdMethod());
  dataDone(d, invalid);
}
