// The data-file history of a mode (newest first, kept in the host preferences per
// mode) and the steps a mode takes to make a chosen or remembered file its data file.
#include <cstdio>
#include <cstring>

#include "foundation/preset_names.h"
#include "host/sdk/AIPreference.h"
#include "host/sdk/AIUser.h"
#include "merge/engine/data_file.h"
#include "merge/engine/file_choosers.h"
#include "host/sdk/AIFilePath.h"
#include "host/sdk/AINotifier.h"
#include "merge/panel/kumihan_ctrlr.h"
#include "merge/panel/kumihan_view.h"
#include "shell/error_report.h"
#include "shell/ui_utils.h"

namespace {

constexpr char kRemoveOneQuestion[] = "次のエントリをリストから削除してもよろしいですか？\n［組版QUOX6］\n";
constexpr char kRemoveAllQuestion[] =
    "全ての履歴項目（最新を除く）をリストから削除してもよろしいですか？\n［組版QUOX6］";
constexpr char kWhereIsFileTitle[] = "指定のファイルはどこにありますか。［組版QUOX6］";
// A remembered path is read into a buffer of this size.
constexpr size_t kHistoryPathBytes = 2048;

std::string historyKey(short i) {
  char key[16];
  std::snprintf(key, sizeof key, "filePath_%hd", i);
  return key;
}

}  // namespace

void KumihanCtrlr::getTextFilePathPreference(const char* section) {
  for (short i = 0; i < quox::kFileHistoryLimit; ++i) {
    std::string value;
    if (sAIPreference->GetStringPreference(section, historyKey(i).c_str(), value) || value.empty()) break;
    char cut[kHistoryPathBytes];
    quox::copyTextCut(cut, sizeof cut, value.c_str(), value.size());
    history.emplace_back(cut);
  }
}

void KumihanCtrlr::putTextFilePathPreference(const char* section) const {
  for (short i = 0; i < quox::kFileHistoryLimit; ++i) {
    const char* value = static_cast<size_t>(i) < history.size() ? history[i].c_str() : "";
    sAIPreference->PutStringPreference(section, historyKey(i).c_str(), value);
  }
}

void KumihanCtrlr::addPathNameToPopList(const char* path, uint8_t dedupe_f, short limit) {
  if (!path) return;
  if (dedupe_f) deleteSamePathNameFromPopList(path);
  if (limit >= 1 && history.size() >= static_cast<size_t>(limit)) history.erase(history.begin() + (limit - 1));
  history.insert(history.begin(), path);
}

bool KumihanCtrlr::deleteSamePathNameFromPopList(const char* path) {
  for (auto it = history.begin(); path && it != history.end(); ++it)
    if (*it == path) {
      history.erase(it);
      return true;
    }
  return false;
}

void KumihanCtrlr::removePathNameAtIndex(int index) {
  if (history.empty()) return;
  if (index < 0) history.resize(1);
  else if (static_cast<size_t>(index) < history.size()) history.erase(history.begin() + index);
}

void KumihanCtrlr::removePathNameAtSelectedIndex(int index) {
  if (cZLMUIUtils::isShiftKeyPressed()) {
    if (sAIUser->OKAlert(kRemoveAllQuestion, true, nullptr)) removePathNameAtIndex(-1);
    return;
  }
  if (index < 0 || static_cast<size_t>(index) >= history.size()) return;
  const std::string question = kRemoveOneQuestion + history[index];
  if (sAIUser->OKAlert(question.c_str(), true, nullptr)) removePathNameAtIndex(index);
}

ASErr KumihanCtrlr::readLastDBFile(char* out, size_t size) {
  if (history.empty() || !out || size == 0) return kNoErr;
  quox::copyTextCut(out, size, history[0].c_str(), history[0].size());
  if (out[0] == 0) return -1;
  if (updateImportFile(0, out, true, false)) updateFilePaths(true);
  return kNoErr;
}

// ---------------------------------------------------------------------------
// Making a file the data file.

ASErr KumihanCtrlr::resetDataFile(const std::string& path, const quox::RecordListFields& fields) {
  quox::setDataFilePath(*g, path);
  recordList.forget();
  if (fields.resetsRunState) g->dataEnd_f = 0, g->dataFilePos = 0;
  g->*fields.recNum = 1;
  ai_int32 encoding = 0;
  bool hasBOM = false;
  auto ask = [](const char* question) { return sAIUser->YesNoAlert(question) != 0; };
  const ASErr err = quox::getFileEncoding(g->dataFilePath, cZLMUIUtils::isShiftKeyPressed(),
                                          g->foundationFields.textEncoding, ask, encoding, hasBOM);
  g->dataFileEncoding = encoding;
  g->dataFileHasBOM_f = hasBOM ? 1 : 0;
  return err == quox::kDataEndErr ? kNoErr : err;
}

