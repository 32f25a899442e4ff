// QR Code segmentation and bit stream.
#include "symbologies/matrix2d/qr_bitstream.h"

#include <algorithm>

#include "foundation/charset.h"
#include "symbologies/matrix2d/qr_tables.h"

namespace quox::qr {

SegmentCosts qrSegmentCosts(int version) {
  SegmentCosts c;
  c.indicatorBits = 4;
  c.valid = version >= 1 && version <= kMaxVersionModel2;
  if (c.valid)
    for (uint8_t m = kMarkNumeric; m <= kMarkKanji; ++m) c.cc[m - kMarkNumeric] = mojiSuuBitWidth(version, m);
  return c;
}

int numericDataBits(long d) { return int(10 * (d / 3) + (d % 3 == 1 ? 4 : d % 3 == 2 ? 7 : 0)); }
int alphaDataBits(long a) { return int(11 * (a / 2) + 6 * (a % 2)); }

bool isQRKanjiPairAt(const uint8_t* p, size_t remaining) {
  return remaining >= 2 && isEncodableShiftJISZen_forQR(p[0], p[1]);
}

namespace {

enum class Cls { Digit, Alpha, Byte, Kanji };

// The greedy marking of one message; see getMixedDataMode.
class ModeMarker {
 public:
  ModeMarker(const uint8_t* data, uint8_t* marks, size_t n, const SegmentCosts& c, bool kanji)
      : data_(data), marks_(marks), n_(n), c_(c), kanji_(kanji) {}

  void run() {
    if (n_ == 0) return;
    const size_t start = initialRun();
    scan(start);
  }

 private:
  Cls cls(size_t i) const {
    if (kanji_ && isQRKanjiPairAt(data_ + i, n_ - i)) return Cls::Kanji;
    if (isDigit_zlm(data_[i])) return Cls::Digit;
    if (isAlphaDigit_exclusive(data_[i])) return Cls::Alpha;
    return Cls::Byte;
  }
  int numSeg(long d) const { return c_.indicatorBits + c_.count(kMarkNumeric) + numericDataBits(d); }
  int alnSeg(long a) const { return c_.indicatorBits + c_.count(kMarkAlpha) + alphaDataBits(a); }
  int hdr(uint8_t m) const { return c_.indicatorBits + c_.count(m); }
  // Comparisons are never taken at a version outside the range.
  bool less(long a, long b) const { return c_.valid && a < b; }
  void mark(size_t from, size_t count, uint8_t m) {
    for (size_t k = 0; k < count && from + k < n_; ++k) marks_[from + k] = m;
  }

  // Decides the first run; returns where the scan continues and sets b_, D_, A_.
  size_t initialRun() {
    const Cls first = cls(0);
    if (first == Cls::Kanji) return setInitial(kMarkKanji, 2);
    if (first == Cls::Byte) return setInitial(kMarkByte, 1);
    size_t i = 0;
    while (i < n_ && cls(i) == first) ++i;
    const long run = long(i);
    const uint8_t runMark = first == Cls::Digit ? kMarkNumeric : kMarkAlpha;
    if (i == n_) return setInitial(runMark, n_);
    const Cls next = cls(i);
    bool keep = next == Cls::Kanji || next == Cls::Digit;  // a digit goes on inside an alphanumeric run
    if (next == Cls::Byte) {
      const int runBits = first == Cls::Digit ? numSeg(run) : alnSeg(run);
      keep = less(runBits + hdr(kMarkByte), hdr(kMarkByte) + 8 * run);
    } else if (next == Cls::Alpha) {  // after a numeric run
      keep = less(numSeg(run) + hdr(kMarkAlpha), hdr(kMarkAlpha) + alphaDataBits(run));
    }
    if (!keep) {  // the run and the next character start a run of the next one's mode
      setInitial(next == Cls::Byte ? kMarkByte : kMarkAlpha, i + 1);
      A_ = next == Cls::Alpha ? 1 : 0;
      return i + 1;
    }
    setInitial(runMark, i);
    (first == Cls::Digit ? D_ : A_) = run;
    return i;
  }

  size_t setInitial(uint8_t m, size_t end) {
    mark(0, n_, m);
    b_ = m;
    D_ = A_ = 0;
    return end;
  }

