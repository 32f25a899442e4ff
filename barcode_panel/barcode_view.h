// BarcodeQUOX5_BarcodeViewController: the page view every barcode page derives
// from. It builds the controls most pages share (scale, height, margins, bearer
// bars, text style, colours, overprints, frame, live, create, disclosure, tips,
// help) on the headless widgets and wires their actions to the page controller.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/barcode_records.h"
#include "host/sdk/AIUnicodeString.h"
#include "host/sdk/UIWidgets.h"

class BarcodeCtrlr;

class BarcodeQUOX5_BarcodeViewController {
 public:
  BarcodeQUOX5_BarcodeViewController() = default;
  virtual ~BarcodeQUOX5_BarcodeViewController();
  BarcodeQUOX5_BarcodeViewController(const BarcodeQUOX5_BarcodeViewController&) = delete;
  BarcodeQUOX5_BarcodeViewController& operator=(const BarcodeQUOX5_BarcodeViewController&) = delete;

  // Steppers bound only by the controller's setters.
  static constexpr double kUnboundedStep = 1.7976931348623158e307;

  void setBarcodeCtrlr(BarcodeCtrlr* ctrlr) { fBarcode = ctrlr; }
  // The page's root view; the first call builds the controls and wakes them.
  ui::View* view();

  // The controller's refresh messages.
  virtual void sendParameters();
  void sendSelectedStatus(uint8_t selected);

  virtual void sendData() {}
  virtual void updateSymbolSize();
  virtual void updateScalingValueItems() {}
  void enableCreation(bool enable);
  void killFocus();
  void updateColorItemsAtIndex(long index);
  void updateColorSwatch(quox::_AIColor_zlm_& colour);
  void enabledColorItems(bool useColour);
  void forceDisclosure();

  // The fields a typed barcode request goes into (identifiers); null when none.
  virtual const char* dataFieldId() const { return "data1"; }
  virtual const char* addonFieldId() const { return "data2"; }
  // Why the page refuses the data when it knows better than its create button says
  // (English, one line); empty otherwise.
  virtual std::string refusalReason() const { return {}; }
  // The box that makes a count field automatic (its identifier), for the field's
  // identifier; null when the field has none. While the box is on, the field shows the
  // count in use, and typing that same count changes nothing.
  virtual const char* automaticBoxOf(const std::string& /*fieldId*/) const { return nullptr; }

  BarcodeCtrlr* fBarcode = nullptr;
  AIPanelRef thePanel = nullptr;
  std::vector<std::string> fontArray;     // the font combo boxes' list (createFontListArray), once fonts() made it
  bool fontsLoaded_ = false;
  long paintSelectIndex = 0;

  ui::TextField *scale = nullptr, *width = nullptr, *height = nullptr;
  ui::Stepper *scaleStepper = nullptr, *heightStepper = nullptr;
  ui::Button* scaleByWidthBtn = nullptr;
  ui::PopUpButton *heightKind = nullptr, *bearerBarStyle = nullptr, *textAlign = nullptr;
  ui::TextField *dataBarHeight = nullptr, *centerMargin = nullptr, *leftMargin = nullptr, *rightMargin = nullptr,
                *topMargin = nullptr, *bottomMargin = nullptr, *bearerBarWidth = nullptr, *widthAdjust = nullptr,
                *fontSize = nullptr, *baseLinePos = nullptr, *tracking = nullptr, *tHScale = nullptr,
                *frameOpacity = nullptr, *grayScale = nullptr;
  ui::Stepper *dataBarHeightStepper = nullptr, *centerMarginStepper = nullptr, *leftMarginStepper = nullptr,
              *rightMarginStepper = nullptr, *topMarginStepper = nullptr, *bottomMarginStepper = nullptr,
              *bearerBarWidthStepper = nullptr, *widthAdjustStepper = nullptr, *fontSizeStepper = nullptr,
              *baseLinePosStepper = nullptr, *trackingStepper = nullptr, *tHScaleStepper = nullptr,
              *frameOpacityStepper = nullptr, *grayScaleStepper = nullptr;
  ui::ComboBox* font = nullptr;
  ui::Button* calcFontSize = nullptr;
  ui::Label* trackingLabel = nullptr;
  ui::Button *outlineText_f = nullptr, *frameOpaque_f = nullptr, *symbolReverse_f = nullptr, *roundCap_f = nullptr,
             *barOverprint_f = nullptr, *textOverprint_f = nullptr, *sameColor_f = nullptr, *live_f = nullptr;
  ui::SegmentedControl* paintSelect = nullptr;
  ui::RadioMatrix* colorSW = nullptr;
  ui::Button* colorBtn = nullptr;
  ui::ImageView* colorIView = nullptr;
  ui::Label* colorInfo = nullptr;
  ui::Button *colorTips = nullptr, *overprintTips = nullptr, *helpBtn = nullptr, *create = nullptr,
             *optionDisclosure = nullptr;
  ui::View* advancedView = nullptr;

