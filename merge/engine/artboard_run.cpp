// The adding-artboards run and the one-page run on the template artboard.
#include "merge/engine/artboard_run.h"

#include <algorithm>

#include "host/sdk/AIDocument.h"
#include "host/sdk/AIUser.h"
#include "host/sdk/DocumentSuites.h"
#include "merge/engine/merge_barcode.h"
#include "merge/engine/outline_guide.h"
#include "merge/engine/page_run.h"
#include "merge/engine/template_art.h"

namespace quox {

int64_t targetArtboardCount(const _Params_Lay_& params, const _BatchData_& data, bool onePage) {
  int32_t boards = 1, hostMax = kMaxArtboardCount;
  sAIArtboard->GetCount(&boards);
  sAIArtboard->GetMaxArtboardCount(&hostMax);
  if (onePage || boards > 1) return 1;
  int64_t n = std::max<int64_t>(1, params.maxPageCount);
  if (data.extendMaxArtbordCount_f) n = std::max(n, data.pageTotalNum);
  return std::clamp<int64_t>(n, 1, std::max<int32_t>(1, hostMax));
}

// Skewer pages spread records over all of them: a run that cannot place every page
// would place records that are not consecutive.
bool skewerPagesFit(const _Params_Lay_& params, const _BatchData_& data, int64_t positions) {
  const int64_t cells = cellsPerPage_Lay(params);
  const int64_t records = data.endRecNum - data.startRecNum + 1;
  if (!params.skewers_f || records - 1 < cells) return true;
  return (records + cells - 1) / cells <= positions;
}

ASErr generateObject_addingArtboard(const _Params_Lay_* params, _BatchData_* data, bool onePage) {
  if (!g || !params || !data) return kBadParameterErr;
  TemplateBarcodeReads templateReads;
  const int64_t target = targetArtboardCount(*params, *data, onePage);
  ArtboardSet set;
  ArtboardPositions positions;
  if (ASErr err = readArtboardSpace(set.templ, positions, target, false)) return err;
  if (!skewerPagesFit(*params, *data, int64_t(positions.rects.size()))) return kSkewerPagesErr;
  if (int64_t(positions.rects.size()) < target && sAIUser->YesNoAlert(kCanvasQuestion)) return kCanvasStopErr;
  disposeOutlineWithTag();
  PageRunner run;
  if (ASErr err = run.open(*params, *data)) return err == kNothingSelectedErr ? kNoErr : err;
  const int64_t pages = data->extendMaxArtbordCount_f ? data->pageTotalNum
                                                      : std::min<int64_t>(data->pageTotalNum, params->maxPageCount);
  if (ASErr err = run.prepare(pages)) return err;
  run.resetTags();
  ArtboardInfo_zlm artboard;
  artboard.pageNumberBase = 1;
  set.positions = &positions;
  ASErr status = fillArtboards(run, artboard, set);
  if (status == kStopErr || set.cancelledAtPageEnd) return cancelRun_Lay();
  if (status == kMaxArtboardsErr || status == kMemoryStopErr) {
    // What was placed stays: the templates too, so the run can go on from here.
    if (!params->resetStartRecNum_f) g->startRecNum = run.nextRecord();
    return status;
  }
  if (status) return status;
  if (ASErr err = run.disposeTemplatesIfPlaced(0)) return err;
  g->startRecNum = run.nextRecord();
  status = run.endStatus();
  sAIMatchingArt->DeselectAll();
  return status;
}

}  // namespace quox
