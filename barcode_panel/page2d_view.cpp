// The shared 2D page view: its controls, the data view's rules and the refresh of
// the values every 2D record has.
#include "barcode_panel/page2d_view.h"

#include <cstdio>
#include <cstring>

#include "foundation/pstring.h"
#include "foundation/quox_globals.h"
#include "host/sdk/AIUser.h"
#include "shell/ui_utils.h"
#include "symbologies/matrix2d/dm_pdf417_data.h"

namespace {

using Utils = QUOX5_ZLMUIUtils;

// Base controls a 2D page has not: its size follows from the module size, so there
// is no scale, height, margin, bearer bar or base line; the modules have no round caps.
const char* const kNoControls2D[] = {"scale",        "scaleByWidthBtn", "width",        "heightKind",
                                     "height",       "dataBarHeight",   "centerMargin", "leftMargin",
                                     "rightMargin",  "topMargin",       "bottomMargin", "bearerBarWidth",
                                     "bearerBarStyle", "baseLinePos",   "roundCap_f"};

// The twelve text positions around a 2D symbol, in their stored order (text_position):
// three above, three below, three at the left, three at the right.
const std::vector<std::string> kTextAligns = {"上左", "上中央", "上右", "下左", "下中央", "下右",
                                              "左上", "左中央", "左下", "右上", "右中央", "右下"};

// Item 0 carries the menu's title, so the real entries start at item 1 and the actions subtract 1
// from the selected index. y is the caller's running layout position: it moves down 24 for a
// control 22 high, so that the next control clears this one.
ui::PopUpButton* addPullDownTo(ui::View* parent, double& y, const std::string& id, const std::string& title) {
  auto* p = parent->add<ui::PopUpButton>(true);
  p->setFrame(ui::Rect{8, y, 160, 22});
  y += 24;
  p->setIdentifier(id);
  p->addItem(title);
  return p;
}

}  // namespace

// An id counts as present unless the list above names it, so a base control added later is
// reported as present on the 2D pages until its id is put there.
bool Page2DView::hasControl(const std::string& id) const {
  for (const char* c : kNoControls2D)
    if (id == c) return false;
  return true;
}

// The base builds its controls first and this view places its own after them at nextY_. A page's
// loadView calls this one before adding anything, because all of them share root_ and the running
// nextY_.
void Page2DView::loadView() {
  BarcodeQUOX5_BarcodeViewController::loadView();
  data = root_->add<ui::TextView>();
  data->setFrame(ui::Rect{8, nextY_, 220, 80});
  data->setIdentifier("data");
  nextY_ += 84;
  data->setTextDidChange([this](ui::TextView&) {
    // The regeneration this keystroke causes changes the selection: that change is not the user's.
    g->textEdited_f = 1;
    dataAction(data);
  });
  capacityInfo = addLabel("capacityInfo", "");
  nextY_ += 20;
  heightWidth = addLabel("heightWidth", "");
  nextY_ += 20;
  text_f = addCheck("text_f", "文字を付加");
  text_f->setAction([this](ui::Control*) {
    killFocus();
    page2D()->set_text_f(isOn(text_f));
    liveUpdate();
  });
  impCtrlCode = addPullDownTo(root_.get(), nextY_, "impCtrlCode", "制御コード挿入");
  for (const char* d : CtrlCodeDescriptor_ZLMUIUtils) impCtrlCode->addItem(d);
  impCtrlCode->selectItemAtIndex(0);
  impCtrlCode->setAction([this](ui::Control*) {
    // Item 0 is the menu's title; item i inserts descriptor i - 1 where the data's selection is.
    const long i = impCtrlCode->indexOfSelectedItem();
    if (i > 0 && data->isEnabled()) Utils::insertCtrlCodeIndex(static_cast<int>(i - 1), data);
    impCtrlCode->selectItemAtIndex(0);
  });
  // The lambdas below copy this raw pointer, so the controller must be set before loadView runs
  // and must outlive the controls.
  Page2DCtrlr* c = page2D();
  bindPosition(hrzOffset, hrzOffsetStepper, "hrzOffset",
               [c](const ai::UnicodeString& t, unsigned p, ai::UnicodeString& s) { return c->set_hrzOffset(t, p, s); });
  bindPosition(vrtOffset, vrtOffsetStepper, "vrtOffset",
               [c](const ai::UnicodeString& t, unsigned p, ai::UnicodeString& s) { return c->set_vrtOffset(t, p, s); });
  if (textAlign) {
    textAlign->removeAllItems();
    // A title's index is the stored value, both when textAlignChosen writes it and when
    // showCommonValues selects it: 下中央 is 4. Reordering the titles would change what existing
    // records mean.
    textAlign->addItems(kTextAligns);
    textAlign->selectItemAtIndex(0);
    textAlign->setAction([this](ui::Control*) { textAlignChosen(); });
  }
}

