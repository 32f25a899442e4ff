// Record positioning and list rows of the record browsers.
#include "merge/panel/record_rows.h"

#include <cstring>

#include "foundation/sjis_convert.h"
#include "foundation/text_utils.h"
#include "merge/engine/engine_records.h"

namespace quox {
namespace {

// Positions a data file at a numbered record and turns one record into short display rows.
// seekRecordOfLines counts line ends from the current position; readLineRows or readFieldRows then
// reads on from wherever the file stands. Both readers pass each piece through makeRecordRow,
// which numbers, shortens and converts it. On a read error they return at once, and rows keeps
// what was read before it.
constexpr size_t kRowLimit = 127;
constexpr size_t kRowCut = 124;
constexpr int kUTF8 = 1;

bool isLineEnd(int c) { return c == '\r' || c == '\n'; }

}  // namespace

ASErr seekRecordOfLines(DataFileReader& file, int64_t linesPerRecord, int64_t& recNum, bool& toLast) {
  const int64_t L = linesPerRecord < 1 ? 1 : linesPerRecord;
  // Record 1 is where the file already stands, so nothing is read.
  if (recNum <= 1 && !toLast) return kNoErr;
  const int64_t target = (recNum < 1 ? 0 : recNum - 1) * L;
  int64_t lines = 0, lastStart = file.tell();
  bool inLine = false;
  for (;;) {
    if (lines == target && !inLine) {
      toLast = false;
      return kNoErr;
    }
    // Taken before the read because a line only exists once a byte of it is seen. A line end at
    // the very end of the file therefore starts no further record.
    const int64_t before = file.tell();
    const int c = file.get();
    if (c == DataFileReader::kEnd) {
      // kEnd stands for both the end of the data and a failed read; failed() tells them apart.
      if (file.failed()) return kReadErr;
      if (inLine) ++lines;
      if (!toLast) {
        recNum = lines / L + 1;
        toLast = true;
        return kDataEndErr;
      }
      // The last record that has a line of its own.
      if (!file.seek(lastStart)) return kReadErr;
      // Nine lines at three per record: asking for record 9 gives (9 - 1) / 3 + 1 = 3 here, while
      // the branch above reports 9 / 3 + 1 = 4.
      recNum = lines == 0 ? 1 : (lines - 1) / L + 1;
      toLast = false;
      return kNoErr;
    }
    if (!inLine) {
      if (lines % L == 0) lastStart = before;
      inLine = true;
    }
    if (isLineEnd(c)) {
      finishLineEnd(file, c);
      ++lines;
      inLine = false;
    }
  }
}

std::string makeRecordRow(long number, std::string text, ai_int32 encoding, ai_int32 textEncoding) {
  std::string row = std::to_string(number) + ": " + text;
  if (row.size() > kRowLimit) {
    // The number prefix counts towards the limit: "12: " and 130 bytes make 134, cut to 124 plus
    // the dots, 127 at most.
    std::vector<char> buf(row.begin(), row.begin() + kRowCut);
    buf.push_back('\0');
    adjustMultiByteStrTail(buf.data(), encoding, false, buf.size());
    row = std::string(buf.data()) + "...";
  }
  if (encoding != kUTF8) {
    // The row is at most 127 bytes here, so the buffer leaves it room to grow fourfold.
    std::vector<char> buf(kRecordRowBytes + 1, '\0');
    std::memcpy(buf.data(), row.data(), std::min(row.size(), kRecordRowBytes));
    ShiftJIS_To_UTF8(buf.data(), buf.size(), false, textEncoding);
    row = buf.data();
  }
  if (row.size() > kRecordRowBytes) row.resize(kRecordRowBytes);
  return row;
}

ASErr readLineRows(DataFileReader& file, int64_t linesPerRecord, ai_int32 encoding, ai_int32 textEncoding,
                   std::vector<std::string>& rows) {
  rows.clear();
  for (int64_t k = 1; k <= linesPerRecord; ++k) {
    std::string line;
    int c = 0;
    // Keeps up to 128 bytes, one over the limit, so that makeRecordRow still sees an overlong
    // line; the rest is read and dropped.
    while ((c = file.get()) != DataFileReader::kEnd && !isLineEnd(c))
      if (line.size() <= kRowLimit) line += char(c);
    if (c == DataFileReader::kEnd && file.failed()) return kReadErr;
    rows.push_back(makeRecordRow(long(k), line, encoding, textEncoding));
    if (c == DataFileReader::kEnd) break;
    finishLineEnd(file, c);
  }
  return kNoErr;
}

ASErr readFieldRows(DataFileReader& file, char separator, ai_int32 encoding, ai_int32 textEncoding,
                    std::vector<std::string>& rows) {
  rows.clear();
  for (long n = 1; n <= kMaxRecordRows; ++n) {
    std::string field;
    bool cut = false;
    const FieldEnd end = scanField(file, separator, &field, kRowLimit + 1, &cut);
    if (end == FieldEnd::ReadError) return kReadErr;
    if (!field.empty()) {
      std::vector<char> buf(field.begin(), field.end());
      buf.push_back('\0');
      releaseQuotes(buf.data());
      field = buf.data();
    }
    rows.push_back(makeRecordRow(n, field, encoding, textEncoding));
    // Only a separator promises another field; a line end or the end of the file closes the
    // record.
    if (end != FieldEnd::Separator) break;
  }
  return kNoErr;
}

}  // namespace quox
