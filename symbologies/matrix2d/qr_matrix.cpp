// QR Code symbol matrix, masking and format/version information.
#include "symbologies/matrix2d/qr_matrix.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "symbologies/matrix2d/qr_mask_score.h"

namespace quox::qr {

// Builds QR Code symbols module by module. formQR runs formQRSymbol for each message part, which
// turns the part into codewords, draws the function patterns, places the codeword bits in the
// remaining modules, masks them and writes the format information. The function flag in the
// QRMatrix ties the steps together: placement and masking skip modules that carry it, so patterns
// and reserved areas must be in place before any data. The penalty functions score a finished
// matrix by the module rules, while the mask choice itself goes through qrMaskPenalties.
ModuleGrid QRMatrix::toGrid() const {
  ModuleGrid g(n, n);
  uint8_t* cell = g.data();  // row by row, as the matrix keeps its modules
  for (const ModuleData_QR& mod : m) *cell++ = mod.value & kModuleDark;
  return g;
}

// Keeps the order of m, so entry i describes cell i of toGrid.
std::vector<QRModuleKind> QRMatrix::kinds() const {
  std::vector<QRModuleKind> k(m.size());
  for (size_t i = 0; i < m.size(); ++i) k[i] = m[i].kind;
  return k;
}

namespace {

void setFunction(QRMatrix& mx, int r, int c, bool dark, QRModuleKind kind, bool fixed = true) {
  // Positions off the symbol are dropped, which lets the finder patterns draw their separators at
  // row or column -1 and n. Inside the symbol the module is overwritten whatever it held.
  if (r < 0 || c < 0 || r >= mx.n || c >= mx.n) return;
  mx.at(r, c) = {uint8_t(kModuleFunction | (fixed ? kModuleFixed : 0) | (dark ? kModuleDark : 0)), kind};
}

}  // namespace

void drawQRFinderPattern(QRMatrix& mx, int r0, int c0) {
  for (int dr = -1; dr <= 7; ++dr)
    for (int dc = -1; dc <= 7; ++dc) {
      const bool inside = dr >= 0 && dr <= 6 && dc >= 0 && dc <= 6;
      // The ring is the distance from the centre: 0 and 1 form the dark 3x3 core, 2 is light and 3
      // is the dark frame. Ring 4 lies outside the pattern and becomes the light separator, also
      // of kind Finder.
      const int ring = std::max(std::abs(dr - 3), std::abs(dc - 3));
      setFunction(mx, r0 + dr, c0 + dc, inside && ring != 2, QRModuleKind::Finder);
    }
}

namespace {

// Marks a light function module without the fixed flag; a module that already has a function keeps
// it.
void reserve(QRMatrix& mx, int r, int c, QRModuleKind kind) {
  if (!mx.function(r, c)) mx.at(r, c) = {kModuleFunction, kind};
}

void reserveFormatAreas(QRMatrix& mx) {
  const int n = mx.n;
  for (int i = 0; i <= 8; ++i) {
    reserve(mx, 8, i, QRModuleKind::Format);
    reserve(mx, i, 8, QRModuleKind::Format);
  }
  // The last eight modules of row 8 and of column 8, beside the other two finder patterns.
  for (int i = n - 8; i < n; ++i) {
    reserve(mx, 8, i, QRModuleKind::Format);
    reserve(mx, i, 8, QRModuleKind::Format);
  }
}

// Model 1 extension patterns on the right and bottom edges (JIS X 0510:1999).
void drawExtensionPatterns(QRMatrix& mx, int version) {
  const int n = mx.n;
  // The 2x2 corner block is light except for its outermost module.
  setFunction(mx, n - 2, n - 2, false, QRModuleKind::Extension);
  setFunction(mx, n - 1, n - 2, false, QRModuleKind::Extension);
  setFunction(mx, n - 2, n - 1, false, QRModuleKind::Extension);
  setFunction(mx, n - 1, n - 1, true, QRModuleKind::Extension);
  if (version == 1) return;
  // Version 3 (n = 29) draws 17 to 20: 20 % 8 is 4, so p jumps to 25 and the loop ends. Version 2
  // (n = 25) draws 13 to 16 in the same way.
  const bool odd = version % 2;
  for (int p = odd ? 17 : 13; p < n - 8;) {
    setFunction(mx, p, n - 1, true, QRModuleKind::Extension);
    setFunction(mx, n - 1, p, true, QRModuleKind::Extension);
    setFunction(mx, p, n - 2, false, QRModuleKind::Extension);
    setFunction(mx, n - 2, p, false, QRModuleKind::Extension);
    p += (p % 8 == (odd ? 4 : 0)) ? 5 : 1;  // runs of four, gaps of four
  }
}

void drawAlignmentPatterns(QRMatrix& mx, int version) {
  const uint8_t* pos = ichiAwasePos[version - 1];
  // The version's row of positions ends at its first zero or after eight entries.
  int count = 0;
  while (count < 8 && pos[count]) ++count;
  for (int i = 0; i < count; ++i)
    for (int j = 0; j < count; ++j) {
      // These three combinations fall on the finder patterns. With two positions only the pair (1,
      // 1) is left to draw.
      if ((i == 0 && j == 0) || (i == 0 && j == count - 1) || (i == count - 1 && j == 0)) continue;
      for (int dr = -2; dr <= 2; ++dr)
        for (int dc = -2; dc <= 2; ++dc)
          setFunction(mx, pos[i] + dr, pos[j] + dc, std::max(std::abs(dr), std::abs(dc)) != 1,
                      QRModuleKind::Alignment);
    }
}

// The timing patterns run between the separators, from column/row 8 on; their first
// modules, (6, 8) and (8, 6), lie in the reserved format area but carry no format bit
// and belong to the timing (dark, ISO/IEC 18004 6.3.5), so they take precedence over
// the reservation. Alignment patterns crossing a timing line keep their own modules.
void drawTimingPatterns(QRMatrix& mx) {
  auto free = [&](int r, int c) { return !mx.function(r, c) || mx.at(r, c).kind == QRModuleKind::Format; };
  // Even positions are dark, so version 1 (n = 21) gets dark, light, dark, light, dark at 8 to 12.
  for (int i = 8; i < mx.n - 8; ++i) {
    if (free(6, i)) setFunction(mx, 6, i, i % 2 == 0, QRModuleKind::Timing);
    if (free(i, 6)) setFunction(mx, i, 6, i % 2 == 0, QRModuleKind::Timing);
  }
}

void drawVersionInfo(QRMatrix& mx, int version) {
  const uint32_t bits = qrVersionBits(version);
  // Bit 0 goes to (n - 11, 0) and bit 17 to (n - 9, 5); the second block is the same one with rows
  // and columns swapped.
  for (int k = 0; k < 18; ++k) {
    const bool dark = (bits >> k) & 1;
    setFunction(mx, mx.n - 11 + k % 3, k / 3, dark, QRModuleKind::Version);
    setFunction(mx, k / 3, mx.n - 11 + k % 3, dark, QRModuleKind::Version);
  }
}

}  // namespace

// Gives the degree of a bit polynomial: 10 for 0x537, and -1 for zero. Bits above 17 are not
// looked at, so values must fit in 18 bits.
int getFxDimMax(uint32_t bits) {
  for (int b = 17; b >= 0; --b)
    if (bits & (1u << b)) return b;
  return -1;
}

// Division without carries: each step cancels the highest set bit, so the degree falls until it is
// below the generator's. For 0x400 and 0x537 one step leaves 0x137. A zero generator has degree -1
// and ends the loop at once.
uint32_t bchRemainder(uint32_t value, uint32_t generator) {
  const int degree = getFxDimMax(generator);
  for (int d = getFxDimMax(value); d >= degree && degree >= 0; d = getFxDimMax(value))
    value ^= generator << (d - degree);
  return value;
}

QRMatrix qrFunctionPatterns(short model, int version) {
  // Four modules more per version: 21 for version 1, 177 for version 40.
  QRMatrix mx(4 * version + 17);
  const int n = mx.n;
  drawQRFinderPattern(mx, 0, 0);
  drawQRFinderPattern(mx, 0, n - 7);
  drawQRFinderPattern(mx, n - 7, 0);
  reserveFormatAreas(mx);
  if (model == kModel1) {
    drawExtensionPatterns(mx, version);
  } else {
    if (version >= 2) drawAlignmentPatterns(mx, version);
  }
  // Timing follows the reservation and the alignment patterns because it tests the kinds they
  // left: it replaces Format modules and passes over Alignment ones.
  drawTimingPatterns(mx);
  if (model != kModel1 && version >= 7) drawVersionInfo(mx, version);
  return mx;
}

namespace {

// Feeds the codeword bits to the data modules in placement order.
class BitFeed {
 public:
  BitFeed(QRMatrix& mx, short model, const std::vector<uint8_t>& cw) : mx_(mx), cw_(cw) {
    // In Model 1 the first codeword gives only its low four bits; those after it give eight.
    bitsLeft_ = cw.empty() ? 0 : (model == kModel1 ? 4 : 8);
  }
  void put(int r, int c) {
    // Function modules use up no bit, and once the codewords run out the remaining modules stay as
    // they are.
    if (mx_.function(r, c) || index_ >= cw_.size()) return;
    --bitsLeft_;
    // Bits go in from the highest down. Only dark is ever set, so the data modules must be light
    // beforehand.
    if ((cw_[index_] >> bitsLeft_) & 1) mx_.at(r, c).value |= kModuleDark;
    if (bitsLeft_ == 0) {
      ++index_;
      bitsLeft_ = 8;
    }
  }

