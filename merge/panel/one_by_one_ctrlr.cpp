// The free-import mode's controller.
#include "merge/panel/one_by_one_ctrlr.h"

#include <algorithm>

#include "host/sdk/AIPreference.h"
#include "merge/engine/data_file.h"
#include "merge/engine/data_paths.h"
#include "merge/panel/line_records.h"
#include "merge/panel/mode_import.h"
#include "merge/panel/mode_record_fields.h"
#include "merge/panel/one_by_one_view.h"
#include "shell/error_report.h"
#include "shell/plugin.h"

using namespace quox;

// Runs the free-import mode: it keeps a current record number in the global block, reads that
// record as list rows and imports a chosen field. Navigation goes from updateThePanelTable through
// changeData to loadRecord, which picks the line reader or the TAB and comma reader by
// separatorKindO. Both readers may correct oneByOneRecNum and toLast, and changeData hands the
// results back to the page. The constructor fills the global fields before it attaches the page,
// because the page takes its first state from them.
OneByOneCtrlr::OneByOneCtrlr() {
  getTextFilePathPreference(kHistorySectionOneByOne);
  if (g) {
    ai_int32 stored = 0;
    // An unreadable preference and a stored 0 both lead to the default of 32; otherwise 40000
    // becomes 32767 and -5 becomes 1.
    if (sAIPreference->GetIntegerPreference(kHistorySectionOneByOne, kRowCountPrefKey, stored) != kNoErr) stored = 0;
    // A value edited outside the panel could make the list read nothing or overflow.
    g->rowCount = stored == 0 ? kDefaultRowCount : std::clamp<int64_t>(stored, 1, kMaxRowCount);
    g->currentKHParams = nullptr;
    g->mergeBCParams = nullptr;
    g->separatorKindO = kSeparatorAuto;
    g->dataFilePath[0] = 0;
    g->oneByOneRecNum = 1;
  }
  attachPage(std::make_unique<BarcodeQUOX5_OneByOneViewController>());
  startupPanel(true, false);
  updateFilePaths(false);
  if (auto* page = pageView()) page->setupDBRecordsInTheList();
}

OneByOneCtrlr::~OneByOneCtrlr() {
  putTextFilePathPreference(kHistorySectionOneByOne);
  if (g) sAIPreference->PutIntegerPreference(kHistorySectionOneByOne, kRowCountPrefKey, ai_int32(g->rowCount));
}

ASErr OneByOneCtrlr::generateObject(ai_int16) {
  if (!g) return kNoErr;
  // adjustText_f is shared with the other modes, so this mode's own setting is copied into it
  // before the run.
  g->adjustText_f = g->adjustTextO_f;
  const ASErr status = runRequest(MergeMode::Free, MergeForm::OnePage);
  // The import fails on a locked layer or unreadable data: the user must hear why.
  zlm::report_error(status);
  return status;
}

bool OneByOneCtrlr::checkReadyDBFile() { return g && isReadyFile(g->dataFilePath); }

ASErr OneByOneCtrlr::set_separatorKind(ai_int16 kind) {
  // A kind out of range is ignored without an error, and the former separator stays.
  if (g && kind >= kSeparatorAuto && kind <= kSeparatorLine) g->separatorKindO = kind;
  return kNoErr;
}

ASErr OneByOneCtrlr::set_adjustText_f(uint8_t on) {
  if (on && gPlugin) gPlugin->ShowTextAdjustPanel(true, this);
  if (g) g->adjustTextO_f = g->adjustText_f = on ? 1 : 0;
  return kNoErr;
}

ASErr OneByOneCtrlr::set_rowCount(long& count) {
  // The count is clamped in the caller's variable too, so the page can show the number really in
  // use: 50000 comes back as 32767.
  count = std::clamp(count, 1L, kMaxRowCount);
  if (g) g->rowCount = count;
  return kNoErr;
}

