// The book-code page: its controls, actions and refresh.
#include "barcode_panel/book_view.h"

#include <cstring>

#include "barcode_panel/book_ctrlr.h"
#include "barcode_panel/page_fields.h"
#include "foundation/ocr_font.h"
#include "foundation/quox_globals.h"
#include "shell/ui_utils.h"

namespace book_style = quox::book_style;
namespace isbn_type = quox::isbn_type;
namespace price_display = quox::price_display;

namespace {

using Utils = QUOX5_ZLMUIUtils;

constexpr size_t kCodeField = 64;  // the page's data buffers
constexpr size_t kPartField = 16;  // check digit and symbol codes

}  // namespace

BOOKCtrlr* BarcodeQUOX5_BOOKViewController::ctrlr() const { return static_cast<BOOKCtrlr*>(fBarcode); }

bool BarcodeQUOX5_BOOKViewController::hasControl(const std::string& id) const {
  return id != "height" && id != "heightKind" && id != "bearerBarStyle" && id != "bearerBarWidth" &&
         id != "scaleByWidthBtn" && id != "width";
}

void BarcodeQUOX5_BOOKViewController::showScaled(double stored, ui::TextField* field, ui::Stepper* stepper) {
  Utils::storeNoUintsValue(stored * ctrlr()->bookParams->scale, field, stepper);
}

void BarcodeQUOX5_BOOKViewController::showPosition(double storedPt, ui::TextField* field, ui::Stepper* stepper) {
  Utils::storeValueWithDocRulerUnits(storedPt * ctrlr()->bookParams->scale, 4, field, stepper);
}

// ---- building -------------------------------------------------------------------

void BarcodeQUOX5_BOOKViewController::loadView() {
  BarcodeQUOX5_BarcodeViewController::loadView();
  buildDataControls();
  buildDisplayPriceControls();
  buildTextStyleTabs();
  textAlign->setAction([this](ui::Control*) {
    killFocus();
    switchTextItems();
    fBarcode->set_textAlign(static_cast<short>(textAlign->indexOfSelectedItem()));
    liveUpdate();
  });
}

void BarcodeQUOX5_BOOKViewController::buildDataControls() {
  isbnType = addPopUp("isbnType", {"ISBN 10桁", "ISBN 13桁"});
  ISBNPrfx = addLabel("ISBNPrfx", "");
  ISBNPrfxHyphen = addLabel("ISBNPrfxHyphen", "-");
  ISBNCode = addField("ISBNCode");
  ISBNCheckDigit = addLabel("ISBNCheckDigit", "?");
  CPCode = addField("CPCode");
  JANPrfx1 = addField("JANPrfx1");
  JANPart1 = addLabel("JANPart1", "");
  JANPrfx2 = addField("JANPrfx2");
  JANPart2 = addLabel("JANPart2", "");
  for (ui::Control* c : std::initializer_list<ui::Control*>{isbnType, ISBNCode, CPCode, JANPrfx1, JANPrfx2})
    c->setAction([this](ui::Control* sender) { dataAction(sender); });
  struct Row {
    ui::Button** box;
    const char* id;
    const char* title;
  } rows[] = {{&isbnPut_f, "isbnPut_f", "ISBNコード"},
              {&cpPut_f, "cpPut_f", "分類・価格コード"},
              {&jan1Put_f, "jan1Put_f", "1段目JANコード"},
              {&jan2Put_f, "jan2Put_f", "2段目JANコード"},
              {&dPricePut_f, "dPricePut_f", "表示価格"}};
  for (const Row& r : rows) {
    ui::Button* b = *r.box = addCheck(r.id, r.title);
    b->setAction([this, b](ui::Control*) { commonCodePut_fAction(b); });
  }
  symbolStyle = root_->add<ui::RadioMatrix>();
  symbolStyle->setIdentifier("symbolStyle");
  symbolStyle->addItems({"標準", "フラット"});
  symbolStyle->setAction([this](ui::Control*) { symbolStyleAction(); });
  heightWidth = addLabel("heightWidth", "?");
  nextY_ += 20;
}

