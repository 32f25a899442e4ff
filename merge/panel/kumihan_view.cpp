// The data-merge page view: its controls, their actions, and the page's refresh
// from the controller's records.
#include "merge/panel/kumihan_view.h"

#include <cstdlib>
#include <cstring>

#include "host/sdk/AIPanel.h"
#include "host/sdk/AIRuntime.h"
#include "host/sdk/AIURL.h"
#include "merge/panel/kumihan_ctrlr.h"
#include "shell/menus.h"
#include "shell/plugin.h"
#include "shell/ui_utils.h"

namespace {

using Utils = QUOX5_ZLMUIUtils;

// Passed as the upper limit and, negated, as the lower limit of the steppers, so a stepper can go
// below zero and the view itself sets no practical range on lengths, counts or record numbers.
constexpr double kUnboundedStep = 1.7976931348623158e307;
// Background of editable fields and of fields that ignore input.
const ui::Color kTextBackground{1, 1, 1, 1};
const ui::Color kSeparatorColor{0.85, 0.85, 0.85, 1};
// The dark appearance's layer and table greys.
const ui::Color kDarkLayer{0.3, 0.3, 0.3, 1};
const ui::Color kDarkTable{0.5, 0.5, 0.5, 1};

// A null box is skipped, which lets the refresh code set boxes that the current page did not
// build.
void setOn(ui::Button* b, bool on) {
  if (b) b->setState(on ? 1 : 0);
}

// Takes a length in points and writes it to the field and its stepper in the document's ruler
// units. The stepper may be null: showLevel2Units passes none, because the level 2 unit fields
// have no stepper.
void storeLength(double points, ui::Control* field, ui::Stepper* stepper) {
  Utils::storeValueWithDocRulerUnits(points, 4, field, stepper);
}

void storeLong(long value, ui::Control* field, ui::Stepper* stepper) { Utils::storeLongValue(value, field, stepper); }

// A count as typed (a stepper gives its value, a field its text).
long typedLong(const ui::Control* sender) {
  if (!sender) return 0;
  // strtol reads the leading digits and ignores the rest, so "12abc" gives 12 and "3.5" gives 3.
  // Empty text or text with no leading number gives 0, which then goes to the setter like a typed
  // 0.
  return std::strtol(sender->stringValue().c_str(), nullptr, 10);
}

// Field and stepper are locked together, because either one can send the same action. A locked
// field takes the separator grey as its background, so the user can see that it does not accept
// input.
void makeEditable(ui::TextField* field, ui::Stepper* stepper, bool editable) {
  if (field) {
    field->setEditable(editable);
    field->setBackgroundColor(editable ? kTextBackground : kSeparatorColor);
  }
  if (stepper) stepper->setEnabled(editable);
}

}  // namespace

BarcodeQUOX5_KumihanViewController::BarcodeQUOX5_KumihanViewController() = default;

BarcodeQUOX5_KumihanViewController::~BarcodeQUOX5_KumihanViewController() {
  // The appearance observer captures this, so it has to be removed before the object goes. Inside
  // a destructor the virtual call runs this class's version, not an override in a derived page.
  viewWillDisappear();
  // The two table callbacks also capture this. The table belongs to the tree under root_, which is
  // still alive here because members are destroyed after the destructor body.
  if (table) {
    table->numberOfRows = nullptr;
    table->cellText = nullptr;
  }
}

ui::View* BarcodeQUOX5_KumihanViewController::view() {
  // loadView and awakeFromNib are virtual, and a call from the constructor would not reach a
  // derived page's versions, so building waits for the first request. Set the controller with
  // setKumihanCtrlr before that request: awakeFromNib copies the panel reference from it, and
  // without one killFocus and fileHistoryAction return early.
  if (!root_) {
    loadView();
    awakeFromNib();
  }
  return root_.get();
}

// ---- building -----------------------------------------------------------------

void BarcodeQUOX5_KumihanViewController::loadView() {
  // The root must exist before buildControls, since place falls back to it as the parent. Its
  // height of 40 is provisional; the real one is the end of the last row plus a margin of 8.
  root_ = std::make_unique<ui::View>(ui::Rect{0, 0, 260, 40});
  root_->setIdentifier("KumihanView");
  nextY_ = 8;
  buildControls();
  ui::Rect f = root_->frame();
  f.height = nextY_ + 8;
  root_->setFrame(f);
}

// The call order is the page's order from top to bottom, because each group starts at the nextY_
// the previous group left behind.
void BarcodeQUOX5_KumihanViewController::buildControls() {
  buildArrangement(true);
  buildPageCount();
  buildDataFile();
  buildRecordList();
  buildOptions();
  buildAssignment();
  buildHelp();
}

template <class T, class... Args>
T* BarcodeQUOX5_KumihanViewController::place(const std::string& id, double x, double width, double height,
                                             Args&&... args) {
  // New controls go into the tab being built if there is one, otherwise straight into the root.
  // The returned pointer does not own the control; the view tree does, so the outlets are valid
  // only as long as root_ is.
  ui::View* parent = container_ ? container_ : root_.get();
  T* control = parent->add<T>(std::forward<Args>(args)...);
  control->setFrame(ui::Rect{x, nextY_, width, height});
  control->setIdentifier(id);
  // Rows advance by the control's height plus a gap of 2. Code that puts something beside the last
  // control steps back by that same sum, such as 22 for a field of height 20, so changing the gap
  // means changing those numbers too.
  nextY_ += height + 2;
  return control;
}

ui::TextField* BarcodeQUOX5_KumihanViewController::addField(const std::string& id) {
  auto* f = place<ui::TextField>(id, 100, 90, 20);
  f->setCommandHandler(
      [this](ui::TextField& field, const std::string& command) { return controlTextViewDoCommandBySelector(field, command); });
  return f;
}

