// ITF (ITF-14, ITF-16, ITF-6) as a barcode kind: record, set-up, make-up, width,
// layout with the GS1 scaling and the grouped digit texts, generation, tags and
// presets.
#pragma once

#include "foundation/art_builder.h"
#include "foundation/barcode_records.h"
#include "foundation/composed_code.h"
#include "host/sdk/AIAppTypes.h"

namespace quox {

struct ArtBuildState;

struct _Params_ITF_ {
  _BARCODE_COMMON_DATA_ head;
  uint8_t barOverprint_f = 0;    // "A3"
  uint8_t textOverprint_f = 0;   // "A4"
  uint8_t frameOpaque_f = 0;     // "P"
  double frameOpacity = 0;       // "P0"
  uint8_t gs1_f = 1;             // "e": ITF-14 only, bars and quiet zones scaled alone
  uint8_t text_f = 1;            // "A"
  int16_t heightKind = 0;        // "B"
  double height = 41.4;          // "C"
  double scale = 1.0;            // "D"
  uint8_t outlineText_f = 0;     // "d"
  uint8_t symbolReverse_f = 0;   // "A2"
  uint8_t roundCap_f = 0;        // "f"
  unsigned char data[256] = {};  // "b"
  double widthAdjust = 0;        // "E"
  int16_t symbolType = -1;       // "F": 1 ITF-14, 2 ITF-16, 4 ITF-6, -1 none
  double thinBarWidth = 1.016;   // "G"
  double thickThinRatio = 2.5;   // "c"
  double dataBarHeight = 31.75;  // "I"
  double leftMargin = 10.16;     // "J"
  double rightMargin = 10.16;    // "K"
  double topMargin = 0;          // "L"
  double bottomMargin = 0;       // "M"
  int16_t bearerBarStyle = 0;    // "N"
  double bearerBarWidth = 4.825; // "O"
  _OCRFontInfo_ font;            // "Q", "R", "R0", "S"
  int16_t textAlign = 0;         // "T": 0 digits at a pitch in groups, 1 left, 2 centred, 3 right, 4 left at the start position
  double baseLinePos = 11.8;     // "U"
  double startCodePos1 = 25;     // "V": ITF-14
  double startCodePos2 = 25;     // "W": ITF-16
  double startCodePos3 = 10;     // "X": ITF-6
  double OCRSpan = 4.57;         // "Y"
  double tracking = 0;           // "Z"
  double tHScale = 100;          // "a"
  AIArtHandle art = nullptr;
};

void setFactoryParms_ITF(_Params_ITF_* record);
ComposedCode makeupCode_ITF(_Params_ITF_* record, char* cdText);
bool includeCheckDigit_ITF(const unsigned char* data);
int64_t pathCount_ITF(const _Params_ITF_* record, const ComposedCode& code);
ASErr formITF(const _Params_ITF_* record, const ComposedCode& code, PI* pi, const AIRealMatrix& matrix,
               bool oldOriginWithBearerbar = false);
ASErr generateBarcode_ITF(_Params_ITF_* record, AIArtHandle frameArt, const MadeCode& shown,
                             const ArtWorkArea& area);
ASErr getTagParams_ITF(AIArtHandle art, _Params_ITF_* record, bool dataOnly);

}  // namespace quox
