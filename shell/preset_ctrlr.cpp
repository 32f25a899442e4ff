// The preset controller and the import/export folder chooser.
#include "shell/preset_ctrlr.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "foundation/global_fields.h"
#include "foundation/preset_file.h"
#include "foundation/sjis_convert.h"
#include "host/sdk/AIDocument.h"
#include "host/sdk/AIUser.h"
#include "shell/controllers.h"
#include "shell/error_report.h"
#include "shell/plugin.h"
#include "shell/preset_dialogs.h"
#include "shell/shell_messages.h"

using quox::shellMessage;
using quox::ShellMessage;

namespace {

constexpr char kTitle[] = "QUOX6";
constexpr char kNameLabel[] = "名前：";
constexpr size_t kPresetNameMaxBytes = 255;
constexpr size_t kImportedBlockUTF8Size = 32769;  // a converted block keeps at most 32768 bytes

std::string formatted(const char* format, std::initializer_list<const char*> args) {
  std::vector<const char*> a(args);
  a.resize(5, "");
  const int n = std::snprintf(nullptr, 0, format, a[0], a[1], a[2], a[3], a[4]);
  std::string out(size_t(n > 0 ? n : 0), '\0');
  std::snprintf(out.data(), out.size() + 1, format, a[0], a[1], a[2], a[3], a[4]);
  return out;
}

void messageAlert(const std::string& text) {
  if (sAIUser) sAIUser->MessageAlert(text.c_str());
}

SPPluginRef pluginRef() { return gPlugin ? gPlugin->GetPluginRef() : nullptr; }

}  // namespace

void showPresetFileAlert() { messageAlert(quox::kPresetFileAlertText); }

PresetCtrlr* newPresetCtrlr() { return new PresetCtrlr(); }
void deletePresetCtrlr(PresetCtrlr* ctrlr) { delete ctrlr; }

quox::PresetRecordHead* PresetCtrlr::record() const {
  return parent ? static_cast<quox::PresetRecordHead*>(parent->params) : nullptr;
}

// A failure of the store: the preset-file alert, unless the store already told
// the user why (text a legacy file cannot hold).
ASErr PresetCtrlr::storeFailed(ASErr status) const {
  if (status != quox::kPresetLegacyTextErr) showPresetFileAlert();
  return status;
}

ASErr PresetCtrlr::_setupPresetListEntry(const char* fileName, const char* fullPath, _PresetName_** list,
                                         ai_int16* count) {
  *list = nullptr;
  *count = 0;
  std::string path;
  if (fileName) {
    char filePath[1024];
    if (ASErr st = quox::getPresetFileSpec(fileName, filePath, sizeof filePath)) return st;
    path = filePath;
  } else if (fullPath) {
    path = fullPath;
  } else {
    return kNoErr;
  }
  return quox::setupPresetNameList(path.c_str(), list, count);
}

void PresetCtrlr::updateTheParentMenu_and_thePresetPanelTable(bool menu, bool table) {
  if (!parent || (!menu && !table)) return;
  _PresetName_* list = nullptr;
  ai_int16 count = 0;
  const quox::PresetRecordHead* head = record();
  if (_setupPresetListEntry(head ? head->presetFileName : nullptr, nullptr, &list, &count) != kNoErr) {
    showPresetFileAlert();
    list = nullptr;
    count = 0;
  }
  if (table && dialog) dialog->sendNameList(list, count);
  if (menu) parent->insertUserPresetMenuItems(list, static_cast<unsigned>(count));
  quox::releasePresetNameList(list);
}

void PresetCtrlr::_loadPresetData(ai_int16 index) {
  if (parent) parent->callbackLoadPresetData(index);
}

ASErr PresetCtrlr::LoadPresetData(ai_int16 index, void* rec, unsigned char alert_f) {
  ai::AppContext context(pluginRef());
  if (!rec) return kBadParameterErr;
  const ASErr st = quox::readPresetData(rec, index);
  if (st && alert_f) showPresetFileAlert();
  return st;
}

