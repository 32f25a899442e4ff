// The record-layout page: its own controls, the assignment of a record-list row,
// the display of the selection's assignment and the run buttons.
#include "merge/panel/layout_view.h"

#include <climits>

#include "foundation/host_glue.h"
#include "host/sdk/AIUser.h"
#include "merge/engine/assign_objects.h"
#include "merge/panel/layout_ctrlr.h"
#include "merge/panel/panel_messages.h"
#include "shell/ui_utils.h"

using quox::panelMessage;
using quox::PanelMessage;

namespace {

using Utils = QUOX5_ZLMUIUtils;

// Connects the controls of the record-layout page with its controller. buildControls creates them
// and awakeFromNib then wires them and loads the stored values, so it needs the controls to exist
// already. User actions pass through fKumihan, while sendParameters and sendSelectedStatusToUI
// bring the arrangement and the selection's assignment back to the page. The run buttons share one
// handler that checks the record numbers, starts the run and refreshes the record list.
// Page-number roles take no field, so the table is disabled for them in several places.
constexpr double kUnbounded = 1.7976931348623158e307;

bool isPageNumberRole(short role) { return role == quox::kRolePageNum || role == quox::kRolePageNumMirror; }
// A missing box counts as off, so optional boxes can be passed without a test.
bool on(const ui::Button* b) { return b && b->state() != 0; }

}  // namespace

LayoutCtrlr* BarcodeQUOX5_LayoutViewController::layout() const { return dynamic_cast<LayoutCtrlr*>(fKumihan); }

void BarcodeQUOX5_LayoutViewController::buildControls() {
  BarcodeQUOX5_KumihanViewController::buildControls();
  stopRecNum_f = addCheck("stopRecNum_f", "停止レコード");
  stopRecNum = addField("stopRecNum");
  stopRecNumStepper = addStepper("stopRecNumStepper");
  resetStartRecNum_f = addCheck("resetStartRecNum_f", "毎回同じレコードから開始");
  remainAssign_f = addCheck("remainAssign_f", "割り当てを残す");
  oneRecordBtn = addButton("oneRecordBtn", "1レコード");
  onePageBtn = addButton("onePageBtn", "1ページ");
  addingPagesBtn = addButton("addingPagesBtn", "ページ追加");
  savePagesBtn = addButton("savePagesBtn", "全ページ保存");
  printPagesBtn = addButton("printPagesBtn", "全ページ印刷");
  artboardNameTips = addButton("artboardNameTips", "?");
  fileNameTips = addButton("fileNameTips", "?");
}

void BarcodeQUOX5_LayoutViewController::awakeFromNib() {
  BarcodeQUOX5_KumihanViewController::awakeFromNib();
  stopRecNum_f->setAction([this](ui::Control* s) { stopRecNum_fAction(s); });
  stopRecNum->setAction([this](ui::Control* s) { stopRecNumAction(s); });
  // Field and stepper share one action, which writes the accepted value to both and so keeps them
  // equal.
  stopRecNumStepper->setAction([this](ui::Control* s) { stopRecNumAction(s); });
  resetStartRecNum_f->setAction([this](ui::Control* s) { resetStartRecNum_fAction(s); });
  remainAssign_f->setAction([this](ui::Control* s) { remainAssign_fAction(s); });
  const std::pair<ui::Button*, RunButton> runs[] = {{oneRecordBtn, kOneRecord}, {onePageBtn, kOnePage},
                                                    {addingPagesBtn, kAddingPages}, {savePagesBtn, kSavePages},
                                                    {printPagesBtn, kPrintPages}};
  // The init-capture gives each button its own copy of the kind; before C++20 a structured binding
  // cannot be captured by name.
  for (const auto& [button, kind] : runs) button->setAction([this, kind = kind](ui::Control*) { runButtonAction(kind); });
  artboardNameTips->setAction([this](ui::Control* s) { artboardNameTipsAction(s); });
  fileNameTips->setAction([this](ui::Control* s) { fileNameTipsAction(s); });
  if (assignRolePop) assignRolePop->setAction([this](ui::Control* s) { assignRolePopAction(s); });
  if (setAssignBtn) setAssignBtn->setAction([this](ui::Control* s) { setAssignBtnAction(s); });
  if (resetAssignBtn) resetAssignBtn->setAction([this](ui::Control* s) { resetAssignBtnAction(s); });
  // Both boxes go through the layout version, which may ask the user before it calls the common
  // skewers_fAction.
  for (ui::Button* box : {skewers_f, skewers_f2})
    if (box) box->setAction([this](ui::Control* s) { layoutSkewers_fAction(s); });
  if (table) {
    table->doubleAction = [this](ui::Control* s) { doubleAction(s); };
    // Several rows can be selected, yet an assignment uses just one, the last of selectedRows().
    table->setAllowsMultipleSelection(true);
  }
  // The range is so wide that the steppers set no practical limit; for the stop record,
  // set_stopRecNum does the limiting.
  for (ui::Stepper* s : {hrzUSizeStepper, vrtUSizeStepper, hrzGapStepper, vrtGapStepper, hrzCountStepper,
                         vrtCountStepper, hrzSpanStepper, vrtSpanStepper, pageNumStepper, stopRecNumStepper})
    if (s) Utils::validateStepper(s, -kUnbounded / 10, kUnbounded / 10, 1);
  if (separatorKind) separatorKind->selectItemAtIndex(g->separatorKind);
  stopRecNum_f->setState(g->stopRecNum_f ? 1 : 0);
  Utils::storeLongValue(long(g->stopRecNum), stopRecNum, stopRecNumStepper);
  stopRecNum->setEnabled(g->stopRecNum_f != 0);
  stopRecNumStepper->setEnabled(g->stopRecNum_f != 0);
  startLoopView = hrzUSize;
  endLoopView = pageNum;
}

