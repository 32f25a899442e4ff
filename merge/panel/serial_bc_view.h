// BarcodeQUOX5_SerialBCViewController: the serial mode's page. The arrangement,
// the switch between the serial array and the duplicate array, the start data and
// step of the selected objects, the serial assignment and the run buttons.
#pragma once

#include <string>

#include "merge/engine/engine_records.h"
#include "merge/panel/kumihan_view.h"

class SerialBCCtrlr;

class BarcodeQUOX5_SerialBCViewController : public BarcodeQUOX5_KumihanViewController {
 public:
  void sendParameters(bool updateGuide) override;
  void sendSelectedStatusToUI(const std::string& start, const std::string& step, const std::string& assign,
                              bool validSel_f, const quox::LayoutSpec& parsedTag);
  void setEnabledSeiralModeItems(bool serial);

  void modeSWAction(ui::Control* sender);
  void totalCountAction(ui::Control* sender);
  void templateBtnAction(ui::Control* sender);
  void stepDataCounterAction(ui::Control* sender);
  void assignRolePopAction(ui::Control* sender);
  void setAssignBtnAction(ui::Control* sender);
  void resetAssignBtnAction(ui::Control* sender);
  void remainAssign_fAction(ui::Control* sender);
  void serialSkewersAction(ui::Control* sender);
  void onePageBtnAction(ui::Control* sender);
  void addingPagesBtnAction(ui::Control* sender);
  void savePagesBtnAction(ui::Control* sender);
  void printPagesBtnAction(ui::Control* sender);
  void artboardNameTipsAction(ui::Control* sender);
  void fileNameTipsAction(ui::Control* sender);

  ui::RadioMatrix* modeSW = nullptr;
  ui::Label *totalCountLabel = nullptr, *startDataLabel = nullptr, *stepDataLabel = nullptr;
  ui::TextView* startData = nullptr;
  ui::Button* templateBtn = nullptr;
  ui::TextView* stepData = nullptr;
  ui::Stepper* stepDataCounter = nullptr;
  ui::TextField* totalCount = nullptr;
  ui::Stepper* totalCountStepper = nullptr;
  ui::Button *remainAssign_f = nullptr, *onePageBtn = nullptr, *addingPagesBtn = nullptr, *savePagesBtn = nullptr,
             *printPagesBtn = nullptr, *artboardNameTips = nullptr, *fileNameTips = nullptr;

 protected:
  void buildControls() override;
  void awakeFromNib() override;

 private:
  SerialBCCtrlr* serialCtrlr() const;
  bool serialArray() const { return !modeSW || modeSW->selectedRow() != 1; }
  ui::Button* skewerBox() const;
  // The step text as typed, UTF-8, at most 65,535 bytes.
  std::string stepText() const;
  // The page's run: the selection checked, the kind remembered for the serial file.
  bool startRun(ai_int16 kind);
  ui::TextView* addTextView(const std::string& id);
};