// The host's text prompt; the answer, cut to 255 bytes at a whole character,
// becomes the record's preset name.
ASErr PresetCtrlr::askName(const char* message, const char* proposed) {
  quox::PresetRecordHead* head = record();
  std::string answer;
  if (ASErr st = sAIUser->GetInputFromUser(kTitle, message, kNameLabel, proposed, kPresetNameMaxBytes, answer))
    return st;
  quox::copyTextCut(head->presetName, kPresetNameMaxBytes + 1, answer.data(), answer.size());
  return kNoErr;
}

ASErr PresetCtrlr::_addPresetData(char* name, size_t nameSize, ai_int16 count) {
  quox::PresetRecordHead* head = record();
  if (!head) return kNoErr;
  char proposed[32];
  std::snprintf(proposed, sizeof proposed, "Preset #%hd", static_cast<short>(count + 1));
  if (ASErr st = askName(shellMessage(ShellMessage::AddPresetPrompt), proposed)) return st;
  if (ASErr st = quox::writePresetData(head)) return storeFailed(st);
  quox::copyTextCut(name, nameSize, head->presetName, std::strlen(head->presetName));
  return kNoErr;
}

ASErr PresetCtrlr::_updatePresetData(char* name, size_t nameSize, ai_int16 index) {
  quox::PresetRecordHead* head = record();
  if (!head) return kNoErr;
  const std::string proposed = name ? name : "";
  if (ASErr st = askName(shellMessage(ShellMessage::UpdatePresetPrompt), proposed.c_str())) return st;
  if (ASErr st = quox::updatePresetData(head, index)) return storeFailed(st);
  quox::copyTextCut(name, nameSize, head->presetName, std::strlen(head->presetName));
  return kNoErr;
}

ASErr PresetCtrlr::_deletePresetData(const ai_int16* indices, ai_int16 count) {
  quox::PresetRecordHead* head = record();
  if (!head) return kNoErr;
  if (!sAIUser->OKAlert(shellMessage(ShellMessage::DeletePresetQuestion), true, nullptr)) return kCanceledErr;
  if (ASErr st = quox::deletePresetData(head, indices, count)) return storeFailed(st);
  return kNoErr;
}

ASErr PresetCtrlr::_reorderPresetData(ai_int16 from, ai_int16 to) {
  quox::PresetRecordHead* head = record();
  if (!head || from == to) return kNoErr;
  if (ASErr st = quox::reorderPresetData(head, to, from)) return storeFailed(st);
  return kNoErr;
}

ASErr PresetCtrlr::_exportPresetToFile(const ai_int16* indices, ai_int16 count) {
  quox::PresetRecordHead* head = record();
  if (!head || !head->presetFileName[0]) return kNoErr;
  std::string folder;
  if (ASErr st = selectImportExportFolder(folder, true, false)) return st;
  const std::string target = folder + head->presetFileName;
  for (ai_int16 i = 0; i < count; ++i) {
    const ASErr st = quox::exportPresetData(target.c_str(), head, indices[i]);
    if (st == kNoErr) continue;
    if (st == quox::kPresetExportErr)
      messageAlert(
          formatted(shellMessage(ShellMessage::ExportTargetFormat), {head->presetFileName, quox::kPresetUserFolderName}));
    else if (st != quox::kPresetLegacyTextErr)  // the store told that one itself
      zlm::report_error(st);
    return st;
  }
  return kNoErr;
}

ASErr PresetCtrlr::reportImportSourceMissing() const {
  const quox::PresetRecordHead* head = record();
  if (head->oldPresetFileName[0])
    messageAlert(formatted(shellMessage(ShellMessage::ImportSourceTwoFilesFormat),
                           {head->presetFileName, head->oldPresetFileName, quox::kPresetUserFolderName,
                            quox::kPresetLegacyFolderName, "QUOX4 User Settings 2012, QUOX4 User Settings"}));
  else
    messageAlert(formatted(shellMessage(ShellMessage::ImportSourceFormat),
                           {head->presetFileName, quox::kPresetUserFolderName, quox::kPresetLegacyFolderName}));
  return quox::kPresetImportErr;
}

