// The two postal kinds, Japan Post customer barcode and POSTNET, as barcode
// kinds: records, set-up, make-up, full size, layout, generation, tags and presets.
// They share keys, texts and mapping; their bars differ.
#pragma once

#include "foundation/art_builder.h"
#include "foundation/barcode_records.h"
#include "foundation/composed_code.h"
#include "host/sdk/AIAppTypes.h"
#include "symbologies/linear/japan_post.h"

namespace quox {

struct ArtBuildState;

struct _Params_POST_ {
  _BARCODE_COMMON_DATA_ head;
  uint8_t barOverprint_f = 0;     // "A3"
  uint8_t textOverprint_f = 0;    // "A4"
  uint8_t frameOpaque_f = 0;      // "K"
  double frameOpacity = 0;        // "K0"
  uint8_t text_f = 0;             // "M"
  double scale = 1.0;             // "A"
  unsigned char data[256] = {};   // "L", the customer code as typed
  double widthAdjust = 0;         // "B", micrometres
  double barWidth = 0.6;          // "C"
  double barPitch = 1.2;          // "D", centre to centre
  double longBarHeight = 3.6;     // "E"
  double timingBarHeight = 1.2;   // "F"
  double leftMargin = 2;          // "G"
  double rightMargin = 2;         // "H"
  double topMargin = 2;           // "I"
  double bottomMargin = 2;        // "J"
  uint8_t outlineText_f = 0;      // "N"
  uint8_t symbolReverse_f = 0;    // "A2"
  _OCRFontInfo_ font;             // "O", "P", "P0", "Q"
  int16_t textAlign = 0;          // "R": 0 left, 1 centred, 2 right of the text position
  double textHrzPos = 0;          // "S", points at 100 %, from the frame's top-left corner
  double textVrtPos = 0;          // "T", y upwards
  double tracking = 0;            // "U"
  double tHScale = 100;           // "V"
  AIArtHandle art = nullptr;
};

// The POSTNET record: the Japan Post fields and keys, with its own four bar fields.
struct _Params_PostNet_ {
  _BARCODE_COMMON_DATA_ head;
  uint8_t barOverprint_f = 0;     // "A3"
  uint8_t textOverprint_f = 0;    // "A4"
  uint8_t frameOpaque_f = 0;      // "K"
  double frameOpacity = 0;        // "K0"
  uint8_t text_f = 0;             // "M"
  double scale = 1.0;             // "A"
  unsigned char data[256] = {};   // "L"
  double widthAdjust = 0;         // "B", micrometres
  double barWidth = 0.508;        // "C"
  double SBWidthRatio = 1.3;      // "D": space width / bar width
  double fullBarHeight = 3.175;   // "E"
  double halfBarHeight = 1.27;    // "F"
  double leftMargin = 3.175;      // "G"
  double rightMargin = 3.175;     // "H"
  double topMargin = 1.016;       // "I"
  double bottomMargin = 1.016;    // "J"
  uint8_t outlineText_f = 0;      // "N"
  uint8_t symbolReverse_f = 0;    // "A2"
  _OCRFontInfo_ font;             // "O", "P", "P0", "Q"
  int16_t textAlign = 0;          // "R"
  double textHrzPos = 0;          // "S"
  double textVrtPos = 0;          // "T"
  double tracking = 0;            // "U"
  double tHScale = 100;           // "V"
  AIArtHandle art = nullptr;
};

// Full width and height in millimetres at 100 %, margins included.
struct PostalSize {
  double width = 0, height = 0;
};

// Bar sizes of the current Japan Post layout in points; offset = (long - timing) / 2.
struct POSTBarMetrics {
  double barWidth = 0, barPitch = 0, longBarHeight = 0, timingBarHeight = 0, vrtOffset = 0;
};
POSTBarMetrics postBarMetrics(const _Params_POST_& record);
// One bar of the kind at x (its centre) into `path`, the bar area's top at
// point->v; point->h moves on by one pitch.
void getPOSTBar(PathInfo* path, AIRealPoint* point, PostBar kind, const POSTBarMetrics& m);

ASErr setupDefaultParms_POST(SPPluginRef plugin, _Params_POST_* record);
void setFactoryParms_POST(_Params_POST_* record);
ComposedCode makeupCode_POST(_Params_POST_* record, char* cdText);
PostalSize calcFullSize_POST(const _Params_POST_* record);
ASErr formPOST(const _Params_POST_* record, const ComposedCode& code, PI* pi, const AIRealMatrix& matrix);
ASErr genBarcode_POST(_Params_POST_* record, const ComposedCode& code, const AIRealMatrix* matrix, int mergeFlag,
                      const ArtWorkArea& area);
ASErr genBarcodeWith_POST(_Params_POST_* record, const ComposedCode& code, const AIRealMatrix& matrix, int mergeFlag,
                          ArtBuildState& state);
ASErr generateBarcode_POST(_Params_POST_* record, AIArtHandle frameArt, const MadeCode& shown, const ArtWorkArea& area);
ASErr setTagParams_POST(AIArtHandle art, const _Params_POST_* record);
ASErr getTagParams_POST(AIArtHandle art, _Params_POST_* record, bool dataOnly);
void setPresetBlockData_POST(char* block, const void* record);
void getPresetBlockData_POST(const char* block, void* record, ai_int16 index);

ASErr setupDefaultParms_PostNet(SPPluginRef plugin, _Params_PostNet_* record);
void setFactoryParms_PostNet(_Params_PostNet_* record);
ComposedCode makeupCode_PostNet(_Params_PostNet_* record, char* cdText);
PostalSize calcFullSize_PostNet(const _Params_PostNet_* record, const ComposedCode& code);
int64_t pathCount_PostNet(const ComposedCode& code);
ASErr formPostNet(const _Params_PostNet_* record, const ComposedCode& code, PI* pi, const AIRealMatrix& matrix);
ASErr genBarcode_PostNet(_Params_PostNet_* record, const ComposedCode& code, const AIRealMatrix* matrix, int mergeFlag,
                         const ArtWorkArea& area);
ASErr genBarcodeWith_PostNet(_Params_PostNet_* record, const ComposedCode& code, const AIRealMatrix& matrix, int mergeFlag,
                             ArtBuildState& state);
ASErr generateBarcode_PostNet(_Params_PostNet_* record, AIArtHandle frameArt, const MadeCode& shown, const ArtWorkArea& area);
ASErr setTagParams_PostNet(AIArtHandle art, const _Params_PostNet_* record);
ASErr getTagParams_PostNet(AIArtHandle art, _Params_PostNet_* record, bool dataOnly);
void setPresetBlockData_PostNet(char* block, const void* record);
void getPresetBlockData_PostNet(const char* block, void* record, ai_int16 index);

// Paths of the two layouts: the frame and every bar.
constexpr int64_t kPOSTPathCount = 68;

}  // namespace quox
