// BarcodeQUOX5_LayoutViewController: the record-layout page. On top of the shared
// data-merge page it has the stop-record and restart options, the keep-assignment
// option, the five run buttons, the assignment of the selected record-list row,
// the display of the selection's assignment, the skewer question and two tips.
#pragma once

#include <string>

#include "merge/engine/engine_records.h"
#include "merge/panel/kumihan_view.h"

class LayoutCtrlr;

class BarcodeQUOX5_LayoutViewController : public BarcodeQUOX5_KumihanViewController {
 public:
  // The run buttons' kinds.
  enum RunButton { kOneRecord = 0, kOnePage = 1, kAddingPages = 2, kSavePages = 3, kPrintPages = 4 };

  void sendParameters(bool updateGuide) override;
  // The selection's assignment as the controller read it.
  void sendSelectedStatusToUI(short fieldIndex, const std::string& text, bool valid, const quox::LayoutSpec& parsedTag);

  void stopRecNum_fAction(ui::Control* sender);
  void stopRecNumAction(ui::Control* sender);
  void resetStartRecNum_fAction(ui::Control* sender);
  void remainAssign_fAction(ui::Control* sender);
  void assignRolePopAction(ui::Control* sender);
  void setAssignBtnAction(ui::Control* sender);
  void doubleAction(ui::Control* sender);
  void resetAssignBtnAction(ui::Control* sender);
  void layoutSkewers_fAction(ui::Control* sender);
  void runButtonAction(RunButton button);
  void artboardNameTipsAction(ui::Control* sender);
  void fileNameTipsAction(ui::Control* sender);

  ui::Button* stopRecNum_f = nullptr;
  ui::TextField* stopRecNum = nullptr;
  ui::Stepper* stopRecNumStepper = nullptr;
  ui::Button *resetStartRecNum_f = nullptr, *remainAssign_f = nullptr;
  ui::Button *oneRecordBtn = nullptr, *onePageBtn = nullptr, *addingPagesBtn = nullptr, *savePagesBtn = nullptr,
             *printPagesBtn = nullptr;
  ui::Button *artboardNameTips = nullptr, *fileNameTips = nullptr;
  // What the last run button's run returned (0 while none ran or a check stopped it).
  ASErr lastRunStatus = 0;

 protected:
  void buildControls() override;
  void awakeFromNib() override;

 private:
  LayoutCtrlr* layout() const;
  // Page numbers have no field: the list and the empty-field box are for the other roles.
  void enableForRole(short role);
  // The outline check box of the level in use.
  ui::Button* outlineBoxInUse() const;
};
