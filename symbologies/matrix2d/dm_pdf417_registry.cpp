// The Data Matrix and PDF417 rows of the symbology table: the typed operations behind the
// table's untyped record pointers.
#include "symbologies/matrix2d/dm_pdf417_registry.h"

#include "foundation/art_builder.h"
#include "foundation/symbology_table.h"
#include "symbologies/matrix2d/dm_kind.h"
#include "symbologies/matrix2d/pdf417_kind.h"

namespace quox {

namespace {

// One set of adapters per record type: R the record, K the kind's operations.
template <class R>
struct Ops2D;

template <>
struct Ops2D<_Params_DataMatrix_> {
  using R = _Params_DataMatrix_;
  static constexpr BarcodeKind kKind = BarcodeKind::DataMatrix;
  static ASErr setup(R* r) { return setupDefaultParms_DataMatrix(r); }
  using Code = DataMatrixCode;
  static Code makeup(R* r) { return makeupCode_DataMatrix(r); }
  static void size(const R* r, double* w, double* h) { calcFullSize_DataMatrix(r, w, h); }
  static ASErr gen(R* r, const Code& c, const AIRealMatrix* m, int f, ArtBuildState& s) {
    return genBarcodeWith_DataMatrix(r, c, m, f, s);
  }
  static ASErr generate(R* r, AIArtHandle a) { return generateBarcode_DataMatrix(r, a); }
  static ASErr setTags(AIArtHandle a, const R* r) { return setTagParams_DataMatrix(a, r); }
  static ASErr getTags(AIArtHandle a, R* r, bool d) { return getTagParams_DataMatrix(a, r, d); }
  static void setBlock(char* b, const R* r) { setPresetBlockData_DataMatrix(b, r); }
  static void getBlock(const char* b, R* r, ai_int16 i) { getPresetBlockData_DataMatrix(b, r, i); }
};

template <>
struct Ops2D<_Params_PDF417_> {
  using R = _Params_PDF417_;
  static constexpr BarcodeKind kKind = BarcodeKind::PDF417;
  static ASErr setup(R* r) { return setupDefaultParms_PDF417(r); }
  using Code = PDF417Code;
  static Code makeup(R* r) { return makeupCode_PDF417(r); }
  static void size(const R* r, double* w, double* h) { calcFullSize_PDF417(r, w, h); }
  static ASErr gen(R* r, const Code& c, const AIRealMatrix* m, int f, ArtBuildState& s) {
    return genBarcodeWith_PDF417(r, c, m, f, s);
  }
  static ASErr generate(R* r, AIArtHandle a) { return generateBarcode_PDF417(r, a); }
  static ASErr setTags(AIArtHandle a, const R* r) { return setTagParams_PDF417(a, r); }
  static ASErr getTags(AIArtHandle a, R* r, bool d) { return getTagParams_PDF417(a, r, d); }
  static void setBlock(char* b, const R* r) { setPresetBlockData_PDF417(b, r); }
  static void getBlock(const char* b, R* r, ai_int16 i) { getPresetBlockData_PDF417(b, r, i); }
};

template <class R>
ASErr registerKind() {
  using K = Ops2D<R>;
  SymbologyOps ops;
  ops.recordSize = sizeof(R);
  ops.setupDefaultParms = [](void* r) { return K::setup(static_cast<R*>(r)); };
  ops.makeupCode = [](void* r) { return madeFromEncoded(K::makeup(static_cast<R*>(r))); };
  ops.calcFullWidth = [](const void* r) {
    double w = 0, h = 0;
    K::size(static_cast<const R*>(r), &w, &h);
    return w;
  };
  ops.genBarcode = [](void* r, const MadeCode& made, const AIRealMatrix& m, ArtBuildState& state) {
    const typename K::Code* code = made.detailAs<typename K::Code>();
    if (!code) return MadeGroup{kBadParameterErr, nullptr};
    return madeGroupOf(K::gen(static_cast<R*>(r), *code, &m, state.mergeFlag, state), state);
  };
  ops.generateBarcode = [](void* r, AIArtHandle a) { return K::generate(static_cast<R*>(r), a); };
  ops.setTagParams = [](AIArtHandle a, const void* r) { return K::setTags(a, static_cast<const R*>(r)); };
  ops.getTagParams = [](AIArtHandle a, void* r, bool d) { return K::getTags(a, static_cast<R*>(r), d); };
  ops.setPresetBlockData = [](char* b, const void* r) { K::setBlock(b, static_cast<const R*>(r)); };
  ops.getPresetBlockData = [](const char* b, void* r, ai_int16 i) { K::getBlock(b, static_cast<R*>(r), i); };
  return setSymbologyOps(K::kKind, ops);
}

}  // namespace

ASErr registerDataMatrixPDF417Symbologies() {
  if (ASErr err = registerKind<_Params_DataMatrix_>()) return err;
  return registerKind<_Params_PDF417_>();
}

}  // namespace quox
