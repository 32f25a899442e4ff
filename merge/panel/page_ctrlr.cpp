// The scattered-record mode's controller.
#include "merge/panel/page_ctrlr.h"

#include <algorithm>

#include "host/sdk/AIUser.h"
#include "merge/engine/file_choosers.h"
#include "merge/engine/data_paths.h"
#include "merge/engine/scattered_run.h"
#include "merge/panel/mode_import.h"
#include "merge/panel/mode_record_fields.h"
#include "merge/panel/page_logic.h"
#include "merge/panel/page_view.h"
#include "shell/error_report.h"
#include "shell/plugin.h"

using namespace quox;

// Runs the scattered-record mode, in which the selection in the document and the record shown in
// the panel follow each other. Navigation loads records through loadOneRecord, with pageRecNum as
// the current number. setAssignA changes the selection's assignment and then calls syncroUIReady,
// which reads it back into the page. go runs the merge, asking for a data file first if none is
// ready. As in the free-import mode, the global fields are set before the page is attached.
PageCtrlr::PageCtrlr() {
  getTextFilePathPreference(kHistorySectionPage);
  if (g) {
    g->currentKHParams = nullptr;
    g->mergeBCParams = nullptr;
    g->separatorKindP = kSeparatorAuto;
    g->dataFilePath[0] = 0;
    g->pageRecNum = 1;
  }
  attachPage(std::make_unique<BarcodeQUOX5_PageViewController>());
  startupPanel(true, false);
  updateFilePaths(false);
  if (auto* page = pageView()) page->setupDBRecordsInTheList();
}

PageCtrlr::~PageCtrlr() { putTextFilePathPreference(kHistorySectionPage); }

// Null when no page is attached or it is of another type, so callers have to test the result.
BarcodeQUOX5_PageViewController* PageCtrlr::pagePage() const {
  return dynamic_cast<BarcodeQUOX5_PageViewController*>(pageView());
}

ASErr PageCtrlr::generateObject(ai_int16) { return go(); }

bool PageCtrlr::checkReadyDBFile() { return g && isReadyFile(g->dataFilePath); }

ASErr PageCtrlr::set_separatorKind(ai_int16 kind) {
  // The range ends at the comma: this mode takes no line-per-field data, and such a kind leaves
  // the setting as it was.
  if (g && kind >= kSeparatorAuto && kind <= kSeparatorComma) g->separatorKindP = kind;
  return kNoErr;
}

ASErr PageCtrlr::set_adjustText_f(uint8_t on) {
  if (on && gPlugin) gPlugin->ShowTextAdjustPanel(true, this);
  if (g) g->adjustTextP_f = g->adjustText_f = on ? 1 : 0;
  return kNoErr;
}

ASErr PageCtrlr::loadOneRecord(std::vector<_DataField_>& rows, bool& toLast) {
  // loadRecordRows works on the layout's fields; the scope swaps in this mode's and, on leaving,
  // writes the record number found back to pageRecNum.
  ModeRecordFields fields(*g, g->pageRecNum, g->separatorKindP);
  return loadRecordRows(*g, offsets_, rows, toLast);
}

ASErr PageCtrlr::updateThePanelTable(long& recNo, uint8_t& end) {
  auto* page = pageView();
  if (!page || !g) return kNoErr;
  if (!g->dataFilePath[0]) {
    page->sendFieldList(nullptr, 0);
    return kNoErr;
  }
  bool toLast = false;
  if (recNo == 1) {
    g->pageRecNum = 1;
  } else if (recNo == g->pageRecNum - 1) {
    // At record 1 a step back asks for 0; the list is cleared and the number stays 1.
    if (g->pageRecNum < 2) {
      page->sendFieldList(nullptr, 0);
      return kNoErr;
    }
    g->pageRecNum = recNo;
  } else {
    // A recNo of -1 passes through unchanged and, with toLast, asks for the last record. Large
    // numbers stop at the limit the engine can read.
    g->pageRecNum = std::min<int64_t>(recNo, kMaxModeRecNum);
    toLast = true;
  }
  std::vector<_DataField_> rows;
  const ASErr err = loadOneRecord(rows, toLast);
  g->pageRecNum = std::clamp<int64_t>(g->pageRecNum, 1, kMaxModeRecNum);
  // The end of the data is a normal result of browsing: recNo and end are updated as on success,
  // and the caller gets kNoErr. After another error both keep what the caller passed.
  if (err == kNoErr || err == kDataEndErr) {
    recNo = long(g->pageRecNum);
    end = toLast;
  } else {
    zlm::report_error(err);
  }
  page->sendFieldList(rows.data(), long(rows.size()));
  return err == kDataEndErr ? kNoErr : err;
}

