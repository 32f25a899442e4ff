// Data Matrix ECC 200 encodation (ASCII, C40, Text, X12, EDIFACT, Base 256) and size choice.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/sdk/AITypes.h"
#include "symbologies/matrix2d/dm_pdf417_data.h"

namespace quox {


// Encodation schemes, numbered as `encodingScheme` and the global block's `lastEncodingMode_DataMatrix` store them.
enum class DMScheme : int16_t { ASCII = 0, C40 = 1, Text = 2, X12 = 3, EDIFACT = 4, Base256 = 5 };
constexpr int16_t kAutomatic_DataMatrix = -2;

// The record field `symbolShape`: which size menu is in force.
namespace dm_shape {
constexpr int16_t kSquare = 0;
constexpr int16_t kRectangle = 1;
}  // namespace dm_shape
constexpr uint8_t kFNC1_DataMatrix = 232;  // in GS1 mode the raw byte 232 stands for FNC1

// The fields of `_Params_DataMatrix_` that encodation and size choice read.
struct DMEncodeOptions {
  bool GS1DataMatrix_f = false;
  int16_t symbolShape = dm_shape::kSquare;
  int16_t squareSymbolSize = kAutomatic_DataMatrix;  // 0..23 or automatic
  int16_t rectSymbolSize = kAutomatic_DataMatrix;    // 0..5 or automatic
  int16_t encodingScheme = kAutomatic_DataMatrix;    // DMScheme value or automatic
};

struct DMEncodeResult {
  std::vector<uint8_t> codewords;            // data codewords, no padding
  DMScheme lastEncodingMode = DMScheme::ASCII;
  // Row of ECC200_SymbolAttr. In/out: a fixed size is always written, an automatic one only
  // when it fits; otherwise the caller's value stays.
  int16_t appliedSymbolSize = -1;
  float fillRatio = 0;  // codewords / capacity; 0 when the encodation itself failed
};

// The scheme in which to continue at `position` when the encoder is in `current`
// (the look-ahead test of ISO/IEC 16022 annex P, with this program's tie rules).
DMScheme lookAheadProof(const uint8_t* data, int64_t length, int64_t position, DMScheme current);

// Encodes `data` in the scheme of the options (or automatically). Fails with
// kEncodeErr_2D for no data, an undefined scheme or shape, a character a fixed
// scheme cannot take, or more codewords than the largest symbol of the shape holds.
ASErr encodeData_DataMatrix(const uint8_t* data, size_t length, const DMEncodeOptions& options,
                            DMEncodeResult& result);

// Chooses the fixed or the smallest fitting size of the shape for result.codewords and sets
// appliedSymbolSize and fillRatio.
ASErr chooseSymbolSize_DataMatrix(const DMEncodeOptions& options, DMEncodeResult& result);

// Data codewords of a row of the symbol attribute table.
int capacityOf_DataMatrix(int row);

// Both stages: the data codewords of one symbol and its size.
ASErr checkDataMatrixSymbolSize_and_Data(const uint8_t* data, size_t length,
                                         const DMEncodeOptions& options, DMEncodeResult& result);

}  // namespace quox
