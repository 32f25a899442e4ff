// The data-file history of a mode (newest first, kept in the host preferences per
// mode) and the steps a mode takes to make a chosen or remembered file its data file.
#include <cstdio>
#include <cstring>

#include "foundation/preset_names.h"
#include "host/sdk/AIPreference.h"
#include "host/sdk/AIUser.h"
#include "merge/engine/data_file.h"
#include "merge/engine/file_choosers.h"
#include "merge/panel/kumihan_ctrlr.h"
#include "merge/panel/panel_messages.h"
#include "shell/error_report.h"
#include "shell/ui_utils.h"

using quox::panelMessage;
using quox::PanelMessage;

namespace {

constexpr char kWhereIsFileTitle[] = "指定のファイルはどこにありますか。［組版QUOX6］";
// A remembered path is read into a buffer of this size.
constexpr size_t kHistoryPathBytes = 2048;

// Slot 0 gives "filePath_0" and the last slot, 31, "filePath_31": 11 characters and the
// terminator, inside the 16 bytes.
std::string historyKey(short i) {
  char key[16];
  std::snprintf(key, sizeof key, "filePath_%hd", i);
  return key;
}

}  // namespace

// Appends to the history without clearing it, so a second call would list the entries twice.
// Reading stops at the first failing or empty slot, which loses nothing because entries are stored
// without gaps from slot 0.
void KumihanCtrlr::getTextFilePathPreference(const char* section) {
  for (short i = 0; i < quox::kFileHistoryLimit; ++i) {
    std::string value;
    if (sAIPreference->GetStringPreference(section, historyKey(i).c_str(), value) || value.empty()) break;
    char cut[kHistoryPathBytes];
    quox::copyTextCut(cut, sizeof cut, value.c_str(), value.size());
    history.emplace_back(cut);
  }
}

// Writes all 32 slots, not just the used ones. After a history shrinks from 5 entries to 3, slots
// 3 and 4 are overwritten with empty text; otherwise the next read would bring the removed paths
// back.
void KumihanCtrlr::putTextFilePathPreference(const char* section) const {
  for (short i = 0; i < quox::kFileHistoryLimit; ++i) {
    const char* value = static_cast<size_t>(i) < history.size() ? history[i].c_str() : "";
    sAIPreference->PutStringPreference(section, historyKey(i).c_str(), value);
  }
}

// The duplicate goes first, so adding a known path to a full list does not also push out the
// oldest one. With limit 32 and 32 entries, entry 31 is erased and the insertion brings the count
// back to 32; a limit below 1 sets no bound. The path must not point into the history itself,
// because erasing would invalidate it.
void KumihanCtrlr::addPathNameToPopList(const char* path, uint8_t dedupe_f, short limit) {
  if (!path) return;
  if (dedupe_f) deleteSamePathNameFromPopList(path);
  if (limit >= 1 && history.size() >= static_cast<size_t>(limit)) history.erase(history.begin() + (limit - 1));
  history.insert(history.begin(), path);
}

// Compares paths exactly and removes the first match only. A null path matches nothing.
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
  // A negative index keeps just the newest entry. The empty check above matters here, since
  // resizing an empty list to 1 would add an empty path. An index past the end changes nothing.
  if (index < 0) history.resize(1);
  else if (static_cast<size_t>(index) < history.size()) history.erase(history.begin() + index);
}

void KumihanCtrlr::removePathNameAtSelectedIndex(int index) {
  // With Shift held the question is about the whole list, and the index is not used; declining
  // does not fall through to removing one entry.
  if (cZLMUIUtils::isShiftKeyPressed()) {
    if (sAIUser->OKAlert(panelMessage(PanelMessage::ClearHistoryQuestion), true, nullptr)) removePathNameAtIndex(-1);
    return;
  }
  if (index < 0 || static_cast<size_t>(index) >= history.size()) return;
  const std::string question = panelMessage(PanelMessage::RemoveHistoryEntryQuestion) + history[index];
  if (sAIUser->OKAlert(question.c_str(), true, nullptr)) removePathNameAtIndex(index);
}

