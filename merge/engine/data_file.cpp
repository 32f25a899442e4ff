// Data file reading: the byte reader, fields and records, positioning and counting.
#include "merge/engine/data_file.h"

#include <algorithm>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include "foundation/text_utils.h"

namespace quox {
namespace {

constexpr size_t kBufferSize = 64 * 1024;

bool isLineEnd(int c) { return c == '\r' || c == '\n'; }

// One registration is held at a time: setting another path replaces the one before, and a null
// source clears both members.
struct Growing {
  std::string path;
  GrowingDataFile* source = nullptr;
};
Growing& growing() {
  static Growing g;
  return g;
}
// The path must match the registered string exactly; the same file under another spelling reads as
// an ordinary file that does not grow.
GrowingDataFile* growingSource(const std::string& path) {
  return growing().source && growing().path == path ? growing().source : nullptr;
}

}  // namespace

namespace {

struct ScanWatch {
  DataScanWatcher watcher;
  // A count rather than a flag, so that reports may nest: the watcher stays active until the last
  // one is destroyed.
  int reports = 0;  // DataScanReport objects alive
};
ScanWatch& scanWatch() {
  static ScanWatch w;
  return w;
}

}  // namespace

void setDataScanWatcher(DataScanWatcher watcher) { scanWatch().watcher = std::move(watcher); }
DataScanReport::DataScanReport() { ++scanWatch().reports; }
DataScanReport::~DataScanReport() { --scanWatch().reports; }

// `next` is the lowest tenth still to be told. With size 1000 and next 4, done 390 is silent,
// while done 570 is told and sets next to 6, so skipped tenths are not told one by one. Once done
// reaches size, next becomes 11 and the pass is silent.
void tellDataScan(const std::string& path, int64_t done, int64_t size, int& next) {
  ScanWatch& w = scanWatch();
  if (w.reports <= 0 || !w.watcher || size <= 0 || next > 10 || done * 10 < size * next) return;
  w.watcher(path, done, size);
  next = int(std::min<int64_t>(10, done * 10 / size)) + 1;
}

void setGrowingDataFile(const std::string& path, GrowingDataFile* source) {
  growing() = {source ? path : std::string(), source};
}

DataFileReader::~DataFileReader() {
  if (file_) std::fclose(file_);
}

ASErr DataFileReader::open(const std::string& path) {
  // A reader can be opened again: the earlier file is closed first, and if the new open fails the
  // reader stays closed, with get() giving kEnd.
  if (file_) std::fclose(file_);
  file_ = nullptr;
  // Opened without waiting and kept only when it is a regular file: a FIFO would
  // block the run and a device would never end.
  const int fd = path.empty() ? -1 : ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  struct stat st;
  if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) file_ = ::fdopen(fd, "rb");
  // After a successful fdopen the stream owns the descriptor and fclose releases it; only a
  // descriptor that never got a stream is closed here.
  if (fd >= 0 && !file_) ::close(fd);
  at_ = len_ = 0;
  bufStart_ = 0;
  failed_ = false;
  if (!file_) return kDataOpenErr;
  // The source is looked up once per open, so it must be registered before this call and stay
  // alive while the reader is in use.
  grow_ = growingSource(path);
  buf_.resize(kBufferSize);
  path_ = path;
  size_ = st.st_size;
  nextTenth_ = 0;
  return kNoErr;
}

// Moves the window forward by the length of the old buffer. For a file of 70000 bytes bufStart_
// goes 0, 65536, 70000; at the end len_ is 0, so further calls leave it at 70000 and tell() stays
// right.
bool DataFileReader::refill() {
  if (!file_ || failed_) return false;
  bufStart_ += static_cast<int64_t>(len_);
  at_ = 0;
  len_ = std::fread(buf_.data(), 1, buf_.size(), file_);
  while (len_ == 0 && !std::ferror(file_) && grow_ && grow_->grow()) {
    // The stream's end-of-file mark is sticky; without clearing it fread could go on returning
    // nothing after the file has grown.
    std::clearerr(file_);
    len_ = std::fread(buf_.data(), 1, buf_.size(), file_);
  }
  if (len_ == 0 && std::ferror(file_)) failed_ = true;
  tellDataScan(path_, bufStart_ + static_cast<int64_t>(len_), size_, nextTenth_);
  return len_ > 0;
}

int DataFileReader::get() {
  if (at_ >= len_ && !refill()) return kEnd;
  return buf_[at_++];
}

// Can always step back after a get that gave a byte, because get() refills before it takes the
// byte and so leaves at_ at 1 or more.
void DataFileReader::unget() {
  if (at_ > 0) --at_;
}

