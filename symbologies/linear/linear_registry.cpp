// The linear kinds' rows of the symbology table, each made by kindOps from its kind.
#include "symbologies/linear/linear_registry.h"

#include "foundation/kind_ops.h"
#include "symbologies/linear/code128.h"
#include "symbologies/linear/linear_kinds.h"

namespace quox {
namespace {

// The postal kinds give their full size; the table asks for the width.
double postWidth(const _Params_POST_* r, const ComposedCode&) { return calcFullSize_POST(r).width; }
double postNetWidth(const _Params_PostNet_* r, const ComposedCode& code) { return calcFullSize_PostNet(r, code).width; }

struct Code128Ops
    : NamedLinearKindOps<_Params_CODE128_, setupDefaultParms_CODE128, makeupCode_CODE128, calcFullWidth_CODE128,
                         genBarcodeWith_CODE128, generateBarcode_CODE128, setTagParams_CODE128,
                         getTagParams_CODE128, setPresetBlockData_CODE128, getPresetBlockData_CODE128> {
  static bool isEAN128Complete(AIArtHandle art) { return quox::isEAN128Complete(art); }
};

// GS1-128 shares the Code 128 record and set-up: its row's set-up makes the record a
// GS1 one first, so that every record of the kind (the page's, a factory preset's)
// takes the GS1-128 preset file, sample data and FNC1 encoding.
struct GS1128Ops : Code128Ops {
  static ASErr setup(Record* r) {
    r->gs1_f = 1;
    r->codeSet = code_set::kAuto;
    return setupDefaultParms_CODE128(nullptr, r);
  }
};

struct ITFOps : LinearKindOps<_Params_ITF_, kITFTraits> {
  static bool includeCheckDigit(const unsigned char* data) { return includeCheckDigit_ITF(data); }
};

using JapanPostOps =
    NamedLinearKindOps<_Params_POST_, setupDefaultParms_POST, makeupCode_POST, postWidth, genBarcodeWith_POST,
                       generateBarcode_POST, setTagParams_POST, getTagParams_POST, setPresetBlockData_POST,
                       getPresetBlockData_POST>;
using PostNetOps = NamedLinearKindOps<_Params_PostNet_, setupDefaultParms_PostNet, makeupCode_PostNet, postNetWidth,
                                      genBarcodeWith_PostNet, generateBarcode_PostNet, setTagParams_PostNet,
                                      getTagParams_PostNet, setPresetBlockData_PostNet, getPresetBlockData_PostNet>;

}  // namespace

ASErr registerLinearSymbologies() {
  const struct {
    BarcodeKind kind;
    SymbologyOps ops;
  } rows[] = {
      {BarcodeKind::NW7, kindOps<LinearKindOps<_Params_NW7_, kCodabarTraits>>()},
      {BarcodeKind::Code39, kindOps<LinearKindOps<_Params_CODE39_, kCode39Traits>>()},
      {BarcodeKind::Code128, kindOps<Code128Ops>()},
      {BarcodeKind::GS1_128, kindOps<GS1128Ops>()},
      {BarcodeKind::Code11, kindOps<LinearKindOps<_Params_CODE11_, kCode11Traits>>()},
      {BarcodeKind::Code93, kindOps<LinearKindOps<_Params_CODE93_, kCode93Traits>>()},
      {BarcodeKind::ITF, kindOps<ITFOps>()},
      {BarcodeKind::Interleaved2of5, kindOps<TofKindOps<TOFKind::Interleaved>>()},
      {BarcodeKind::Industrial2of5, kindOps<TofKindOps<TOFKind::Industrial>>()},
      {BarcodeKind::Matrix2of5, kindOps<TofKindOps<TOFKind::Matrix>>()},
      {BarcodeKind::NEC2of5, kindOps<TofKindOps<TOFKind::NEC>>()},
      {BarcodeKind::MSIPlessey, kindOps<TofKindOps<TOFKind::MSI>>()},
      {BarcodeKind::JapanPost, kindOps<JapanPostOps>()},
      {BarcodeKind::PostNet, kindOps<PostNetOps>()},
  };
  for (const auto& row : rows)
    if (ASErr err = setSymbologyOps(row.kind, row.ops)) return err;
  return kNoErr;
}

}  // namespace quox