 protected:
  // Builds the controls; a page adds its own after calling the base.
  virtual void loadView();
  virtual void awakeFromNib();
  // Whether the page has one of the base's optional controls (by identifier).
  virtual bool hasControl(const std::string& id) const { (void)id; return true; }
  // For kinds without bearer bars: the height-kind menu lists the margins-and-bars and
  // the bars-alone heights, its index the stored value.
  void useMarginHeightKinds();
  // The live rule: regenerate the selected barcode when live is on.
  void liveUpdate();
  // After a data action: the live rule only for valid data.
  void dataLiveUpdate(bool valid);
  // A field's text as UTF-8, at most maxBytes bytes cut at a whole character (out
  // holds maxBytes + 1).
  static void readField(const ui::Control* field, char* out, size_t maxBytes);
  // The font algorithm for a combo box and the controller's three font setters;
  // true when the font changed (the caller then applies its live rule).
  bool fontChosen(ui::ComboBox* box, const std::function<short(short)>& setFont,
                  const std::function<void(long)>& setFormat, const std::function<void(const unsigned char*)>& setFace);
  void selectFont(ui::ComboBox* box, const quox::_OCRFontInfo_& font);
  // Fills another font combo box with the page's font list.
  void fillFontBox(ui::ComboBox* box);
  // A font combo box added to the main part (or the current container).
  ui::ComboBox* addFontBox(const std::string& id);

  // Control makers: added to the main part or to the advanced part.
  ui::TextField* addField(const std::string& id, bool advanced = false);
  ui::Stepper* addStepper(const std::string& id, bool advanced = false);
  ui::Button* addCheck(const std::string& id, const std::string& title, bool advanced = false);
  ui::Button* addButton(const std::string& id, const std::string& title, bool advanced = false);
  ui::PopUpButton* addPopUp(const std::string& id, const std::vector<std::string>& items, bool advanced = false);
  ui::Label* addLabel(const std::string& id, const std::string& text, bool advanced = false);
  // A number with its stepper whose action passes the shown value through a setter.
  void bindNumber(ui::TextField*& field, ui::Stepper*& stepper, const std::string& id,
                  std::function<void(double*)> setter, bool refreshSize, bool advanced = false);

  // A typed position with its stepper: the text goes to the setter with precision 4,
  // the evaluated text is shown in every case, and the live rule follows success.
  using PositionSetter = std::function<ASErr(const ai::UnicodeString&, unsigned, ai::UnicodeString&)>;
  // With refreshSize the size text follows an accepted entry.
  void bindPosition(ui::TextField*& field, ui::Stepper*& stepper, const std::string& id, PositionSetter setter,
                    bool refreshSize = false);

  // A text style's font box, standard-size button, size with stepper and alignment
  // pop-up (identifiers in that order), with the controller's setters; `live` is the
  // style's live rule, applied after a changed font, a standard size or a size.
  struct TextStyleControls {
    ui::ComboBox*& font;
    ui::Button*& calcSize;
    ui::TextField*& size;
    ui::Stepper*& sizeStepper;
    ui::PopUpButton*& align;
  };
  struct TextStyleSetters {
    std::function<short(short)> setFont;
    std::function<void(long)> setFormat;
    std::function<void(const unsigned char*)> setFace;
    std::function<double()> calcSize;
    std::function<void(double*)> setSize;
    std::function<void(short)> setAlign;
    std::function<void()> live;
  };
  void addTextStyle(const char* const ids[4], TextStyleControls c, TextStyleSetters s);

  std::unique_ptr<ui::View> root_;
  // While set, the control makers add to this view (a box or a tab) instead of the main part.
  ui::View* container_ = nullptr;
  double nextY_ = 0, nextAdvancedY_ = 0;

 private:
  void buildSizeControls();
  void buildTextControls();
  void buildColourControls();
  void buildStateControls();
  void symbolReverseAction();
  void scaleByWidthAction();
  void colourButtonAction();
  // The font list, made the first time a box or a choice needs it.
  const std::vector<std::string>& fonts();
};
