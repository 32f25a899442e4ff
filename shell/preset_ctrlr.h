// The preset controller: the named presets of the panel that set itself as its
// parent, through the flyout menu and the preset dialogs, on the preset store.
#pragma once

#include <string>

#include "foundation/preset_names.h"
#include "foundation/preset_store.h"
#include "host/sdk/AIAppTypes.h"

class QUOX4Ctrlr;
class BarcodeQUOX5_PresetDialogController;

// The most rows the preset dialog hands to one operation.
inline constexpr int kPresetDialogMaxRows = 1024;

class PresetCtrlr {
 public:
  PresetCtrlr() = default;
  PresetCtrlr(const PresetCtrlr&) = delete;
  PresetCtrlr& operator=(const PresetCtrlr&) = delete;

  void setParent(QUOX4Ctrlr* controller) { parent = controller; }
  // Rebuilds the parent's name list for its flyout (menu) and the open dialog's table.
  void updateTheParentMenu_and_thePresetPanelTable(bool menu, bool table);

  // The parent's load callback with the index.
  void _loadPresetData(ai_int16 index);
  // Block index (-2 defaults, -1 last settings, 0.. user presets) of the record's file.
  ASErr LoadPresetData(ai_int16 index, void* record, unsigned char alert_f);
  // Asks for a name and appends the current settings; the name goes to name (nameSize bytes).
  ASErr _addPresetData(char* name, size_t nameSize, ai_int16 count);
  // Asks for a name (proposing name) and overwrites the preset at index in place.
  ASErr _updatePresetData(char* name, size_t nameSize, ai_int16 index);
  ASErr _deletePresetData(const ai_int16* indices, ai_int16 count);
  ASErr _reorderPresetData(ai_int16 from, ai_int16 to);
  ASErr _exportPresetToFile(const ai_int16* indices, ai_int16 count);
  ASErr _importPresetFromFile();
  // The import dialog's OK: appends the chosen presets of the import source.
  ASErr importPresetToFile(const ai_int16* indices, ai_int16 count);
  ASErr getNameFromImportPresetFile(_PresetName_** list, ai_int16* count);
  // The name list of a file of the user settings folder, or of a full path.
  ASErr _setupPresetListEntry(const char* fileName, const char* fullPath, _PresetName_** list, ai_int16* count);

  BarcodeQUOX5_PresetDialogController* dialog = nullptr;
  QUOX4Ctrlr* parent = nullptr;
  quox::ImportFileSpecs importSpecs{};

 private:
  quox::PresetRecordHead* record() const;
  ASErr askName(const char* message, const char* proposed);
  ASErr storeFailed(ASErr status) const;
  ASErr reportImportSourceMissing() const;
};

// Lets the user choose the import or export folder (starting at, and then
// remembering, the global block's importExportFolder); 'ccFg' on cancel.
ASErr selectImportExportFolder(std::string& folder, bool addSlash, bool import_f);

// The preset-file alert that follows a failure of the store.
void showPresetFileAlert();

// Made and deleted by the plug-in's first use and shut-down.
PresetCtrlr* newPresetCtrlr();
void deletePresetCtrlr(PresetCtrlr* ctrlr);
