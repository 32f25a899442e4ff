// The free-import page on the headless widgets.
#include "merge/panel/one_by_one_view.h"

#include "foundation/quox_globals.h"
#include "merge/panel/kumihan_ctrlr.h"
#include "shell/ui_utils.h"

using Utils = QUOX5_ZLMUIUtils;

// Builds the free-import page and turns its controls into controller calls. Changing the separator
// or the lines per record first stores the setting through fKumihan and then asks for record 1
// again, as the reader takes both settings from the global block. A double click stores the field
// number there and starts the import. awakeFromNib sets the controls from the same block, so the
// page opens with the controller's settings.
void BarcodeQUOX5_OneByOneViewController::buildControls() {
  buildDataFile();
  // Added after the items buildDataFile made; the code below takes index 3 to be this choice.
  separatorKind->addItem("1行1フィールド");
  separatorKind->setAction([this](ui::Control* s) { oneByOneSeparatorKindAction(s); });
  rowCountLabel = addLabel("rowCountLabel", "1レコードの行数");
  rowCount = addField("rowCount");
  rowCountStepper = addStepper("rowCountStepper");
  rowCount->setAction([this](ui::Control* s) { rowCountAction(s); });
  rowCountStepper->setAction([this](ui::Control* s) { rowCountAction(s); });
  recPageNumLabel = addLabel("recPageNumLabel", kRecordNumLabel);
  buildRecordList();
  adjustText_f = addCheck("adjustText_f", "文字幅自動調整");
  adjustText_f->setAction([this](ui::Control* s) { adjustText_fAction(s); });
  buildHelp();
}

void BarcodeQUOX5_OneByOneViewController::awakeFromNib() {
  BarcodeQUOX5_KumihanViewController::awakeFromNib();
  if (table) table->doubleAction = [this](ui::Control* s) { doubleAction(s); };
  // The same range as the clamp in set_rowCount; the two have to change together.
  Utils::validateStepper(rowCountStepper, 1, 32767, 1);
  const bool lines = g && g->separatorKindO == 3;
  if (separatorKind && g) separatorKind->selectItemAtIndex(g->separatorKindO);
  if (g) Utils::storeLongValue(long(g->rowCount), rowCount, rowCountStepper);
  enabledRowCountItems(lines);
  if (recPageNumLabel) recPageNumLabel->setStringValue(lines ? kPageNumLabel : kRecordNumLabel);
  startLoopView = nullptr;
  endLoopView = pageNum;
}

// The lines per record matter just for line-per-field data, so label, field and stepper are
// switched together.
void BarcodeQUOX5_OneByOneViewController::enabledRowCountItems(bool enabled) {
  Utils::setEnabledLabel(rowCountLabel, enabled);
  if (rowCount) rowCount->setEnabled(enabled);
  if (rowCountStepper) rowCountStepper->setEnabled(enabled);
}

void BarcodeQUOX5_OneByOneViewController::oneByOneSeparatorKindAction(ui::Control*) {
  killFocus();
  if (!fKumihan || !separatorKind) return;
  const long index = separatorKind->indexOfSelectedItem();
  fKumihan->set_separatorKind(ai_int16(index));
  enabledRowCountItems(index == 3);
  // Another separator divides the file into other records, so the old number has no meaning and
  // browsing restarts at 1.
  updateRecordItems(1);
  if (recPageNumLabel) recPageNumLabel->setStringValue(index == 3 ? kPageNumLabel : kRecordNumLabel);
}

void BarcodeQUOX5_OneByOneViewController::rowCountAction(ui::Control* sender) {
  if (!fKumihan || !sender || !g) return;
  long value = sender->integerValue();
  // Field and stepper share this action; an unchanged value must not send the user back to record
  // 1.
  if (value == g->rowCount) return;
  fKumihan->set_rowCount(value);
  // set_rowCount may have changed value, so a typed 0 is shown as 1 in both controls.
  Utils::storeLongValue(value, rowCount, rowCountStepper);
  updateRecordItems(1);
}

void BarcodeQUOX5_OneByOneViewController::doubleAction(ui::Control* sender) {
  auto* list = dynamic_cast<ui::TableView*>(sender);
  if (!fKumihan || !g || !list) return;
  // Fields count from 1 and rows from 0, so the first row gives 1. It is stored before GoKumihan,
  // whose arguments do not carry the row.
  g->oneByOneFieldIndex = list->selectedRow() + 1;
  fKumihan->GoKumihan(0, false, nullptr, false);
}
