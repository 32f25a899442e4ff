// The Codabar page: controller and view.
#include "barcode_panel/nw7_page.h"

#include "barcode_panel/linear_choices.h"

NW7Ctrlr::NW7Ctrlr(ai_int16 kind, void** slot) {
  openPage(kind, slot, nw7Params, std::make_unique<BarcodeQUOX5_NW7ViewController>());
}

int NW7Ctrlr::get_dataParams(std::span<char> data, std::span<char> cdText, std::span<char> exceptChars,
                             short* startChar, short* endChar, short* CDOption, short* CDMethod) {
  dataOut(data);
  exceptOut(exceptChars);
  *startChar = nw7Params->startChar;
  *endChar = nw7Params->endChar;
  *CDOption = nw7Params->CDOption;
  *CDMethod = nw7Params->CDMethod;
  return quox::page::keepCode(quox::makeupCode_NW7(nw7Params, CheckTextOut(cdText)));
}

int NW7Ctrlr::set_dataParams(const char* data, std::span<char> cdText, const char* exceptChars, short startChar,
                             short endChar, short CDOption, short CDMethod) {
  dataIn(data);
  exceptIn(exceptChars);
  nw7Params->startChar = startChar;
  nw7Params->endChar = endChar;
  nw7Params->CDOption = CDOption;
  nw7Params->CDMethod = CDMethod;
  return quox::page::keepCode(quox::makeupCode_NW7(nw7Params, CheckTextOut(cdText)));
}

QUOX4PanelCtrlr* makeNW7Ctrlr(ai_int16 kind, void** slot) { return pageOrNothing(new NW7Ctrlr(kind, slot)); }

void BarcodeQUOX5_NW7ViewController::loadView() {
  LinearPageView::loadView();
  addExceptChars();
  const std::vector<std::string> ends = {"なし", "A", "B", "C", "D", "a", "b", "c", "d"};
  startChar = addPopUp("startChar", ends);
  endChar = addPopUp("endChar", ends);
  for (ui::Control* c : {static_cast<ui::Control*>(startChar), static_cast<ui::Control*>(endChar)})
    c->setAction([this](ui::Control* sender) { dataAction(sender); });
  addCheckDigitChoice(kCheckDigitOptions, kCodabarMethods);
  addBarWidths(true, true);
  addShowStartStop();
}

void BarcodeQUOX5_NW7ViewController::sendData() {
  PageData d;
  short start = 0, stop = 0, option = 0, method = 0;
  const int invalid = ctrlr()->get_dataParams(d.data, d.check, d.except, &start, &stop, &option, &method);
  showTexts(d, invalid);
  startChar->selectItemAtIndex(start);
  endChar->selectItemAtIndex(stop);
  showCheckDigitChoice(option, method);
}

void BarcodeQUOX5_NW7ViewController::dataAction(ui::Control* sender) {
  PageData d;
  beginDataAction(sender, d, 250);
  const int invalid =
      ctrlr()->set_dataParams(d.data, d.check, d.except, static_cast<short>(startChar->indexOfSelectedItem()),
                              static_cast<short>(endChar->indexOfSelectedItem()), cdOption(), cdMethod());
  dataDone(d, invalid);
}
