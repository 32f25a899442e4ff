// Foundation services of the Data Matrix and PDF417 kinds.
#include "symbologies/matrix2d/dm_pdf417_host.h"

#include "foundation/art_builder.h"
#include "foundation/ocr_font.h"
#include "foundation/placement.h"
#include "foundation/quox_globals.h"

namespace quox {

void defaultFont_2D(_OCRFontInfo_* font) {
  font->fontFace[0] = 0;
  font->fontFormat = -1;
  setDefaultFont(font, 1.75, false);
}

TextFont2D textFont_2D(const _OCRFontInfo_& font) {
  _OCRFontInfo_ copy = font;
  setupAIFontListIndexFromTheFace(&copy);
  TextFont2D t;
  t.fontIndex = copy.fontIndex;
  t.metrics.size = copy.fontSize;
  calcFontAscentAndDecentSize(&copy, &t.metrics.ascent, &t.metrics.descent);
  return t;
}

ASErr buildArt_2D(Params_MakeupBC* request, int64_t pathCount, bool textOn, const Layout2D& layout, int mergeFlag,
                  ArtBuildState& state) {
  PI pi;
  pi.pathCount = pathCount;
  pi.lastFullPath = 1;
  pi.textCount = textOn ? 1 : 0;
  ASErr err = setupBarcodePathInfo(&pi);
  if (!err) err = setupTextsInfo(&pi);
  if (!err) err = layout(&pi);
  if (!err) err = transAIObjectsWith(request, &pi, mergeFlag, &state);
  releaseBarcodePathInfo(&pi);
  releaseTextInfo(&pi);
  return err;
}

ASErr placement_2D(AIArtHandle location, int16_t symbologyCode, AIRealMatrix* matrix) {
  if (location && getLocateAngleOfBarcodeFrame(location, matrix, symbologyCode) == kNoErr) return kNoErr;
  return getOutputLocation(nullptr, matrix);
}

}  // namespace quox
