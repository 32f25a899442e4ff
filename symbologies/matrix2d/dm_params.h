// The Data Matrix parameter record `_Params_DataMatrix_` with its factory defaults, and the
// make-up of a record (conversion, encodation and size choice, applied size written back).
#pragma once

#include <cstdint>

#include "foundation/barcode_records.h"
#include "symbologies/matrix2d/dm_data.h"

namespace quox {

struct _Params_DataMatrix_ {
  _BARCODE_COMMON_DATA_ head;
  uint8_t barOverprint_f = 0;
  uint8_t textOverprint_f = 0;
  uint8_t frameOpaque_f = 0;
  double frameOpacity = 0;
  uint8_t GS1DataMatrix_f = 0;
  int16_t symbolShape = dm_shape::kSquare;            // dm_shape value
  int16_t squareSymbolSize = kAutomatic_DataMatrix;   // 0..23
  int16_t rectSymbolSize = kAutomatic_DataMatrix;     // 0..5
  int16_t encodingScheme = kAutomatic_DataMatrix;     // DMScheme value
  int16_t appliedSymbolSize = -1;                     // row of ECC200_SymbolAttr; not stored
  char data[kDataSize_DataMatrix] = "A1B2C3D4E5F6G7H8I9J0K1L2";  // as typed, with descriptors
  uint8_t text_f = 1;
  char exceptChars[kExceptCharsSize_2D] = {};
  uint8_t outlineText_f = 0;
  uint8_t symbolReverse_f = 0;
  double moduleSize = 1.0;       // points
  int16_t moduleShape = 1;       // 0 square, 1 line, 2 dots for data modules, 3 dots for all
  double widthAdjust = 0;        // micrometres
  int16_t quietModuleWidth = 2;
  _OCRFontInfo_ font;
  int16_t textAlign = 9;
  double hrzOffset = 0;
  double vrtOffset = 0;
  uint8_t GS1TextLines_f = 0;
  double textLeadingRatio = 1.2;
  double tracking = 0;
  double tHScale = 100;
  AIArtHandle art = nullptr;     // the barcode being regenerated; never stored
  int32_t gs1Separator = 0;      // AI bracket found by the GS1 conversion, 0 when none
  char humanReadableText[32772] = {};
};

// What a Data Matrix check hands to its layout: the data codewords, the scheme they end
// in, the size chosen and the fill ratio the page shows, with the converted bytes.
struct DataMatrixCode {
  DMEncodeResult encoded;
  std::string raw;
  bool ready = false;  // the data encode; the layout draws nothing otherwise
  explicit operator bool() const { return ready; }
};

// The encoder's options from the record.
DMEncodeOptions encodeOptionsOf(const _Params_DataMatrix_& record);

// Converts the record's data (a GS1 check digit may be fixed in it), encodes it and chooses
// the size; writes gs1Separator, and appliedSymbolSize as the size choice leaves it.
// `result` receives the data codewords, the last scheme and the fill ratio.
// `raw` (when given) receives the converted bytes.
ASErr makeupCode_DataMatrix(_Params_DataMatrix_& record, DMEncodeResult& result, std::string* raw = nullptr);

}  // namespace quox
