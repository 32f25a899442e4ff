// The Code 93 page: CODE93Ctrlr and BarcodeQUOX5_CODE93ViewController.
#pragma once

#include "barcode_panel/linear_view.h"
#include "symbologies/linear/code93_module.h"

class CODE93Ctrlr : public LinearPageCtrlr {
 public:
  CODE93Ctrlr(ai_int16 kind, void** slot);
  // 0 when the data is valid, 1 when not; the check text shows both check characters.
  int get_dataParams(std::span<char> data, std::span<char> cdText, std::span<char> exceptChars);
  int set_dataParams(const char* data, std::span<char> cdText, const char* exceptChars);
  ASErr set_minModWidth(double* value);

  quox::_Params_CODE93_* code93Params = nullptr;
};

class BarcodeQUOX5_CODE93ViewController : public LinearPageView {
 public:
  void sendData() override;
  ui::TextField* minModWidth = nullptr;
  ui::Stepper* minModWidthStepper = nullptr;

 protected:
  CODE93Ctrlr* ctrlr() const { return static_cast<CODE93Ctrlr*>(fBarcode); }
  void loadView() override;
  void dataAction(ui::Control* sender) override;
};

QUOX4PanelCtrlr* makeCODE93Ctrlr(ai_int16 kind, void** slot);
