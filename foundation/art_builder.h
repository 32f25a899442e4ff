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

// Where a generation's art state comes from and where what it made is kept: the work
// area of the caller that owns it (the page's and the data merge's lie in the global
// block), handed down explicitly.
struct ArtWorkArea {
  AIArtHandle* replaceBCArt = nullptr;       // the group to replace; takes the new group
  AIArtHandle* liveBCArt = nullptr;          // takes the new group
  int16_t* currentSymbologyCode = nullptr;   // takes the code a generation draws
  const char* longOCRText = nullptr;         // the long human-readable text
  char* textBuffer = nullptr;                // UTF-16 work buffer of kTextBufferBytes; null: the builder's own
  // The record whose settings the new group's tags store, by the code drawn and the
  // merge flag (1: the data merge's template record).
  const void* (*tagRecord)(int16_t symbologyCode, int mergeFlag) = nullptr;
  // The preference "old origin with bearer bars", which the caller reads from the
  // plug-in's preferences record.
  bool oldOriginWithBearerbar = false;
  // Told when a regeneration in place finds that the record's data no longer make a code:
  // the page then stops showing its last code. Null: nothing to tell (the data merge).
  void (*codeGone)() = nullptr;
};

// Tells the area's owner that the record no longer makes a code.
inline void tellCodeGone(const ArtWorkArea& area) {
  if (area.codeGone) area.codeGone();
}

// The state a generation of a code builds on in an area (the code recorded as its current one).
ArtBuildState artBuildStateIn(const ArtWorkArea& area, int16_t symbologyCode, int mergeFlag);
// The group a generation made (or the art it keeps replacing) back into the area.
void keepBuiltArt(const ArtWorkArea& area, const ArtBuildState& state);
// What a generation on `state` made: its status and, when it succeeded, the new group.
inline MadeGroup madeGroupOf(ASErr err, const ArtBuildState& state) {
  return {err, err == kNoErr ? state.liveBCArt : nullptr};
}
// Runs build(state) on the area's state for a code and keeps what it made in the area.
template <class Build>
ASErr buildInArea(const ArtWorkArea& area, int16_t symbologyCode, int mergeFlag, Build&& build) {
  ArtBuildState state = artBuildStateIn(area, symbologyCode, mergeFlag);
  const ASErr err = build(state);
  keepBuiltArt(area, state);
  return err;
}
// A kind's generation of a made code at `matrix` in an area, which keeps the group made.
// 'PARM' without the kind's operation.
MadeGroup genBarcodeInArea(const ArtWorkArea& area, const SymbologyKind& kind, int16_t symbologyCode, void* record,
                           const MadeCode& code, const AIRealMatrix& matrix, int mergeFlag);

// The colour a slot paints with: its stored colour (named colours found again by
// name) when colorSW is set, else grey at grayScale.
AIColor slotPaintColor(const _BARCODE_COLOR_& slot);
// White in the kind of the colour it stands in for: RGB, CMYK, else grey 0.
AIColor whiteFor(const AIColor& color);
// Whether a painted colour overprints, by the document colour model.
bool overprintFor(bool option, int16_t colorModel, const AIColor& painted);

}  // namespace quox
