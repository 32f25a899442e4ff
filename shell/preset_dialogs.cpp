// The preset dialog and the import dialog on the headless widgets.
#include "shell/preset_dialogs.h"

#include <cstdio>
#include <cstring>

#include "host/sdk/AIDocument.h"
#include "host/sdk/AIPanel.h"
#include "host/sdk/AIRuntime.h"
#include "shell/controllers.h"
#include "shell/plugin.h"
#include "shell/preset_ctrlr.h"

namespace {

constexpr char kMainColumn[] = "MainCell";
constexpr size_t kTitleMaxBytes = 255;
constexpr size_t kNameFieldSize = 256;

// The name as the table shows it: a byte that does not belong to a UTF-8
// character shows as U+FFFD, so every preset keeps its row and its index.
std::string shownName(const char* name) {
  const auto* s = reinterpret_cast<const unsigned char*>(name);
  std::string out;
  for (size_t i = 0; s[i];) {
    const unsigned char c = s[i];
    const size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    bool ok = len > 0 && !(len == 2 && c < 0xC2);
    for (size_t k = 1; ok && k < len; ++k) ok = (s[i + k] & 0xC0) == 0x80;
    if (ok) {
      out.append(name + i, len);
      i += len;
    } else {
      out += "\xEF\xBF\xBD";
      ++i;
    }
  }
  return out;
}

// The decimal row index a drag of this table wrote; -1 for anything else.
long parseRowIndex(const std::string& text) {
  if (text.empty() || text.size() > 9) return -1;
  long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

ui::Button* addButton(ui::View* content, const char* id, const char* title, ui::Rect frame) {
  auto* b = content->add<ui::Button>(ui::ButtonKind::Push, title);
  b->setIdentifier(id);
  b->setFrame(frame);
  return b;
}

// The operation buttons: a square, shadowless face over a translucent white layer.
void styleOperationButton(ui::Button* b) {
  b->setBordered(false);
  b->setWantsLayer(true);
  b->setBackgroundColor({1, 1, 1, double(0.4f)});
}

}  // namespace

// ---- shared part ----

PresetListWindowController::PresetListWindowController(PresetCtrlr* preset, const char* title)
    : fPreset(preset), window_(std::make_unique<ui::Window>(ui::Rect{0, 0, 360, 420}, title)) {}

PresetListWindowController::~PresetListWindowController() {
  if (observer_) ui::NotificationCenter::shared().removeObserver(observer_);
  detachTable();
  _tableContents.reset();
}

void PresetListWindowController::attachTable() {
  table->numberOfRows = [this] { return rowCount(); };
  table->cellText = [this](long row, const std::string& column) -> std::string {
    if (column != kMainColumn) {
      std::fprintf(stderr, "preset table: unknown column %s\n", column.c_str());
      return {};
    }
    return row >= 0 && row < rowCount() ? (*_tableContents)[size_t(row)] : std::string();
  };
  table->setAllowsMultipleSelection(true);
}

void PresetListWindowController::detachTable() {
  if (!table) return;
  table->numberOfRows = nullptr;
  table->cellText = nullptr;
  table->selectionDidChange = nullptr;
  table->doubleAction = nullptr;
  table->writeRows = nullptr;
  table->validateTextDrop = nullptr;
  table->acceptTextDrop = nullptr;
}

void PresetListWindowController::sendNameList(const _PresetName_* list, ai_int16 count) {
  if (_tableContents) _tableContents->clear();
  else _tableContents.emplace();
  for (ai_int16 i = 0; list && i < count; ++i) {
    char name[sizeof list[i].name + 1] = {};
    std::memcpy(name, list[i].name, sizeof list[i].name);
    _tableContents->push_back(shownName(name));
  }
  table->reloadData();
}

std::vector<ai_int16> PresetListWindowController::selectedIndexes() const {
  std::vector<ai_int16> rows;
  for (long r : table->selectedRows()) {
    if (r < 0 || r >= rowCount()) continue;
    if (int(rows.size()) == kPresetDialogMaxRows) break;
    rows.push_back(static_cast<ai_int16>(r));
  }
  return rows;
}

void PresetListWindowController::observeAppearance() {
  observer_ = ui::NotificationCenter::shared().addObserver(
      ui::kAppearanceChangedNotification, [this](const std::string& name) { appearanceChanged(name); });
  ui::NotificationCenter::shared().post(ui::kAppearanceChangedNotification);
  appearanceChanged(ui::kAppearanceChangedNotification);
}

void PresetListWindowController::appearanceChanged(const std::string& notification) {
  if (notification != ui::kAppearanceChangedNotification || !table) return;
  AIBoolean hostLight = 1;
  if (!sAIRuntime || sAIRuntime->IsHostAppearanceLight(hostLight) || hostLight) return;
  ui::View* content = window_->contentView();
  if (!lightNSColor1) lightNSColor1 = content->backgroundColor();
  if (!lightNSColor2) lightNSColor2 = table->backgroundColor();
  if (QUOX5_ZLMUIUtils::isDarkMode()) {
    const double dark = double(0.3f);
    content->setBackgroundColor({dark, dark, dark, 1});
    table->setBackgroundColor({0.5, 0.5, 0.5, 1});
  } else {
    content->setBackgroundColor(*lightNSColor1);
    table->setBackgroundColor(*lightNSColor2);
  }
}

// ---- preset dialog ----

BarcodeQUOX5_PresetDialogController::BarcodeQUOX5_PresetDialogController(PresetCtrlr* preset)
    : PresetListWindowController(preset, "プリセット") {
  ui::View* content = window_->contentView();
  tips = content->add<ui::Label>("ドラッグで並べ替え、ダブルクリックで読み込み、Optionクリックで更新");
  tips->setIdentifier("tips");
  tips->setFrame({20, 20, 320, 20});
  auto* list = content->add<ZoLMQX5TableView>();
  list->setIdentifier("table");
  list->setFrame({20, 50, 320, 280});
  list->addColumn(kMainColumn, "プリセット名");
  table = list;
  newBtn = addButton(content, "newBtn", "新規...", {20, 340, 70, 24});
  removeBtn = addButton(content, "removeBtn", "削除", {95, 340, 70, 24});
  exportBtn = addButton(content, "exportBtn", "書き出し...", {170, 340, 80, 24});
  importBtn = addButton(content, "importBtn", "読み込み...", {255, 340, 85, 24});
  closeBtn = addButton(content, "closeBtn", "閉じる", {270, 380, 70, 24});
  newBtn->setAction([this](ui::Control*) { newBtnAction(); });
  removeBtn->setAction([this](ui::Control*) { removeBtnAction(); });
  exportBtn->setAction([this](ui::Control*) { exportBtnAction(); });
  importBtn->setAction([this](ui::Control*) { importBtnAction(); });
  closeBtn->setAction([this](ui::Control*) { closeBtnAction(); });
}

BarcodeQUOX5_PresetDialogController::~BarcodeQUOX5_PresetDialogController() {
  if (auto* list = dynamic_cast<ZoLMQX5TableView*>(table)) list->delegate = nullptr;
}

void BarcodeQUOX5_PresetDialogController::windowDidLoad() {
  _tableContents.reset();
  attachTable();
  static_cast<ZoLMQX5TableView*>(table)->delegate = this;
  table->selectionDidChange = [this](ui::TableView&) { selectionChanged(); };
  table->doubleAction = [this](ui::Control*) { doubleAction(); };
  table->writeRows = [this](const std::vector<long>& rows) { return writeRows(rows); };
  table->validateTextDrop = [this](const ui::TableView::TextDrop& d) { return validateDrop(d); };
  table->acceptTextDrop = [this](const ui::TableView::TextDrop& d) { return acceptDrop(d); };
  if (auto* owner = dynamic_cast<QUOX4PanelCtrlr*>(fPreset->parent); owner && owner->panel) {
    std::string title;
    if (!sAIPanel->GetTitle(owner->panel, title)) {
      title += " プリセット";
      char cut[kTitleMaxBytes + 1];
      quox::copyTextCut(cut, sizeof cut, title.data(), title.size());
      window_->setTitle(cut);
    }
  }
  fPreset->updateTheParentMenu_and_thePresetPanelTable(false, true);
  observeAppearance();
  for (ui::Button* b : {exportBtn, importBtn, newBtn, removeBtn}) styleOperationButton(b);
}

void BarcodeQUOX5_PresetDialogController::sendNameList(const _PresetName_* list, ai_int16 count) {
  PresetListWindowController::sendNameList(list, count);
  table->deselectAll();
  exportBtn->setEnabled(false);
  removeBtn->setEnabled(false);
}

void BarcodeQUOX5_PresetDialogController::selectionChanged() {
  const bool any = !table->selectedRows().empty();
  exportBtn->setEnabled(any);
  removeBtn->setEnabled(any);
}

void BarcodeQUOX5_PresetDialogController::refresh() {
  fPreset->updateTheParentMenu_and_thePresetPanelTable(true, true);
}

void BarcodeQUOX5_PresetDialogController::newBtnAction() {
  char name[kNameFieldSize] = {};
  if (fPreset->_addPresetData(name, sizeof name, static_cast<ai_int16>(rowCount())) == kNoErr) refresh();
}

void BarcodeQUOX5_PresetDialogController::removeBtnAction() {
  const std::vector<ai_int16> rows = selectedIndexes();
  if (fPreset->_deletePresetData(rows.data(), static_cast<ai_int16>(rows.size())) == kNoErr) refresh();
}

void BarcodeQUOX5_PresetDialogController::exportBtnAction() {
  const std::vector<ai_int16> rows = selectedIndexes();
  fPreset->_exportPresetToFile(rows.data(), static_cast<ai_int16>(rows.size()));
}

void BarcodeQUOX5_PresetDialogController::importBtnAction() {
  if (fPreset->_importPresetFromFile() == kNoErr) refresh();
}

void BarcodeQUOX5_PresetDialogController::closeBtnAction() {
  if (auto* list = dynamic_cast<ZoLMQX5TableView*>(table)) list->delegate = nullptr;
  detachTable();
  window_->stopModal(0);
}

void BarcodeQUOX5_PresetDialogController::doubleAction() {
  ai::AppContext context(gPlugin ? gPlugin->GetPluginRef() : nullptr);
  const long row = table->clickedRow();
  if (row >= 0 && row < rowCount()) fPreset->_loadPresetData(static_cast<ai_int16>(row));
  if (sAIDocument) sAIDocument->RedrawDocument();
}

// Option-click: the selected preset takes a new name and the current settings in place.
void BarcodeQUOX5_PresetDialogController::tableViewDidOptionClick(ZoLMQX5TableView*) {
  const long row = table->selectedRow();
  if (row < 0 || row >= rowCount()) return;
  char name[kNameFieldSize];
  const std::string& shown = (*_tableContents)[size_t(row)];
  quox::copyTextCut(name, sizeof name, shown.data(), shown.size());
  if (fPreset->_updatePresetData(name, sizeof name, static_cast<ai_int16>(row)) == kNoErr) refresh();
}

std::string BarcodeQUOX5_PresetDialogController::writeRows(const std::vector<long>& rows) const {
  if (rows.empty()) return {};
  char text[24];
  std::snprintf(text, sizeof text, "%ld", rows.front());
  return text;
}

// Only rows of this table move, and only to a gap that exists.
bool BarcodeQUOX5_PresetDialogController::validateDrop(const ui::TableView::TextDrop& drop) const {
  return drop.fromThisTable && drop.row >= 0 && drop.row <= rowCount();
}

bool BarcodeQUOX5_PresetDialogController::acceptDrop(const ui::TableView::TextDrop& drop) {
  if (!validateDrop(drop) || !_tableContents) return false;
  const long d = parseRowIndex(drop.text);
  const long r = drop.row;
  if (d < 0 || d >= rowCount() || r == d) return false;
  const long final = d < r ? r - 1 : r;
  std::vector<std::string>& rows = *_tableContents;
  rows.insert(rows.begin() + r, rows[size_t(d)]);
  rows.erase(rows.begin() + (d < r ? d : d + 1));
  table->reloadData();
  if (final != d && fPreset->_reorderPresetData(static_cast<ai_int16>(d), static_cast<ai_int16>(final)) == kNoErr)
    refresh();
  return true;
}

// ---- import dialog ----

BarcodeQUOX5_ImportPresetDialogController::BarcodeQUOX5_ImportPresetDialogController(PresetCtrlr* preset)
    : PresetListWindowController(preset, "プリセットの読み込み") {
  ui::View* content = window_->contentView();
  table = content->add<ui::TableView>();
  table->setIdentifier("table");
  table->setFrame({20, 20, 320, 320});
  table->addColumn(kMainColumn, "プリセット名");
  cancelBtn = addButton(content, "cancelBtn", "キャンセル", {180, 380, 80, 24});
  okBtn = addButton(content, "okBtn", "OK", {270, 380, 70, 24});
  okBtn->setAction([this](ui::Control*) { okBtnAction(); });
  cancelBtn->setAction([this](ui::Control*) { cancelBtnAction(); });
}

void BarcodeQUOX5_ImportPresetDialogController::windowDidLoad() {
  attachTable();
  _PresetName_* list = nullptr;
  ai_int16 count = 0;
  fPreset->getNameFromImportPresetFile(&list, &count);
  sendNameList(list, count);
  quox::releasePresetNameList(list);
  observeAppearance();
}

void BarcodeQUOX5_ImportPresetDialogController::okBtnAction() {
  const std::vector<ai_int16> rows = selectedIndexes();
  detachTable();
  fPreset->importPresetToFile(rows.data(), static_cast<ai_int16>(rows.size()));
  window_->stopModal(ui::kModalResponseOK);
}

void BarcodeQUOX5_ImportPresetDialogController::cancelBtnAction() {
  detachTable();
  window_->stopModal(ui::kModalResponseCancel);
}

// ---- wrappers ----

PresetDialog::PresetDialog(PresetCtrlr* preset, QUOX4Ctrlr* asker) {
  if (!preset || !asker) return;
  BarcodeQUOX5_PresetDialogController controller(preset);
  preset->dialog = &controller;
  preset->setParent(asker);
  controller.windowDidLoad();
  const int result = controller.window()->runModal();
  controller.window()->close();
  preset->dialog = nullptr;
  asker->dialogResult = result;
}

ImportPresetDialog::ImportPresetDialog(PresetCtrlr* preset, ai_int32& result)
    : controller_(std::make_unique<BarcodeQUOX5_ImportPresetDialogController>(preset)) {
  controller_->windowDidLoad();
  result = controller_->window()->runModal();
  controller_->window()->close();
}

ImportPresetDialog::~ImportPresetDialog() = default;
