// The record list of the mode pages: finding a record by its line ends and
// turning its fields into rows.
#include "merge/panel/record_list.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "foundation/sjis_convert.h"
#include "foundation/text_utils.h"
#include "merge/engine/data_file.h"
#include "merge/engine/engine_records.h"
#include "merge/engine/file_choosers.h"

namespace quox {

namespace {

constexpr size_t kRowTextBytes = sizeof(_DataField_::text) - 1;  // 508
// Bytes of a field kept for its row: enough to know it must be cut.
constexpr size_t kFieldKeep = kRecordRowShownBytes + 1;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

void formatRecordRow(long fieldNum, const std::string& field, bool longer, ai_int32 encoding, _DataField_& row) {
  char prefix[32];
  const int prefixLen = std::snprintf(prefix, sizeof prefix, "%ld: ", fieldNum);
  // The field's bytes as shown: a long one is cut to a whole character with "...".
  char text[kRowTextBytes + 1] = {};
  const size_t limit = kRecordRowShownBytes - size_t(prefixLen);
  if (longer || field.size() > limit) {
    const size_t keep = std::min(field.size(), kRecordRowShownBytes - 3 - size_t(prefixLen));
    std::memcpy(text, field.data(), keep);
    adjustMultiByteStrTail(text, encoding, false, sizeof text);
    std::strcat(text, "...");
  } else {
    std::memcpy(text, field.data(), field.size());
  }
  releaseQuotes(text);
  std::snprintf(row.text, sizeof row.text, "%s%s", prefix, text);
  if (encoding != 1) ShiftJIS_To_UTF8(row.text, sizeof row.text, false, foundationGlobals().textEncoding);
}

void RecordListReader::forget() {
  path_.clear();
  size_ = -1;
  starts_.clear();
  endKnown_ = false;
}

bool RecordListReader::sameFile(const std::string& path, bool bom) const {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  return path == path_ && bom == bom_ && int64_t(st.st_size) == size_ && int64_t(st.st_mtime) == mtime_;
}

ASErr RecordListReader::loadOneRecord(QuoxGlobals& g, const RecordListFields& f, std::vector<_DataField_>& rows,
                                      bool* toLast) {
  rows.clear();
  const std::string path = g.dataFilePath;
  int16_t kind = kSeparatorTab;
  checkDBFileSeparator(path, g.*f.separatorKind, g.dataFileHasBOM_f != 0, kind);
  g.separator = kind;
  char separator = '\t';
  getSeparatorChar(kind, separator);

  File file(isRegularDataFile(path) ? std::fopen(path.c_str(), "rb") : nullptr);
  if (!file) {
    if (f.resetsRunState) g.dataEnd_f = 0, g.dataFilePos = 0;
    g.*f.recNum = 1;
    return kDataOpenErr;
  }
  const bool bom = g.dataFileHasBOM_f != 0;
  if (!sameFile(path, bom)) {
    forget();
    struct stat st {};
    ::stat(path.c_str(), &st);
    path_ = path, bom_ = bom, size_ = int64_t(st.st_size), mtime_ = int64_t(st.st_mtime);
    starts_.push_back(bom ? 3 : 0);
  }

  // Find the record: count line ends (CR, LF and CR LF are one each) from the last
  // start known, remembering where each record begins.
  int64_t want = g.*f.recNum;
  const bool last = toLast && *toLast;
  if (want < 1 && !last) want = 1;
  std::FILE* fp = file.get();
  if ((want < 1 || int64_t(starts_.size()) < want) && !endKnown_) {
    if (std::fseek(fp, long(starts_.back()), SEEK_SET) != 0) return kReadErr;
    int64_t pos = starts_.back();
    for (int c; (want < 1 || int64_t(starts_.size()) < want) && (c = std::fgetc(fp)) != EOF;) {
      ++pos;
      if (c == '\r') {
        const int next = std::fgetc(fp);
        if (next == '\n') ++pos;
        else if (next != EOF) std::ungetc(next, fp);
      } else if (c != '\n') {
        continue;
      }
      starts_.push_back(pos);
    }
    if (std::ferror(fp)) return kReadErr;
    if (std::feof(fp)) endKnown_ = true;
  }
  if (want >= 1 && int64_t(starts_.size()) >= want) {
    if (toLast) *toLast = false;
  } else if (last) {
    want = int64_t(starts_.size());  // the last line: after the last line end, or the data's start
  } else {
    g.*f.recNum = int64_t(starts_.size()) + 1;
    if (toLast) *toLast = true;
    return kDataEndErr;
  }
  g.*f.recNum = want;
  if (std::fseek(fp, long(starts_[size_t(want - 1)]), SEEK_SET) != 0) return kReadErr;

  // The fields: a separator inside an odd number of double quotes (comma files
  // only) belongs to the field; CR and LF end the record in any case.
  std::string field;
  bool longer = false, inQuotes = false;
  long fieldNum = 0;
  auto emit = [&] {
    _DataField_ row{};
    formatRecordRow(++fieldNum, field, longer, g.dataFileEncoding, row);
    rows.push_back(row);
    field.clear();
    longer = inQuotes = false;
  };
  for (;;) {
    const int c = std::fgetc(fp);
    if (c == EOF || c == '\r' || c == '\n') {
      if (std::ferror(fp)) return kReadErr;
      emit();
      break;
    }
    if (c == separator && !inQuotes) {
      emit();
      if (fieldNum >= kMaxRecordListRows) break;
      continue;
    }
    if (c == '"' && separator == ',') inQuotes = !inQuotes;
    if (field.size() < kFieldKeep) field.push_back(char(c));
    else longer = true;
  }
  return kNoErr;
}

ASErr RecordListReader::showRecord(QuoxGlobals& g, const RecordListFields& f, long& recNo, uint8_t& end,
                                   std::vector<_DataField_>& rows) {
  rows.clear();
  if (g.dataFilePath[0] == 0) return kNoErr;
  if (f.resetsRunState) g.dataEnd_f = 0, g.dataFilePos = 0;
  bool toLast = false;
  int64_t& current = g.*f.recNum;
  if (recNo == 1) {
    current = 1;
  } else if (recNo == current - 1) {
    if (current < 2) return kNoErr;
    current = recNo;
  } else {
    current = recNo;
    toLast = true;
  }
  const ASErr err = loadOneRecord(g, f, rows, &toLast);
  if (err && err != kDataEndErr) return err;
  recNo = long(current);
  end = toLast ? 1 : 0;
  return kNoErr;
}

}  // namespace quox
