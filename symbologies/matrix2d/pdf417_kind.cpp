// PDF417 driver operations: set-up, make-up, size, generation.
#include "symbologies/matrix2d/pdf417_kind.h"

#include <cstring>

#include "foundation/bc_colors.h"
#include "foundation/preset_store.h"
#include "foundation/symbology_table.h"
#include "symbologies/matrix2d/dm_pdf417_host.h"
#include "foundation/quox_globals.h"
#include "symbologies/matrix2d/pdf417_layout.h"
#include "symbologies/matrix2d/pdf417_symbol.h"

namespace quox {

void factoryDefaults_PDF417(_Params_PDF417_* record) {
  *record = _Params_PDF417_{};
  const SymbologyKind* kind = &symbologyOf(BarcodeKind::PDF417);
  std::strncpy(record->head.presetFileName, kind->presetFileName, sizeof record->head.presetFileName - 1);
  initBCColor(record->head.colors);
  defaultFont_2D(&record->font);
}

ASErr setupDefaultParms_PDF417(_Params_PDF417_* record) {
  if (!record) return kBadParameterErr;
  if (readPresetData(record, -1) == kNoErr) return kNoErr;
  factoryDefaults_PDF417(record);
  return newPresetFile(record);
}

PDF417Code makeupCode_PDF417(_Params_PDF417_* record) {
  PDF417Code code;
  if (!record) return code;
  code.ready = makeupCode_PDF417(*record, code.encoded, &code.raw) == kNoErr;
  return code;
}

bool makeupCode_PDF417(_Params_PDF417_* record, float* fillRatio) {
  const PDF417Code code = makeupCode_PDF417(record);
  if (fillRatio && record) *fillRatio = code.encoded.fillRatio;
  return code.ready;
}

namespace {

bool sizeInUse(int rows, int columns) {
  return rows >= 3 && rows <= kMaxRows_PDF417 && columns >= 1 && columns <= kMaxColumns_PDF417;
}

}  // namespace

void calcFullSize_PDF417(const _Params_PDF417_* record, double* widthMM, double* heightMM) {
  *widthMM = *heightMM = 0;
  if (!record || !sizeInUse(record->appliedRowCount, record->appliedColumnCount)) return;
  const PDF417Geometry geo = geometryOf_PDF417(*record);
  const double toMM = 25.4 / 72.0;
  *widthMM = (geo.moduleWidth * geo.rowModules + 2 * geo.hQuiet) * toMM;
  *heightMM = (geo.rowHeight * geo.rows + 2 * geo.vQuiet) * toMM;
}

Params_MakeupBC makeupRequest_PDF417(const _Params_PDF417_& record) { return makeupRequest_2D(record); }

ASErr genBarcodeWith_PDF417(_Params_PDF417_* record, const PDF417Code& code, const AIRealMatrix* matrix, int mergeFlag,
                            ArtBuildState& state) {
  if (!record) return kBadParameterErr;
  const int rows = code.encoded.appliedRowCount, columns = code.encoded.appliedColumnCount;
  if (!sizeInUse(rows, columns)) return kNoErr;
  Params_MakeupBC request = makeupRequest_PDF417(*record);
  const int64_t bars = (4 * int64_t(columns) + 17) * rows;
  return buildArt_2D(&request, bars + 1, record->text_f != 0,
                     [&](PI* pi) { return formPDF417(record, code, pi, matrix); }, mergeFlag, state);
}

ASErr genBarcode_PDF417(_Params_PDF417_* record, const AIRealMatrix* matrix, int mergeFlag, const ArtWorkArea& area) {
  if (!record) return kBadParameterErr;
  const PDF417Code code = makeupCode_PDF417(record);
  return buildInArea(area, kSymbologyCode_PDF417, mergeFlag, [&](ArtBuildState& state) {
    return genBarcodeWith_PDF417(record, code, matrix, mergeFlag, state);
  });
}

ASErr generateBarcode_PDF417(_Params_PDF417_* record, AIArtHandle location, const MadeCode& shown, const ArtWorkArea& area) {
  if (!record || !shown.ready) return kNoErr;
  AIRealMatrix matrix;
  if (ASErr err = placement_2D(location, kSymbologyCode_PDF417, &matrix)) return err;
  const PDF417Code code = makeupCode_PDF417(record);
  if (!code) {
    tellCodeGone(area);  // the data no longer make a code
    return -1;
  }
  return buildInArea(area, kSymbologyCode_PDF417, 0, [&](ArtBuildState& state) {
    return genBarcodeWith_PDF417(record, code, &matrix, 0, state);
  });
}

}  // namespace quox
