// The 2 of 5 family and MSI Plessey as barcode kinds on the one record
// _Params_TOF_: Interleaved (2of5), Industrial (CodeTOF), Matrix (MtrxTOF) and
// NEC (NecTOF) 2 of 5, and MSI Plessey (MSIPlssy).
#pragma once

#include "foundation/art_builder.h"
#include "foundation/barcode_records.h"
#include "foundation/composed_code.h"
#include "host/sdk/AIAppTypes.h"

namespace quox {

struct ArtBuildState;

struct _Params_TOF_ {
  _BARCODE_COMMON_DATA_ head;
  uint8_t barOverprint_f = 0;    // "A3"
  uint8_t textOverprint_f = 0;   // "A4"
  uint8_t frameOpaque_f = 0;     // "P"
  double frameOpacity = 0;       // "P0"
  uint8_t text_f = 1;            // "A"
  int16_t heightKind = 0;        // "B"
  double height = 12.418;        // "C"
  double scale = 1.0;            // "D"
  uint8_t outlineText_f = 0;     // "b"
  uint8_t symbolReverse_f = 0;   // "A2"
  uint8_t roundCap_f = 0;        // "c"
  unsigned char data[256] = {};  // "X"
  int16_t CDOption = 0;          // "Y"
  int16_t CDMethod = 2;          // "Z"
  double widthAdjust = 0;        // "F"
  double thinBarWidth = 0.254;   // "G"
  double thickThinRatio = 2.5;   // "a"
  double dataBarHeight = 10.16;  // "I"
  double charGap = 0.254;        // "E": Industrial, Matrix and NEC only
  double leftMargin = 2.54;      // "J"
  double rightMargin = 2.54;     // "K"
  double topMargin = 0.254;      // "L"
  double bottomMargin = 2.004;   // "M"
  int16_t bearerBarStyle = 2;    // "N"
  double bearerBarWidth = 0;     // "O"
  _OCRFontInfo_ font;            // "Q", "R", "R0", "S"
  int16_t textAlign = 0;         // "T"
  double baseLinePos = 1.75;     // "U"
  double tracking = 0;           // "V"
  double tHScale = 100;          // "W"
  AIArtHandle art = nullptr;
};

// The five kinds of the record.
enum class TOFKind { Interleaved, Industrial, Matrix, NEC, MSI };

void setFactoryParms_TOF(TOFKind kind, _Params_TOF_* record);
ComposedCode makeupCode_TOF(TOFKind kind, _Params_TOF_* record, char* cdText);
double calcFullWidth_TOF(TOFKind kind, const _Params_TOF_* record, const ComposedCode& code);
int64_t pathCount_TOF(TOFKind kind, const _Params_TOF_* record, const ComposedCode& code);
ASErr formTOF(TOFKind kind, const _Params_TOF_* record, const ComposedCode& code, PI* pi,
              const AIRealMatrix& matrix, bool oldOriginWithBearerbar = false);
ASErr genBarcode_TOF(TOFKind kind, _Params_TOF_* record, const ComposedCode& code, const AIRealMatrix* matrix,
                     int mergeFlag, const ArtWorkArea& area);
ASErr genBarcodeWith_TOF(TOFKind kind, _Params_TOF_* record, const ComposedCode& code, const AIRealMatrix& matrix,
                         int mergeFlag, ArtBuildState& state);
ASErr generateBarcode_TOF(TOFKind kind, _Params_TOF_* record, AIArtHandle frameArt, const MadeCode& shown, const ArtWorkArea& area);
ASErr setTagParams_TOF(TOFKind kind, AIArtHandle art, const _Params_TOF_* record);
ASErr getTagParams_TOF(TOFKind kind, AIArtHandle art, _Params_TOF_* record, bool dataOnly);
void setPresetBlockData_TOF(TOFKind kind, char* block, const _Params_TOF_* record);
void getPresetBlockData_TOF(TOFKind kind, const char* block, _Params_TOF_* record, ai_int16 index);

// Interleaved 2 of 5's make-up and generation under their own names.
ComposedCode makeupCode_2of5(_Params_TOF_* record, char* cdText);
ASErr generateBarcode_2of5(_Params_TOF_* record, AIArtHandle frameArt, const MadeCode& shown, const ArtWorkArea& area);

}  // namespace quox
