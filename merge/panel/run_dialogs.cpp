// The run dialogs as the run sequence opens them.
#include "merge/panel/run_dialogs.h"

#include "merge/panel/kumihan_ctrlr.h"

namespace quox::panel {

// Until the dialogs are on the headless widgets the batch record goes on as it is,
// as if OK had been pressed on the values the record holds.
bool runBatchDialog(KumihanCtrlr* ctrlr, const std::string& title) {
  (void)title;
  return ctrlr != nullptr;
}

bool runBatchPrintDialog(KumihanCtrlr* ctrlr, const std::string& title) {
  (void)title;
  return ctrlr != nullptr;
}

bool runAddArtboardDialog(KumihanCtrlr* ctrlr, const std::string& title) {
  (void)title;
  return ctrlr != nullptr;
}

}  // namespace quox::panel