void BarcodeQUOX5_BOOKViewController::buildDisplayPriceControls() {
  dPriceDisplayStyle = addPopUp("dPriceDisplayStyle", {"本体価格", "税込価格"});
  dPriceDisplayStyle->setAction([this](ui::Control*) {
    killFocus();
    const long style = dPriceDisplayStyle->indexOfSelectedItem();
    ctrlr()->set_dPriceDisplayStyle(static_cast<short>(style));
    changeDPriceBox(style);
    liveIfShown();
  });
  // Texts around the prices: copied as typed.
  auto textField = [this](ui::TextField*& field, const char* id, void (BOOKCtrlr::*setter)(const char*)) {
    field = addField(id);
    ui::TextField* f = field;
    f->setAction([this, f, setter](ui::Control*) {
      char text[255] = {};
      readField(f, text, 254);
      (ctrlr()->*setter)(text);
      liveIfShown();
    });
  };
  dPriceBox = root_->add<ui::Box>(ui::Rect{0, nextY_, 240, 30});
  dPriceBox->setIdentifier("dPriceBox");
  container_ = dPriceBox;
  textField(dPricePart1, "dPricePart1", &BOOKCtrlr::set_dPricePart1);
  dPricePart2 = addLabel("dPricePart2", "");
  textField(dPricePart3, "dPricePart3", &BOOKCtrlr::set_dPricePart3);
  dPriceTotalBox = root_->add<ui::Box>(ui::Rect{0, nextY_, 240, 60});
  dPriceTotalBox->setIdentifier("dPriceTotalBox");
  container_ = dPriceTotalBox;
  textField(dPricePartT1, "dPricePartT1", &BOOKCtrlr::set_dPricePartT1);
  dPricePartT2 = addLabel("dPricePartT2", "");
  textField(dPricePartT3, "dPricePartT3", &BOOKCtrlr::set_dPricePartT3);
  dPricePartT4 = addLabel("dPricePartT4", "");
  textField(dPricePartT5, "dPricePartT5", &BOOKCtrlr::set_dPricePartT5);
  dPriceTTax = addField("dPriceTTax");
  dPriceTTax->setAction([this](ui::Control*) {
    if (!dPriceTTax->stringValue().empty()) {  // an empty field keeps the stored rate
      double rate = dPriceTTax->doubleValue();
      ctrlr()->set_dPriceTTax(&rate);
    }
    Utils::storeNoUintsValue(ctrlr()->bookParams->dPriceTTax, dPriceTTax, nullptr);
    dPricePartT2->setStringValue(ctrlr()->bookParams->dPricePartT2);
    liveIfShown();
  });
  textField(dPricePartT6, "dPricePartT6", &BOOKCtrlr::set_dPricePartT6);
  dPriceTRoundStyle = addPopUp("dPriceTRoundStyle", {"切り捨て", "四捨五入", "切り上げ"});
  dPriceTRoundStyle->setAction([this](ui::Control*) {
    killFocus();
    ctrlr()->set_dPriceTRoundStyle(static_cast<short>(dPriceTRoundStyle->indexOfSelectedItem()));
    dPricePartT2->setStringValue(ctrlr()->bookParams->dPricePartT2);
    liveIfShown();
  });
  container_ = nullptr;
}

