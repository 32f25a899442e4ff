// BarcodeQUOX5_TextAdjustViewController: the text-fit panel's page. Lowest and
// highest tracking, starting horizontal scale and the shrink-only switch, the
// load and apply buttons; every value goes through the controller's setters.
#pragma once

#include <memory>
#include <string>

#include "host/sdk/AIAppTypes.h"
#include "host/sdk/UIWidgets.h"
#include "merge/engine/engine_records.h"

class TextAdjustCtrlr;

class BarcodeQUOX5_TextAdjustViewController {
 public:
  BarcodeQUOX5_TextAdjustViewController() = default;
  ~BarcodeQUOX5_TextAdjustViewController();
  BarcodeQUOX5_TextAdjustViewController(const BarcodeQUOX5_TextAdjustViewController&) = delete;
  BarcodeQUOX5_TextAdjustViewController& operator=(const BarcodeQUOX5_TextAdjustViewController&) = delete;

  // The root view; the first call builds the controls and wakes them.
  ui::View* view();
  void setTextAdjustCtrlr(TextAdjustCtrlr* ctrlr) { fTextAdjust = ctrlr; }

  void sendParameters();
  // With the flag, the fit settings of an assignment become the panel's settings.
  void sendSelectedStatusToUI(bool selected, const quox::LayoutSpec& laySpec);
  void killFocus();
  // Return ends editing (and is consumed); other commands are the field's.
  bool doCommandBySelector(const std::string& command);
  void viewWillAppear();
  void viewWillDisappear();
  void appearanceChanged(const std::string& notification);

  void trackingMinAction(ui::Control* sender);
  void trackingMaxAction(ui::Control* sender);
  void trackingStartAction(ui::Control* sender);
  void hScalingStartAction(ui::Control* sender);
  void hScalingSmaller_fAction();
  void loadFromTextBtnAction();
  void applySelectedTextBtnAction();
  void helpBtnAction();

  AIPanelRef thePanel = nullptr;
  TextAdjustCtrlr* fTextAdjust = nullptr;
  ui::Button* loadFromTextBtn = nullptr;
  ui::TextField* trackingMin = nullptr;
  ui::Stepper* trackingMinStepper = nullptr;
  ui::TextField* trackingMax = nullptr;
  ui::Stepper* trackingMaxStepper = nullptr;
  ui::TextField* trackingStart = nullptr;
  ui::Stepper* trackingStartStepper = nullptr;
  ui::TextField* hScalingStart = nullptr;
  ui::Stepper* hScalingStartStepper = nullptr;
  ui::Button* hScalingSmaller_f = nullptr;
  ui::TextField* inPathTextTips = nullptr;
  ui::Button *applySelectedTextBtn = nullptr, *helpBtn = nullptr;
  bool hasLightCGColor1 = false;
  ui::Color lightCGColor1;

 private:
  void loadView();
  void awakeFromNib();
  // A tracking entry through one of the controller's setters, then shown as stored.
  void trackingEntry(ui::Control* sender, void (TextAdjustCtrlr::*setter)(long&), ui::TextField* field,
                     ui::Stepper* stepper);

  std::unique_ptr<ui::View> root_;
  long appearanceToken_ = 0;
};
