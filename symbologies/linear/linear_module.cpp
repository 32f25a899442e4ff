// The make-up's end, set-up and generation drivers of the linear kinds.
#include "symbologies/linear/linear_module.h"

#include <algorithm>
#include <cstring>

#include "foundation/art_builder.h"
#include "foundation/bc_colors.h"
#include "foundation/placement.h"
#include "foundation/preset_store.h"

namespace quox {
void setCDText(char* cdText, std::string_view text) {
  if (cdText) setCStr(std::span(cdText, kCDTextSize), text);
}

ComposedCode finishLinearCheck(bool ok, CheckResult&& r, char* cdText) {
  publishDataReport(r.report);
  setCDText(cdText, r.cdText);
  if (!ok) r.composedCodeStr.clear();
  return fittedCode(std::move(r.typedDataStr), std::move(r.typedAddonStr), std::move(r.composedCodeStr));
}

LinearSymbol symbolFromCodes(const std::vector<int>& codes, std::initializer_list<double> sizeMM) {
  LinearSymbol s;
  s.widths.reserve(codes.size());
  for (int c : codes)
    s.widths.push_back(c >= 0 && static_cast<size_t>(c) < sizeMM.size() ? mmToPt(sizeMM.begin()[c]) : 0);
  return s;
}

void addCharacterSpans(LinearSymbol& s, size_t first, size_t elements, size_t stride, size_t count) {
  double x = 0;
  size_t e = 0;
  for (size_t i = 0; i < count; ++i) {
    const size_t from = first + i * stride;
    for (; e < from && e < s.widths.size(); ++e) x += s.widths[e];
    double w = 0;
    for (size_t k = from; k < from + elements && k < s.widths.size(); ++k) w += s.widths[k];
    s.spans.push_back({x, w});
  }
}

LinearTextRequest startStopText(std::string_view typed, size_t composedLength, int16_t textAlign, bool showStartStop,
                                const _OCRFontInfo_* font) {
  LinearTextRequest t;
  t.font = font;
  t.text = typed;
  t.align = textAlign == text_align::kPerCharacter && typed.size() != composedLength ? text_align::kCentred : textAlign;
  if (t.align == text_align::kPerCharacter)
    t.hideEnds = !showStartStop;
  else if (!showStartStop)
    t.text = typed.size() >= 2 ? typed.substr(1, typed.size() - 2) : std::string_view();
  return t;
}

void resetLinearHead(_BARCODE_COMMON_DATA_* head, const char* presetFile, const char* oldPresetFile) {
  initBCColor(head->colors);
  setCStr(head->presetFileName, presetFile);
  setCStr(head->oldPresetFileName, oldPresetFile);
}

ASErr setupLinearDefaults(void* record, void (*factory)(void* record)) {
  if (readPresetData(record, -1) == kNoErr) return kNoErr;
  factory(record);
  return newPresetFile(record);
}

ASErr formLinearSymbol(PI* pi, const LinearFrameParams& p, const LinearSymbol& s, const LinearTextRequest& t,
                       const AIRealMatrix& matrix, bool oldOriginWithBearerbar) {
  const LinearFrame f = makeLinearFrame(p, s.width());
  const bool texts = pi->texts && pi->textCount > 0;
  placeLinearPaths(pi, f, s, texts);
  if (texts) placeLinearTexts(pi, f, s, t);
  finishLinearFrame(pi, f, p, matrix, oldOriginWithBearerbar);
  return kNoErr;
}

ASErr genLinearBarcodeWith(const LinearGenJob& job, const ComposedCode& code, const AIRealMatrix& matrix,
                           int mergeFlag, ArtBuildState& state) {
  PI pi;
  pi.pathCount = job.pathCount;
  pi.textCount = job.textCount;
  ASErr err = setupBarcodePathInfo(&pi);
  if (!err && job.textCount > 0) err = setupTextsInfo(&pi);
  if (!err) err = job.form(job.record, code, &pi, matrix, state.oldOriginWithBearerbar);
  if (!err) err = transAIObjectsWith(&job.request, &pi, mergeFlag, &state);
  releaseTextInfo(&pi);
  releaseBarcodePathInfo(&pi);
  return err;
}

ASErr genLinearBarcode(void* record, const ComposedCode& code, int16_t symbologyCode, LinearGenWithFn gen,
                       const AIRealMatrix& matrix, int mergeFlag, const ArtWorkArea& area) {
  return buildInArea(area, symbologyCode, mergeFlag,
                          [&](ArtBuildState& state) { return gen(record, code, matrix, mergeFlag, state); });
}

ASErr generateLinearBarcode(void* record, AIArtHandle frameArt, const MadeCode& shown, const ArtWorkArea& area,
                            int16_t symbologyCode, LinearMakeupFn makeup, LinearGenWithFn gen) {
  if (!shown.ready) return kNoErr;
  AIRealMatrix matrix;
  if (!frameArt || getLocateAngleOfBarcodeFrame(frameArt, &matrix, symbologyCode) != kNoErr)
    if (ASErr err = getOutputLocation(nullptr, &matrix)) return err;
  const ComposedCode code = makeup(record);
  if (!code) {
    tellCodeGone(area);  // the data no longer make a code
    return kInvalidDataErr;
  }
  return buildInArea(area, symbologyCode, 0,
                          [&](ArtBuildState& state) { return gen(record, code, matrix, 0, state); });
}

}  // namespace quox
