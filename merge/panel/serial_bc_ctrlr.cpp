// The serial mode's controller: its arrangement block, the serial data file around
// each run, the serial assignments and the display of the selection.
#include "merge/panel/serial_bc_ctrlr.h"

#include <algorithm>
#include <cstring>

#include "foundation/preset_store.h"
#include "host/sdk/AIDocument.h"
#include "host/sdk/AIUser.h"
#include "merge/engine/artboard_run.h"
#include "merge/engine/merge_request.h"
#include "merge/engine/assign_tags.h"
#include "merge/engine/batch_info.h"
#include "merge/engine/batch_run.h"
#include "merge/engine/data_file.h"
#include "merge/engine/layout_run.h"
#include "merge/engine/page_run.h"
#include "merge/engine/serial_mode.h"
#include "merge/panel/serial_bc_view.h"
#include "shell/plugin.h"

using namespace quox;

namespace {

// Runs the serial mode by turning the selection into a generated data file and handing the engine
// an ordinary merge request. generateObject checks the run kind and go starts the request.
// preProcess points the shared global block at the serial file and postProcess puts the former
// state back, so the two belong in pairs around a run. pendingRunKind must be set before the file
// is written, since it decides the number of records. The remaining methods store settings in lay
// or the global block, or pass the selection's state to the page.
constexpr long kMaxTotalCount = 2147483647;

ASErr fillSerialDefaults(_Params_Lay_* record, QuoxGlobals& gb) { return setupDefaultParms_SBC(record, gb); }

}  // namespace

SerialBCCtrlr::SerialBCCtrlr() {
  // A failed setup leaves the controller without data file path and page.
  if (setupArrangement("Params_SBC", "QUOX5_PST_SerialMtrx.txt", "QUOX4_PST_Serial.txt", fillSerialDefaults)) return;
  char path[1025] = {};
  if (g && getPresetFileSpec(kSerialDataFileName, path, sizeof path) == kNoErr) setDataFilePath(*g, path);
  attachPage(std::make_unique<BarcodeQUOX5_SerialBCViewController>());
  startupPanel(false, true);
}

SerialBCCtrlr::~SerialBCCtrlr() { releaseArrangement(); }

BarcodeQUOX5_SerialBCViewController* SerialBCCtrlr::serialPage() const {
  // Null when the attached page is of another type or there is none; callers test for it.
  return dynamic_cast<BarcodeQUOX5_SerialBCViewController*>(pageView());
}

int64_t SerialBCCtrlr::recordsForRun(bool oneRecord) const {
  if (oneRecord || !lay) return 1;
  const int64_t total = std::max<int64_t>(1, lay->totalCount);
  // With a total of 500 and 24 cells per page, kind 1 writes 24 records and the other kinds 500; a
  // total of 10 stays 10.
  if (pendingRunKind == 1) return std::min(total, std::max<int64_t>(1, cellsPerPage_Lay(*lay)));
  return total;
}

ASErr SerialBCCtrlr::makeSerialTextFile(const char* path, uint8_t oneRecord_f) {
  return writeSerialDataFileForSelection(path, recordsForRun(oneRecord_f != 0));
}

ASErr SerialBCCtrlr::preProcess(uint8_t oneRecord_f) {
  if (!g) return kNoErr;
  // Must come before the assignments below, or postProcess would restore the serial values. The
  // block stays changed when a later step fails, so postProcess is needed then too.
  saved_.store(*g);
  g->mergeBCParams = nullptr;
  g->dataEnd_f = 0;
  g->dataFilePos = 0;
  g->startRecNum = 1;
  g->separatorKind = kSeparatorTab;
  g->separator = kSeparatorTab;
  std::snprintf(g->assignTagKey, sizeof g->assignTagKey, "%s", kAssignTagKey_S);
  ASErr err = makeSerialTextFile(g->dataFilePath, oneRecord_f);
  if (!err) {
    ai_int32 encoding = 1;
    bool bom = false;
    const ASErr found = getFileEncoding(g->dataFilePath, false, g->foundationFields.textEncoding, nullptr, encoding, bom);
    g->dataFileEncoding = encoding;
    g->dataFileHasBOM_f = bom;
    // Meeting the end of the data while looking for the encoding is no failure; the encoding and
    // BOM flag are stored in either case.
    if (found != kDataEndErr) err = found;
  }
  return err;
}

void SerialBCCtrlr::postProcess() {
  if (!g) return;
  saved_.restore(*g);
  // The tag key is not part of saved_, so it is set back separately.
  std::snprintf(g->assignTagKey, sizeof g->assignTagKey, "%s", kAssignTagKey_L);
}