ui::Stepper* BarcodeQUOX5_KumihanViewController::addStepper(const std::string& id) {
  // The step back of 22 undoes a field's height of 20 plus the gap of 2, so this has to be called
  // directly after addField. Placing the stepper then adds 22 again, and the next row starts below
  // the pair.
  nextY_ -= 22;  // beside its field
  auto* s = place<ui::Stepper>(id, 192, 16, 20);
  Utils::validateStepper(s, -kUnboundedStep, kUnboundedStep, 1);
  return s;
}

ui::Button* BarcodeQUOX5_KumihanViewController::addCheck(const std::string& id, const std::string& title) {
  return place<ui::Button>(id, 8, 200, 18, ui::ButtonKind::CheckBox, title);
}

ui::Button* BarcodeQUOX5_KumihanViewController::addButton(const std::string& id, const std::string& title) {
  return place<ui::Button>(id, 8, 100, 22, ui::ButtonKind::Push, title);
}

ui::Label* BarcodeQUOX5_KumihanViewController::addLabel(const std::string& id, const std::string& text) {
  return place<ui::Label>(id, 8, 240, 18, text);
}

ui::PopUpButton* BarcodeQUOX5_KumihanViewController::addPopUp(const std::string& id,
                                                               const std::vector<std::string>& items) {
  auto* p = place<ui::PopUpButton>(id, 8, 160, 22);
  p->addItems(items);
  p->selectItemAtIndex(0);
  return p;
}

ui::SegmentedControl* BarcodeQUOX5_KumihanViewController::addSegments(const std::string& id) {
  auto* c = place<ui::SegmentedControl>(id, 8, 160, 22);
  // The selected index is itself the stored pack style: the actions pass it to the setters and
  // sendParameters selects it back, so the order of the segments must not change.
  c->addItems({"0", "1", "2", "3"});  // the four fill orders
  c->setSelectedSegment(0);
  return c;
}

// Each row carries the addresses of two outlets, which are filled in here. The field is made first
// because addStepper steps back over it. The stepper's identifier is the field's plus "Stepper",
// so "hrzGap2" gives "hrzGap2Stepper" although the outlet is named hrzGapStepper2.
void BarcodeQUOX5_KumihanViewController::buildPairs(std::initializer_list<PairRow> rows) {
  for (const PairRow& r : rows) {
    *r.field = addField(r.id);
    *r.stepper = addStepper(std::string(r.id) + "Stepper");
    (*r.field)->setAction(r.action);
    (*r.stepper)->setAction(r.action);
  }
}

void BarcodeQUOX5_KumihanViewController::buildArrangement(bool withLevel2) {
  // Wraps a member function and this into a ui::Action. The controls keep these closures, so they
  // must not fire after the view controller is gone.
  auto act = [this](void (BarcodeQUOX5_KumihanViewController::*m)(ui::Control*)) -> ui::Action {
    return [this, m](ui::Control* s) { (this->*m)(s); };
  };
  using V = BarcodeQUOX5_KumihanViewController;
  // Without level 2 there is no tab view: container_ stays as it was and the level 1 controls go
  // directly into the page.
  if (withLevel2) {
    multiLayout_f = addCheck("multiLayout_f", "2段階配列");
    multiLayout_f->setAction(act(&V::multiLayout_fAction));
    arrangeItemsTabView = place<ui::TabView>("arrangeItemsTabView", 0, 260, 300);
    // Cancels the tab view's own 300 plus the gap of 2, so the first control inside the tab is
    // placed as if the tab view had taken no row.
    nextY_ -= 302;  // the tabs' controls go inside it
    container_ = arrangeItemsTabView->addTab("level1", "配列1");
  }
  // The row where level 1 starts, kept so that level 2 can start at the same height in its own
  // tab. On the full page this is 28: the start at 8 plus the check box's 18 and the gap of 2.
  const double top = nextY_;
  buildPairs({{&hrzUSize, &hrzUSizeStepper, "hrzUSize", act(&V::valueWithUnitAction)},
              {&vrtUSize, &vrtUSizeStepper, "vrtUSize", act(&V::valueWithUnitAction)}});
  getBoundsBtn = addButton("getBoundsBtn", "選択サイズ");
  getBoundsBtn->setAction(act(&V::getBoundsBtnAction));
  buildPairs({{&hrzGap, &hrzGapStepper, "hrzGap", act(&V::valueWithUnitAction)},
              {&vrtGap, &vrtGapStepper, "vrtGap", act(&V::valueWithUnitAction)},
              {&hrzCount, &hrzCountStepper, "hrzCount", act(&V::longValueAction)},
              {&vrtCount, &vrtCountStepper, "vrtCount", act(&V::longValueAction)},
              {&hrzSpan, &hrzSpanStepper, "hrzSpan", act(&V::valueWithUnitAction)},
              {&vrtSpan, &vrtSpanStepper, "vrtSpan", act(&V::valueWithUnitAction)}});
  fixedSpan_f = addCheck("fixedSpan_f", "全体サイズ固定");
  fixedSpan_f->setAction(act(&V::fixedSpan_fAction));
  packStyle = addSegments("packStyle");
  packStyle->setAction(act(&V::packStyleAction));
  drawOutline_f = addCheck("drawOutline_f", "配列ガイドを表示");
  drawOutline_f->setAction(act(&V::drawOutline_fAction));
  skewers_f = addCheck("skewers_f", "串刺し");
  skewers_f->setAction(act(&V::skewers_fAction));
  if (!withLevel2) return;

  // Level 2: its unit is the level-1 span, shown and not typed.
  const double level1End = nextY_;
  container_ = arrangeItemsTabView->addTab("level2", "配列2");
  // Both tabs cover the same area, so the row counter goes back to the top instead of running on
  // below level 1.
  nextY_ = top;
  for (ui::TextField** unit : {&hrzUSize2, &vrtUSize2}) {
    *unit = addField(unit == &hrzUSize2 ? "hrzUSize2" : "vrtUSize2");
    (*unit)->setEditable(false);
  }
  buildPairs({{&hrzGap2, &hrzGapStepper2, "hrzGap2", act(&V::valueWithUnit2Action)},
              {&vrtGap2, &vrtGapStepper2, "vrtGap2", act(&V::valueWithUnit2Action)},
              {&hrzCount2, &hrzCountStepper2, "hrzCount2", act(&V::longValue2Action)},
              {&vrtCount2, &vrtCountStepper2, "vrtCount2", act(&V::longValue2Action)},
              {&hrzSpan2, &hrzSpanStepper2, "hrzSpan2", act(&V::valueWithUnit2Action)},
              {&vrtSpan2, &vrtSpanStepper2, "vrtSpan2", act(&V::valueWithUnit2Action)}});
  fixedSpan_f2 = addCheck("fixedSpan_f2", "全体サイズ固定");
  fixedSpan_f2->setAction(act(&V::fixedSpan_f2Action));
  packStyle2 = addSegments("packStyle2");
  packStyle2->setAction(act(&V::packStyle2Action));
  drawOutline_f2 = addCheck("drawOutline_f2", "配列ガイドを表示");
  drawOutline_f2->setAction(act(&V::drawOutline_f2Action));
  skewers_f2 = addCheck("skewers_f2", "串刺し");
  // Both skewers boxes share one action because there is one flag for both levels.
  // resetArrangeItems copies the state between them when the layout is switched.
  skewers_f2->setAction(act(&V::skewers_fAction));
  // Later groups belong to the page and not to the tab, so the container must be cleared before
  // returning.
  container_ = nullptr;
  // Continues below the longer of the two tabs. On the full page level 1 ends at 312 and level 2
  // at 288, so the next group starts at 316.
  nextY_ = std::max(nextY_, level1End) + 4;
  arrangeItemsTabView->selectTabAtIndex(0);
}

