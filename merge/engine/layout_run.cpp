// Record-layout runs: page and one-record runs, the record step, the duplicate mode.
#include "merge/engine/layout_run.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "foundation/host_glue.h"
#include "host/sdk/AIDocument.h"
#include "host/sdk/AIUser.h"
#include "host/sdk/DocumentSuites.h"
#include "merge/engine/arrangement.h"
#include "merge/engine/assign_tags.h"
#include "merge/engine/merge_barcode.h"
#include "merge/engine/outline_guide.h"
#include "merge/engine/record_fill.h"
#include "merge/engine/replace_art.h"
#include "merge/engine/run_support.h"
#include "merge/engine/template_art.h"

namespace quox {
namespace {

bool isTopLevel(AIArtHandle art) {
  AIArtHandle parent = nullptr;
  if (sAIArt->GetArtParent(art, &parent) != kNoErr || !parent) return false;
  AIBoolean layerGroup = false;
  sAIArt->IsArtLayerGroup(parent, &layerGroup);
  return layerGroup;
}

// Runs fn with the object's layer editable, locking it again afterwards.
template <class Fn>
ASErr withEditableLayer(AIArtHandle art, Fn fn) {
  AILayerHandle layer = nullptr;
  AIBoolean editable = true;
  if (sAIArt->GetLayerOfArt(art, &layer) == kNoErr && layer) sAILayer->GetLayerEditable(layer, &editable);
  if (!editable) sAILayer->SetLayerEditable(layer, true);
  const ASErr err = fn();
  if (!editable) sAILayer->SetLayerEditable(layer, false);
  return err;
}

// The document's first artboard gets its name for the page from the record at the
// file position, which is left where it was.
ASErr nameFirstArtboard(DataFileReader& file) {
  AIArtboardProperties props;
  if (ASErr err = sAIArtboard->GetArtboardProperties(0, &props)) return err;
  ArtboardInfo_zlm info;
  info.templateName = props.name.as_UTF8();
  info.artboardNumber = 1;
  const int64_t pos = file.tell();
  std::string name;
  makeArtboardName(info, name, file, *g);
  file.seek(pos);
  props.name = ai::UnicodeString::FromUTF8(name);
  return sAIArtboard->Update(0, &props);
}

// Cancel: the run's message, its changes undone once.
ASErr cancelRun() {
  sAIUser->MessageAlert(kRunCancelledMessage);
  sAIUndo->UndoChanges();
  return kNoErr;
}

struct PageState {
  int64_t recNum = 1;
  int64_t placed = 0;
  int64_t steps = 0;
  bool endFlag = false;
};

// Fills the cells of one page; kStopErr when cancelled or stopped.
ASErr fillPage(DataFileReader& file, RecordStep& step, const ArrangementGeometry& geo, PageState& s) {
  const int64_t total = cellCount_Lay(geo);
  for (int64_t k = 0; k < total && !s.endFlag; ++k) {
    const CellOffset cell = cellOffset_Lay(geo, s.placed);
    bool pageBreak = false;
    step.record = s.recNum;
    if (ASErr err = importData(file, step, cell.x, cell.y, s.placed, s.endFlag, pageBreak, false)) return err;
    ++s.steps;
    if (pageBreak) break;
    const bool stopHere = g->stopRecNum_f && s.recNum >= g->stopRecNum;
    if (progressBar(false, nullptr, 1, 0) == kUserStopErr) return kStopErr;
    ++s.recNum;
    ++s.placed;
    if (stopHere) break;
  }
  return kNoErr;
}

ASErr runPage(const _Params_Lay_& record, bool oneRecord, ArtList& sel) {
  g->mergeBCParams = nullptr;
  g->dataEnd_f = 0;
  PageState s;
  s.recNum = std::max<int64_t>(1, g->startRecNum);
  DataFileReader file;
  if (ASErr err = openAtStart(file, s.recNum)) return err;
  std::vector<ArtInfo> info(size_t(sel.count));
  if (ASErr err = setupObjectInfo_Lay(sel.items(), sel.count, info.data(), record.skewers_f, tagKeyInForce()))
    return err;
  FieldsPointer fields;
  HeadingBuffers headings;
  setupFieldsPointer_Lay(info.data(), sel.count, fields, headings);
  ArrangementGeometry geo;
  if (ASErr err = setupArrangement_Lay(record, oneRecord, geo)) return err;
  Progress progress(long(cellCount_Lay(geo)));
  g->imageWarningShown_f = 0;
  if (!oneRecord) {
    if (ASErr err = nameFirstArtboard(file)) return err;
    if (!record.remainAssign_f) resetTagExceptNonSelRepeatObjs(sel.items(), sel.count, info.data());
  }
  ArtboardInfo_zlm artboard;
  RecordStep step{sel.items(), sel.count, info.data(), &fields, &headings, &artboard, -1, nullptr};
  if (!oneRecord) setTextCell(step, record, sel.items(), sel.count);
  const int64_t startRec = s.recNum;
  if (ASErr err = fillPage(file, step, geo, s)) return err == kStopErr ? cancelRun() : err;
  if (s.recNum > startRec) {
    if (ASErr err = disposeTemplates(sel.items(), info.data(), sel.count)) return err;
    sAIDocument->RedrawDocument();
  }
  g->startRecNum = s.recNum;
  if (file.probe() == DataFileReader::kEnd) {
    if (file.failed()) return kReadErr;
    s.endFlag = true;
  }
  if (!oneRecord) sAIMatchingArt->DeselectAll();
  if (!s.endFlag) return kNoErr;
  g->dataEnd_f = 1;
  return kDataEndErr;
}

// Counts an object and its descendants in the list; copies and moves it when asked.
ASErr repeatSelf(AIArtHandle art, bool copy, int32_t& pos, double x, double y) {
  if (copy) {
    AIArtHandle dup = nullptr;
    if (ASErr err = sAIArt->DuplicateArt(art, kPlaceBelow, art, &dup)) return err;
    if (ASErr err = placeArt(dup, x, y)) return err;
  }
  int32_t n = 0;
  if (ASErr err = countDescendants(art, n)) return err;
  pos += n;
  return kNoErr;
}

}  // namespace

void setTextCell(RecordStep& step, const _Params_Lay_& record, AIArtHandle* list, int32_t count) {
  bool any = false;
  for (int32_t i = 1; i < count; ++i) {
    AIRealRect b;
    if (!isTopLevel(list[i]) || sAIArt->GetArtBounds(list[i], &b) != kNoErr || b.right <= b.left) continue;
    step.cellLeft = any ? std::min(step.cellLeft, double(b.left)) : double(b.left);
    any = true;
  }
  step.cellWidth = any ? record.hrzUSize : 0;
}

ASErr importData(DataFileReader& file, RecordStep& step, double x, double y, int64_t cellIndex, bool& endFlag,
                 bool& pageBreak, bool wholeArtboard) {
  if (ASErr err = readRecordStep_Lay(file, *g, step.info, step.count, *step.fields, *step.headings, cellIndex,
                                     endFlag, pageBreak))
    return err;
  if (pageBreak) return kNoErr;
  FillContext c;
  c.list = step.list;
  c.count = step.count;
  c.info = step.info;
  c.fields = step.fields;
  c.artboard = step.artboard;
  c.pageNumber = step.pageNumber;
  c.firstPageNumber = step.firstPageNumber;
  c.dataFilePath = g->dataFilePath;
  c.dataFileEncoding = g->dataFileEncoding;
  c.textEncoding = g->foundationFields.textEncoding;
  c.x = x, c.y = y;
  c.cellIndex = cellIndex;
  c.wholeArtboard = wholeArtboard;
  c.record = step.record;
  c.cellLeft = step.cellLeft, c.cellWidth = step.cellWidth;
  ASErr result = kNoErr;
  for (int32_t i = 1; i < step.count && !result; ++i) {
    const uint32_t state = step.info[i].layoutSpec.artState;
    const bool take = wholeArtboard ? !(state & kArtHidden) : (state & kArtSelected) && !(state & kArtHidden);
    AIArtHandle art = step.list[i];
    if (!take || !sAIArt->ValidArt(art, true)) continue;
    if (isTopLevel(art)) {
      result = withEditableLayer(art, [&] { return repeatObjects(c, art, true, i); });
    } else if (const char* alert = assignedRoleAlertMessage(step.info[i].layoutSpec.role)) {
      sAIUser->MessageAlert(alert);
      result = kStopErr;
    }
  }
  step.fields->clearTexts();
  return result;
}

ASErr generateObject_Lay(const _Params_Lay_& record, bool oneRecord) {
  if (!g) return kBadParameterErr;
  TemplateBarcodeReads templateReads;
  if (!oneRecord) disposeOutlineWithTag();
  setWaitCursor(true);
  ArtList sel;
  if (ASErr err = getSelectedObjectsAfterNormalize(&sel.handle, &sel.count)) return err;
  if (sel.count == 0) return kNothingSelectedErr;
  const ASErr err = runPage(record, oneRecord, sel);
  if (err == kStopErr) return cancelRun();
  return err;
}

ASErr duplicateSelectedOnPosition(AIArtHandle* list, int32_t count, double x, double y) {
  for (int32_t i = 1; i < count; ++i) {
    int32_t state = 0;
    sAIArt->GetArtUserAttr(list[i], kArtSelected, &state);
    if (!isTopLevel(list[i]) || !(state & kArtSelected)) continue;
    if (ASErr err = repeatSelf(list[i], true, i, x, y)) return err;
  }
  return kNoErr;
}

ASErr duplicateObject_Lay(const _Params_Lay_& record) {
  if (!g) return kBadParameterErr;
  minimizeUndoBuffer_forKumihan();
  disposeOutlineWithTag();
  ArrangementGeometry geo;
  if (ASErr err = setupArrangement_Lay(record, false, geo)) return err;
  ArtList sel;
  if (ASErr err = getSelectedObjectsAfterNormalize(&sel.handle, &sel.count)) {
    if (err == kNothingSelectedErr) return kNoErr;
    return err;
  }
  g->mergeBCParams = nullptr;
  g->imageWarningShown_f = 0;
  ASErr result = kNoErr;
  {
    Progress progress(long(cellCount_Lay(geo)));
    for (int64_t k = 0; k < cellCount_Lay(geo) && !result; ++k) {
      const CellOffset cell = cellOffset_Lay(geo, k);
      result = duplicateSelectedOnPosition(sel.items(), sel.count, cell.x, cell.y);
      if (!result && progressBar(false, nullptr, 1, 0) == kUserStopErr) result = kStopErr;
    }
    if (!result)
      for (int32_t i = sel.count - 1; i >= 1 && !result; --i) {
        int32_t state = 0;
        sAIArt->GetArtUserAttr(sel.items()[i], kArtSelected, &state);
        if ((state & kArtSelected) && isTopLevel(sel.items()[i])) result = sAIArt->DisposeArt(sel.items()[i]);
      }
  }
  if (result == kStopErr) {
    sAIUndo->UndoChanges();
    return kStopErr;
  }
  sAIMatchingArt->DeselectAll();
  return result;
}

}  // namespace quox
