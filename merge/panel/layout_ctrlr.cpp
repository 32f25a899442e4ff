// LayoutCtrlr: construction, setters, the data file and the record list, the
// assignments and the runs of the record layout.
#include "merge/panel/layout_ctrlr.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <memory>

#include "foundation/host_glue.h"
#include "foundation/preset_names.h"
#include "host/sdk/AIFilePath.h"
#include "host/sdk/AIUser.h"
#include "merge/engine/artboard_run.h"
#include "merge/engine/assign_objects.h"
#include "merge/engine/assign_tags.h"
#include "merge/engine/batch_info.h"
#include "merge/engine/data_paths.h"
#include "merge/engine/engine_presets.h"
#include "merge/engine/file_choosers.h"
#include "merge/engine/layout_run.h"
#include "merge/engine/merge_request.h"
#include "merge/engine/page_run.h"
#include "merge/panel/layout_assign.h"
#include "merge/panel/layout_view.h"
#include "merge/panel/mode_import.h"
#include "merge/panel/panel_messages.h"
#include "shell/error_report.h"
#include "shell/plugin.h"
#include "shell/ui_utils.h"

using quox::panelMessage;
using quox::PanelMessage;

namespace {

// Drives the record-layout mode between its page, the global block g and the merge engine.
// Construction restores the history and the arrangement, attaches the page and fills its record
// list; destruction stores the history again. Browsing moves g->startRecNum and loads that record
// with the help of offsets_, which must be forgotten whenever another data file is opened.
// Assigning writes tags and then reads them back for display. Runs pass from generateObject to
// goUnit or goAllPages, which hand a request to the engine and turn its end codes into messages.
constexpr ASErr kChooserCancelled = kFileDialogCanceledErr;

void message(const char* text) { sAIUser->MessageAlert(text); }

}  // namespace

// The order matters: the file paths and the record list are sent to the page, so it has to be
// attached before them.
LayoutCtrlr::LayoutCtrlr() {
  getTextFilePathPreference(quox::kHistorySectionLay);
  setupArrangement("Params_Lay", quox::kRecordMatrixPresetFile, quox::kOldRecordMatrixPresetFile);
  attachPage(std::make_unique<BarcodeQUOX5_LayoutViewController>());
  startupPanel(true, true);
  updateFilePaths(false);
  if (pageView()) pageView()->setupDBRecordsInTheList();
}

LayoutCtrlr::~LayoutCtrlr() { putTextFilePathPreference(quox::kHistorySectionLay); }

QUOX4PanelCtrlr* LayoutCtrlr::make(ai_int16) { return new LayoutCtrlr(); }

// Null when there is no page or it is of another class, so callers test the result.
BarcodeQUOX5_LayoutViewController* LayoutCtrlr::layoutPage() const {
  return dynamic_cast<BarcodeQUOX5_LayoutViewController*>(pageView());
}

bool LayoutCtrlr::checkReadyDBFile() { return quox::isReadyFile(g->dataFilePath); }

ASErr LayoutCtrlr::sendParamsToUI(bool updateGuide) {
  if (pageView()) pageView()->sendParameters(updateGuide);
  return kNoErr;
}

ASErr LayoutCtrlr::readDBRecordsInTheList() {
  if (pageView()) pageView()->setupDBRecordsInTheList();
  return kNoErr;
}

// ---------------------------------------------------------------------------
// Setters.

ASErr LayoutCtrlr::set_stopRecNum_f(uint8_t on) {
  g->stopRecNum_f = on ? 1 : 0;
  return kNoErr;
}

ASErr LayoutCtrlr::set_stopRecNum(long& recNum) {
  // The limited value goes back through the reference, so the page can show what was stored: a
  // typed 0 comes back as 1.
  recNum = std::clamp<long>(recNum, 1, INT32_MAX);
  g->stopRecNum = recNum;
  return kNoErr;
}

