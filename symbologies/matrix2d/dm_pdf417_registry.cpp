// The Data Matrix and PDF417 rows of the symbology table, made by kindOps from their
// typed operations.
#include "symbologies/matrix2d/dm_pdf417_registry.h"

#include "foundation/art_builder.h"
#include "foundation/symbology_table.h"
#include "symbologies/matrix2d/encoded_kind_ops.h"
#include "symbologies/matrix2d/dm_kind.h"
#include "symbologies/matrix2d/pdf417_kind.h"

namespace quox {

ASErr registerDataMatrixPDF417Symbologies() {
  using DataMatrix =
      EncodedKindOps<_Params_DataMatrix_, DataMatrixCode, setupDefaultParms_DataMatrix, makeupCode_DataMatrix,
                     calcFullSize_DataMatrix, genBarcodeWith_DataMatrix, generateBarcode_DataMatrix,
                     setTagParams_DataMatrix, getTagParams_DataMatrix, setPresetBlockData_DataMatrix,
                     getPresetBlockData_DataMatrix>;
  using PDF417 = EncodedKindOps<_Params_PDF417_, PDF417Code, setupDefaultParms_PDF417, makeupCode_PDF417,
                                calcFullSize_PDF417, genBarcodeWith_PDF417, generateBarcode_PDF417,
                                setTagParams_PDF417, getTagParams_PDF417, setPresetBlockData_PDF417,
                                getPresetBlockData_PDF417>;
  if (ASErr err = setSymbologyOps(BarcodeKind::DataMatrix, kindOps<DataMatrix>())) return err;
  return setSymbologyOps(BarcodeKind::PDF417, kindOps<PDF417>());
}

}  // namespace quox
