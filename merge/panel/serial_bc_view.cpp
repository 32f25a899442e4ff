// The serial mode's page on the headless widgets.
#include "merge/panel/serial_bc_view.h"

#include "host/sdk/AIRuntime.h"
#include "host/sdk/AIUser.h"
#include "merge/engine/assign_objects.h"
#include "merge/engine/serial_mode.h"
#include "merge/panel/panel_messages.h"
#include "merge/panel/serial_bc_ctrlr.h"
#include "shell/ui_utils.h"

using quox::panelMessage;
using quox::PanelMessage;

namespace {

using Utils = QUOX5_ZLMUIUtils;
// awakeFromNib gives the steppers a tenth of this value on either side of zero.
constexpr double kUnboundedStep = 1.7976931348623158e307;
// Upper limit for the text that stepText and templateBtnAction take from the text views. It counts
// bytes, not characters, so Japanese text reaches it with far fewer characters than plain ASCII
// does.
constexpr size_t kMaxStepBytes = 65535;

// The previous value of the step stepper: whether a click went up or down.
double gPrevStepCounterValue = 0;

// Takes null because not every page variant need have the button. It only changes the state; a
// caller that also wants the button's handler to run must call sendAction, as savePagesBtnAction
// does.
void setOn(ui::Button* b, bool on) {
  if (b) b->setState(on ? 1 : 0);
}
void enable(ui::Control* c, bool on) {
  if (c) c->setEnabled(on);
}
void hide(ui::View* v, bool hidden) {
  if (v) v->setHidden(hidden);
}

// Shortens to at most max bytes without splitting a character. With max 4 and "abc" followed by a
// three-byte character, byte 4 is a continuation byte, so n steps back to 3, the lead byte, and
// the result is "abc". A string already within max comes back unchanged.
std::string cutUTF8(std::string s, size_t max) {
  if (s.size() <= max) return s;
  // Reading s[n] is valid here because the early return has left only strings longer than max.
  size_t n = max;
  while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  s.resize(n);
  return s;
}

}  // namespace

// The base class holds the controller under its general type. The result is null when there is no
// controller or it is of another kind, so callers must test it.
SerialBCCtrlr* BarcodeQUOX5_SerialBCViewController::serialCtrlr() const {
  return dynamic_cast<SerialBCCtrlr*>(fKumihan);
}

// Stacks the view at nextY_ and moves on by 44, the 40 of its height and a gap of 4. Controls
// therefore appear in the order in which they are built.
ui::TextView* BarcodeQUOX5_SerialBCViewController::addTextView(const std::string& id) {
  ui::View* parent = container_ ? container_ : root_.get();
  auto* v = parent->add<ui::TextView>(ui::Rect{8, nextY_, 240, 40});
  nextY_ += 44;
  v->setIdentifier(id);
  return v;
}

