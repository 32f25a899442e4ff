// The GS1 DataBar page view: variants, segments per row, composite data and the two texts.
#include "barcode_panel/databar_view.h"

#include <cstdio>
#include <cstring>

#include "barcode_panel/page_messages.h"
#include "foundation/ocr_font.h"
#include "foundation/quox_globals.h"
#include "host/sdk/AIUser.h"
#include "shell/ui_utils.h"

using quox::page::message;
using quox::page::PageMessage;

namespace {

using Utils = QUOX5_ZLMUIUtils;
using quox::RSSKind;

// What the page takes: data and composite data up to 250 bytes, excepted characters up to 30.
constexpr size_t kMaxData = 250, kMaxExcept = 30;


// The twelve text positions around the symbol: above, below, at the left, at the right.
const std::vector<std::string> kTextPositions = {"上・左", "上・中央", "上・右", "下・左", "下・中央", "下・右",
                                                 "左・上", "左・中央", "左・下", "右・上", "右・中央", "右・下"};

// The order of the titles becomes the index the menu reports. For the text positions that index is
// what goes into the record, so kTextPositions must not be reordered on its own.
void setItems(ui::PopUpButton* p, const std::vector<std::string>& titles) {
  p->removeAllItems();
  p->addItems(titles);
  p->selectItemAtIndex(0);
}

// A null entry is skipped, so a list may name controls the page did not build. Controls missing
// from the list keep their state.
void enable(std::initializer_list<ui::Control*> controls, bool on) {
  for (ui::Control* c : controls) {
    if (!c) continue;
    // Labels are told apart at run time because they go through a helper of their own; everything
    // else takes setEnabled directly.
    if (auto* label = dynamic_cast<ui::Label*>(c)) Utils::setEnabledLabel(label, on);
    else c->setEnabled(on);
  }
}

}  // namespace

// ---- building -------------------------------------------------------------------

bool BarcodeQUOX5_RSSViewController::hasControl(const std::string& id) const {
  // DataBar has no centre margin, bearer bars, base line or round caps; its texts are placed by offsets.
  for (const char* absent : {"centerMargin", "bearerBarWidth", "bearerBarStyle", "baseLinePos", "roundCap_f"})
    if (id == absent) return false;
  // An id outside the list, even an unknown one, is reported as present.
  return true;
}

// The base page is built first, because the code below rebinds its height, heightStepper and
// text_f. The rest is laid out downwards through nextY_, so the order of the calls is the order on
// the page. The tabs come last: their frame starts at the nextY_ left by everything above.
void BarcodeQUOX5_RSSViewController::loadView() {
  LinearPageView::loadView();
  useMarginHeightKinds();
  addVariantControls();
  checkDigitInData_f = addCheck("checkDigitInData_f", "データにチェックデジットを含む");
  checkDigitInData_f->setAction([this](ui::Control* sender) { dataAction(sender); });
  addCompositeControls();
  impFuncCode = addPullDown("impFuncCode", "ファンクションコード挿入", FuncCodeDescriptor_ZLMUIUtils, 8,
                            [this](int i) { Utils::insertFuncCodeIndex(i, data); });
  // Field and stepper both get this page's own height action, since a new height here also changes
  // the bar height shown in dataBarHeight.
  for (ui::Control* c : {static_cast<ui::Control*>(height), static_cast<ui::Control*>(heightStepper)})
    c->setAction([this](ui::Control* sender) { rssHeightAction(sender); });
  // The 2D text box can be used only while the linear text is on and the variant has a composite
  // part. switchUIItems applies the same condition, so change both together.
  text_f->setAction([this](ui::Control*) {
    killFocus();
    ctrlr()->set_text_f(isOn(text_f));
    _2D_text_f->setEnabled(ctrlr()->hasComposite() && isOn(text_f));
    liveUpdate();
  });
  dataBarHeightLabel = addLabel("dataBarHeightLabel", "バーの高さ(mm)");
  nextY_ += 20;
  addTextTabs();
}

