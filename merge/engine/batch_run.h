// The batch: the records laid out into a series of output files of up to
// maxPageCount pages each, arranged and named like the adding-artboards run; each
// file is written straight to its own path (or printed), and the document goes
// back to the template state by the undo of the file's changes.
#pragma once

#include <string>
#include <vector>

#include "merge/engine/batch_info.h"
#include "merge/engine/engine_records.h"

namespace quox {

// An output would replace the template or the data file.
constexpr ASErr kOutputIsInputErr = MakeFourCC("!oIi");
// An output file exists and replacing it was not asked for.
constexpr ASErr kOutputExistsErr = MakeFourCC("!oEx");
// Files of the batch could not be written (the batch went on).
constexpr ASErr kBatchFilesFailedErr = MakeFourCC("!bWr");
constexpr char kBatchWarningKey[] = "_ZoLM_BCQUOX6_BeforeBatchProcessWarning_";
constexpr char kBatchWarning[] =
    "ひな型ファイルのバックアップを取っておくことをお勧めします。また、出力ファイル（ひな型と同一フォルダ内）と"
    "同名となるファイルは上書きされますのでファイルは閉じておいてください。\n［組版QUOX6］";

constexpr char kSaveRetryQuestion[] = "保存処理を再試行しますか？\n［組版QUOX6］";

// What a batch did, file by file.
struct BatchReport {
  struct Failure {
    std::string path;
    ASErr status = 0;
  };
  std::vector<std::string> written;  // in order
  std::vector<Failure> failed;
  int64_t pages = 0;
  int64_t printJobs = 0;
};

// `data` filled by getBatchInfo_Lay with the batch flag. 0 when the stop record or
// the run's page limit (runPageLimit) was reached; '!eOF' at the end of the data
// (dataEnd_f set); 'STOP' after a cancel or a declined warning; 'Cncl' at the canvas
// question; 'oVMa'; '!oIi' when a name would hit the template or the data file (the
// batch stops before that file); '!bWr' when files could not be written (listed in
// the report); a print error. Files written stay; the document is left in the
// template state. A file that cannot be written asks kSaveRetryQuestion unless
// `data` writeCopy_f is set (Command held at the batch dialog's OK, or No answered
// to the question before).
ASErr generateObject_addingFiles(const _Params_Lay_* params, _BatchData_* data, BatchReport* report = nullptr);

// Writes the current document to `path` (its format from the extension) through the
// host's safe writer (a unique temporary file in the same folder, synced and then
// moved into place); a name that exists when the file is put in place is kept ('!oEx')
// unless `replace`, and a replaced link is replaced by the file, never written through.
ASErr writeDocumentAtomically(const std::string& path, bool replace);

// Both paths name the same file (or would once created).
bool sameFilePath(const std::string& a, const std::string& b);

}  // namespace quox
