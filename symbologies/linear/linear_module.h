// The module frame the linear kinds share: the make-up's end (the code and the
// check text), the art request, factory set-up through the preset store, and the
// generate-at-a-matrix and generate-in-place drivers.
#pragma once


#include <initializer_list>
#include <string_view>
#include <type_traits>
#include <vector>

#include "foundation/art_builder.h"
#include "foundation/barcode_records.h"
#include "foundation/composed_code.h"
#include "foundation/pstring.h"
#include "symbologies/linear/linear_common.h"
#include "symbologies/linear/linear_frame.h"
#include "symbologies/linear/linear_host.h"

namespace quox {

// Room of a check text: Code 93 shows up to "(%)(%)", Code 128 "%3ld".
constexpr size_t kCDTextSize = 8;

// cdText := text, cut to kCDTextSize - 1 bytes and terminated; null is allowed.
void setCDText(char* cdText, std::string_view text);
// A kind's make-up end: the check text set and the code returned, its texts cut as
// the page keeps them; when the check failed, the typed texts stay (the page shows
// them) and the composed code is empty (not ready).
ComposedCode finishLinearCheck(bool ok, CheckResult&& r, char* cdText);

// The art request every linear kind fills the same way from its record.
template <class R>
Params_MakeupBC makeLinearRequest(const R& r) {
  Params_MakeupBC mk;
  mk.art = r.art;
  mk.frameOpaque_f = r.frameOpaque_f;
  mk.frameOpacity = r.frameOpacity;
  mk.text_f = r.text_f;
  mk.outlineText_f = r.outlineText_f;
  mk.symbolReverse_f = r.symbolReverse_f;
  mk.barOverprint_f = r.barOverprint_f;
  mk.textOverprint_f = r.textOverprint_f;
  mk.roundCap_f = 0;  // round bar ends come from the layout itself
  mk.sameColor_f = r.head.sameColor_f;
  for (int i = 0; i < kBCColorSlotCount; ++i) mk.colors[i] = r.head.colors[i];
  return mk;
}

// The frame quantities of a record with the common field names.
template <class R>
LinearFrameParams linearFrameParams(const R& r) {
  LinearFrameParams p;
  p.leftMargin = r.leftMargin;
  p.rightMargin = r.rightMargin;
  p.topMargin = r.topMargin;
  p.bottomMargin = r.bottomMargin;
  p.dataBarHeight = r.dataBarHeight;
  p.bearerBarStyle = r.bearerBarStyle;
  p.bearerBarWidth = r.bearerBarWidth;
  p.baseLinePos = r.baseLinePos;
  p.scale = r.scale;
  p.widthAdjust = r.widthAdjust;
  p.roundCap = r.roundCap_f != 0;
  p.tracking = r.tracking;
  p.tHScale = r.tHScale;
  return p;
}

// A symbol from a kind's element codes (its widths function called with small
// distinct numbers): size[code] is the element's width in millimetres.
LinearSymbol symbolFromCodes(const std::vector<int>& codes, std::initializer_list<double> sizeMM);
// Spans of `count` characters for the per-character text: character i covers the
// elements first + i * stride .. + elements.
void addCharacterSpans(LinearSymbol& s, size_t first, size_t elements, size_t stride, size_t count);
// The text of the kinds that show start and stop characters on request: per
// character (0) only when every character is encoded, start and stop hidden
// unless shown; else one text, without its ends unless shown.
LinearTextRequest startStopText(std::string_view typed, size_t composedLength, int16_t textAlign, bool showStartStop,
                                const _OCRFontInfo_* font);

// The head's colours := their defaults; its preset file names := the kind's.
void resetLinearHead(_BARCODE_COMMON_DATA_* head, const char* presetFile, const char* oldPresetFile);
// A record's factory values: the head kept, every field its default, the sample
// data, the default font for text fontHeight mm high, the head reset.
template <class R>
void resetLinearRecord(R* r, std::string_view sample, double fontHeight, const char* presetFile,
                       const char* oldPresetFile) {
  const _BARCODE_COMMON_DATA_ head = r->head;
  *r = R{};
  r->head = head;
  setPStr(r->data, sample);
  linearDefaultFont(&r->font, fontHeight);
  resetLinearHead(&r->head, presetFile, oldPresetFile);
}

// "Last Setting" of the record's preset file, else factory values and a new file.
ASErr setupLinearDefaults(void* record, void (*factory)(void* record));

// Lays a whole frame-kind symbol out: paths, texts (when allocated), origin rule
// (unless the older origin is preferred) and mapping. Always 0.
ASErr formLinearSymbol(PI* pi, const LinearFrameParams& p, const LinearSymbol& s, const LinearTextRequest& t,
                       const AIRealMatrix& matrix, bool oldOriginWithBearerbar);

// Generation of a composed code at a matrix on an explicit art-build state: lists
// sized, the layout, the art builder (the made group in the state); the lists are
// released on every way out. textCount 0: no text records. The layout takes the
// state's bearer-origin preference.
using LinearFormFn = ASErr (*)(const void* record, const ComposedCode& code, PI* pi, const AIRealMatrix& matrix,
                               bool oldOriginWithBearerbar);
struct LinearGenJob {
  Params_MakeupBC request;
  const void* record = nullptr;
  int64_t pathCount = 0;
  int64_t textCount = 0;
  LinearFormFn form = nullptr;
};
ASErr genLinearBarcodeWith(const LinearGenJob& job, const ComposedCode& code, const AIRealMatrix& matrix,
                           int mergeFlag, ArtBuildState& state);

// A kind's generation of a code on a state, and its make-up, untyped.
using LinearGenWithFn = ASErr (*)(void* record, const ComposedCode& code, const AIRealMatrix& matrix, int mergeFlag,
                                  ArtBuildState& state);
using LinearMakeupFn = ComposedCode (*)(void* record);
// Generation of a code at a matrix in the caller's art work area.
ASErr genLinearBarcode(void* record, const ComposedCode& code, int16_t symbologyCode, LinearGenWithFn gen,
                       const AIRealMatrix& matrix, int mergeFlag, const ArtWorkArea& area);
// Generation in place: nothing while the code the caller shows is not ready, the
// placement of the old barcode (or a new one), the data checked again (-1 when it
// fails), then the code generated in the caller's art work area.
ASErr generateLinearBarcode(void* record, AIArtHandle frameArt, const MadeCode& shown, const ArtWorkArea& area,
                            int16_t symbologyCode, LinearMakeupFn makeup, LinearGenWithFn gen);

// Untyped forms of a kind's typed operations, for the drivers above. A layout
// without bearer bars takes no bearer-origin preference.
template <class R, auto Form>
ASErr formThunk(const void* r, const ComposedCode& code, PI* pi, const AIRealMatrix& m, bool oldOrigin) {
  if constexpr (std::is_invocable_v<decltype(Form), const R*, const ComposedCode&, PI*, const AIRealMatrix&, bool>)
    return Form(static_cast<const R*>(r), code, pi, m, oldOrigin);
  else
    return Form(static_cast<const R*>(r), code, pi, m);
}
template <class R, ComposedCode (*Makeup)(R*, char*)>
ComposedCode recheckThunk(void* r) {
  return Makeup(static_cast<R*>(r), nullptr);
}

}  // namespace quox
