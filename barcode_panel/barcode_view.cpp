// The base page view: its controls, their actions and the page's refresh.
#include "barcode_panel/barcode_view.h"

#include <cmath>
#include <cstring>
#include <functional>

#include "barcode_panel/barcode_ctrlr.h"
#include "barcode_panel/page_messages.h"
#include "foundation/bc_colors.h"
#include "foundation/ocr_font.h"
#include "foundation/option_codes.h"
#include "foundation/pstring.h"
#include "host/sdk/AIPanel.h"
#include "host/sdk/AIText.h"
#include "host/sdk/AIUser.h"
#include "shell/menus.h"
#include "shell/plugin.h"
#include "shell/ui_utils.h"

using quox::page::message;
using quox::page::PageMessage;

namespace {

using Utils = QUOX5_ZLMUIUtils;

// Steppers bound only by the controller's setters.
constexpr double kUnbounded = 1.7976931348623158e307;


}  // namespace

BarcodeQUOX5_BarcodeViewController::~BarcodeQUOX5_BarcodeViewController() = default;

ui::View* BarcodeQUOX5_BarcodeViewController::view() {
  if (!root_) {
    loadView();
    awakeFromNib();
  }
  return root_.get();
}

// ---- building -----------------------------------------------------------------

ui::TextField* BarcodeQUOX5_BarcodeViewController::addField(const std::string& id, bool advanced) {
  ui::View* parent = advanced ? advancedView : container_ ? container_ : root_.get();
  double& y = advanced ? nextAdvancedY_ : nextY_;
  auto* f = parent->add<ui::TextField>(ui::Rect{advanced ? 8.0 : 100.0, y, 90, 20});
  y += 22;
  f->setIdentifier(id);
  // Return ends the edit and applies the value; the key goes no further.
  f->setCommandHandler([this](ui::TextField&, const std::string& command) {
    if (command != "insertNewline:") return false;
    killFocus();
    return true;
  });
  return f;
}

ui::Stepper* BarcodeQUOX5_BarcodeViewController::addStepper(const std::string& id, bool advanced) {
  ui::View* parent = advanced ? advancedView : container_ ? container_ : root_.get();
  auto* s = parent->add<ui::Stepper>(ui::Rect{advanced ? 100.0 : 192.0, (advanced ? nextAdvancedY_ : nextY_) - 22, 16, 20});
  s->setIdentifier(id);
  return s;
}

ui::Button* BarcodeQUOX5_BarcodeViewController::addCheck(const std::string& id, const std::string& title, bool advanced) {
  ui::View* parent = advanced ? advancedView : container_ ? container_ : root_.get();
  double& y = advanced ? nextAdvancedY_ : nextY_;
  auto* b = parent->add<ui::Button>(ui::ButtonKind::CheckBox, title);
  b->setFrame(ui::Rect{8, y, 180, 18});
  y += 20;
  b->setIdentifier(id);
  return b;
}

ui::Button* BarcodeQUOX5_BarcodeViewController::addButton(const std::string& id, const std::string& title, bool advanced) {
  ui::View* parent = advanced ? advancedView : container_ ? container_ : root_.get();
  double& y = advanced ? nextAdvancedY_ : nextY_;
  auto* b = parent->add<ui::Button>(ui::ButtonKind::Push, title);
  b->setFrame(ui::Rect{8, y, 100, 22});
  y += 24;
  b->setIdentifier(id);
  return b;
}

ui::PopUpButton* BarcodeQUOX5_BarcodeViewController::addPopUp(const std::string& id,
                                                                const std::vector<std::string>& items, bool advanced) {
  ui::View* parent = advanced ? advancedView : container_ ? container_ : root_.get();
  double& y = advanced ? nextAdvancedY_ : nextY_;
  auto* p = parent->add<ui::PopUpButton>();
  p->setFrame(ui::Rect{8, y, 160, 22});
  y += 24;
  p->setIdentifier(id);
  p->addItems(items);
  p->selectItemAtIndex(0);
  return p;
}

