// The preset store's record-level operations (the file names' table is the kind table's).
#include "foundation/preset_store.h"

#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "foundation/global_fields.h"
#include "foundation/symbology_table.h"

namespace quox {

namespace {

struct BlockPair {
  PresetBlockWriter write = nullptr;
  PresetBlockReader read = nullptr;
};
BlockPair gBlockPairs[kPresetFileCount];

const BlockPair* pairOf(const char* fileName) {
  for (int i = 0; i < kPresetFileCount; ++i)
    if (std::strcmp(gPresetFileName[i], fileName) == 0)
      return gBlockPairs[i].write && gBlockPairs[i].read ? &gBlockPairs[i] : nullptr;
  return nullptr;
}

const PresetRecordHead* headOf(const void* record) { return static_cast<const PresetRecordHead*>(record); }

std::string userFile(const void* record) {
  return presetJoinPath(foundationGlobals().userSettingsPath.c_str(), headOf(record)->presetFileName);
}

void setPresetName(void* record, const char* name) {
  char* field = static_cast<PresetRecordHead*>(record)->presetName;
  std::strncpy(field, name, sizeof(PresetRecordHead::presetName) - 1);
  field[sizeof(PresetRecordHead::presetName) - 1] = 0;
}

// A block of `kPresetBlockDataSize` bytes, not cleared: the writer ends what it writes
// with a zero byte, and every reader of the block stops there (clearing 32 KB cost more
// than writing the record).
struct Block {
  std::unique_ptr<char[]> bytes{new char[kPresetBlockDataSize]};
  const char* data() const { return bytes.get(); }
};

ASErr blockOf(const void* record, Block* block) { return setPresetBlockData(block->bytes.get(), record); }

LastSettingsUse gLastSettingsUse;

// Whether the record is a barcode kind's: the table's first names are the kinds' files.
bool isKindRecord(const void* record) {
  for (int i = 0; i < kBarcodeKindCount; ++i)
    if (std::strcmp(gPresetFileName[i], headOf(record)->presetFileName) == 0) return true;
  return false;
}

// The preset-file message, once per file in a life of the plug-in.
void tellUnusableOnce(const std::string& path) {
  static std::set<std::string> told;
  if (told.insert(path).second) presetAlert(kPresetFileAlertText);
}

}  // namespace

LastSettingsUse kindLastSettingsUse() { return gLastSettingsUse; }
void setKindLastSettingsUse(LastSettingsUse use) { gLastSettingsUse = use; }

ASErr registerPresetBlockPair(const char* presetFileName, PresetBlockWriter writer, PresetBlockReader reader) {
  for (int i = 0; i < kPresetFileCount; ++i) {
    if (std::strcmp(gPresetFileName[i], presetFileName) == 0) {
      gBlockPairs[i] = {writer, reader};
      return kNoErr;
    }
  }
  return kBadParameterErr;
}

ASErr getPresetFileSpec(const char* fileName, char* path, size_t pathSize) {
  return copyPresetPath(presetJoinPath(foundationGlobals().userSettingsPath.c_str(), fileName), path, pathSize);
}

ASErr setPresetBlockData(char* block, const void* record) {
  block[0] = 0;
  const BlockPair* pair = pairOf(headOf(record)->presetFileName);
  if (!pair) return kBadParameterErr;
  pair->write(block, record);
  return kNoErr;
}

ASErr readPresetData(void* record, ai_int16 blockIndex) {
  if (!foundationGlobals().installValid_f) return kPresetInstallErr;
  const BlockPair* pair = pairOf(headOf(record)->presetFileName);
  if (!pair) return kBadParameterErr;
  // Not read: the caller takes factory values, as for a file without the block.
  if (blockIndex == -1 && !gLastSettingsUse.read && isKindRecord(record)) return kPresetNoBlockErr;
  // Not cleared: the block read is ended by its zero byte, and nothing is read past it
  // (clearing 32 KB was a tenth of a one-barcode run's start).
  const std::unique_ptr<char[]> block(new char[kPresetBlockDataSize]);
  if (ASErr st = readBlockData(userFile(record).c_str(), block.get(), kPresetBlockDataSize, blockIndex)) return st;
  const IndexedPresetBlock indexed(block.get());
  pair->read(block.get(), record, blockIndex);
  return kNoErr;
}

ASErr writePresetData(const void* record) {
  Block block;
  if (ASErr st = blockOf(record, &block)) return st;
  return appendBlockData(userFile(record).c_str(), block.data());
}

ASErr newPresetFile(void* record) {
  if (!foundationGlobals().installValid_f) return kNoErr;
  const PresetRecordHead* head = headOf(record);
  if (!pairOf(head->presetFileName)) return kBadParameterErr;
  const std::string path = userFile(record);
  const bool factoryStart = !gLastSettingsUse.read && isKindRecord(record);
  if (factoryStart) {
    // The factory values as the kind reads them from a stored block (as a first run
    // reads them from the shipped file): the reader settles what the record leaves open.
    // The reader's eighty keys are looked up in a list of the block's lines.
    Block block;
    if (blockOf(record, &block) == kNoErr) {
      const IndexedPresetBlock indexed(block.data());
      pairOf(head->presetFileName)->read(block.data(), record, -1);
    }
  }
  if (presetFileExists(path.c_str())) {
    // A file whose last settings were not read is not known to be unusable.
    if (factoryStart) return kNoErr;
    tellUnusableOnce(path);
    return kNoErr;
  }
  std::string content = std::string(kPresetSignature) + "\t" + head->presetFileName + "\r";
  Block block;
  for (const char* name : {kPresetDefaultBlockName, kPresetLastBlockName}) {
    setPresetName(record, name);
    blockOf(record, &block);
    content += block.data();
  }
  if (createPresetFile(path.c_str(), content) == kNoErr) return kNoErr;
  // A folder that cannot take the file (read-only, full, or never made): the record
  // works on in memory as for a file that cannot be used. A run that keeps nothing
  // needs no file, and is not told.
  if (!factoryStart) tellUnusableOnce(path);
  return kNoErr;
}

ASErr updatePresetData(void* record, ai_int16 blockIndex) {
  if (blockIndex == -1 && !gLastSettingsUse.store && isKindRecord(record)) return kNoErr;
  if (blockIndex == -1) setPresetName(record, kPresetLastBlockName);
  Block block;
  if (ASErr st = blockOf(record, &block)) return st;
  return updateBlockData(userFile(record).c_str(), block.data(), &blockIndex, 1);
}

ASErr deletePresetData(const void* record, const ai_int16* indices, int count) {
  if (!pairOf(headOf(record)->presetFileName)) return kBadParameterErr;
  return updateBlockData(userFile(record).c_str(), nullptr, indices, count);
}

ASErr reorderPresetData(const void* record, ai_int16 to, ai_int16 from) {
  if (!pairOf(headOf(record)->presetFileName)) return kBadParameterErr;
  return reorderBlockData(userFile(record).c_str(), to, from);
}

ASErr exportPresetData(const char* targetPath, const void* record, ai_int16 blockIndex) {
  const std::string source = userFile(record);
  if (isSamePresetFile(source.c_str(), targetPath)) return kPresetSameFileErr;
  std::vector<char> block(kPresetBlockDataSize, 0);
  if (ASErr st = readBlockData(source.c_str(), block.data(), block.size(), blockIndex)) return st;
  // A legacy (Shift_JIS) current file is not exported: its blocks would land
  // unconverted in another file.
  if (foundationGlobals().presetFileEncoding != 1) return kPresetLegacyTargetErr;
  if (checkPresetFile(targetPath) != kNoErr) return kPresetExportErr;
  const ASErr st = appendBlockData(targetPath, block.data());
  return (st == kNoErr || st == kPresetLegacyTextErr) ? st : kPresetExportErr;
}

ASErr preProcess_importPresetData(ImportFileSpecs* specs, const char* sourcePath, const void* record,
                                  ai_int16 freeCount) {
  if (checkPresetFile(sourcePath) != kNoErr) return kPresetImportErr;
  const std::string destination = userFile(record);
  if (isSamePresetFile(sourcePath, destination.c_str())) return kPresetSameFileErr;
  if (std::strlen(sourcePath) >= sizeof specs->srcPath || destination.size() >= sizeof specs->dstPath)
    return kPresetImportErr;
  std::strcpy(specs->srcPath, sourcePath);
  specs->specKind = 4;
  std::strcpy(specs->dstPath, destination.c_str());
  specs->freeCount = freeCount;
  return kNoErr;
}

}  // namespace quox
