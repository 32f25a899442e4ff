// The batch-save dialog and its window controller.
#include "merge/panel/batch_dialog.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/quox_globals.h"
#include "merge/engine/batch_names.h"
#include "shell/ui_utils.h"

using namespace quox::dialog;

namespace {

// Steppers run unbounded; the actions bound the values.
constexpr double kStepperLimit = 1.7976931348623158e308 / 10;

// A typed number brought into [lo, hi] before it becomes an integer (a huge or
// non-numeric entry cannot overflow the conversion).
int64_t clampedInteger(const ui::Control* sender, int64_t lo, int64_t hi) {
  const double v = sender ? sender->doubleValue() : 0;
  if (std::isnan(v) || v < double(lo)) return lo;
  if (v > double(hi)) return hi;
  return static_cast<int64_t>(v);
}

}  // namespace

BarcodeQUOX5_BatchDialogController::BarcodeQUOX5_BatchDialogController(quox::_BatchData_* data) : data_(data) {
  loadWindow();
  windowDidLoad();
}

void BarcodeQUOX5_BatchDialogController::loadWindow() {
  window_ = std::make_unique<ui::Window>(ui::Rect{0, 0, 480, 520});
  ui::View* c = window_->contentView();
  figures.build(c);
  maxArtboardCount = addLabel(c, "maxArtboardCount", {160, 126, 200, 18});
  fileTotalNum = addLabel(c, "fileTotalNum", {160, 148, 200, 18});
  ignoreTextAdjust_f = addButton(c, ui::ButtonKind::CheckBox, "ignoreTextAdjust_f", "文字幅自動調整をしない",
                                 {20, 172, 300, 18});
  filePath = c->add<ui::TextView>();
  filePath->setIdentifier("filePath");
  filePath->setFrame({20, 196, 440, 48});
  whichSaveName = c->add<ui::RadioMatrix>();
  whichSaveName->setIdentifier("whichSaveName");
  whichSaveName->setFrame({20, 252, 440, 20});
  whichSaveName->addItems({"テンプレートのファイル名", "データのフィールド"});
  fieldNum = c->add<ui::TextField>();
  fieldNum->setIdentifier("fieldNum");
  fieldNum->setFrame({360, 276, 60, 22});
  fieldNumStepper = c->add<ui::Stepper>();
  fieldNumStepper->setIdentifier("fieldNumStepper");
  fieldNumStepper->setFrame({422, 276, 16, 22});
  wayToNum = c->add<ui::RadioMatrix>();
  wayToNum->setIdentifier("wayToNum");
  wayToNum->setFrame({20, 304, 300, 88});
  wayToNum->addItems({"番号 + ファイル名", "ファイル名 + 番号", "ファイル名の数字を番号に置換", "[NNN] に番号を挿入"});
  wayToNum2 = c->add<ui::RadioMatrix>();
  wayToNum2->setIdentifier("wayToNum2");
  wayToNum2->setFrame({20, 304, 300, 44});
  wayToNum2->addItems({"番号 + フィールドの値", "フィールドの値のみ"});
  startNumLabel = addLabel(c, "startNumLabel", {20, 400, 100, 18}, "開始番号:");
  startNum = c->add<ui::TextField>();
  startNum->setIdentifier("startNum");
  startNum->setFrame({120, 400, 100, 22});
  startNumStepper = c->add<ui::Stepper>();
  startNumStepper->setIdentifier("startNumStepper");
  startNumStepper->setFrame({222, 400, 16, 22});
  digitNumLabel = addLabel(c, "digitNumLabel", {250, 400, 60, 18}, "桁数:");
  digitNum = c->add<ui::PopUpButton>();
  digitNum->setIdentifier("digitNum");
  digitNum->setFrame({310, 400, 120, 22});
  digitNum->addItem("なりゆき");
  for (int width = 2; width <= kDigitNumItems; ++width) digitNum->addItem(std::to_string(width) + " 桁");
  cancelBtn = addButton(c, ui::ButtonKind::Push, "cancelBtn", "キャンセル", {280, 476, 90, 24});
  okBtn = addButton(c, ui::ButtonKind::Push, "okBtn", "OK", {380, 476, 80, 24});

  whichSaveName->setAction([this](ui::Control*) { whichSaveNameAction(); });
  for (ui::Control* f : {static_cast<ui::Control*>(fieldNum), static_cast<ui::Control*>(fieldNumStepper)})
    f->setAction([this](ui::Control* sender) { fieldNumAction(sender); });
  wayToNum->setAction([this](ui::Control*) { wayToNumAction(); });
  wayToNum2->setAction([this](ui::Control*) { wayToNum2Action(); });
  for (ui::Control* f : {static_cast<ui::Control*>(startNum), static_cast<ui::Control*>(startNumStepper)})
    f->setAction([this](ui::Control* sender) { startNumAction(sender); });
  digitNum->setAction([this](ui::Control*) { digitNumAction(); });
  ignoreTextAdjust_f->setAction([this](ui::Control*) { ignoreTextAdjust_fAction(); });
  okBtn->setAction([this](ui::Control*) { okBtnAction(); });
  cancelBtn->setAction([this](ui::Control*) { cancelBtnAction(); });
}