void Page2DView::addModuleSize() {
  Page2DCtrlr* c = page2D();
  bindPosition(moduleSize, moduleSizeStepper, "moduleSize",
               [c](const ai::UnicodeString& t, unsigned p, ai::UnicodeString& s) { return c->set_moduleSize(t, p, s); },
               true);
}

// The quiet zone is a plain number rather than a length, so it goes through bindNumber without
// ruler units. The setter takes a pointer and can therefore hand back a corrected value.
void Page2DView::addQuietZone() {
  Page2DCtrlr* c = page2D();
  bindNumber(quietModuleWidth, quietModuleWidthStepper, "quietModuleWidth",
             [c](double* v) { c->set_quietModuleWidth(v); }, true);
}

void Page2DView::addModuleShape() {
  moduleShape = addPopUp("moduleShape", {"正方形", "ライン", "ドット（データ部分）", "ドット（全て）"});
  moduleShape->setAction([this](ui::Control*) {
    killFocus();
    // The menu index is stored as the shape itself, 0 for 正方形 up to 3 for ドット（全て）, so the titles
    // must keep the order of the record's values.
    page2D()->set_moduleShape(static_cast<short>(moduleShape->indexOfSelectedItem()));
    liveUpdate();
  });
}

void Page2DView::addExceptChars() {
  exceptCharsLabel = addLabel("exceptCharsLabel", "除外文字");
  exceptChars = addField("exceptChars");
  exceptChars->setAction([this](ui::Control* sender) { dataAction(sender); });
  exceptSpaceIn = addLabel("exceptSpaceIn", "スペースを含む");
  // A space cannot be seen in the field, so this label stands in for it; it stays hidden until
  // showExceptChars finds a space among the characters.
  exceptSpaceIn->setHidden(true);
  nextY_ += 20;
}

void Page2DView::addLatin1Menu() {
  impLatin1GRChar = addPullDownTo(root_.get(), nextY_, "impLatin1GRChar", "Latin-1 文字挿入");
  // Labels 0 to 95 land at items 1 to 96, behind the title.
  for (int i = 0; i < 96; ++i) impLatin1GRChar->addItem(quox::latin1GRLabel_2D(i));
  impLatin1GRChar->selectItemAtIndex(0);
  impLatin1GRChar->setAction([this](ui::Control*) {
    const long i = impLatin1GRChar->indexOfSelectedItem();
    // The inserted text is the menu label itself: item 1 inserts label 0. Going back to item 0
    // afterwards shows the title again and makes the same entry selectable a second time.
    if (i > 0) insertIntoData(quox::latin1GRLabel_2D(static_cast<int>(i - 1)));
    impLatin1GRChar->selectItemAtIndex(0);
  });
}

void Page2DView::addGS1TextLines() {
  GS1TextLines_f = addCheck("GS1TextLines_f", "GS1 文字を AI ごとに改行");
  GS1TextLines_f->setAction([this](ui::Control*) {
    killFocus();
    page2D()->set_GS1TextLines_f(isOn(GS1TextLines_f));
    switchGS1UIItems(true);
    liveUpdate();
  });
  textLeadingLabel = addLabel("textLeadingLabel", "行送り(%)");
  Page2DCtrlr* c = page2D();
  // The field works in percent while the record holds a ratio: showCommonValues shows a stored 1.2
  // as 120.
  bindNumber(textLeadingRatio, textLeadingRatioStepper, "textLeadingRatio",
             [c](double* v) { c->set_textLeadingRatio(v); }, false);
}