ASErr LayoutCtrlr::set_resetStartRecNum_f(uint8_t on) {
  if (lay) lay->resetStartRecNum_f = on ? 1 : 0;
  return kNoErr;
}

ASErr LayoutCtrlr::set_remainAssign_f(uint8_t on) {
  if (lay) lay->remainAssign_f = on ? 1 : 0;
  return kNoErr;
}

ASErr LayoutCtrlr::set_separatorKind(ai_int16 kind) {
  if (kind >= quox::kSeparatorAuto && kind <= quox::kSeparatorComma) g->separatorKind = kind;
  return kNoErr;
}

ASErr LayoutCtrlr::set_adjustText_f(uint8_t on) {
  // The fit panel opens only when the option is switched on. adjustTextL_f is the flag that lasts
  // for this mode; adjustText_f is copied from it here and again at the start of a run.
  if (on && gPlugin) gPlugin->ShowTextAdjustPanel(true, this);
  g->adjustTextL_f = on ? 1 : 0;
  g->adjustText_f = g->adjustTextL_f;
  return kNoErr;
}

// ---------------------------------------------------------------------------
// The data file and the record list.

ASErr LayoutCtrlr::loadOneRecord(std::vector<_DataField_>& rows, bool& toLast) {
  return quox::loadRecordRows(*g, offsets_, rows, toLast);
}

ASErr LayoutCtrlr::updateThePanelTable(long& recNo, uint8_t& end) {
  BarcodeQUOX5_KumihanViewController* page = pageView();
  if (!page) return kNoErr;
  // Without a ready file the list is emptied and the call still succeeds, with recNo and end
  // unchanged.
  if (!checkReadyDBFile()) {
    page->sendFieldList(nullptr, 0);
    return kNoErr;
  }
  g->dataEnd_f = 0;
  g->dataFilePos = 0;
  bool toLast = false;
  // With startRecNum at 5, a request for 1 goes to the first record and 4 goes one back; 6, 40 or
  // -1 take the last branch, where toLast is set.
  if (recNo == 1) {
    g->startRecNum = 1;
  } else if (recNo == g->startRecNum - 1) {
    // Going back from record 1 asks for 0: the list is emptied and startRecNum stays 1.
    if (g->startRecNum < 2) {
      page->sendFieldList(nullptr, 0);
      return kNoErr;
    }
    g->startRecNum = recNo;
  } else {
    // A typed number, one forward, or -1 for the last: past the end shows the last.
    g->startRecNum = recNo;
    toLast = true;
  }
  std::vector<_DataField_> rows;
  const ASErr err = loadOneRecord(rows, toLast);
  // Reaching the data end still counts as a shown record. The number is taken from startRecNum
  // again, because the record loaded may not be the one asked for; the end code is returned all
  // the same.
  if (err == kNoErr || err == quox::kDataEndErr) {
    recNo = long(g->startRecNum);
    end = toLast ? 1 : 0;
  } else {
    zlm::report_error(err);
  }
  page->sendFieldList(rows.data(), long(rows.size()));
  return err;
}

bool LayoutCtrlr::ReadTextFileButtonProc_Lay(std::vector<_DataField_>& rows) {
  bool toLast = false;
  // The stored offsets belong to the previous file; seeking with them in a new one would land at
  // the wrong places.
  offsets_.forget();
  return chooseNewDataFile(quox::kChooseDataFileTitle, [&] { return loadOneRecord(rows, toLast); });
}

ASErr LayoutCtrlr::selectTextFile_and_setThePath(int index, std::vector<_DataField_>& rows) {
  // A negative index means the file dialog. Its plain false becomes the cancel code here, whatever
  // the reason was.
  if (index < 0) return ReadTextFileButtonProc_Lay(rows) ? kNoErr : kChooserCancelled;
  return tryToLoadOneRecordToListBox(index, rows, true);
}

