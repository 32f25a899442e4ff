// SerialBCCtrlr: the serial mode of the data-merge panel ("連番／複製オブジェクト
// 配列"). Copies of the selected objects fill the arrangement either as plain
// duplicates or as a serial array: every assigned text, barcode and image counts up
// from its own start data by its step, through a generated serial data file that
// the record-layout engine reads like any data file.
#pragma once

#include <cstdint>
#include <string>

#include "merge/panel/kumihan_ctrlr.h"
#include "merge/panel/serial_bc_logic.h"

class BarcodeQUOX5_SerialBCViewController;

class SerialBCCtrlr : public KumihanCtrlr {
 public:
  SerialBCCtrlr();
  ~SerialBCCtrlr() override;

  ASErr preProcess(uint8_t oneRecord_f) override;
  void postProcess() override;
  ASErr generateObject(ai_int16 kind) override;
  ASErr set_totalCount(long& count) override;
  ASErr set_remainAssign_f(uint8_t on) override;
  ASErr set_adjustText_f(uint8_t on) override;
  void setAssignB(char* step, ai_int16 uiIndex, uint8_t adjust_f) override;
  ASErr sendParamsToUI(bool updateGuide) override;
  ASErr syncroUIReady() override;
  ASErr redrawAssignState() override;
  ai_int16 getAssignRole(ai_int16 uiIndex) override;
  ai_int16 getAssignRoleUIIndex(ai_int16 role) override;
  void set_modeSW(ai_int16 sw) override;

  // The run of kinds 1 (one page), 2 (adding pages) and 3 (all pages).
  ASErr go(ai_int16 kind);
  // The serial data file for the selection: one record with oneRecord_f, else as
  // many as the coming run can place.
  ASErr makeSerialTextFile(const char* path, uint8_t oneRecord_f);
  // The start data text with every digit turned into "0".
  static bool changeData(std::string& text) { return quox::changeData(text); }

  // The run kind the page is about to start: a one-page run places only the
  // cells of one page, so its serial data file holds no more records than those.
  ai_int16 pendingRunKind = 3;

  BarcodeQUOX5_SerialBCViewController* serialPage() const;

 private:
  int64_t recordsForRun(bool oneRecord) const;
  quox::storeRestoreLayoutGlobals saved_;
};

// The mode's maker for the plug-in's factory table.
QUOX4PanelCtrlr* CreateSerialBCCtrlr();