  void scan(size_t i) {
    while (i < n_) {
      const Cls k = cls(i);
      if (k == Cls::Kanji) {
        if (b_ == kMarkAlpha) {
          if (D_ > 0 && less(numSeg(D_), alphaDataBits(D_))) mark(i - D_, D_, kMarkNumeric);
        } else if (b_ == kMarkByte) {
          if (D_ > 0 && less(numSeg(D_), 8 * D_)) mark(i - D_, D_, kMarkNumeric);
          else if (A_ > 0 && less(alnSeg(A_), 8 * A_)) mark(i - A_, A_, kMarkAlpha);
        }
        mark(i, 2, kMarkKanji);
        b_ = kMarkKanji;
        D_ = A_ = 0;
        i += 2;
        continue;
      }
      if (k == Cls::Digit) {
        if (b_ == kMarkKanji) b_ = kMarkNumeric;
        mark(i, 1, b_);
        ++D_;
        A_ = 0;
      } else if (k == Cls::Alpha) {
        if (b_ == kMarkNumeric || b_ == kMarkKanji) {
          b_ = kMarkAlpha;
        } else if (b_ == kMarkAlpha) {
          if (D_ > 0 && less(numSeg(D_) + hdr(kMarkAlpha), alphaDataBits(D_))) mark(i - D_, D_, kMarkNumeric);
        } else if (D_ > 0 && less(numSeg(D_), 8 * D_)) {  // inside a byte run
          mark(i - D_, D_, kMarkNumeric);
          b_ = kMarkAlpha;
        }
        mark(i, 1, b_);
        ++A_;
        D_ = 0;
      } else {
        if (b_ != kMarkByte) {
          b_ = kMarkByte;
        } else if (D_ > 0 && less(numSeg(D_) + hdr(kMarkByte), 8 * D_)) {
          mark(i - D_, D_, kMarkNumeric);
        } else if (A_ > 0 && less(alnSeg(A_) + hdr(kMarkByte), 8 * A_)) {
          mark(i - A_, A_, kMarkAlpha);
        }
        mark(i, 1, kMarkByte);
        D_ = A_ = 0;
      }
      ++i;
    }
    if (b_ == kMarkAlpha) {
      if (D_ > 0 && less(numSeg(D_), alphaDataBits(D_))) mark(n_ - D_, D_, kMarkNumeric);
    } else if (b_ == kMarkByte) {
      if (A_ > 0 && less(alnSeg(A_), 8 * A_)) mark(n_ - A_, A_, kMarkAlpha);
      else if (D_ > 0 && less(numSeg(D_), 8 * D_)) mark(n_ - D_, D_, kMarkNumeric);
    }
  }