ASErr LayoutCtrlr::tryToLoadOneRecordToListBox(int index, std::vector<_DataField_>& rows, uint8_t retry_f) {
  bool toLast = false;
  offsets_.forget();
  return openHistoryDataFile(index, retry_f != 0, [&] {
    // Rows from an earlier call of this lambda must not mix with those of the record read now.
    rows.clear();
    return loadOneRecord(rows, toLast);
  });
}

void LayoutCtrlr::showChosenFile(const std::vector<_DataField_>& rows, char* pathOut, uint8_t fullPath_f) {
  if (pageView()) pageView()->sendFieldList(rows.data(), long(rows.size()));
  quox::writeDataFilePath(pathOut, fullPath_f != 0);
  // What the host's selection notification would refresh: the assignment display.
  SendAssignInfo(false);
}

bool LayoutCtrlr::updateImportFile(ai_int16 index, char* pathOut, uint8_t fullPath_f, uint8_t retry_f) {
  std::vector<_DataField_> rows;
  if (index < 0) {
    if (!ReadTextFileButtonProc_Lay(rows)) return false;
    showChosenFile(rows, pathOut, fullPath_f);
    return true;
  }
  // With no history there is no file to name: pathOut is not written and the assignment display is
  // not refreshed.
  if (history.empty()) {
    if (pageView()) pageView()->sendFieldList(nullptr, 0);
    return true;
  }
  // On a failure the page gets an empty list instead of partly read rows, and the function still
  // returns true; false is kept for a dialog that gave no file.
  if (tryToLoadOneRecordToListBox(index, rows, retry_f)) rows.clear();
  showChosenFile(rows, pathOut, fullPath_f);
  return true;
}

std::vector<_FilePaths_> LayoutCtrlr::readyFilePaths() const { return quox::historyRows(history); }

void LayoutCtrlr::updateFilePaths(uint8_t updateRecord) { quox::sendHistoryToPage(*this, updateRecord != 0); }

// ---------------------------------------------------------------------------
// Assignment.

ai_int16 LayoutCtrlr::getAssignRole(ai_int16 uiIndex) { return quox::getAssignRole(uiIndex); }
ai_int16 LayoutCtrlr::getAssignRoleUIIndex(ai_int16 role) { return quox::getAssignRoleUIIndex(role); }

void LayoutCtrlr::setAssignA(long fieldIndex, ai_int16 uiIndex, uint8_t adjust_f, uint8_t dup_f) {
  const quox::Params_TextAdjust settings = quox::textFitSettings();
  assignSelection(fieldIndex, uiIndex, adjust_f ? &settings : nullptr, dup_f != 0);
}

void LayoutCtrlr::assignSelection(long fieldIndex, ai_int16 uiIndex, const quox::Params_TextAdjust* fit, bool dup) {
  quox::writeAssignments_Lay(fieldIndex, getAssignRole(uiIndex), fit, dup);
  // Shows the tags as they were really stored, which matters when a host error ended the tagging
  // halfway.
  syncroUIReady();
  quox::setUndoText_zlm(KumihanMenuItemStr[1], true, false);
}

ASErr LayoutCtrlr::syncroUIReady() {
  if (!checkReadyDBFile()) return quox::kNoDataFileErr;
  // A set flag skips one refresh and clears itself, so the next call reads the selection again.
  if (g->textEdited_f) {
    g->textEdited_f = 0;
    return kNoErr;
  }
  quox::SelectionAssign shown;
  bool filled = false;
  const ASErr err = quox::readSelectionAssign_Lay(shown, filled);
  // If the selection could not be collected, filled is false and the page keeps its display. After
  // a tag error the page is updated and the error is returned too.
  if (filled && layoutPage()) layoutPage()->sendSelectedStatusToUI(shown.fieldIndex, shown.text, shown.valid, shown.parsedTag);
  return err;
}

// ---------------------------------------------------------------------------
// Runs.

