// Data Matrix driver operations: set-up, make-up, size, generation.
#include "symbologies/matrix2d/dm_kind.h"

#include <cstring>

#include "foundation/bc_colors.h"
#include "foundation/preset_store.h"
#include "foundation/symbology_table.h"
#include "symbologies/matrix2d/dm_layout.h"
#include "symbologies/matrix2d/dm_pdf417_host.h"
#include "symbologies/matrix2d/dm_pdf417_work.h"
#include "symbologies/matrix2d/dm_tables.h"

namespace quox {

const char kSampleData_DataMatrix[] = "A1B2C3D4E5F6G7H8I9J0K1L2";
const char kGS1SampleData_DataMatrix[] = "(01)04901234567894(21)50714714(91)076298";

namespace {

void copyName(const char* name, char* field, size_t size) {
  std::strncpy(field, name ? name : "", size - 1);
  field[size - 1] = 0;
}

}  // namespace

void factoryDefaults_DataMatrix(_Params_DataMatrix_* record) {
  *record = _Params_DataMatrix_{};
  const SymbologyKind* kind = symbologyByPanelKind(kPanelKind_DataMatrix);
  copyName(kind->presetFileName, record->head.presetFileName, sizeof record->head.presetFileName);
  copyName(kind->oldPresetFileName, record->head.oldPresetFileName, sizeof record->head.oldPresetFileName);
  initBCColor(record->head.colors);
  defaultFont_2D(&record->font);
}

ASErr setupDefaultParms_DataMatrix(_Params_DataMatrix_* record) {
  if (!record) return kBadParameterErr;
  if (readPresetData(record, -1) == kNoErr) return kNoErr;
  factoryDefaults_DataMatrix(record);
  return newPresetFile(record);
}

bool makeupCode_DataMatrix(_Params_DataMatrix_* record, float* fillRatio) {
  if (!record) return false;
  DMEncodeResult result;
  std::string raw;
  const ASErr err = makeupCode_DataMatrix(*record, result, &raw);
  if (fillRatio) *fillRatio = result.fillRatio;
  storeRawData_DataMatrix(raw);
  if (err == kNoErr) storeCodewords_DataMatrix(result.codewords, result.lastEncodingMode);
  setComposedCode_2D(err == kNoErr);
  return err == kNoErr;
}

void calcFullSize_DataMatrix(const _Params_DataMatrix_* record, double* widthMM, double* heightMM) {
  *widthMM = *heightMM = 0;
  if (!record || record->appliedSymbolSize < 0 || record->appliedSymbolSize >= kSymbolSizeCount_DataMatrix) return;
  const ECC200Attr& a = ECC200_SymbolAttr[size_t(record->appliedSymbolSize)];
  const double quiet = 2.0 * record->quietModuleWidth, toMM = 25.4 / 72.0;
  *widthMM = (a.symbolCols + quiet) * record->moduleSize * toMM;
  *heightMM = (a.symbolRows + quiet) * record->moduleSize * toMM;
}

Params_MakeupBC makeupRequest_DataMatrix(const _Params_DataMatrix_& record) {
  Params_MakeupBC rq = makeupRequest_2D(record);
  rq.roundCap_f = record.moduleShape == int16_t(DMModuleShape::DataDots) ? 1 : 0;
  return rq;
}

ASErr genBarcode_DataMatrix(_Params_DataMatrix_* record, const AIRealMatrix* matrix, int mergeFlag) {
  if (!record) return kBadParameterErr;
  if (record->appliedSymbolSize < 0 || record->appliedSymbolSize >= kSymbolSizeCount_DataMatrix) return kNoErr;
  Params_MakeupBC request = makeupRequest_DataMatrix(*record);
  const ECC200Attr& a = ECC200_SymbolAttr[size_t(record->appliedSymbolSize)];
  const Layout2D layout = [](void* r, PI* pi, const AIRealMatrix* m) {
    return formDataMatrix(static_cast<_Params_DataMatrix_*>(r), pi, m);
  };
  return buildOnGlobalArt(kSymbologyCode_DataMatrix, mergeFlag, [&](ArtBuildState& state) {
    return buildArt_2D(&request, int64_t(a.symbolRows) * a.symbolCols + 1, record->text_f != 0, layout, record,
                       matrix, mergeFlag, state);
  });
}

ASErr generateBarcode_DataMatrix(_Params_DataMatrix_* record, AIArtHandle location) {
  if (!record || !composedCodeReady()) return kNoErr;
  AIRealMatrix matrix;
  if (ASErr err = placement_2D(location, kSymbologyCode_DataMatrix, &matrix)) return err;
  if (!makeupCode_DataMatrix(record, nullptr)) return -1;
  return genBarcode_DataMatrix(record, &matrix, 0);
}

}  // namespace quox
