// The Code 128 and GS1-128 page: CODE128Ctrlr (one controller class for both
// kinds, told apart by its GS1 flag) and BarcodeQUOX5_CODE128ViewController.
#pragma once

#include "barcode_panel/linear_view.h"
#include "symbologies/linear/code128_module.h"

class CODE128Ctrlr : public LinearPageCtrlr {
 public:
  CODE128Ctrlr(ai_int16 kind, void** slot, uint8_t gs1);

  // 0 when the data is valid, 1 when not. Valid GS1 data comes back as the record
  // holds it, with its check digits computed or corrected (data: 256 bytes).
  int get_dataParams(std::span<char> data, std::span<char> cdText, std::span<char> exceptChars, uint8_t* gs1,
                     short* codeSet);
  int set_dataParams(std::span<char> data, std::span<char> cdText, const char* exceptChars, uint8_t gs1, short codeSet);
  // Asks first; 0 when the user declined (nothing changed), 1 when switched.
  int set_feeProxy_f(uint8_t on);
  ASErr set_minModWidth(double* value);
  ASErr set_textLeadingRatio(double* percent);

  const uint8_t gs1_f;
  quox::_Params_CODE128_* code128Params = nullptr;
};

class BarcodeQUOX5_CODE128ViewController : public LinearPageView {
 public:
  void sendParameters() override;
  void sendData() override;

  ui::Button* feeProxy_f = nullptr;
  ui::Label *codeSetLabel = nullptr, *impTips = nullptr, *textLeadingLabel = nullptr;
  ui::RadioMatrix* codeSet = nullptr;
  ui::PopUpButton* impFuncCode = nullptr;
  ui::TextField *minModWidth = nullptr, *textLeadingRatio = nullptr;
  ui::Stepper *minModWidthStepper = nullptr, *textLeadingRatioStepper = nullptr;

 protected:
  CODE128Ctrlr* ctrlr() const { return static_cast<CODE128Ctrlr*>(fBarcode); }
  void loadView() override;
  void awakeFromNib() override;
  void dataAction(ui::Control* sender) override;
  // Which controls the page's kind shows; the tips and the leading by the payment switch.
  void switchDataUIItems();
  void switchDataUIItems2();
  void feeProxyAction();
};

QUOX4PanelCtrlr* makeCODE128Ctrlr(ai_int16 kind, void** slot);
