// Tables shared by the QR Code and Micro QR encoders: error-correction blocks,
// character-count widths, alphanumeric values and alignment-pattern positions.
#pragma once

#include <array>
#include <cstdint>

#include "host/sdk/AITypes.h"

namespace quox::qr {

// Data that cannot be encoded or laid out ("QRコードにエンコードできませんでした。").
constexpr ASErr kErrEncode = MakeFourCC("!EnC");

// The record field `type`.
constexpr short kModel1 = 0;
constexpr short kModel2 = 1;

// The record field `mode` of QR Code and Micro QR Code: the page's data mode (its menu
// shows it at index mode + 2) and so the character set the data are converted to.
namespace data_mode {
constexpr short kUTF8 = -2;          // the UTF-8 bytes as typed, mixed segments
constexpr short kRecommended = -1;   // Shift_JIS, mixed segments with kanji
constexpr short kAutomatic = 0;      // Shift_JIS when every character maps, else UTF-8
constexpr short kUnlisted = 1;       // no menu item of its own: 8-bit bytes as typed
constexpr short kNumeric = 2;
constexpr short kAlphanumeric = 3;
constexpr short kByte = 4;           // the UTF-8 bytes as typed
constexpr short kByteJISX0201 = 5;   // Shift_JIS single bytes only
constexpr short kKanji = 6;          // Shift_JIS
// Whether the mode converts the typed data to Shift_JIS (the automatic mode when every
// character maps), so stored data are read back from Shift_JIS.
constexpr bool convertsToShiftJIS(short mode) {
  return mode == kRecommended || mode == kAutomatic || mode == kByteJISX0201 || mode == kKanji;
}
}  // namespace data_mode

// The data mode's older numbering, stored under the key "E" for older readers.
namespace old_mode {
constexpr short kMixedKanji = -2;
constexpr short kMixed = -1;
constexpr short kNumeric = 0;
constexpr short kAlphanumeric = 1;
constexpr short kByte = 2;
constexpr short kKanji = 3;
constexpr short kUnnamed = 4;  // read back as the recommended mode
}  // namespace old_mode

// The record field `errorLevel` (ISO/IEC 18004 7.5.1).
namespace error_level {
constexpr short kL = 0;
constexpr short kM = 1;
constexpr short kQ = 2;
constexpr short kH = 3;
}  // namespace error_level

// The record field `GS1QR_f`.
namespace gs1_qr {
constexpr short kOff = 0;
constexpr short kFirstPosition = 1;   // GS1 QR: FNC1 in the first position
constexpr short kSecondPosition = 2;  // FNC1 in the second position: measured, never drawn
// Whether a record's flag makes a GS1 QR symbol.
constexpr bool isOn(short flag) { return flag == kFirstPosition; }
}  // namespace gs1_qr

// Encoding modes of `execMode` and `QRCode::appliedMode`.
constexpr short kExecMixed = 0;       // numeric, alphanumeric and byte segments
constexpr short kExecMixedKanji = 1;  // the same with kanji segments (Shift_JIS data)
constexpr short kExecNumeric = 2;
constexpr short kExecAlpha = 3;
constexpr short kExecByte = 4;
constexpr short kExecKanji = 5;

// Whether the encoded message of a make-up is Shift_JIS (so its text is converted back
// to UTF-8 whatever it looks like).
constexpr bool messageIsShiftJIS(short execMode, short mode) {
  return execMode == kExecMixedKanji || mode == data_mode::kByteJISX0201 || mode == data_mode::kKanji;
}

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
using RSBlockTable2 = std::array<std::array<RSBlockInfo, 4>, kMaxVersionModel2>;
extern const RSBlockTable2 RS_BlockInfo2;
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
