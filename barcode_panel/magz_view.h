// BarcodeQUOX5_MAGZViewController: the periodical-code page. The whole code and
// add-on or the seven part codes, the magazine-code line's pieces, the digit and
// magazine-code text styles with automatic positions, height and margins.
#pragma once

#include "barcode_panel/barcode_view.h"
#include "symbologies/ean_upc/ean_upc_records.h"

class MAGZCtrlr;

class BarcodeQUOX5_MAGZViewController : public BarcodeQUOX5_BarcodeViewController {
 public:
  void sendParameters() override;
  void sendData() override;
  void updateScalingValueItems() override;

  ui::TextField *data1 = nullptr, *checkDigit = nullptr, *data2 = nullptr;
  ui::TextField* parts[7] = {};  // _flag, _reserve1, _zasshiCode, _issue, _year, _reserve2, _price
  ui::Button* zasshiCodeText_f = nullptr;
  ui::TextField *zasshiCodePrefixText = nullptr, *zasshiCodeSeparator1 = nullptr, *zasshiCodeSeparator2 = nullptr,
                *zasshiCodeSuffixText = nullptr;
  ui::Label *zasshiCode = nullptr, *issue = nullptr, *textLeadingRatioLabel = nullptr;
  ui::TabView* textItemsSelect = nullptr;
  ui::Box *janTextBox = nullptr, *zasshiTextBox = nullptr;
  ui::Button *textTwoLines_f = nullptr, *textAutoPosBtn = nullptr, *zasshiCodeAutoPosBtn = nullptr,
             *calcZasshiFontSize = nullptr;
  ui::ComboBox* zasshiCodeFont = nullptr;
  ui::PopUpButton* zasshiCodeTextAlign = nullptr;
  ui::TextField *textLeadingRatio = nullptr, *textHrzPos = nullptr, *textVrtPos = nullptr,
                *zasshiCodeFontSize = nullptr, *zasshiCodeHrzPos = nullptr, *zasshiCodeVrtPos = nullptr,
                *zasshiCodeTracking = nullptr, *zasshiCodeTHScale = nullptr;
  ui::Stepper *textLeadingRatioStepper = nullptr, *textHrzPosStepper = nullptr, *textVrtPosStepper = nullptr,
              *zasshiCodeFontSizeStepper = nullptr, *zasshiCodeHrzPosStepper = nullptr,
              *zasshiCodeVrtPosStepper = nullptr, *zasshiCodeTrackingStepper = nullptr,
              *zasshiCodeTHScaleStepper = nullptr;

 protected:
  void loadView() override;
  void awakeFromNib() override;
  bool hasControl(const std::string& id) const override;

 private:
  MAGZCtrlr* ctrlr() const;
  void buildCodeControls();
  void buildTextTabs();
  void dataAction();
  void partialDataAction();
  void zasshiCodeTextAction();
  void symbolHeightAction(ui::Control* sender);
  void showCode(const char* data, const char* addOn, const char* check, const quox::PartCode_MAGZ& p);
  void showScaled(double stored, ui::TextField* field, ui::Stepper* stepper);
  void showPosition(double storedMM, ui::TextField* field, ui::Stepper* stepper);
};
