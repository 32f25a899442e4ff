// The Code 39 page (standard and full ASCII): CODE39Ctrlr and
// BarcodeQUOX5_CODE39ViewController.
#pragma once

#include "barcode_panel/linear_view.h"
#include "symbologies/linear/code39_module.h"

// Declares the controller that owns the exchange with the Code 39 record and the view that shows
// it; the view reaches the record through its controller.
class CODE39Ctrlr : public LinearPageCtrlr {
 public:
  CODE39Ctrlr(ai_int16 kind, void** slot);
  // 0 when the data is valid, 1 when not.
  int get_dataParams(std::span<char> data, std::span<char> cdText, std::span<char> exceptChars, uint8_t* extendedCode_f,
                     uint8_t* astInData_f, short* CDOption, short* CDMethod);
  int set_dataParams(const char* data, std::span<char> cdText, const char* exceptChars, uint8_t extendedCode_f,
                     uint8_t astInData_f, short CDOption, short CDMethod);

  // Null until openPage sets it in the constructor. The data methods use it without a test, so
  // they need a page that opened successfully.
  quox::_Params_CODE39_* code39Params = nullptr;
};

class BarcodeQUOX5_CODE39ViewController : public LinearPageView {
 public:
  void sendData() override;
  ui::Button *extendedCode_f = nullptr, *astInData_f = nullptr;

 protected:
  // The cast is unchecked and relies on CODE39Ctrlr being the class that creates this view.
  CODE39Ctrlr* ctrlr() const { return static_cast<CODE39Ctrlr*>(fBarcode); }
  void loadView() override;
  void dataAction(ui::Control* sender) override;
};

QUOX4PanelCtrlr* makeCODE39Ctrlr(ai_int16 kind, void** slot);