void BarcodeQUOX5_KumihanViewController::buildPageCount() {
  maxPageCountLabel = addLabel("maxPageCountLabel", "最大ページ数");
  // Steps back over the label's height of 18 plus the gap of 2, which puts the field on the
  // label's row.
  nextY_ -= 20;
  maxPageCount = addField("maxPageCount");
  maxPageCountStepper = addStepper("maxPageCountStepper");
  auto action = [this](ui::Control* s) { longValueAction(s); };
  maxPageCount->setAction(action);
  maxPageCountStepper->setAction(action);
}

void BarcodeQUOX5_KumihanViewController::buildDataFile() {
  selectFileBtn = addButton("selectFileBtn", "ファイルを開く...");
  selectFileBtn->setAction([this](ui::Control* s) { selectFileBtnAction(s); });
  fileHistory = place<ui::ComboBox>("fileHistory", 8, 240, 22);
  fileHistory->setAction([this](ui::Control* s) { fileHistoryAction(s); });
  // separatorKindAction passes the selected index to the controller as the separator kind: 0
  // automatic, 1 TAB, 2 comma. Reordering the items would change what a choice means.
  separatorKind = addPopUp("separatorKind", {"自動", "TAB", "カンマ"});
  separatorKind->setAction([this](ui::Control* s) { separatorKindAction(s); });
  dirInfo = addLabel("dirInfo", kPathPlaceholder);
  showPathBtn = addButton("showPathBtn", "表示");
  showPathBtn->setAction([this](ui::Control* s) { showPathBtnAction(s); });
  fileFormatInfo = addLabel("fileFormatInfo", "");
}

void BarcodeQUOX5_KumihanViewController::buildRecordList() {
  // The four buttons, the field and the stepper share one action; moveRecBtnAction tells them
  // apart by comparing the sender with the outlets.
  auto move = [this](ui::Control* s) { moveRecBtnAction(s); };
  firstRecBtn = addButton("firstRecBtn", "|<");
  prevRecBtn = addButton("prevRecBtn", "<");
  pageNum = addField("pageNum");
  pageNumStepper = addStepper("pageNumStepper");
  nextRecBtn = addButton("nextRecBtn", ">");
  lastRecBtn = addButton("lastRecBtn", ">|");
  for (ui::Control* c : std::initializer_list<ui::Control*>{firstRecBtn, prevRecBtn, pageNum, pageNumStepper,
                                                             nextRecBtn, lastRecBtn})
    c->setAction(move);
  table = place<ui::TableView>("table", 8, 240, 160);
  table->addColumn(kMainCell, "");
}

void BarcodeQUOX5_KumihanViewController::buildOptions() {
  dupTemplateForNullField_f = addCheck("dupTemplateForNullField_f", "空フィールドでもオブジェクトを残す");
  dupTemplateForNullField_f->setAction([this](ui::Control* s) { dupTemplateForNullField_fAction(s); });
  adjustText_f = addCheck("adjustText_f", "文字幅自動調整");
  adjustText_f->setAction([this](ui::Control* s) { adjustText_fAction(s); });
}

void BarcodeQUOX5_KumihanViewController::buildAssignment() {
  assignRoleLabel = addLabel("assignRoleLabel", "割り当て");
  assignRolePop = addPopUp("assignRolePop", {"データ", "見出し", "見出しデータ", "ページ番号", "ページ番号2"});
  assignInfoLabel = addLabel("assignInfoLabel", "割り当て情報");
  assignInfo = place<ui::TextView>("assignInfo", 8, 240, 40);
  setAssignBtn = addButton("setAssignBtn", "割り当て");
  resetAssignBtn = addButton("resetAssignBtn", "解除");
}

void BarcodeQUOX5_KumihanViewController::buildHelp() {
  helpBtn = addButton("helpBtn", "?");
  helpBtn->setAction([this](ui::Control* s) { helpBtnAction(s); });
}

