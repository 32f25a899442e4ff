// Rows of one record for the record list, and the record offsets behind browsing.
#include "merge/panel/record_list.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "foundation/sjis_convert.h"
#include "foundation/text_utils.h"
#include "merge/engine/data_file.h"
#include "merge/engine/engine_records.h"

namespace quox {
namespace {

// Turns one record of the data file into list rows and remembers where records start.
// loadRecordRows opens the file, binds the RecordOffsets to it, seeks to the nearest known start
// and counts line ends to the wanted record, noting the starts it passes. It then scans the
// fields, and makeRecordRow shapes each into a row. bind must come before the starts are used,
// since it drops those of a changed file.
constexpr ai_int32 kUTF8Encoding = 1;

// On failure the outputs stay untouched, which is why bind presets them to -1.
bool fileStamp(const std::string& path, int64_t& size, int64_t& mtimeNs) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  size = int64_t(st.st_size);
  mtimeNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return true;
}

// Reads over bytes to the next line end (CR, LF, CR LF; a CR at the end too).
// 1 after a line end, 0 at the end of the file, -1 on a read error.
int skipLine(DataFileReader& file) {
  file.skipToLineEnd();
  const int c = file.get();
  if (c == DataFileReader::kEnd) return file.failed() ? -1 : 0;
  finishLineEnd(file, c);
  return 1;
}

}  // namespace

void RecordOffsets::bind(const std::string& path, bool hasBOM, int64_t dataStart) {
  int64_t size = -1, mtime = -1;
  const bool stamped = fileStamp(path, size, mtime);
  // Known starts are kept when path, BOM flag, size, time and first offset all match. A file whose
  // stamp cannot be read starts afresh.
  if (stamped && path == path_ && hasBOM == hasBOM_ && size == size_ && mtime == mtimeNs_ && !starts_.empty() &&
      starts_.front() == dataStart)
    return;
  path_ = path;
  hasBOM_ = hasBOM;
  size_ = stamped ? size : -1;
  mtimeNs_ = stamped ? mtime : -1;
  // Record 1 is entered at once, so after bind the list is never empty and the lookup in
  // loadRecordRows has a start to seek to.
  starts_.assign(1, dataStart);
  endKnown_ = false;
}

void RecordOffsets::forget() {
  path_.clear();
  starts_.clear();
  endKnown_ = false;
}

void makeRecordRow(long fieldNum, std::string field, ai_int32 encoding, ai_int32 textEncoding, _DataField_& row) {
  char prefix[32];
  std::snprintf(prefix, sizeof prefix, "%ld: ", fieldNum);
  const size_t prefixLen = std::strlen(prefix);
  if (const size_t nul = field.find('\0'); nul != std::string::npos) field.resize(nul);
  char text[kRecordRowBytes + 1] = {};
  if (field.size() > kRecordRowBytes - prefixLen) {
    // The prefix and the dots count towards the limit: for field 12 the prefix "12: " takes 4
    // bytes, so the text keeps kRecordRowBytes - 7.
    const size_t keep = kRecordRowBytes - 3 - prefixLen;
    std::memcpy(text, field.data(), keep);
    text[keep] = '\0';
    // Trims a character split by the cut; it has to run before the dots are added, while the split
    // is still at the end.
    adjustMultiByteStrTail(text, encoding, false, sizeof text);
    std::strcat(text, "...");
  } else {
    std::memcpy(text, field.data(), field.size());
    text[field.size()] = '\0';
  }
  releaseQuotes(text);
  char joined[sizeof row.text] = {};
  std::snprintf(joined, sizeof joined, "%s%s", prefix, text);
  // Conversion can lengthen the text, a two-byte Shift-JIS kanji becoming three bytes, so joined
  // is as large as the row itself.
  if (encoding != kUTF8Encoding) DataText_To_UTF8(joined, sizeof joined - 1, false, textEncoding);
  std::snprintf(row.text, sizeof row.text, "%s", joined);
}

ASErr loadRecordRows(QuoxGlobals& g, RecordOffsets& offsets, std::vector<_DataField_>& rows, bool& toLast) {
  rows.clear();
  const std::string path = g.dataFilePath;
  int16_t kind = kSeparatorTab;
  const ASErr sepErr = checkDBFileSeparator(path, g.separatorKind, g.dataFileHasBOM_f != 0, kind);
  if (sepErr != kNoErr && sepErr != kDataEndErr) {
    if (sepErr != kReadErr) return sepErr;
  }
  g.separator = kind;
  char separator = '\t';
  getSeparatorChar(kind, separator);

  DataFileReader file;
  if (file.open(path) != kNoErr) {
    g.dataEnd_f = 0;
    g.dataFilePos = 0;
    g.startRecNum = 1;
    offsets.forget();
    return kDataOpenErr;
  }
  file.skipBOM(g.dataFileHasBOM_f != 0);
  // Taken after the BOM is skipped, so that record 1 starts at its first data byte.
  offsets.bind(path, g.dataFileHasBOM_f != 0, file.tell());

  int64_t target = g.startRecNum;
  // INT64_MAX is a target no file reaches, so the count runs to the end and the last record is
  // shown.
  if (target < 1) target = toLast ? INT64_MAX : 1;
  // Nearest record already seen, then line ends counted from there.
  const auto& starts = offsets.starts();
  // starts[k] belongs to record k + 1. With 3 starts known and record 5 wanted, reading begins at
  // starts[2] and passes two line ends.
  int64_t count = std::min<int64_t>(target, int64_t(starts.size()));
  if (!file.seek(starts[size_t(count - 1)])) return kReadErr;
  while (count < target && !offsets.endKnown()) {
    const int r = skipLine(file);
    if (r < 0) return kReadErr;
    if (r == 0) {
      offsets.setEndKnown();
      break;
    }
    offsets.add(file.tell());
    ++count;
  }
  if (count < target) {
    // The file ended before the record asked for.
    const int64_t records = int64_t(offsets.starts().size());
    if (!toLast) {
      // With 3 records and record 5 asked for, the number becomes 4 and no rows are given. As
      // toLast is now set, a repeated call shows record 3.
      g.startRecNum = records + 1;
      toLast = true;
      return kDataEndErr;
    }
    count = records;
    // Counting may have left the position at the end of the file, so it goes back to the last
    // record's start.
    if (!file.seek(offsets.starts().back())) return kReadErr;
  } else {
    toLast = false;
  }
  g.startRecNum = count;

  for (long n = 1; n <= kMaxRecordRows; ++n) {
    std::string field;
    bool cut = false;
    const FieldEnd end = scanField(file, separator, &field, kRecordRowBytes + 1, &cut);
    if (end == FieldEnd::ReadError) {
      rows.clear();
      return kReadErr;
    }
    rows.emplace_back();
    makeRecordRow(n, std::move(field), g.dataFileEncoding, g.foundationFields.textEncoding, rows.back());
    // Tested after the row is added, so an empty record still gives one row, "1: ".
    if (end != FieldEnd::Separator) break;
  }
  return kNoErr;
}

}  // namespace quox
