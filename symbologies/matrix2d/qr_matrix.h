// QR Code symbol matrix (Model 1 and Model 2): function patterns, codeword
// placement, masking with its penalty, format and version information.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/module_grid.h"
#include "host/sdk/AITypes.h"
#include "symbologies/matrix2d/qr_codewords.h"

namespace quox::qr {

// Pattern kinds of a module; the art draws data modules and function modules
// differently.
enum class QRModuleKind : int8_t {
  Data = 0,
  Format = 1,
  Version = 2,
  Finder = 3,
  Timing = 5,
  Alignment = 6,
  Extension = 7,  // Model 1
};

// One module: bit 0 dark, bit 7 function module, bit 6 fixed pattern.
struct ModuleData_QR {
  uint8_t value = 0;
  QRModuleKind kind = QRModuleKind::Data;
};

constexpr uint8_t kModuleDark = 0x01;
constexpr uint8_t kModuleFixed = 0x40;
constexpr uint8_t kModuleFunction = 0x80;

struct QRMatrix {
  int n = 0;
  std::vector<ModuleData_QR> m;

  explicit QRMatrix(int size = 0) : n(size), m(size_t(size) * size) {}
  ModuleData_QR& at(int row, int col) { return m[size_t(row) * n + col]; }
  const ModuleData_QR& at(int row, int col) const { return m[size_t(row) * n + col]; }
  bool dark(int row, int col) const { return at(row, col).value & kModuleDark; }
  bool function(int row, int col) const { return at(row, col).value & kModuleFunction; }
  ModuleGrid toGrid() const;
  std::vector<QRModuleKind> kinds() const;
};

// The 7x7 finder pattern with top-left corner (r0, c0) and its light separator.
void drawQRFinderPattern(QRMatrix& matrix, int r0, int c0);

// The matrix of a version with its function patterns and reserved areas.
QRMatrix qrFunctionPatterns(short model, int version);

// Places the codewords (bits most significant first); Model 1 takes only the low
// 4 bits of the first codeword.
void placeQRCodewords(QRMatrix& matrix, short model, const std::vector<uint8_t>& codewords);

// Whether mask `mask` (0 to 7) inverts the data module at (row i, column j).
constexpr int getMaskBit(int mask, int i, int j) {
  switch (mask) {
    case 0: return (i + j) % 2 == 0;
    case 1: return i % 2 == 0;
    case 2: return j % 3 == 0;
    case 3: return (i + j) % 3 == 0;
    case 4: return (i / 2 + j / 3) % 2 == 0;
    case 5: return (i * j) % 2 + (i * j) % 3 == 0;
    case 6: return ((i * j) % 2 + (i * j) % 3) % 2 == 0;
    case 7: return ((i * j) % 3 + (i + j) % 2) % 2 == 0;
    default: return 0;
  }
}
void applyQRMask(QRMatrix& matrix, int mask);
// Penalty of a masked matrix (smaller is better).
long qrMaskPenalty(const QRMatrix& matrix);
// Penalty parts, for tests: runs, 2x2 blocks, finder-like patterns, dark share.
long qrPenaltyRuns(const QRMatrix& matrix);
long qrPenaltyBlocks(const QRMatrix& matrix);
long qrPenaltyFinderLike(const QRMatrix& matrix);
long qrPenaltyDarkShare(const QRMatrix& matrix);
// The dark-share part from the count of dark modules among all of them.
long qrDarkSharePenalty(long darkCount, long moduleCount);
// The finder-like count of one line of modules (dark flags, finder-module flags).
long qrFinderLikeInLine(const std::vector<bool>& dark, const std::vector<bool>& finder);

// Index of the highest set bit among bits 0 to 17 of a bit polynomial, -1 when
// none: the degree used by the BCH codes of format and version information.
int getFxDimMax(uint32_t bits);
// Remainder of `value` divided by the generator polynomial (both as bit
// polynomials), as the BCH codes of ISO/IEC 18004 annexes C and D use it.
uint32_t bchRemainder(uint32_t value, uint32_t generator);

// 15 format bits (after the XOR mask) and 18 version bits.
uint32_t qrFormatBits(short model, int level, int mask);
uint32_t qrVersionBits(int version);
// Writes the 15 format bits and the dark module.
void setKeishikiInfo(short model, int level, int mask, QRMatrix& matrix);

// Where setKeishikiInfo writes: put(row, col, bit) for both copies of the 15 format
// bits of an n x n symbol, then put(n - 8, 8, 1) for the dark module.
template <class Put>
void forEachFormatModule(int n, uint32_t bits, Put&& put) {
  constexpr int kNear[7] = {0, 1, 2, 3, 4, 5, 7};
  for (int k = 0; k < 7; ++k) put(8, kNear[k], (bits >> (14 - k)) & 1);  // bits 14..8
  for (int k = 0; k < 8; ++k) put(8, n - 8 + k, (bits >> (7 - k)) & 1);   // bits 7..0
  for (int k = 0; k < 6; ++k) put(k, 8, (bits >> k) & 1);                 // bits 0..5
  put(7, 8, (bits >> 6) & 1);
  put(8, 8, (bits >> 7) & 1);
  for (int k = 0; k < 7; ++k) put(n - 7 + k, 8, (bits >> (8 + k)) & 1);  // bits 8..14
  put(n - 8, 8, 1u);
}

// A finished symbol: its modules with their kinds and the mask used.
struct QRSymbol {
  ModuleGrid grid;
  std::vector<QRModuleKind> kinds;  // row by row
  int mask = 0;
  int version = 0;
};

// The options one symbol reads.
struct QRSymbolOptions {
  short type = kModel2;
  short errorLevel = 1;
  short appliedMode = kExecMixed;
  short GS1QR_f = 0;
  short maskPattern = -2;  // 0 to 7 (taken modulo 8), -2 automatic
};

// Encodes one part at `version`: bit string, codewords, matrix, mask, format.
ASErr formQRSymbol(const std::vector<uint8_t>& part, const QRSymbolOptions& opt, int version, int partIndex,
                   int partCount, uint8_t parity, QRSymbol& out);
// Every part of a checked message, all at the applied version.
ASErr formQR(const uint8_t* message, size_t length, const QRCheckResult& check, const QRSymbolOptions& opt,
             std::vector<QRSymbol>& out);

}  // namespace quox::qr
