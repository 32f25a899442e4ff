// The record list of the scattered-record and free-import modes reads the data
// file as the record layout does, with the mode's own record number and separator
// setting in place of the record layout's. A scope puts them in place and back.
#pragma once

#include <cstdint>

#include "foundation/quox_globals.h"

namespace quox {

class ModeRecordFields {
 public:
  // recNum and separatorKind are the mode's fields of the global block.
  ModeRecordFields(QuoxGlobals& gb, int64_t& recNum, int16_t& separatorKind)
      : g_(gb), recNum_(recNum), separatorKind_(separatorKind), startRecNum_(gb.startRecNum),
        layoutSeparatorKind_(gb.separatorKind), dataEnd_(gb.dataEnd_f), dataFilePos_(gb.dataFilePos) {
    g_.startRecNum = recNum_;
    g_.separatorKind = separatorKind_;
  }
  ~ModeRecordFields() {
    recNum_ = g_.startRecNum;
    g_.startRecNum = startRecNum_;
    g_.separatorKind = layoutSeparatorKind_;
    // The run position belongs to the runs; browsing leaves it as it was.
    g_.dataEnd_f = dataEnd_;
    g_.dataFilePos = dataFilePos_;
  }
  ModeRecordFields(const ModeRecordFields&) = delete;
  ModeRecordFields& operator=(const ModeRecordFields&) = delete;

 private:
  QuoxGlobals& g_;
  int64_t& recNum_;
  int16_t& separatorKind_;
  int64_t startRecNum_;
  int16_t layoutSeparatorKind_;
  uint8_t dataEnd_;
  int64_t dataFilePos_;
};

// Record numbers the engine reads stay below 2^31.
constexpr int64_t kMaxModeRecNum = 2147483647;

}  // namespace quox