// Call order is layout order, since the views are stacked through nextY_. A control must also
// exist before its action is attached, so the build helpers run ahead of the lines that use their
// members.
void BarcodeQUOX5_SerialBCViewController::buildControls() {
  modeSW = root_->add<ui::RadioMatrix>();
  modeSW->setFrame(ui::Rect{8, nextY_, 240, 22});
  nextY_ += 24;
  modeSW->setIdentifier("modeSW");
  // The item order is a contract: row 0 is the serial array and row 1 the duplicate array.
  // serialArray, sendParameters and modeSWAction all rely on these rows.
  modeSW->addItems({"連番配列", "複製配列"});
  modeSW->setAction([this](ui::Control* s) { modeSWAction(s); });
  buildArrangement(true);
  buildPageCount();
  totalCountLabel = addLabel("totalCountLabel", "総数");
  totalCount = addField("totalCount");
  totalCountStepper = addStepper("totalCountStepper");
  // The field and its stepper share one handler, which reads the number from whichever of them
  // sent the action.
  totalCount->setAction([this](ui::Control* s) { totalCountAction(s); });
  totalCountStepper->setAction([this](ui::Control* s) { totalCountAction(s); });
  startDataLabel = addLabel("startDataLabel", "開始データ");
  startData = addTextView("startData");
  templateBtn = addButton("templateBtn", "ステップ雛形");
  templateBtn->setAction([this](ui::Control* s) { templateBtnAction(s); });
  stepDataLabel = addLabel("stepDataLabel", "ステップ");
  stepData = addTextView("stepData");
  stepDataCounter = addStepper("stepDataCounter");
  stepDataCounter->setAction([this](ui::Control* s) { stepDataCounterAction(s); });
  adjustText_f = addCheck("adjustText_f", "文字幅自動調整");
  adjustText_f->setAction([this](ui::Control* s) { adjustText_fAction(s); });
  buildAssignment();
  // The role menu is refilled with this page's own three entries. Their positions go to
  // getAssignRole to become roles, so reordering the titles would change what is assigned.
  assignRolePop->removeAllItems();
  assignRolePop->addItems({"連番データ", "ページ番号", "ページ番号2"});
  assignRolePop->setAction([this](ui::Control* s) { assignRolePopAction(s); });
  setAssignBtn->setAction([this](ui::Control* s) { setAssignBtnAction(s); });
  resetAssignBtn->setAction([this](ui::Control* s) { resetAssignBtnAction(s); });
  remainAssign_f = addCheck("remainAssign_f", "配列後も割り当てを残す");
  remainAssign_f->setAction([this](ui::Control* s) { remainAssign_fAction(s); });
  onePageBtn = addButton("onePageBtn", "1ページ配列");
  onePageBtn->setAction([this](ui::Control* s) { onePageBtnAction(s); });
  addingPagesBtn = addButton("addingPagesBtn", "アートボード追加");
  addingPagesBtn->setAction([this](ui::Control* s) { addingPagesBtnAction(s); });
  savePagesBtn = addButton("savePagesBtn", "一括保存");
  savePagesBtn->setAction([this](ui::Control* s) { savePagesBtnAction(s); });
  printPagesBtn = addButton("printPagesBtn", "一括プリント");
  printPagesBtn->setAction([this](ui::Control* s) { printPagesBtnAction(s); });
  artboardNameTips = addButton("artboardNameTips", "?");
  artboardNameTips->setAction([this](ui::Control* s) { artboardNameTipsAction(s); });
  fileNameTips = addButton("fileNameTips", "?");
  fileNameTips->setAction([this](ui::Control* s) { fileNameTipsAction(s); });
  buildHelp();
  // The skewer boxes get a handler that asks for confirmation before it passes on to
  // skewers_fAction. A box this page does not have is skipped.
  for (ui::Button* box : {skewers_f, skewers_f2})
    if (box) box->setAction([this](ui::Control* s) { serialSkewersAction(s); });
}

void BarcodeQUOX5_SerialBCViewController::awakeFromNib() {
  BarcodeQUOX5_KumihanViewController::awakeFromNib();
  for (ui::Stepper* s : {hrzUSizeStepper, vrtUSizeStepper, hrzGapStepper, vrtGapStepper, hrzCountStepper,
                         vrtCountStepper, hrzSpanStepper, vrtSpanStepper, totalCountStepper, stepDataCounter})
    Utils::validateStepper(s, -kUnboundedStep / 10, kUnboundedStep / 10, 1);
  // The stepper and the remembered value must start equal, since stepDataCounterAction compares
  // the two to find the direction. If only one were reset, the first click could count the wrong
  // way.
  if (stepDataCounter) stepDataCounter->setDoubleValue(0);
  gPrevStepCounterValue = 0;
}

// Picks the box that belongs to the current arrangement: the second one when multiLayout_f is set
// and that box exists, otherwise the first. It may return null, and the callers hand it to isOn as
// it is.
ui::Button* BarcodeQUOX5_SerialBCViewController::skewerBox() const {
  const quox::_Params_Lay_* lay = fKumihan ? fKumihan->arrangement() : nullptr;
  return lay && lay->multiLayout_f && skewers_f2 ? skewers_f2 : skewers_f;
}