void BarcodeQUOX5_LayoutViewController::sendParameters(bool updateGuide) {
  BarcodeQUOX5_KumihanViewController::sendParameters(updateGuide);
  // Without an arrangement only the base class's part of the page is updated.
  const quox::_Params_Lay_* lay = fKumihan ? fKumihan->arrangement() : nullptr;
  if (!lay) return;
  resetStartRecNum_f->setState(lay->resetStartRecNum_f ? 1 : 0);
  remainAssign_f->setState(lay->remainAssign_f ? 1 : 0);
  // The one-page button is off while skewers_f is set; layoutSkewers_fAction keeps the same rule
  // when the box is clicked.
  onePageBtn->setEnabled(!lay->skewers_f);
}

// Only the controls change here. A page-number tag is written without the duplicate option, so its
// box is disabled along with the table.
void BarcodeQUOX5_LayoutViewController::enableForRole(short role) {
  if (table) table->setEnabled(!isPageNumberRole(role));
  if (dupTemplateForNullField_f) dupTemplateForNullField_f->setEnabled(!isPageNumberRole(role));
}

void BarcodeQUOX5_LayoutViewController::sendSelectedStatusToUI(short fieldIndex, const std::string& text, bool valid,
                                                               const quox::LayoutSpec& parsedTag) {
  // Objects with different roles arrive as kRoleNone, which maps to index 0, so the pop-up then
  // shows the data entry.
  const short index = fKumihan ? fKumihan->getAssignRoleUIIndex(parsedTag.role) : 0;
  if (table) {
    // Field 3 arrives as row 2. The -2 for no field, or a field beyond the current file's rows,
    // clears the selection.
    if (fieldIndex >= 0 && fieldIndex < table->rowCount()) {
      table->deselectAll();
      table->selectRow(fieldIndex);
    } else {
      table->deselectAll();
    }
  }
  if (assignInfo) assignInfo->setString(text);
  if (assignRolePop && index >= 0) assignRolePop->selectItemAtIndex(index);
  // valid is false when no object took part in the reading, and then there is nothing to assign or
  // reset.
  for (ui::Control* c : std::initializer_list<ui::Control*>{setAssignBtn, resetAssignBtn, assignRolePop})
    if (c) c->setEnabled(valid);
  if (table) table->setEnabled(!isPageNumberRole(parsedTag.role));
  if (adjustText_f) adjustText_f->setState(parsedTag.opt.adjustMode != quox::text_fit::kNone ? 1 : 0);
  if (dupTemplateForNullField_f) {
    dupTemplateForNullField_f->setState(parsedTag.dupTemplateForNullField ? 1 : 0);
    dupTemplateForNullField_f->setEnabled(!isPageNumberRole(parsedTag.role));
  }
}

void BarcodeQUOX5_LayoutViewController::stopRecNum_fAction(ui::Control* sender) {
  killFocus();
  const bool state = on(static_cast<ui::Button*>(sender));
  fKumihan->set_stopRecNum_f(state);
  stopRecNum->setEnabled(state);
  stopRecNumStepper->setEnabled(state);
}

void BarcodeQUOX5_LayoutViewController::stopRecNumAction(ui::Control* sender) {
  killFocus();
  long value = sender->integerValue();
  // The setter changes value in place: a typed 0 becomes 1, and that 1 is what the field and
  // stepper show.
  fKumihan->set_stopRecNum(value);
  Utils::storeLongValue(value, stopRecNum, stopRecNumStepper);
}

void BarcodeQUOX5_LayoutViewController::resetStartRecNum_fAction(ui::Control* sender) {
  killFocus();
  fKumihan->set_resetStartRecNum_f(on(static_cast<ui::Button*>(sender)));
}

void BarcodeQUOX5_LayoutViewController::remainAssign_fAction(ui::Control* sender) {
  killFocus();
  fKumihan->set_remainAssign_f(on(static_cast<ui::Button*>(sender)));
}

