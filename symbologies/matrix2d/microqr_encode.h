// Micro QR Code (ISO/IEC 18004, versions M1 to M4): version check, bit stream,
// codewords, matrix, masking and format information.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/sdk/AITypes.h"
#include "symbologies/matrix2d/qr_matrix.h"

namespace quox::microqr {

using qr::BitString;
using qr::QRMatrix;
using qr::QRSymbol;

// [(version - 1) * 4 + errorLevel]; levels a version lacks repeat its highest.
extern const qr::RSBlockInfo RS_BlockInfo_MicroQR[16];

// Count-field width of a mode mark in a version (0: the mode does not exist).
int mojiSuuBitWidth_MicroQR(int version, uint8_t mark);
// Mode indicators of version - 1 bits and the count widths of the version.
qr::SegmentCosts microQRSegmentCosts(int version);
// The level a version can carry (M1: detection only, M2/M3 up to M, M4 up to Q).
int effectiveLevel(int version, int errorLevel);
int dataCodewords(int version, int errorLevel);
// Data bits: the last data codeword of M1 and M3 has 4 bits.
int dataCapacityBits(int version, int errorLevel);

void getMixedDataMode(const uint8_t* data, uint8_t* marks, size_t length, int version, bool kanji);

// Input bytes that fit; -1 when the automatic segmentation needs a mode the
// version lacks.
long getInputCapaData(const uint8_t* data, size_t length, short execMode, int version, int errorLevel);

// The record fields the check and the symbol read.
struct MicroQROptions {
  short errorLevel = 0;    // 0 L, 1 M, 2 Q
  short version = -2;      // 0 to 3 for M1 to M4, -2 automatic
  short execMode = qr::kExecMixed;
  short maskPattern = -2;  // 0 to 3 (taken modulo 4), negative automatic
};

struct MicroQRCheckResult {
  short appliedVersion = -1;  // 1 to 4
  long capacity = 0;
  long used = 0;
};

// Validates the converted message for its mode and chooses the version. A
// failed mode check leaves `appliedVersion` as it was.
bool checkMicroQRVersion_and_Data(const uint8_t* message, size_t length, const MicroQROptions& opt,
                                  MicroQRCheckResult& out);

// The segments of the message at `errorLevel` (whose room decides the marking: see
// the automatic modes' marking in the source).
ASErr buildMicroQRBits(const uint8_t* message, size_t length, short execMode, int version, BitString& bits,
                       int errorLevel = 0);
// Terminator and padding up to the data capacity; kErrEncode when too long.
ASErr setTerminalToBitBuffer(BitString& bits, int version, int errorLevel);
ASErr convertBitBufferToByteCode(const BitString& bits, std::vector<uint8_t>& codewords, int version,
                                 int errorLevel);

int getMaskBit(int mask, int row, int col);
uint32_t formatBits(int version, int errorLevel, int mask);
void setKeishikiInfo(int version, int errorLevel, int mask, QRMatrix& matrix);
QRMatrix functionPatterns(int version);
// Higher is better: min(SUM1, SUM2) * 16 + max(SUM1, SUM2) of the right column
// and bottom row.
int maskScore(const QRMatrix& matrix);

// Encodes, places, masks and writes the format information of one symbol.
ASErr formMicroQRSymbol(const uint8_t* message, size_t length, const MicroQROptions& opt, int version,
                        QRSymbol& out);

}  // namespace quox::microqr