ui::Label* BarcodeQUOX5_BarcodeViewController::addLabel(const std::string& id, const std::string& text, bool advanced) {
  ui::View* parent = advanced ? advancedView : container_ ? container_ : root_.get();
  auto* l = parent->add<ui::Label>(text);
  l->setFrame(ui::Rect{8, advanced ? nextAdvancedY_ : nextY_, 90, 18});
  l->setIdentifier(id);
  return l;
}

void BarcodeQUOX5_BarcodeViewController::bindNumber(ui::TextField*& field, ui::Stepper*& stepper,
                                                    const std::string& id, std::function<void(double*)> setter,
                                                    bool refreshSize, bool advanced) {
  if (!hasControl(id)) return;
  field = addField(id, advanced);
  stepper = addStepper(id + "Stepper", advanced);
  ui::TextField* f = field;
  ui::Stepper* s = stepper;
  auto action = [this, f, s, setter, refreshSize](ui::Control* sender) {
    double v = sender->doubleValue();
    setter(&v);
    Utils::storeNoUintsValue(v, f, s);
    if (refreshSize) updateSymbolSize();
    liveUpdate();
  };
  f->setAction(action);
  s->setAction(action);
}

void BarcodeQUOX5_BarcodeViewController::bindPosition(ui::TextField*& field, ui::Stepper*& stepper,
                                                      const std::string& id, PositionSetter setter,
                                                      bool refreshSize) {
  field = addField(id);
  stepper = addStepper(id + "Stepper");
  ui::TextField* f = field;
  ui::Stepper* s = stepper;
  auto action = [this, f, s, setter, refreshSize](ui::Control* sender) {
    char text[127] = {};
    readField(sender, text, 126);
    ai::UnicodeString shown;
    const ASErr err = setter(ai::UnicodeString(text), 4, shown);
    Utils::storeAIUnicodeString(shown, f, s);
    if (err) return;
    if (refreshSize) updateSymbolSize();
    liveUpdate();
  };
  f->setAction(action);
  s->setAction(action);
}

void BarcodeQUOX5_BarcodeViewController::addTextStyle(const char* const ids[4], TextStyleControls c,
                                                      TextStyleSetters s) {
  auto setters = std::make_shared<TextStyleSetters>(std::move(s));
  ui::ComboBox* box = c.font = addFontBox(ids[0]);
  box->setAction([this, box, setters](ui::Control*) {
    killFocus();
    if (fontChosen(box, setters->setFont, setters->setFormat, setters->setFace)) setters->live();
  });
  c.calcSize = addButton(ids[1], "標準サイズ");
  ui::TextField*& size = c.size;
  ui::Stepper*& stepper = c.sizeStepper;
  bindNumber(size, stepper, ids[2], [setters](double* v) { setters->setSize(v); }, false);
  ui::TextField* f = size;
  ui::Stepper* st = stepper;
  c.calcSize->setAction([this, f, st, setters](ui::Control*) {
    killFocus();
    Utils::storeNoUintsValue(setters->calcSize(), f, st);
    setters->live();
  });
  ui::PopUpButton* align = c.align = addPopUp(ids[3], {"左", "中央", "右"});
  align->setAction([this, align, setters](ui::Control*) {
    killFocus();
    setters->setAlign(static_cast<short>(align->indexOfSelectedItem()));
    liveUpdate();
  });
}

void BarcodeQUOX5_BarcodeViewController::loadView() {
  root_ = std::make_unique<ui::View>(ui::Rect{0, 0, 240, 640});
  advancedView = root_->add<ui::View>(ui::Rect{240, 0, 220, 640});
  advancedView->setIdentifier("advancedView");
  buildSizeControls();
  buildTextControls();
  buildColourControls();
  buildStateControls();
}

