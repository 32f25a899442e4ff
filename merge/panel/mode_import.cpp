// Data-file choice and history rows of the record-browsing modes.
#include "merge/panel/mode_import.h"

#include <cstdio>

#include "merge/engine/file_choosers.h"
#include "merge/panel/kumihan_view.h"

namespace quox {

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
    rows.clear();
  }
  if (page) page->sendFieldList(rows.data(), long(rows.size()));
  if (pathOut && g) {
    const std::string path = fullPath_f ? std::string(g->dataFilePath) : pickupDirectoryPath(g->dataFilePath);
    std::snprintf(pathOut, 1024, "%s", path.c_str());
  }
  return true;
}

void sendHistoryToPage(KumihanCtrlr& ctrlr, bool updateRecord) {
  BarcodeQUOX5_KumihanViewController* page = ctrlr.pageView();
  const std::vector<std::string>& history = ctrlr.fileHistory();
  if (!page || history.empty()) return;
  std::vector<_FilePaths_> rows(history.size());
  for (size_t i = 0; i < history.size(); ++i) {
    const size_t slash = history[i].find_last_of('/');
    const std::string name = slash == std::string::npos ? history[i] : history[i].substr(slash + 1);
    std::snprintf(rows[i].name, sizeof rows[i].name, "%s", name.c_str());
  }
  page->sendFilePathList(rows.data(), long(rows.size()), updateRecord);
}

}  // namespace quox
