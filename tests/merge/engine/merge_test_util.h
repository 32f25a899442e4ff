// Helpers of the data-merge engine tests: fixture paths, temporary data files and
// whole-file reading through the record reader.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/sjis_convert.h"
#include "merge/engine/data_file.h"

namespace quox::test {

// A global block with the data-merge state a fresh start gives (record 1, UTF-8, TAB).
inline QuoxGlobals mergeTestGlobals() {
  QuoxGlobals g;
  resetMergeState_Lay(g);
  g.dataFileEncoding = 1;
  g.separator = kSeparatorTab;
  return g;
}

inline std::string mergeFixture(const std::string& name) {
  return std::string(QUOX_TEST_DATA) + "/merge/" + name;
}

// A file in a fresh temporary folder, removed with the object.
class TempDataFile {
 public:
  explicit TempDataFile(const std::string& bytes, const std::string& name = "data.txt") {
    // A folder no other test process can share (ctest runs tests side by side, and
    // addresses repeat between processes).
    std::string folder = (std::filesystem::temp_directory_path() / "quox_merge_XXXXXX").string();
    if (!::mkdtemp(folder.data())) std::abort();
    dir_ = folder;
    path_ = (dir_ / name).string();
    std::FILE* f = std::fopen(path_.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  ~TempDataFile() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  const std::string& path() const { return path_; }
  std::string dir() const { return dir_.string(); }

 private:
  std::filesystem::path dir_;
  std::string path_;
};

using Records = std::vector<std::vector<std::string>>;

// Every record of the file with up to maxFields fields, as UTF-8.
inline Records readAllRecords(const std::string& path, int16_t separatorKind, ai_int32 encoding, bool hasBOM,
                              int maxFields = 400) {
  Records records;
  DataFileReader file;
  if (file.open(path) != kNoErr) return records;
  file.skipBOM(hasBOM);
  char sep;
  getSeparatorChar(separatorKind, sep);
  FieldsPointer fields;
  fields.setup(maxFields);
  for (int n = 1; n <= maxFields; ++n) fields.markUsed(n);
  for (bool end = false; !end;) {
    int count = 0;
    if (readRecordFields(file, sep, encoding, fields, end, &count) != kNoErr) break;
    std::vector<std::string> record;
    for (int n = 1; n <= count && n <= maxFields; ++n) {
      std::string text = fields.text(n);
      if (encoding != 1 && !text.empty()) {
        text.resize(text.size() * 2 + 8);
        ShiftJIS_To_UTF8(text.data(), text.size(), false, encoding);
        text.resize(std::strlen(text.c_str()));
      }
      record.push_back(text);
    }
    records.push_back(record);
  }
  return records;
}

}  // namespace quox::test