 private:
  QRMatrix& mx_;
  const std::vector<uint8_t>& cw_;
  size_t index_ = 0;
  int bitsLeft_ = 8;
};

void placeModel2(QRMatrix& mx, BitFeed& feed) {
  const int n = mx.n;
  bool upward = true;
  for (int right = n - 1; right >= 1; right -= 2) {
    // Without this shift the strips would end at columns 2 and 1, and column 0 would get no data.
    // For n = 21 the right columns are 20, 18, 16, 14, 12, 10, 8, 5, 3 and 1.
    if (right == 6) right = 5;  // the vertical timing pattern
    for (int k = 0; k < n; ++k) {
      const int r = upward ? n - 1 - k : k;
      feed.put(r, right);
      feed.put(r, right - 1);
    }
    upward = !upward;
  }
}

// Model 1: strips from the right edge, each read bottom-up, rows right to left.
void placeModel1(QRMatrix& mx, BitFeed& feed) {
  const int n = mx.n;
  auto strip = [&](int right, int width, int startRow) {
    for (int r = startRow; r >= 0; --r)
      for (int c = right; c > right - width; --c) feed.put(r, c);
  };
  // The first strip starts at row n - 3, above the 2x2 corner block.
  strip(n - 1, 2, n - 3);
  strip(n - 3, 2, n - 1);
  // As n is 4 * version + 17, the last of these strips starts at exactly 12 and ends at column 9;
  // for n = 21 they start at 16 and 12.
  for (int right = n - 5; right >= 12; right -= 4) strip(right, 4, n - 1);
  // The last strips are two wide and leave out column 6, which holds the vertical timing pattern.
  strip(8, 2, n - 1);
  strip(5, 2, n - 1);
  strip(3, 2, n - 1);
  strip(1, 2, n - 1);
}

}  // namespace

void placeQRCodewords(QRMatrix& matrix, short model, const std::vector<uint8_t>& codewords) {
  BitFeed feed(matrix, model, codewords);
  if (model == kModel1)
    placeModel1(matrix, feed);
  else
    placeModel2(matrix, feed);
}

// The mask inverts modules, so applying the same one twice restores the matrix; it must be applied
// exactly once, after the placement.
void applyQRMask(QRMatrix& matrix, int mask) {
  for (int r = 0; r < matrix.n; ++r)
    for (int c = 0; c < matrix.n; ++c)
      if (!matrix.function(r, c) && getMaskBit(mask, r, c)) matrix.at(r, c).value ^= kModuleDark;
}

long qrPenaltyRuns(const QRMatrix& mx) {
  long total = 0;
  for (int line = 0; line < mx.n; ++line)
    for (int dir = 0; dir < 2; ++dir) {
      int run = 0;
      bool prev = false;
      // The extra step at k == n closes a run that reaches the edge.
      for (int k = 0; k <= mx.n; ++k) {
        const bool end = k == mx.n;
        const bool d = !end && (dir ? mx.dark(k, line) : mx.dark(line, k));
        if (!end && k > 0 && d == prev) {
          ++run;
          continue;
        }
        // A run of five scores 3 and each further module 1, so seven in a row score 5.
        if (run >= 5) total += 3 + (run - 5);
        run = 1;
        prev = d;
      }
    }
  return total;
}

long qrPenaltyBlocks(const QRMatrix& mx) {
  long total = 0;
  for (int r = 0; r + 1 < mx.n; ++r)
    for (int c = 0; c + 1 < mx.n; ++c) {
      const bool d = mx.dark(r, c);
      // Overlapping blocks count separately: a 3x3 area of one shade holds four blocks and scores
      // 12.
      if (mx.dark(r, c + 1) == d && mx.dark(r + 1, c) == d && mx.dark(r + 1, c + 1) == d) total += 3;
    }
  return total;
}

long qrFinderLikeInLine(const std::vector<bool>& dark, const std::vector<bool>& finder) {
  // A 12-module window, newest module in bit 0; before the line all light.
  constexpr uint32_t kLightBefore = 0x0BA;  // 0000 1011101 0
  constexpr uint32_t kLightAfter = 0x5D0;   // 0 1011101 0000
  long total = 0;
  // Starting from zero stands for light before the line, so a pattern at the very edge can match
  // before twelve modules are read.
  uint32_t win = 0;
  int finderRun = 0;
  for (size_t i = 0; i < dark.size(); ++i) {
    win = ((win << 1) | (dark[i] ? 1u : 0u)) & 0xFFF;
    if (dark[i] && finder[i]) {
      // The finder patterns themselves are not counted: every third dark finder
      // module darkens the module three places back.
      if (++finderRun == 3) {
        win |= 1u << 3;
        finderRun = 0;
      }
    } else {
      finderRun = 0;
    }
    if (win == kLightBefore) {
      total += 40;
      win |= 1u << 6;  // not counted again as the other form three modules on
    } else if (win == kLightAfter) {
      total += 40;
    }
  }
  // Here t is the number of light modules already read after the pattern. With four the window
  // would have matched kLightAfter, so only 0 to 3 are left to test.
  for (int t = 0; t <= 3; ++t)  // the light beyond the line completes a pattern
    if (((win >> t) & 0xFF) == 0x5D && (win & ((1u << t) - 1)) == 0) return total + 40;
  return total;
}

long qrPenaltyFinderLike(const QRMatrix& mx) {
  long total = 0;
  std::vector<bool> dark(size_t(mx.n)), finder(size_t(mx.n));
  for (int line = 0; line < mx.n; ++line)
    for (int dir = 0; dir < 2; ++dir) {
      for (int k = 0; k < mx.n; ++k) {
        const ModuleData_QR& mod = dir ? mx.at(k, line) : mx.at(line, k);
        dark[size_t(k)] = mod.value & kModuleDark;
        finder[size_t(k)] = mod.kind == QRModuleKind::Finder;
      }
      total += qrFinderLikeInLine(dark, finder);
    }
  return total;
}

long qrDarkSharePenalty(long darkCount, long moduleCount) {
  // Steps of 5 % away from 45..55 %, compared in whole numbers.
  const long p100 = darkCount * 100;
  // With 190 dark of 441 modules, 19000 is below 45 * 441 = 19845 but not below 40 * 441 = 17640,
  // so one step gives 10. Nine steps reach the 0 and 100 % limits, hence at most 90.
  long steps = 0;
  if (p100 < 45 * moduleCount)
    while (steps < 9 && p100 < (45 - 5 * steps) * moduleCount) ++steps;
  else if (p100 > 55 * moduleCount)
    while (steps < 9 && p100 > (55 + 5 * steps) * moduleCount) ++steps;
  return 10 * steps;
}

long qrPenaltyDarkShare(const QRMatrix& mx) {
  long darkCount = 0;
  // Adding the masked flag counts modules only while kModuleDark has the value 1.
  for (const auto& mod : mx.m) darkCount += mod.value & kModuleDark;
  return qrDarkSharePenalty(darkCount, long(mx.n) * mx.n);
}

long qrMaskPenalty(const QRMatrix& mx) {
  return qrPenaltyRuns(mx) + qrPenaltyBlocks(mx) + qrPenaltyFinderLike(mx) + qrPenaltyDarkShare(mx);
}

uint32_t qrFormatBits(short model, int level, int mask) {
  // Two level bits and three mask bits, followed by ten check bits. Data 01000 give 0x23D6, which
  // the Model 2 pattern turns into 0x77C4.
  const uint32_t data = uint32_t(errorLevelDescriptor[level & 3] << 3 | (mask & 7));
  const uint32_t bits = (data << 10) | bchRemainder(data << 10, 0x537);
  return bits ^ (model == kModel1 ? 0x2825u : 0x5412u);
}

// Six version bits and twelve check bits: version 7 gives 0x7000 with remainder 0xC94, so 0x7C94.
uint32_t qrVersionBits(int version) {
  const uint32_t v = uint32_t(version) << 12;
  return v | bchRemainder(v, 0x1F25);
}

void setKeishikiInfo(short model, int level, int mask, QRMatrix& mx) {
  forEachFormatModule(mx.n, qrFormatBits(model, level, mask), [&](int r, int c, uint32_t bit) {
    ModuleData_QR& mod = mx.at(r, c);
    // Only the dark bit changes, so the function flag and kind survive; a set bit must have the
    // value of kModuleDark, since it is or-ed in directly.
    mod.value = uint8_t((mod.value & ~kModuleDark) | bit);
  });
}

namespace {

// Expects the matrix with its codewords placed but not yet masked, as the scorer applies each mask
// to its own copy.
int chooseMask(const QRMatrix& mx, short model, int level) {
  const std::array<long, 8> penalties = qrMaskPenalties(mx, model, level);
  int best = 0;
  for (int mask = 1; mask < 8; ++mask)
    if (penalties[size_t(mask)] <= penalties[size_t(best)]) best = mask;  // ties go to the higher mask
  return best;
}

}  // namespace

ASErr formQRSymbol(const std::vector<uint8_t>& part, const QRSymbolOptions& opt, int version, int partIndex,
                   int partCount, uint8_t parity, QRSymbol& out) {
  const int maxV = opt.type == kModel1 ? kMaxVersionModel1 : kMaxVersionModel2;
  // Checked before any work, since version and level select table entries and sizes further on.
  if (version < 1 || version > maxV || opt.errorLevel < error_level::kL || opt.errorLevel > error_level::kH)
    return kErrEncode;
  const QRStreamOptions so{opt.type, opt.errorLevel, opt.appliedMode, opt.GS1QR_f};
  std::vector<uint8_t> data;
  {  // the bit string (a byte per bit) is gone before the matrix is made, which reuses its memory
    BitString bits;
    ASErr err = buildQRPartBits(part.data(), part.size(), so, version, partIndex, partCount, parity, bits);
    if (err == kNoErr) err = closeQRBitString(bits, opt.type, version, opt.errorLevel);
    if (err == kNoErr) err = convertBitBufferToByteCode(bits, data, opt.type, version, opt.errorLevel);
    if (err != kNoErr) return err;
  }
  QRMatrix mx = qrFunctionPatterns(opt.type, version);
  placeQRCodewords(mx, opt.type, qrSymbolCodewords(data, opt.type, version, opt.errorLevel));
  // A given pattern is cut to 0 to 7, so 9 means mask 1; a negative one asks for the lowest
  // penalty.
  const int mask = opt.maskPattern >= 0 ? (opt.maskPattern & 7) : chooseMask(mx, opt.type, opt.errorLevel);
  applyQRMask(mx, mask);
  setKeishikiInfo(opt.type, opt.errorLevel, mask, mx);
  // The output is filled only here, so a failed call leaves it untouched.
  out.grid = mx.toGrid();
  out.kinds = mx.kinds();
  out.mask = mask;
  out.version = version;
  return kNoErr;
}

ASErr formQR(const uint8_t* message, size_t length, const QRCheckResult& check, const QRSymbolOptions& opt,
             std::vector<QRSymbol>& out) {
  out.clear();
  if (check.appliedVersion < 1) return kNoErr;  // nothing chosen yet: nothing drawn
  // The parity covers the whole message and is the same in every linked symbol, so it is computed
  // once, outside the loop.
  const uint8_t parity = qrMessageParity(message, length);
  const int n = int(check.parts.size());
  for (int k = 0; k < n; ++k) {
    QRSymbol sym;
    const ASErr err = formQRSymbol(check.parts[k], opt, check.appliedVersion, k, n, parity, sym);
    // Symbols finished before the failure stay in out, so the caller must go by the returned
    // error.
    if (err != kNoErr) return err;
    out.push_back(std::move(sym));
  }
  return kNoErr;
}

}  // namespace quox::qr