// Runs once after the controls are built and puts the page into its state without data: no rows,
// record number 1, navigation disabled, the placeholder as path. Groups a page did not build are
// skipped through the null tests.
void BarcodeQUOX5_KumihanViewController::awakeFromNib() {
  if (fKumihan) thePanel = fKumihan->panel;
  if (arrangeItemsTabView) {
    arrangeItemsTabView->selectTabAtIndex(0);
    arrangeItemsTabView->setAction([this](ui::Control* s) {
      if (auto* tv = dynamic_cast<ui::TabView*>(s)) tabViewDidSelectTabViewItem(*tv);
    });
  }
  if (table) {
    table->numberOfRows = [this] { return numberOfRowsInTableView(); };
    table->cellText = [this](long row, const std::string& column) { return tableViewObjectValue(column, row); };
  }
  _tableContents.clear();
  _fileHistoryContents.clear();
  if (dirInfo) dirInfo->setStringValue(kPathPlaceholder);
  Utils::validateStepper(pageNumStepper, -kUnboundedStep, kUnboundedStep, 1);
  setOn(dupTemplateForNullField_f, false);
  setOn(adjustText_f, false);
  storeLong(1, pageNum, pageNumStepper);
  disablePageItems();
  if (fileHistory) fileHistory->setCompletes(true);
  updateDirectoryInfo(dirInfo ? dirInfo->stringValue() : kPathPlaceholder);
  if (fileFormatInfo && fKumihan) fileFormatInfo->setStringValue(fKumihan->getFileInfo(true));
  startLoopView = endLoopView = nullptr;
  // The shared globals are cleared together with the two boxes unchecked above, so the flags and
  // what the page shows start out equal.
  if (g) {
    g->dupTemplateForNullField_f = 0;
    g->adjustTextS_f = g->adjustTextL_f = g->adjustTextP_f = g->adjustTextO_f = 0;
    g->adjustText_f = 0;
    g->ignoreTextAdjust_f = 0;
  }
  for (ui::Button* b : {firstRecBtn, prevRecBtn, nextRecBtn, lastRecBtn})
    if (b) {
      b->setBordered(false);  // the shadowless square bezel
      b->setWantsLayer(true);
      b->setBackgroundColor(ui::Color{1, 1, 1, 0.4});
    }
}

// ---- the controller's messages ---------------------------------------------------

void BarcodeQUOX5_KumihanViewController::setupDBRecordsInTheList() {
  if (!fileHistory || !fKumihan) return;
  // The buffer starts zeroed, so an empty first byte after the call means no file was named. The
  // path line then keeps its text, and the format line is asked for its no-file form.
  char path[1024] = {};
  fKumihan->readLastDBFile(path, sizeof path);
  if (path[0]) updateDirectoryInfo(path);
  updateFileFormatInfo(path[0] == 0);
}

// Copies the controller's whole arrangement into the controls without calling its setters. With
// updateGuide false the guide is left alone and only the controls change.
void BarcodeQUOX5_KumihanViewController::sendParameters(bool updateGuide) {
  const quox::_Params_Lay_* lay = fKumihan ? fKumihan->arrangement() : nullptr;
  if (!lay) return;
  showLevel1Lengths();
  storeLong(lay->hrzCount, hrzCount, hrzCountStepper);
  storeLong(lay->vrtCount, vrtCount, vrtCountStepper);
  storeLong(lay->maxPageCount, maxPageCount, maxPageCountStepper);
  setOn(fixedSpan_f, lay->fixedSpan_f);
  editablePageGapItems(!lay->fixedSpan_f);
  if (packStyle) packStyle->setSelectedSegment(lay->packStyle);
  setOn(drawOutline_f, lay->drawOutline_f);
  // There is one outline flag for both levels, so the box in each tab shows the same value.
  setOn(drawOutline_f2, lay->drawOutline_f);
  setOn(skewers_f, lay->skewers_f);
  setOn(skewers_f2, lay->skewers_f);
  // The box is set before resetArrangeItems, which for a single level returns to the first tab.
  // Both skewers boxes already hold the same value by now, so the copying done there changes
  // nothing.
  setOn(multiLayout_f, lay->multiLayout_f);
  resetArrangeItems(lay->multiLayout_f);
  showLevel2Units();
  showLevel2Lengths(true, true);
  storeLong(lay->hrzCount2, hrzCount2, hrzCountStepper2);
  storeLong(lay->vrtCount2, vrtCount2, vrtCountStepper2);
  setOn(fixedSpan_f2, lay->fixedSpan_f2);
  editablePageGapItems2(!lay->fixedSpan_f2);
  if (packStyle2) packStyle2->setSelectedSegment(lay->packStyle2);
  if (updateGuide) chackSelectAndUpdateGuide();
}

void BarcodeQUOX5_KumihanViewController::showLevel1Lengths() {
  const quox::_Params_Lay_* lay = fKumihan ? fKumihan->arrangement() : nullptr;
  if (!lay) return;
  storeLength(lay->hrzUSize, hrzUSize, hrzUSizeStepper);
  storeLength(lay->vrtUSize, vrtUSize, vrtUSizeStepper);
  storeLength(lay->hrzGap, hrzGap, hrzGapStepper);
  storeLength(lay->vrtGap, vrtGap, vrtGapStepper);
  storeLength(lay->hrzSpan, hrzSpan, hrzSpanStepper);
  storeLength(lay->vrtSpan, vrtSpan, vrtSpanStepper);
}

// The unit that level 2 repeats is the whole level 1 block, so its fields show the level 1 spans.
// Call this after anything that may change those spans.
void BarcodeQUOX5_KumihanViewController::showLevel2Units() {
  const quox::_Params_Lay_* lay = fKumihan ? fKumihan->arrangement() : nullptr;
  if (!lay) return;
  storeLength(lay->hrzSpan, hrzUSize2, nullptr);
  storeLength(lay->vrtSpan, vrtUSize2, nullptr);
}

void BarcodeQUOX5_KumihanViewController::showLevel2Lengths(bool gaps, bool spans) {
  const quox::_Params_Lay_* lay = fKumihan ? fKumihan->arrangement() : nullptr;
  if (!lay) return;
  if (gaps) {
    storeLength(lay->hrzGap2, hrzGap2, hrzGapStepper2);
    storeLength(lay->vrtGap2, vrtGap2, vrtGapStepper2);
  }
  if (spans) {
    storeLength(lay->hrzSpan2, hrzSpan2, hrzSpanStepper2);
    storeLength(lay->vrtSpan2, vrtSpan2, vrtSpanStepper2);
  }
}