void BarcodeQUOX5_BarcodeViewController::buildSizeControls() {
  if (hasControl("scale")) {
    // The scale re-shows every scaled value.
    bindNumber(scale, scaleStepper, "scale", [this](double* v) { fBarcode->set_scale(v); }, false);
    auto act = [this](ui::Control* sender) {
      double v = sender->doubleValue();
      fBarcode->set_scale(&v);
      Utils::storeNoUintsValue(v, scale, scaleStepper);
      updateScalingValueItems();
      liveUpdate();
    };
    scale->setAction(act);
    scaleStepper->setAction(act);
  }
  if (hasControl("scaleByWidthBtn")) {
    scaleByWidthBtn = addButton("scaleByWidthBtn", "幅指定...");
    scaleByWidthBtn->setAction([this](ui::Control*) { scaleByWidthAction(); });
  }
  if (hasControl("width")) {
    width = addField("width");
    width->setEditable(false);
  }
  if (hasControl("heightKind")) {
    heightKind = addPopUp("heightKind", {"ベアラーバーを含む", "余白を含む", "バーのみ"});
    heightKind->setAction([this](ui::Control*) {
      killFocus();
      fBarcode->set_heightKind(static_cast<short>(heightKind->indexOfSelectedItem()));
      updateSymbolSize();  // the height kind never regenerates
    });
  }
  if (hasControl("height")) {
    height = addField("height");
    heightStepper = addStepper("heightStepper");
  }
  struct Row {
    ui::TextField** field;
    ui::Stepper** stepper;
    const char* id;
    ASErr (BarcodeCtrlr::*setter)(double*);
    bool size;
    bool advanced;
  } rows[] = {
      {&dataBarHeight, &dataBarHeightStepper, "dataBarHeight", &BarcodeCtrlr::set_dataBarHeight, true, false},
      {&centerMargin, &centerMarginStepper, "centerMargin", &BarcodeCtrlr::set_centerMargin, true, true},
      {&leftMargin, &leftMarginStepper, "leftMargin", &BarcodeCtrlr::set_leftMargin, true, true},
      {&rightMargin, &rightMarginStepper, "rightMargin", &BarcodeCtrlr::set_rightMargin, true, true},
      {&topMargin, &topMarginStepper, "topMargin", &BarcodeCtrlr::set_topMargin, true, true},
      {&bottomMargin, &bottomMarginStepper, "bottomMargin", &BarcodeCtrlr::set_bottomMargin, true, true},
      {&bearerBarWidth, &bearerBarWidthStepper, "bearerBarWidth", &BarcodeCtrlr::set_bearerBarWidth, true, true},
      {&widthAdjust, &widthAdjustStepper, "widthAdjust", &BarcodeCtrlr::set_widthAdjust, false, true},
  };
  for (const Row& r : rows) {
    auto setter = r.setter;
    bindNumber(*r.field, *r.stepper, r.id, [this, setter](double* v) { std::invoke(setter, fBarcode, v); }, r.size,
               r.advanced);
  }
  if (hasControl("bearerBarStyle")) {
    bearerBarStyle = addPopUp("bearerBarStyle", {"ボックス", "上下", "なし"}, true);
    bearerBarStyle->setAction([this](ui::Control*) {
      killFocus();
      fBarcode->set_bearerBarStyle(static_cast<short>(bearerBarStyle->indexOfSelectedItem()));
      updateSymbolSize();
      liveUpdate();
    });
  }
}

void BarcodeQUOX5_BarcodeViewController::buildTextControls() {
  if (hasControl("font")) {
    font = addFontBox("font");
    font->setAction([this](ui::Control*) {
      killFocus();
      if (fontChosen(
              font, [this](short i) { return fBarcode->set_font(i); }, [this](long f) { fBarcode->set_fontFormat(f); },
              [this](const unsigned char* face) { fBarcode->set_fontFace(face); }))
        liveUpdate();
    });
  }
  struct Row {
    ui::TextField** field;
    ui::Stepper** stepper;
    const char* id;
    ASErr (BarcodeCtrlr::*setter)(double*);
  } rows[] = {
      {&fontSize, &fontSizeStepper, "fontSize", &BarcodeCtrlr::set_fontSize},
      {&baseLinePos, &baseLinePosStepper, "baseLinePos", &BarcodeCtrlr::set_baseLinePos},
      {&tracking, &trackingStepper, "tracking", &BarcodeCtrlr::set_tracking},
      {&tHScale, &tHScaleStepper, "tHScale", &BarcodeCtrlr::set_tHScale},
  };
  for (const Row& r : rows) {
    auto setter = r.setter;
    bindNumber(*r.field, *r.stepper, r.id, [this, setter](double* v) { std::invoke(setter, fBarcode, v); }, false);
  }
  if (hasControl("trackingLabel")) trackingLabel = addLabel("trackingLabel", "トラッキング");
  if (hasControl("calcFontSize")) {
    calcFontSize = addButton("calcFontSize", "標準サイズ");
    calcFontSize->setAction([this](ui::Control*) {
      killFocus();
      Utils::storeNoUintsValue(fBarcode->calcFontSize(), fontSize, fontSizeStepper);
      liveUpdate();
    });
  }
  if (hasControl("textAlign")) {
    textAlign = addPopUp("textAlign", {"0", "1", "2", "3", "4"});
    textAlign->setAction([this](ui::Control*) {
      killFocus();
      fBarcode->set_textAlign(static_cast<short>(textAlign->indexOfSelectedItem()));
      liveUpdate();
    });
  }
  if (hasControl("outlineText_f")) {
    outlineText_f = addCheck("outlineText_f", "文字をアウトライン化");
    outlineText_f->setAction([this](ui::Control*) {
      killFocus();
      fBarcode->set_outlineText_f(isOn(outlineText_f));
      liveUpdate();
    });
  }
}

