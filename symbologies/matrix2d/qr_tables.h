// Tables shared by the QR Code and Micro QR encoders: error-correction blocks,
// character-count widths, alphanumeric values and alignment-pattern positions.
#pragma once

#include <cstdint>

#include "host/sdk/AITypes.h"

namespace quox::qr {

// Data that cannot be encoded or laid out ("QRコードにエンコードできませんでした。").
constexpr ASErr kErrEncode = MakeFourCC("!EnC");

// The record field `type`.
constexpr short kModel1 = 0;
constexpr short kModel2 = 1;

// Encoding modes of `execMode` / the global block's `appliedMode_QR`.
constexpr short kExecMixed = 0;       // numeric, alphanumeric and byte segments
constexpr short kExecMixedKanji = 1;  // the same with kanji segments (Shift_JIS data)
constexpr short kExecNumeric = 2;
constexpr short kExecAlpha = 3;
constexpr short kExecByte = 4;
constexpr short kExecKanji = 5;

// Mode marks, one per data byte.
constexpr uint8_t kMarkNumeric = 2;
constexpr uint8_t kMarkAlpha = 3;
constexpr uint8_t kMarkByte = 4;
constexpr uint8_t kMarkKanji = 5;

constexpr int kMaxVersionModel2 = 40;
constexpr int kMaxVersionModel1 = 14;
constexpr int kMaxLinks = 16;

// One row of a block table: `b1` blocks of `t1` codewords of which `d1` are data,
// then the second group; Model 1 rows use `extra` instead of a second group.
struct RSBlockInfo {
  short b1, t1, d1, b2, t2, d2;
  short extra;
};

// Model 2, ISO/IEC 18004 table 9, [version - 1][level L, M, Q, H].
extern const RSBlockInfo RS_BlockInfo2[kMaxVersionModel2][4];
// Model 1 (JIS X 0510:1999), [version - 1][level].
extern const RSBlockInfo RS_BlockInfo1[kMaxVersionModel1][4];

// Alignment-pattern centre coordinates (ISO/IEC 18004 Annex E), 0-terminated.
extern const uint8_t ichiAwasePos[kMaxVersionModel2][8];

// Level L, M, Q, H to the 2-bit format indicators (ISO/IEC 18004 table 12).
extern const uint8_t errorLevelDescriptor[4];

// Alphanumeric value of a byte (ISO/IEC 18004 table 5), -1 outside the set.
int alphaDigitCode(uint8_t c);

// Character-count width (ISO/IEC 18004 table 3) of a mode mark at a version
// (1 to 40; Model 1 uses the same widths for its versions 1 to 14).
int mojiSuuBitWidth(int version, uint8_t mark);

// Data and total codewords of a version and level; 0 outside the tables.
int qrDataCodewords(short model, int version, int level);
int qrTotalCodewords(short model, int version, int level);
// Data bits a part may use: Model 1's first codeword carries 4 bits only.
int qrDataCapacityBits(short model, int version, int level);

}  // namespace quox::qr
