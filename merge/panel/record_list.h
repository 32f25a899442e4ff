// The record list of the record-layout page: the rows of one record of the data
// file ("N: field", cut to fit a row), and the start offsets of the records seen
// so far, so that moving through the list seeks instead of reading the file again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/quox_globals.h"
#include "host/sdk/AITypes.h"
#include "merge/panel/panel_rows.h"

namespace quox {

constexpr int kMaxRecordRows = kMaxRecordListRows;
constexpr size_t kRecordRowBytes = kRecordRowShownBytes;

// Start offsets of the records of one data file, in record order, as far as they
// were read. They are dropped when another file is read, or when the file's size or
// modification time changed since they were taken.
class RecordOffsets {
 public:
  // Keeps the offsets when they belong to this file as it is now; else starts anew
  // with record 1 at `dataStart`.
  void bind(const std::string& path, bool hasBOM, int64_t dataStart);
  void forget();
  // starts[k] is where record k + 1 begins.
  const std::vector<int64_t>& starts() const { return starts_; }
  void add(int64_t start) { starts_.push_back(start); }
  // The file's end was met: the last entry is its last record.
  bool endKnown() const { return endKnown_; }
  void setEndKnown() { endKnown_ = true; }

 private:
  std::string path_;
  bool hasBOM_ = false;
  int64_t size_ = -1;
  int64_t mtimeNs_ = -1;
  std::vector<int64_t> starts_;
  bool endKnown_ = false;
};

// Reads record g.startRecNum of the data file into rows. With toLast set, a number
// beyond the end (or -1) shows the last record and startRecNum becomes its number;
// toLast is cleared when the record asked for exists. Without it, a number beyond
// the end sets startRecNum one past the last record, sets toLast and gives '!eOF'
// with no rows. '!oPn' (the data-file position back at record 1) or -1 on a read error.
ASErr loadRecordRows(QuoxGlobals& g, RecordOffsets& offsets, std::vector<_DataField_>& rows, bool& toLast);

// "N: " and the field's text in at most 127 bytes: a longer field is cut to
// 124 - prefix bytes at a whole character of the encoding and "..." follows; then
// its quoting is released and it is converted to UTF-8 (508 bytes at most).
void makeRecordRow(long fieldNum, std::string field, ai_int32 encoding, ai_int32 textEncoding, _DataField_& row);

}  // namespace quox
