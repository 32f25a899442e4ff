// The linear kinds as their registration makes them (kindOps<K>()): the one-row
// kinds' descriptions, which their modules define; the 2 of 5 kinds over their
// family's operations; and the kinds whose modules give the operations by name.
#pragma once

#include "foundation/kind_ops.h"
#include "symbologies/linear/codabar_module.h"
#include "symbologies/linear/code11_module.h"
#include "symbologies/linear/code128_module.h"
#include "symbologies/linear/code39_module.h"
#include "symbologies/linear/code93_module.h"
#include "symbologies/linear/itf_module.h"
#include "symbologies/linear/linear_kind.h"
#include "symbologies/linear/postal_module.h"
#include "symbologies/linear/tof_module.h"

namespace quox {

extern const LinearKindTraits<_Params_NW7_> kCodabarTraits;
extern const LinearKindTraits<_Params_CODE39_> kCode39Traits;
extern const LinearKindTraits<_Params_CODE11_> kCode11Traits;
extern const LinearKindTraits<_Params_CODE93_> kCode93Traits;
extern const LinearKindTraits<_Params_ITF_> kITFTraits;

// A make-up that writes its check text beside the code, as a made code.
inline MadeCode linearMadeCode(ComposedCode (*makeup)(void* record, char* cdText), void* record) {
  char cdText[kCDTextSize] = {};
  ComposedCode code = makeup(record, cdText);
  return madeFromComposed(std::move(code), cdText);
}

// One kind of the 2 of 5 family.
template <TOFKind T>
struct TofKindOps {
  using Record = _Params_TOF_;
  static void factory(void* r) { setFactoryParms_TOF(T, static_cast<Record*>(r)); }
  static ASErr setup(Record* r) { return setupLinearDefaults(r, &factory); }
  static MadeCode makeup(Record* r) {
    return linearMadeCode([](void* p, char* cd) { return makeupCode_TOF(T, static_cast<Record*>(p), cd); }, r);
  }
  static double width(const Record* r, const MadeCode& made) { return calcFullWidth_TOF(T, r, made.code); }
  static MadeGroup gen(Record* r, const MadeCode& code, const AIRealMatrix& matrix, ArtBuildState& state) {
    return madeGroupOf(genBarcodeWith_TOF(T, r, code.code, matrix, state.mergeFlag, state), state);
  }
  static ASErr generate(Record* r, AIArtHandle frameArt, const MadeCode& shown, const ArtWorkArea& area) {
    return generateBarcode_TOF(T, r, frameArt, shown, area);
  }
  static ASErr setTags(AIArtHandle art, const Record* r) { return setTagParams_TOF(T, art, r); }
  static ASErr getTags(AIArtHandle art, Record* r, bool dataOnly) { return getTagParams_TOF(T, art, r, dataOnly); }
  static void setBlock(char* block, const Record* r) { setPresetBlockData_TOF(T, block, r); }
  static void getBlock(const char* block, Record* r, ai_int16 index) { getPresetBlockData_TOF(T, block, r, index); }
};

// A kind whose module gives each operation by name, in the linear modules' shapes.
template <class R, ASErr (*Setup)(SPPluginRef, R*), ComposedCode (*Makeup)(R*, char*),
          double (*Width)(const R*, const ComposedCode&),
          ASErr (*GenWith)(R*, const ComposedCode&, const AIRealMatrix&, int, ArtBuildState&),
          ASErr (*Generate)(R*, AIArtHandle, const MadeCode&, const ArtWorkArea&), ASErr (*SetTags)(AIArtHandle, const R*),
          ASErr (*GetTags)(AIArtHandle, R*, bool), void (*SetBlock)(char*, const void*),
          void (*GetBlock)(const char*, void*, ai_int16)>
struct NamedLinearKindOps : NamedKindStorage<R, Generate, SetTags, GetTags, SetBlock, GetBlock> {
  static ASErr setup(R* r) { return Setup(nullptr, r); }
  static MadeCode makeup(R* r) {
    return linearMadeCode([](void* p, char* cd) { return Makeup(static_cast<R*>(p), cd); }, r);
  }
  static double width(const R* r, const MadeCode& made) { return Width(r, made.code); }
  static MadeGroup gen(R* r, const MadeCode& code, const AIRealMatrix& matrix, ArtBuildState& state) {
    return madeGroupOf(GenWith(r, code.code, matrix, state.mergeFlag, state), state);
  }
};

}  // namespace quox
