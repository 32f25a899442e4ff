// Codabar (NW-7) as a barcode kind: record, set-up, make-up, width, layout,
// generation, tags and presets.
#pragma once

#include "foundation/art_builder.h"
#include "foundation/barcode_records.h"
#include "foundation/composed_code.h"
#include "host/sdk/AIAppTypes.h"

namespace quox {

struct ArtBuildState;

struct _Params_NW7_ {
  _BARCODE_COMMON_DATA_ head;
  uint8_t barOverprint_f = 0;    // "A3"
  uint8_t textOverprint_f = 0;   // "A4"
  uint8_t frameOpaque_f = 0;     // "S"
  double frameOpacity = 0;       // "S0"
  uint8_t text_f = 1;            // "A"
  int16_t heightKind = 0;        // "B"
  double height = 12.418;        // "C"
  double scale = 1.0;            // "D"
  uint8_t outlineText_f = 0;     // "g"
  uint8_t symbolReverse_f = 0;   // "A2"
  uint8_t roundCap_f = 0;        // "h"
  unsigned char data[256] = {};  // "b", without the chosen start and stop
  char exceptChars[32] = {};     // "c"
  int16_t CDOption = 0;          // "d"
  int16_t CDMethod = 0;          // "e": 0..10
  int16_t startChar = 1;         // "F": 0 none, 1..8 "ABCDabcd"
  int16_t endChar = 1;           // "G"
  double widthAdjust = 0;        // "H"
  double thinBarWidth = 0.254;   // "I"
  double thickThinRatio = 2.5;   // "f"
  double dataBarHeight = 10.16;  // "K"
  double charGap = 0.254;        // "L"
  double leftMargin = 2.921;     // "M"
  double rightMargin = 2.921;    // "N"
  double topMargin = 0.254;      // "O"
  double bottomMargin = 2.004;   // "P"
  int16_t bearerBarStyle = 2;    // "Q"
  double bearerBarWidth = 0;     // "R"
  _OCRFontInfo_ font;            // "T", "U", "U0", "V"
  int16_t textAlign = 0;         // "W"
  double baseLinePos = 1.75;     // "X"
  uint8_t showStartStop_f = 1;   // "Y"
  double tracking = 0;           // "Z"
  double tHScale = 100;          // "a"
  AIArtHandle art = nullptr;
};

void setFactoryParms_NW7(_Params_NW7_* record);
ComposedCode makeupCode_NW7(_Params_NW7_* record, char* cdText);
double calcFullWidth_NW7(const _Params_NW7_* record, const ComposedCode& code);
int64_t pathCount_NW7(const _Params_NW7_* record, const ComposedCode& code);
ASErr formNW7(const _Params_NW7_* record, const ComposedCode& code, PI* pi, const AIRealMatrix& matrix,
               bool oldOriginWithBearerbar = false);
ASErr genBarcode_NW7(_Params_NW7_* record, const ComposedCode& code, const AIRealMatrix* matrix, int mergeFlag,
                     const ArtWorkArea& area);
ASErr generateBarcode_NW7(_Params_NW7_* record, AIArtHandle frameArt, const MadeCode& shown, const ArtWorkArea& area);

}  // namespace quox
