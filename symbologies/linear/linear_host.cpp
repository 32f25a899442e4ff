// The foundation services of the linear kinds, over the global block.
#include "symbologies/linear/linear_host.h"

#include "foundation/art_builder.h"
#include "foundation/ocr_font.h"
#include "foundation/symbology_table.h"
#include "shell/quox_globals.h"

namespace quox {

void linearDefaultFont(_OCRFontInfo_* font, double heightMM) {
  font->fontFace[0] = 0;
  font->fontIndex = -1;
  font->fontFormat = -1;
  if (heightMM > 0) font->fontSize = textSizeForHeight(heightMM);
}

int16_t linearFontListIndex(const _OCRFontInfo_& font) { return font.fontIndex; }

ASErr linearTransAIObjects(const Params_MakeupBC* request, PI* pi, int mergeFlag) {
  if (!g) return kBadParameterErr;
  ArtBuildState state;
  state.currentSymbologyCode = g->currentSymbologyCode;
  state.replaceBCArt = g->replaceBCArt;
  state.liveBCArt = g->liveBCArt;
  state.longOCRText = g->longOCRText;
  const int16_t panelKind = panelKindOfSymbologyCode(g->currentSymbologyCode);
  if (mergeFlag == 1)
    state.tagRecord = g->mergeBCParams;
  else if (panelKind >= 0)
    state.tagRecord = g->paramsSlots[panelKind];
  ASErr err = transAIObjectsWith(request, pi, mergeFlag, &state);
  if (err == kNoErr) {
    g->replaceBCArt = state.replaceBCArt;
    g->liveBCArt = state.liveBCArt;
  }
  return err;
}

}  // namespace quox