ASErr SerialBCCtrlr::generateObject(ai_int16 kind) { return kind >= 1 && kind <= 3 ? go(kind) : kNoErr; }

ASErr SerialBCCtrlr::go(ai_int16 kind) {
  if (!g || !lay) return kNoErr;
  g->adjustText_f = g->adjustTextS_f;
  ASErr status = kNoErr;
  switch (kind) {
    case 1: status = runRequest(MergeMode::Serial, MergeForm::OnePage); break;
    case 2: status = runRequest(MergeMode::Serial, MergeForm::Artboards); break;
    case 3: status = runRequest(MergeMode::Serial, data.print_f ? MergeForm::Print : MergeForm::Batch); break;
    default: return kNoErr;
  }
  // Left set, the flag would make the next syncroUIReady skip its refresh.
  g->textEdited_f = 0;
  // Running out of records is the normal end of a run and counts as success.
  if (status == kDataEndErr) return kNoErr;
  if (status == kMaxArtboardsErr) {
    sAIUser->MessageAlert(kMaxArtboardsMessage);
  } else if (status > 0 && status != kStopErr) {
    // A failed run is taken back whole, so no half-filled pages are left; the undo
    // reaches only this run's changes (a batch's written files stay). A stopped run
    // was undone by the engine already.
    sAIUndo->UndoChanges();
    reportRunError(status);
  }
  return status;
}

ASErr SerialBCCtrlr::set_totalCount(long& count) {
  // The caller's variable is changed as well, so it can show the value really stored: 0 comes back
  // as 1.
  count = std::clamp(count, 1L, kMaxTotalCount);
  if (lay) lay->totalCount = count;
  return kNoErr;
}

ASErr SerialBCCtrlr::set_remainAssign_f(uint8_t on) {
  if (lay) lay->remainAssign_f = on ? 1 : 0;
  return kNoErr;
}

ASErr SerialBCCtrlr::set_adjustText_f(uint8_t on) {
  if (on && gPlugin) gPlugin->ShowTextAdjustPanel(true, this);
  // adjustTextS_f is the lasting serial setting; go copies it into adjustText_f again before each
  // run.
  if (g) g->adjustTextS_f = g->adjustText_f = on ? 1 : 0;
  return kNoErr;
}

void SerialBCCtrlr::setAssignB(char* step, ai_int16 uiIndex, uint8_t adjust_f) {
  writeSerialAssignment(step, getAssignRole(uiIndex), adjust_f != 0);
  // Reads the tags back, so the page shows what the objects hold and not what was asked for.
  syncroUIReady();
}

ASErr SerialBCCtrlr::sendParamsToUI(bool updateGuide) {
  if (auto* page = serialPage()) page->sendParameters(updateGuide);
  return kNoErr;
}

ASErr SerialBCCtrlr::syncroUIReady() {
  // Skips a single refresh, which would replace the text on the page with the selection's; the
  // next call refreshes again.
  if (g && g->textEdited_f) {
    g->textEdited_f = 0;
    return kNoErr;
  }
  SerialSelection shown;
  if (ASErr err = readSerialSelection(shown)) return err;
  if (auto* page = serialPage())
    page->sendSelectedStatusToUI(shown.start, shown.step, shown.assign, shown.valid, shown.parsedTag);
  return kNoErr;
}

ASErr SerialBCCtrlr::redrawAssignState() { return syncroUIReady(); }

ai_int16 SerialBCCtrlr::getAssignRole(ai_int16 uiIndex) {
  switch (uiIndex) {
    case 0: return kRoleData;
    case 1: return kRolePageNum;
    case 2: return kRolePageNumMirror;
    default: return kRoleNone;
  }
}

ai_int16 SerialBCCtrlr::getAssignRoleUIIndex(ai_int16 role) {
  // Not a full inverse of getAssignRole: kRoleNone also gives index 0, which maps back to
  // kRoleData.
  if (role == kRolePageNumMirror) return 2;
  if (role == kRolePageNum) return 1;
  return 0;
}

void SerialBCCtrlr::set_modeSW(ai_int16 sw) {
  // An unknown value falls back to kSequence.
  if (lay)
    lay->modeSW = (sw == serial_arrangement::kSequence || sw == serial_arrangement::kCopies) ? sw
                                                                                           : serial_arrangement::kSequence;
}

QUOX4PanelCtrlr* CreateSerialBCCtrlr() { return new SerialBCCtrlr(); }