void BarcodeQUOX5_BarcodeViewController::buildColourControls() {
  sameColor_f = addCheck("sameColor_f", "同色", true);
  sameColor_f->setAction([this](ui::Control*) {
    killFocus();
    if (!fBarcode->set_sameColor_f(isOn(sameColor_f), static_cast<int>(paintSelectIndex))) {
      sameColor_f->setState(0);  // declined
      return;
    }
    if (paintSelect) paintSelect->setEnabled(!isOn(sameColor_f));
    updateColorItemsAtIndex(paintSelectIndex);
    liveUpdate();
  });
  paintSelect = advancedView->add<ui::SegmentedControl>();
  paintSelect->setIdentifier("paintSelect");
  paintSelect->addItems({"0", "1", "2", "3"});
  paintSelect->setSelectedSegment(0);
  paintSelect->setAction([this](ui::Control*) {
    paintSelectIndex = paintSelect->selectedSegment();
    updateColorItemsAtIndex(paintSelectIndex);
    liveUpdate();
  });
  colorSW = advancedView->add<ui::RadioMatrix>();
  colorSW->setIdentifier("colorSW");
  colorSW->addItems({"グレー", "カラー"});
  colorSW->selectCellAtRow(0);
  colorSW->setAction([this](ui::Control*) {
    killFocus();
    const long row = colorSW->selectedRow();
    fBarcode->set_colorSW(static_cast<short>(row), static_cast<int>(paintSelectIndex));
    enabledColorItems(row == 1);
    liveUpdate();
  });
  bindNumber(grayScale, grayScaleStepper, "grayScale",
             [this](double* v) { fBarcode->set_grayScale(v, static_cast<int>(paintSelectIndex)); }, false, true);
  colorIView = advancedView->add<ZoLMQUOX5ColorImageView>();
  colorIView->setFrame(ui::Rect{8, nextAdvancedY_, 40, 20});
  colorIView->setIdentifier("colorIView");
  colorBtn = addButton("colorBtn", "", true);
  colorBtn->setTransparent(true);
  colorBtn->setBordered(false);
  colorBtn->setAction([this](ui::Control*) { colourButtonAction(); });
  colorInfo = addLabel("colorInfo", "", true);
  nextAdvancedY_ += 20;
  colorTips = addButton("colorTips", "?", true);
  colorTips->setAction([this](ui::Control*) {
    killFocus();
    sAIUser->MessageAlert(message(PageMessage::ColorTips));
  });
  struct Row {
    ui::Button** box;
    const char* id;
    const char* title;
    void (BarcodeCtrlr::*setter)(uint8_t);
  } rows[] = {
      {&barOverprint_f, "barOverprint_f", "バーをオーバープリント", &BarcodeCtrlr::set_barOverprint_f},
      {&textOverprint_f, "textOverprint_f", "文字をオーバープリント", &BarcodeCtrlr::set_textOverprint_f},
      {&frameOpaque_f, "frameOpaque_f", "背景を塗る", &BarcodeCtrlr::set_frameOpaque_f},
      {&roundCap_f, "roundCap_f", "丸型キャップ", &BarcodeCtrlr::set_roundCap_f},
  };
  for (const Row& r : rows) {
    if (!hasControl(r.id)) continue;
    ui::Button* box = *r.box = addCheck(r.id, r.title, true);
    auto setter = r.setter;
    box->setAction([this, box, setter](ui::Control*) {
      killFocus();
      std::invoke(setter, fBarcode, isOn(box));
      liveUpdate();
    });
  }
  overprintTips = addButton("overprintTips", "?", true);
  overprintTips->setAction([this](ui::Control*) {
    killFocus();
    sAIUser->MessageAlert(message(PageMessage::OverprintTips));
  });
  if (hasControl("frameOpacity")) {
    bindNumber(frameOpacity, frameOpacityStepper, "frameOpacity",
               [this](double* v) { fBarcode->set_frameOpacity(v); }, false, true);
  }
  if (hasControl("symbolReverse_f")) {
    symbolReverse_f = addCheck("symbolReverse_f", "明暗反転", true);
    symbolReverse_f->setAction([this](ui::Control*) { symbolReverseAction(); });
  }
}