void BarcodeQUOX5_LayoutViewController::assignRolePopAction(ui::Control*) {
  killFocus();
  // Choosing a role only adapts the page; the tags stay as they are until the assign button is
  // used.
  enableForRole(fKumihan->getAssignRole(short(assignRolePop->indexOfSelectedItem())));
}

void BarcodeQUOX5_LayoutViewController::setAssignBtnAction(ui::Control*) {
  killFocus();
  // -1 stands for no table or no selected row.
  const long fieldIndex = table && !table->selectedRows().empty() ? table->selectedRows().back() : -1;
  const short uiIndex = assignRolePop ? short(assignRolePop->indexOfSelectedItem()) : 0;
  const short role = fKumihan->getAssignRole(uiIndex);
  // A page number may go on without a row; for the other roles a missing row would be written as
  // field 0.
  if (!isPageNumberRole(role) && fieldIndex < 0) {
    sAIUser->MessageAlert(panelMessage(PanelMessage::ChooseField));
    return;
  }
  quox::assignedRoleAlert(role);
  fKumihan->setAssignA(fieldIndex, uiIndex, on(adjustText_f), on(dupTemplateForNullField_f));
}

void BarcodeQUOX5_LayoutViewController::doubleAction(ui::Control* sender) { setAssignBtnAction(sender); }

void BarcodeQUOX5_LayoutViewController::resetAssignBtnAction(ui::Control*) {
  killFocus();
  // The index -1 becomes kRoleNone in getAssignRole, and that negative role makes
  // writeAssignments_Lay remove the key. The field index is not used on that path.
  fKumihan->setAssignA(-1, -1, false, false);
}

void BarcodeQUOX5_LayoutViewController::layoutSkewers_fAction(ui::Control* sender) {
  auto* box = static_cast<ui::Button*>(sender);
  // The question comes only when switching on. A No puts the box back and returns before
  // skewers_fAction, so the setting is not passed on.
  if (on(box) && !sAIUser->YesNoAlert(panelMessage(PanelMessage::LayoutSkewerQuestion))) {
    box->setState(0);
    return;
  }
  skewers_fAction(sender);
  onePageBtn->setEnabled(!on(box));
}

// With multiLayout_f set the second outline box is the one in use; without an arrangement the
// first is taken.
ui::Button* BarcodeQUOX5_LayoutViewController::outlineBoxInUse() const {
  const quox::_Params_Lay_* lay = fKumihan ? fKumihan->arrangement() : nullptr;
  return lay && lay->multiLayout_f ? drawOutline_f2 : drawOutline_f;
}

void BarcodeQUOX5_LayoutViewController::runButtonAction(RunButton button) {
  killFocus();
  // Reset before the checks, so a run refused by them leaves kNoErr and not the status of the run
  // before.
  lastRunStatus = kNoErr;
  if (fKumihan->checkSelectedObject()) return;
  // Start 5 with stop 3 is refused; equal numbers pass.
  if (g->stopRecNum_f && g->stopRecNum < g->startRecNum) {
    sAIUser->MessageAlert(panelMessage(PanelMessage::CheckRecordNumbers));
    return;
  }
  quox::_Params_Lay_* lay = fKumihan->arrangement();
  const bool batch = button == kSavePages || button == kPrintPages;
  // Saving and printing share kind 3, and the print flag given to GoKumihan tells them apart.
  const short kind = batch ? 3 : short(button);
  // The outline guide is not saved into the batch files: off for the run, back after.
  ui::Button* outline = button == kSavePages && lay && lay->drawOutline_f ? outlineBoxInUse() : nullptr;
  // setState alone changes the box; sendAction passes the change on as a click would. The pointer
  // is kept, so the same box is switched on again afterwards.
  if (outline) {
    outline->setState(0);
    outline->sendAction();
  }
  // The page limit is handed over only for added artboards and batches; the single-record and
  // one-page runs get null.
  int16_t* maxPages = kind >= 2 && lay ? &lay->maxPageCount : nullptr;
  lastRunStatus = fKumihan->GoKumihan(kind, button == kPrintPages, maxPages, lay ? lay->resetStartRecNum_f : 0);
  // A run may have moved startRecNum, so the list is refreshed whatever the status. The outline
  // below is likewise restored after a failed run.
  updateRecordItems(long(g->startRecNum));
  if (outline) {
    outline->setState(1);
    outline->sendAction();
  }
  // No "save" afterwards: the batch writes its own files and leaves the template unsaved.
}

void BarcodeQUOX5_LayoutViewController::artboardNameTipsAction(ui::Control*) {
  // With Option held the button shows the artboard name itself instead of the help text.
  if (cZLMUIUtils::isOptionKeyPressed()) {
    fKumihan->showArtboardName();
    return;
  }
  sAIUser->MessageAlert(panelMessage(PanelMessage::LayoutArtboardNameTips));
}

void BarcodeQUOX5_LayoutViewController::fileNameTipsAction(ui::Control*) {
  sAIUser->MessageAlert(panelMessage(PanelMessage::LayoutFileNameTips));
}
