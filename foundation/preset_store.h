// The preset store: settings folders, the table of preset file names, and the
// record-level operations that turn a parameter record into block text and back
// through the block writer and reader its kind registers for its file name.
#pragma once

#include <cstddef>
#include <string>

#include "foundation/preset_block.h"
#include "foundation/preset_file.h"

namespace quox {

// The head every parameter record begins with, as far as the store looks.
struct PresetRecordHead {
  char presetFileName[256];     // selects the file and the block writer and reader
  char oldPresetFileName[256];  // the previous version's file name (import only)
  char presetName[256];         // the name in the block's header line
};

constexpr int kPresetFileCount = 31;
// The preset file names, in the order of the per-kind record slots (the kind table's
// names), then the data-merge, text-adjust and preferences files; an empty name
// ends the table.
extern const char* const (&gPresetFileName)[kPresetFileCount + 1];

constexpr const char kPresetDefaultFolderName[] = "QUOX6_Default_Settings";
constexpr const char kPresetUserFolderName[] = "QUOX6 User Settings";
constexpr const char kPresetLegacyFolderName[] = "QUOX5 User Settings";
constexpr const char kPresetDefaultBlockName[] = "Default Setting";
constexpr const char kPresetLastBlockName[] = "Last Setting";
// User presets a file may hold: no more than the name list can show, so that every
// stored preset stays reachable from the flyout and the preset dialog.
constexpr int kPresetMaxUserPresets = kPresetMaxListedNames;

// A kind's block writer (block := header and key lines of the record) and reader
// (record := the block's values; absent keys keep or take defaults; index -2 is the
// "Default Setting" block). Each kind registers its pair for its file name.
using PresetBlockWriter = void (*)(char* block, const void* record);
using PresetBlockReader = void (*)(const char* block, void* record, ai_int16 blockIndex);
// PARM for a name that is not in gPresetFileName.
ASErr registerPresetBlockPair(const char* presetFileName, PresetBlockWriter writer,
                              PresetBlockReader reader);

// userSettingsPath + name, into path (pathSize bytes).
ASErr getPresetFileSpec(const char* fileName, char* path, size_t pathSize);

// The record as block text (block: kPresetBlockDataSize bytes). PARM for a file
// name without a registered pair.
ASErr setPresetBlockData(char* block, const void* record);
// Reads block blockIndex of the record's file into the record; the record is left
// as it was on any failure, so the caller falls back on factory values.
ASErr readPresetData(void* record, ai_int16 blockIndex);
// Appends the record as a new user preset.
ASErr writePresetData(const void* record);
// Creates the record's file with "Default Setting" and "Last Setting" blocks. A
// file that exists is never replaced: the user is told once that it cannot be
// used, it stays as it is, and the caller works on with the record in memory; so
// too when the file cannot be made (a folder that cannot be written).
ASErr newPresetFile(void* record);
// Replaces block blockIndex with the record; -1 stores the last settings.
ASErr updatePresetData(void* record, ai_int16 blockIndex);
ASErr deletePresetData(const void* record, const ai_int16* indices, int count);
ASErr reorderPresetData(const void* record, ai_int16 to, ai_int16 from);

// Appends block blockIndex of the record's file to the same-named preset file at
// targetPath, which must exist and be valid.
ASErr exportPresetData(const char* targetPath, const void* record, ai_int16 blockIndex);

struct ImportFileSpecs {
  char srcPath[1026];
  ai_int16 specKind;  // always 4
  char dstPath[1026];
  ai_int16 freeCount;
};
ASErr preProcess_importPresetData(ImportFileSpecs* specs, const char* sourcePath, const void* record,
                                  ai_int16 freeCount);

// How the barcode kinds' records use their "Last Setting" block. A person's page starts
// from the kind's last settings and stores them when it goes (both on, the default); a
// command that must give the same file whatever ran before starts from factory values
// (read off) and stores nothing unless asked (store off). Other files are not concerned.
struct LastSettingsUse {
  bool read = true;   // a kind's set-up reads its "Last Setting" block
  bool store = true;  // a kind's record is stored as "Last Setting" when asked to
};
LastSettingsUse kindLastSettingsUse();
void setKindLastSettingsUse(LastSettingsUse use);

// Settings folders. The plug-in's and home folders come from the host.
ASErr getPresetDefaultSettingsFolderPath(const char* pluginFilePath, const char* folderName, char* path,
                                         size_t pathSize);
// createFlag in: may create; out: 1 when the folder lacked a valid JAN-13 file.
ASErr getPresetFolderPath(const char* homeFolder, const char* folderName, char* path, size_t pathSize,
                          unsigned char* createFlag);
// The previous version's folder in the home folder or else in the host's folder.
bool checkLegacyPresetFolder(const char* homeFolder, const char* hostFolder, char* path, size_t pathSize);
// Copies the table's files that the target lacks; strict stops at the first
// invalid source and marks the installation invalid.
ASErr setupPresetFolder(const char* sourceFolder, const char* targetFolder, bool strict);

}  // namespace quox