void BarcodeQUOX5_RSSViewController::addVariantControls() {
  // The menu starts empty. updateVersionItem fills it from awakeFromNib, once verInfo is known.
  version = addPopUp("version", {});
  version->setAction([this](ui::Control* sender) { dataAction(sender); });
  symbPerRowLabel = addLabel("symbPerRowLabel", "1行のセグメント数");
  nextY_ += 20;
  std::vector<std::string> counts;
  // Ten titles, 2 to 20 in steps of 2, so item i stands for 2 * (i + 1) segments: item 3 is "8".
  for (int n = 2; n <= 20; n += 2) counts.push_back(std::to_string(n));
  symbPerRow = addPopUp("symbPerRow", counts);
  // The setter takes the menu index, not the number of segments, while the record holds the
  // number. Going back, 8 segments give 8 / 2 - 1 = item 3. The symbol size is refreshed too,
  // because another count can change the number of rows.
  symbPerRow->setAction([this](ui::Control*) {
    killFocus();
    ctrlr()->set_symbPerRow(static_cast<short>(symbPerRow->indexOfSelectedItem()));
    updateSymbolSize();
    liveUpdate();
  });
}

// The controller and its record must exist before this runs: the setters capture the controller,
// and addNumber is handed addresses of fields inside the record.
void BarcodeQUOX5_RSSViewController::addCompositeControls() {
  RSSCtrlr* c = ctrlr();
  quox::_Params_RSS_* r = c->rssParams;
  _2D_dataLabel = addLabel("_2D_dataLabel", "2D部データ");
  nextY_ += 20;
  _2D_data = addField("_2D_data");
  _2D_data->setAction([this](ui::Control* sender) { dataAction(sender); });
  _2D_text_f = addCheck("_2D_text_f", "2D部の文字を付加");
  _2D_text_f->setAction([this](ui::Control*) {
    killFocus();
    ctrlr()->set_2D_text_f(isOn(_2D_text_f));
    liveUpdate();
  });
  exceptCharsLabel1 = addLabel("exceptCharsLabel1", "符号化除外文字は2D部に適用");
  nextY_ += 20;
  exceptCharsLabel2 = addLabel("exceptCharsLabel2", "符号化除外文字(2D部):");
  nextY_ += 20;
  exceptChars2 = addField("exceptChars2");
  exceptChars2->setAction([this](ui::Control* sender) { dataAction(sender); });
  exceptChars = exceptChars2;  // the linear page's text helpers read and show this field
  exceptSpaceIn = addLabel("exceptSpaceIn", "スペースを含む");
  exceptSpaceIn->setHidden(true);
  nextY_ += 20;
  addNumber(thinBarWidth, thinBarWidthStepper, "thinBarWidth", [c](double* v) { c->set_thinBarWidth(v); },
            &r->thinBarWidth, Shown::Scaled, true, 0.01);
  _2D_dataBarHeightLabel = addLabel("_2D_dataBarHeightLabel", "2D部の行の高さ(mm)");
  nextY_ += 20;
  addNumber(_2D_dataBarHeight, _2D_dataBarHeightStepper, "_2D_dataBarHeight",
            [c](double* v) { c->set_2D_dataBarHeight(v); }, &r->_2D_dataBarHeight, Shown::Scaled, true, 1);
  separatorBarHeightLabel = addLabel("separatorBarHeightLabel", "セパレータの高さ(mm)");
  nextY_ += 20;
  // Limited keeps the separator of its composite part in a field of its own.
  const bool limited = c->rssKind() == RSSKind::Limited;
  // One flag picks both the setter and the field address, so the value written and the value shown
  // belong to the same field. The kind is read once, here, and must be settled before the page is
  // built.
  addNumber(separatorBarHeight, separatorBarHeightStepper, "separatorBarHeight",
            limited ? std::function<void(double*)>([c](double* v) { c->set_2D_separatorBarHeight(v); })
                    : std::function<void(double*)>([c](double* v) { c->set_separatorBarHeight(v); }),
            limited ? &r->_2D_separatorBarHeight : &r->separatorBarHeight, Shown::Scaled, true, 1);
  concatText_f = addCheck("concatText_f", "2D部の文字をリニア部に続ける");
  concatText_f->setAction([this](ui::Control*) {
    killFocus();
    ctrlr()->set_concatText_f(isOn(concatText_f));
    // Once the 2D text is joined to the linear one it has no style of its own to edit, so the page
    // leaves the 2D tab.
    if (isOn(concatText_f)) textItemsSelect->selectTabAtIndex(0);
    liveUpdate();
  });
}

