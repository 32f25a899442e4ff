// The run dialogs opened by a data-merge controller: its batch record, and for the
// adding-artboards dialog the name its run gives the first artboard. Kept apart
// from the dialogs so that they can be used on a batch record alone.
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
