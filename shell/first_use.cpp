// The first-use initialisation: settings folders, installation check, work
// buffers of the 2D and composite encoders, controllers and the preferences.
#include <cstring>
#include <string>

#include "foundation/global_fields.h"
#include "foundation/preset_file.h"
#include "foundation/preset_store.h"
#include "foundation/symbology_table.h"
#include "host/sdk/AIDocument.h"
#include "host/sdk/AIFolders.h"
#include "host/sdk/AIUser.h"
#include "shell/error_report.h"
#include "shell/plugin.h"
#include "foundation/quox_globals.h"
#include "shell/shell_messages.h"

using quox::shellMessage;
using quox::ShellMessage;

namespace {


struct WorkBuffer {
  const char* name;
  size_t size;
  char* QuoxGlobals::*field;
};

constexpr WorkBuffer kWorkBuffers[] = {
    {"g->longOCRText", 65537, &QuoxGlobals::longOCRText},
    {"g->bitStr_RSSExp", 2048, &QuoxGlobals::bitStr_RSSExp},
    {"g->rawData_QR", 65537, &QuoxGlobals::rawData_QR},
    {"g->rawData_DataMatrix", 16385, &QuoxGlobals::rawData_DataMatrix},
    {"g->codewords_DataMatrix", 65540, &QuoxGlobals::codewords_DataMatrix},
    {"g->rawData_PDF417", 8193, &QuoxGlobals::rawData_PDF417},
    {"g->codewords_PDF417", 32772, &QuoxGlobals::codewords_PDF417},
};

std::string homeFolder() {
  ai::FilePath home;
  sAIFolders->GetHomeFolder(home);
  return home.GetFullPath();
}

std::string pluginFile(SPPluginRef pluginRef) {
  ai::FilePath file;
  sAIFolders->GetPluginFile(pluginRef, file);
  return file.GetFullPath();
}

// The factory settings folder beside the plug-in, holding a valid JAN-13 preset file.
bool factorySettingsInstalled(SPPluginRef pluginRef) {
  char folder[1025];
  if (quox::getPresetDefaultSettingsFolderPath(pluginFile(pluginRef).c_str(), quox::kPresetDefaultFolderName, folder,
                                               sizeof folder))
    return false;
  return quox::checkPresetFile(quox::presetJoinPath(folder, quox::gPresetFileName[0]).c_str()) == kNoErr;
}

ASErr locateUserSettingsFolder(bool create, unsigned char& newFolder) {
  char path[1025];
  newFolder = create ? 1 : 0;
  ASErr err = quox::getPresetFolderPath(homeFolder().c_str(), quox::kPresetUserFolderName, path, sizeof path, &newFolder);
  if (!err) quox::foundationGlobals().userSettingsPath = path;
  return err;
}

// A new user folder is offered the previous version's presets once.
ASErr offerLegacyPresets(const char* userFolder) {
  char legacy[1025];
  unsigned char lacking = 0;
  if (ASErr err = quox::getPresetFolderPath(homeFolder().c_str(), quox::kPresetLegacyFolderName, legacy, sizeof legacy,
                                            &lacking))
    return err;
  if (lacking) {
    ai::FilePath hostFolder;
    sAIFolders->GetPluginFolder(gPlugin->GetPluginRef(), hostFolder);
    if (!quox::checkLegacyPresetFolder(homeFolder().c_str(), hostFolder.GetFullPath().c_str(), legacy, sizeof legacy))
      return kNoErr;
  }
  if (!sAIUser->YesNoAlert(shellMessage(ShellMessage::LegacyPresetsQuestion))) return kNoErr;
  if (quox::setupPresetFolder(legacy, userFolder, false) == kNoErr)
    sAIUser->MessageAlert(shellMessage(ShellMessage::LegacyPresetsCopied));
  return kNoErr;
}

}  // namespace

bool checkValidInstallFlag() { return g && (g->installOverride_f || quox::foundationGlobals().installValid_f); }