bool PageCtrlr::updateImportFile(ai_int16 index, char* pathOut, uint8_t fullPath_f, uint8_t retry_f) {
  return importModeDataFile(*this, index, pathOut, fullPath_f, retry_f, [this](std::vector<_DataField_>& rows) {
    g->pageRecNum = 1;
    // Offsets gathered from the former file do not fit the new one.
    offsets_.forget();
    bool toLast = false;
    return loadOneRecord(rows, toLast);
  });
}

void PageCtrlr::updateFilePaths(uint8_t updateRecord) { sendHistoryToPage(*this, updateRecord); }

void PageCtrlr::setAssignA(long fieldIndex, ai_int16 command, uint8_t adjust_f, uint8_t dup_f) {
  // Command 2 exchanges the record number for the one shown, 1 assigns the field, and other values
  // remove the assignment.
  if (command == 2)
    exchangeAssignedRecNum(g ? long(g->pageRecNum) : 1);
  else if (command == 1)
    assignPageField(fieldIndex, adjust_f != 0, dup_f != 0);
  else
    removePageAssignment();
  syncroUIReady();
  setUndoText_zlm(kScatteredModeName, true, false);
}

void PageCtrlr::exchangeAssignedRecNum(long recNum) { quox::exchangeAssignedRecNum(recNum); }

ASErr PageCtrlr::syncroUIReady() {
  if (!checkReadyDBFile()) return kNoDataFileErr;
  // The flag holds back one refresh: it is cleared here, so the next call reads the selection
  // again.
  if (g->textEdited_f) {
    g->textEdited_f = 0;
    return kNoErr;
  }
  PageSelection shown;
  const ASErr status = readPageSelection(shown);
  auto* page = pagePage();
  if (!page) return status;
  // Zero or less means the selection names no record to show, and the page stays at its current
  // one.
  if (shown.showRecord > 0) {
    g->pageRecNum = shown.showRecord;
    page->updateRecordItems(long(shown.showRecord));
  }
  // Fields count from 1 in the tag and from 0 in the page: field 3 is sent as 2, and a fieldNum of
  // 0 as -1.
  page->sendSelectedStatusToUI(shown.parsedTag.fieldNum - 1, shown.assign, shown.valid, shown.parsedTag);
  return status;
}

ASErr PageCtrlr::readDBRecordsInTheList() {
  if (auto* page = pageView()) page->setupDBRecordsInTheList();
  return kNoErr;
}

ASErr PageCtrlr::go() {
  if (!g) return kNoErr;
  g->adjustText_f = g->adjustTextP_f;
  if (!checkReadyDBFile()) {
    std::string path;
    if (ASErr err = getTextFilePathName(path, kOpenDataFileTitle)) {
      // Closing the chooser is the user's choice, so it is returned without a message.
      if (err != kFileDialogCanceledErr) zlm::report_error(err);
      return err;
    }
    addPathNameToPopList(path.c_str(), true, kFileHistoryLimit);
    resetDataFile(path);
    // A newly chosen file starts at its first record, whatever number was shown before.
    g->pageRecNum = 1;
  }
  ASErr status = runRequest(MergeMode::Scattered, MergeForm::OnePage);
  // The run position is put back to the start, so the next run does not begin at the end. The
  // status is kept and still reported below.
  if (status == kDataEndErr) {
    g->dataEnd_f = 0;
    g->dataFilePos = 0;
  }
  // A read error is a failure the user must hear of; a stop was undone by the run.
  if (status && status != kStopErr) zlm::report_error(status);
  // The caller sees a stopped run as a success.
  if (status == kStopErr) status = kNoErr;
  // Cleared after the run, so that the next syncroUIReady reads the selection and does not skip
  // it.
  g->textEdited_f = 0;
  return status;
}

QUOX4PanelCtrlr* CreatePageCtrlr() { return new PageCtrlr(); }
