// Preset files on disk: the signature check, the blocks of a file, and every
// change made through a temporary file and a rename, so that a failure part-way
// leaves the old file whole. Paths are zero-terminated UTF-8.
//
// Layout: an optional UTF-8 byte-order mark, a 61-byte signature (current: UTF-8;
// legacy: Shift_JIS), TAB, the file's name, CR; then blocks, each beginning "$" TAB:
// "Default Setting" (index -2), "Last Setting" (-1), then user presets 0, 1, ...
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "host/sdk/AITypes.h"

namespace quox {

// Status codes of the store.
constexpr ASErr kPresetFileErr = -1;                      // not a preset file, read or write error
constexpr ASErr kPresetOpenErr = MakeFourCC("!oPn");      // cannot be opened
constexpr ASErr kPresetNoBlockErr = MakeFourCC("!eOF");   // no such block
constexpr ASErr kPresetInstallErr = MakeFourCC("InvI");   // factory settings folder missing
constexpr ASErr kPresetImportErr = MakeFourCC("!imP");
constexpr ASErr kPresetExportErr = MakeFourCC("!exP");
constexpr ASErr kPresetSameFileErr = MakeFourCC("spSt");
constexpr ASErr kPresetLegacyTargetErr = MakeFourCC("!tgt");
constexpr ASErr kPresetFolderCancelErr = MakeFourCC("ccFg");
// Text that the legacy (Shift_JIS) file it is written into cannot hold.
constexpr ASErr kPresetLegacyTextErr = MakeFourCC("!sjT");

extern const char kPresetSignature[];        // "<PQZ v4 ... Rev2012>", UTF-8 files
extern const char kPresetLegacySignature[];  // "<PQZ v4 ... Rev2005>", Shift_JIS files
constexpr size_t kPresetSignatureLength = 61;
constexpr int kPresetMaxListedNames = 1022;

// Messages the store shows itself.
extern const char kPresetFileAlertText[];
extern const char kPresetFolderAlertFormat[];
extern const char kPresetLegacyTextAlertText[];

// Where the store's messages go (the host's message alert); null: nowhere.
using PresetAlertProc = void (*)(const char* message);
void setPresetAlertProc(PresetAlertProc proc);
void presetAlert(const char* message);

// Why the last read of a preset file was refused ("PATH: reason"), for the command
// line's message beside the generic alert; empty after a read that succeeded.
const std::string& lastPresetFileProblem();

// Why the last write of a preset file failed ("PATH: cannot be written: reason"),
// kept through the reads that follow it; empty after a write that succeeded.
const std::string& lastPresetWriteProblem();

// folder + "/" (only when missing) + name.
std::string presetJoinPath(const char* folder, const char* name);

// 0 for a current or legacy preset file, -1 for anything else, '!oPn' when it
// cannot be opened. Sets presetFileEncoding (1, or textEncoding for a legacy file)
// once the signature was compared.
ASErr checkPresetFile(const char* path);
// The same check on a file's bytes already read.
ASErr checkPresetBytes(const std::string& bytes);
// The block of the index, "$" TAB to the next block, zero-terminated into out
// (outSize bytes). '!eOF' past the last block; -1 for a block that does not fit.
ASErr readBlockData(const char* path, char* out, size_t outSize, ai_int16 blockIndex);
// The user preset names (TAB inside a name dropped) joined by TAB, at most 1022,
// and their count; either may be null.
ASErr pickupPresetName(const char* path, std::string* names, ai_int16* count);
// Why a kind's preset file cannot keep its settings ("" when it can): it cannot be
// read, is no regular file, is larger than 64 MiB, lacks the signature (garbage, a
// binary file), holds a NUL byte, lacks the "Default Setting" and "Last Setting"
// blocks (a header alone), or holds a block larger than a block can be.
std::string presetFileProblem(const char* path);
// The names of all the file's user presets, those past the listed 1022 included (TAB
// inside a name dropped, as in the list).
ASErr allPresetNames(const char* path, std::vector<std::string>* names);
// Appends a block to a valid preset file; into a legacy file it is converted first.
ASErr appendBlockData(const char* path, const char* block);
// Rewrites the file: with a block, replaces the block of indices[0]; without,
// drops the user presets of the given indices (the fixed blocks stay). A missing
// block is '!eOF' and leaves the file as it was.
ASErr updateBlockData(const char* path, const char* block, const ai_int16* indices, int count);
// Moves user preset from so that its index becomes to; the others keep their order.
ASErr reorderBlockData(const char* path, ai_int16 to, ai_int16 from);
// The whole file, as it is ('!oPn', or -1 for a read error or an oversized file).
ASErr readPresetFileBytes(const char* path, std::string* bytes);
// Creates a preset file that does not exist yet from its header and blocks.
ASErr createPresetFile(const char* path, const std::string& content);
// Whether anything stands at the path (a file that cannot be read included).
bool presetFileExists(const char* path);
// Copies a path into a caller's buffer of outSize bytes; -1 when it does not fit.
ASErr copyPresetPath(const std::string& path, char* out, size_t outSize);
// Whether two paths name the same file (by identity when both exist).
bool isSamePresetFile(const char* a, const char* b);

}  // namespace quox
