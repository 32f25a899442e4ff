// BarcodeQUOX5_RSSViewController: the page of the three GS1 DataBar kinds. To
// the linear page it adds the variant menu, the segments per row, the composite
// data and its sizes, and the second (2D) text with its own tab.
#pragma once

#include "barcode_panel/databar_ctrlr.h"
#include "barcode_panel/linear_view.h"

class BarcodeQUOX5_RSSViewController : public LinearPageView {
 public:
  void sendParameters() override;
  void sendData() override;
  void updateScalingValueItems() override;
  // Enabling by the chosen variant, the segments per row stored as shown.
  void switchUIItems();
  // The variant menu filled from the kind's table, separators included.
  void updateVersionItem();
  void updateTextItemsValue();
  void updateTextItems_NonScalingValue();
  void updateTextItems_ScalingValue();

  ui::PopUpButton *version = nullptr, *symbPerRow = nullptr, *impFuncCode = nullptr, *textAlign2 = nullptr;
  ui::Label *symbPerRowLabel = nullptr, *exceptCharsLabel1 = nullptr, *exceptCharsLabel2 = nullptr,
            *_2D_dataLabel = nullptr, *dataBarHeightLabel = nullptr, *_2D_dataBarHeightLabel = nullptr,
            *separatorBarHeightLabel = nullptr, *trackingLabel2 = nullptr;
  ui::TextField *_2D_data = nullptr, *exceptChars2 = nullptr, *_2D_dataBarHeight = nullptr,
                *separatorBarHeight = nullptr, *fontSize2 = nullptr, *hrzOffset = nullptr, *vrtOffset = nullptr,
                *hrzOffset2 = nullptr, *vrtOffset2 = nullptr, *tracking2 = nullptr, *tHScale2 = nullptr;
  ui::Stepper *_2D_dataBarHeightStepper = nullptr, *separatorBarHeightStepper = nullptr, *fontSize2Stepper = nullptr,
              *hrzOffsetStepper = nullptr, *vrtOffsetStepper = nullptr, *hrzOffset2Stepper = nullptr,
              *vrtOffset2Stepper = nullptr, *tracking2Stepper = nullptr, *tHScale2Stepper = nullptr;
  ui::Button *checkDigitInData_f = nullptr, *_2D_text_f = nullptr, *concatText_f = nullptr, *calcFontSize2 = nullptr;
  ui::ComboBox* font2 = nullptr;
  ui::TabView* textItemsSelect = nullptr;
  const RSSVersionRow* verInfo = nullptr;

 protected:
  RSSCtrlr* ctrlr() const { return static_cast<RSSCtrlr*>(fBarcode); }
  void loadView() override;
  void awakeFromNib() override;
  bool hasControl(const std::string& id) const override;
  void dataAction(ui::Control* sender) override;

 private:
  void addVariantControls();
  void addCompositeControls();
  void addTextTabs();
  void addLinearTextTab(ui::View* tab);
  void add2DTextTab(ui::View* tab);
  // The chosen variant's row of the menu table.
  const RSSVersionRow& chosenRow() const;
  void rssHeightAction(ui::Control* sender);
  // Both offsets of one text back to 0 after its alignment changed.
  void resetOffsets(bool secondText);
  // Texts longer than the page takes are refused: the message, and the record's texts shown again.
  bool refuseLongTexts();
  void keepShownTexts();
  // The texts the page showed after the last data exchange, shown again on a refusal.
  std::string shownData_, shown2D_, shownExcept_;
};