  const uint8_t* data_;
  uint8_t* marks_;
  size_t n_;
  const SegmentCosts& c_;
  bool kanji_;
  uint8_t b_ = kMarkByte;
  long D_ = 0, A_ = 0;
};

}  // namespace

void getMixedDataMode(const uint8_t* data, uint8_t* marks, size_t length, const SegmentCosts& costs, bool kanji) {
  ModeMarker(data, marks, length, costs, kanji).run();
}

void getMixedDataMode(const uint8_t* data, uint8_t* marks, size_t length, int version, bool kanji) {
  getMixedDataMode(data, marks, length, qrSegmentCosts(version), kanji);
}

void appendBits(BitString& bits, uint32_t value, int width) {
  char field[32];  // written whole, then appended at once
  int n = 0;
  width = std::min(width, 32);
  for (int b = width - 1; b >= 0; --b) field[n++] = char('0' + ((value >> b) & 1));
  bits.append(field, size_t(n));
}

bool setDigitData(const uint8_t* digits, BitString& bits, size_t count) {
  for (size_t i = 0; i < count; i += 3) {
    const size_t k = std::min<size_t>(3, count - i);
    uint32_t v = 0;
    for (size_t j = 0; j < k; ++j) {
      if (!isDigit_zlm(digits[i + j])) return false;
      v = v * 10 + (digits[i + j] - '0');
    }
    appendBits(bits, v, k == 3 ? 10 : k == 2 ? 7 : 4);
  }
  return true;
}

bool setAlphaDigitData(const uint8_t* chars, BitString& bits, size_t count) {
  for (size_t i = 0; i < count; i += 2) {
    const int a = alphaDigitCode(chars[i]);
    if (a < 0) return false;
    if (i + 1 < count) {
      const int b = alphaDigitCode(chars[i + 1]);
      if (b < 0) return false;
      appendBits(bits, uint32_t(a * 45 + b), 11);
    } else {
      appendBits(bits, uint32_t(a), 6);
    }
  }
  return true;
}

std::vector<uint8_t> gs1ByteSegment(const uint8_t* bytes, size_t count) {
  // The GS1 translation doubles every literal "%" and writes a lone "%" for FNC1,
  // so a run of 2k+1 percent signs is k literal ones followed by FNC1 (GS).
  std::vector<uint8_t> out;
  out.reserve(count);
  for (size_t i = 0; i < count;) {
    if (bytes[i] != '%') {
      out.push_back(bytes[i++]);
      continue;
    }
    size_t run = 0;
    while (i + run < count && bytes[i + run] == '%') ++run;
    out.insert(out.end(), run / 2, uint8_t('%'));
    if (run % 2) out.push_back(0x1D);
    i += run;
  }
  return out;
}

size_t set8bitsByteData(const uint8_t* bytes, BitString& bits, size_t count, bool gs1) {
  if (!gs1) {
    for (size_t i = 0; i < count; ++i) appendBits(bits, bytes[i], 8);
    return count;
  }
  const std::vector<uint8_t> seg = gs1ByteSegment(bytes, count);
  for (uint8_t b : seg) appendBits(bits, b, 8);
  return seg.size();
}

bool setKanjiData(const uint8_t* pairs, BitString& bits, size_t count) {
  for (size_t i = 0; i < count; i += 2) {
    if (!isQRKanjiPairAt(pairs + i, count - i)) return false;
    int v = (pairs[i] << 8) | pairs[i + 1];
    v -= v <= 0x9FFC ? 0x8140 : 0xC140;
    appendBits(bits, uint32_t((v >> 8) * 0xC0 + (v & 0xFF)), 13);
  }
  return true;
}

ASErr writeSegments(const uint8_t* data, const uint8_t* marks, size_t length, const SegmentCosts& costs,
                    const uint32_t indicators[4], bool gs1, BitString& bits) {
  for (size_t s = 0; s < length;) {
    const uint8_t m = marks[s];
    size_t e = s;
    while (e < length && marks[e] == m) ++e;
    const size_t n = e - s;
    if (m < kMarkNumeric || m > kMarkKanji || costs.count(m) == 0) return kErrEncode;
    std::vector<uint8_t> gsBytes;
    const uint8_t* seg = data + s;
    size_t count = n;
    if (m == kMarkByte && gs1) {
      gsBytes = gs1ByteSegment(seg, n);
      seg = gsBytes.data();
      count = gsBytes.size();
    }
    if (m == kMarkKanji && n % 2) return kErrEncode;
    const size_t field = m == kMarkKanji ? count / 2 : count;
    if (field >= (size_t(1) << costs.count(m))) return kErrEncode;  // the count field cannot hold it
    appendBits(bits, indicators[m - kMarkNumeric], costs.indicatorBits);
    appendBits(bits, uint32_t(field), costs.count(m));
    bool ok = true;
    if (m == kMarkNumeric) ok = setDigitData(seg, bits, count);
    else if (m == kMarkAlpha) ok = setAlphaDigitData(seg, bits, count);
    else if (m == kMarkByte) set8bitsByteData(seg, bits, count, false);
    else ok = setKanjiData(seg, bits, count);
    if (!ok) return kErrEncode;
    s = e;
  }
  return kNoErr;
}

void setLinkHeader(BitString& bits, int index, int count, uint8_t parity) {
  appendBits(bits, 0x3, 4);
  appendBits(bits, uint32_t(((index & 15) << 4) | ((count - 1) & 15)), 8);
  appendBits(bits, parity, 8);
}

uint8_t qrMessageParity(const uint8_t* message, size_t length) {
  uint8_t p = 0;
  for (size_t i = 0; i < length; ++i) p ^= message[i];
  return p;
}

int segmentDataBits(uint8_t mark, long count) {
  switch (mark) {
    case kMarkNumeric: return numericDataBits(count);
    case kMarkAlpha: return alphaDataBits(count);
    case kMarkKanji: return int(13 * (count / 2));
    default: return int(8 * count);
  }
}

long markedBits(const uint8_t* marks, size_t length, const SegmentCosts& costs) {
  if (length == 0) return 0;
  size_t last = 0;
  const long before = bitsBeforeLastRun(marks, length, costs, last);
  return before + costs.indicatorBits + costs.count(marks[length - 1]) +
         segmentDataBits(marks[length - 1], long(length - last));
}

bool fewestBitsMarks(const uint8_t* data, size_t length, const SegmentCosts& costs, bool kanji, uint8_t* marks) {
  if (length == 0 || length > kFewestBitsLimit || !costs.valid) return false;
  // Where a segment may begin: not inside a two-byte character (lead 81-9F or E0-FC).
  std::vector<bool> boundary(length + 1, true);
  for (size_t i = 0; i + 1 < length; ++i) {
    const uint8_t b = data[i];
    if ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) boundary[++i] = false;
  }
  auto fits = [&](uint8_t m, size_t from, size_t to) {
    for (size_t k = from; k < to; ++k) {
      if (m == kMarkNumeric && !isDigit_zlm(data[k])) return false;
      if (m == kMarkAlpha && !isAlphaDigit_forQROnly_zlm(data[k])) return false;
      if (m == kMarkKanji) {
        if (!kanji || !isQRKanjiPairAt(data + k, to - k)) return false;
        ++k;
      }
    }
    return true;
  };
  constexpr long kNone = -1;
  std::vector<long> best(length + 1, kNone);
  std::vector<size_t> from(length + 1, 0);
  std::vector<uint8_t> mode(length + 1, 0);
  best[0] = 0;
  for (size_t j = 1; j <= length; ++j) {
    if (!boundary[j]) continue;
    for (size_t i = 0; i < j; ++i) {
      if (!boundary[i] || best[i] == kNone) continue;
      for (uint8_t m = kMarkNumeric; m <= kMarkKanji; ++m) {
        const int cc = costs.count(m);
        const size_t field = m == kMarkKanji ? (j - i) / 2 : j - i;
        if (cc == 0 || field >= (size_t(1) << cc) || !fits(m, i, j)) continue;
        const long bits = best[i] + costs.indicatorBits + cc + segmentDataBits(m, long(j - i));
        if (best[j] == kNone || bits < best[j]) {
          best[j] = bits;
          from[j] = i;
          mode[j] = m;
        }
      }
    }
  }
  if (best[length] == kNone) return false;
  for (size_t j = length; j > 0; j = from[j])
    for (size_t k = from[j]; k < j; ++k) marks[k] = mode[j];
  return true;
}

