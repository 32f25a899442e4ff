// PageCtrlr: the scattered-record mode of the data-merge panel ("レコードちらし
// 取り込み"). Each template object carries its own record and field; one run fills
// the selected objects in place. The list shows record pageRecNum of the data file,
// the record a new assignment stores.
#pragma once

#include <cstdint>

#include "merge/panel/kumihan_ctrlr.h"
#include "merge/panel/record_list.h"

class BarcodeQUOX5_PageViewController;

class PageCtrlr : public KumihanCtrlr {
 public:
  PageCtrlr();
  ~PageCtrlr() override;

  ASErr generateObject(ai_int16 kind) override;
  bool checkReadyDBFile() override;
  ASErr set_separatorKind(ai_int16 kind) override;
  ASErr set_adjustText_f(uint8_t on) override;
  ASErr updateThePanelTable(long& recNo, uint8_t& end) override;
  bool updateImportFile(ai_int16 index, char* pathOut, uint8_t fullPath_f, uint8_t retry_f) override;
  // Command 1 assigns field fieldIndex + 1 of record pageRecNum, 0 removes, 2 gives
  // the selected assignments record pageRecNum.
  void updateFilePaths(uint8_t updateRecord) override;
  void setAssignA(long fieldIndex, ai_int16 command, uint8_t adjust_f, uint8_t dup_f) override;
  ASErr syncroUIReady() override;
  ASErr readDBRecordsInTheList() override;

  void exchangeAssignedRecNum(long recNum);
  ASErr go();

  BarcodeQUOX5_PageViewController* pagePage() const;

 private:
  // Record pageRecNum into rows; the layout reader with this mode's fields.
  ASErr loadOneRecord(std::vector<_DataField_>& rows, bool& toLast);
  quox::RecordOffsets offsets_;
};

QUOX4PanelCtrlr* CreatePageCtrlr();