// Refreshes what a new count can change, reading the values back from the controller's arrangement
// and not from the typed text.
void BarcodeQUOX5_KumihanViewController::showCounts() {
  const quox::_Params_Lay_* lay = fKumihan ? fKumihan->arrangement() : nullptr;
  if (!lay) return;
  // With a fixed span the gaps are locked against typing, so they are shown again from the
  // arrangement. With a free span they are the user's own input and stay as they are.
  if (lay->fixedSpan_f) {
    storeLength(lay->hrzGap, hrzGap, hrzGapStepper);
    storeLength(lay->vrtGap, vrtGap, vrtGapStepper);
  }
  storeLength(lay->hrzSpan, hrzSpan, hrzSpanStepper);
  storeLength(lay->vrtSpan, vrtSpan, vrtSpanStepper);
  storeLong(lay->hrzCount, hrzCount, hrzCountStepper);
  storeLong(lay->vrtCount, vrtCount, vrtCountStepper);
  storeLong(lay->maxPageCount, maxPageCount, maxPageCountStepper);
  showLevel2Units();
  showLevel2Lengths(lay->fixedSpan_f2 != 0, true);
  storeLong(lay->hrzCount2, hrzCount2, hrzCountStepper2);
  storeLong(lay->vrtCount2, vrtCount2, vrtCountStepper2);
}

void BarcodeQUOX5_KumihanViewController::sendFieldList(const _DataField_* rows, long count) {
  _tableContents.clear();
  // Null rows or a count of zero leave the list empty, and the table is still reloaded. strnlen
  // stops at the size of the text array, so an entry that fills it without a terminator is not
  // read past its end.
  for (long i = 0; rows && i < count; ++i)
    _tableContents.emplace_back(rows[i].text, strnlen(rows[i].text, sizeof rows[i].text));
  if (table) table->reloadData();
}

void BarcodeQUOX5_KumihanViewController::sendFilePathList(const _FilePaths_* rows, long count, bool updateRecord) {
  // Unlike sendFieldList, null rows leave the present list untouched instead of clearing it.
  if (!rows || !fileHistory) return;
  fileHistory->removeAllItems();
  for (long i = 0; i < count; ++i) fileHistory->addItem(std::string(rows[i].name, strnlen(rows[i].name, sizeof rows[i].name)));
  fileHistory->selectItemAtIndex(0);
  if (updateRecord) updateRecordItems(1);
}

void BarcodeQUOX5_KumihanViewController::setNextLoopViews() {
  (void)startLoopView;  // the headless window keeps no key-view chain: its loop is rebuilt by the host
}

// Asks the controller to show a record, then sets the navigation to match. With recNo 1 and end
// still 0, first and previous are disabled while next and last are enabled. An empty record list
// or a missing controller disables the whole group.
void BarcodeQUOX5_KumihanViewController::updateRecordItems(long recNo) {
  if (_tableContents.empty() || !fKumihan) {
    disablePageItems();
    return;
  }
  // Filled in by the controller; nonzero disables next and last. It starts at 0, so both stay
  // enabled if the call does not set it.
  uint8_t end = 0;
  fKumihan->updateThePanelTable(recNo, end);
  storeLong(recNo, pageNum, pageNumStepper);
  for (ui::Control* c : std::initializer_list<ui::Control*>{pageNum, pageNumStepper})
    if (c) c->setEnabled(true);
  if (firstRecBtn) firstRecBtn->setEnabled(recNo > 1);
  if (prevRecBtn) prevRecBtn->setEnabled(recNo > 1);
  if (nextRecBtn) nextRecBtn->setEnabled(!end);
  if (lastRecBtn) lastRecBtn->setEnabled(!end);
}

void BarcodeQUOX5_KumihanViewController::disablePageItems() {
  for (ui::Control* c : std::initializer_list<ui::Control*>{pageNum, pageNumStepper, firstRecBtn, prevRecBtn,
                                                             nextRecBtn, lastRecBtn})
    if (c) c->setEnabled(false);
}

void BarcodeQUOX5_KumihanViewController::updateDirectoryInfo(const std::string& path) {
  if (dirInfo) dirInfo->setStringValue(path);  // the tool tip is the same text
  // The label holds either a path or the placeholder, and only a real path can be revealed.
  // showPathBtnAction makes the same test on the label's text.
  if (showPathBtn) showPathBtn->setEnabled(!path.empty() && path != kPathPlaceholder);
}

void BarcodeQUOX5_KumihanViewController::updateFileFormatInfo(bool noFile) {
  if (fileFormatInfo && fKumihan) fileFormatInfo->setStringValue(fKumihan->getFileInfo(noFile));
}

void BarcodeQUOX5_KumihanViewController::chackSelectAndUpdateGuide() {
  if (!fKumihan) return;
  // Redraws the guide after a change. Only the result for an empty selection switches the outline
  // off, in the controller and in both boxes; other results leave the flag as the user set it.
  if (fKumihan->drawOutlineGuide(false) != quox::kNothingSelectedErr) return;
  fKumihan->set_drawOutline_f(false);
  setOn(drawOutline_f, false);
  setOn(drawOutline_f2, false);
}

void BarcodeQUOX5_KumihanViewController::editablePageGapItems(bool editable) {
  makeEditable(hrzGap, hrzGapStepper, editable);
  makeEditable(vrtGap, vrtGapStepper, editable);
}

void BarcodeQUOX5_KumihanViewController::editablePageGapItems2(bool editable) {
  makeEditable(hrzGap2, hrzGapStepper2, editable);
  makeEditable(vrtGap2, vrtGapStepper2, editable);
}

