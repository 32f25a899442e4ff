// PDF417 driver operations: set-up, make-up, size, generation.
#include "symbologies/matrix2d/pdf417_kind.h"

#include <cstring>

#include "foundation/bc_colors.h"
#include "foundation/preset_store.h"
#include "foundation/symbology_table.h"
#include "symbologies/matrix2d/dm_pdf417_host.h"
#include "symbologies/matrix2d/dm_pdf417_work.h"
#include "symbologies/matrix2d/pdf417_layout.h"
#include "symbologies/matrix2d/pdf417_symbol.h"

namespace quox {

void factoryDefaults_PDF417(_Params_PDF417_* record) {
  *record = _Params_PDF417_{};
  const SymbologyKind* kind = symbologyByPanelKind(kPanelKind_PDF417);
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

bool makeupCode_PDF417(_Params_PDF417_* record, float* fillRatio) {
  if (!record) return false;
  PDF417EncodeResult result;
  std::string raw;
  const ASErr err = makeupCode_PDF417(*record, result, &raw);
  if (fillRatio) *fillRatio = result.fillRatio;
  storeRawData_PDF417(raw);
  if (err == kNoErr) storeCodewords_PDF417(result.codewords);
  setComposedCode_2D(err == kNoErr);
  return err == kNoErr;
}

namespace {

bool sizeInUse(const _Params_PDF417_& r) {
  return r.appliedRowCount >= 3 && r.appliedRowCount <= kMaxRows_PDF417 && r.appliedColumnCount >= 1 &&
         r.appliedColumnCount <= kMaxColumns_PDF417;
}

}  // namespace

void calcFullSize_PDF417(const _Params_PDF417_* record, double* widthMM, double* heightMM) {
  *widthMM = *heightMM = 0;
  if (!record || !sizeInUse(*record)) return;
  const PDF417Geometry geo = geometryOf_PDF417(*record);
  const double toMM = 25.4 / 72.0;
  *widthMM = (geo.moduleWidth * geo.rowModules + 2 * geo.hQuiet) * toMM;
  *heightMM = (geo.rowHeight * geo.rows + 2 * geo.vQuiet) * toMM;
}

Params_MakeupBC makeupRequest_PDF417(const _Params_PDF417_& record) { return makeupRequest_2D(record); }

ASErr genBarcode_PDF417(_Params_PDF417_* record, const AIRealMatrix* matrix, int mergeFlag) {
  if (!record) return kBadParameterErr;
  if (!sizeInUse(*record)) return kNoErr;
  Params_MakeupBC request = makeupRequest_PDF417(*record);
  const Layout2D layout = [](void* r, PI* pi, const AIRealMatrix* m) {
    return formPDF417(static_cast<_Params_PDF417_*>(r), pi, m);
  };
  const int64_t bars = (4 * int64_t(record->appliedColumnCount) + 17) * record->appliedRowCount;
  return buildOnGlobalArt(kSymbologyCode_PDF417, mergeFlag, [&](ArtBuildState& state) {
    return buildArt_2D(&request, bars + 1, record->text_f != 0, layout, record, matrix, mergeFlag, state);
  });
}

ASErr generateBarcode_PDF417(_Params_PDF417_* record, AIArtHandle location) {
  if (!record || !composedCodeReady()) return kNoErr;
  AIRealMatrix matrix;
  if (ASErr err = placement_2D(location, kSymbologyCode_PDF417, &matrix)) return err;
  if (!makeupCode_PDF417(record, nullptr)) return -1;
  return genBarcode_PDF417(record, &matrix, 0);
}

}  // namespace quox