long bitsBeforeLastRun(const uint8_t* marks, size_t length, const SegmentCosts& costs, size_t& lastStart) {
  lastStart = length;
  while (lastStart > 0 && marks[lastStart - 1] == marks[length - 1]) --lastStart;
  long bits = 0;
  for (size_t i = 0; i < lastStart;) {
    size_t e = i;
    while (e < lastStart && marks[e] == marks[i]) ++e;
    bits += costs.indicatorBits + costs.count(marks[i]) + segmentDataBits(marks[i], long(e - i));
    i = e;
  }
  return bits;
}

namespace {

uint8_t fixedMark(short appliedMode) {
  switch (appliedMode) {
    case kExecNumeric: return kMarkNumeric;
    case kExecAlpha: return kMarkAlpha;
    case kExecKanji: return kMarkKanji;
    default: return kMarkByte;
  }
}

bool isAutomatic(short appliedMode) { return appliedMode == kExecMixed || appliedMode == kExecMixedKanji; }

// Bits a part's segments have at a version: the data bits less the structured-append
// header and the GS1 indicator.
long segmentRoom(const QRStreamOptions& opt, int version, bool linked) {
  const int gs1Bits = gs1_qr::isOn(opt.GS1QR_f) ? 4 : opt.GS1QR_f == gs1_qr::kSecondPosition ? 12 : 0;
  return qrDataCapacityBits(opt.type, version, opt.errorLevel) - (linked ? 20 : 0) - gs1Bits;
}

// The automatic marking is the greedy one, unless `fewestWhenOver` is set, its bits pass
// the room at the version and the marking of fewest bits fits where it does not: what the
// greedy marking fits is encoded as before. GS1 data keep the greedy marking, whose
// byte runs never part a doubled percent sign from its pair.
std::vector<uint8_t> partMarks(const uint8_t* part, size_t length, const QRStreamOptions& opt, int version,
                               bool linked, bool fewestWhenOver) {
  std::vector<uint8_t> marks(length, 255);
  if (!isAutomatic(opt.appliedMode)) {
    std::fill(marks.begin(), marks.end(), fixedMark(opt.appliedMode));
    return marks;
  }
  const bool kanji = opt.appliedMode == kExecMixedKanji;
  const SegmentCosts costs = qrSegmentCosts(version);
  getMixedDataMode(part, marks.data(), length, costs, kanji);
  if (!fewestWhenOver || opt.GS1QR_f != 0 || length == 0) return marks;
  const long room = segmentRoom(opt, version, linked);
  if (markedBits(marks.data(), length, costs) <= room) return marks;
  std::vector<uint8_t> fewest(length);
  if (fewestBitsMarks(part, length, costs, kanji, fewest.data()) && markedBits(fewest.data(), length, costs) <= room)
    return fewest;
  return marks;
}

// Characters of mode m that fit in `bits` free bits, counted in bytes.
long charsInBits(uint8_t m, long bits) {
  const long num = m == kMarkNumeric ? 3 : m == kMarkAlpha ? 2 : m == kMarkKanji ? 2 : 1;
  const long den = m == kMarkNumeric ? 10 : m == kMarkAlpha ? 11 : m == kMarkKanji ? 13 : 8;
  return bits >= 0 ? bits * num / den : -((-bits) * num / den);
}

}  // namespace