// For two levels the level 1 skewers box is hidden and its state passes to the level 2 box. For
// one level the state is copied back and the box shown again, so a change made in either tab
// survives the switch.
void BarcodeQUOX5_KumihanViewController::resetArrangeItems(bool multi) {
  if (multi) {
    if (skewers_f) skewers_f->setHidden(true);
    if (skewers_f && skewers_f2) skewers_f2->setState(skewers_f->state());
    return;
  }
  if (arrangeItemsTabView) arrangeItemsTabView->selectTabAtIndex(0);
  if (skewers_f) {
    skewers_f->setHidden(false);
    if (skewers_f2) skewers_f->setState(skewers_f2->state());
  }
}

void BarcodeQUOX5_KumihanViewController::killFocus() {
  if (!thePanel) return;
  ui::Window* window = nullptr;
  if (sAIPanel->GetPlatformWindow(thePanel, window) == kNoErr && window) window->makeFirstResponder(nullptr);
}

bool BarcodeQUOX5_KumihanViewController::controlTextViewDoCommandBySelector(ui::TextField&,
                                                                            const std::string& command) {
  // "insertNewline:" is the command AppKit sends for Return. It ends editing here; returning false
  // for other commands leaves them to the field.
  if (command != "insertNewline:") return false;
  killFocus();
  return true;
}

void BarcodeQUOX5_KumihanViewController::tabViewDidSelectTabViewItem(ui::TabView& tabView) {
  if (&tabView != arrangeItemsTabView) return;
  // The second tab is usable only while two-level layout is on, so choosing it otherwise jumps
  // back to the first. Code that selects it must therefore set multiLayout_f beforehand.
  if (tabView.indexOfSelectedTab() == 1 && !isOn(multiLayout_f)) tabView.selectTabAtIndex(0);
}

std::string BarcodeQUOX5_KumihanViewController::tableViewObjectValue(const std::string& column, long row) const {
  if (column != kMainCell || row < 0 || row >= numberOfRowsInTableView()) return {};
  return _tableContents[static_cast<size_t>(row)];
}

// ---- appearance ------------------------------------------------------------------

void BarcodeQUOX5_KumihanViewController::appearanceChanged(const std::string& name) {
  if (name != ui::kAppearanceChangedNotification || !root_) return;
  // The host set to its light appearance keeps the page light whatever the system's.
  AIBoolean hostLight = 1;
  if (!sAIRuntime || sAIRuntime->IsHostAppearanceLight(hostLight) || hostLight) return;
  // The light colours are saved once, before the first repaint. Saving them on later calls could
  // store the dark greys as the light colours.
  if (!lightColorsSaved) {
    lightCGColor1 = root_->backgroundColor();
    lightNSColor2 = table ? table->backgroundColor() : ui::Color{};
    lightColorsSaved = true;
  }
  const bool dark = cZLMUIUtils::isDarkMode();
  root_->setBackgroundColor(dark ? kDarkLayer : lightCGColor1);
  if (table) table->setBackgroundColor(dark ? kDarkTable : lightNSColor2);
}

void BarcodeQUOX5_KumihanViewController::viewWillAppear() {
  // A nonzero token means the observer is already registered, so repeated calls do not add a
  // second one.
  if (appearanceToken_) return;
  appearanceToken_ = ui::NotificationCenter::shared().addObserver(
      ui::kAppearanceChangedNotification, [this](const std::string& name) { appearanceChanged(name); });
  // Applied once by hand, because the appearance may have changed while the page was not
  // observing.
  appearanceChanged(ui::kAppearanceChangedNotification);
}

void BarcodeQUOX5_KumihanViewController::viewWillDisappear() {
  if (!appearanceToken_) return;
  ui::NotificationCenter::shared().removeObserver(appearanceToken_);
  appearanceToken_ = 0;
}

// ---- actions ---------------------------------------------------------------------

std::string BarcodeQUOX5_KumihanViewController::fieldText(const ui::Control* field, size_t maxBytes) {
  if (!field) return {};
  std::string text = field->stringValue();
  if (text.size() > maxBytes) {
    // Cutting inside a UTF-8 character would leave a broken one, so the cut moves back over
    // continuation bytes. With 43 characters of 3 bytes, 129 in total, and a limit of 127, byte
    // 127 is a continuation and byte 126 a lead byte, so 42 whole characters remain.
    size_t cut = maxBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text.resize(cut);
  }
  return text;
}

void BarcodeQUOX5_KumihanViewController::valueWithUnitAction(ui::Control* sender) {
  if (!fKumihan || !sender) return;
  using Setter = ASErr (KumihanCtrlr::*)(const ai::UnicodeString&, ai_int16, ai::UnicodeString&);
  // Each row ties a field and its stepper to one setter. Outlets that were not built are null and
  // cannot match, since the sender was tested above.
  struct Row {
    ui::Control* field;
    ui::Control* stepper;
    Setter setter;
  } rows[] = {{hrzUSize, hrzUSizeStepper, &KumihanCtrlr::set_hrzUSize}, {vrtUSize, vrtUSizeStepper, &KumihanCtrlr::set_vrtUSize},
              {hrzGap, hrzGapStepper, &KumihanCtrlr::set_hrzGap},       {vrtGap, vrtGapStepper, &KumihanCtrlr::set_vrtGap},
              {hrzSpan, hrzSpanStepper, &KumihanCtrlr::set_hrzSpan},    {vrtSpan, vrtSpanStepper, &KumihanCtrlr::set_vrtSpan}};
  for (const Row& r : rows) {
    if (sender != r.field && sender != r.stepper) continue;
    ai::UnicodeString shown;
    // The setter gets the text, not a number, so reading it is left to the controller. On a
    // nonzero result nothing is refreshed and the controls keep what they show.
    if ((fKumihan->*r.setter)(ai::UnicodeString(fieldText(sender)), 4, shown)) return;
    // One length can affect the others, so both levels are shown again, including the level 2
    // units taken from the level 1 spans.
    showLevel1Lengths();
    showLevel2Units();
    showLevel2Lengths(true, true);
    chackSelectAndUpdateGuide();
    return;
  }
}