// An empty history or a missing buffer returns 0 with the buffer untouched. The buffer is handed
// on to updateImportFile, which expects 1024 bytes, so it must hold that many. Retry is off there:
// a file that has gone does not bring up the chooser.
ASErr KumihanCtrlr::readLastDBFile(char* out, size_t size) {
  if (history.empty() || !out || size == 0) return kNoErr;
  quox::copyTextCut(out, size, history[0].c_str(), history[0].size());
  if (out[0] == 0) return -1;
  if (updateImportFile(0, out, true, false)) updateFilePaths(true);
  return kNoErr;
}

// ---------------------------------------------------------------------------
// Making a file the data file.

ASErr KumihanCtrlr::resetDataFile(const std::string& path) {
  // The path is set before detection, which reads it from the global block. The position and end
  // flag are rewound with it, so nothing of the previous file's reading carries over.
  quox::setDataFilePath(*g, path);
  g->dataEnd_f = 0;
  g->dataFilePos = 0;
  g->startRecNum = 1;
  ai_int32 encoding = 0;
  bool hasBOM = false;
  auto ask = [](const char* question) { return sAIUser->YesNoAlert(question) != 0; };
  const ASErr err = quox::getFileEncoding(g->dataFilePath, cZLMUIUtils::isShiftKeyPressed(),
                                          g->foundationFields.textEncoding, ask, encoding, hasBOM);
  // Stored even when detection fails, so these fields never describe the previous file.
  g->dataFileEncoding = encoding;
  g->dataFileHasBOM_f = hasBOM ? 1 : 0;
  return err == quox::kDataEndErr ? kNoErr : err;
}

bool KumihanCtrlr::chooseNewDataFile(const char* title, const RecordLoader& load) {
  std::string path;
  if (ASErr err = quox::getTextFilePathName(path, title)) {
    if (err != kFileDialogCanceledErr) zlm::report_error(err);
    return false;
  }
  // Tested before the history and the global block are touched, so a refused pick leaves the
  // current data file in force.
  if (!quox::isRegularDataFile(path)) {
    zlm::report_error(quox::kDataOpenErr);
    return false;
  }
  addPathNameToPopList(path.c_str(), true, quox::kFileHistoryLimit);
  ASErr err = resetDataFile(path);
  if (!err) err = load ? load() : kNoErr;
  if (err) zlm::report_error(err);  // the history keeps the entry
  return err == kNoErr;
}

ASErr KumihanCtrlr::openHistoryDataFile(int index, bool retry_f, const RecordLoader& load) {
  // A bad index returns before anything changes: the current data file and its path stay.
  if (index < 0 || static_cast<size_t>(index) >= history.size()) return quox::kDataOpenErr;
  // A copy, because the entry is erased from the history before it is inserted again.
  const std::string entry = history[index];
  // A path that is no regular file cannot be opened (a FIFO would block the reader).
  auto tryLoad = [&](const std::string& path) -> ASErr {
    if (!quox::isRegularDataFile(path)) return quox::kDataOpenErr;
    if (ASErr err = resetDataFile(path)) return err;
    return load ? load() : kNoErr;
  };
  ASErr err = tryLoad(entry);
  if (!err) {
    // Removing by index first makes the duplicate test needless and leaves room in a full list:
    // index 3 of A, B, C, D gives D, A, B, C.
    removePathNameAtIndex(index);
    addPathNameToPopList(entry.c_str(), false, quox::kFileHistoryLimit);
    return kNoErr;
  }
  // The old entry is removed once, when a replacement is first picked. On a second round the same
  // index would hit another entry.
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
  // Reached without a pick, the list is still unchanged, so the index still names the entry that
  // failed.
  if (!dropped) removePathNameAtIndex(index);
  if (err != kFileDialogCanceledErr && !(retry_f && err == quox::kDataOpenErr)) zlm::report_error(err);
  g->dataFilePath[0] = 0;
  return err;
}

