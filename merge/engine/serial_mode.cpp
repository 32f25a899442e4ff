// Serial mode: preset block, step arithmetic, the serial data file and assignments.
#include "merge/engine/serial_mode.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "foundation/art_tags.h"
#include "foundation/check_digits.h"
#include "foundation/field_table.h"
#include "foundation/host_glue.h"
#include "foundation/preset_block.h"
#include "foundation/preset_store.h"
#include "host/io/safe_write.h"
#include "host/sdk/AIPlaced.h"
#include "host/sdk/AITag.h"
#include "host/sdk/AIText.h"
#include "host/sdk/DocumentSuites.h"
#include "merge/engine/arrangement_rows.h"
#include "merge/engine/assign_tags.h"
#include "merge/engine/merge_barcode.h"
#include "merge/engine/run_support.h"
#include "merge/engine/template_art.h"

namespace quox {
namespace {

// Turns start codes into rising serial numbers, writes them as a data file, and keeps the preset
// behind such a run. Objects tagged <SN> are collected with their start text and step, and their
// place in that vector becomes the field number in the tag. A code's column in a record is
// likewise its place in the codes vector, so the two orders have to agree. SerialRecords advances
// its codes in place, so records come out strictly in sequence. One writer makes the whole file at
// once; the other adds a block per grow call.
constexpr size_t kMaxCodeBytes = 32767;
// Two chunks below this value plus a carry stay under twice it, so a carry is 0 or 1.
constexpr int64_t kChunk = 100000000;  // eight decimal digits

using SerialRecord = _Params_Lay_;

// The serial block has no keys K and Z. Keys from M on take their defaults when absent;
// A to L stay as they are.
constexpr auto kSbcFields = joinRows(arrangement_rows::kCells,
                                     std::array<FieldRow, 4>{{
                                         QUOX_FIELD(SerialRecord, "L", Long, totalCount),
                                         QUOX_FIELD(SerialRecord, "M", Short, maxPageCount, kOptional, 1),
                                         QUOX_FIELD(SerialRecord, "N", Flag, fixedSpan_f, kOptional, 0),
                                         QUOX_FIELD(SerialRecord, "O", Short, modeSW, kOptional, 0),
                                     }},
                                     arrangement_rows::kSecondArrangement,
                                     std::array<FieldRow, 2>{{
                                         QUOX_FIELD(SerialRecord, "Y", Flag, remainAssign_f, kOptional, 1),
                                         QUOX_FIELD(SerialRecord, "a", Flag, skewers_f, kOptional, 0),
                                     }});

// Text over the size limit gives an empty string, just like text without digits, so
// addDeltaToCodeNum then returns -1 and leaves the code alone.
std::string digitsOf(std::string_view text) {
  std::string d;
  if (text.size() > kMaxCodeBytes) return d;
  for (char c : text)
    if (isDigitByte(c)) d += c;
  return d;
}

// Chunk i (from the right, eight digits each) of a digit string; 0 when empty.
int64_t chunkValue(const std::string& d, int64_t i) {
  // For 123456789, chunk 0 covers indexes 1 to 8 and gives 23456789, chunk 1 gives 1, and chunk 2
  // ends at -7 and gives 0.
  const int64_t end = int64_t(d.size()) - 8 * i;
  if (end <= 0) return 0;
  const int64_t begin = std::max<int64_t>(0, end - 8);
  int64_t v = 0;
  for (int64_t k = begin; k < end; ++k) v = v * 10 + (d[size_t(k)] - '0');
  return v;
}

// Pads but does not cut: a wider number keeps its digits, which lets a carry appear as an extra
// digit in front.
std::string zeroPadded(int64_t v, size_t width) {
  std::string s = std::to_string(v);
  if (s.size() < width) s.insert(0, width - s.size(), '0');
  return s;
}

// The text of a text frame as UTF-8.
std::string frameText(AIArtHandle art) {
  ATE::ITextRange r;
  if (sAITextFrame->GetATETextRange(art, &r) != kNoErr) return "";
  return r.GetContentsUTF8();
}

// Tests the prefix alone, so a value that already has a number, such as <SN>3, still counts as
// serial.
bool isSerialValue(const char* value) { return value && std::strncmp(value, "<SN>", 4) == 0; }

}  // namespace

void setFactoryDefaults_SBC(_Params_Lay_& p) {
  // Clears the whole record, preset file name included, so the assignments have to follow it.
  p = _Params_Lay_{};
  std::snprintf(p.presetFileName, sizeof p.presetFileName, "%s", kSerialMatrixPresetFile);
  p.modeSW = serial_arrangement::kSequence;
  p.totalCount = 100;
  p.remainAssign_f = 1;
  p.maxPageCount = 1;
}

void setPresetBlockData_SBC(char* block, const _Params_Lay_* record) {
  if (!block || !record) return;
  setHeader_toBlockData(block, record->presetName);
  writeBlockFields(block, record, kSbcFields);
}

void getPresetBlockData_SBC(const char* block, _Params_Lay_* record, ai_int16 index) {
  if (!block || !record) return;
  readBlockFields(block, record, kSbcFields);
  // For this index the two values replace whatever the block supplied, so this has to come after
  // readBlockFields.
  if (index == -2) {
    record->maxPageCount = 1;
    record->remainAssign_f = 1;
  }
  record->resetStartRecNum_f = 0;
}

ASErr registerSerialPresetBlock() {
  return registerPresetBlockPair(
      kSerialMatrixPresetFile,
      [](char* b, const void* r) { setPresetBlockData_SBC(b, static_cast<const _Params_Lay_*>(r)); },
      [](const char* b, void* r, ai_int16 i) { getPresetBlockData_SBC(b, static_cast<_Params_Lay_*>(r), i); });
}

// A failed read falls back to factory values and a fresh preset file. If that file cannot be made,
// the error returns before the run state in g is touched.
ASErr setupDefaultParms_SBC(_Params_Lay_* record, QuoxGlobals& g) {
  if (!record) return kBadParameterErr;
  std::snprintf(record->presetFileName, sizeof record->presetFileName, "%s", kSerialMatrixPresetFile);
  registerSerialPresetBlock();
  if (readPresetData(record, -1) != kNoErr) {
    setFactoryDefaults_SBC(*record);
    if (ASErr err = newPresetFile(record)) return err;
  }
  g.stopRecNum_f = 0;
  g.stopRecNum = 1;
  g.dupTemplateForNullField_f = 0;
  g.mergeBCParams = nullptr;
  return kNoErr;
}

// Fills from the right, building the text backwards and reversing it at the end. Pattern A-0099
// with digits 0100 gives A-0100.
std::string storeDigWithFormat(std::string_view pattern, std::string_view digits) {
  std::string out;
  size_t next = digits.size();
  for (size_t i = pattern.size(); i-- > 0;) {
    if (isDigitByte(pattern[i])) {
      // A digit position with no digit left is dropped. addDeltaToCodeNum does not run into this,
      // as its result has at least as many digits as the code.
      if (next > 0) out += digits[--next];
    } else {
      out += pattern[i];
    }
  }
  std::reverse(out.begin(), out.end());
  return std::string(digits.substr(0, next)) + out;
}

// Adds in eight-digit chunks from the right, so codes far longer than a 64-bit number work, then
// lays the digits back over the old code. The code is assigned only at the end, after both inputs
// have proved to hold digits.
int addDeltaToCodeNum(std::string& code, std::string_view delta, bool subtract_f) {
  const std::string d = digitsOf(code), s = digitsOf(delta);
  if (d.empty() || s.empty()) return -1;
  // One chunk more than the whole groups of eight, so the top chunk holds at most seven digits of
  // either number and has room for a carry. An eight-digit code gets two chunks, the top one empty
  // with topWidth 0.
  const int64_t chunks = 1 + int64_t(std::max(d.size() / 8, s.size() / 8));
  const size_t below = 8 * size_t(chunks - 1);
  const size_t topWidth = d.size() > below ? d.size() - below : 0;
  std::string result;
  int64_t carry = 0;
  for (int64_t i = 0; i < chunks; ++i) {
    int64_t r = subtract_f ? chunkValue(d, i) + carry - chunkValue(s, i) : chunkValue(d, i) + chunkValue(s, i) + carry;
    carry = 0;
    // Subtraction stops at zero: 0000 less 1 stays 0000.
    if (r < 0) r = 0;
    if (i + 1 < chunks) {
      if (r >= kChunk) {
        r -= kChunk;
        carry = 1;
      }
      // Lower chunks keep their leading zeros; without the padding 100000005 would shrink to 15.
      result.insert(0, zeroPadded(r, 8));
    } else {
      // Made one place wider than the code's top part, and the spare zero goes if no carry filled
      // it. For 0099 + 1, 100 becomes 00100 and then 0100. For A-9999 + 1, 10000 keeps five digits
      // and the code becomes 1A-0000.
      std::string top = zeroPadded(r, topWidth + 1);
      if (top[0] == '0') top.erase(0, 1);
      result.insert(0, top);
    }
  }
  code = storeDigWithFormat(code, result);
  return 0;
}

void SerialRecords::appendNext(std::string& out) {
  if (done()) return;
  // The first record shows the start codes unchanged; stepping happens before a later record, not
  // after one, so codes() matches the record last appended. A code without digits, or without a
  // step, repeats from record to record.
  if (next_ > 1) {
    out += '\r';
    for (size_t i = 0; i < codes_.size(); ++i)
      addDeltaToCodeNum(codes_[i], i < steps_.size() ? steps_[i] : std::string_view(), false);
  }
  for (size_t i = 0; i < codes_.size(); ++i) {
    if (i > 0) out += '\t';
    out += codes_[i];
  }
  ++next_;
}

namespace {

constexpr size_t kSerialBlock = size_t(64) << 10;

}  // namespace

ASErr updateSerialDataFile(std::vector<std::string>& codes, const std::vector<std::string>& steps,
                           int64_t recordCount, const std::string& path) {
  // Three codes for 334 copies make 1002 fields and show the bar; for 333 copies they make 999 and
  // do not.
  const bool showProgress = int64_t(codes.size()) * recordCount >= 1001;
  if (showProgress) progressBar(true, kProgressText, long(recordCount), 0);
  auto endProgress = [&](ASErr status) {
    if (showProgress) progressBar(false, nullptr, 0, -1);
    return status;
  };
  // Written whole or not at all through the host's safe writer: a failed write
  // leaves the previous serial file as it was, and a link is written through.
  host::SafeFile file(path);
  if (!file.open(nullptr)) return endProgress(kDataOpenErr);
  std::string buffer = "\xEF\xBB\xBF";
  // Writes once the buffer has reached atLeast bytes and otherwise reports success; flush(0)
  // therefore writes whatever remains.
  auto flush = [&](size_t atLeast) {
    if (buffer.size() < atLeast) return true;
    const bool ok = file.write(buffer);
    buffer.clear();
    return ok;
  };
  SerialRecords records(codes, steps, recordCount);
  ASErr status = kNoErr;
  while (!records.done() && !status) {
    records.appendNext(buffer);
    if (!flush(kSerialBlock)) status = kReadErr;
    if (!status && showProgress && progressBar(false, nullptr, 1, 0) == kUserStopErr) status = kStopErr;
  }
  // The rest has to be written before the commit. With a record count of 0 the file holds just the
  // byte-order mark.
  if (!status && !(flush(0) && file.commit(nullptr))) status = kReadErr;
  if (status) file.discard();
  // Handed back on failure or stop too, so the codes then stand at the last record built, not at
  // the last one stored.
  codes = records.codes();
  return endProgress(status);
}

SerialDataFile::~SerialDataFile() {
  if (out_) std::fclose(out_);
}

ASErr SerialDataFile::create(const std::string& path) {
  // O_EXCL makes an existing path fail instead of being overwritten.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  out_ = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
  if (fd >= 0 && !out_) ::close(fd);
  // grow also returns false when there is no record, so a record count of 0 gives the open error
  // here. After a failure the destructor still closes the stream.
  if (!out_ || std::fputs("\xEF\xBB\xBF", out_) < 0 || !grow()) return kDataOpenErr;
  return kNoErr;
}

// Stops after the record that reaches the block size, so a block may run over by part of a record
// but never splits one. The CR comes before a record, so blocks join without extra care.
bool SerialDataFile::grow() {
  std::string block;
  while (!records_.done() && block.size() < kSerialBlock) records_.appendNext(block);
  if (block.empty() || !out_) return false;
  // Flushed at once so that a reader of the same path finds the new bytes when this returns true.
  return std::fwrite(block.data(), 1, block.size(), out_) == block.size() && std::fflush(out_) == 0;
}

// Keeps the last token and the suffix and drops what lies between, so an old number is replaced:
// <SN>3T(...)H with index 0 gives <SN>1T(...)H.
std::string numberSerialAssignValue(std::string_view value, int64_t fieldIndex) {
  if (value.empty()) return std::string();
  std::string token;
  size_t suffix = value.size();
  for (size_t i = 0; i < value.size(); ++i) {
    // Tokens are skipped whole, or the S of <SN> would be taken for the start of the suffix. An
    // unclosed token runs to the end of the value.
    if (value[i] == '<') {
      const size_t close = value.find('>', i);
      const size_t end = close == std::string_view::npos ? value.size() : close + 1;
      token = std::string(value.substr(i, end - i));
      i = end - 1;
    } else if ((value[i] >= 'A' && value[i] <= 'Z') || (value[i] >= 'a' && value[i] <= 'z')) {
      suffix = i;
      break;
    }
  }
  return token + std::to_string(fieldIndex + 1) + std::string(value.substr(suffix));
}

ASErr collectSerialObjects(std::vector<SerialObject>& objects) {
  objects.clear();
  AIMatchingArtSpec wanted{kAnyArt, 0, 0};
  AIArtHandle** list = nullptr;
  int32_t n = 0;
  if (ASErr err = sAIMatchingArt->GetMatchingArt(&wanted, 1, &list, &n)) return err;
  ArtList hold;
  hold.handle = list;
  hold.count = n;
  for (int32_t i = 0; i < n; ++i) {
    AIArtHandle art = (*list)[i];
    if (!isSerialValue(stringTag(art, kAssignTagKey_S))) continue;
    SerialObject o;
    o.art = art;
    const char* step = stringTag(art, kAssignTagKey_Delta);
    o.step = step ? step : "";
    int16_t type = 0;
    sAIArt->GetArtType(art, &type);
    // Tested before the plain art types, because a barcode is a group and would otherwise fall to
    // the last branch and be left out.
    if (isBarcodeGroup(art)) {
      o.kind = 1;
      if (ASErr err = getBarcodeDataFromTag(art, o.start, &o.userCheckDigit)) return err;
    } else if (type == kTextFrameArt) {
      o.kind = 2;
      o.start = frameText(art);
    } else if (type == kPlacedArt || type == kRasterArt) {
      o.kind = 3;
      ai::FilePath file;
      // Art without a readable file stays in the list with an empty start, so it still takes up a
      // field number.
      if (sAIPlaced->GetPlacedFileSpecification(art, file) == kNoErr) o.start = file.GetFileName();
    } else {
      continue;
    }
    objects.push_back(std::move(o));
  }
  return kNoErr;
}

// Expects the vector in the order collectSerialObjects gave it. An error stops midway, with the
// earlier objects already renumbered.
ASErr numberSerialAssignments(const std::vector<SerialObject>& objects) {
  for (size_t i = 0; i < objects.size(); ++i) {
    const char* value = stringTag(objects[i].art, kAssignTagKey_S);
    const std::string numbered = numberSerialAssignValue(value ? value : "", int64_t(i));
    if (ASErr err = sAITag->SetTag(objects[i].art, kAssignTagKey_S, kTagString, numbered.c_str())) return err;
  }
  return kNoErr;
}

}  // namespace quox