ASErr PresetCtrlr::_importPresetFromFile() {
  quox::PresetRecordHead* head = record();
  if (!head || !head->presetFileName[0]) return kNoErr;
  char path[1024];
  ai_int16 count = 0;
  if (ASErr st = quox::getPresetFileSpec(head->presetFileName, path, sizeof path)) return st;
  if (ASErr st = quox::pickupPresetName(path, nullptr, &count)) return st;
  const ai_int16 freeCount = static_cast<ai_int16>(quox::kPresetMaxUserPresets - count);
  if (freeCount <= 0) {
    messageAlert(shellMessage(ShellMessage::PresetsFull));
    return -1;
  }
  std::string folder;
  if (ASErr st = selectImportExportFolder(folder, true, true)) return st;
  ASErr st = quox::preProcess_importPresetData(&importSpecs, (folder + head->presetFileName).c_str(), head, freeCount);
  if (st) {
    // An empty previous name would name the folder itself, which is no preset file.
    st = head->oldPresetFileName[0] ? quox::preProcess_importPresetData(
                                          &importSpecs, (folder + head->oldPresetFileName).c_str(), head, freeCount)
                                    : quox::kPresetImportErr;
  }
  if (st == quox::kPresetImportErr) return reportImportSourceMissing();
  if (st) {
    zlm::report_error(st);
    return st;
  }
  ai_int32 result = 0;
  { ImportPresetDialog run(this, result); }
  return result == ui::kModalResponseOK ? kNoErr : kCanceledErr;
}

ASErr PresetCtrlr::importPresetToFile(const ai_int16* indices, ai_int16 count) {
  void* buffer = nullptr;
  if (ASErr st = sSPBlocks->AllocateBlock(kImportedBlockUTF8Size, "blockData", &buffer)) return st;
  char* block = static_cast<char*>(buffer);
  if (count > importSpecs.freeCount) {
    messageAlert(shellMessage(ShellMessage::PresetsOverLimit));
    count = importSpecs.freeCount;
  }
  ASErr st = kNoErr;
  for (ai_int16 i = 0; i < count && st == kNoErr; ++i) {
    st = quox::readBlockData(importSpecs.srcPath, block, kImportedBlockUTF8Size, indices[i]);
    if (st == quox::kPresetNoBlockErr || (st == kNoErr && !block[0])) {
      st = kNoErr;
      break;
    }
    if (st) break;
    quox::FoundationGlobals& fg = quox::foundationGlobals();
    if (fg.presetFileEncoding != 1) quox::ShiftJIS_To_UTF8(block, kImportedBlockUTF8Size, false, fg.textEncoding);
    st = quox::appendBlockData(importSpecs.dstPath, block);
  }
  sSPBlocks->FreeBlock(buffer);
  return st;
}

ASErr PresetCtrlr::getNameFromImportPresetFile(_PresetName_** list, ai_int16* count) {
  const ASErr st = _setupPresetListEntry(nullptr, importSpecs.srcPath, list, count);
  if (st) showPresetFileAlert();
  return st;
}

ASErr selectImportExportFolder(std::string& folder, bool addSlash, bool import_f) {
  quox::FoundationGlobals& fg = quox::foundationGlobals();
  ai::FilePath path(fg.importExportFolder);
  const ASErr st = sAIUser->GetDirectoryDialog(
      shellMessage(import_f ? ShellMessage::ImportFolderPrompt : ShellMessage::ExportFolderPrompt), path);
  if (st == kFileDialogCanceledErr) return st;
  if (st) {
    zlm::report_error(st);
    return st;
  }
  folder = path.GetFullPath();
  fg.importExportFolder = folder;
  if (!import_f && fg.presetFileEncoding != 1) {
    zlm::report_error(quox::kPresetLegacyTargetErr);
    return quox::kPresetLegacyTargetErr;
  }
  if (addSlash && (folder.empty() || folder.back() != '/')) folder.push_back('/');
  return kNoErr;
}
