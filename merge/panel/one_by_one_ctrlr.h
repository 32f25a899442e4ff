// OneByOneCtrlr: the free-import mode of the data-merge panel ("任意取り込み"). The
// user browses the records of a data file (TAB, comma, or every line a field with a
// fixed number of lines a record) and double-clicks a field to put it into the text
// being edited, the selected objects, or a new text.
#pragma once

#include <cstdint>
#include <vector>

#include "merge/panel/kumihan_ctrlr.h"
#include "merge/panel/record_list.h"

class BarcodeQUOX5_OneByOneViewController;

namespace quox {
constexpr char kRowCountPrefKey[] = "ListLineNum_OneByOne";
constexpr long kDefaultRowCount = 32;
constexpr long kMaxRowCount = 32767;
}  // namespace quox

class OneByOneCtrlr : public KumihanCtrlr {
 public:
  OneByOneCtrlr();
  ~OneByOneCtrlr() override;

  ASErr generateObject(ai_int16 kind) override;
  bool checkReadyDBFile() override;
  ASErr set_separatorKind(ai_int16 kind) override;
  ASErr set_adjustText_f(uint8_t on) override;
  ASErr updateThePanelTable(long& recNo, uint8_t& end) override;
  bool updateImportFile(ai_int16 index, char* pathOut, uint8_t fullPath_f, uint8_t retry_f) override;
  void updateFilePaths(uint8_t updateRecord) override;
  ASErr set_rowCount(long& count) override;
  ASErr readDBRecordsInTheList() override;

  // The record navigation: record recNo (1 first, one back, another number or -1
  // with the last record for numbers past the end) into rows; false when nothing
  // was read.
  bool changeData(long& recNo, uint8_t& end, std::vector<_DataField_>& rows);
  // Record oneByOneRecNum of line-per-field data.
  ASErr loadOneRecord_CR_Separator(std::vector<_DataField_>& rows, bool& toLast);
  // Record oneByOneRecNum of TAB or comma data.
  ASErr loadOneRecord_TabComma_Separator(std::vector<_DataField_>& rows, bool& toLast);

 private:
  ASErr loadRecord(std::vector<_DataField_>& rows, bool& toLast);
  quox::RecordOffsets offsets_;
};

QUOX4PanelCtrlr* CreateOneByOneCtrlr();