void BarcodeQUOX5_RSSViewController::addTextTabs() {
  textItemsSelect = root_->add<ui::TabView>();
  textItemsSelect->setFrame(ui::Rect{8, nextY_, 224, 200});
  textItemsSelect->setIdentifier("textItemsSelect");
  // The order of adding fixes the tab indexes: linear is 0, 2D is 1. Other code on this page
  // returns to the linear tab by the bare index 0.
  ui::View* linearTab = textItemsSelect->addTab("linearTextItem", "リニア部");
  ui::View* tab2D = textItemsSelect->addTab("_2DTextItem", "2D部");
  addLinearTextTab(linearTab);
  add2DTextTab(tab2D);
  // The 2D tab is open only to a variant with a composite part whose text stands on its own.
  textItemsSelect->setAction([this](ui::Control*) {
    // The click has already changed the tab when this runs, so a 2D tab that is not open is left
    // again rather than blocked. Should selecting tab 0 run the action once more, the test on tab
    // ends it there.
    const long tab = textItemsSelect->indexOfSelectedTab();
    if (tab != 0 && (!ctrlr()->hasComposite() || isOn(concatText_f))) textItemsSelect->selectTabAtIndex(0);
  });
}

void BarcodeQUOX5_RSSViewController::addLinearTextTab(ui::View* tab) {
  // The base page's text style moves into the linear tab.
  for (ui::View* v : std::initializer_list<ui::View*>{font, calcFontSize, fontSize, fontSizeStepper, textAlign,
                                                      trackingLabel, tracking, trackingStepper, tHScale,
                                                      tHScaleStepper})
    if (v) tab->addSubview(v);
  // The base page's items and action are both replaced: this page offers twelve positions, and a
  // change of position also has to zero the offsets, which were set relative to the old one.
  setItems(textAlign, kTextPositions);
  textAlign->setAction([this](ui::Control*) {
    killFocus();
    ctrlr()->set_textAlign(static_cast<short>(textAlign->indexOfSelectedItem()));
    resetOffsets(false);
    liveUpdate();
  });
  // container_ names this tab only while its fields are being bound. It is cleared at the end so
  // that controls added later do not land in the tab.
  container_ = tab;
  RSSCtrlr* c = ctrlr();
  // An offset setter takes the typed text with a unit and hands back the text to show, so the
  // field displays what the controller made of the entry.
  bindPosition(hrzOffset, hrzOffsetStepper, "hrzOffset",
               [c](const ai::UnicodeString& t, unsigned p, ai::UnicodeString& s) { return c->set_hrzOffset(t, p, s); });
  bindPosition(vrtOffset, vrtOffsetStepper, "vrtOffset",
               [c](const ai::UnicodeString& t, unsigned p, ai::UnicodeString& s) { return c->set_vrtOffset(t, p, s); });
  container_ = nullptr;
}

void BarcodeQUOX5_RSSViewController::add2DTextTab(ui::View* tab) {
  container_ = tab;
  RSSCtrlr* c = ctrlr();
  static const char* const ids[4] = {"font2", "calcFontSize2", "fontSize2", "textAlign2"};
  addTextStyle(ids, {font2, calcFontSize2, fontSize2, fontSize2Stepper, textAlign2},
               {[c](short i) { return c->set_font2(i); }, [c](long f) { c->set_fontFormat2(f); },
                [c](const unsigned char* face) { c->set_fontFace2(face); }, [c] { return c->calcFontSize2(); },
                [c](double* v) { c->set_fontSize2(v); },
                [this, c](short i) {
                  c->set_textAlign2(i);
                  resetOffsets(true);
                },
                [this] { liveUpdate(); }});
  // textAlign2 is null until addTextStyle has built it, so its titles can only be set after that
  // call.
  setItems(textAlign2, kTextPositions);
  bindPosition(hrzOffset2, hrzOffset2Stepper, "hrzOffset2",
               [c](const ai::UnicodeString& t, unsigned p, ai::UnicodeString& s) { return c->set_hrzOffset2(t, p, s); });
  bindPosition(vrtOffset2, vrtOffset2Stepper, "vrtOffset2",
               [c](const ai::UnicodeString& t, unsigned p, ai::UnicodeString& s) { return c->set_vrtOffset2(t, p, s); });
  trackingLabel2 = addLabel("trackingLabel2", "トラッキング");
  bindNumber(tracking2, tracking2Stepper, "tracking2", [c](double* v) { c->set_tracking2(v); }, false);
  bindNumber(tHScale2, tHScale2Stepper, "tHScale2", [c](double* v) { c->set_tHScale2(v); }, false);
  container_ = nullptr;
}