void BarcodeQUOX5_BOOKViewController::buildTextStyleTabs() {
  textItemsSelect = root_->add<ui::TabView>();
  textItemsSelect->setIdentifier("textItemsSelect");
  ui::View* isbnTab = textItemsSelect->addTab("isbn", "ISBN");
  textItemsSelect->addTab("jan", "JAN");
  ui::View* priceTab = textItemsSelect->addTab("dPrice", "表示価格");

  container_ = isbnTab;
  static const char* const kIsbnStyle[4] = {"isbnFont", "isbnCalcFontSize", "isbnFontSize", "isbnTextAlign"};
  BOOKCtrlr* c = ctrlr();
  addTextStyle(kIsbnStyle, {isbnFont, isbnCalcFontSize, isbnFontSize, isbnFontSizeStepper, isbnTextAlign},
               {[c](short i) { return c->set_isbnFont(i); }, [c](long f) { c->set_isbnFontFormat(f); },
                [c](const unsigned char* face) { c->set_isbnFontFace(face); }, [c] { return c->isbnCalcFontSize(); },
                [c](double* v) { c->set_isbnFontSize(v); }, [c](short i) { c->set_isbnTextAlign(i); },
                [this] { liveUpdate(); }});
  isbnTwoLines_f = addCheck("isbnTwoLines_f", "2行");
  isbnTwoLines_f->setAction([this](ui::Control*) {
    killFocus();
    const bool on = isOn(isbnTwoLines_f);
    ctrlr()->set_isbnTwoLines_f(on);
    Utils::setEnabledLabel(isbnTextLeadingLabel, on);
    isbnTextLeading->setEnabled(on);
    isbnTextLeadingStepper->setEnabled(on);
    liveUpdate();
  });
  isbnTextLeadingLabel = addLabel("isbnTextLeadingLabel", "行送り");
  bindNumber(isbnTextLeading, isbnTextLeadingStepper, "isbnTextLeading",
             [this](double* v) { ctrlr()->set_isbnTextLeading(v); }, true);
  auto pos = [this](ui::TextField*& f, ui::Stepper*& s, const char* id,
                    ASErr (BOOKCtrlr::*setter)(const ai::UnicodeString&, unsigned, ai::UnicodeString&)) {
    bindPosition(f, s, id, [this, setter](const ai::UnicodeString& t, unsigned p, ai::UnicodeString& shown) {
      return (ctrlr()->*setter)(t, p, shown);
    });
  };
  pos(isbnHrzPos, isbnHrzPosStepper, "isbnHrzPos", &BOOKCtrlr::set_isbnHrzPos);
  pos(isbnVrtPos, isbnVrtPosStepper, "isbnVrtPos", &BOOKCtrlr::set_isbnVrtPos);
  bindNumber(isbnTracking, isbnTrackingStepper, "isbnTracking", [this](double* v) { ctrlr()->set_isbnTracking(v); },
             false);
  bindNumber(isbnTHScale, isbnTHScaleStepper, "isbnTHScale", [this](double* v) { ctrlr()->set_isbnTHScale(v); },
             false);

  container_ = priceTab;
  static const char* const kPriceStyle[4] = {"dPriceFont", "dPriceCalcFontSize", "dPriceFontSize", "dPriceTextAlign"};
  addTextStyle(kPriceStyle, {dPriceFont, dPriceCalcFontSize, dPriceFontSize, dPriceFontSizeStepper, dPriceTextAlign},
               {[c](short i) { return c->set_dPriceFont(i); }, [c](long f) { c->set_dPriceFontFormat(f); },
                [c](const unsigned char* face) { c->set_dPriceFontFace(face); }, [c] { return c->dPriceCalcFontSize(); },
                [c](double* v) { c->set_dPriceFontSize(v); }, [c](short i) { c->set_dPriceTextAlign(i); },
                [this] { liveIfShown(); }});
  dPriceDigitComma_f = addCheck("dPriceDigitComma_f", "桁区切り");
  dPriceDigitComma_f->setAction([this](ui::Control*) {
    killFocus();
    ctrlr()->set_dPriceDigitComma_f(isOn(dPriceDigitComma_f));
    showPrices();
    liveIfShown();
  });
  dPriceTextLeadingLabel = addLabel("dPriceTextLeadingLabel", "行送り");
  bindNumber(dPriceTextLeading, dPriceTextLeadingStepper, "dPriceTextLeading",
             [this](double* v) { ctrlr()->set_dPriceTextLeading(v); }, true);
  pos(dPriceHrzPos, dPriceHrzPosStepper, "dPriceHrzPos", &BOOKCtrlr::set_dPriceHrzPos);
  pos(dPriceVrtPos, dPriceVrtPosStepper, "dPriceVrtPos", &BOOKCtrlr::set_dPriceVrtPos);
  bindNumber(dPriceTracking, dPriceTrackingStepper, "dPriceTracking",
             [this](double* v) { ctrlr()->set_dPriceTracking(v); }, false);
  bindNumber(dPriceTHScale, dPriceTHScaleStepper, "dPriceTHScale",
             [this](double* v) { ctrlr()->set_dPriceTHScale(v); }, false);
  container_ = nullptr;
}

