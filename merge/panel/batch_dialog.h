// The batch-save dialog: the figures of a batch run, how its output files are
// named and numbered (with the first file's path and the number of files), and
// whether text-width fitting is skipped. OK lets the batch go on, Cancel stops it
// before the document changes.
#pragma once

#include <memory>

#include "host/sdk/UIWidgets.h"
#include "merge/engine/batch_info.h"
#include "merge/panel/dialog_parts.h"

class KumihanCtrlr;

// Widths the digit pop-up offers: item i is width i + 1, item 0 the natural width.
inline constexpr int kDigitNumItems = 20;

class BarcodeQUOX5_BatchDialogController {
 public:
  // The dialog writes the user's choices into `data` (the data-merge controller's batch record).
  explicit BarcodeQUOX5_BatchDialogController(quox::_BatchData_* data);
  ui::Window* window() const { return window_.get(); }

  void switchWayToNumOpt(quox::_BatchData_* data);
  void updateFilePath(quox::_BatchData_* data);
  void updateDigitItems(long way);
  void updateDigitItems2(long way);

  void whichSaveNameAction();
  void fieldNumAction(ui::Control* sender);
  void wayToNumAction();
  void wayToNum2Action();
  void startNumAction(ui::Control* sender);
  void digitNumAction();
  void ignoreTextAdjust_fAction();
  void okBtnAction();
  void cancelBtnAction();

  KumihanCtrlr* fKumihan = nullptr;
  quox::dialog::RunFigureLabels figures;
  ui::Label *maxArtboardCount = nullptr, *fileTotalNum = nullptr;
  ui::Button* ignoreTextAdjust_f = nullptr;
  ui::TextView* filePath = nullptr;
  ui::RadioMatrix *whichSaveName = nullptr, *wayToNum = nullptr, *wayToNum2 = nullptr;
  ui::TextField* fieldNum = nullptr;
  ui::Stepper* fieldNumStepper = nullptr;
  ui::Label* startNumLabel = nullptr;
  ui::TextField* startNum = nullptr;
  ui::Stepper* startNumStepper = nullptr;
  ui::Label* digitNumLabel = nullptr;
  ui::PopUpButton* digitNum = nullptr;
  ui::Button *cancelBtn = nullptr, *okBtn = nullptr;

 private:
  void loadWindow();
  void windowDidLoad();
  void selectDigitItem();
  quox::_BatchData_* data_;
  std::unique_ptr<ui::Window> window_;
};

// Runs the batch-save dialog to its end; result 0 for OK, 1 for Cancel.
class BatchDialog {
 public:
  // The dialog on the data-merge controller's batch record.
  BatchDialog(KumihanCtrlr* ctrlr, const char* title, int& result);
  BatchDialog(quox::_BatchData_& data, const char* title, int& result);
  virtual ~BatchDialog();
  BatchDialog(const BatchDialog&) = delete;
  BatchDialog& operator=(const BatchDialog&) = delete;

 private:
  std::unique_ptr<BarcodeQUOX5_BatchDialogController> controller_;
};