void BarcodeQUOX5_RSSViewController::awakeFromNib() {
  LinearPageView::awakeFromNib();
  fillFontBox(font2);
  // verInfo has to be set before updateVersionItem walks it below, and before chosenRow indexes
  // it.
  verInfo = ctrlr()->verInfo();
  const bool expanded = ctrlr()->rssKind() == RSSKind::Expanded;
  // Only Expanded offers segments per row. The first label says that excepted characters apply to
  // the 2D part, which does not hold for Expanded, where the linear part shares them; so it is
  // hidden there.
  symbPerRowLabel->setHidden(!expanded);
  symbPerRow->setHidden(!expanded);
  exceptCharsLabel1->setHidden(expanded);
  // The check digit is never typed on this page; the hidden box carries the record's flag.
  checkDigit->setHidden(true);
  checkDigitInData_f->setHidden(true);
  impFuncCode->setHidden(true);
  updateVersionItem();
  // Offsets, tracking and the other values listed may go below zero, so these steppers run both
  // ways from zero in steps of 1.
  for (ui::Stepper* s : {fontSize2Stepper, hrzOffsetStepper, vrtOffsetStepper, hrzOffset2Stepper, vrtOffset2Stepper,
                         tracking2Stepper, tHScale2Stepper})
    Utils::validateStepper(s, -kUnboundedStep, kUnboundedStep, 1);
}

// Menu item i is row i of the table, which ends at the row with a null title. A "-" row becomes a
// separator but still takes up an index; leaving it out would shift every later variant, because
// the item index is stored as the version.
void BarcodeQUOX5_RSSViewController::updateVersionItem() {
  version->removeAllItems();
  for (const RSSVersionRow* row = verInfo; row->title; ++row) {
    if (std::strcmp(row->title, "-") == 0) version->addSeparatorItem();
    else version->addItem(row->title);
  }
  version->selectItemAtIndex(0);
}

// ---- refresh --------------------------------------------------------------------

const RSSVersionRow& BarcodeQUOX5_RSSViewController::chosenRow() const {
  // The table is indexed only after variantShown has accepted the item. With nothing chosen, or a
  // separator, the controller's own row stands in. The result is a reference to a row, not a copy.
  const long item = version->indexOfSelectedItem();
  return ctrlr()->variantShown(static_cast<int>(item)) ? verInfo[item] : ctrlr()->variantRow();
}

// The order matters. switchUIItems works from what the variant and segment menus show, so both are
// set before it. The default for font2 is also settled first, because switchUIItems goes on to
// show the font fields.
void BarcodeQUOX5_RSSViewController::sendParameters() {
  RSSCtrlr* c = ctrlr();
  quox::_Params_RSS_* r = c->rssParams;
  // A variant no item shows (none chosen yet, past the menu, a separator) takes the item the menu shows.
  if (c->variantShown(r->version)) {
    version->selectItemAtIndex(r->version);
  } else {
    long shown = version->indexOfSelectedItem();
    // If the item in the menu is no variant either, item 0 is taken. Storing it brings record and
    // menu into agreement before anything looks up the row.
    if (!c->variantShown(static_cast<int>(shown))) shown = 0;
    version->selectItemAtIndex(shown);
    c->set_version(static_cast<short>(shown));
  }
  symbPerRow->selectItemAtIndex(c->validSymbPerRow() / 2 - 1);
  quox::setDefaultFont(&r->font2, 0, false);
  LinearPageView::sendParameters();
  checkDigitInData_f->setState(r->checkDigitInData_f ? 1 : 0);
  _2D_text_f->setState(r->_2D_text_f ? 1 : 0);
  switchUIItems();
  updateSymbolSize();  // the segments per row may have changed the rows
}

