// The run dialogs as the run sequence opens them, on the data-merge controller's
// batch record (and, for the adding-artboards dialog, the name its run gives the
// first artboard). Kept apart from the dialogs so that they can be used on a
// batch record alone.
#include "merge/panel/run_dialogs.h"

#include "merge/panel/add_artboard_dialog.h"
#include "merge/panel/batch_dialog.h"
#include "merge/panel/batch_print_dialog.h"
#include "merge/panel/kumihan_ctrlr.h"

BatchDialog::BatchDialog(KumihanCtrlr* ctrlr, const char* title, int& result)
    : controller_(std::make_unique<BarcodeQUOX5_BatchDialogController>(&ctrlr->data)) {
  controller_->fKumihan = ctrlr;
  result = quox::dialog::runDialogWindow(*controller_->window(), title);
}

BatchPrintDialog::BatchPrintDialog(KumihanCtrlr* ctrlr, const char* title, int& result)
    : controller_(std::make_unique<BarcodeQUOX5_BatchPrintDialogController>(&ctrlr->data)) {
  controller_->fKumihan = ctrlr;
  result = quox::dialog::runDialogWindow(*controller_->window(), title);
}

AddArtboardDialog::AddArtboardDialog(KumihanCtrlr* ctrlr, const char* title, int& result)
    : controller_(std::make_unique<BarcodeQUOX5_AddArtboardDialogController>(
          &ctrlr->data, [ctrlr](char* buffer, long size) { return ctrlr->getArtboardName(buffer, size); })) {
  controller_->fKumihan = ctrlr;
  result = quox::dialog::runDialogWindow(*controller_->window(), title);
}

namespace quox::panel {

// Each dialog lives only while it runs: made, run to OK or Cancel, deleted.
bool runBatchDialog(KumihanCtrlr* ctrlr, const std::string& title) {
  if (!ctrlr) return false;
  int result = ui::kModalResponseCancel;
  { BatchDialog dialog(ctrlr, title.c_str(), result); }
  return result == ui::kModalResponseOK;
}

bool runBatchPrintDialog(KumihanCtrlr* ctrlr, const std::string& title) {
  if (!ctrlr) return false;
  int result = ui::kModalResponseCancel;
  { BatchPrintDialog dialog(ctrlr, title.c_str(), result); }
  return result == ui::kModalResponseOK;
}

bool runAddArtboardDialog(KumihanCtrlr* ctrlr, const std::string& title) {
  if (!ctrlr) return false;
  int result = ui::kModalResponseCancel;
  { AddArtboardDialog dialog(ctrlr, title.c_str(), result); }
  return result == ui::kModalResponseOK;
}

}  // namespace quox::panel