void BarcodeQUOX5_BOOKViewController::awakeFromNib() {
  BarcodeQUOX5_BarcodeViewController::awakeFromNib();
  for (ui::Stepper* s : {isbnFontSizeStepper, isbnTextLeadingStepper, isbnHrzPosStepper, isbnVrtPosStepper,
                         isbnTrackingStepper, isbnTHScaleStepper, dPriceFontSizeStepper, dPriceTextLeadingStepper,
                         dPriceHrzPosStepper, dPriceVrtPosStepper, dPriceTrackingStepper, dPriceTHScaleStepper})
    Utils::validateStepper(s, -kUnboundedStep, kUnboundedStep, 1);
  fillFontBox(isbnFont);
  fillFontBox(dPriceFont);
  dPriceDisplayStyle->selectItemAtIndex(0);
  dPriceTRoundStyle->selectItemAtIndex(0);
  changeDPriceBox(0);
  textItemsSelect->selectTabAtIndex(1);
}

// ---- refresh ----------------------------------------------------------------------

void BarcodeQUOX5_BOOKViewController::showPrices() {
  const quox::_Params_BOOK_& r = *ctrlr()->bookParams;
  dPricePart2->setStringValue(r.dPricePart2);
  dPricePartT4->setStringValue(r.dPricePart2);
  dPricePartT2->setStringValue(r.dPricePartT2);
}

void BarcodeQUOX5_BOOKViewController::sendData() {
  char isbn[kCodeField] = {}, cp[kCodeField] = {}, p1[kCodeField] = {}, p2[kCodeField] = {};
  char check[kPartField] = {}, code1[kPartField] = {}, code2[kPartField] = {};
  const int invalid = ctrlr()->get_dataParams(isbn, check, cp, p1, p2, code1, code2);
  ISBNCode->setStringValue(isbn);
  ISBNCheckDigit->setStringValue(check);
  CPCode->setStringValue(cp);
  JANPrfx1->setStringValue(p1);
  updateISBNCodeItems();
  JANPrfx2->setStringValue(p2);
  JANPart1->setStringValue(code1);
  JANPart2->setStringValue(code2);
  const quox::_Params_BOOK_& r = *ctrlr()->bookParams;
  struct {
    ui::TextField* field;
    const char* text;
  } pieces[] = {{dPricePart1, r.dPricePart1},   {dPricePart3, r.dPricePart3},   {dPricePartT1, r.dPricePartT1},
                {dPricePartT3, r.dPricePartT3}, {dPricePartT5, r.dPricePartT5}, {dPricePartT6, r.dPricePartT6}};
  for (const auto& p : pieces) p.field->setStringValue(p.text);
  showPrices();
  enableCreation(invalid == 0);
}

void BarcodeQUOX5_BOOKViewController::sendParameters() {
  BarcodeQUOX5_BarcodeViewController::sendParameters();
  quox::_Params_BOOK_& r = *ctrlr()->bookParams;
  quox::setDefaultFont(&r.font, 0, false);
  quox::setDefaultFont(&r.isbnFont, 0, false);
  quox::setJapaneseDefaultFont(&r.dPriceFont, 0, false);
  sendData();
  isbnType->selectItemAtIndex(r.isbnType == isbn_type::kThirteenDigits ? 1 : 0);
  isbnPut_f->setState(r.isbnPut_f ? 1 : 0);
  cpPut_f->setState(r.cpPut_f ? 1 : 0);
  jan1Put_f->setState(r.jan1Put_f ? 1 : 0);
  jan2Put_f->setState(r.jan2Put_f ? 1 : 0);
  dPricePut_f->setState(r.dPricePut_f ? 1 : 0);
  dPriceDigitComma_f->setState(r.dPriceDigitComma_f ? 1 : 0);
  dPriceTextAlign->selectItemAtIndex(r.dPriceTextAlign);
  dPriceDisplayStyle->selectItemAtIndex(r.dPriceDisplayStyle);
  changeDPriceBox(r.dPriceDisplayStyle);
  dPriceTRoundStyle->selectItemAtIndex(r.dPriceTRoundStyle);
  Utils::storeNoUintsValue(r.dPriceTTax, dPriceTTax, nullptr);
  symbolStyle->selectCellAtRow(r.symbolStyle != book_style::kByTextAlign ? 1 : 0);
  forceTextAlignFormat(r.symbolStyle == book_style::kLongGuards, false);
  outlineText_f->setState(r.outlineText_f ? 1 : 0);
  symbolReverse_f->setState(r.symbolReverse_f ? 1 : 0);
  roundCap_f->setState(r.roundCap_f ? 1 : 0);
  Utils::storeNoUintsValue(r.scale * 100, scale, scaleStepper);
  updateScalingValueItems();
  struct {
    double value;
    ui::TextField* field;
    ui::Stepper* stepper;
  } asStored[] = {{r.widthAdjust, widthAdjust, widthAdjustStepper},
                  {r.isbnTextLeading, isbnTextLeading, isbnTextLeadingStepper},
                  {r.isbnTracking, isbnTracking, isbnTrackingStepper},
                  {r.isbnTHScale, isbnTHScale, isbnTHScaleStepper},
                  {r.tracking, tracking, trackingStepper},
                  {r.tHScale, tHScale, tHScaleStepper},
                  {r.dPriceTHScale, dPriceTHScale, dPriceTHScaleStepper},
                  {r.dPriceTextLeading, dPriceTextLeading, dPriceTextLeadingStepper},
                  {r.dPriceTracking, dPriceTracking, dPriceTrackingStepper}};
  for (const auto& v : asStored) Utils::storeNoUintsValue(v.value, v.field, v.stepper);
  selectFont(isbnFont, r.isbnFont);
  selectFont(font, r.font);
  selectFont(dPriceFont, r.dPriceFont);
  isbnTextAlign->selectItemAtIndex(r.isbnTextAlign);
  isbnTwoLines_f->setState(r.isbnTwoLines_f ? 1 : 0);
  textAlign->selectItemAtIndex(r.textAlign);
  switchTextItems();
}

