// The 2 of 5 family and MSI page: controllers and view.
#include "barcode_panel/tof_page.h"

#include "barcode_panel/limit_tables.h"
#include "barcode_panel/linear_choices.h"

using quox::TOFKind;

TOFCtrlr::TOFCtrlr(ai_int16 kind, void** slot, TOFKind tofKind, const double* minTable, const double* maxTable)
    : tofKind_(tofKind) {
  minV = minTable;
  maxV = maxTable;
  openPage(kind, slot, tofParams, std::make_unique<BarcodeQUOX5_TOFViewController>());
}

int TOFCtrlr::get_dataParams(std::span<char> data, std::span<char> cdText, short* CDOption, short* CDMethod) {
  dataOut(data);
  *CDOption = tofParams->CDOption;
  *CDMethod = tofParams->CDMethod;
  return quox::page::keepCode(quox::makeupCode_TOF(tofKind_, tofParams, CheckTextOut(cdText)));
}

int TOFCtrlr::set_dataParams(const char* data, std::span<char> cdText, short CDOption, short CDMethod) {
  dataIn(data);
  tofParams->CDOption = CDOption;
  tofParams->CDMethod = CDMethod;
  return quox::page::keepCode(quox::makeupCode_TOF(tofKind_, tofParams, CheckTextOut(cdText)));
}

TwoOf5Ctrlr::TwoOf5Ctrlr(ai_int16 k, void** s) : TOFCtrlr(k, s, TOFKind::Interleaved, quox::minV_2of5, quox::maxV_2of5) {}
CodeTOFCtrlr::CodeTOFCtrlr(ai_int16 k, void** s)
    : TOFCtrlr(k, s, TOFKind::Industrial, quox::minV_CodeTOF, quox::maxV_CodeTOF) {}
MtrxTOFCtrlr::MtrxTOFCtrlr(ai_int16 k, void** s)
    : TOFCtrlr(k, s, TOFKind::Matrix, quox::minV_MtrxTOF, quox::maxV_MtrxTOF) {}
NecTOFCtrlr::NecTOFCtrlr(ai_int16 k, void** s) : TOFCtrlr(k, s, TOFKind::NEC, quox::minV_NecTOF, quox::maxV_NecTOF) {}
MSIPlssyCtrlr::MSIPlssyCtrlr(ai_int16 k, void** s)
    : TOFCtrlr(k, s, TOFKind::MSI, quox::minV_MSIPlssy, quox::maxV_MSIPlssy) {}

QUOX4PanelCtrlr* makeTwoOf5Ctrlr(ai_int16 k, void** s) { return pageOrNothing(new TwoOf5Ctrlr(k, s)); }
QUOX4PanelCtrlr* makeCodeTOFCtrlr(ai_int16 k, void** s) { return pageOrNothing(new CodeTOFCtrlr(k, s)); }
QUOX4PanelCtrlr* makeMtrxTOFCtrlr(ai_int16 k, void** s) { return pageOrNothing(new MtrxTOFCtrlr(k, s)); }
QUOX4PanelCtrlr* makeNecTOFCtrlr(ai_int16 k, void** s) { return pageOrNothing(new NecTOFCtrlr(k, s)); }
QUOX4PanelCtrlr* makeMSIPlssyCtrlr(ai_int16 k, void** s) { return pageOrNothing(new MSIPlssyCtrlr(k, s)); }

// ---- view -----------------------------------------------------------------------

void BarcodeQUOX5_TOFViewController::loadView() {
  LinearPageView::loadView();
  const bool msi = ctrlr()->tofKind() == TOFKind::MSI;
  addCheckDigitChoice(kCheckDigitOptions, msi ? kMSIMethods : kTwoOfFiveMethods);
  addBarWidths(true, true);
}

void BarcodeQUOX5_TOFViewController::awakeFromNib() {
  LinearPageView::awakeFromNib();
  // Interleaved 2 of 5 and MSI have no gap between characters.
  const TOFKind kind = ctrlr()->tofKind();
  const bool gap = kind != TOFKind::Interleaved && kind != TOFKind::MSI;
  for (ui::View* v : std::initializer_list<ui::View*>{charGapLabel, charGap, charGapStepper}) v->setHidden(!gap);
  if (kind == TOFKind::Industrial) charGapLabel->setStringValue("スペースの幅(mm)");
}

void BarcodeQUOX5_TOFViewController::sendData() {
  PageData d;
  short option = 0, method = 0;
  const int invalid = ctrlr()->get_dataParams(d.data, d.check, &option, &method);
  showTexts(d, invalid);
  showCheckDigitChoice(option, method);
}

void BarcodeQUOX5_TOFViewController::dataAction(ui::Control* sender) {
  PageData d;
  beginDataAction(sender, d, 250);
  dataDone(d, ctrlr()->set_dataParams(d.data, d.check, cdOption(), cdMethod()));
}
