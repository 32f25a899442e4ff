// GS1 DataBar generation into art, live regeneration, and the three rows of the symbology table.
#include <cstring>

#include "foundation/art_builder.h"
#include "foundation/bc_colors.h"
#include "foundation/placement.h"
#include "foundation/kind_ops.h"
#include "foundation/symbology_table.h"
#include "foundation/quox_globals.h"
#include "symbologies/databar/composite.h"
#include "symbologies/databar/databar_params.h"

namespace quox {

namespace {

using FormFn = ASErr (*)(const _Params_RSS_*, const DataBarCode&, PI*, const AIRealMatrix*);
using MakeupFn = DataBarCode (*)(_Params_RSS_*, char*);

// The same constant goes to buildInArea when art is built and to getLocateAngleOfBarcodeFrame when
// it is looked up again, so a kind must use one value on both paths.
constexpr int16_t kCodeRSS14 = 25, kCodeRSSLim = 26, kCodeRSSExp = 27;
// Slots prepared before the drawing pass. makeTexts fills none, one or both, and layout then
// lowers pi.textCount to the number filled; joined texts, for example, need only the first slot.
constexpr int64_t kTextCount = 2;  // the linear text and the composite text

// Carries over appearance only, since sizes and placement are already worked into the paths by the
// layout. Round caps stay off because each bar is a stroked centre line, and round ends would make
// it longer than its row height.
Params_MakeupBC artRequest(const _Params_RSS_* r) {
  Params_MakeupBC mk;
  mk.art = r->art;
  mk.frameOpaque_f = r->frameOpaque_f;
  mk.frameOpacity = r->frameOpacity;
  mk.text_f = r->text_f;
  mk.outlineText_f = r->outlineText_f;
  mk.symbolReverse_f = r->symbolReverse_f;
  mk.barOverprint_f = r->barOverprint_f;
  mk.textOverprint_f = r->textOverprint_f;
  mk.roundCap_f = 0;
  mk.sameColor_f = r->head.sameColor_f;
  copyBCColor(r->head.colors, mk.colors);
  return mk;
}

// Lays a code out into exactly as many paths as the layout needs, then builds the
// art on an explicit state.
ASErr generateWith(const _Params_RSS_* r, const DataBarCode& code, const AIRealMatrix* matrix, int replace,
                   FormFn form, ArtBuildState& state) {
  Params_MakeupBC mk = artRequest(r);
  PI pi;
  // Without path records the canvas only advances its counter, which starts at 1 because path 0 is
  // the background, so 23 bars give a pathCount of 24. A code that yields no rows also fails here,
  // before any records are set up.
  if (ASErr err = form(r, code, &pi, matrix)) return err;  // counts the paths
  if (ASErr err = setupBarcodePathInfo(&pi)) return err;
  ASErr err = kNoErr;
  if (r->text_f) {
    // setupTextsInfo is given nothing but pi, so the count has to be in place before the call.
    pi.textCount = kTextCount;
    err = setupTextsInfo(&pi);
  }
  // This pass must produce the same bars as the counting pass: Canvas drops any bar whose index
  // reaches pathCount.
  if (!err) err = form(r, code, &pi, matrix);
  if (!err) err = transAIObjectsWith(&mk, &pi, replace, &state);
  // Errors from the text setup, the drawing and the art building are held in err rather than
  // returned at once, so that both releases run on each of those paths.
  releaseTextInfo(&pi);
  releaseBarcodePathInfo(&pi);
  return err;
}

// The record's code made up and drawn on the global block's art state (tagged from the
// kind's panel or merge record).
ASErr generate(_Params_RSS_* r, const AIRealMatrix* matrix, int replace, MakeupFn makeup, FormFn form,
               int16_t symbologyCode, const ArtWorkArea& area) {
  if (!r) return kBadParameterErr;
  const DataBarCode code = makeup(r, nullptr);
  // The lambda captures the local code by reference, so it may only run while buildInArea is still
  // active and must not be stored for later.
  return buildInArea(area, symbologyCode, replace, [&](ArtBuildState& state) {
    return generateWith(r, code, matrix, replace, form, state);
  });
}

ASErr regenerate(_Params_RSS_* r, AIArtHandle location, const MadeCode& shown, const ArtWorkArea& area,
                 int16_t symbologyCode, MakeupFn makeup, FormFn form) {
  // Having nothing to redraw is not an error: the caller gets kNoErr and no art is built.
  if (!r || !shown.ready) return kNoErr;  // no valid data ready
  AIRealMatrix m;
  // A null location skips the lookup through short-circuiting. That case and a failed lookup both
  // fall back to the output location, so m is set by one of the two calls before it is used.
  if (!location || getLocateAngleOfBarcodeFrame(location, &m, symbologyCode) != kNoErr)
    if (ASErr err = getOutputLocation(nullptr, &m)) return err;
  char cdText[4] = {};
  // The code is made afresh from the record; `shown` serves only as the readiness test above.
  const DataBarCode code = makeup(r, cdText);
  if (!code) {
    tellCodeGone(area);  // the data no longer make a code
    return -1;
  }
  // Replace is fixed at 0 here, while generate passes on its caller's value.
  return buildInArea(area, symbologyCode, 0,
                          [&](ArtBuildState& state) { return generateWith(r, code, &m, 0, form, state); });
}

// One DataBar kind for the kind table (kindOps): its typed operations.
template <ASErr (*Setup)(_Params_RSS_*), MakeupFn Makeup,
          double (*Width)(const _Params_RSS_*, double*), FormFn Form, ASErr (*Regen)(_Params_RSS_*, AIArtHandle, const MadeCode&, const ArtWorkArea&),
          ASErr (*SetTags)(AIArtHandle, const _Params_RSS_*), ASErr (*GetTags)(AIArtHandle, _Params_RSS_*, bool),
          void (*SetBlock)(char*, const _Params_RSS_*), void (*GetBlock)(const char*, _Params_RSS_*, ai_int16)>
struct DataBarKindOps : NamedKindStorage<_Params_RSS_, Regen, SetTags, GetTags, SetBlock, GetBlock> {
  using Record = _Params_RSS_;
  static ASErr setup(Record* r) { return Setup(r); }
  static MadeCode makeup(Record* r) {
    char cdText[4] = {};
    DataBarCode code = Makeup(r, cdText);
    // The ComposedCode part has to be read before the next line moves `code` into the detail; in
    // the other order it would be read from a moved-from object.
    MadeCode made = madeFromComposed(static_cast<const ComposedCode&>(code), cdText);
    made.detail = std::move(code);
    return made;
  }
  static double width(const Record* r) { return Width(r, nullptr); }
  // Draws the code that makeup stored in `made` instead of composing it again, so the art matches
  // what was made even if the record's data have changed since.
  static MadeGroup gen(Record* r, const MadeCode& made, const AIRealMatrix& m, ArtBuildState& state) {
    const DataBarCode* code = made.detailAs<DataBarCode>();
    // The detail is missing when `made` does not hold a DataBarCode; the layout cannot work
    // without one, so an error with a null group is returned.
    if (!code) return MadeGroup{kBadParameterErr, nullptr};
    return madeGroupOf(generateWith(r, *code, &m, state.mergeFlag, Form, state), state);
  }
};

}  // namespace

ASErr genBarcode_RSS14(_Params_RSS_* r, const AIRealMatrix* m, int replace, const ArtWorkArea& area) {
  return generate(r, m, replace, makeupCode_RSS14, formRSS14, kCodeRSS14, area);
}
ASErr genBarcode_RSSLim(_Params_RSS_* r, const AIRealMatrix* m, int replace, const ArtWorkArea& area) {
  return generate(r, m, replace, makeupCode_RSSLim, formRSSLim, kCodeRSSLim, area);
}
ASErr genBarcode_RSSExp(_Params_RSS_* r, const AIRealMatrix* m, int replace, const ArtWorkArea& area) {
  return generate(r, m, replace, makeupCode_RSSExp, formRSSExp, kCodeRSSExp, area);
}

// These wrappers also serve as the Regen arguments of DataBarKindOps, so their signature must stay
// in step with that template parameter. Makeup and form functions have the same types for all
// three kinds, so the compiler will not notice a mixed pair.
ASErr generateBarcode_RSS14(_Params_RSS_* r, AIArtHandle location, const MadeCode& shown, const ArtWorkArea& area) {
  return regenerate(r, location, shown, area, kCodeRSS14, makeupCode_RSS14, formRSS14);
}
ASErr generateBarcode_RSSLim(_Params_RSS_* r, AIArtHandle location, const MadeCode& shown, const ArtWorkArea& area) {
  return regenerate(r, location, shown, area, kCodeRSSLim, makeupCode_RSSLim, formRSSLim);
}
ASErr generateBarcode_RSSExp(_Params_RSS_* r, AIArtHandle location, const MadeCode& shown, const ArtWorkArea& area) {
  return regenerate(r, location, shown, area, kCodeRSSExp, makeupCode_RSSExp, formRSSExp);
}

ASErr registerDataBarSymbologies() {
  using Type1 = DataBarKindOps<setupDefaultParms_RSS14, makeupCode_RSS14, calcFullWidth_RSS14, formRSS14,
                               generateBarcode_RSS14, setTagParams_RSS14, getTagParams_RSS14,
                               setPresetBlockData_RSS14, getPresetBlockData_RSS14>;
  using Limited = DataBarKindOps<setupDefaultParms_RSSLim, makeupCode_RSSLim, calcFullWidth_RSSLim, formRSSLim,
                                 generateBarcode_RSSLim, setTagParams_RSSLim, getTagParams_RSSLim,
                                 setPresetBlockData_RSSLim, getPresetBlockData_RSSLim>;
  using Expanded = DataBarKindOps<setupDefaultParms_RSSExp, makeupCode_RSSExp, calcFullWidth_RSSExp, formRSSExp,
                                  generateBarcode_RSSExp, setTagParams_RSSExp, getTagParams_RSSExp,
                                  setPresetBlockData_RSSExp, getPresetBlockData_RSSExp>;
  // The composite encoder's powers table is set up at first use, with the family's kinds.
  addFamilyFirstUse(static_cast<void (*)()>(initCCA));
  // Registration stops at the first error, and kinds registered before it are not withdrawn here.
  if (ASErr err = setSymbologyOps(BarcodeKind::DataBar, kindOps<Type1>())) return err;
  if (ASErr err = setSymbologyOps(BarcodeKind::DataBarLimited, kindOps<Limited>())) return err;
  return setSymbologyOps(BarcodeKind::DataBarExpanded, kindOps<Expanded>());
}

}  // namespace quox
