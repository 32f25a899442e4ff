// LayoutCtrlr: the record-layout mode ("レコード順次取り込み配列"): the records of a
// data file fill the cells of the arrangement one after the other. It owns the
// arrangement "Params_Lay", the history "BCZDialog_Lay" and the record list of its
// page (which also sets the record the next run starts with), writes and shows the
// "ZLM_kvrpd_Assign_L" assignments and runs one record, one page, added artboards
// or a batch through the engine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "merge/engine/batch_run.h"
#include "merge/engine/engine_presets.h"
#include "merge/panel/kumihan_ctrlr.h"
#include "merge/panel/record_list.h"

class BarcodeQUOX5_LayoutViewController;

namespace quox {
constexpr char kOldRecordMatrixPresetFile[] = "QUOX4_PST_Layout.txt";
constexpr char kChooseDataFileTitle[] = "UTF-8 または Shift_JIS コードのテキストファイルを開いてください。［組版QUOX6］";
}  // namespace quox

class LayoutCtrlr : public KumihanCtrlr {
 public:
  LayoutCtrlr();
  ~LayoutCtrlr() override;
  // The factory table's maker of mode 1.
  static QUOX4PanelCtrlr* make(ai_int16 mode);

  bool checkReadyDBFile() override;
  ASErr sendParamsToUI(bool updateGuide) override;
  ASErr readDBRecordsInTheList() override;

  // Setters of the page (0).
  ASErr set_stopRecNum_f(uint8_t on) override;
  ASErr set_stopRecNum(long& recNum) override;  // 1 .. 2147483647, written back
  ASErr set_resetStartRecNum_f(uint8_t on) override;
  ASErr set_remainAssign_f(uint8_t on) override;
  ASErr set_separatorKind(ai_int16 kind) override;  // 0..2; another value keeps the stored one
  ASErr set_adjustText_f(uint8_t on) override;

  // The record list.
  ASErr updateThePanelTable(long& recNo, uint8_t& end) override;
  // Record startRecNum of the data file into rows (the cut rows of the page).
  ASErr loadOneRecord(std::vector<_DataField_>& rows, bool& toLast);
  bool updateImportFile(ai_int16 index, char* pathOut, uint8_t fullPath_f, uint8_t retry_f) override;
  bool ReadTextFileButtonProc_Lay(std::vector<_DataField_>& rows);
  ASErr selectTextFile_and_setThePath(int index, std::vector<_DataField_>& rows);
  ASErr tryToLoadOneRecordToListBox(int index, std::vector<_DataField_>& rows, uint8_t retry_f);
  void updateFilePaths(uint8_t updateRecord) override;
  std::vector<_FilePaths_> readyFilePaths() const;

  // Assignment.
  void setAssignA(long fieldIndex, ai_int16 uiIndex, uint8_t adjust_f, uint8_t dup_f) override;
  // The assign button's work with the text-fit settings given (null: no fitting).
  void assignSelection(long fieldIndex, ai_int16 uiIndex, const quox::Params_TextAdjust* fit, bool dup);
  ASErr syncroUIReady() override;
  ai_int16 getAssignRole(ai_int16 uiIndex) override;
  ai_int16 getAssignRoleUIIndex(ai_int16 role) override;

  // Runs.
  ASErr generateObject(ai_int16 kind) override;
  ASErr goUnit(ai_int16 kind);
  // The run of a unit button (0 one record, 1 one page, 2 adding artboards) as a request.
  ASErr runUnit(ai_int16 kind);
  ASErr goAllPages();

  BarcodeQUOX5_LayoutViewController* layoutPage() const;

 private:
  // The rows and path of a file choice to the page, then the assignment display.
  void showChosenFile(const std::vector<_DataField_>& rows, char* pathOut, uint8_t fullPath_f);
  // Start offsets of the records seen in the data file: browsing seeks to them.
  quox::RecordOffsets offsets_;
};