ASErr LayoutCtrlr::generateObject(ai_int16 kind) {
  // Kinds outside 0 to 3 do nothing and count as success.
  if (kind >= 0 && kind <= 2) return goUnit(kind);
  if (kind == 3) return goAllPages();
  return kNoErr;
}

ASErr LayoutCtrlr::goUnit(ai_int16 kind) {
  g->adjustText_f = g->adjustTextL_f;
  if (!quox::isReadyFile(g->dataFilePath)) {
    // Other failures of the chooser were reported there.
    if (!chooseNewDataFile(quox::kChooseDataFileTitle, nullptr)) return kChooserCancelled;
    offsets_.forget();
  }
  quox::initImportingAbortFlags();
  if (!lay) return kBadParameterErr;
  const ASErr status = runUnit(kind);
  // kNoRecordLeftErr goes back without a message from here; the one-page branch of runUnit has
  // already shown its own.
  if (status == kNoErr || status == quox::kNoRecordLeftErr) return status;
  // The end flag and file position are cleared, or the next run would begin with the state of a
  // finished file.
  if (status == quox::kDataEndErr) {
    message(panelMessage(PanelMessage::LastRecord));
    g->dataEnd_f = 0;
    g->dataFilePos = 0;
  } else if (status == quox::kMaxArtboardsErr) {
    message(quox::kMaxArtboardsMessage);
  } else {
    // A read error is told too; 'STOP' is silent, and the engine has undone that run once.
    reportRunError(status);
  }
  return status;
}

ASErr LayoutCtrlr::runUnit(ai_int16 kind) {
  using quox::MergeForm;
  using quox::MergeMode;
  if (kind == 0) return runRequest(MergeMode::Layout, MergeForm::OneRecord);
  // Option held: the page filled in place; the stop record is the user's again afterwards.
  if (kind == 1 && cZLMUIUtils::isOptionKeyPressed()) {
    const uint8_t stopFlag = g->stopRecNum_f;
    const int64_t stopRec = g->stopRecNum;
    const ASErr status = runRequest(MergeMode::Layout, MergeForm::OnePage);
    g->stopRecNum_f = stopFlag;
    g->stopRecNum = stopRec;
    return status;
  }
  if (kind != 1) return runRequest(MergeMode::Layout, MergeForm::Artboards);
  // The one-page button: the first page on the template's artboard, counted first.
  ASErr status = quox::getBatchInfo_Lay(lay, &data, false);
  // Any error from the count ends the call before something is drawn.
  if (status == quox::kNoRecordLeftErr) message(quox::kNoRecordLeftMessage);
  if (status) return status;
  status = runRequest(MergeMode::Layout, MergeForm::TemplateArtboard);
  // A page that used up the data is still a finished page: the user sees this message first and
  // then the last-record message from goUnit.
  if (status == kNoErr || status == quox::kDataEndErr) message(panelMessage(PanelMessage::DoneAdding));
  return status;
}

ASErr LayoutCtrlr::goAllPages() {
  g->adjustText_f = g->adjustTextL_f;
  // A missing arrangement gives kBadParameterErr, which is reported below like other run errors;
  // goUnit returns the same code unreported.
  const ASErr status = lay ? runRequest(quox::MergeMode::Layout,
                                        data.print_f ? quox::MergeForm::Print : quox::MergeForm::Batch)
                           : ASErr(kBadParameterErr);
  if (status == quox::kDataEndErr) {
    g->dataEnd_f = 0;
    g->dataFilePos = 0;
  } else if (status == quox::kMaxArtboardsErr) {
    // Still a failure: the batch did not reach its end and no completion follows.
    message(quox::kMaxArtboardsMessage);
  } else if (status != kNoErr) {
    reportRunError(status);
  }
  // A flag left set by the run would make the next syncroUIReady skip its refresh.
  g->textEdited_f = 0;
  return status;
}
