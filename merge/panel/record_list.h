// The record list of the mode pages: one record of the data file as rows
// "N: field", found by counting line ends, with the starts of the records seen so
// far kept so that browsing back and forth does not read the file again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/quox_globals.h"
#include "host/sdk/AITypes.h"
#include "merge/panel/panel_rows.h"

namespace quox {

// The global-block fields a mode's list works on: its record number and its
// separator setting (record layout: startRecNum and separatorKind; the other modes
// have their own pair).
struct RecordListFields {
  int64_t QuoxGlobals::*recNum = &QuoxGlobals::startRecNum;
  int16_t QuoxGlobals::*separatorKind = &QuoxGlobals::separatorKind;
  // Whether opening and browsing reset the run's file position and end flag.
  bool resetsRunState = true;
};

// One row of the list: "N: " and the field, cut to 127 bytes at a whole character
// with "...", quotes released and converted to UTF-8 (at most 508 bytes).
void formatRecordRow(long fieldNum, const std::string& field, bool longer, ai_int32 encoding, _DataField_& row);

class RecordListReader {
 public:
  // Reads record g.*recNum of g.dataFilePath into rows. With *toLast set (or a
  // record number below 1) a record beyond the end gives the last one and its
  // number; the flag is cleared when the record asked for exists. Without it a
  // record beyond the end sets the number to the count + 1, sets the flag and
  // answers '!eOF' with no rows. '!oPn' (the number back to 1) when the file
  // cannot be opened or is no regular file; -1 for a read error.
  ASErr loadOneRecord(QuoxGlobals& g, const RecordListFields& f, std::vector<_DataField_>& rows, bool* toLast);
  // The list's navigation: recNo 1 the first record, the shown one - 1 one back,
  // anything else (-1 the last) read with toLast. On 0 or '!eOF' recNo becomes the
  // record shown and end tells whether the last record is shown; other statuses
  // are returned (recNo left). No data file: no rows and 0.
  ASErr showRecord(QuoxGlobals& g, const RecordListFields& f, long& recNo, uint8_t& end,
                   std::vector<_DataField_>& rows);
  // Forgets the record starts (a new file was chosen).
  void forget();
  // How many record starts are known (for tests of the browsing cost).
  size_t knownRecordStarts() const { return starts_.size(); }

 private:
  bool sameFile(const std::string& path, bool bom) const;
  std::string path_;
  int64_t size_ = -1, mtime_ = 0;
  bool bom_ = false;
  std::vector<int64_t> starts_;  // starts_[k]: file offset of record k + 1
  bool endKnown_ = false;        // starts_.back() is the last record's start
};

}  // namespace quox