// Runs after a refresh and after a change of variant. Besides enabling controls it may write to
// the record: for Expanded the segments per row are stored again.
void BarcodeQUOX5_RSSViewController::switchUIItems() {
  RSSCtrlr* c = ctrlr();
  const RSSVersionRow& row = chosenRow();
  if (c->rssKind() == RSSKind::Expanded) {
    enable({symbPerRowLabel, symbPerRow}, row.rows);
    // No selection counts as item 0, so a negative index never reaches the setter.
    long taken = symbPerRow->indexOfSelectedItem();
    if (taken < 0) taken = 0;
    if (row.rows) {
      // Two segments a row only for the plain stacked variant: a composite needs four.
      symbPerRow->setItemEnabled(0, row.tag == 1);
      // A composite variant with item 0 chosen, 2 segments, moves to item 1: the record then holds
      // 4, and 4 / 2 - 1 selects item 1 again.
      if (row.composite && taken == 0) taken = 1;
    }
    c->set_symbPerRow(static_cast<short>(taken));
    // The menu is set from the record, not from taken, so it shows the count the controller
    // actually stored.
    symbPerRow->selectItemAtIndex(c->rssParams->symbPerRow / 2 - 1);
    exceptCharsLabel2->setStringValue("符号化除外文字(共用):");
  } else {
    exceptCharsLabel2->setStringValue("符号化除外文字(2D部):");
  }
  enable({dataBarHeightLabel, dataBarHeight, dataBarHeightStepper}, row.dataBar);
  enable({separatorBarHeightLabel, separatorBarHeight, separatorBarHeightStepper}, row.separator);
  enable({exceptCharsLabel2, exceptChars2}, row.except);
  enable({_2D_dataLabel, _2D_data, _2D_dataBarHeightLabel, _2D_dataBarHeight, _2D_dataBarHeightStepper},
         row.composite);
  _2D_text_f->setEnabled(row.composite && isOn(text_f));
  concatText_f->setState(c->rssParams->concatText_f ? 1 : 0);
  concatText_f->setEnabled(row.composite);
  // The 2D tab may still be open from a variant that had a composite part, so the page returns to
  // the linear tab.
  if (!row.composite) textItemsSelect->selectTabAtIndex(0);
  updateTextItemsValue();
}

void BarcodeQUOX5_RSSViewController::updateTextItemsValue() {
  updateTextItems_NonScalingValue();
  updateTextItems_ScalingValue();
}

// These values do not depend on the scale, so a change of scale alone skips them:
// updateScalingValueItems calls only the other half.
void BarcodeQUOX5_RSSViewController::updateTextItems_NonScalingValue() {
  const quox::_Params_RSS_* r = ctrlr()->rssParams;
  selectFont(font2, r->font2);
  textAlign2->selectItemAtIndex(r->textAlign2);
  Utils::storeNoUintsValue(r->tracking2, tracking2, tracking2Stepper);
  Utils::storeNoUintsValue(r->tHScale2, tHScale2, tHScale2Stepper);
  selectFont(font, r->font);
  textAlign->selectItemAtIndex(r->textAlign);
  Utils::storeNoUintsValue(r->tracking, tracking, trackingStepper);
  Utils::storeNoUintsValue(r->tHScale, tHScale, tHScaleStepper);
}

// The record holds unscaled values and the page shows them multiplied by the scale: a stored
// offset of 10 at scale 0.5 is passed on as 5. The font sizes also go through their setters, so
// this refresh can write to the record, and the value left in the variable is the one shown.
void BarcodeQUOX5_RSSViewController::updateTextItems_ScalingValue() {
  RSSCtrlr* c = ctrlr();
  const quox::_Params_RSS_* r = c->rssParams;
  const double s = c->scaleFactor();
  // The sizes are clamped again for the scale in use.
  double size2 = r->font2.fontSize * s;
  c->set_fontSize2(&size2);
  Utils::storeNoUintsValue(size2, fontSize2, fontSize2Stepper);
  Utils::storeValueWithDocRulerUnits(r->hrzOffset2 * s, 4, hrzOffset2, hrzOffset2Stepper);
  Utils::storeValueWithDocRulerUnits(r->vrtOffset2 * s, 4, vrtOffset2, vrtOffset2Stepper);
  double size = r->font.fontSize * s;
  c->set_fontSize(&size);
  Utils::storeNoUintsValue(size, fontSize, fontSizeStepper);
  Utils::storeValueWithDocRulerUnits(r->hrzOffset * s, 4, hrzOffset, hrzOffsetStepper);
  Utils::storeValueWithDocRulerUnits(r->vrtOffset * s, 4, vrtOffset, vrtOffsetStepper);
}

void BarcodeQUOX5_RSSViewController::updateScalingValueItems() {
  LinearPageView::updateScalingValueItems();
  // The bar height is asked from the controller, not read from a field of the record, and comes
  // back unscaled.
  double bar = 0;
  ctrlr()->get_linearBarHeight(&bar);
  Utils::storeNoUintsValue(bar * ctrlr()->scaleFactor(), dataBarHeight, dataBarHeightStepper);
  updateTextItems_ScalingValue();
}

// ---- actions --------------------------------------------------------------------

