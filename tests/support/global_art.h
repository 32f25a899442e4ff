// The global block's art work area as the page and the data merge hand it to a
// generation, for tests that drive the families' generations directly: the barcode
// to replace, the long text and work buffer, the tag record of a code (the data
// merge's record with merge flag 1, else its kind's page record), the group made
// kept in the block.
#pragma once

#include "foundation/art_builder.h"
#include "foundation/quox_globals.h"
#include "foundation/symbology_table.h"

namespace quox::test {

inline const void* globalTagRecord(int16_t symbologyCode, int mergeFlag) {
  if (!g) return nullptr;
  if (mergeFlag == 1) return g->mergeBCParams;
  const int16_t panelKind = panelKindOfSymbologyCode(symbologyCode);
  return panelKind < 0 || panelKind >= kBarcodeKindCount ? nullptr : g->paramsSlots[panelKind];
}

// The area in the global block; an empty one (nothing read, nothing kept) without it.
inline ArtWorkArea globalArtArea() {
  if (!g) return {};
  return {&g->replaceBCArt, &g->liveBCArt, &g->currentSymbologyCode, g->longOCRText, g->textBuffer4, globalTagRecord,
          false,        clearPublishedCode};
}

// The code the page shows: its last check's published texts.
inline MadeCode shownCode() { return madeFromComposed(publishedComposedCode(), {}); }

// Runs build(state) in the global block's area; 'PARM' without the block.
template <class Build>
ASErr buildOnGlobalArt(int16_t symbologyCode, int mergeFlag, Build&& build) {
  if (!g) return kBadParameterErr;
  return buildInArea(globalArtArea(), symbologyCode, mergeFlag, build);
}

// A kind's generation of a made code in the global block's area; 'PARM' without the block.
inline MadeGroup genBarcodeOnGlobalArt(const SymbologyKind& kind, int16_t symbologyCode, void* record,
                                       const MadeCode& code, const AIRealMatrix& matrix, int mergeFlag) {
  if (!g) return {kBadParameterErr, nullptr};
  return genBarcodeInArea(globalArtArea(), kind, symbologyCode, record, code, matrix, mergeFlag);
}

// The builder for one filled PI in the global block's area, drawing the block's current
// code; 'PARM' without the block.
inline ASErr transAIObjectsOnGlobalArt(const Params_MakeupBC* request, PI* pi, int mergeFlag) {
  return buildOnGlobalArt(g ? g->currentSymbologyCode : int16_t(-1), mergeFlag,
                          [&](ArtBuildState& state) { return transAIObjectsWith(request, pi, mergeFlag, &state); });
}

}  // namespace quox::test
