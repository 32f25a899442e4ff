// Names of the files a batch writes: the template's file name with "[=N]" field
// references, or a field of the data; numbered before, after, into the name's
// digits or into a "[NNN]" field; repeated names numbered; characters and device
// names that file names must avoid replaced; at most 255 bytes with the extension.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include "merge/engine/batch_info.h"
#include "merge/engine/data_file.h"

namespace quox {

// Longest file name, extension included.
constexpr size_t kMaxFileNameBytes = 255;
// The name an empty value or template name gets.
constexpr char kEmptyFileName[] = "________";

// The names one batch has made. A name made before gets its use count appended,
// and the count grows until the result is a name not made before either, so no two
// files of a batch share a name (Tanaka, Tanaka, Tanaka2 give Tanaka, Tanaka2, Tanaka22).
struct FileNameBufferArray {
  std::unordered_map<std::string, int64_t> uses;
  std::set<std::string> made;
  std::string take(const std::string& name);
};

// Writes number into the decimal digits of name, from the right, zero-filled to
// their count; surplus leading digits go before the name. A1B2 with 34 gives A3B4,
// Sheet with 7 gives 7Sheet. At most 255 bytes.
void replaceNumInFileName(std::string& name, int64_t number);

// Replaces the nine characters " * / : < > ? \ | and the control characters by '-', and
// so each bidirectional control (U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to
// U+2069), which would show the name in another order than its bytes; other bytes of
// multi-byte characters are not touched. True when something was replaced.
bool replaceInvalidCharsForFileName(std::string& name);

// AUX, CON, NUL, PRN, COM0..COM9 and LPT0..LPT9 in any case.
bool isWinSysReservedWord(std::string_view name);

// Cuts UTF-8 text to at most `bytes` bytes at a whole character.
std::string cutUTF8Bytes(std::string_view text, size_t bytes);

// Width of the number of an output file: the digits of startNum + files - 1, at least
// digitNum when that is 2 or more (digitNum is widened to the width).
int numberWidth(_BatchData_& data);

// The final name from outputBasePath and the numbering options, into outputPath;
// `names` (may be null) numbers repeated names. 0.
ASErr insertNumberToFileNameInSamePath(_BatchData_& data, int64_t number, FileNameBufferArray* names);

// Base path from the template's name and the record at the file position (put back);
// with prepare_f the name pattern is built first. A failed read keeps outputBasePath.
void makeAIFilePathForBatch(bool prepare_f, _BatchData_& data, DataFileReader& file, const QuoxGlobals& g);

// Base path from field fieldNum of the record at the file position (put back); with
// clamp_f a field past the record's last falls back to the last. 0 or -1.
ASErr getFieldFPathFromField(DataFileReader& file, _BatchData_& data, bool clamp_f, const QuoxGlobals& g);

// The first output file's name for the batch dialog: outputBasePath from the run's
// first record and, unless baseOnly_f, outputPath numbered with startNum.
// 0, '!oPn' or the status of moving to the start record.
ASErr UpdateFilePathNumbering_Batch(_BatchData_& data, bool baseOnly_f);

// The folder outputs go into: outputFolder when set, else the template's folder.
std::string outputFolderOf(const _BatchData_& data);

}  // namespace quox
