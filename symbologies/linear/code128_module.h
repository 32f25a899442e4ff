// Code 128 and GS1-128 as a barcode kind: the parameter record, factory values,
// make-up into the global strings, width, layout, generation, tags and presets.
#pragma once

#include "foundation/art_builder.h"
#include "foundation/barcode_records.h"
#include "foundation/composed_code.h"
#include "host/sdk/AIAppTypes.h"

namespace quox {

struct ArtBuildState;

struct _Params_CODE128_ {
  _BARCODE_COMMON_DATA_ head;
  uint8_t barOverprint_f = 0;   // "A3"
  uint8_t textOverprint_f = 0;  // "A4"
  uint8_t frameOpaque_f = 0;    // "O"
  double frameOpacity = 0;      // "O0"
  uint8_t gs1_f = 0;            // "a": GS1-128
  int16_t codeSet = 0;          // "g": 0 auto, 1 A first, 2 B first, 3 auto digits first, 4 manual
  uint8_t feeProxy_f = 0;       // "e": convenience-store payment data (GS1 only)
  uint8_t text_f = 1;           // "A"
  int16_t heightKind = 0;       // "B"
  double height = 12.418;       // "C"
  double scale = 1.0;           // "D"
  uint8_t outlineText_f = 0;    // "d"
  uint8_t symbolReverse_f = 0;  // "A2"
  uint8_t roundCap_f = 0;       // "h"
  unsigned char data[256] = {}; // "W", length-prefixed, with descriptors
  char exceptChars[32] = {};    // "X"
  double widthAdjust = 0;       // "F", micrometres
  double minModWidth = 0.254;   // "G"
  double dataBarHeight = 10.16; // "H"
  double leftMargin = 2.54;     // "I"
  double rightMargin = 2.54;    // "J"
  double topMargin = 0.254;     // "K"
  double bottomMargin = 2.004;  // "L"
  int16_t bearerBarStyle = 2;   // "M"
  double bearerBarWidth = 0;    // "N"
  _OCRFontInfo_ font;           // "P", "Q", "Q0", "R"
  int16_t textAlign = 0;        // "S": 0 and 2 centred, 1 and 4 left, 3 right
  double textLeadingRatio = 1.2;// "f": leading of the two-line payment text
  double baseLinePos = 1.75;    // "T"
  double tracking = 0;          // "U"
  double tHScale = 100;         // "V"
  AIArtHandle art = nullptr;    // not stored
};

ASErr setupDefaultParms_CODE128(SPPluginRef plugin, _Params_CODE128_* record);
// Factory values (data, sizes, font, colours, file name by gs1_f).
void setFactoryParms_CODE128(_Params_CODE128_* record);
// cdText: kCDTextSize bytes.
ComposedCode makeupCode_CODE128(_Params_CODE128_* record, char* cdText);
double calcFullWidth_CODE128(const _Params_CODE128_* record, const ComposedCode& code);
int64_t pathCount_CODE128(const _Params_CODE128_* record, const ComposedCode& code);
ASErr formCODE128(const _Params_CODE128_* record, const ComposedCode& code, PI* pi, const AIRealMatrix& matrix,
                  bool oldOriginWithBearerbar = false);
ASErr genBarcode_CODE128(_Params_CODE128_* record, const ComposedCode& code, const AIRealMatrix* matrix, int mergeFlag,
                         const ArtWorkArea& area);
ASErr genBarcodeWith_CODE128(_Params_CODE128_* record, const ComposedCode& code, const AIRealMatrix& matrix, int mergeFlag,
                             ArtBuildState& state);
ASErr generateBarcode_CODE128(_Params_CODE128_* record, AIArtHandle frameArt, const MadeCode& shown, const ArtWorkArea& area);
ASErr setTagParams_CODE128(AIArtHandle art, const _Params_CODE128_* record);
ASErr getTagParams_CODE128(AIArtHandle art, _Params_CODE128_* record, bool dataOnly);
void setPresetBlockData_CODE128(char* block, const void* record);
void getPresetBlockData_CODE128(const char* block, void* record, ai_int16 index);
// Whether a barcode with the shared Code 128 kind tag is GS1-128.
bool isEAN128Complete(AIArtHandle art);

}  // namespace quox