void Page2DView::awakeFromNib() {
  BarcodeQUOX5_BarcodeViewController::awakeFromNib();
  Utils::validateStepper(moduleSizeStepper, -kUnboundedStep, kUnboundedStep, 0.1);
  // The quiet zone and leading steppers exist only on pages that called their add methods, hence
  // the null test.
  for (ui::Stepper* s : {quietModuleWidthStepper, hrzOffsetStepper, vrtOffsetStepper, textLeadingRatioStepper})
    if (s) Utils::validateStepper(s, -kUnboundedStep, kUnboundedStep, 1);
}

void Page2DView::insertIntoData(const std::string& text) {
  if (!data->isEnabled() || text.empty()) return;
  data->insertText(text);  // as typed: the data action follows
}

// Both offsets are zeroed and shown before the new position is stored, and one liveUpdate at the
// end covers all three changes, so no barcode is made with the new position and the old offsets.
void Page2DView::textAlignChosen() {
  killFocus();
  // A new position starts without offsets.
  char zero[32];
  // The unit is written out, giving "0.000000 pt", so the text reads the same whatever ruler units
  // the document has.
  std::snprintf(zero, sizeof zero, "%f pt", 0.0);
  ai::UnicodeString shown;
  page2D()->set_hrzOffset(ai::UnicodeString(zero), 4, shown);
  Utils::storeAIUnicodeString(shown, hrzOffset, hrzOffsetStepper);
  page2D()->set_vrtOffset(ai::UnicodeString(zero), 4, shown);
  Utils::storeAIUnicodeString(shown, vrtOffset, vrtOffsetStepper);
  page2D()->set_textAlign(static_cast<short>(textAlign->indexOfSelectedItem()));
  liveUpdate();
}

// The data view acts on every keystroke; ending the editing for such a sender would take the focus
// away while the user types. Menus and check boxes do end it.
void Page2DView::endEditingUnlessText(ui::Control* sender) {
  if (!dynamic_cast<ui::TextField*>(sender) && !dynamic_cast<ui::TextView*>(sender)) killFocus();
}

bool Page2DView::readData(char* out) {
  const std::string text = data->stringValue();
  // The limit counts UTF-8 bytes, not characters: one kana takes three. A text of exactly
  // maxDataBytes() still passes, since out has one more byte for the terminating zero.
  if (text.size() > maxDataBytes()) {
    sAIUser->MessageAlert(quox::page2d::dataTooLongText(maxDataBytes()).c_str());
    data->setString(shownData_);  // the data stays what it was
    // out gets the restored data too, so the caller's buffer agrees with the view even when the
    // result is false.
    quox::copyCStrCut(shownData_.c_str(), out, maxDataBytes() + 1);
    return false;
  }
  std::memcpy(out, text.data(), text.size());
  out[text.size()] = 0;
  return true;
}

// Null is shown as empty. The text is also remembered, because readData falls back to it when a
// later edit is too long.
void Page2DView::showData(const char* text) {
  shownData_ = text ? text : "";
  data->setString(shownData_);
}

void Page2DView::readExceptChars(char* out) const { readField(exceptChars, out, quox::page2d::kMaxExceptChars); }

void Page2DView::showExceptChars(const char* text, bool enabled) {
  if (!exceptChars) return;
  exceptChars->setStringValue(text ? text : "");
  exceptSpaceIn->setHidden(!(text && std::strchr(text, ' ')));
  Utils::setEnabledLabel(exceptCharsLabel, enabled);
  exceptChars->setEnabled(enabled);
  Utils::setEnabledLabel(exceptSpaceIn, enabled);
}