void BarcodeQUOX5_BarcodeViewController::buildStateControls() {
  live_f = addCheck("live_f", "ライブ");
  live_f->setAction([this](ui::Control*) {
    killFocus();
    fBarcode->live_f = isOn(live_f) ? 1 : 0;
    if (fBarcode->live_f) fBarcode->CreateBarcode(0);
  });
  create = addButton("create", "作成");
  create->setAction([this](ui::Control*) {
    killFocus();
    fBarcode->CreateBarcode(1);
  });
  optionDisclosure = root_->add<ui::Button>(ui::ButtonKind::Disclosure, "");
  optionDisclosure->setIdentifier("optionDisclosure");
  optionDisclosure->setAction([this](ui::Control*) {
    const bool open = isOn(optionDisclosure);
    fBarcode->disclosurePanel(open ? 1 : 0);
    advancedView->setHidden(!open);
  });
  helpBtn = addButton("helpBtn", "?");
  helpBtn->setAction([](ui::Control*) {
    if (!gPlugin) return;
    if (cZLMUIUtils::isOptionKeyPressed()) gPlugin->ShowTheBarcodePanel();
    else if (g->currentBCKind >= 0 && g->currentBCKind < kBarcodeKindCount)
      gPlugin->ShowBCHelpPanel(false, BarcodeHelpIndex[g->currentBCKind]);
  });
}

void BarcodeQUOX5_BarcodeViewController::useMarginHeightKinds() {
  if (!heightKind) return;
  heightKind->removeAllItems();
  heightKind->addItems({"余白を含む", "バーのみ"});  // margin_height::kWithMargins, kDataBarsOnly
  heightKind->selectItemAtIndex(quox::margin_height::kWithMargins);
}

void BarcodeQUOX5_BarcodeViewController::awakeFromNib() {
  if (fBarcode) thePanel = fBarcode->panel;
  for (ui::Stepper* s : {scaleStepper, heightStepper, dataBarHeightStepper, centerMarginStepper, leftMarginStepper,
                         rightMarginStepper, topMarginStepper, bottomMarginStepper, bearerBarWidthStepper,
                         fontSizeStepper, baseLinePosStepper, trackingStepper, tHScaleStepper, grayScaleStepper})
    if (s) Utils::validateStepper(s, -kUnbounded, kUnbounded, 1);
  if (widthAdjustStepper) Utils::validateStepper(widthAdjustStepper, -kUnbounded, kUnbounded, 10);
  if (frameOpacityStepper) Utils::validateStepper(frameOpacityStepper, 0, 100, 1);
  if (font) fillFontBox(font);
  live_f->setState(1);  // every page opens live
  if (fBarcode) fBarcode->live_f = 1;
  optionDisclosure->setState(0);
  advancedView->setHidden(true);
}

// ---- refresh ------------------------------------------------------------------