// Copies the arrangement record to the widgets after the base class has done its share. The mode
// row is selected before the other steps because later calls ask serialArray, which reads that row
// and not the record.
void BarcodeQUOX5_SerialBCViewController::sendParameters(bool updateGuide) {
  BarcodeQUOX5_KumihanViewController::sendParameters(updateGuide);
  const quox::_Params_Lay_* lay = fKumihan ? fKumihan->arrangement() : nullptr;
  if (!lay) return;
  if (modeSW) modeSW->selectCellAtRow(lay->modeSW == quox::serial_arrangement::kCopies ? 1 : 0);
  setEnabledSeiralModeItems(lay->modeSW != quox::serial_arrangement::kCopies);
  Utils::storeLongValue(long(lay->totalCount), totalCount, totalCountStepper);
  setOn(remainAssign_f, lay->remainAssign_f);
  // Decides the button again from the record, after setEnabledSeiralModeItems has decided it from
  // the box. One-page layout is off only for a serial array with skewers; the duplicate array can
  // use it either way.
  enable(onePageBtn, !(lay->modeSW != quox::serial_arrangement::kCopies && lay->skewers_f));
}

// Switches the whole page between the two modes. This is a blanket setting that ignores the
// selection; sendSelectedStatusToUI later narrows the assignment controls to what the selected
// object allows.
void BarcodeQUOX5_SerialBCViewController::setEnabledSeiralModeItems(bool serial) {
  enable(onePageBtn, !serial || !isOn(skewerBox()));
  for (ui::Control* c : {static_cast<ui::Control*>(skewers_f), static_cast<ui::Control*>(skewers_f2),
                         static_cast<ui::Control*>(totalCount), static_cast<ui::Control*>(totalCountStepper),
                         static_cast<ui::Control*>(templateBtn), static_cast<ui::Control*>(stepDataCounter),
                         static_cast<ui::Control*>(assignRolePop), static_cast<ui::Control*>(adjustText_f),
                         static_cast<ui::Control*>(setAssignBtn), static_cast<ui::Control*>(resetAssignBtn),
                         static_cast<ui::Control*>(remainAssign_f), static_cast<ui::Control*>(maxPageCount),
                         static_cast<ui::Control*>(maxPageCountStepper), static_cast<ui::Control*>(addingPagesBtn),
                         static_cast<ui::Control*>(savePagesBtn), static_cast<ui::Control*>(printPagesBtn),
                         static_cast<ui::Control*>(artboardNameTips), static_cast<ui::Control*>(fileNameTips)})
    enable(c, serial);
  for (ui::Label* l : {totalCountLabel, startDataLabel, stepDataLabel, assignRoleLabel, assignInfoLabel,
                       maxPageCountLabel})
    Utils::setEnabledLabel(l, serial);
  // The start data is shown for reading only, so it stays disabled in both modes. Only its
  // visibility follows the mode.
  enable(startData, false);
  enable(stepData, serial);
  hide(startData, !serial);
  hide(stepData, !serial);
  hide(assignInfo, !serial);
}

void BarcodeQUOX5_SerialBCViewController::sendSelectedStatusToUI(const std::string& start, const std::string& step,
                                                                 const std::string& assign, bool validSel_f,
                                                                 const quox::LayoutSpec& parsedTag) {
  // In duplicate mode the serial controls are disabled and hidden, and going on would enable and
  // show some of them again.
  if (!serialArray()) return;
  if (assignRolePop && fKumihan) assignRolePop->selectItemAtIndex(fKumihan->getAssignRoleUIIndex(parsedTag.role));
  if (startData) startData->setString(start);
  if (stepData) stepData->setString(step);
  if (assignInfo) assignInfo->setString(assign);
  for (ui::Control* c : {static_cast<ui::Control*>(setAssignBtn), static_cast<ui::Control*>(assignRolePop)})
    enable(c, validSel_f);
  enable(stepData, validSel_f);
  // A role above 0 has no start data or step to edit, so both views are hidden and the two step
  // helpers below are disabled. Role 0 or less keeps them.
  hide(startData, parsedTag.role > 0);
  hide(stepData, parsedTag.role > 0);
  enable(templateBtn, validSel_f && parsedTag.role <= 0);
  enable(stepDataCounter, validSel_f && parsedTag.role <= 0);
  setOn(adjustText_f, parsedTag.opt.adjustMode != quox::text_fit::kNone);
}

