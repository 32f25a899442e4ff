// Data-file choice and history rows of the record-browsing modes.
#include "merge/panel/mode_import.h"

#include "foundation/preset_names.h"
#include "host/sdk/AIFilePath.h"
#include "merge/engine/file_choosers.h"
#include "merge/panel/kumihan_view.h"

namespace quox {

// Opens a data file for a browsing mode and brings the page in line with it. A negative index goes
// through the file chooser, another index through the history; both run the mode's loader, which
// fills the local rows that are then sent to the page. The path is written last, from the global
// block, and the history rows are built separately from the stored paths.
bool importModeDataFile(KumihanCtrlr& ctrlr, ai_int16 index, char* pathOut, bool fullPath_f, bool retry_f,
                        const ModeRecordLoader& load) {
  BarcodeQUOX5_KumihanViewController* page = ctrlr.pageView();
  std::vector<_DataField_> rows;
  const KumihanCtrlr::RecordLoader loadRows = [&] { return load(rows); };
  if (index < 0) {
    if (!ctrlr.chooseNewDataFile(kOpenDataFileTitle, loadRows)) return false;
  } else if (ctrlr.fileHistory().empty()) {
    if (page) page->sendFieldList(nullptr, 0);
    return true;
  } else if (ctrlr.openHistoryDataFile(index, retry_f, loadRows) != kNoErr) {
    // A history entry that fails still returns true, so rows a broken load left behind are dropped
    // and the page shows an empty list.
    rows.clear();
  }
  if (page) page->sendFieldList(rows.data(), long(rows.size()));
  writeDataFilePath(pathOut, fullPath_f);
  return true;
}

void writeDataFilePath(char* pathOut, bool fullPath_f) {
  // Without a buffer or the global block nothing is written, and pathOut keeps its contents.
  if (!pathOut || !g) return;
  const std::string path = fullPath_f ? std::string(g->dataFilePath) : pickupDirectoryPath(g->dataFilePath);
  copyTextCut(pathOut, 1024, path.c_str(), path.size());
}

// Row i is history entry i; the order must stay, since importModeDataFile takes a position in the
// history as its index.
std::vector<_FilePaths_> historyRows(const std::vector<std::string>& history) {
  std::vector<_FilePaths_> rows(history.size());
  for (size_t i = 0; i < history.size(); ++i) {
    const std::string name = ai::FilePath(history[i]).GetFileName();
    copyTextCut(rows[i].name, sizeof rows[i].name, name.c_str(), name.size());
  }
  return rows;
}

void sendHistoryToPage(KumihanCtrlr& ctrlr, bool updateRecord) {
  BarcodeQUOX5_KumihanViewController* page = ctrlr.pageView();
  const std::vector<std::string>& history = ctrlr.fileHistory();
  if (!page || history.empty()) return;  // the page keeps what it shows
  const std::vector<_FilePaths_> rows = historyRows(history);
  page->sendFilePathList(rows.data(), long(rows.size()), updateRecord);
}

}  // namespace quox
