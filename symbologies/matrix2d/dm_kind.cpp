// Data Matrix driver operations: set-up, make-up, size, generation.
#include "symbologies/matrix2d/dm_kind.h"

#include <cstring>

#include "foundation/bc_colors.h"
#include "foundation/preset_store.h"
#include "foundation/symbology_table.h"
#include "symbologies/matrix2d/dm_layout.h"
#include "symbologies/matrix2d/dm_pdf417_host.h"
#include "foundation/quox_globals.h"
#include "symbologies/matrix2d/dm_tables.h"

namespace quox {

// Takes a Data Matrix record from stored or factory settings to finished art. Make-up turns the
// record into a DataMatrixCode, and the drawing functions size an art request from that code's
// symbol row and hand the builder a callback that lays out the modules. Make-up also writes the
// applied size into the record, so calcFullSize_DataMatrix gives real dimensions only after one.
// Both genBarcode_DataMatrix and generateBarcode_DataMatrix end in genBarcodeWith_DataMatrix.
const char kSampleData_DataMatrix[] = "A1B2C3D4E5F6G7H8I9J0K1L2";
const char kGS1SampleData_DataMatrix[] = "(01)04901234567894(21)50714714(91)076298";

namespace {

void copyName(const char* name, char* field, size_t size) {
  // strncpy writes no terminator when the name fills the room, so the last byte is set by hand.
  // size must be at least 1.
  std::strncpy(field, name ? name : "", size - 1);
  field[size - 1] = 0;
}

}  // namespace

void factoryDefaults_DataMatrix(_Params_DataMatrix_* record) {
  *record = _Params_DataMatrix_{};
  const SymbologyKind* kind = &symbologyOf(BarcodeKind::DataMatrix);
  copyName(kind->presetFileName, record->head.presetFileName, sizeof record->head.presetFileName);
  copyName(kind->oldPresetFileName, record->head.oldPresetFileName, sizeof record->head.oldPresetFileName);
  initBCColor(record->head.colors);
  defaultFont_2D(&record->font);
}

ASErr setupDefaultParms_DataMatrix(_Params_DataMatrix_* record) {
  if (!record) return kBadParameterErr;
  // Any status but kNoErr leads to the factory values, which overwrite whatever the read left in
  // the record.
  if (readPresetData(record, -1) == kNoErr) return kNoErr;
  factoryDefaults_DataMatrix(record);
  return newPresetFile(record);
}

DataMatrixCode makeupCode_DataMatrix(_Params_DataMatrix_* record) {
  DataMatrixCode code;
  if (!record) return code;
  code.ready = makeupCode_DataMatrix(*record, code.encoded, &code.raw) == kNoErr;
  return code;
}

bool makeupCode_DataMatrix(_Params_DataMatrix_* record, float* fillRatio) {
  const DataMatrixCode code = makeupCode_DataMatrix(record);
  // Written even when the make-up failed, so look at the returned bool before using the ratio.
  if (fillRatio && record) *fillRatio = code.encoded.fillRatio;
  return code.ready;
}

void calcFullSize_DataMatrix(const _Params_DataMatrix_* record, double* widthMM, double* heightMM) {
  *widthMM = *heightMM = 0;
  if (!record || record->appliedSymbolSize < 0 || record->appliedSymbolSize >= kSymbolSizeCount_DataMatrix) return;
  const ECC200Attr& a = ECC200_SymbolAttr[size_t(record->appliedSymbolSize)];
  // The quiet zone counts on both sides: 24 columns with a quiet width of 2 and 1 point modules
  // make 28 points, about 9.88 mm.
  const double quiet = 2.0 * record->quietModuleWidth, toMM = 25.4 / 72.0;
  *widthMM = (a.symbolCols + quiet) * record->moduleSize * toMM;
  *heightMM = (a.symbolRows + quiet) * record->moduleSize * toMM;
}

Params_MakeupBC makeupRequest_DataMatrix(const _Params_DataMatrix_& record) {
  Params_MakeupBC rq = makeupRequest_2D(record);
  rq.roundCap_f = record.moduleShape == int16_t(ModuleShape::DataDots) ? 1 : 0;
  return rq;
}

ASErr genBarcodeWith_DataMatrix(_Params_DataMatrix_* record, const DataMatrixCode& code, const AIRealMatrix* matrix,
                                int mergeFlag, ArtBuildState& state) {
  if (!record) return kBadParameterErr;
  const int16_t size = code.encoded.appliedSymbolSize;
  // A failed make-up can still carry the record's earlier size, so passing this test does not mean
  // the code is ready; formDataMatrix tests that itself.
  if (size < 0 || size >= kSymbolSizeCount_DataMatrix) return kNoErr;
  Params_MakeupBC request = makeupRequest_DataMatrix(*record);
  const ECC200Attr& a = ECC200_SymbolAttr[size_t(size)];
  // Room for the worst case, every module dark, plus the background: 24 x 24 asks for 577 paths.
  // The layout lowers the count to what it used.
  return buildArt_2D(&request, int64_t(a.symbolRows) * a.symbolCols + 1, record->text_f != 0,
                     [&](PI* pi) { return formDataMatrix(record, code, pi, matrix); }, mergeFlag, state);
}

ASErr genBarcode_DataMatrix(_Params_DataMatrix_* record, const AIRealMatrix* matrix, int mergeFlag, const ArtWorkArea& area) {
  if (!record) return kBadParameterErr;
  const DataMatrixCode code = makeupCode_DataMatrix(record);
  return buildInArea(area, kSymbologyCode_DataMatrix, mergeFlag, [&](ArtBuildState& state) {
    return genBarcodeWith_DataMatrix(record, code, matrix, mergeFlag, state);
  });
}

ASErr generateBarcode_DataMatrix(_Params_DataMatrix_* record, AIArtHandle location, const MadeCode& shown, const ArtWorkArea& area) {
  if (!record || !shown.ready) return kNoErr;
  AIRealMatrix matrix;
  // Placement comes before make-up, so a failure here leaves the record unchanged.
  if (ASErr err = placement_2D(location, kSymbologyCode_DataMatrix, &matrix)) return err;
  // Made again from the record; of the shown code only its ready flag is read.
  const DataMatrixCode code = makeupCode_DataMatrix(record);
  if (!code) {
    tellCodeGone(area);  // the data no longer make a code
    return -1;
  }
  return buildInArea(area, kSymbologyCode_DataMatrix, 0, [&](ArtBuildState& state) {
    return genBarcodeWith_DataMatrix(record, code, &matrix, 0, state);
  });
}

}  // namespace quox