bool DataFileReader::seek(int64_t pos) {
  if (!file_ || pos < 0) return false;
  // The position just past the buffer counts as inside: the stream already stands there, so the
  // next get() simply refills.
  if (pos >= bufStart_ && pos <= bufStart_ + static_cast<int64_t>(len_)) {
    at_ = static_cast<size_t>(pos - bufStart_);
    return true;
  }
  if (fseeko(file_, static_cast<off_t>(pos), SEEK_SET) != 0) {
    failed_ = true;
    return false;
  }
  // With the buffer emptied, tell() gives pos at once, and the next refill adds a length of 0 to
  // bufStart_ before reading.
  bufStart_ = pos;
  at_ = len_ = 0;
  return true;
}

void DataFileReader::skipBOM(bool hasBOM) {
  if (hasBOM) seek(3);
}

void DataFileReader::skipASCII() {
  do {
    // Eight bytes at a time while none has its high bit set.
    while (len_ - at_ >= 8) {
      uint64_t word;
      std::memcpy(&word, buf_.data() + at_, 8);
      // The mask tests the top bit of all eight bytes together, so byte order does not matter; the
      // loop below then finds the exact byte.
      if (word & 0x8080808080808080ULL) break;
      at_ += 8;
    }
    while (at_ < len_ && buf_[at_] < 0x80) ++at_;
  } while (at_ >= len_ && refill());
}

void DataFileReader::skipToLineEnd() {
  do {
    const unsigned char* from = buf_.data() + at_;
    const size_t n = len_ - at_;
    const void* lf = std::memchr(from, '\n', n);
    const size_t toLF = lf ? size_t(static_cast<const unsigned char*>(lf) - from) : n;
    // CR is looked for only before the LF found, so the nearer of the two wins and the search does
    // not run on into later lines.
    const void* cr = std::memchr(from, '\r', toLF);
    at_ += cr ? size_t(static_cast<const unsigned char*>(cr) - from) : toLF;
  } while (at_ >= len_ && refill());
}

int DataFileReader::probe() {
  if (get() == kEnd) return kEnd;
  unget();
  return 0;
}

void getSeparatorChar(int16_t kind, char& ch) { ch = kind == kSeparatorComma ? ',' : '\t'; }

void finishLineEnd(DataFileReader& file, int c) {
  if (c != '\r') return;
  const int next = file.get();
  if (next != '\n' && next != DataFileReader::kEnd) file.unget();
}

// The quote count starts at 0 on each call. In `"a,b",c` the first comma follows one quote and is
// kept, the second follows two and separates; a doubled quote leaves the parity unchanged. `cut`
// is only ever set to true, so the caller clears it first.
FieldEnd scanField(DataFileReader& file, char separator, std::string* out, size_t limit, bool* cut) {
  const bool quotesCount = separator == ',';
  unsigned quotes = 0;
  for (;;) {
    const int c = file.get();
    if (c == DataFileReader::kEnd) return file.failed() ? FieldEnd::ReadError : FieldEnd::FileEnd;
    if (isLineEnd(c)) {
      finishLineEnd(file, c);
      return FieldEnd::LineEnd;
    }
    if (c == static_cast<unsigned char>(separator) && quotes % 2 == 0) return FieldEnd::Separator;
    if (c == '"' && quotesCount) ++quotes;
    // Tested after the quotes are counted, so a field read over ends at the same byte as one that
    // is stored.
    if (!out) continue;
    if (out->size() < limit) {
      out->push_back(static_cast<char>(c));
    } else if (cut) {
      *cut = true;
    }
  }
}

void FieldsPointer::setup(int fieldCount) {
  if (fieldCount < 0) fieldCount = 0;
  if (fieldCount > kMaxFieldNum) fieldCount = kMaxFieldNum;
  entries.assign(static_cast<size_t>(fieldCount), Entry{});
}

void FieldsPointer::markUsed(int n) {
  if (n >= 1 && n <= fieldCount()) entries[size_t(n - 1)].used = true;
}

const std::string& FieldsPointer::text(int n) const {
  static const std::string empty;
  return isUsed(n) ? entries[size_t(n - 1)].text : empty;
}

void FieldsPointer::clearTexts() {
  for (Entry& e : entries) e.text.clear(), e.cut = false;
  present = 0;
}

// The helpers edit the characters in place and cannot change the string's length, hence the resize
// after each. The cut tail is repaired first, while the bytes are still as read from the file.
void finishStoredField(std::string& text, bool cut, ai_int32 encoding) {
  text.resize(std::strlen(text.c_str()));
  if (cut) {
    adjustMultiByteStrTail(text.data(), encoding, false, text.size() + 1);
    text.resize(std::strlen(text.c_str()));
  }
  if (!text.empty()) {
    releaseQuotes(text.data());
    text.resize(std::strlen(text.c_str()));
  }
}

