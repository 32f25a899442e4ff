// The data file of the data merge: a buffered byte reader, the field and record
// readers that every mode shares, record positioning and counting, and the
// detection of a file's encoding and separator.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "host/sdk/AITypes.h"
#include "merge/engine/engine_records.h"

namespace quox {

// A field of the record holds a NUL byte: refused rather than cut there.
constexpr ASErr kDataNulErr = MakeFourCC("!nuL");
// The data file holds no record: empty, a byte-order mark alone, or line ends alone.
constexpr ASErr kDataNoRecordErr = MakeFourCC("!nRc");
// The data file changes its encoding part-way: some records are UTF-8, others are not.
constexpr ASErr kDataMixedEncodingErr = MakeFourCC("!mEn");

class GrowingDataFile;

// How far the checks before a run have read a data file (`done` of `size` bytes, told
// in tenths, from 0 at the start of each pass): they read the whole file several times,
// which takes minutes for a file of gigabytes. The command shows it.
using DataScanWatcher = std::function<void(const std::string& path, int64_t done, int64_t size)>;
void setDataScanWatcher(DataScanWatcher watcher);
// While one lives, data file readers tell the watcher how far they are; the record
// reading of the run itself, with its own progress, is not told.
class DataScanReport {
 public:
  DataScanReport();
  ~DataScanReport();
  DataScanReport(const DataScanReport&) = delete;
  DataScanReport& operator=(const DataScanReport&) = delete;
};
// Tells the watcher, while a report lives, that `done` of `size` bytes of PATH are read
// when that passes the next tenth (`next`, 0 to start a pass).
void tellDataScan(const std::string& path, int64_t done, int64_t size, int& next);

// A data file read one byte at a time through its own buffer; positions are cheap
// to take and to return to, so look-ahead and record restarts cost no system call.
class DataFileReader {
 public:
  static constexpr int kEnd = -1;

  DataFileReader() = default;
  ~DataFileReader();
  DataFileReader(const DataFileReader&) = delete;
  DataFileReader& operator=(const DataFileReader&) = delete;

  // 0, or '!oPn' when the file cannot be opened for reading.
  ASErr open(const std::string& path);
  bool isOpen() const { return file_ != nullptr; }
  // The next byte (0..255), or kEnd at the end of the file or on a read error.
  int get();
  // Puts the byte just read back; only directly after a get that gave a byte.
  void unget();
  // A read error was met (the end of the file is not one).
  bool failed() const { return failed_; }
  int64_t tell() const { return bufStart_ + static_cast<int64_t>(at_); }
  bool seek(int64_t pos);
  // Skips the byte-order mark that the encoding detection found.
  void skipBOM(bool hasBOM);
  // kEnd at the end or on an error, else 0 after putting the byte back.
  int probe();
  // Pass over bytes below 0x80, or over bytes other than CR and LF, up to the next
  // other byte (left to be read) or the end: scans a whole file in a few instructions
  // a line, where get() takes several a byte.
  void skipASCII();
  void skipToLineEnd();

 private:
  bool refill();

  std::FILE* file_ = nullptr;
  std::string path_;
  int64_t size_ = 0;
  int nextTenth_ = 0;  // of the file, for the scan's progress
  GrowingDataFile* grow_ = nullptr;  // asked for more at the end of what is written
  std::vector<unsigned char> buf_;
  size_t at_ = 0;
  size_t len_ = 0;
  int64_t bufStart_ = 0;
  bool failed_ = false;
};

// A data file written as it is read: a reader that reaches the end of what is
// written asks for more before it takes that as the file's end. Serial numbers are
// made so, a block at a time as the run reads them, not all before the first label.
class GrowingDataFile {
 public:
  virtual ~GrowingDataFile() = default;
  // Appends the next records; false when every record is written or writing failed.
  virtual bool grow() = 0;
  // The records of the whole file (none ends in a line end).
  virtual int64_t recordCount() const = 0;
};

// The file at `path` grows through `source` while it is set (null ends it).
void setGrowingDataFile(const std::string& path, GrowingDataFile* source);

// How one field ended.
enum class FieldEnd { Separator, LineEnd, FileEnd, ReadError };

// Comma for kind 2, TAB for every other kind.
void getSeparatorChar(int16_t kind, char& ch);

// Reads one field from the file position: bytes up to the separator, a line end
// (LF, CR, or CR LF taken as one) or the end of the file. With the comma, double
// quotes count: a comma after an odd number of them in the field belongs to it.
// Line ends always end the field. At most `limit` bytes are appended to `out`
// (null: the field is read over); *cut tells whether bytes were dropped.
FieldEnd scanField(DataFileReader& file, char separator, std::string* out, size_t limit, bool* cut);

// Reads a line end whose first byte c was just read: a CR takes a following LF.
void finishLineEnd(DataFileReader& file, int c);

// Field texts of the record being read, one entry per field number from 1 to the
// highest number some template uses; entries no template uses are read over.
struct FieldsPointer {
  struct Entry {
    bool used = false;
    bool cut = false;  // the record's field was longer than kMaxFieldBytes
    std::string text;
  };
  std::vector<Entry> entries;  // entries[n - 1] is field n
  int present = 0;             // fields the record being filled has; later ones are missing