void BarcodeQUOX5_BarcodeViewController::sendParameters() {
  if (!fBarcode || !fBarcode->record()) return;
  const BarcodeRecordPrefix* r = fBarcode->record();
  sameColor_f->setState(r->head.sameColor_f ? 1 : 0);
  paintSelect->setEnabled(!r->head.sameColor_f);
  paintSelect->setSelectedSegment(paintSelectIndex);
  updateColorItemsAtIndex(paintSelectIndex);
  if (roundCap_f) {
    const bool allowed = gPlugin && gPlugin->prefsData && gPlugin->prefsData->enableRoundCap_f;
    roundCap_f->setEnabled(allowed);
    if (!allowed) {
      roundCap_f->setState(0);
      fBarcode->set_roundCap_f(0);
    }
  }
  if (barOverprint_f) barOverprint_f->setState(r->barOverprint_f ? 1 : 0);
  if (textOverprint_f) textOverprint_f->setState(r->textOverprint_f ? 1 : 0);
  if (frameOpaque_f) frameOpaque_f->setState(r->frameOpaque_f ? 1 : 0);
  if (frameOpacity) Utils::storeNoUintsValue(r->frameOpacity * 100, frameOpacity, frameOpacityStepper);
}

void BarcodeQUOX5_BarcodeViewController::sendSelectedStatus(uint8_t selected) {
  if (create) create->setTitle(selected ? "再生" : "作成");
}

void BarcodeQUOX5_BarcodeViewController::updateSymbolSize() {
  if (width) {
    char text[128] = {};
    fBarcode->getSymbolWidthInfo(text);
    text[sizeof text - 1] = 0;
    width->setStringValue(text);
  }
  if (height) Utils::storeNoUintsValue(fBarcode->getSymbolHeight(), height, heightStepper);
}

void BarcodeQUOX5_BarcodeViewController::enableCreation(bool enable) {
  if (create) create->setEnabled(enable);
}

void BarcodeQUOX5_BarcodeViewController::killFocus() {
  if (!thePanel) return;
  ui::Window* window = nullptr;
  if (sAIPanel->GetPlatformWindow(thePanel, window) == kNoErr && window) window->makeFirstResponder(nullptr);
}

void BarcodeQUOX5_BarcodeViewController::forceDisclosure() {
  if (isOn(optionDisclosure)) return;
  optionDisclosure->setState(1);
  optionDisclosure->sendAction();
}

void BarcodeQUOX5_BarcodeViewController::liveUpdate() {
  if (isOn(live_f)) fBarcode->CreateBarcode(0);
  // Nothing regenerated (live off, or no barcode of the kind selected): the next
  // selection change is the user's.
  if (!isOn(live_f) || !fBarcode->selected_f) g->textEdited_f = 0;
}

void BarcodeQUOX5_BarcodeViewController::dataLiveUpdate(bool valid) {
  if (valid) liveUpdate();
  else g->textEdited_f = 0;  // nothing is regenerated from invalid data
}

void BarcodeQUOX5_BarcodeViewController::readField(const ui::Control* field, char* out, size_t maxBytes) {
  quox::copyCStrCut(field ? field->stringValue().c_str() : "", out, maxBytes + 1);
}

// ---- colours ------------------------------------------------------------------

void BarcodeQUOX5_BarcodeViewController::updateColorItemsAtIndex(long index) {
  if (index < 0 || index > 3 || !fBarcode->commonParams) return;
  quox::_BARCODE_COLOR_& slot = fBarcode->commonParams->colors[index];
  colorSW->selectCellAtRow(slot.colorSW ? 1 : 0);
  Utils::storeNoUintsValue(slot.grayScale * 100, grayScale, grayScaleStepper);
  updateColorSwatch(slot.color);
  enabledColorItems(slot.colorSW != 0);
}

void BarcodeQUOX5_BarcodeViewController::updateColorSwatch(quox::_AIColor_zlm_& colour) {
  quox::activateAIColor_zlm(colour);
  static_cast<ZoLMQUOX5ColorImageView*>(colorIView)->displayAIColor(colour.color);
  char text[256] = {};
  quox::getColorInfoForDisplay(colour, text, sizeof text);
  colorInfo->setStringValue(text);
}

