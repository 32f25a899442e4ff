// The PDF417 parameter record `_Params_PDF417_` with its factory defaults, and the make-up of
// a record (conversion and size check, applied sizes written back).
#pragma once

#include <cstdint>

#include "foundation/barcode_records.h"
#include "symbologies/matrix2d/pdf417_data.h"

namespace quox {

struct _Params_PDF417_ {
  _BARCODE_COMMON_DATA_ head;
  uint8_t barOverprint_f = 0;
  uint8_t textOverprint_f = 0;
  uint8_t frameOpaque_f = 0;
  double frameOpacity = 0;
  uint8_t compactPDF417_f = 0;
  int16_t symbolRowCount = -1;      // 3..90; negative automatic
  int16_t appliedRowCount = -1;
  int16_t symbolColumnCount = 3;    // 1..30; negative automatic
  int16_t appliedColumnCount = -1;
  int16_t errorLevel = kAutomaticLevel_PDF417;  // 0..8; negative automatic
  int16_t appliedErrorLevel = -1;
  int16_t encodingScheme = kAutomaticScheme_PDF417;
  char data[kDataSize_PDF417] = "PDF417 Symbology Standard";  // as typed, with descriptors
  char exceptChars[kExceptCharsSize_2D] = {};
  uint8_t text_f = 1;
  uint8_t outlineText_f = 0;
  uint8_t symbolReverse_f = 0;
  double moduleWidth = 1.0;         // points
  double moduleHeight = -1;         // points; negative: 3 x moduleWidth
  double widthAdjust = 0;           // micrometres
  int16_t hQZModuleCount = 2;
  int16_t vQZModuleCount = 2;       // counted in module widths
  _OCRFontInfo_ font;
  int16_t textAlign = 4;
  double hrzOffset = 0;
  double vrtOffset = 0;
  double tracking = 0;
  double tHScale = 100;
  AIArtHandle art = nullptr;        // the barcode being regenerated; never stored
  char dataText[16385] = {};        // data with descriptors resolved, for the text
};

// What a PDF417 check hands to its layout: the codewords, the rows, columns and error
// level chosen and the fill ratio the page shows, with the converted bytes.
struct PDF417Code {
  PDF417EncodeResult encoded;
  std::string raw;
  bool ready = false;  // the data fit; the layout draws nothing otherwise
  explicit operator bool() const { return ready; }
};

// Converts the record's data, compacts it and chooses the size; on success the applied row,
// column and level counts are written to the record (on a too-large fixed dimension the
// capped count as well). `result` receives the codewords and the fill ratio.
// `raw` (when given) receives the converted bytes.
ASErr makeupCode_PDF417(_Params_PDF417_& record, PDF417EncodeResult& result, std::string* raw = nullptr);

}  // namespace quox