void BarcodeQUOX5_BatchDialogController::windowDidLoad() {
  QUOX5_ZLMUIUtils::validateStepper(fieldNumStepper, -kStepperLimit, kStepperLimit, 1);
  QUOX5_ZLMUIUtils::validateStepper(startNumStepper, -kStepperLimit, kStepperLimit, 1);
  quox::_BatchData_& d = *data_;
  figures.show(d, g ? g->assignTagKey : nullptr);
  const int64_t pagesPerFile = std::max<int64_t>(1, d.maxPageCount);
  if (d.artboardCount >= 2) {
    // The document's own artboards make each page: nothing is added.
    maxArtboardCount->setStringValue("(" + longText(d.artboardCount) + ") 追加なし");
    figures.pageTotalNum->setStringValue("(" + longText(d.artboardCount) + ") x " + longText(d.pageTotalNum));
  } else {
    maxArtboardCount->setStringValue(longText(pagesPerFile));
    figures.pageTotalNum->setStringValue(longText(d.pageTotalNum));
  }
  const int64_t files = d.pageTotalNum / pagesPerFile + (d.pageTotalNum % pagesPerFile ? 1 : 0);
  fileTotalNum->setStringValue(longText(files));
  ignoreTextAdjust_f->setState(g && g->ignoreTextAdjust_f ? 1 : 0);
  whichSaveName->selectCellAtRow(d.whichSaveName);
  QUOX5_ZLMUIUtils::storeLongValue(static_cast<long>(d.fieldNum), fieldNum, fieldNumStepper);
  updateFilePath(data_);
  switchWayToNumOpt(data_);
  QUOX5_ZLMUIUtils::storeLongValue(static_cast<long>(d.startNum), startNum, startNumStepper);
  selectDigitItem();
  d.print_f = 0;
  d.printDialog_f = 0;
}

void BarcodeQUOX5_BatchDialogController::selectDigitItem() { digitNum->selectItemAtIndex(data_->digitNum - 1); }

void BarcodeQUOX5_BatchDialogController::switchWayToNumOpt(quox::_BatchData_* data) {
  const bool fromField = data->whichSaveName != quox::kNameFromTemplate;
  fieldNum->setEnabled(fromField);
  fieldNumStepper->setEnabled(fromField);
  wayToNum->setHidden(fromField);
  wayToNum2->setHidden(!fromField);
  if (fromField) {
    wayToNum2->selectCellAtRow(data->wayToNum2);
    updateDigitItems2(data->wayToNum2);
  } else {
    wayToNum->selectCellAtRow(data->wayToNum);
    updateDigitItems(data->wayToNum);
  }
}

