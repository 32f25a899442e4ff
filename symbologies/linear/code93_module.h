// Code 93 as a barcode kind: record, set-up, make-up, width, layout, generation,
// tags and presets.
#pragma once

#include "foundation/art_builder.h"
#include "foundation/barcode_records.h"
#include "foundation/composed_code.h"
#include "host/sdk/AIAppTypes.h"

namespace quox {

struct ArtBuildState;

struct _Params_CODE93_ {
  _BARCODE_COMMON_DATA_ head;
  uint8_t barOverprint_f = 0;    // "A3"
  uint8_t textOverprint_f = 0;   // "A4"
  uint8_t frameOpaque_f = 0;     // "R"
  double frameOpacity = 0;       // "R0"
  uint8_t text_f = 1;            // "A"
  int16_t heightKind = 0;        // "B"
  double height = 12.418;        // "C"
  double scale = 1.0;            // "D"
  uint8_t outlineText_f = 0;     // "c"
  uint8_t symbolReverse_f = 0;   // "A2"
  uint8_t roundCap_f = 0;        // "d"
  unsigned char data[256] = {};  // "a"
  char exceptChars[32] = {};     // "b"
  double widthAdjust = 0;        // "G"
  double minModWidth = 0.254;    // "H"
  double dataBarHeight = 10.16;  // "J"
  double leftMargin = 2.54;      // "L"
  double rightMargin = 2.54;     // "M"
  double topMargin = 0.254;      // "N"
  double bottomMargin = 2.004;   // "O"
  int16_t bearerBarStyle = 2;    // "P"
  double bearerBarWidth = 0;     // "Q"
  _OCRFontInfo_ font;            // "S", "T", "T0", "U"
  int16_t textAlign = 0;         // "V": 0 and 2 centred, 1 and 4 left, 3 right
  double baseLinePos = 1.75;     // "W"
  double tracking = 0;           // "Y"
  double tHScale = 100;          // "Z"
  AIArtHandle art = nullptr;
};

void setFactoryParms_CODE93(_Params_CODE93_* record);
ComposedCode makeupCode_CODE93(_Params_CODE93_* record, char* cdText);
int64_t pathCount_CODE93(const _Params_CODE93_* record, const ComposedCode& code);
ASErr formCODE93(const _Params_CODE93_* record, const ComposedCode& code, PI* pi, const AIRealMatrix& matrix,
               bool oldOriginWithBearerbar = false);
ASErr generateBarcode_CODE93(_Params_CODE93_* record, AIArtHandle frameArt, const MadeCode& shown,
                             const ArtWorkArea& area);

}  // namespace quox