ASErr checkInstall_and_allocBuffers(SPPluginRef pluginRef) {
  // Without the factory settings there is nothing to set the kinds up from;
  // Shift+Option at start-up lets an incomplete installation run anyway.
  if (!g->installOverride_f && !factorySettingsInstalled(pluginRef)) return kInstallInvalidErr;
  if (g->firstUseDone_f) return kNoErr;
  if (g->hostMajorVersion == 25 && g->hostMinorVersion == 0 && g->hostRevision == 0)
    sAIUser->MessageAlert(shellMessage(ShellMessage::HostUpdateNotice));
  g->firstUseDone_f = 1;
  quox::runFamilyFirstUses();  // the families' own tables (the composite encoder's)
  initQRData();
  for (const WorkBuffer& b : kWorkBuffers) g->*b.field = nullptr;
  for (const WorkBuffer& b : kWorkBuffers) {
    void* block = nullptr;
    if (ASErr err = sSPBlocks->AllocateBlock(b.size, b.name, &block)) return err;
    g->*b.field = static_cast<char*>(block);
  }
  return kNoErr;
}

ASErr QUOX4Plugin::checkAndNewPresetFolder(SPPluginRef pluginRef) {
  char folder[1025];
  if (quox::getPresetDefaultSettingsFolderPath(pluginFile(pluginRef).c_str(), quox::kPresetDefaultFolderName, folder,
                                               sizeof folder)) {
    quox::foundationGlobals().installValid_f = false;
    return kNoErr;
  }
  unsigned char newFolder = 0;
  // A home that cannot be written (read-only, immutable) has no room for the folder,
  // which the store has said: the kinds work on from their factory settings, keeping
  // nothing, and whatever must store names the folder and the reason.
  if (ASErr err = locateUserSettingsFolder(true, newFolder)) return err == quox::kPresetFileErr ? kNoErr : err;
  const std::string userFolder = quox::foundationGlobals().userSettingsPath;
  if (newFolder)
    if (ASErr err = offerLegacyPresets(userFolder.c_str())) return err;
  quox::setupPresetFolder(folder, userFolder.c_str(), false);
  return kNoErr;
}

ASErr QUOX4Plugin::firstUseInit(SPPluginRef pluginRef) {
  quox::foundationGlobals().userSettingsPath.clear();
  unsigned char newFolder = 0;
  ASErr err = locateUserSettingsFolder(false, newFolder);
  if (!err) err = checkInstall_and_allocBuffers(pluginRef);
  if (!err) err = checkAndNewPresetFolder(pluginRef);
  if (!err) {
    const CtrlrFactory& f = ctrlrFactory();
    if (f.makePresetCtrlr) presetCtrlr = f.makePresetCtrlr();
    if (f.makeTextAdjustCtrlr) textAdjustCtrlr = f.makeTextAdjustCtrlr();
  }
  if (err) {
    // Shown once for each new reason, so that repeated commands do not repeat it;
    // a folder the store could not make was already told by the store itself.
    if (err != lastReportedFirstUseErr_ && err != quox::kPresetFileErr) zlm::report_error(err);
    lastReportedFirstUseErr_ = err;
    return kPluginFailureErr;
  }
  std::strncpy(prefsData->head.presetFileName, kPrefsPresetFileName, sizeof prefsData->head.presetFileName - 1);
  prefsData->head.oldPresetFileName[0] = '\0';
  err = setupDefaultParms_QUOXCPrefs(pluginRef, prefsData);
  quox::foundationGlobals().textEncoding = 256;
  if (err && err != lastReportedFirstUseErr_) zlm::report_error(err);
  lastReportedFirstUseErr_ = err;
  return err;
}

// Runs the first use; a failure frees what it made so the next try starts clean.
ASErr QUOX4Plugin::runFirstUse() {
  ASErr err = kPluginFailureErr;
  try {
    err = firstUseInit(GetPluginRef());
  } catch (...) {
    err = kPluginFailureErr;
  }
  if (err) {
    releaseFirstUse();
    g->firstUseDone_f = 0;
  }
  return err;
}

void QUOX4Plugin::releaseFirstUse() {
  if (textAdjustCtrlr) {
    textAdjustCtrlr->showPanel(false);
    delete textAdjustCtrlr;
    textAdjustCtrlr = nullptr;
  }
  if (presetCtrlr && ctrlrFactory().deletePresetCtrlr) ctrlrFactory().deletePresetCtrlr(presetCtrlr);
  presetCtrlr = nullptr;
  if (!g) return;
  for (const WorkBuffer& b : kWorkBuffers) {
    if (g->*b.field) sSPBlocks->FreeBlock(g->*b.field);
    g->*b.field = nullptr;
  }
  resetQRDataArea();
}
