// QR Code segmentation and bit stream: mode marking, segment writers, the
// structured-append header and the capacity measurement of one part.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/sdk/AITypes.h"

namespace quox::qr {

// A bit string as the characters '0' and '1', most significant bit first.
using BitString = std::string;

// Bit costs of the segment headers at one version. QR Code uses 4-bit mode
// indicators and ISO/IEC 18004 table 3; Micro QR (version - 1)-bit indicators and
// its own widths. With `valid` off (a version outside the range) no run is ever
// split off or kept on cost grounds.
struct SegmentCosts {
  int indicatorBits = 4;
  int cc[4] = {0, 0, 0, 0};  // numeric, alphanumeric, byte, kanji
  bool valid = false;
  int count(uint8_t mark) const { return mark >= 2 && mark <= 5 ? cc[mark - 2] : 0; }
  bool operator==(const SegmentCosts&) const = default;
};
SegmentCosts qrSegmentCosts(int version);

// Data bits of d digits / a alphanumeric characters.
int numericDataBits(long digits);
int alphaDataBits(long chars);

// A Shift_JIS pair that QR kanji mode encodes starts at p (bounded by `remaining`).
bool isQRKanjiPairAt(const uint8_t* p, size_t remaining);

// One mode mark per byte for the automatic modes; kanji pairs are recognised only
// with `kanji` set (applied mode 1 or 5).
void getMixedDataMode(const uint8_t* data, uint8_t* marks, size_t length, const SegmentCosts& costs,
                      bool kanji);
// The QR form at a version (1 to 40; any other version splits nothing).
void getMixedDataMode(const uint8_t* data, uint8_t* marks, size_t length, int version, bool kanji);

// Segment writers: append the packed characters.
bool setDigitData(const uint8_t* digits, BitString& bits, size_t count);
bool setAlphaDigitData(const uint8_t* chars, BitString& bits, size_t count);
// With `gs1`, FNC1 is carried as GS and a literal percent sign (doubled by the
// GS1 translation) as one byte, as ISO/IEC 18004 7.4.8.1 defines byte mode under
// FNC1; returns the number of bytes written.
size_t set8bitsByteData(const uint8_t* bytes, BitString& bits, size_t count, bool gs1);
// The bytes a GS1 byte segment carries (see set8bitsByteData).
std::vector<uint8_t> gs1ByteSegment(const uint8_t* bytes, size_t count);
bool setKanjiData(const uint8_t* pairs, BitString& bits, size_t count);
void appendBits(BitString& bits, uint32_t value, int width);

// Data bits of `count` bytes in the mode of `mark` (kanji counted in bytes).
int segmentDataBits(uint8_t mark, long count);
// Bits of the segments the marks make (indicator, count and data of each run).
long markedBits(const uint8_t* marks, size_t length, const SegmentCosts& costs);
// The marking of fewest bits (an exact search, for short messages where the greedy
// marking of getMixedDataMode runs past a symbol that another marking fits): a
// two-byte Shift_JIS character is never split between segments. False, marks
// untouched, when the message is longer than `kFewestBitsLimit` or has no marking.
constexpr size_t kFewestBitsLimit = 256;
bool fewestBitsMarks(const uint8_t* data, size_t length, const SegmentCosts& costs, bool kanji, uint8_t* marks);
// Bits of every run before the last run of equal marks (mode indicator, count
// and data each); `lastStart` receives where the last run begins. length > 0.
long bitsBeforeLastRun(const uint8_t* marks, size_t length, const SegmentCosts& costs, size_t& lastStart);

// One segment per run of equal marks: the mode indicator (`indicators` by mark,
// numeric first, `costs.indicatorBits` wide), the count (kanji in pairs) and the
// packed data. Shared by QR Code and Micro QR.
ASErr writeSegments(const uint8_t* data, const uint8_t* marks, size_t length, const SegmentCosts& costs,
                    const uint32_t indicators[4], bool gs1, BitString& bits);

// Structured-append header: "0011", index and count - 1, message parity.
void setLinkHeader(BitString& bits, int index, int count, uint8_t parity);
uint8_t qrMessageParity(const uint8_t* message, size_t length);

// What one part's bit string depends on.
struct QRStreamOptions {
  short type = 1;         // Model: 0 Model 1, 1 Model 2
  short errorLevel = 1;   // 0 L, 1 M, 2 Q, 3 H
  short appliedMode = 0;  // the encoding mode in force (QRCode::appliedMode), 0 to 5
  short GS1QR_f = 0;      // 1: FNC1 in first position
};

// Bytes of a part (`length` of them from `part`) that fit into the version, or -1
// when the version or level is outside the tables.
long getInputCapaData(const uint8_t* part, size_t length, const QRStreamOptions& opt, int version,
                      bool linked);

// What the capacity of a version takes from a part's segmentation: the mode of the last
// run, where it starts and the bits of the runs before it. Versions with the same
// segment costs (qrSegmentCosts) share it, so a version search segments once per cost.
struct QRPartRuns {
  uint8_t lastMark = 0;
  size_t lastStart = 0;
  long prefixBits = 0;
};
// With `fewestWhenOver` (a version the user fixed) a part the greedy marking overflows is
// measured in its marking of fewest bits, which the part's bit string then takes too.
QRPartRuns qrPartRuns(const uint8_t* part, size_t length, const QRStreamOptions& opt, int version,
                      bool linked = false, bool fewestWhenOver = false);
// getInputCapaData from the part's runs at a version of the same segment costs.
long qrInputCapacity(const QRPartRuns& runs, const QRStreamOptions& opt, int version, bool linked);

// The bit string of one part (before terminator and padding). `partCount` above 1
// writes the structured-append header; GS1 writes the FNC1 indicator in every
// symbol, so that each symbol of a set reads as GS1 data. Fails with kErrEncode
// for a kanji pair outside the kanji ranges or an empty part.
ASErr buildQRPartBits(const uint8_t* part, size_t length, const QRStreamOptions& opt, int version,
                      int partIndex, int partCount, uint8_t parity, BitString& bits);

}  // namespace quox::qr