void BarcodeQUOX5_RSSViewController::rssHeightAction(ui::Control* sender) {
  // The setter takes the address of v and may adjust it, so v is shown afterwards in both field
  // and stepper, whichever of them sent the action. The entry is already in page scale; the bar
  // height from the controller is not and is multiplied first.
  double v = sender->doubleValue();
  ctrlr()->set_height(&v);
  Utils::storeNoUintsValue(v, height, heightStepper);
  double bar = 0;
  ctrlr()->get_linearBarHeight(&bar);
  Utils::storeNoUintsValue(bar * ctrlr()->scaleFactor(), dataBarHeight, dataBarHeightStepper);
  liveUpdate();
}

// Zero goes in as the text "0.000000 pt", the same way a typed offset does, so the fields get the
// controller's own wording. Each result is shown before the next setter reuses the variable. The
// artwork is not refreshed here; that is left to the caller.
void BarcodeQUOX5_RSSViewController::resetOffsets(bool secondText) {
  char zero[32];
  std::snprintf(zero, sizeof zero, "%f pt", 0.0);
  const ai::UnicodeString text(zero);
  ai::UnicodeString shown;
  RSSCtrlr* c = ctrlr();
  if (secondText) {
    c->set_hrzOffset2(text, 4, shown);
    Utils::storeAIUnicodeString(shown, hrzOffset2, hrzOffset2Stepper);
    c->set_vrtOffset2(text, 4, shown);
    Utils::storeAIUnicodeString(shown, vrtOffset2, vrtOffset2Stepper);
  } else {
    c->set_hrzOffset(text, 4, shown);
    Utils::storeAIUnicodeString(shown, hrzOffset, hrzOffsetStepper);
    c->set_vrtOffset(text, 4, shown);
    Utils::storeAIUnicodeString(shown, vrtOffset, vrtOffsetStepper);
  }
}

void BarcodeQUOX5_RSSViewController::sendData() {
  PageData d;
  char cc[256] = {};
  uint8_t cdInData = 0;
  const int invalid = ctrlr()->get_dataParams(d.data, d.check, cc, d.except, &cdInData);
  showTexts(d, invalid);
  _2D_data->setStringValue(cc);
  checkDigitInData_f->setState(cdInData ? 1 : 0);
  // This comes last because it copies the fields, not the buffers, and so needs them filled.
  keepShownTexts();
}

void BarcodeQUOX5_RSSViewController::keepShownTexts() {
  shownData_ = data->stringValue();
  shown2D_ = _2D_data->stringValue();
  shownExcept_ = exceptChars2->stringValue();
}

bool BarcodeQUOX5_RSSViewController::refuseLongTexts() {
  // The limits are inclusive and count bytes: 250 bytes of data pass, 251 are refused. One text
  // that is too long puts all three fields back, even those that would have fitted.
  if (data->stringValue().size() <= kMaxData && _2D_data->stringValue().size() <= kMaxData &&
      exceptChars2->stringValue().size() <= kMaxExcept)
    return false;
  // Nothing is cut: the record keeps its texts and the page shows again what it showed.
  sAIUser->MessageAlert(message(PageMessage::DataBarTooLong));
  data->setStringValue(shownData_);
  _2D_data->setStringValue(shown2D_);
  exceptChars2->setStringValue(shownExcept_);
  // The fields again hold the texts of the last exchange, so no edit is left waiting.
  g->textEdited_f = 0;
  return true;
}

// Serves the variant menu and the text fields alike. A new variant is stored and the controls are
// switched before the lengths are checked, so a refusal puts back the texts but keeps the variant.
void BarcodeQUOX5_RSSViewController::dataAction(ui::Control* sender) {
  endEditingUnlessText(sender);
  if (sender == version) {
    ctrlr()->set_version(static_cast<short>(version->indexOfSelectedItem()));
    switchUIItems();
  }
  // Leaving here keeps the long texts away from the fixed buffers below and from the record.
  if (refuseLongTexts()) return;
  PageData d;
  char cc[256] = {};
  takeTexts(d, kMaxData);
  readField(_2D_data, cc, kMaxData);
  const int invalid = ctrlr()->set_dataParams(d.data, d.check, cc, d.except, isOn(checkDigitInData_f) ? 1 : 0);
  // cc is shown again after the call, so the field follows whatever set_dataParams left in it.
  // keepShownTexts then makes this the state a later refusal returns to.
  _2D_data->setStringValue(cc);
  dataDone(d, invalid);
  keepShownTexts();
}
