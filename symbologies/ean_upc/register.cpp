// The rows of the EAN/UPC family in the symbology table: each kind's operations adapted to the
// table's untyped record pointers.
#include "symbologies/ean_upc/register.h"

#include "foundation/art_builder.h"
#include "foundation/symbology_table.h"
#include "symbologies/ean_upc/book_frame.h"
#include "symbologies/ean_upc/ean_upc_frame.h"
#include "symbologies/ean_upc/magazine_frame.h"
#include "symbologies/ean_upc/jan13.h"
#include "symbologies/ean_upc/jan8.h"
#include "symbologies/ean_upc/upca.h"
#include "symbologies/ean_upc/upce.h"

namespace quox::ean_upc {

namespace {

using R = _Params_EANUPC_;

template <const EanUpcKindInfo& Info>
SymbologyOps eanUpcOps(bool (*includeCheckDigit)(const unsigned char*)) {
  SymbologyOps ops;
  ops.recordSize = sizeof(R);
  ops.setupDefaultParms = [](void* r) { return setupDefaultParmsEanUpc(Info, static_cast<R*>(r)); };
  ops.makeupCode = [](void* r) {
    char cdText[2] = {};
    ComposedCode code = makeupCodeEanUpc(Info, static_cast<R*>(r), cdText);
    return madeFromComposed(std::move(code), cdText);
  };
  ops.includeCheckDigit = includeCheckDigit;
  ops.calcFullWidth = [](const void* r) { return calcFullWidthEanUpc(Info, static_cast<const R*>(r)); };
  ops.genBarcode = [](void* r, const MadeCode& code, const AIRealMatrix& m, ArtBuildState& state) {
    return madeGroupOf(genEanUpcWith(Info, static_cast<R*>(r), code.code, &m, state.mergeFlag, state), state);
  };
  ops.generateBarcode = [](void* r, AIArtHandle frame) { return generateBarcodeEanUpc(Info, static_cast<R*>(r), frame); };
  ops.setTagParams = [](AIArtHandle art, const void* r) { return setTagParamsEanUpc(Info, art, static_cast<const R*>(r)); };
  ops.getTagParams = [](AIArtHandle art, void* r, bool dataOnly) {
    return getTagParamsEanUpc(Info, art, static_cast<R*>(r), dataOnly);
  };
  ops.setPresetBlockData = [](char* block, const void* r) { setPresetBlockDataEanUpc(block, static_cast<const R*>(r)); };
  ops.getPresetBlockData = [](const char* block, void* r, ai_int16 index) {
    getPresetBlockDataEanUpc(Info, block, static_cast<R*>(r), index);
  };
  return ops;
}

SymbologyOps bookOps() {
  using Bk = _Params_BOOK_;
  SymbologyOps ops;
  ops.recordSize = sizeof(Bk);
  ops.setupDefaultParms = [](void* r) { return setupDefaultParms_BOOK(nullptr, static_cast<Bk*>(r)); };
  ops.makeupCode = [](void* r) {
    char cd[11] = {}, part1[11] = {}, part2[11] = {};
    ComposedCode code = makeupCode_BOOK(static_cast<const Bk*>(r), cd, part1, part2);
    return madeFromComposed(std::move(code), cd);
  };
  ops.calcFullWidth = [](const void* r) {
    double width = 0, height = 0;
    calcFullSize_BOOK(static_cast<const Bk*>(r), &width, &height);
    return width;
  };
  ops.genBarcode = [](void* r, const MadeCode& code, const AIRealMatrix& m, ArtBuildState& state) {
    return madeGroupOf(genBookWith(static_cast<Bk*>(r), code.code, &m, state.mergeFlag, state), state);
  };
  ops.generateBarcode = [](void* r, AIArtHandle frame) { return generateBarcode_BOOK(static_cast<Bk*>(r), frame); };
  ops.setTagParams = [](AIArtHandle art, const void* r) { return setTagParams_BOOK(art, static_cast<const Bk*>(r)); };
  ops.getTagParams = [](AIArtHandle art, void* r, bool dataOnly) {
    return getTagParams_BOOK(art, static_cast<Bk*>(r), dataOnly);
  };
  ops.setPresetBlockData = setPresetBlockData_BOOK;
  ops.getPresetBlockData = getPresetBlockData_BOOK;
  return ops;
}

SymbologyOps magazineOps() {
  using Mz = _Params_MAGZ_;
  SymbologyOps ops;
  ops.recordSize = sizeof(Mz);
  ops.setupDefaultParms = [](void* r) { return setupDefaultParms_MAGZ(nullptr, static_cast<Mz*>(r)); };
  ops.makeupCode = [](void* r) {
    char cd[2] = {};
    ComposedCode code = makeupCode_MAGZ(static_cast<Mz*>(r), cd);
    return madeFromComposed(std::move(code), cd);
  };
  ops.calcFullWidth = [](const void* r) { return calcFullWidth_MAGZ(static_cast<const Mz*>(r)); };
  ops.genBarcode = [](void* r, const MadeCode& code, const AIRealMatrix& m, ArtBuildState& state) {
    return madeGroupOf(genMagzWith(static_cast<Mz*>(r), code.code, &m, state.mergeFlag, state), state);
  };
  ops.generateBarcode = [](void* r, AIArtHandle frame) { return generateBarcode_MAGZ(static_cast<Mz*>(r), frame); };
  ops.setTagParams = [](AIArtHandle art, const void* r) { return setTagParams_MAGZ(art, static_cast<const Mz*>(r)); };
  ops.getTagParams = [](AIArtHandle art, void* r, bool dataOnly) {
    return getTagParams_MAGZ(art, static_cast<Mz*>(r), dataOnly);
  };
  ops.setPresetBlockData = setPresetBlockData_MAGZ;
  ops.getPresetBlockData = getPresetBlockData_MAGZ;
  return ops;
}

}  // namespace

ASErr registerEanUpcSymbologies() {
  const SymbologyOps rows[] = {
      eanUpcOps<kJAN13Info>(includeCheckDigit_JAN13), eanUpcOps<kJAN8Info>(includeCheckDigit_JAN8),
      eanUpcOps<kUPCAInfo>(includeCheckDigit_UPCA), eanUpcOps<kUPCEInfo>(includeCheckDigit_UPCE)};
  const EanUpcKindInfo* infos[] = {&kJAN13Info, &kJAN8Info, &kUPCAInfo, &kUPCEInfo};
  for (int i = 0; i < 4; ++i)
    if (ASErr err = setSymbologyOps(infos[i]->panelKind, rows[i])) return err;
  if (ASErr err = setSymbologyOps(BarcodeKind::Book, bookOps())) return err;
  return setSymbologyOps(BarcodeKind::Magazine, magazineOps());
}

}  // namespace quox::ean_upc
