// The module frame the linear kinds share: the global validation strings, the
// check text, the art request, factory set-up through the preset store, and the
// generate-at-a-matrix and generate-in-place drivers.
#pragma once

#include "foundation/quox_globals.h"

#include <initializer_list>
#include <string_view>
#include <vector>

#include "foundation/barcode_records.h"
#include "foundation/pstring.h"
#include "symbologies/linear/linear_common.h"
#include "symbologies/linear/linear_frame.h"
#include "symbologies/linear/linear_host.h"

namespace quox {

// Room of a check text: Code 93 shows up to "(%)(%)", Code 128 "%3ld".
constexpr size_t kCDTextSize = 8;

// cdText := text, cut to kCDTextSize - 1 bytes and terminated; null is allowed.
void setCDText(char* cdText, std::string_view text);
// The three global strings := the check's result (each at most 255 bytes).
void publishCheckResult(const CheckResult& r);
void clearComposedCode();
std::string_view typedDataText();
std::string_view composedCodeText();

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
// and mapping. Always 0.
ASErr formLinearSymbol(PI* pi, const LinearFrameParams& p, const LinearSymbol& s, const LinearTextRequest& t,
                       const AIRealMatrix& matrix);

// Generation at a matrix: lists sized, layout, symbology code, art builder; the
// lists are released on every way out.
using LinearFormFn = ASErr (*)(const void* record, PI* pi, const AIRealMatrix& matrix);
ASErr genLinearBarcode(const Params_MakeupBC& request, const void* record, int64_t pathCount, bool text_f,
                       int16_t symbologyCode, LinearFormFn form, const AIRealMatrix& matrix, int mergeFlag);
// The same with a text count of the kind's own (0: no text records).
ASErr genLinearBarcodeWithTexts(const Params_MakeupBC& request, const void* record, int64_t pathCount,
                                int64_t textCount, int16_t symbologyCode, LinearFormFn form,
                                const AIRealMatrix& matrix, int mergeFlag);
// Generation in place: nothing when no data is ready, the placement of the old
// barcode (or a new one), the data checked again (-1 when it fails), then gen.
using LinearRecheckFn = bool (*)(void* record);
using LinearGenFn = ASErr (*)(void* record, const AIRealMatrix* matrix, int mergeFlag);
ASErr generateLinearBarcode(void* record, AIArtHandle frameArt, int16_t symbologyCode, LinearRecheckFn recheck,
                            LinearGenFn gen);

// Untyped forms of a kind's typed operations, for the drivers above.
template <class R, ASErr (*Form)(const R*, PI*, const AIRealMatrix&)>
ASErr formThunk(const void* r, PI* pi, const AIRealMatrix& m) {
  return Form(static_cast<const R*>(r), pi, m);
}
template <class R, bool (*Makeup)(R*, char*)>
bool recheckThunk(void* r) {
  return Makeup(static_cast<R*>(r), nullptr);
}
template <class R, ASErr (*Gen)(R*, const AIRealMatrix*, int)>
ASErr genThunk(void* r, const AIRealMatrix* m, int mergeFlag) {
  return Gen(static_cast<R*>(r), m, mergeFlag);
}


}  // namespace quox
