// The postal pages: Japan Post customer barcode (POSTCtrlr,
// BarcodeQUOX5_POSTViewController) and POSTNET (PostNetCtrlr,
// BarcodeQUOX5_PostNetViewController). Their bars are set directly, the size is
// one text of width and height, and the text is placed by typed offsets.
#pragma once

#include "barcode_panel/linear_view.h"
#include "host/sdk/AIUnicodeString.h"
#include "symbologies/linear/postal_module.h"

// What the two postal controllers share.
class PostalCtrlr : public LinearPageCtrlr {
 public:
  // The base's do-nothing slots: the postal kinds have no height kinds, width
  // text, standard font size or width prompt.
  void getSymbolWidthInfo(char* text) override { BarcodeCtrlr::getSymbolWidthInfo(text); }
  double calcFontSize() override { return BarcodeCtrlr::calcFontSize(); }
  void getSymbolWidth(double* at100, double* shown) override { BarcodeCtrlr::getSymbolWidth(at100, shown); }
  // The quiet zones above and below cannot be negative here.
  ASErr set_topMargin(double* value) override;
  ASErr set_bottomMargin(double* value) override;

  virtual int get_dataParams(std::span<char> data, std::span<char> cdText) = 0;
  virtual int set_dataParams(const char* data, std::span<char> cdText) = 0;
  // "?" without valid data, else "W x H" in millimetres at the scale (144 bytes).
  void getSymbolSizeInfo(char* text);
  // A typed offset evaluated in the document's units within +-16383 points.
  ASErr set_textHrzPos(const ai::UnicodeString& text, unsigned int precision, ai::UnicodeString& shown);
  ASErr set_textVrtPos(const ai::UnicodeString& text, unsigned int precision, ai::UnicodeString& shown);
  // The record's text offsets, points at 100 %.
  virtual double* textHrzPos() const = 0;
  virtual double* textVrtPos() const = 0;

 protected:
  virtual quox::PostalSize fullSize() const = 0;
  ASErr setPosition(const ai::UnicodeString& text, unsigned int precision, ai::UnicodeString& shown, double* field);
  ASErr setBar(double* value, double* field);
};

class POSTCtrlr : public PostalCtrlr {
 public:
  POSTCtrlr(ai_int16 kind, void** slot);
  int get_dataParams(std::span<char> data, std::span<char> cdText) override;
  int set_dataParams(const char* data, std::span<char> cdText) override;
  ASErr set_barWidth(double* v) { return setBar(v, &postParams->barWidth); }
  ASErr set_barPitch(double* v) { return setBar(v, &postParams->barPitch); }
  ASErr set_longBarHeight(double* v) { return setBar(v, &postParams->longBarHeight); }
  ASErr set_timingBarHeight(double* v) { return setBar(v, &postParams->timingBarHeight); }
  double* textHrzPos() const override { return &postParams->textHrzPos; }
  double* textVrtPos() const override { return &postParams->textVrtPos; }

  quox::_Params_POST_* postParams = nullptr;

 protected:
  quox::PostalSize fullSize() const override;
};

class PostNetCtrlr : public PostalCtrlr {
 public:
  PostNetCtrlr(ai_int16 kind, void** slot);
  int get_dataParams(std::span<char> data, std::span<char> cdText) override;
  int set_dataParams(const char* data, std::span<char> cdText) override;
  ASErr set_barWidth(double* v) { return setBar(v, &postNetParams->barWidth); }
  ASErr set_SBWidthRatio(double* v);
  ASErr set_fullBarHeight(double* v) { return setBar(v, &postNetParams->fullBarHeight); }
  ASErr set_halfBarHeight(double* v) { return setBar(v, &postNetParams->halfBarHeight); }
  double* textHrzPos() const override { return &postNetParams->textHrzPos; }
  double* textVrtPos() const override { return &postNetParams->textVrtPos; }

  quox::_Params_PostNet_* postNetParams = nullptr;

 protected:
  quox::PostalSize fullSize() const override;
};

// The page view both postal kinds share; each adds its four bar values.
class PostalPageView : public LinearPageView {
 public:
  void sendData() override;
  void updateSymbolSize() override;
  void updateScalingValueItems() override;

  ui::TextField *heightWidth = nullptr, *textHrzPos = nullptr, *textVrtPos = nullptr;
  ui::Stepper *textHrzPosStepper = nullptr, *textVrtPosStepper = nullptr;

 protected:
  PostalCtrlr* postal() const { return static_cast<PostalCtrlr*>(fBarcode); }
  bool hasControl(const std::string& id) const override;
  void loadView() override;
  void dataAction(ui::Control* sender) override;
  void addBar(ui::TextField*& field, ui::Stepper*& stepper, const std::string& id, std::function<void(double*)> setter,
              const double* stored, Shown shown = Shown::Scaled);
};

class BarcodeQUOX5_POSTViewController : public PostalPageView {
 public:
  ui::TextField *barWidth = nullptr, *barPitch = nullptr, *longBarHeight = nullptr, *timingBarHeight = nullptr;
  ui::Stepper *barWidthStepper = nullptr, *barPitchStepper = nullptr, *longBarHeightStepper = nullptr,
              *timingBarHeightStepper = nullptr;

 protected:
  void loadView() override;
};

class BarcodeQUOX5_PostNetViewController : public PostalPageView {
 public:
  ui::TextField *barWidth = nullptr, *SBWidthRatio = nullptr, *fullBarHeight = nullptr, *halfBarHeight = nullptr;
  ui::Stepper *barWidthStepper = nullptr, *SBWidthRatioStepper = nullptr, *fullBarHeightStepper = nullptr,
              *halfBarHeightStepper = nullptr;

 protected:
  void loadView() override;
};

QUOX4PanelCtrlr* makePOSTCtrlr(ai_int16 kind, void** slot);
QUOX4PanelCtrlr* makePostNetCtrlr(ai_int16 kind, void** slot);
