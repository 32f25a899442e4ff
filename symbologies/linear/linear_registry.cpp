// The linear kinds' rows of the symbology table, filled from their modules.
#include "symbologies/linear/linear_registry.h"

#include "foundation/art_builder.h"
#include "foundation/symbology_table.h"
#include "symbologies/linear/codabar_module.h"
#include "symbologies/linear/code11_module.h"
#include "symbologies/linear/code128.h"
#include "symbologies/linear/code128_module.h"
#include "symbologies/linear/code39_module.h"
#include "symbologies/linear/code93_module.h"
#include "symbologies/linear/itf_module.h"
#include "symbologies/linear/tof_module.h"
#include "symbologies/linear/linear_module.h"
#include "symbologies/linear/postal_module.h"

namespace quox {
namespace {

// The table's untyped operations over a kind's typed ones.
template <class R, ASErr (*Setup)(SPPluginRef, R*), ComposedCode (*Makeup)(R*, char*), double (*Width)(const R*),
          ASErr (*GenWith)(R*, const ComposedCode&, const AIRealMatrix&, int, ArtBuildState&),
          ASErr (*Generate)(R*, AIArtHandle),
          ASErr (*SetTags)(AIArtHandle, const R*), ASErr (*GetTags)(AIArtHandle, R*, bool)>
SymbologyOps opsOf(void (*setBlock)(char*, const void*), void (*getBlock)(const char*, void*, ai_int16)) {
  SymbologyOps ops;
  ops.recordSize = sizeof(R);
  ops.setupDefaultParms = [](void* r) { return Setup(nullptr, static_cast<R*>(r)); };
  ops.makeupCode = [](void* r) {
    char cdText[kCDTextSize] = {};
    ComposedCode code = Makeup(static_cast<R*>(r), cdText);
    return madeFromComposed(std::move(code), cdText);
  };
  ops.calcFullWidth = [](const void* r) { return Width(static_cast<const R*>(r)); };
  ops.genBarcode = [](void* r, const MadeCode& code, const AIRealMatrix& m, ArtBuildState& state) {
    return madeGroupOf(GenWith(static_cast<R*>(r), code.code, m, state.mergeFlag, state), state);
  };
  ops.generateBarcode = [](void* r, AIArtHandle art) { return Generate(static_cast<R*>(r), art); };
  ops.setTagParams = [](AIArtHandle art, const void* r) { return SetTags(art, static_cast<const R*>(r)); };
  ops.getTagParams = [](AIArtHandle art, void* r, bool dataOnly) { return GetTags(art, static_cast<R*>(r), dataOnly); };
  ops.setPresetBlockData = setBlock;
  ops.getPresetBlockData = getBlock;
  return ops;
}

// The postal kinds give their full size; the table asks for the width.
double postWidth(const _Params_POST_* r) { return calcFullSize_POST(r).width; }
double postNetWidth(const _Params_PostNet_* r) { return calcFullSize_PostNet(r).width; }

#define QUOX_LINEAR_OPS(R, K)                                                                                   \
  opsOf<R, setupDefaultParms_##K, makeupCode_##K, calcFullWidth_##K, genBarcodeWith_##K, generateBarcode_##K, \
        setTagParams_##K, getTagParams_##K>(setPresetBlockData_##K, getPresetBlockData_##K)

// GS1-128 shares the Code 128 record and set-up: its row's set-up makes the record a
// GS1 one first, so that every record of the kind (the page's, a factory preset's)
// takes the GS1-128 preset file, sample data and FNC1 encoding.
ASErr setupDefaultParms_GS1128(void* record) {
  auto* r = static_cast<_Params_CODE128_*>(record);
  r->gs1_f = 1;
  r->codeSet = code_set::kAuto;
  return setupDefaultParms_CODE128(nullptr, r);
}

}  // namespace

ASErr registerLinearSymbologies() {
  SymbologyOps code128 = QUOX_LINEAR_OPS(_Params_CODE128_, CODE128);
  code128.isEAN128Complete = isEAN128Complete;
  if (ASErr err = setSymbologyOps(BarcodeKind::Code128, code128)) return err;
  SymbologyOps gs1128 = code128;
  gs1128.setupDefaultParms = setupDefaultParms_GS1128;
  if (ASErr err = setSymbologyOps(BarcodeKind::GS1_128, gs1128)) return err;
  if (ASErr err = setSymbologyOps(BarcodeKind::NW7, QUOX_LINEAR_OPS(_Params_NW7_, NW7))) return err;
  if (ASErr err = setSymbologyOps(BarcodeKind::Code39, QUOX_LINEAR_OPS(_Params_CODE39_, CODE39))) return err;
  if (ASErr err = setSymbologyOps(BarcodeKind::Code93, QUOX_LINEAR_OPS(_Params_CODE93_, CODE93))) return err;
  SymbologyOps itf = QUOX_LINEAR_OPS(_Params_ITF_, ITF);
  itf.includeCheckDigit = [](const unsigned char* data) { return includeCheckDigit_ITF(data); };
  if (ASErr err = setSymbologyOps(BarcodeKind::ITF, itf)) return err;
  if (ASErr err = setSymbologyOps(BarcodeKind::Interleaved2of5, QUOX_LINEAR_OPS(_Params_TOF_, 2of5))) return err;
  if (ASErr err = setSymbologyOps(BarcodeKind::Industrial2of5, QUOX_LINEAR_OPS(_Params_TOF_, CodeTOF))) return err;
  if (ASErr err = setSymbologyOps(BarcodeKind::Matrix2of5, QUOX_LINEAR_OPS(_Params_TOF_, MtrxTOF))) return err;
  if (ASErr err = setSymbologyOps(BarcodeKind::NEC2of5, QUOX_LINEAR_OPS(_Params_TOF_, NecTOF))) return err;
  if (ASErr err = setSymbologyOps(BarcodeKind::MSIPlessey, QUOX_LINEAR_OPS(_Params_TOF_, MSIPlssy))) return err;
  if (ASErr err = setSymbologyOps(BarcodeKind::Code11, QUOX_LINEAR_OPS(_Params_CODE11_, CODE11))) return err;
  if (ASErr err = setSymbologyOps(BarcodeKind::JapanPost, opsOf<_Params_POST_, setupDefaultParms_POST, makeupCode_POST, postWidth,
                                           genBarcodeWith_POST, generateBarcode_POST, setTagParams_POST,
                                           getTagParams_POST>(setPresetBlockData_POST, getPresetBlockData_POST)))
    return err;
  if (ASErr err = setSymbologyOps(BarcodeKind::PostNet, opsOf<_Params_PostNet_, setupDefaultParms_PostNet, makeupCode_PostNet,
                                           postNetWidth, genBarcodeWith_PostNet, generateBarcode_PostNet,
                                           setTagParams_PostNet, getTagParams_PostNet>(setPresetBlockData_PostNet,
                                                                                      getPresetBlockData_PostNet)))
    return err;
  return kNoErr;
}

}  // namespace quox
