// The scattered-record page on the headless widgets.
#include "merge/panel/page_view.h"

#include "foundation/quox_globals.h"
#include "host/sdk/AIUser.h"
#include "merge/panel/kumihan_ctrlr.h"
#include "merge/panel/panel_messages.h"

using quox::panelMessage;
using quox::PanelMessage;


// Builds the scattered-record page and turns its buttons into calls on fKumihan. Assigning,
// removing and renumbering all go through setAssignA, told apart by the command number 1, 0 or 2,
// and the import button calls GoKumihan. In the other direction sendSelectedStatusToUI puts the
// state of the selected objects into the list, the info text and the check boxes. The handlers
// call killFocus before anything else.
void BarcodeQUOX5_PageViewController::buildControls() {
  buildDataFile();
  buildRecordList();
  buildOptions();
  assignInfoLabel = addLabel("assignInfoLabel", "割り当て情報");
  ui::View* parent = container_ ? container_ : root_.get();
  assignInfo = parent->add<ui::TextView>(ui::Rect{8, nextY_, 240, 40});
  // The info box is 40 high; advancing by 44 leaves a gap of 4 below it.
  nextY_ += 44;
  assignInfo->setIdentifier("assignInfo");
  // Display only: its text is set by sendSelectedStatusToUI.
  assignInfo->setEnabled(false);
  setAssignBtn = addButton("setAssignBtn", "割り当て");
  setAssignBtn->setAction([this](ui::Control* s) { setAssignBtnAction(s); });
  resetAssignBtn = addButton("resetAssignBtn", "解除");
  resetAssignBtn->setAction([this](ui::Control* s) { resetAssignBtnAction(s); });
  reassignRecNumBtn = addButton("reassignRecNumBtn", "レコード番号を再割り当て");
  reassignRecNumBtn->setAction([this](ui::Control* s) { reassignRecNumBtnAction(s); });
  importPageBtn = addButton("importPageBtn", "取り込み");
  importPageBtn->setAction([this](ui::Control* s) { importPageBtnAction(s); });
  buildHelp();
}

void BarcodeQUOX5_PageViewController::awakeFromNib() {
  BarcodeQUOX5_KumihanViewController::awakeFromNib();
  if (table) {
    table->doubleAction = [this](ui::Control* s) { doubleAction(s); };
    table->setAllowsMultipleSelection(true);
  }
  // This mode keeps its own separator setting, the field requestFromPage reads for a scattered
  // run; the stored value serves directly as the item index.
  if (separatorKind && g) separatorKind->selectItemAtIndex(g->separatorKindP);
  startLoopView = nullptr;
  endLoopView = pageNum;
}

void BarcodeQUOX5_PageViewController::sendSelectedStatusToUI(long fieldIndex, const std::string& text,
                                                             bool validSel_f, const quox::LayoutSpec& parsedTag) {
  if (table) {
    table->deselectAll();
    // An index of -1 or one past the shown rows leaves the list with nothing selected.
    if (fieldIndex >= 0 && fieldIndex < table->rowCount()) table->selectRow(fieldIndex);
  }
  if (assignInfo) assignInfo->setString(text);
  if (setAssignBtn) setAssignBtn->setEnabled(validSel_f);
  if (resetAssignBtn) resetAssignBtn->setEnabled(validSel_f);
  if (adjustText_f) adjustText_f->setState(parsedTag.opt.adjustMode != quox::text_fit::kNone ? 1 : 0);
  if (dupTemplateForNullField_f) dupTemplateForNullField_f->setState(parsedTag.dupTemplateForNullField ? 1 : 0);
}

void BarcodeQUOX5_PageViewController::setAssignBtnAction(ui::Control*) {
  killFocus();
  if (!fKumihan || !table) return;
  const auto& rows = table->selectedRows();
  if (rows.empty()) {
    sAIUser->MessageAlert(panelMessage(PanelMessage::ChooseField));
    return;
  }
  // Several rows may be selected, but the last entry of selectedRows alone is assigned. Rows count
  // from 0, so row 2 stands for field 3.
  fKumihan->setAssignA(rows.back(), 1, isOn(adjustText_f), isOn(dupTemplateForNullField_f));
}

// A double click takes the same path as the button, including the alert when no row is selected.
void BarcodeQUOX5_PageViewController::doubleAction(ui::Control* sender) { setAssignBtnAction(sender); }

void BarcodeQUOX5_PageViewController::resetAssignBtnAction(ui::Control*) {
  killFocus();
  // Removal needs no field, hence the -1.
  if (fKumihan) fKumihan->setAssignA(-1, 0, 0, 0);
}

void BarcodeQUOX5_PageViewController::reassignRecNumBtnAction(ui::Control*) {
  killFocus();
  // Command 2 changes the record number and keeps the fields, so again no row has to be selected.
  if (fKumihan) fKumihan->setAssignA(-1, 2, 0, 0);
}

void BarcodeQUOX5_PageViewController::importPageBtnAction(ui::Control*) {
  killFocus();
  if (fKumihan) fKumihan->GoKumihan(1, false, nullptr, false);
}
