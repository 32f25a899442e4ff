// Line-per-field records of the free-import page.
#include "merge/panel/line_records.h"

#include <cstring>
#include <string>

#include "foundation/sjis_convert.h"
#include "foundation/text_utils.h"
#include "merge/engine/engine_records.h"

namespace quox {
namespace {

// Browses data in which a line is a field and a fixed number of lines makes a record. The caller
// opens the file and skips its BOM; seekRecordOfLines then moves it to the wanted record, and
// readLineRows reads on from there, passing lines to makeLineRow for numbering, cutting and
// conversion. The file position is what the two steps share, so the seek has to come first.
constexpr size_t kRowCut = kRecordRowBytes - 3;
constexpr ai_int32 kUTF8 = 1;

bool isLineEnd(int c) { return c == '\r' || c == '\n'; }

}  // namespace

ASErr seekRecordOfLines(DataFileReader& file, int64_t linesPerRecord, int64_t& recNum, bool& toLast) {
  const int64_t L = linesPerRecord < 1 ? 1 : linesPerRecord;
  if (recNum <= 1 && !toLast) return kNoErr;
  // A recNum below 1 stands for the last record: the target is then a line count no file reaches,
  // divided by L first so that the product cannot overflow. Record 4 at 3 lines each skips 9
  // lines.
  const int64_t target = (recNum < 1 ? INT64_MAX / L : recNum - 1) * L;
  int64_t lines = 0, lastStart = file.tell();
  bool inLine = false;
  for (;;) {
    if (lines == target && !inLine) {
      toLast = false;
      return kNoErr;
    }
    const int64_t before = file.tell();
    const int c = file.get();
    if (c == DataFileReader::kEnd) {
      if (file.failed()) return kReadErr;
      if (inLine) ++lines;
      if (!toLast) {
        recNum = lines / L + 1;
        toLast = true;
        return kDataEndErr;
      }
      if (!file.seek(lastStart)) return kReadErr;
      recNum = lines == 0 ? 1 : (lines - 1) / L + 1;
      toLast = false;
      return kNoErr;
    }
    if (!inLine) {
      // Only a line that exists can start the last record shown.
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

void makeLineRow(long number, const std::string& line, ai_int32 encoding, ai_int32 textEncoding, _DataField_& row) {
  std::string text = std::to_string(number) + ": " + line;
  // "12: " and 130 bytes make 134, so at most 124 are kept before the dots. The cut precedes the
  // conversion because `encoding` describes the file's bytes.
  if (text.size() > kRecordRowBytes) {
    std::vector<char> buf(text.begin(), text.begin() + kRowCut);
    buf.push_back('\0');
    adjustMultiByteStrTail(buf.data(), encoding, false, buf.size());
    text = std::string(buf.data()) + "...";
  }
  char joined[sizeof row.text] = {};
  std::memcpy(joined, text.data(), std::min(text.size(), sizeof joined - 1));
  if (encoding != kUTF8) DataText_To_UTF8(joined, sizeof joined - 1, false, textEncoding);
  std::snprintf(row.text, sizeof row.text, "%s", joined);
}

ASErr readLineRows(DataFileReader& file, int64_t linesPerRecord, ai_int32 encoding, ai_int32 textEncoding,
                   std::vector<_DataField_>& rows) {
  rows.clear();
  for (int64_t k = 1; k <= linesPerRecord; ++k) {
    std::string line;
    int c = 0;
    // Bytes past the row's cut are read over.
    while ((c = file.get()) != DataFileReader::kEnd && !isLineEnd(c))
      if (line.size() <= kRecordRowBytes) line += char(c);
    if (c == DataFileReader::kEnd && file.failed()) return kReadErr;
    if (const size_t nul = line.find('\0'); nul != std::string::npos) line.resize(nul);
    rows.emplace_back();
    makeLineRow(long(k), line, encoding, textEncoding, rows.back());
    // Tested after the row is added: with two or more lines a record, a file of "a" and LF gives
    // "1: a" and an empty "2: ".
    if (c == DataFileReader::kEnd) break;
    finishLineEnd(file, c);
  }
  return kNoErr;
}

}  // namespace quox