void BarcodeQUOX5_KumihanViewController::valueWithUnit2Action(ui::Control* sender) {
  if (!fKumihan || !sender) return;
  using Setter = ASErr (KumihanCtrlr::*)(const ai::UnicodeString&, ai_int16, ai::UnicodeString&);
  struct Row {
    ui::Control* field;
    ui::Control* stepper;
    Setter setter;
  } rows[] = {{hrzGap2, hrzGapStepper2, &KumihanCtrlr::set_hrzGap2}, {vrtGap2, vrtGapStepper2, &KumihanCtrlr::set_vrtGap2},
              {hrzSpan2, hrzSpanStepper2, &KumihanCtrlr::set_hrzSpan2}, {vrtSpan2, vrtSpanStepper2, &KumihanCtrlr::set_vrtSpan2}};
  for (const Row& r : rows) {
    if (sender != r.field && sender != r.stepper) continue;
    ai::UnicodeString shown;
    if ((fKumihan->*r.setter)(ai::UnicodeString(fieldText(sender)), 4, shown)) return;
    // Only the level 2 gaps and spans are shown again; the level 1 controls are not touched by
    // this action.
    showLevel2Lengths(true, true);
    chackSelectAndUpdateGuide();
    return;
  }
}

void BarcodeQUOX5_KumihanViewController::longValueAction(ui::Control* sender) {
  if (!fKumihan || !sender) return;
  long value = typedLong(sender);
  // The page maximum is not part of the grid, so it returns before the counts and the guide are
  // refreshed. Writing the parsed value back brings field and stepper into step and replaces text
  // such as "12abc" with 12.
  if (sender == maxPageCount || sender == maxPageCountStepper) {
    fKumihan->set_maxPageCount(value);
    storeLong(value, maxPageCount, maxPageCountStepper);
    return;
  }
  if (sender == hrzCount || sender == hrzCountStepper) fKumihan->set_hrzCount(value);
  else if (sender == vrtCount || sender == vrtCountStepper) fKumihan->set_vrtCount(value);
  else return;
  showCounts();
  chackSelectAndUpdateGuide();
}

void BarcodeQUOX5_KumihanViewController::longValue2Action(ui::Control* sender) {
  if (!fKumihan || !sender) return;
  // Taken before the setter but read after it, so the pointer must refer to the controller's live
  // arrangement and not to a snapshot. If it is null the setter still runs and only the refresh is
  // skipped.
  const quox::_Params_Lay_* lay = fKumihan->arrangement();
  long value = typedLong(sender);
  if (sender == hrzCount2 || sender == hrzCountStepper2) fKumihan->set_hrzCount2(value);
  else if (sender == vrtCount2 || sender == vrtCountStepper2) fKumihan->set_vrtCount2(value);
  else return;
  if (!lay) return;
  showLevel2Lengths(lay->fixedSpan_f2 != 0, true);
  storeLong(lay->hrzCount2, hrzCount2, hrzCountStepper2);
  storeLong(lay->vrtCount2, vrtCount2, vrtCountStepper2);
  chackSelectAndUpdateGuide();
}

bool BarcodeQUOX5_KumihanViewController::checkBoxAction(ui::Control* sender, ASErr (KumihanCtrlr::*setter)(uint8_t)) {
  // Editing is ended before the flag changes, so a field still being typed in is dealt with first.
  // Without a controller the result is false, whatever the box shows.
  killFocus();
  if (!fKumihan) return false;
  const bool on = isOn(dynamic_cast<ui::Button*>(sender));
  (fKumihan->*setter)(on);
  return on;
}

void BarcodeQUOX5_KumihanViewController::fixedSpan_fAction(ui::Control* sender) {
  if (!fKumihan) return;
  // A fixed span locks the gap fields and a free span opens them, hence the negation.
  editablePageGapItems(!checkBoxAction(sender, &KumihanCtrlr::set_fixedSpan_f));
  chackSelectAndUpdateGuide();
}

void BarcodeQUOX5_KumihanViewController::fixedSpan_f2Action(ui::Control* sender) {
  if (!fKumihan) return;
  editablePageGapItems2(!checkBoxAction(sender, &KumihanCtrlr::set_fixedSpan_f2));
  chackSelectAndUpdateGuide();
}

void BarcodeQUOX5_KumihanViewController::multiLayout_fAction(ui::Control* sender) {
  if (!fKumihan) return;
  const bool on = checkBoxAction(sender, &KumihanCtrlr::set_multiLayout_f);
  // The box is already on when the second tab is selected, so tabViewDidSelectTabViewItem lets the
  // choice stand.
  if (arrangeItemsTabView) arrangeItemsTabView->selectTabAtIndex(on ? 1 : 0);
  resetArrangeItems(on);
  chackSelectAndUpdateGuide();
}

void BarcodeQUOX5_KumihanViewController::skewers_fAction(ui::Control* sender) {
  if (!fKumihan) return;
  checkBoxAction(sender, &KumihanCtrlr::set_skewers_f);
  chackSelectAndUpdateGuide();
}

void BarcodeQUOX5_KumihanViewController::packStyleAction(ui::Control*) {
  killFocus();
  if (!fKumihan || !packStyle) return;
  fKumihan->set_packStyle(static_cast<ai_int16>(packStyle->selectedSegment()));
  chackSelectAndUpdateGuide();
}

void BarcodeQUOX5_KumihanViewController::packStyle2Action(ui::Control*) {
  killFocus();
  if (!fKumihan || !packStyle2) return;
  fKumihan->set_packStyle2(static_cast<ai_int16>(packStyle2->selectedSegment()));
  chackSelectAndUpdateGuide();
}

void BarcodeQUOX5_KumihanViewController::getBoundsBtnAction(ui::Control*) {
  killFocus();
  if (!fKumihan) return;
  fKumihan->set_objectSize();
  // The new object size can affect other values of the arrangement, so everything is shown again.
  // The call is virtual, so a page's own version refreshes its additional controls as well.
  sendParameters(true);
}

