// The Codabar (NW-7) page: NW7Ctrlr and BarcodeQUOX5_NW7ViewController.
#pragma once

#include "barcode_panel/linear_view.h"
#include "symbologies/linear/codabar_module.h"

class NW7Ctrlr : public LinearPageCtrlr {
 public:
  NW7Ctrlr(ai_int16 kind, void** slot);
  // 0 when the data is valid, 1 when not.
  int get_dataParams(std::span<char> data, std::span<char> cdText, std::span<char> exceptChars, short* startChar,
                     short* endChar, short* CDOption, short* CDMethod);
  int set_dataParams(const char* data, std::span<char> cdText, const char* exceptChars, short startChar, short endChar,
                     short CDOption, short CDMethod);

  quox::_Params_NW7_* nw7Params = nullptr;
};

class BarcodeQUOX5_NW7ViewController : public LinearPageView {
 public:
  void sendData() override;
  ui::PopUpButton *startChar = nullptr, *endChar = nullptr;

 protected:
  NW7Ctrlr* ctrlr() const { return static_cast<NW7Ctrlr*>(fBarcode); }
  void loadView() override;
  void dataAction(ui::Control* sender) override;
};

QUOX4PanelCtrlr* makeNW7Ctrlr(ai_int16 kind, void** slot);
