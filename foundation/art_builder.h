// The art builder: one filled PI becomes one coloured, overprinted, tagged group of
// host art, replacing the barcode it regenerates, with its location path selected.
#pragma once

#include "foundation/barcode_records.h"
#include "foundation/made_code.h"

namespace quox {

struct SymbologyKind;

// The current layer is hidden or locked.
constexpr ASErr kLayerNotEditableErr = MakeFourCC("NESS");

// What the builder reads and writes of the global block, passed explicitly.
struct ArtBuildState {
  int16_t currentSymbologyCode = -1;
  int mergeFlag = 0;                   // 1: a barcode of the data merge's template
  AIArtHandle replaceBCArt = nullptr;  // in: the group to replace; out: the new group
  AIArtHandle liveBCArt = nullptr;     // out: the new group
  const char* longOCRText = nullptr;   // the long human-readable text (65,536 bytes at most)
  const void* tagRecord = nullptr;     // the record the kind's tag writer stores
  // Work buffer of kTextBufferBytes for the UTF-16 characters of one text; null:
  // the builder uses its own.
  char* textBuffer = nullptr;
  // The preference "old origin with bearer bars": the one-row layouts with bearer bars
  // place their location frame as older versions did.
  bool oldOriginWithBearerbar = false;
};

// Copies the data-merge assignment tags from one barcode group to another; the
// data merge installs it (none: nothing is copied).
using AssignedTagsCopier = ASErr (*)(AIArtHandle from, AIArtHandle to);
void setAssignedTagsCopier(AssignedTagsCopier copier);

// Builds the group. On failure nothing of the new group stays in the document, the
// replaced barcode stays, and the state's art references keep their values.
ASErr transAIObjectsWith(const Params_MakeupBC* request, PI* pi, int mergeFlag, ArtBuildState* state);
// The same on the global block: reads currentSymbologyCode, replaceBCArt,
// longOCRText and textBuffer4, tags from mergeBCParams (mergeFlag 1) or the kind's
// panel record, and writes replaceBCArt and liveBCArt. 'PARM' without a block.
ASErr transAIObjects(Params_MakeupBC* request, PI* pi, int mergeFlag);

// The state a generation for the page or the data merge builds on: the global
// block's art to replace, texts and work buffer, and the tag record of the code's
// panel record (mergeBCParams with mergeFlag 1), and the bearer-origin preference
// through the reader the shell installs. Records the code as the block's current
// one. Needs the block.
ArtBuildState globalArtBuildState(int16_t symbologyCode, int mergeFlag);
// The group a generation made (or the art it keeps replacing) back into the block.
void keepBuiltArt(const ArtBuildState& state);
// What a generation on `state` made: its status and, when it succeeded, the new group.
inline MadeGroup madeGroupOf(ASErr err, const ArtBuildState& state) {
  return {err, err == kNoErr ? state.liveBCArt : nullptr};
}
// Whether the global block exists.
bool globalBlockReady();
// Runs build(state) on the global block's state and keeps what it made there;
// 'PARM' without a block.
template <class Build>
ASErr buildOnGlobalArt(int16_t symbologyCode, int mergeFlag, Build&& build) {
  if (!globalBlockReady()) return kBadParameterErr;
  ArtBuildState state = globalArtBuildState(symbologyCode, mergeFlag);
  const ASErr err = build(state);
  keepBuiltArt(state);
  return err;
}

// A kind's generation of a made code at `matrix` on the global block's art state,
// which keeps the group made (liveBCArt, replaceBCArt); for the page and the data merge,
// which own the block. 'PARM' without a block or without the kind's operation.
MadeGroup genBarcodeOnGlobalArt(const SymbologyKind& kind, int16_t symbologyCode, void* record, const MadeCode& code,
                                const AIRealMatrix& matrix, int mergeFlag);

// The colour a slot paints with: its stored colour (named colours found again by
// name) when colorSW is set, else grey at grayScale.
AIColor slotPaintColor(const _BARCODE_COLOR_& slot);
// White in the kind of the colour it stands in for: RGB, CMYK, else grey 0.
AIColor whiteFor(const AIColor& color);
// Whether a painted colour overprints, by the document colour model.
bool overprintFor(bool option, int16_t colorModel, const AIColor& painted);

}  // namespace quox
