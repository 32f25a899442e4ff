// The batch print dialog and its window controller.
#include "merge/panel/batch_print_dialog.h"

#include "foundation/quox_globals.h"
#include "host/sdk/AIUser.h"
#include "merge/panel/panel_messages.h"
#include "shell/ui_utils.h"

using quox::panelMessage;
using quox::PanelMessage;

using namespace quox::dialog;

// Puts up the modal dialog before a print run and writes the choices into the caller's batch
// record. Building the controller creates the window, hooks up the buttons and resets the print
// flags in the record. BatchPrintDialog then runs the window inside its own constructor, so the
// result is already set once the object exists. The button handlers stop the modal run, and their
// code becomes that result.
BarcodeQUOX5_BatchPrintDialogController::BarcodeQUOX5_BatchPrintDialogController(quox::_BatchData_* data)
    : data_(data) {
  loadWindow();
  windowDidLoad();
}

void BarcodeQUOX5_BatchPrintDialogController::loadWindow() {
  window_ = std::make_unique<ui::Window>(ui::Rect{0, 0, 400, 200});
  ui::View* c = window_->contentView();
  figures.build(c);
  doubleSidedPrint_f = addButton(c, ui::ButtonKind::CheckBox, "doubleSidedPrint_f", "両面印刷", {20, 128, 200, 18});
  cancelBtn = addButton(c, ui::ButtonKind::Push, "cancelBtn", "キャンセル", {200, 160, 90, 24});
  okBtn = addButton(c, ui::ButtonKind::Push, "okBtn", "OK", {300, 160, 80, 24});
  // The handlers capture this, which holds because the controller owns the window and its
  // controls.
  doubleSidedPrint_f->setAction([this](ui::Control*) { doubleSidedPrint_fAction(); });
  okBtn->setAction([this](ui::Control*) { okBtnAction(); });
  cancelBtn->setAction([this](ui::Control*) { cancelBtnAction(); });
}

void BarcodeQUOX5_BatchPrintDialogController::windowDidLoad() {
  quox::_BatchData_& d = *data_;
  figures.show(d, g ? g->assignTagKey : nullptr);
  // RunFigureLabels::show leaves the page count to the dialog. Three artboards with 40 pages read
  // "(3) x 40"; a single artboard reads "40".
  if (d.artboardCount >= 2)
    figures.pageTotalNum->setStringValue("(" + longText(d.artboardCount) + ") x " + longText(d.pageTotalNum));
  else
    figures.pageTotalNum->setStringValue(longText(d.pageTotalNum));
  // Double-sided printing and the per-job print dialog are chosen anew each time.
  d.print_f = 1;
  d.doubleSidedPrint_f = 0;
  d.printDialog_f = 0;
  doubleSidedPrint_f->setState(0);
  // Stacked skewer pages do not pair up into sheets.
  doubleSidedPrint_f->setEnabled(!d.skewers_f);
}

void BarcodeQUOX5_BatchPrintDialogController::doubleSidedPrint_fAction() {
  data_->doubleSidedPrint_f = doubleSidedPrint_f->state() ? 1 : 0;
  if (data_->doubleSidedPrint_f) sAIUser->MessageAlert(panelMessage(PanelMessage::DoubleSidedPrint));
}

void BarcodeQUOX5_BatchPrintDialogController::okBtnAction() {
  // Option is read at the moment of the OK click and replaces the 0 set in windowDidLoad.
  data_->printDialog_f = cZLMUIUtils::isOptionKeyPressed() ? 1 : 0;
  window_->stopModal(ui::kModalResponseOK);
}

// Cancel leaves print_f at 1 in the record, so the caller has to go by the result.
void BarcodeQUOX5_BatchPrintDialogController::cancelBtnAction() { window_->stopModal(ui::kModalResponseCancel); }

BatchPrintDialog::BatchPrintDialog(quox::_BatchData_& data, const char* title, int& result)
    : controller_(std::make_unique<BarcodeQUOX5_BatchPrintDialogController>(&data)) {
  result = runDialogWindow(*controller_->window(), title);
}

BatchPrintDialog::~BatchPrintDialog() = default;
