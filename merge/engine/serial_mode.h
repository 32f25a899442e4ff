// The serial mode: its arrangement defaults and preset block, the decimal step
// arithmetic that keeps the shape of a code (A-0099 + 1 gives A-0100), the
// generated data file of one record per copy, and the numbering of the serial
// assignments in stacking order.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "host/sdk/AIArt.h"
#include "host/sdk/AITypes.h"
#include "merge/engine/batch_info.h"
#include "merge/engine/data_file.h"
#include "merge/engine/engine_records.h"

namespace quox {

constexpr char kSerialDataFileName[] = "SerialDataFile.txt";

// Factory values of the serial arrangement, with its preset file's name in the head.
void setFactoryDefaults_SBC(_Params_Lay_& params);
void setPresetBlockData_SBC(char* block, const _Params_Lay_* params);
void getPresetBlockData_SBC(const char* block, _Params_Lay_* params, ai_int16 index);
ASErr registerSerialPresetBlock();
// The last settings, else the factory values and a new preset file (its error
// returned); on success the run state of the global block is cleared.
ASErr setupDefaultParms_SBC(_Params_Lay_* params, QuoxGlobals& g);

// Advances the decimal digits of `code` by the number the digits of `delta` form
// (subtracts with subtract_f, meant for a delta of 1), keeping every other
// character in place; a carry past the first digit stands in front of the code.
// 0, or -1 when the code or the delta has no digit (the code stays).
int addDeltaToCodeNum(std::string& code, std::string_view delta, bool subtract_f);

// Lays `digits` back into the shape of `pattern` from the right: each digit position
// takes the next digit, other characters stay; digits left over go in front.
std::string storeDigWithFormat(std::string_view pattern, std::string_view digits);

// Writes the serial data file: UTF-8 with the byte-order mark, one record per copy
// separated by CR, the fields (the codes, advanced by their steps from record to
// record) separated by TAB. The file is made fresh under a unique temporary name
// beside it, synced and renamed over the name (a link there is replaced, not
// followed), private to the user; on any error the previous file stays whole.
// `codes` end as the last record's. 0, '!oPn', -1 (write error) or 'STOP'.
ASErr updateSerialDataFile(std::vector<std::string>& codes, const std::vector<std::string>& steps,
                           int64_t recordCount, const std::string& path);

// The serial records one after another: the codes, advanced by their steps from
// record to record, separated by TAB; records separated by CR.
class SerialRecords {
 public:
  SerialRecords(std::vector<std::string> codes, std::vector<std::string> steps, int64_t recordCount)
      : codes_(std::move(codes)), steps_(std::move(steps)), count_(recordCount) {}
  bool done() const { return next_ > count_; }
  // Appends the next record, with the CR before it past the first.
  void appendNext(std::string& out);
  int64_t recordCount() const { return count_; }
  // The codes of the record last appended.
  const std::vector<std::string>& codes() const { return codes_; }

 private:
  std::vector<std::string> codes_, steps_;
  int64_t count_ = 0;
  int64_t next_ = 1;
};

// The serial data file made as the run reads it (see GrowingDataFile): the records
// updateSerialDataFile writes, a block at a time, so a run of ten million copies
// makes only those its pages take.
class SerialDataFile : public GrowingDataFile {
 public:
  explicit SerialDataFile(SerialRecords records) : records_(std::move(records)) {}
  ~SerialDataFile() override;
  SerialDataFile(const SerialDataFile&) = delete;
  SerialDataFile& operator=(const SerialDataFile&) = delete;
  // Makes the file, new and private to the user, with the byte-order mark and the
  // first block. 0 or '!oPn'.
  ASErr create(const std::string& path);
  bool grow() override;
  int64_t recordCount() const override { return records_.recordCount(); }

 private:
  SerialRecords records_;
  std::FILE* out_ = nullptr;
};

// A serial assignment value renumbered for the field the object takes in the data
// file: its last token, the number, then its text-fit suffix ("<SN>T(...)H" on the
// third object gives "<SN>3T(...)H").
std::string numberSerialAssignValue(std::string_view value, int64_t fieldIndex);

// One object with serial data: where it is in the document, its kind (1 barcode,
// 2 text, 3 image), its start code and its step.
struct SerialObject {
  AIArtHandle art = nullptr;
  int16_t kind = 0;
  std::string start;
  std::string step;
  bool userCheckDigit = false;  // a barcode whose data carries a check digit the user typed
};

// The objects of the document that carry a serial assignment ("<SN>") in stacking
// order, with their start data (text, barcode data or image file name) and step tag.
ASErr collectSerialObjects(std::vector<SerialObject>& objects);
// Writes each object's assignment back numbered by its place (1, 2, ...).
ASErr numberSerialAssignments(const std::vector<SerialObject>& objects);

}  // namespace quox