void BarcodeQUOX5_BOOKViewController::updateSymbolSize() {
  char text[128] = {};
  ctrlr()->getSymbolSizeInfo(text);
  heightWidth->setStringValue(text);
}

void BarcodeQUOX5_BOOKViewController::updateScalingValueItems() {
  updateSymbolSize();
  quox::_Params_BOOK_& r = *ctrlr()->bookParams;
  showScaled(r.dataBarHeight, dataBarHeight, dataBarHeightStepper);
  showScaled(r.centerMargin, centerMargin, centerMarginStepper);
  showScaled(r.leftMargin, leftMargin, leftMarginStepper);
  showScaled(r.rightMargin, rightMargin, rightMarginStepper);
  showScaled(r.topMargin, topMargin, topMarginStepper);
  showScaled(r.bottomMargin, bottomMargin, bottomMarginStepper);
  double size = r.isbnFont.fontSize * r.scale;
  ctrlr()->set_isbnFontSize(&size);
  Utils::storeNoUintsValue(size, isbnFontSize, isbnFontSizeStepper);
  showPosition(r.isbnHrzPos, isbnHrzPos, isbnHrzPosStepper);
  showPosition(r.isbnVrtPos, isbnVrtPos, isbnVrtPosStepper);
  size = r.font.fontSize * r.scale;
  ctrlr()->set_fontSize(&size);
  Utils::storeNoUintsValue(size, fontSize, fontSizeStepper);
  showScaled(r.baseLinePos, baseLinePos, baseLinePosStepper);
  size = r.dPriceFont.fontSize * r.scale;
  ctrlr()->set_dPriceFontSize(&size);
  Utils::storeNoUintsValue(size, dPriceFontSize, dPriceFontSizeStepper);
  showPosition(r.dPriceHrzPos, dPriceHrzPos, dPriceHrzPosStepper);
  showPosition(r.dPriceVrtPos, dPriceVrtPos, dPriceVrtPosStepper);
}

void BarcodeQUOX5_BOOKViewController::switchTextItems() {
  const bool track = textAlign->indexOfSelectedItem() > 1;
  Utils::setEnabledLabel(trackingLabel, track);
  tracking->setEnabled(track);
  trackingStepper->setEnabled(track);
}

void BarcodeQUOX5_BOOKViewController::updateISBNCodeItems() {
  const bool thirteen = ctrlr()->bookParams->isbnType == isbn_type::kThirteenDigits;
  ISBNPrfx->setStringValue(thirteen ? JANPrfx1->stringValue() : "");
  ISBNPrfxHyphen->setHidden(!thirteen);
}

