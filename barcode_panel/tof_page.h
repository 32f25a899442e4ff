// The 2 of 5 family and MSI page: the mid controller TOFCtrlr on _Params_TOF_,
// its five leaves (TwoOf5Ctrlr, CodeTOFCtrlr, MtrxTOFCtrlr, NecTOFCtrlr,
// MSIPlssyCtrlr) and the one view BarcodeQUOX5_TOFViewController.
#pragma once

#include "barcode_panel/linear_view.h"
#include "symbologies/linear/tof_module.h"

class TOFCtrlr : public LinearPageCtrlr {
 public:
  // 0 when the data is valid, 1 when not.
  int get_dataParams(std::span<char> data, std::span<char> cdText, short* CDOption, short* CDMethod);
  int set_dataParams(const char* data, std::span<char> cdText, short CDOption, short CDMethod);
  quox::TOFKind tofKind() const { return tofKind_; }

  quox::_Params_TOF_* tofParams = nullptr;

 protected:
  TOFCtrlr(ai_int16 kind, void** slot, quox::TOFKind tofKind, const double* minTable, const double* maxTable);

 private:
  quox::TOFKind tofKind_;
};

class TwoOf5Ctrlr : public TOFCtrlr {
 public:
  TwoOf5Ctrlr(ai_int16 kind, void** slot);
};
class CodeTOFCtrlr : public TOFCtrlr {
 public:
  CodeTOFCtrlr(ai_int16 kind, void** slot);
};
class MtrxTOFCtrlr : public TOFCtrlr {
 public:
  MtrxTOFCtrlr(ai_int16 kind, void** slot);
};
class NecTOFCtrlr : public TOFCtrlr {
 public:
  NecTOFCtrlr(ai_int16 kind, void** slot);
};
class MSIPlssyCtrlr : public TOFCtrlr {
 public:
  MSIPlssyCtrlr(ai_int16 kind, void** slot);
};

class BarcodeQUOX5_TOFViewController : public LinearPageView {
 public:
  void sendData() override;

 protected:
  TOFCtrlr* ctrlr() const { return static_cast<TOFCtrlr*>(fBarcode); }
  void loadView() override;
  void awakeFromNib() override;
  void dataAction(ui::Control* sender) override;
};

QUOX4PanelCtrlr* makeTwoOf5Ctrlr(ai_int16 kind, void** slot);
QUOX4PanelCtrlr* makeCodeTOFCtrlr(ai_int16 kind, void** slot);
QUOX4PanelCtrlr* makeMtrxTOFCtrlr(ai_int16 kind, void** slot);
QUOX4PanelCtrlr* makeNecTOFCtrlr(ai_int16 kind, void** slot);
QUOX4PanelCtrlr* makeMSIPlssyCtrlr(ai_int16 kind, void** slot);
