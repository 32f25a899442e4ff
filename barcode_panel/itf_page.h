// The ITF page (ITF-14, ITF-16, ITF-6 and GS1 ITF-14): ITFCtrlr and
// BarcodeQUOX5_ITFViewController. In GS1 mode the vertical sizes are absolute
// and the scale stays within 50 to 100 %.
#pragma once

#include "barcode_panel/linear_view.h"
#include "symbologies/linear/itf_module.h"

class ITFCtrlr : public LinearPageCtrlr {
 public:
  ITFCtrlr(ai_int16 kind, void** slot);
  // 0 when the data is valid, 1 when not; a corrected check digit comes back.
  int get_dataParams(std::span<char> data, std::span<char> cdText);
  int set_dataParams(std::span<char> data, std::span<char> cdText);
  // Loads the default settings for the mode and refreshes; no question.
  ASErr set_gs1_f(uint8_t on);
  ASErr set_startCodePos1(double* value);
  ASErr set_startCodePos2(double* value);
  ASErr set_startCodePos3(double* value);
  ASErr set_OCRSpan(double* value);
  double verticalFactor() const override { return itfParams->gs1_f ? 1.0 : itfParams->scale; }

  quox::_Params_ITF_* itfParams = nullptr;

 protected:
  void scaleLimits(double& lo, double& hi) const override;
  double standardFontSize() const override;
};

class BarcodeQUOX5_ITFViewController : public LinearPageView {
 public:
  void sendParameters() override;
  void sendData() override;

  ui::Button* gs1_f = nullptr;
  ui::TextField *startCodePos1 = nullptr, *startCodePos2 = nullptr, *startCodePos3 = nullptr, *OCRSpan = nullptr;
  ui::Stepper *startCodePos1Stepper = nullptr, *startCodePos2Stepper = nullptr, *startCodePos3Stepper = nullptr,
              *OCRSpanStepper = nullptr;
  ui::Label *startCodePos3Label = nullptr, *OCRSpanLabel = nullptr;

 protected:
  ITFCtrlr* ctrlr() const { return static_cast<ITFCtrlr*>(fBarcode); }
  void loadView() override;
  void dataAction(ui::Control* sender) override;
  // Which text placements the alignment uses.
  void switchAlignUIItems();
  void symbolScaleAction(ui::Control* sender);
};

QUOX4PanelCtrlr* makeITFCtrlr(ai_int16 kind, void** slot);