void BarcodeQUOX5_BatchDialogController::updateDigitItems(long way) {
  QUOX5_ZLMUIUtils::setEnabledLabel(startNumLabel, true);
  startNum->setEnabled(true);
  startNumStepper->setEnabled(true);
  // A number written into the name's digits or its "[NNN]" field takes their width.
  const bool width = way == quox::kNumberBefore || way == quox::kNumberAfter;
  QUOX5_ZLMUIUtils::setEnabledLabel(digitNumLabel, width);
  digitNum->setEnabled(width);
}

void BarcodeQUOX5_BatchDialogController::updateDigitItems2(long way) {
  const bool numbered = way == quox::kFieldNumberBefore;
  QUOX5_ZLMUIUtils::setEnabledLabel(startNumLabel, numbered);
  startNum->setEnabled(numbered);
  startNumStepper->setEnabled(numbered);
  QUOX5_ZLMUIUtils::setEnabledLabel(digitNumLabel, numbered);
  digitNum->setEnabled(numbered);
}

void BarcodeQUOX5_BatchDialogController::updateFilePath(quox::_BatchData_* data) {
  // A failure leaves the path built last (the name builder tells its own numbering failure).
  quox::UpdateFilePathNumbering_Batch(*data, false);
  filePath->setString(data->outputPath);
}

void BarcodeQUOX5_BatchDialogController::whichSaveNameAction() {
  data_->whichSaveName = static_cast<int16_t>(std::clamp<long>(whichSaveName->indexOfSelectedItem(), 0, 1));
  updateFilePath(data_);
  switchWayToNumOpt(data_);
}

void BarcodeQUOX5_BatchDialogController::fieldNumAction(ui::Control* sender) {
  data_->fieldNum = clampedInteger(sender, 1, 32767);
  updateFilePath(data_);
  switchWayToNumOpt(data_);
  QUOX5_ZLMUIUtils::storeLongValue(static_cast<long>(data_->fieldNum), fieldNum, fieldNumStepper);
}

void BarcodeQUOX5_BatchDialogController::wayToNumAction() {
  data_->wayToNum = static_cast<int16_t>(std::clamp<long>(wayToNum->selectedRow(), 0, 3));
  updateFilePath(data_);
  updateDigitItems(data_->wayToNum);
}

void BarcodeQUOX5_BatchDialogController::wayToNum2Action() {
  data_->wayToNum2 = static_cast<int16_t>(std::clamp<long>(wayToNum2->selectedRow(), 0, 1));
  updateFilePath(data_);
  updateDigitItems2(data_->wayToNum2);
}

void BarcodeQUOX5_BatchDialogController::startNumAction(ui::Control* sender) {
  data_->startNum = clampedInteger(sender, 0, 2147483647);
  QUOX5_ZLMUIUtils::storeLongValue(static_cast<long>(data_->startNum), startNum, startNumStepper);
  updateFilePath(data_);
  selectDigitItem();  // the name builder may have widened the number
}

void BarcodeQUOX5_BatchDialogController::digitNumAction() {
  data_->digitNum = static_cast<int16_t>(std::max<long>(0, digitNum->indexOfSelectedItem()) + 1);
  updateFilePath(data_);
  selectDigitItem();
}

void BarcodeQUOX5_BatchDialogController::ignoreTextAdjust_fAction() {
  if (g) g->ignoreTextAdjust_f = ignoreTextAdjust_f->state() ? 1 : 0;
}

void BarcodeQUOX5_BatchDialogController::okBtnAction() {
  // Command held: files that cannot be written are skipped without a question.
  data_->writeCopy_f = cZLMUIUtils::isCommandKeyPressed() ? 1 : 0;
  data_->print_f = 0;
  window_->stopModal(ui::kModalResponseOK);
}

void BarcodeQUOX5_BatchDialogController::cancelBtnAction() { window_->stopModal(ui::kModalResponseCancel); }

BatchDialog::BatchDialog(quox::_BatchData_& data, const char* title, int& result)
    : controller_(std::make_unique<BarcodeQUOX5_BatchDialogController>(&data)) {
  result = runDialogWindow(*controller_->window(), title);
}

BatchDialog::~BatchDialog() = default;