std::string BarcodeQUOX5_SerialBCViewController::stepText() const {
  return stepData ? cutUTF8(stepData->stringValue(), kMaxStepBytes) : std::string();
}

// Stores the chosen mode first, then sets the controls. Going back to the serial array enables
// everything at once, so the controller is asked to redraw the assignment state afterwards.
void BarcodeQUOX5_SerialBCViewController::modeSWAction(ui::Control*) {
  killFocus();
  if (!fKumihan || !modeSW) return;
  const long column = modeSW->selectedRow();
  fKumihan->set_modeSW(ai_int16(column));
  setEnabledSeiralModeItems(column == 0);
  if (column == 0) fKumihan->redrawAssignState();
}

// Serves both the field and the stepper. The number is written back to both, so the one that did
// not send the action does not keep an old value.
void BarcodeQUOX5_SerialBCViewController::totalCountAction(ui::Control* sender) {
  if (!fKumihan || !sender) return;
  long value = sender->integerValue();
  fKumihan->set_totalCount(value);
  Utils::storeLongValue(value, totalCount, totalCountStepper);
}

// Makes a step text out of the start data: changeData rewrites the local copy in place, and only
// the step view receives it. The start data stays as it was, and nothing is assigned until the
// assign button is pressed.
void BarcodeQUOX5_SerialBCViewController::templateBtnAction(ui::Control*) {
  killFocus();
  std::string text = startData ? cutUTF8(startData->stringValue(), kMaxStepBytes) : std::string();
  SerialBCCtrlr::changeData(text);
  if (stepData) stepData->setString(text);
}

void BarcodeQUOX5_SerialBCViewController::stepDataCounterAction(ui::Control* sender) {
  if (!sender) return;
  const double now = sender->doubleValue();
  // Only the direction of the click matters, not the stepper's value. From 0 to 1 counts up and
  // from 1 back to 0 counts down; an unchanged value counts as up.
  const bool down = now < gPrevStepCounterValue;
  gPrevStepCounterValue = now;
  std::string step = stepText();
  // Changes the step text by one code number, in place. The stepper holds no copy of the step, so
  // text typed by hand is picked up at the next click.
  quox::addDeltaToCodeNum(step, "1", down);
  if (stepData) stepData->setString(step);
}

// Previews the role in the controls only. The assignment itself is written by setAssignBtnAction,
// so choosing an entry leaves the artwork untouched.
void BarcodeQUOX5_SerialBCViewController::assignRolePopAction(ui::Control*) {
  killFocus();
  if (!fKumihan || !assignRolePop) return;
  const ai_int16 role = fKumihan->getAssignRole(ai_int16(assignRolePop->indexOfSelectedItem()));
  hide(startData, role > 0);
  hide(stepData, role > 0);
  enable(templateBtn, role <= 0);
  enable(stepDataCounter, role <= 0);
}

void BarcodeQUOX5_SerialBCViewController::setAssignBtnAction(ui::Control*) {
  killFocus();
  if (!fKumihan || !assignRolePop) return;
  // A local string gives setAssignB a writable buffer that lives until the call returns. An empty
  // step is still a valid pointer, which keeps it distinct from the null used for a reset.
  std::string step = stepText();
  const ai_int16 index = ai_int16(assignRolePop->indexOfSelectedItem());
  quox::assignedRoleAlert(fKumihan->getAssignRole(index));
  fKumihan->setAssignB(step.data(), index, isOn(adjustText_f));
}

void BarcodeQUOX5_SerialBCViewController::resetAssignBtnAction(ui::Control*) {
  killFocus();
  // A null step with index -1 is the request to remove the assignment, as opposed to the menu
  // index that setAssignBtnAction passes.
  if (fKumihan) fKumihan->setAssignB(nullptr, -1, 0);
}

void BarcodeQUOX5_SerialBCViewController::remainAssign_fAction(ui::Control* sender) {
  killFocus();
  if (fKumihan) fKumihan->set_remainAssign_f(isOn(dynamic_cast<ui::Button*>(sender)));
}