void BarcodeQUOX5_BOOKViewController::changeDPriceBox(long style) {
  dPriceBox->setHidden(style == price_display::kWithTax);
  dPriceTotalBox->setHidden(style == price_display::kPlain);
}

void BarcodeQUOX5_BOOKViewController::forceTextAlignFormat(bool flat, bool resetMargin) {
  if (flat) {
    textAlign->selectItemAtIndex(0);
    fBarcode->set_textAlign(0);
    if (resetMargin) {
      double v = 3.63 * ctrlr()->bookParams->scale;
      fBarcode->set_baseLinePos(&v);
      showScaled(ctrlr()->bookParams->baseLinePos, baseLinePos, baseLinePosStepper);
    }
  }
  textAlign->setEnabled(!flat);
  switchTextItems();
}

// ---- actions ----------------------------------------------------------------------

void BarcodeQUOX5_BOOKViewController::liveIfShown() {
  if (ctrlr()->bookParams->dPricePut_f) liveUpdate();
  else g->textEdited_f = 0;  // the display price is not drawn: nothing to regenerate
}

void BarcodeQUOX5_BOOKViewController::dataAction(ui::Control* sender) {
  if (sender == isbnType) {
    killFocus();
    short type = static_cast<short>(isbnType->indexOfSelectedItem());
    if (ctrlr()->set_isbnType(&type) == 0) {
      isbnType->selectItemAtIndex(type);
      return;
    }
  }
  char isbn[kCodeField] = {}, cp[kCodeField] = {}, p1[kCodeField] = {}, p2[kCodeField] = {};
  char check[kPartField] = {}, code1[kPartField] = {}, code2[kPartField] = {};
  readField(ISBNCode, isbn, 61);
  readField(CPCode, cp, 61);
  readField(JANPrfx1, p1, 61);
  readField(JANPrfx2, p2, 61);
  const int invalid = ctrlr()->set_dataParams(isbn, check, cp, p1, p2, code1, code2);
  ISBNCode->setStringValue(isbn);
  ISBNCheckDigit->setStringValue(check);
  CPCode->setStringValue(cp);
  JANPrfx1->setStringValue(p1);
  JANPrfx2->setStringValue(p2);
  JANPart1->setStringValue(code1);
  JANPart2->setStringValue(code2);
  showPrices();
  updateISBNCodeItems();
  updateSymbolSize();
  enableCreation(invalid == 0);
  dataLiveUpdate(invalid == 0);
}

void BarcodeQUOX5_BOOKViewController::commonCodePut_fAction(ui::Button* sender) {
  killFocus();
  BOOKCtrlr* c = ctrlr();
  auto put = [c](ui::Button* box, void (BOOKCtrlr::*setter)(uint8_t), bool on) {
    box->setState(on ? 1 : 0);
    (c->*setter)(on);
  };
  const bool on = isOn(sender);
  if (sender == isbnPut_f) {
    c->set_isbnPut_f(on);
    if (!on) put(cpPut_f, &BOOKCtrlr::set_cpPut_f, false), put(jan1Put_f, &BOOKCtrlr::set_jan1Put_f, true);
    if (!on) updateSymbolSize();
  } else if (sender == cpPut_f) {
    c->set_cpPut_f(on);
    if (on) put(isbnPut_f, &BOOKCtrlr::set_isbnPut_f, true);
  } else if (sender == jan1Put_f) {
    c->set_jan1Put_f(on);
    if (!on) put(jan2Put_f, &BOOKCtrlr::set_jan2Put_f, false), put(isbnPut_f, &BOOKCtrlr::set_isbnPut_f, true);
    updateSymbolSize();
  } else if (sender == jan2Put_f) {
    c->set_jan2Put_f(on);
    if (on) put(jan1Put_f, &BOOKCtrlr::set_jan1Put_f, true);
    updateSymbolSize();
  } else if (sender == dPricePut_f) {
    c->set_dPricePut_f(on);
  }
  liveUpdate();
}

void BarcodeQUOX5_BOOKViewController::symbolStyleAction() {
  killFocus();
  const short style = static_cast<short>(symbolStyle->selectedRow());
  ctrlr()->set_symbolStyle(style);
  forceTextAlignFormat(style == book_style::kLongGuards, true);
  liveUpdate();
}