void BarcodeQUOX5_KumihanViewController::drawOutline_fAction(ui::Control* sender) {
  killFocus();
  auto* box = dynamic_cast<ui::Button*>(sender);
  if (!fKumihan || !box) return;
  const bool on = isOn(box);
  fKumihan->set_drawOutline_f(on);
  // The flag is set before drawing. If switching on fails, flag and box go back to off, and the
  // return comes before the other level's box has been touched. A failure while switching off is
  // ignored.
  if (fKumihan->drawOutlineGuide(true) && on) {
    fKumihan->set_drawOutline_f(false);
    setOn(box, false);
    return;
  }
  // Mirrors the state into the box of the other level, because both stand for the same flag.
  setOn(box == drawOutline_f ? drawOutline_f2 : drawOutline_f, on);
}

void BarcodeQUOX5_KumihanViewController::drawOutline_f2Action(ui::Control* sender) { drawOutline_fAction(sender); }

void BarcodeQUOX5_KumihanViewController::separatorKindAction(ui::Control*) {
  killFocus();
  if (!fKumihan || !separatorKind) return;
  fKumihan->set_separatorKind(static_cast<ai_int16>(separatorKind->indexOfSelectedItem()));
  // A different separator splits the file into other fields, so the page goes back to the first
  // record.
  updateRecordItems(1);
}

void BarcodeQUOX5_KumihanViewController::selectFileBtnAction(ui::Control*) {
  killFocus();
  if (!fKumihan) return;
  char path[1024] = {};
  // The index -1 stands for no history entry, where fileHistoryAction passes the position of one.
  // If the call returns false the page keeps its present file information.
  if (!fKumihan->updateImportFile(-1, path, true, true)) return;
  updateDirectoryInfo(path);
  updateFileFormatInfo(false);
  fKumihan->updateFilePaths(true);
}

void BarcodeQUOX5_KumihanViewController::fileHistoryAction(ui::Control*) {
  killFocus();
  if (!fKumihan || !fileHistory) return;
  AIBoolean shown = false;
  // Changes that reach the history while the panel is hidden, or while its state cannot be read,
  // must not open a file.
  if (!thePanel || sAIPanel->IsShown(thePanel, shown) || !shown) return;
  long index = fileHistory->indexOfSelectedItem();
  // Text that matches no entry has no index. The newest choice then is the first entry, or nothing
  // at all if the history is empty.
  if (index < 0) {
    if (fileHistory->numberOfItems() == 0) return;
    fileHistory->selectItemAtIndex(0);
    index = 0;
  }
  // With the Option key held, choosing an entry removes it from the history instead of opening it.
  // The first entry is exempt: index 0 takes the other branch and is opened.
  if (index > 0 && cZLMUIUtils::isOptionKeyPressed()) {
    fileHistory->selectItemAtIndex(0);
    fKumihan->removePathNameAtSelectedIndex(static_cast<int>(index));
  } else {
    char path[1024] = {};
    if (fKumihan->updateImportFile(static_cast<ai_int16>(index), path, true, true)) {
      updateDirectoryInfo(path[0] ? std::string(path) : std::string(kPathPlaceholder));
      updateFileFormatInfo(path[0] == 0);
    }
    if (fKumihan->fileHistory().empty()) fileHistory->removeAllItems();
  }
  // Runs after a removal as well as after an opening, so the controller's paths are brought up to
  // date in both cases.
  fKumihan->updateFilePaths(true);
}

void BarcodeQUOX5_KumihanViewController::showPathBtnAction(ui::Control*) {
  killFocus();
  if (!dirInfo) return;
  const std::string path = dirInfo->stringValue();
  if (path.empty() || path == kPathPlaceholder) return;
  sAIURL->RevealInFileBrowser(path.c_str());  // the file shown selected; no command line is built
}

void BarcodeQUOX5_KumihanViewController::moveRecBtnAction(ui::Control* sender) {
  if (!fKumihan || !sender) return;
  // The buttons end editing first, so the number read below is the one left after that. The field
  // and stepper are skipped, since they are themselves the source of the action.
  if (sender != pageNum && sender != pageNumStepper) killFocus();
  // Previous and next count from the number on display: at 5 they ask for 4 and 6. A page without
  // the field counts from 1.
  long shown = pageNum ? std::strtol(pageNum->stringValue().c_str(), nullptr, 10) : 1;
  long recNo = 1;
  if (sender == pageNum || sender == pageNumStepper) {
    recNo = typedLong(sender);
    fKumihan->set_pageNum(recNo);
  } else if (sender == firstRecBtn) {
    recNo = 1;
  } else if (sender == prevRecBtn) {
    recNo = shown - 1;
  } else if (sender == nextRecBtn) {
    recNo = shown + 1;
  } else if (sender == lastRecBtn) {
    // The view does not work out the number of the last record; it asks the controller for it with
    // -1.
    recNo = -1;
  } else {
    return;
  }
  updateRecordItems(recNo);
}

void BarcodeQUOX5_KumihanViewController::dupTemplateForNullField_fAction(ui::Control* sender) {
  checkBoxAction(sender, &KumihanCtrlr::set_dupTemplateForNullField_f);
}

void BarcodeQUOX5_KumihanViewController::adjustText_fAction(ui::Control* sender) {
  checkBoxAction(sender, &KumihanCtrlr::set_adjustText_f);
}

void BarcodeQUOX5_KumihanViewController::helpBtnAction(ui::Control*) {
  killFocus();
  if (!gPlugin || !g) return;
  const ai_int16 mode = g->currentKHMode;
  // A mode outside the table's range uses entry 0, so the index never leaves the array.
  gPlugin->ShowKHHelpPanel(false, KumihanHelpIndex[mode >= 0 && mode < kKumihanModeCount ? mode : 0]);
}