void BarcodeQUOX5_SerialBCViewController::serialSkewersAction(ui::Control* sender) {
  auto* box = dynamic_cast<ui::Button*>(sender);
  // The question is asked only when the box is being switched on. On refusal the box is cleared
  // and skewers_fAction is not called, so the stored setting stays as it was.
  if (isOn(box) && !sAIUser->YesNoAlert(panelMessage(PanelMessage::SerialSkewerQuestion))) {
    setOn(box, false);
    return;
  }
  skewers_fAction(sender);
  enable(onePageBtn, !isOn(box));
}

// Common gate of the run buttons. When it returns true, fKumihan is not null, which is why the
// callers use it without a test. A failed selection check leaves pendingRunKind as it was.
bool BarcodeQUOX5_SerialBCViewController::startRun(ai_int16 kind) {
  killFocus();
  if (!fKumihan || fKumihan->checkSelectedObject() != kNoErr) return false;
  if (SerialBCCtrlr* c = serialCtrlr()) c->pendingRunKind = kind;
  return true;
}

// The mode decides the run: the duplicate array goes through GoMatrixDup, the serial array through
// GoKumihan. One page needs no page limit, so null is passed where the multi-page runs pass
// maxPageCount.
void BarcodeQUOX5_SerialBCViewController::onePageBtnAction(ui::Control*) {
  if (!startRun(1)) return;
  if (!serialArray())
    fKumihan->GoMatrixDup();
  else
    fKumihan->GoKumihan(1, false, nullptr, false);
}

void BarcodeQUOX5_SerialBCViewController::addingPagesBtnAction(ui::Control*) {
  if (!startRun(2)) return;
  quox::_Params_Lay_* lay = fKumihan->arrangement();
  fKumihan->GoKumihan(2, false, lay ? &lay->maxPageCount : nullptr, false);
}

void BarcodeQUOX5_SerialBCViewController::savePagesBtnAction(ui::Control*) {
  if (!startRun(3)) return;
  quox::_Params_Lay_* lay = fKumihan->arrangement();
  // The outline guide is no part of the saved pages: it goes before the batch and
  // comes back after it.
  ui::Button* outline = lay && lay->multiLayout_f && drawOutline_f2 ? drawOutline_f2 : drawOutline_f;
  // Decided once, before the box is touched, because the restore after the batch needs the earlier
  // state. Without an arrangement or an outline box the batch runs with no switching.
  const bool guide = lay && lay->drawOutline_f && outline;
  if (guide) {
    setOn(outline, false);
    // Setting the box is not enough: its action has to run so that the guide itself follows the
    // new state.
    outline->sendAction();
  }
  fKumihan->GoKumihan(3, false, lay ? &lay->maxPageCount : nullptr, false);
  // Runs whatever the outcome of the batch, since the result of GoKumihan is not consulted. The
  // box is therefore switched back on after an unsuccessful run too.
  if (guide) {
    setOn(outline, true);
    outline->sendAction();
  }
}

void BarcodeQUOX5_SerialBCViewController::printPagesBtnAction(ui::Control*) {
  if (!startRun(3)) return;
  quox::_Params_Lay_* lay = fKumihan->arrangement();
  // Printing uses the same run kind 3 as saving; the second argument, true here and false there,
  // tells them apart.
  fKumihan->GoKumihan(3, true, lay ? &lay->maxPageCount : nullptr, false);
}

void BarcodeQUOX5_SerialBCViewController::artboardNameTipsAction(ui::Control*) {
  ai_uint32 flags = 0;
  // With the Option key held, the button shows the artboard name instead of the tips. If the
  // modifier keys cannot be read, the tips are shown.
  if (sAIRuntime && sAIRuntime->GetCurrentModifierFlags(flags) == kNoErr && (flags & kModifierOption)) {
    if (fKumihan) fKumihan->showArtboardName();
    return;
  }
  sAIUser->MessageAlert(panelMessage(PanelMessage::SerialArtboardNameTips));
}

void BarcodeQUOX5_SerialBCViewController::fileNameTipsAction(ui::Control*) {
  sAIUser->MessageAlert(panelMessage(PanelMessage::SerialFileNameTips));
}
