// BarcodeQUOX5_EANUPCViewController: the page of JAN-13, JAN-8, UPC-A and UPC-E.
// Beside the base controls it has the data and add-on fields, the check digit,
// the symbol style that forces margins, bar heights and base lines, the guard and
// add-on bar heights, the add-on base line and the quiet-zone mark.
#pragma once

#include "barcode_panel/barcode_view.h"

class EANUPCCtrlr;

class BarcodeQUOX5_EANUPCViewController : public BarcodeQUOX5_BarcodeViewController {
 public:
  void sendParameters() override;
  void sendData() override;
  void updateScalingValueItems() override;
  void switchTextItems();
  void enabledBarHightItems(bool enable);
  void forceStyle(short style, bool reset);

  ui::TextField *data1 = nullptr, *checkDigit = nullptr, *data2 = nullptr;
  ui::Button *text_f = nullptr, *adText_f = nullptr, *quietZoneMark_f = nullptr;
  ui::Button *sStyleStdBtn = nullptr, *sStyleFlatBtn = nullptr;
  ui::Label *exceptCharsTips = nullptr, *dataBarHeightLabel = nullptr, *guardBarHeightLabel = nullptr,
            *addonBarHeightLabel = nullptr, *adBaseLinePosLabel = nullptr;
  ui::RadioMatrix* symbolStyle = nullptr;
  ui::TextField *guardBarHeight = nullptr, *addonBarHeight = nullptr, *adBaseLinePos = nullptr;
  ui::Stepper *guardBarHeightStepper = nullptr, *addonBarHeightStepper = nullptr, *adBaseLinePosStepper = nullptr;

 protected:
  void loadView() override;
  void awakeFromNib() override;

 private:
  EANUPCCtrlr* ctrlr() const;
  void dataAction();
  void symbolHeightAction(ui::Control* sender);
  void symbolStyleAction();
  void showScaled(double stored, ui::TextField* field, ui::Stepper* stepper);
};