void Page2DView::showResult(const char* capacity, bool valid) {
  capacityInfo->setStringValue(capacity ? capacity : "?");
  // A virtual call, so a page's own length steppers are refreshed too. The data has to be checked
  // before this, as the size text is worked out from the record's current state.
  updateSymbolSize();
  enableCreation(valid);
}

// A text that passed readData can still be refused by the controller. The controller has then left
// the record alone, so sendData can show the old values again; true tells the data action to stop
// there.
bool Page2DView::refusedEdit(int result) {
  if (result != kDataRefused2D) return false;
  sAIUser->MessageAlert(quox::page2d::dataTooLongText(maxDataBytes()).c_str());
  sendData();
  dataLiveUpdate(false);
  return true;
}

void Page2DView::finishEdit(bool converted, const char* convertedData, const char* capacity, int result) {
  // The view's text is replaced only if the controller rewrote it; otherwise it is left untouched,
  // which keeps the user's insertion point. Either way shownData_ ends up as the accepted text.
  if (converted) showData(convertedData);
  else keepShownData();
  showResult(capacity, result == 0);
  // Result 1 means the data was accepted but gives no valid symbol: it stays in the view, while
  // creation and the live update are told it is not valid.
  dataLiveUpdate(result == 0);
}

void Page2DView::updateSymbolSize() {
  char text[128] = {};
  page2D()->getSymbolSizeInfo(text, sizeof text);
  heightWidth->setStringValue(text);
  // The step of a length depends on the document's ruler units, which may have changed since the
  // last refresh.
  Utils::updateIncrementStepper(moduleSizeStepper, g->rulerUnits);
}

void Page2DView::switchGS1UIItems(bool gs1) {
  if (!GS1TextLines_f) return;
  GS1TextLines_f->setEnabled(gs1);
  // The leading matters only when GS1 text is split into lines, so it needs both the GS1 state and
  // the ticked box.
  const bool leading = gs1 && isOn(GS1TextLines_f);
  Utils::setEnabledLabel(textLeadingLabel, leading);
  textLeadingRatio->setEnabled(leading);
  textLeadingRatioStepper->setEnabled(leading);
}

// A null pointer in Fields2D means the kind's record has no such value, and a null control means
// the page did not make it; the optional values are tested for one or both before they are shown.
void Page2DView::showCommonValues() {
  const Fields2D& f = page2D()->fields();
  if (f.moduleSize) Utils::storeValueWithDocRulerUnits(*f.moduleSize, 4, moduleSize, moduleSizeStepper);
  if (f.quietModuleWidth) Utils::storeNoUintsValue(*f.quietModuleWidth, quietModuleWidth, quietModuleWidthStepper);
  Utils::storeNoUintsValue(*f.widthAdjust, widthAdjust, widthAdjustStepper);
  Utils::storeNoUintsValue(*f.tracking, tracking, trackingStepper);
  Utils::storeNoUintsValue(*f.tHScale, tHScale, tHScaleStepper);
  Utils::storeValueWithDocRulerUnits(*f.hrzOffset, 4, hrzOffset, hrzOffsetStepper);
  Utils::storeValueWithDocRulerUnits(*f.vrtOffset, 4, vrtOffset, vrtOffsetStepper);
  if (f.textLeadingRatio && textLeadingRatio)
    Utils::storeNoUintsValue(*f.textLeadingRatio * 100, textLeadingRatio, textLeadingRatioStepper);
  if (moduleShape && f.moduleShape) moduleShape->selectItemAtIndex(*f.moduleShape);
  if (GS1TextLines_f && f.GS1TextLines_f) GS1TextLines_f->setState(*f.GS1TextLines_f ? 1 : 0);
  text_f->setState(*f.text_f ? 1 : 0);
  outlineText_f->setState(*f.outlineText_f ? 1 : 0);
  symbolReverse_f->setState(*f.symbolReverse_f ? 1 : 0);
  selectFont(font, *f.font);
  Utils::storeNoUintsValue(f.font->fontSize, fontSize, fontSizeStepper);
  textAlign->selectItemAtIndex(*f.textAlign);
}
