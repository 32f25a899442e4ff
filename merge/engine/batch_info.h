// The run record of the adding-artboards, one-page and batch runs: which records a
// run covers, how many pages they make (heading page breaks included), how many
// pages go into one output file and how the output files are named.
#pragma once

#include <cstdint>
#include <string>

#include "host/sdk/AITypes.h"
#include "merge/engine/data_file.h"
#include "merge/engine/engine_records.h"

namespace quox {

constexpr char kSerialMatrixPresetFile[] = "QUOX5_PST_SerialMtrx.txt";
// A document never saved, and a template document, cannot be run in a batch.
constexpr ASErr kUnknownDocFormatErr = MakeFourCC("uKDf");
constexpr ASErr kTemplateDocErr = MakeFourCC("aItD");
constexpr char kNoRecordLeftMessage[] = "残りのレコードがありません。\n［組版QUOX6］";

// How batch output files take their names.
enum : int16_t { kNameFromTemplate = 0, kNameFromField = 1 };
// Numbering of names from the template: number before, after, into the digits, into "[NNN]".
enum : int16_t { kNumberBefore = 0, kNumberAfter = 1, kNumberInDigits = 2, kNumberInBrackets = 3 };
// Numbering of names from a field: number before the value, or the value alone.
enum : int16_t { kFieldNumberBefore = 0, kFieldValueAlone = 1 };

struct _BatchData_ {
  int64_t startRecNum = 1;
  int64_t endRecNum = 0;
  int16_t hrzCount = 1, vrtCount = 1;
  uint8_t multiLayout_f = 0;
  uint8_t skewers_f = 0;
  int16_t hrzCount2 = 1, vrtCount2 = 1;
  int64_t pageTotalNum = 0;
  int64_t maxPageCount = 1;  // pages per output file
  uint8_t forcePageBreak_f = 0;
  uint8_t extendMaxArtbordCount_f = 1;
  int32_t artboardCount = 1;
  std::string templatePath;    // the template document's file
  std::string outputBasePath;  // folder, base name and the template's extension
  std::string outputPath;      // the current output file
  std::string outputFolder;    // where outputs go; empty: the template's folder
  std::string namePattern;     // template file name, references as placeholders
  int64_t nameFieldNums[8] = {};
  int16_t whichSaveName = kNameFromTemplate;
  int64_t fieldNum = 1;  // 1..32767
  int16_t wayToNum = kNumberBefore;
  int16_t wayToNum2 = kFieldNumberBefore;
  int64_t startNum = 1;  // 0..2147483647
  int16_t digitNum = 1;  // least width of the number; 1 the natural width
  uint8_t writeCopy_f = 0;  // a file that cannot be written is left unwritten without asking to try again
  uint8_t print_f = 0;
  uint8_t doubleSidedPrint_f = 0;
  uint8_t printDialog_f = 0;
  // An existing output file is replaced (safely: the new file is renamed over it).
  // The batch's opening warning says so and asks first; the command line leaves
  // existing files unless told to replace them.
  uint8_t replaceExisting_f = 1;
  std::string outputExtension;    // with its dot; empty: the template's
  int64_t runPageLimit = 0;       // pages of the whole batch at most; 0: as many as the data makes
};

// Output files of a batch: ceil(pageTotalNum / maxPageCount), at least one page per file.
int64_t batchFileCount(const _BatchData_& data);

// Cells of one page of the arrangement (at least 1).
int64_t cellsPerPage_Lay(const _Params_Lay_& params);

// Counts the pages of a record-layout run from the file position (the run's first
// record, numbered startRec): every page takes up to cellsPerPage records, a
// heading whose value changes within a page ends the page before that record
// (forced set). Stops at the global block's stop record; sets g.dataEnd_f at the
// end of the file. 0 or -1.
ASErr countPages_Lay(DataFileReader& file, QuoxGlobals& g, const ArtInfo* info, int32_t count, int64_t cellsPerPage,
                     int64_t startRec, int64_t& pages, bool& forced);

// The page count of the run on the selected templates; -1 and no flag on failure.
ASErr calcPageNum(const _Params_Lay_* params, int64_t* pages, uint8_t* forced);

// Fills the counted part of the record; with batch_f also the template's path.
// '!bZr' when no record is left, 'uKDf' / 'aItD' for a batch on an unsaved or
// template document, '!oPn', '!nNo', -1.
ASErr getBatchInfo_Lay(const _Params_Lay_* params, _BatchData_* data, bool batch_f);

// The preferences options the engine reads (off without a plug-in record).
bool prefIgnoreLineBreakEnd();

}  // namespace quox