void BarcodeQUOX5_BarcodeViewController::enabledColorItems(bool useColour) {
  if (grayScale) grayScale->setEnabled(!useColour);
  if (grayScaleStepper) grayScaleStepper->setEnabled(!useColour);
  for (ui::Control* c : std::initializer_list<ui::Control*>{colorBtn, colorIView, colorInfo, colorTips})
    if (c) c->setEnabled(useColour);
}

void BarcodeQUOX5_BarcodeViewController::colourButtonAction() {
  killFocus();
  quox::_AIColor_zlm_ colour;
  const bool option = cZLMUIUtils::isOptionKeyPressed();
  if (!fBarcode->set_color(&colour, static_cast<int>(paintSelectIndex), option ? 1 : 0)) return;
  updateColorSwatch(colour);
  liveUpdate();
}

void BarcodeQUOX5_BarcodeViewController::symbolReverseAction() {
  killFocus();
  bool on = isOn(symbolReverse_f);
  if (on && !sAIUser->YesNoAlert(message(PageMessage::ReverseQuestion))) {
    symbolReverse_f->setState(0);
    fBarcode->set_symbolReverse_f(0);
    return;
  }
  fBarcode->set_symbolReverse_f(on ? 1 : 0);
  liveUpdate();
}

void BarcodeQUOX5_BarcodeViewController::scaleByWidthAction() {
  double at100 = 0, shown = 0;
  fBarcode->getSymbolWidth(&at100, &shown);
  if (!(at100 > 0)) return;
  double target = shown;
  for (;;) {
    if (fBarcode->getScaleByWidth(&target, at100)) return;  // cancelled
    const double percent = target / at100 * 100;
    double clamped = percent;
    fBarcode->set_scale(&clamped);
    if (clamped == percent) {
      if (scale) Utils::storeNoUintsValue(clamped, scale, scaleStepper);
      break;
    }
    sAIUser->MessageAlert(message(PageMessage::ScaleOutOfRange));
  }
  updateScalingValueItems();
  if (width) updateSymbolSize();
  liveUpdate();
}

// ---- fonts --------------------------------------------------------------------

const std::vector<std::string>& BarcodeQUOX5_BarcodeViewController::fonts() {
  if (!fontsLoaded_) {
    fontArray = Utils::createFontListArray();
    fontsLoaded_ = true;
  }
  return fontArray;
}

bool BarcodeQUOX5_BarcodeViewController::fontChosen(ui::ComboBox* box, const std::function<short(short)>& setFont,
                                                    const std::function<void(long)>& setFormat,
                                                    const std::function<void(const unsigned char*)>& setFace) {
  long index = box->indexOfSelectedItem();
  const short previous = setFont(static_cast<short>(index));
  if (index == previous) return false;
  if (index < 0) {
    index = previous;
    box->selectItemAtIndex(previous);
  }
  if (index < 0 || static_cast<size_t>(index) >= fonts().size()) return false;
  char name[256] = {};
  quox::copyCStrCut(fonts()[static_cast<size_t>(index)].c_str(), name, 255);  // at most 254 bytes
  int64_t format = -1;
  quox::convertFontUIName2TheFullName(name, &format, sizeof name);
  unsigned char face[256] = {};
  face[0] = static_cast<unsigned char>(std::strlen(name));  // at most 255
  std::memcpy(face + 1, name, face[0]);
  setFormat(static_cast<long>(format));
  setFace(face);
  return true;
}

// The installed fonts are listed when the box's menu is first opened or looked in; the
// box lives in the page's view, so it never outlives the page.
void BarcodeQUOX5_BarcodeViewController::fillFontBox(ui::ComboBox* box) {
  if (!box) return;
  box->setItemsSource([this] { return fonts(); });
  box->setCompletes(true);
}

ui::ComboBox* BarcodeQUOX5_BarcodeViewController::addFontBox(const std::string& id) {
  ui::View* parent = container_ ? container_ : root_.get();
  auto* box = parent->add<ui::ComboBox>();
  box->setFrame(ui::Rect{8, nextY_, 200, 22});
  nextY_ += 24;
  box->setIdentifier(id);
  return box;
}

void BarcodeQUOX5_BarcodeViewController::selectFont(ui::ComboBox* box, const quox::_OCRFontInfo_& f) {
  Utils::comboBoxSelectFont(box, &f);
}
