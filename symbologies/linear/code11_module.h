// Code 11 as a barcode kind: record, set-up, make-up, width, layout, generation,
// tags and presets.
#pragma once

#include "foundation/art_builder.h"
#include "foundation/barcode_records.h"
#include "foundation/composed_code.h"
#include "host/sdk/AIAppTypes.h"

namespace quox {

struct ArtBuildState;

struct _Params_CODE11_ {
  _BARCODE_COMMON_DATA_ head;
  uint8_t barOverprint_f = 0;     // "A3"
  uint8_t textOverprint_f = 0;    // "A4"
  uint8_t frameOpaque_f = 0;      // "P"
  double frameOpacity = 0;        // "P0"
  uint8_t text_f = 1;             // "A"
  int16_t heightKind = 0;         // "B"
  double height = 12.418;         // "C"
  double scale = 1.0;             // "D"
  uint8_t outlineText_f = 0;      // "c"
  uint8_t symbolReverse_f = 0;    // "A2"
  uint8_t roundCap_f = 0;         // "d"
  unsigned char data[256] = {};   // "X"
  int16_t CDOption = 2;           // "Y"
  int16_t CDMethod = 1;           // "Z": 0 C, 1 C and K
  double widthAdjust = 0;         // "F", micrometres
  double thinBarWidth = 0.254;    // "G"
  double thickThinRatio1 = 3.5;   // "a": "0", "9" and "-", one wide element each
  double thickThinRatio2 = 2.24;  // "b": the other characters, start and stop
  double dataBarHeight = 10.16;   // "I"
  double charGap = 0.254;         // "E"
  double leftMargin = 2.54;       // "J"
  double rightMargin = 2.54;      // "K"
  double topMargin = 0.254;       // "L"
  double bottomMargin = 2.004;    // "M"
  int16_t bearerBarStyle = 2;     // "N"
  double bearerBarWidth = 0;      // "O"
  _OCRFontInfo_ font;             // "Q", "R", "R0", "S"
  int16_t textAlign = 0;          // "T": 0 and 2 centred, 1 and 4 left, 3 right
  double baseLinePos = 1.75;      // "U"
  double tracking = 0;            // "V"
  double tHScale = 100;           // "W"
  AIArtHandle art = nullptr;
};

void setFactoryParms_CODE11(_Params_CODE11_* record);
ComposedCode makeupCode_CODE11(_Params_CODE11_* record, char* cdText);
double calcFullWidth_CODE11(const _Params_CODE11_* record, const ComposedCode& code);
int64_t pathCount_CODE11(const _Params_CODE11_* record, const ComposedCode& code);
ASErr formCODE11(const _Params_CODE11_* record, const ComposedCode& code, PI* pi, const AIRealMatrix& matrix,
               bool oldOriginWithBearerbar = false);
ASErr generateBarcode_CODE11(_Params_CODE11_* record, AIArtHandle frameArt, const MadeCode& shown,
                             const ArtWorkArea& area);
ASErr getTagParams_CODE11(AIArtHandle art, _Params_CODE11_* record, bool dataOnly);

}  // namespace quox
