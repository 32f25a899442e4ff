// BarcodeQUOX5_BOOKViewController: the book-code page. The ISBN with its type,
// check digit and prefix, the classification-and-price text, the two symbol
// prefixes and codes, which texts appear, the display price with tax, rounding and
// commas, the symbol style, and the ISBN and display-price text styles on tabs.
#pragma once

#include "barcode_panel/barcode_view.h"

class BOOKCtrlr;

class BarcodeQUOX5_BOOKViewController : public BarcodeQUOX5_BarcodeViewController {
 public:
  const char* dataFieldId() const override { return "ISBNCode"; }
  const char* addonFieldId() const override { return nullptr; }

  void sendParameters() override;
  void sendData() override;
  void updateSymbolSize() override;
  void updateScalingValueItems() override;
  void switchTextItems();
  void updateISBNCodeItems();
  void changeDPriceBox(long style);
  void forceTextAlignFormat(bool flat, bool resetMargin);

  ui::PopUpButton *isbnType = nullptr, *dPriceDisplayStyle = nullptr, *dPriceTRoundStyle = nullptr,
                  *isbnTextAlign = nullptr, *dPriceTextAlign = nullptr;
  ui::Label *ISBNPrfx = nullptr, *ISBNPrfxHyphen = nullptr, *ISBNCheckDigit = nullptr, *JANPart1 = nullptr,
            *JANPart2 = nullptr, *dPricePart2 = nullptr, *dPricePartT2 = nullptr, *dPricePartT4 = nullptr,
            *heightWidth = nullptr, *isbnTextLeadingLabel = nullptr, *dPriceTextLeadingLabel = nullptr;
  ui::TextField *ISBNCode = nullptr, *CPCode = nullptr, *JANPrfx1 = nullptr, *JANPrfx2 = nullptr,
                *dPricePart1 = nullptr, *dPricePart3 = nullptr, *dPricePartT1 = nullptr, *dPricePartT3 = nullptr,
                *dPricePartT5 = nullptr, *dPricePartT6 = nullptr, *dPriceTTax = nullptr;
  ui::Button *isbnPut_f = nullptr, *cpPut_f = nullptr, *jan1Put_f = nullptr, *jan2Put_f = nullptr,
             *dPricePut_f = nullptr, *isbnTwoLines_f = nullptr, *dPriceDigitComma_f = nullptr,
             *isbnCalcFontSize = nullptr, *dPriceCalcFontSize = nullptr;
  ui::Box *dPriceBox = nullptr, *dPriceTotalBox = nullptr;
  ui::RadioMatrix* symbolStyle = nullptr;
  ui::TabView* textItemsSelect = nullptr;
  ui::ComboBox *isbnFont = nullptr, *dPriceFont = nullptr;
  ui::TextField *isbnFontSize = nullptr, *isbnTextLeading = nullptr, *isbnHrzPos = nullptr, *isbnVrtPos = nullptr,
                *isbnTracking = nullptr, *isbnTHScale = nullptr, *dPriceFontSize = nullptr,
                *dPriceTextLeading = nullptr, *dPriceHrzPos = nullptr, *dPriceVrtPos = nullptr,
                *dPriceTracking = nullptr, *dPriceTHScale = nullptr;
  ui::Stepper *isbnFontSizeStepper = nullptr, *isbnTextLeadingStepper = nullptr, *isbnHrzPosStepper = nullptr,
              *isbnVrtPosStepper = nullptr, *isbnTrackingStepper = nullptr, *isbnTHScaleStepper = nullptr,
              *dPriceFontSizeStepper = nullptr, *dPriceTextLeadingStepper = nullptr, *dPriceHrzPosStepper = nullptr,
              *dPriceVrtPosStepper = nullptr, *dPriceTrackingStepper = nullptr, *dPriceTHScaleStepper = nullptr;

 protected:
  void loadView() override;
  void awakeFromNib() override;
  bool hasControl(const std::string& id) const override;

 private:
  BOOKCtrlr* ctrlr() const;
  void buildDataControls();
  void buildDisplayPriceControls();
  void buildTextStyleTabs();
  void dataAction(ui::Control* sender);
  void commonCodePut_fAction(ui::Button* sender);
  void symbolStyleAction();
  // The live rule for display-price items: only while the display price is drawn.
  void liveIfShown();
  void showPrices();
  void showScaled(double stored, ui::TextField* field, ui::Stepper* stepper);
  void showPosition(double storedPt, ui::TextField* field, ui::Stepper* stepper);
};