QRPartRuns qrPartRuns(const uint8_t* part, size_t length, const QRStreamOptions& opt, int version, bool linked,
                      bool fewestWhenOver) {
  QRPartRuns runs;
  runs.lastMark = fixedMark(opt.appliedMode);
  if (isAutomatic(opt.appliedMode) && length > 0) {
    const std::vector<uint8_t> marks = partMarks(part, length, opt, version, linked, fewestWhenOver);
    runs.lastMark = marks[length - 1];
    runs.prefixBits = bitsBeforeLastRun(marks.data(), length, qrSegmentCosts(version), runs.lastStart);
  }
  return runs;
}

long qrInputCapacity(const QRPartRuns& runs, const QRStreamOptions& opt, int version, bool linked) {
  const int capacityBits = qrDataCapacityBits(opt.type, version, opt.errorLevel);
  if (capacityBits == 0) return -1;
  const SegmentCosts costs = qrSegmentCosts(version);
  // Model 1's short first codeword is already out of capacityBits, whatever
  // precedes the first segment.
  const long free = segmentRoom(opt, version, linked) - runs.prefixBits - costs.indicatorBits -
                    costs.count(runs.lastMark);
  return std::max(0L, long(runs.lastStart) + charsInBits(runs.lastMark, free));
}

long getInputCapaData(const uint8_t* part, size_t length, const QRStreamOptions& opt, int version, bool linked) {
  if (qrDataCapacityBits(opt.type, version, opt.errorLevel) == 0) return -1;
  return qrInputCapacity(qrPartRuns(part, length, opt, version), opt, version, linked);
}

ASErr buildQRPartBits(const uint8_t* part, size_t length, const QRStreamOptions& opt, int version, int partIndex,
                      int partCount, uint8_t parity, BitString& bits) {
  bits.clear();
  if (length == 0) return kErrEncode;
  bits.reserve(size_t(std::max(0, qrDataCapacityBits(opt.type, version, opt.errorLevel))));  // grown once
  if (partCount > 1) setLinkHeader(bits, partIndex, partCount, parity);
  if (gs1_qr::isOn(opt.GS1QR_f)) appendBits(bits, 0x5, 4);
  // The fewest-bits marking only where the greedy one would not fit: a check that let the
  // part through at this version saw it fit one way or the other.
  const std::vector<uint8_t> marks = partMarks(part, length, opt, version, partCount > 1, true);
  static constexpr uint32_t kIndicators[4] = {0x1, 0x2, 0x4, 0x8};
  return writeSegments(part, marks.data(), length, qrSegmentCosts(version), kIndicators, gs1_qr::isOn(opt.GS1QR_f),
                       bits);
}

}  // namespace quox::qr