bool KumihanCtrlr::chooseNewDataFile(const char* title, const quox::RecordListFields& fields,
                                     const RecordLoader& load) {
  std::string path;
  if (ASErr err = quox::getTextFilePathName(path, title)) {
    if (err != kFileDialogCanceledErr) zlm::report_error(err);
    return false;
  }
  if (!quox::isRegularDataFile(path)) {
    zlm::report_error(quox::kDataOpenErr);
    return false;
  }
  addPathNameToPopList(path.c_str(), true, quox::kFileHistoryLimit);
  ASErr err = resetDataFile(path, fields);
  if (!err) err = load ? load() : kNoErr;
  if (err) zlm::report_error(err);  // the history keeps the entry
  return err == kNoErr;
}

ASErr KumihanCtrlr::openHistoryDataFile(int index, bool retry_f, const quox::RecordListFields& fields,
                                        const RecordLoader& load) {
  if (index < 0 || static_cast<size_t>(index) >= history.size()) return quox::kDataOpenErr;
  const std::string entry = history[index];
  // A path that is no regular file cannot be opened (a FIFO would block the reader).
  auto tryLoad = [&](const std::string& path) -> ASErr {
    if (!quox::isRegularDataFile(path)) return quox::kDataOpenErr;
    if (ASErr err = resetDataFile(path, fields)) return err;
    return load ? load() : kNoErr;
  };
  ASErr err = tryLoad(entry);
  if (!err) {
    removePathNameAtIndex(index);
    addPathNameToPopList(entry.c_str(), false, quox::kFileHistoryLimit);
    return kNoErr;
  }
  bool dropped = false;
  while (err == quox::kDataOpenErr && retry_f) {
    std::string picked;
    const ASErr chosen = quox::getTextFilePathName(picked, kWhereIsFileTitle);
    if (chosen) {
      if (chosen != kFileDialogCanceledErr) zlm::report_error(chosen);
      err = chosen;
      break;
    }
    if (!dropped) removePathNameAtIndex(index), dropped = true;
    addPathNameToPopList(picked.c_str(), false, quox::kFileHistoryLimit);
    err = tryLoad(picked);
    if (!err) return kNoErr;
    // The file picked cannot be opened either: it leaves the list as the old one did.
    removePathNameAtIndex(0);
  }
  if (!dropped) removePathNameAtIndex(index);
  if (err != kFileDialogCanceledErr && !(retry_f && err == quox::kDataOpenErr)) zlm::report_error(err);
  g->dataFilePath[0] = 0;
  return err;
}

// ---------------------------------------------------------------------------
// The record list and the history rows of the page.

bool KumihanCtrlr::importDataFile(const quox::RecordListFields& fields, ai_int16 index, char* pathOut,
                                  size_t pathSize, bool fullPath_f, bool retry_f, const char* chooserTitle,
                                  bool notify_f) {
  std::vector<_DataField_> rows;
  auto load = [&] { return recordList.loadOneRecord(*g, fields, rows, nullptr); };
  if (index < 0) {
    if (!chooseNewDataFile(chooserTitle, fields, load)) return false;
  } else if (history.empty()) {
    if (page_) page_->sendFieldList(nullptr, 0);
    return true;
  } else if (openHistoryDataFile(index, retry_f, fields, load)) {
    rows.clear();
  }
  if (page_) page_->sendFieldList(rows.data(), static_cast<long>(rows.size()));
  if (pathOut && pathSize) {
    const std::string path = fullPath_f || !g->dataFilePath[0] ? std::string(g->dataFilePath)
                                                               : quox::pickupDirectoryPath(g->dataFilePath);
    quox::copyTextCut(pathOut, pathSize, path.c_str(), path.size());
  }
  if (notify_f) sAINotifier->Notify(kAIArtSelectionChangedNotifier, nullptr);
  return true;
}

ASErr KumihanCtrlr::showRecordInList(const quox::RecordListFields& fields, long& recNo, uint8_t& end) {
  if (!page_) return kNoErr;
  std::vector<_DataField_> rows;
  const ASErr err = recordList.showRecord(*g, fields, recNo, end, rows);
  if (err) zlm::report_error(err);
  page_->sendFieldList(rows.data(), static_cast<long>(rows.size()));
  return err;
}

void KumihanCtrlr::sendFilePathsToPage(bool updateRecord) {
  if (!page_ || history.empty()) return;
  std::vector<_FilePaths_> rows(history.size());
  for (size_t i = 0; i < history.size(); ++i) {
    const std::string name = ai::FilePath(history[i]).GetFileName();
    quox::copyTextCut(rows[i].name, sizeof rows[i].name, name.c_str(), name.size());
  }
  page_->sendFilePathList(rows.data(), static_cast<long>(rows.size()), updateRecord);
}
