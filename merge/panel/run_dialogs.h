// The confirmation dialogs a data-merge run opens before it starts: batch save,
// batch print and adding artboards. Each runs modally on the controller's batch
// record and is gone when it returns; true when the user pressed OK.
#pragma once

#include <string>

class KumihanCtrlr;

namespace quox::panel {

bool runBatchDialog(KumihanCtrlr* ctrlr, const std::string& title);
bool runBatchPrintDialog(KumihanCtrlr* ctrlr, const std::string& title);
bool runAddArtboardDialog(KumihanCtrlr* ctrlr, const std::string& title);

}  // namespace quox::panel
