// Micro QR Code encoder.
#include "symbologies/matrix2d/microqr_encode.h"

#include <algorithm>
#include <array>

#include "foundation/charset.h"

namespace quox::microqr {

using namespace qr;

const RSBlockInfo RS_BlockInfo_MicroQR[16] = {
    {1, 5, 3, 0, 0, 0, 0},   {1, 5, 3, 0, 0, 0, 0},   {1, 5, 3, 0, 0, 0, 0},   {1, 5, 3, 0, 0, 0, 0},
    {1, 10, 5, 0, 0, 0, 0},  {1, 10, 4, 0, 0, 0, 0},  {1, 10, 4, 0, 0, 0, 0},  {1, 10, 4, 0, 0, 0, 0},
    {1, 17, 11, 0, 0, 0, 0}, {1, 17, 9, 0, 0, 0, 0},  {1, 17, 9, 0, 0, 0, 0},  {1, 17, 9, 0, 0, 0, 0},
    {1, 24, 16, 0, 0, 0, 0}, {1, 24, 14, 0, 0, 0, 0}, {1, 24, 10, 0, 0, 0, 0}, {1, 24, 10, 0, 0, 0, 0},
};

int mojiSuuBitWidth_MicroQR(int version, uint8_t mark) {
  // ISO/IEC 18004 table 3, Micro QR rows: numeric, alphanumeric, byte, kanji.
  static constexpr int kWidths[4][4] = {{3, 0, 0, 0}, {4, 3, 0, 0}, {5, 4, 4, 3}, {6, 5, 5, 4}};
  if (version < 1 || version > 4 || mark < kMarkNumeric || mark > kMarkKanji) return 0;
  return kWidths[version - 1][mark - kMarkNumeric];
}

SegmentCosts microQRSegmentCosts(int version) {
  SegmentCosts c;
  c.valid = version >= 1 && version <= 4;
  c.indicatorBits = c.valid ? version - 1 : 0;
  for (uint8_t m = kMarkNumeric; m <= kMarkKanji; ++m) c.cc[m - kMarkNumeric] = mojiSuuBitWidth_MicroQR(version, m);
  return c;
}

int effectiveLevel(int version, int errorLevel) {
  const int highest = version == 1 ? 0 : version == 4 ? 2 : 1;
  return std::clamp(errorLevel, 0, highest);
}

static const RSBlockInfo* blockRow(int version, int errorLevel) {
  if (version < 1 || version > 4 || errorLevel < qr::error_level::kL || errorLevel > qr::error_level::kH)
    return nullptr;
  return &RS_BlockInfo_MicroQR[(version - 1) * 4 + errorLevel];
}

int dataCodewords(int version, int errorLevel) {
  const RSBlockInfo* r = blockRow(version, errorLevel);
  return r ? r->d1 : 0;
}

int dataCapacityBits(int version, int errorLevel) {
  const int dc = dataCodewords(version, errorLevel);
  return dc == 0 ? 0 : dc * 8 - (version == 1 || version == 3 ? 4 : 0);
}

void getMixedDataMode(const uint8_t* data, uint8_t* marks, size_t length, int version, bool kanji) {
  qr::getMixedDataMode(data, marks, length, microQRSegmentCosts(version), kanji);
}

namespace {

bool automatic(short execMode) { return execMode == kExecMixed || execMode == kExecMixedKanji; }

uint8_t fixedMark(short execMode) {
  return execMode == kExecNumeric ? kMarkNumeric
         : execMode == kExecAlpha ? kMarkAlpha
         : execMode == kExecKanji ? kMarkKanji
                                  : kMarkByte;
}

// The automatic marking is the greedy one, unless its bits pass the symbol's room at
// `errorLevel` and the marking of fewest bits fits where it does not (symbols the
// greedy marking fits stay as they are).
std::vector<uint8_t> marksFor(const uint8_t* data, size_t length, short execMode, int version, int errorLevel) {
  std::vector<uint8_t> marks(length, fixedMark(execMode));
  if (!automatic(execMode)) return marks;
  const bool kanji = execMode == kExecMixedKanji;
  getMixedDataMode(data, marks.data(), length, version, kanji);
  const SegmentCosts costs = microQRSegmentCosts(version);
  const long room = dataCapacityBits(version, effectiveLevel(version, errorLevel));
  const bool allModes = std::all_of(marks.begin(), marks.end(), [&](uint8_t m) { return costs.count(m) != 0; });
  if (allModes && markedBits(marks.data(), length, costs) <= room) return marks;
  std::vector<uint8_t> fewest(length);
  if (fewestBitsMarks(data, length, costs, kanji, fewest.data()) && markedBits(fewest.data(), length, costs) <= room)
    return fewest;
  return marks;
}

long fitting(uint8_t m, long bits) {
  if (bits <= 0) return 0;
  switch (m) {
    case kMarkNumeric: return 3 * (bits / 10) + (bits % 10 >= 7 ? 2 : bits % 10 >= 4 ? 1 : 0);
    case kMarkAlpha: return 2 * (bits / 11) + (bits % 11 >= 6 ? 1 : 0);
    case kMarkKanji: return 2 * (bits / 13);
    default: return bits / 8;
  }
}

}  // namespace

long getInputCapaData(const uint8_t* data, size_t length, short execMode, int version, int errorLevel) {
  const int available = dataCapacityBits(version, effectiveLevel(version, errorLevel));
  if (available == 0) return -1;
  const SegmentCosts costs = microQRSegmentCosts(version);
  uint8_t m = fixedMark(execMode);
  long prefixBits = 0;
  size_t s = 0;
  if (automatic(execMode) && length > 0) {
    const std::vector<uint8_t> marks = marksFor(data, length, execMode, version, errorLevel);
    for (uint8_t mk : marks)
      if (costs.count(mk) == 0) return -1;
    m = marks[length - 1];
    prefixBits = bitsBeforeLastRun(marks.data(), length, costs, s);
  }
  if (costs.count(m) == 0) return 0;
  const long remaining = available - prefixBits - costs.indicatorBits - costs.count(m);
  return std::max(0L, long(s) + fitting(m, remaining));
}

namespace {

// Whether the version may hold the message: false when the bytes, each at the least it
// can cost in a mode the version has (a digit a third of 10 bits, an alphanumeric
// character half of 11, any other byte half of a 13-bit kanji pair where kanji are taken,
// else 8), with one segment header pass its room, or a byte has no mode there. A bound,
// taken before the segmentation (and its fewest-bits search) is measured: a version it
// rules out holds fewer bytes than the message has.
bool mayHold(const uint8_t* data, size_t length, short execMode, int version, int errorLevel) {
  if (!automatic(execMode)) return true;  // one mode throughout: measured at once
  const SegmentCosts costs = microQRSegmentCosts(version);
  const long room = dataCapacityBits(version, effectiveLevel(version, errorLevel));
  const bool alpha = costs.count(kMarkAlpha) != 0, bytes = costs.count(kMarkByte) != 0;
  const bool kanji = execMode == kExecMixedKanji && costs.count(kMarkKanji) != 0;
  // In 30ths of a bit; the narrowest count field has 3 bits.
  const long limit = 30 * (room - costs.indicatorBits - 3);
  long bound = 0;
  for (size_t i = 0; i < length && bound <= limit; ++i) {
    const uint8_t b = data[i];
    if (isDigit_zlm(b)) bound += 100;
    else if (alpha && isAlphaDigit_forQROnly_zlm(b)) bound += 165;
    else if (kanji) bound += 195;
    else if (bytes) bound += 240;
    else return false;
  }
  return bound <= limit;
}

bool modeCheck(const uint8_t* d, size_t n, short execMode) {
  switch (execMode) {
    case kExecNumeric: return checkDigit_zlm(d, n);
    case kExecAlpha: return checkAlphaDigit_zlm(d, n);
    case kExecKanji: return checkKanji_zlm(d, n);
    default: return check8bitsBytet_zlm(d, n);
  }
}

}  // namespace

ASErr buildMicroQRBits(const uint8_t* message, size_t length, short execMode, int version, BitString& bits,
                       int errorLevel) {
  bits.clear();
  if (length == 0 || version < 1 || version > 4) return kErrEncode;
  const std::vector<uint8_t> marks = marksFor(message, length, execMode, version, errorLevel);
  static constexpr uint32_t kIndicators[4] = {0, 1, 2, 3};
  return writeSegments(message, marks.data(), length, microQRSegmentCosts(version), kIndicators, false, bits);
}

bool checkMicroQRVersion_and_Data(const uint8_t* message, size_t length, const MicroQROptions& opt,
                                  MicroQRCheckResult& out) {
  if (!modeCheck(message, length, opt.execMode)) return false;
  int version = 4;
  long capacity = 0;
  if (opt.version >= 0 && opt.version <= 3) {
    version = opt.version + 1;
    capacity = getInputCapaData(message, length, opt.execMode, version, opt.errorLevel);
  } else {
    for (version = 1; version <= 4; ++version) {
      if (version < 4 && !mayHold(message, length, opt.execMode, version, opt.errorLevel)) continue;
      capacity = getInputCapaData(message, length, opt.execMode, version, opt.errorLevel);
      if (version == 4 || capacity >= long(length)) break;
    }
  }
  out.appliedVersion = short(version);
  out.used = long(length);
  out.capacity = capacity;
  if (capacity >= 65536) {
    out.used = 0;
    out.capacity = 65536;
  }
  if (out.used == 0 || out.used > out.capacity) return false;
  // What passes here must also encode.
  BitString bits;
  return buildMicroQRBits(message, length, opt.execMode, version, bits, opt.errorLevel) == kNoErr &&
         long(bits.size()) <= dataCapacityBits(version, effectiveLevel(version, opt.errorLevel));
}

ASErr setTerminalToBitBuffer(BitString& bits, int version, int errorLevel) {
  const long capacity = dataCapacityBits(version, effectiveLevel(version, errorLevel));
  if (capacity == 0 || long(bits.size()) > capacity) return kErrEncode;
  const long terminator = 2 * version + 1;  // 3, 5, 7, 9 zeros
  bits.append(size_t(std::min(terminator, capacity - long(bits.size()))), '0');
  while (bits.size() % 8 && long(bits.size()) < capacity) bits.push_back('0');
  if (bits.size() % 8) bits.append(4, '0');  // the 4-bit last codeword of M1 and M3
  return kNoErr;
}

ASErr convertBitBufferToByteCode(const BitString& bits, std::vector<uint8_t>& codewords, int version,
                                 int errorLevel) {
  const size_t dc = size_t(dataCodewords(version, effectiveLevel(version, errorLevel)));
  if (dc == 0 || bits.size() % 8 || bits.size() / 8 > dc) return kErrEncode;
  codewords.assign(bits.size() / 8, 0);
  for (size_t i = 0; i < bits.size(); ++i)
    if (bits[i] == '1') codewords[i / 8] |= uint8_t(0x80 >> (i % 8));
  const bool shortLast = version == 1 || version == 3;
  const size_t padTo = shortLast ? dc - 1 : dc;
  for (bool first = true; codewords.size() < padTo; first = !first) codewords.push_back(first ? 0xEC : 0x11);
  if (codewords.size() < dc) codewords.push_back(0);
  return kNoErr;
}

namespace {

constexpr int maskBit(int mask, int i, int j) {
  switch (mask) {
    case 0: return i % 2 == 0;
    case 1: return (i / 2 + j / 3) % 2 == 0;
    case 2: return ((i * j) % 2 + (i * j) % 3) % 2 == 0;
    case 3: return ((i + j) % 2 + (i * j) % 3) % 2 == 0;
    default: return 0;
  }
}

}  // namespace

int getMaskBit(int mask, int i, int j) { return maskBit(mask, i, j); }

uint32_t formatBits(int version, int errorLevel, int mask) {
  const int level = effectiveLevel(version, errorLevel);
  const int symbolNumber = version == 1 ? 0 : version == 2 ? 1 + level : version == 3 ? 3 + level : 5 + level;
  const uint32_t v = uint32_t(symbolNumber * 4 + (mask & 3)) << 10;
  return (v | bchRemainder(v, 0x537)) ^ 0x4445u;
}

void setKeishikiInfo(int version, int errorLevel, int mask, QRMatrix& mx) {
  const uint32_t bits = formatBits(version, errorLevel, mask);
  auto put = [&](int r, int c, int bit) {
    ModuleData_QR& mod = mx.at(r, c);
    mod.value = uint8_t((mod.value & ~kModuleDark) | ((bits >> bit) & 1));
  };
  for (int k = 0; k < 8; ++k) put(k + 1, 8, k);      // bits 0..7: column 8, rows 1..8
  for (int k = 0; k < 7; ++k) put(8, 7 - k, 8 + k);  // bits 8..14: row 8, columns 7..1
}

QRMatrix functionPatterns(int version) {
  QRMatrix mx(2 * version + 9);
  drawQRFinderPattern(mx, 0, 0);
  for (int i = 1; i <= 8; ++i) {
    mx.at(8, i) = {kModuleFunction, QRModuleKind::Format};
    mx.at(i, 8) = {kModuleFunction, QRModuleKind::Format};
  }
  for (int i = 8; i < mx.n; ++i) {
    const uint8_t v = uint8_t(kModuleFunction | kModuleFixed | (i % 2 == 0 ? kModuleDark : 0));
    mx.at(0, i) = {v, QRModuleKind::Timing};
    mx.at(i, 0) = {v, QRModuleKind::Timing};
  }
  return mx;
}

int maskScore(const QRMatrix& mx) {
  int sum1 = 0, sum2 = 0;
  for (int k = 1; k < mx.n; ++k) {
    sum1 += mx.dark(k, mx.n - 1);
    sum2 += mx.dark(mx.n - 1, k);
  }
  return std::min(sum1, sum2) * 16 + std::max(sum1, sum2);
}

namespace {

// What every symbol of a version shares, worked out once: the function patterns,
// the module kinds, the data modules in placement order and, for each mask, the
// modules it inverts.
struct VersionPlan {
  QRMatrix blank;
  std::vector<qr::QRModuleKind> kinds;
  std::vector<uint16_t> order;             // indices into the matrix, upward and downward columns
  std::array<std::vector<uint8_t>, 4> masks;  // kModuleDark where the mask inverts a data module
};

VersionPlan makePlan(int version) {
  VersionPlan p;
  p.blank = functionPatterns(version);
  p.kinds = p.blank.kinds();
  const QRMatrix& mx = p.blank;
  bool upward = true;
  for (int right = mx.n - 1; right >= 2; right -= 2) {
    for (int step = 0; step < mx.n; ++step) {
      const int r = upward ? mx.n - 1 - step : step;
      for (int c = right; c >= right - 1; --c)
        if (!mx.function(r, c)) p.order.push_back(uint16_t(r * mx.n + c));
    }
    upward = !upward;
  }
  for (int mask = 0; mask < 4; ++mask) {
    std::vector<uint8_t>& m = p.masks[size_t(mask)];
    m.assign(mx.m.size(), 0);
    for (int r = 0; r < mx.n; ++r)
      for (int c = 0; c < mx.n; ++c)
        if (!mx.function(r, c) && maskBit(mask, r, c)) m[size_t(r * mx.n + c)] = kModuleDark;
  }
  return p;
}

const VersionPlan& planOf(int version) {
  static const std::array<VersionPlan, 4> kPlans = {makePlan(1), makePlan(2), makePlan(3), makePlan(4)};
  return kPlans[size_t(version - 1)];
}

// The codewords' bits, most significant first, into the data modules in order;
// the last data codeword of M1 and M3 gives only its upper 4 bits.
void place(QRMatrix& mx, const std::vector<uint16_t>& order, const std::vector<uint8_t>& data,
           const std::vector<uint8_t>& ec, int version) {
  size_t k = 0;
  auto put = [&](uint8_t word, int width) {
    for (int b = 7; b >= 8 - width && k < order.size(); --b, ++k)
      if ((word >> b) & 1) mx.m[order[k]].value |= kModuleDark;
  };
  for (size_t i = 0; i < data.size(); ++i) put(data[i], (i + 1 == data.size() && (version == 1 || version == 3)) ? 4 : 8);
  for (uint8_t c : ec) put(c, 8);
}

void applyMask(QRMatrix& mx, const std::vector<uint8_t>& inverted) {
  for (size_t i = 0; i < mx.m.size(); ++i) mx.m[i].value ^= inverted[i];
}

// The mask whose masked matrix maskScore rates highest. The score reads only the
// right column and the bottom row, which neither the format information nor the
// timing patterns reach past their first module, so each mask is scored on those
// two lines alone, without masking a copy of the whole matrix.
int chooseMask(const QRMatrix& mx, const VersionPlan& plan) {
  const int last = mx.n - 1;
  int best = 0, bestScore = 0;
  for (int mask = 0; mask < 4; ++mask) {
    const uint8_t* inverted = plan.masks[size_t(mask)].data();
    int sum1 = 0, sum2 = 0;
    for (int k = 1; k < mx.n; ++k) {
      const size_t right = size_t(k * mx.n + last), bottom = size_t(last * mx.n + k);
      sum1 += (mx.m[right].value ^ inverted[right]) & kModuleDark;
      sum2 += (mx.m[bottom].value ^ inverted[bottom]) & kModuleDark;
    }
    const int score = std::min(sum1, sum2) * 16 + std::max(sum1, sum2);
    if (score > bestScore) {  // ties keep the lower mask
      best = mask;
      bestScore = score;
    }
  }
  return best;
}

}  // namespace

ASErr formMicroQRSymbol(const uint8_t* message, size_t length, const MicroQROptions& opt, int version,
                        QRSymbol& out) {
  if (version < 1 || version > 4) return kErrEncode;
  const int level = effectiveLevel(version, opt.errorLevel);
  BitString bits;
  ASErr err = buildMicroQRBits(message, length, opt.execMode, version, bits, opt.errorLevel);
  if (err == kNoErr) err = setTerminalToBitBuffer(bits, version, level);
  std::vector<uint8_t> data;
  if (err == kNoErr) err = convertBitBufferToByteCode(bits, data, version, level);
  if (err != kNoErr) return err;
  const RSBlocks blocks = calcErrorCorrectCode(data, RS_BlockInfo_MicroQR[(version - 1) * 4 + level]);
  const VersionPlan& plan = planOf(version);
  QRMatrix mx = plan.blank;
  place(mx, plan.order, data, blocks.ec[0], version);
  const int mask = opt.maskPattern >= 0 ? (opt.maskPattern & 3) : chooseMask(mx, plan);
  applyMask(mx, plan.masks[size_t(mask)]);
  setKeishikiInfo(version, level, mask, mx);
  out.grid = mx.toGrid();
  out.kinds = plan.kinds;  // placement, mask and format change no module's kind
  out.mask = mask;
  out.version = version;
  return kNoErr;
}

}  // namespace quox::microqr
