// Foundation services of the Data Matrix and PDF417 kinds.
#include "symbologies/matrix2d/dm_pdf417_host.h"

#include "foundation/art_builder.h"
#include "foundation/ocr_font.h"
#include "foundation/placement.h"
#include "foundation/symbology_table.h"
#include "shell/quox_globals.h"

namespace quox {

void defaultFont_2D(_OCRFontInfo_* font) {
  font->fontFace[0] = 0;
  font->fontFormat = -1;
  font->fontIndex = -1;
  font->fontSize = textSizeForHeight(1.75);
}

TextFont2D textFont_2D(const _OCRFontInfo_& font) {
  TextFont2D t;
  t.fontIndex = font.fontIndex;
  t.metrics.size = font.fontSize;
  t.metrics.ascent = font.fontSize * kOCRBAscentRatio;
  t.metrics.descent = font.fontSize * kOCRBDescentRatio;
  return t;
}

ASErr transAIObjects_2D(Params_MakeupBC* request, PI* pi, int mergeFlag) {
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
  const ASErr err = transAIObjectsWith(request, pi, mergeFlag, &state);
  g->replaceBCArt = state.replaceBCArt;
  g->liveBCArt = state.liveBCArt;
  return err;
}

ASErr buildArt_2D(Params_MakeupBC* request, int64_t pathCount, bool textOn, Layout2D layout, void* record,
                  const AIRealMatrix* matrix, int16_t symbologyCode, int mergeFlag) {
  PI pi;
  pi.pathCount = pathCount;
  pi.lastFullPath = 1;
  pi.textCount = textOn ? 1 : 0;
  ASErr err = setupBarcodePathInfo(&pi);
  if (!err) err = setupTextsInfo(&pi);
  if (!err) err = layout(record, &pi, matrix);
  if (!err) {
    if (g) g->currentSymbologyCode = symbologyCode;
    err = transAIObjects_2D(request, &pi, mergeFlag);
  }
  releaseBarcodePathInfo(&pi);
  releaseTextInfo(&pi);
  return err;
}

ASErr placement_2D(AIArtHandle location, int16_t symbologyCode, AIRealMatrix* matrix) {
  if (location && getLocateAngleOfBarcodeFrame(location, matrix, symbologyCode) == kNoErr) return kNoErr;
  return getOutputLocation(nullptr, matrix);
}

}  // namespace quox
