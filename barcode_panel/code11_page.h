// The Code 11 page: CODE11Ctrlr and BarcodeQUOX5_CODE11ViewController.
#pragma once

#include "barcode_panel/linear_view.h"
#include "symbologies/linear/code11_module.h"

class CODE11Ctrlr : public LinearPageCtrlr {
 public:
  CODE11Ctrlr(ai_int16 kind, void** slot);
  // 0 when the data is valid, 1 when not.
  int get_dataParams(std::span<char> data, std::span<char> cdText, short* CDOption, short* CDMethod);
  int set_dataParams(const char* data, std::span<char> cdText, short CDOption, short CDMethod);
  // The wide elements of "0", "9" and "-" (2 to 4) and of the others (2 to 3).
  ASErr set_thickThinRatio1(double* value);
  ASErr set_thickThinRatio2(double* value);

  quox::_Params_CODE11_* code11Params = nullptr;
};

class BarcodeQUOX5_CODE11ViewController : public LinearPageView {
 public:
  void sendData() override;
  ui::TextField *thickThinRatio1 = nullptr, *thickThinRatio2 = nullptr;
  ui::Stepper *thickThinRatio1Stepper = nullptr, *thickThinRatio2Stepper = nullptr;

 protected:
  CODE11Ctrlr* ctrlr() const { return static_cast<CODE11Ctrlr*>(fBarcode); }
  void loadView() override;
  void dataAction(ui::Control* sender) override;
};

QUOX4PanelCtrlr* makeCODE11Ctrlr(ai_int16 kind, void** slot);
