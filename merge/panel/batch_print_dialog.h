// The batch print dialog: the figures of a print run and double-sided printing.
// OK lets the print run go on (with Option held the host's print dialog comes up
// for every job), Cancel stops it before the document changes.
#pragma once

#include <memory>

#include "host/sdk/UIWidgets.h"
#include "merge/engine/batch_info.h"
#include "merge/panel/dialog_parts.h"

class KumihanCtrlr;

class BarcodeQUOX5_BatchPrintDialogController {
 public:
  explicit BarcodeQUOX5_BatchPrintDialogController(quox::_BatchData_* data);
  ui::Window* window() const { return window_.get(); }

  void doubleSidedPrint_fAction();
  void okBtnAction();
  void cancelBtnAction();

  KumihanCtrlr* fKumihan = nullptr;
  quox::dialog::RunFigureLabels figures;
  ui::Button* doubleSidedPrint_f = nullptr;
  ui::Button *cancelBtn = nullptr, *okBtn = nullptr;

 private:
  void loadWindow();
  void windowDidLoad();
  quox::_BatchData_* data_;
  std::unique_ptr<ui::Window> window_;
};

// Runs the batch print dialog to its end; result 0 for OK, 1 for Cancel.
class BatchPrintDialog {
 public:
  // The dialog on the data-merge controller's batch record.
  BatchPrintDialog(KumihanCtrlr* ctrlr, const char* title, int& result);
  BatchPrintDialog(quox::_BatchData_& data, const char* title, int& result);
  virtual ~BatchPrintDialog();
  BatchPrintDialog(const BatchPrintDialog&) = delete;
  BatchPrintDialog& operator=(const BatchPrintDialog&) = delete;

 private:
  std::unique_ptr<BarcodeQUOX5_BatchPrintDialogController> controller_;
};
