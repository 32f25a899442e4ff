// One-row linear kinds described once: a kind states what sets it apart (its
// record, table row, stored fields, symbol, text and make-up) in a LinearKindTraits,
// and LinearKindOps makes every module operation from it (kindOps<LinearKindOps<R, S>>()
// makes the kind's table row). The kind's module defines the few named operations its
// page and tests call as one-line forwarders.
#pragma once

#include "foundation/art_builder.h"
#include "foundation/made_code.h"
#include "foundation/symbology_table.h"
#include "symbologies/linear/linear_fields.h"
#include "symbologies/linear/linear_module.h"

namespace quox {

template <class R>
struct LinearKindTraits {
  BarcodeKind kind{};
  const FieldTable* fields = nullptr;
  const char* tagOrder = nullptr;    // tag keys in writing order
  const char* blockOrder = nullptr;  // preset keys in writing order
  const LinearTagPlan* tagPlan = nullptr;
  double blockFontHeight = 1.75;     // mm: the default font a reset preset block takes
  void (*factory)(R* record) = nullptr;
  ComposedCode (*makeup)(R* record, char* cdText) = nullptr;
  LinearSymbol (*symbol)(const R& record, const ComposedCode& code) = nullptr;
  // The text of the common layout; unused when `form` is the kind's own.
  LinearTextRequest (*text)(const R& record, const ComposedCode& code) = nullptr;
  // What a kind does its own way; null for the common step.
  LinearFrameParams (*frame)(const R& record) = nullptr;
  double (*fullWidth)(const R* record, const ComposedCode& code) = nullptr;
  ASErr (*form)(const R* record, const ComposedCode& code, PI* pi, const AIRealMatrix& matrix,
                bool oldOriginWithBearerbar) = nullptr;
  bool (*drawable)(const R& record) = nullptr;  // false: generation draws nothing
  // Tags read after the common ones (not on a data-only read).
  ASErr (*readMoreTags)(AIArtHandle art, R* record) = nullptr;
  void (*readBlock)(const char* block, R* record, ai_int16 index) = nullptr;
};

// The typed data as one text; per-character text (0) is not offered, so 0 centres like 2.
template <class R>
LinearTextRequest oneLineText(const R& r, const ComposedCode& code) {
  LinearTextRequest t;
  t.text = code.typed;
  t.align = r.textAlign == text_align::kPerCharacter ? text_align::kCentred : r.textAlign;
  t.font = &r.font;
  return t;
}

// The text of the kinds that show their start and stop characters on request.
template <class R>
LinearTextRequest startStopTextOf(const R& r, const ComposedCode& code) {
  return startStopText(code.typed, code.composed.size(), r.textAlign, r.showStartStop_f, &r.font);
}

// The module operations of a kind, from its table row; kindOps<LinearKindOps<R, S>>()
// makes the kind's row of the table from them.
template <class R, const LinearKindTraits<R>& S>
struct LinearKindOps {
  using Record = R;
  static const SymbologyKind& row() { return symbologyOf(S.kind); }
  static LinearFrameParams frame(const R& r) { return S.frame ? S.frame(r) : linearFrameParams(r); }

  static void factory(void* r) { S.factory(static_cast<R*>(r)); }
  static ASErr setup(R* r) { return setupLinearDefaults(r, &factory); }

  // The width and path count of a code the kind's make-up returned.
  static double fullWidth(const R* r, const ComposedCode& code) {
    if (S.fullWidth) return S.fullWidth(r, code);
    const LinearSymbol s = S.symbol(*r, code);
    return linearFullWidth(s.width() / kPointsPerMM, linearFrameParams(*r), r->heightKind);
  }
  static int64_t pathCount(const R* r, const ComposedCode& code) { return pathCountOf(*r, code); }
  static int64_t pathCountOf(const R& r, const ComposedCode& code) {
    return linearPathCount(frame(r), S.symbol(r, code));
  }
  static ASErr form(const R* r, const ComposedCode& code, PI* pi, const AIRealMatrix& matrix, bool oldOrigin) {
    if (S.form) return S.form(r, code, pi, matrix, oldOrigin);
    return formLinearSymbol(pi, frame(*r), S.symbol(*r, code), S.text(*r, code), matrix, oldOrigin);
  }

  // The code drawn at a matrix on an explicit art-build state.
  static ASErr genWith(void* record, const ComposedCode& code, const AIRealMatrix& matrix, int mergeFlag,
                       ArtBuildState& state) {
    const R* r = static_cast<const R*>(record);
    if (S.drawable && !S.drawable(*r)) return kNoErr;
    const int64_t texts = r->text_f ? static_cast<int64_t>(code.typed.size()) : 0;
    const LinearGenJob job{makeLinearRequest(*r), r, pathCountOf(*r, code), texts, &formThunk<R, form>};
    return genLinearBarcodeWith(job, code, matrix, mergeFlag, state);
  }
  static ASErr gen(R* r, const ComposedCode& code, const AIRealMatrix* matrix, int mergeFlag,
                   const ArtWorkArea& area) {
    return genLinearBarcode(r, code, row().symbologyCode, &genWith, *matrix, mergeFlag, area);
  }
  static ComposedCode recheck(void* r) { return S.makeup(static_cast<R*>(r), nullptr); }
  static MadeCode makeup(R* r) {
    char cdText[kCDTextSize] = {};
    ComposedCode code = S.makeup(r, cdText);
    return madeFromComposed(std::move(code), cdText);
  }
  static double width(const R* r, const MadeCode& made) { return fullWidth(r, made.code); }
  static MadeGroup gen(R* r, const MadeCode& code, const AIRealMatrix& matrix, ArtBuildState& state) {
    return madeGroupOf(genWith(r, code.code, matrix, state.mergeFlag, state), state);
  }
  static ASErr generate(R* r, AIArtHandle frameArt, const MadeCode& shown, const ArtWorkArea& area) {
    return generateLinearBarcode(r, frameArt, shown, area, row().symbologyCode, &recheck, &genWith);
  }

  static ASErr setTags(AIArtHandle art, const R* r) {
    return r ? writeLinearTags(art, r, &r->head, row(), *S.fields, S.tagOrder) : kNoErr;
  }
  static ASErr getTags(AIArtHandle art, R* r, bool dataOnly) {
    if (!r) return kNoErr;
    const ASErr err = readLinearTags(art, r, &r->head, row(), *S.fields, *S.tagPlan, dataOnly);
    if (!S.readMoreTags || dataOnly || (err && err != kDataTagMissingErr)) return err;
    const ASErr more = S.readMoreTags(art, r);
    return err ? err : more;
  }

  static void setBlock(char* block, const void* record) {
    const R* r = static_cast<const R*>(record);
    writeLinearBlock(block, r, &r->head, *S.fields, S.blockOrder);
  }
  static void getBlock(const char* block, void* record, ai_int16 index) {
    if (S.readBlock) return S.readBlock(block, static_cast<R*>(record), index);
    readLinearBlock(block, static_cast<R*>(record), *S.fields, S.blockOrder, index, S.blockFontHeight);
  }
};

}  // namespace quox