  // fieldCount entries, none used (bounded to the field numbers 1..32767).
  void setup(int fieldCount);
  // Marks field n used; numbers outside the table are ignored.
  void markUsed(int n);
  int fieldCount() const { return static_cast<int>(entries.size()); }
  bool isUsed(int n) const { return n >= 1 && n <= fieldCount() && entries[size_t(n - 1)].used; }
  // The text of field n; empty for fields not used or not in the table.
  const std::string& text(int n) const;
  bool wasCut(int n) const { return isUsed(n) && entries[size_t(n - 1)].cut; }
  void clearTexts();
};

// Ends a stored field: a text stops at its first NUL byte; a field cut at the
// storage limit loses an incomplete trailing character of the file's encoding;
// a non-empty field has its quotes released.
void finishStoredField(std::string& text, bool cut, ai_int32 encoding);

// Reads the record at the file position: every used field of the table receives
// its text (at most kMaxFieldBytes, cut at a whole character of `encoding`,
// quotes released); other fields are read over. At most 32767 fields are told
// apart: the rest of a longer line, separators included, stays in field 32767,
// so the next record still starts on the next line. `endFlag` is set when the
// file ended while reading; *fieldsRead (when given) gets the fields the record has.
// 0, -1 on a read error, or kDataNulErr when a used field holds a NUL byte (the
// record is read to its end all the same).
ASErr readRecordFields(DataFileReader& file, char separator, ai_int32 encoding, FieldsPointer& fields,
                       bool& endFlag, int* fieldsRead = nullptr);

// Moves from the file position to the first byte of record n (n >= 2, counting the
// current position as record 1): 0 with its position in pos; '!eOF' when the file
// ends first or right there; -1 on a read error.
ASErr getFilePosOfStartRecNumber(DataFileReader& file, int64_t n, int64_t& pos);

// Counts the records of the current data file: an empty file has one; a line end
// with nothing after it ends the last record and opens none. With stopRecNum_f the count stops at the
// stop record. With ignoreLineBreakEnd_f, a counted range ending in line ends ends
// at the record closed by the first of them, and the stop record is set there.
// 0, '!oPn' or -1.
ASErr readRecordCount_1toEnd(QuoxGlobals& g, bool ignoreLineBreakEnd_f, int64_t* lastRec);

// 0 when the file (after its byte-order mark) holds anything but line ends;
// kDataNoRecordErr when it does not, '!oPn' or -1.
ASErr checkDataFileHasRecord(const std::string& path, bool hasBOM);

// Asks the user the given yes/no question; true for yes.
using YesNoQuestion = std::function<bool(const char* message)>;

// Detects whether the file is UTF-8 (1, with or without the byte-order mark) or
// the default text encoding. shiftHeld is the state of the Shift key at the call:
// it makes the default encoding the starting value and, for a file that reads as
// UTF-8, asks the user when the bytes also read as Shift_JIS. `encoding` is always
// written. 0, '!eOF' (the whole file was scanned; a success), '!oPn' or -1.
ASErr getFileEncoding(const std::string& path, bool shiftHeld, ai_int32 textEncoding,
                      const YesNoQuestion& ask, ai_int32& encoding, bool& hasBOM);

// Where a data file changes its encoding: the first record that shows the mix, and the
// records that are clearly UTF-8 and those that are not UTF-8, each with the field
// where it shows.
struct MixedEncoding {
  struct Place {
    int64_t record = 0;
    int field = 0;
  };
  static constexpr size_t kMaxNamed = 20;
  struct Records {
    std::vector<Place> first;  // the first kMaxNamed
    int64_t count = 0;         // all of them
  };
  int64_t record = 0;
  Records utf8, notUTF8;
};

// Whether the records (lines, after the byte-order mark) keep one encoding: a file
// holding both a line that is clearly UTF-8 and a line that is not UTF-8 would
// merge one part as garbage whichever encoding is chosen. Fields are counted at
// `separator`. 0, or kDataMixedEncodingErr with `mix` filled; '!oPn', -1.
ASErr checkDataFileEncodingMix(const std::string& path, bool hasBOM, char separator, MixedEncoding& mix);

// The separator kind of the file for a mode's setting (0 automatic, 1 TAB, 2 comma):
// a set choice stands; otherwise the first TAB or comma outside double quotes
// decides, and the extension (".tab", ".csv", case-sensitive) when there is none.
// `kind` is always written. 0, '!eOF' or -1.
ASErr checkDBFileSeparator(const std::string& path, int16_t setting, bool hasBOM, int16_t& kind);

}  // namespace quox