// Fields beyond the table are still scanned, so the position ends at the next record. A NUL is
// reported only once the record is finished, for the same reason. `endFlag` is set but never
// cleared here.
ASErr readRecordFields(DataFileReader& file, char separator, ai_int32 encoding, FieldsPointer& fields,
                       bool& endFlag, int* fieldsRead) {
  fields.clearTexts();  // fields the record lacks read as empty
  bool nul = false;
  for (int n = 1;; ++n) {
    if (fieldsRead) *fieldsRead = n;
    std::string* out = fields.isUsed(n) ? &fields.entries[size_t(n - 1)].text : nullptr;
    if (out) out->clear();
    bool cut = false;
    FieldEnd end = scanField(file, separator, out, kMaxFieldBytes, &cut);
    // The last field that is told apart keeps the rest of the line.
    while (end == FieldEnd::Separator && n == kMaxFieldNum) {
      // scanField has consumed the separator, so it is put back into the text before the next
      // stretch is appended.
      if (out && out->size() < kMaxFieldBytes) out->push_back(separator);
      else if (out) cut = true;
      end = scanField(file, separator, out, kMaxFieldBytes, &cut);
    }
    // A NUL would silently end the text there ("Al\0ice" becoming "Al").
    if (out && out->find('\0') != std::string::npos) nul = true;
    // Must follow the NUL test above, since this call drops everything from the first NUL on.
    if (out) finishStoredField(*out, cut, encoding);
    if (out) fields.entries[size_t(n - 1)].cut = cut;
    switch (end) {
      case FieldEnd::ReadError:
        return kReadErr;
      case FieldEnd::FileEnd:
        endFlag = true;
        return nul ? kDataNulErr : kNoErr;
      case FieldEnd::LineEnd:
        return nul ? kDataNulErr : kNoErr;
      case FieldEnd::Separator:
        break;
    }
  }
}

// Passes n - 1 line ends. In "a\nb\nc" record 3 is at position 4; in "a\n" record 2 gives '!eOF',
// as nothing follows the line end.
ASErr getFilePosOfStartRecNumber(DataFileReader& file, int64_t n, int64_t& pos) {
  for (int64_t ends = 0; ends < n - 1;) {
    const int c = file.get();
    if (c == DataFileReader::kEnd) {
      if (file.failed()) return kReadErr;
      pos = file.tell();
      return kDataEndErr;
    }
    if (isLineEnd(c)) {
      finishLineEnd(file, c);
      ++ends;
    }
  }
  const int next = file.probe();
  if (next == DataFileReader::kEnd && file.failed()) return kReadErr;
  pos = file.tell();
  return next == DataFileReader::kEnd && n >= 2 ? kDataEndErr : kNoErr;
}

ASErr readRecordCount_1toEnd(QuoxGlobals& g, bool ignoreLineBreakEnd_f, int64_t* lastRec) {
  // The file on disk may hold only the first blocks, so the source is asked for the count; the
  // line-end option is not applied here.
  if (const GrowingDataFile* source = growingSource(g.dataFilePath)) {
    // Known without making the records.
    const int64_t count = std::max<int64_t>(1, source->recordCount());
    *lastRec = g.stopRecNum_f ? std::min(count, g.stopRecNum) : count;
    return kNoErr;
  }
  DataFileReader file;
  if (file.open(g.dataFilePath) != kNoErr) return kDataOpenErr;
  file.skipBOM(g.dataFileHasBOM_f != 0);
  int64_t count = 1;
  int64_t runFirst = 1;  // the record closed by the first line end of the latest run of them
  bool afterLineEnd = false;
  for (;;) {
    const int c = file.get();
    if (c == DataFileReader::kEnd) {
      if (file.failed()) return kReadErr;
      break;
    }
    if (!isLineEnd(c)) {
      afterLineEnd = false;
      continue;
    }
    finishLineEnd(file, c);
    // Only the first line end of a run is noted. "a\nb\n\n\n" counts 4 records with runFirst 2, so
    // ignoring the trailing line ends gives 2.
    if (!afterLineEnd) runFirst = count;
    afterLineEnd = true;
    if (g.stopRecNum_f && count >= g.stopRecNum) break;
    // A record is what a line end closes or what the file ends: a line end with
    // nothing after it opens none, as the page count and the runs read it.
    if (file.probe() == DataFileReader::kEnd) {
      if (file.failed()) return kReadErr;
      break;
    }
    ++count;
  }
  if (ignoreLineBreakEnd_f && afterLineEnd) {
    count = runFirst;
    // Changes the caller's globals: the stop record becomes the shortened count unless an earlier
    // one was set, so what uses it later leaves out the empty tail.
    g.stopRecNum = g.stopRecNum_f && g.stopRecNum < count ? g.stopRecNum : count;
    g.stopRecNum_f = 1;
  }
  *lastRec = count;
  return kNoErr;
}

// Stops at the first byte that is not a line end, so a usual file costs one buffer; a lone space
// or separator counts as a record.
ASErr checkDataFileHasRecord(const std::string& path, bool hasBOM) {
  DataFileReader file;
  if (file.open(path) != kNoErr) return kDataOpenErr;
  file.skipBOM(hasBOM);
  for (int c; (c = file.get()) != DataFileReader::kEnd;)
    if (!isLineEnd(c)) return kNoErr;
  return file.failed() ? kReadErr : kDataNoRecordErr;
}

}  // namespace quox