ASErr OneByOneCtrlr::loadOneRecord_CR_Separator(std::vector<_DataField_>& rows, bool& toLast) {
  rows.clear();
  DataFileReader file;
  if (file.open(g->dataFilePath) != kNoErr) {
    g->oneByOneRecNum = 1;
    return kDataOpenErr;
  }
  // The seek counts lines from the current position, so the BOM must be passed before it.
  file.skipBOM(g->dataFileHasBOM_f != 0);
  const int64_t lines = std::clamp<int64_t>(g->rowCount, 1, kMaxRowCount);
  // At '!eOF' the seek has already set oneByOneRecNum and toLast; rows stays empty.
  if (ASErr err = seekRecordOfLines(file, lines, g->oneByOneRecNum, toLast)) return err;
  g->oneByOneRecNum = std::min<int64_t>(g->oneByOneRecNum, kMaxModeRecNum);
  return readLineRows(file, lines, g->dataFileEncoding, g->foundationFields.textEncoding, rows);
}

ASErr OneByOneCtrlr::loadOneRecord_TabComma_Separator(std::vector<_DataField_>& rows, bool& toLast) {
  // For the length of the call the scope lends this mode's record number and separator to the
  // fields loadRecordRows reads. Its destructor stores the resulting number in oneByOneRecNum and
  // restores the layout's values and the run position.
  ModeRecordFields fields(*g, g->oneByOneRecNum, g->separatorKindO);
  return loadRecordRows(*g, offsets_, rows, toLast);
}

ASErr OneByOneCtrlr::loadRecord(std::vector<_DataField_>& rows, bool& toLast) {
  return g->separatorKindO == kSeparatorLine ? loadOneRecord_CR_Separator(rows, toLast)
                                              : loadOneRecord_TabComma_Separator(rows, toLast);
}

bool OneByOneCtrlr::changeData(long& recNo, uint8_t& end, std::vector<_DataField_>& rows) {
  rows.clear();
  if (!g || !g->dataFilePath[0]) return false;
  // At record 5, a request for 4 is a step back and leaves toLast off. A request for 6, or -1 for
  // the last record, turns it on, so that a number past the end can fall back to the last record.
  bool toLast = false;
  if (recNo == 1) {
    g->oneByOneRecNum = 1;
  } else if (recNo == g->oneByOneRecNum - 1) {
    // Stepping back from record 1 asks for 0: nothing is read, and recNo and end keep their
    // values.
    if (g->oneByOneRecNum < 2) return false;
    g->oneByOneRecNum = recNo;
  } else {
    g->oneByOneRecNum = std::min<int64_t>(recNo, kMaxModeRecNum);
    toLast = true;
  }
  const ASErr err = loadRecord(rows, toLast);
  // A failed read can leave the -1 of a last-record request here, so the number is brought back to
  // 1 or more before the error is handled.
  g->oneByOneRecNum = std::clamp<int64_t>(g->oneByOneRecNum, 1, kMaxModeRecNum);
  if (err != kNoErr && err != kDataEndErr) {
    zlm::report_error(err);
    return false;
  }
  recNo = long(g->oneByOneRecNum);
  end = toLast;
  return true;
}

ASErr OneByOneCtrlr::updateThePanelTable(long& recNo, uint8_t& end) {
  auto* page = pageView();
  if (!page) return kNoErr;
  std::vector<_DataField_> rows;
  // The result is not needed: changeData empties rows first, so a refused request clears the list.
  changeData(recNo, end, rows);
  page->sendFieldList(rows.data(), long(rows.size()));
  return kNoErr;
}

bool OneByOneCtrlr::updateImportFile(ai_int16 index, char* pathOut, uint8_t fullPath_f, uint8_t retry_f) {
  return importModeDataFile(*this, index, pathOut, fullPath_f, retry_f, [this](std::vector<_DataField_>& rows) {
    g->oneByOneRecNum = 1;
    // The offsets belong to the file read before and would give wrong positions in the new one.
    offsets_.forget();
    bool toLast = false;
    const ASErr err = loadRecord(rows, toLast);
    // A field chosen in the former file must not carry over; after a failed load the index is left
    // alone.
    if (!err) g->oneByOneFieldIndex = -1;
    return err;
  });
}

void OneByOneCtrlr::updateFilePaths(uint8_t updateRecord) { sendHistoryToPage(*this, updateRecord); }

ASErr OneByOneCtrlr::readDBRecordsInTheList() {
  if (auto* page = pageView()) page->setupDBRecordsInTheList();
  return kNoErr;
}

QUOX4PanelCtrlr* CreateOneByOneCtrlr() { return new OneByOneCtrlr(); }
