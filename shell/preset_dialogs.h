// The preset dialog (list, load, new, update, remove, reorder, export, import)
// and the import dialog it opens, each a window controller on the headless
// widgets, with the thin wrappers that run them modally.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/preset_names.h"
#include "host/sdk/UIWidgets.h"
#include "shell/ui_utils.h"

class PresetCtrlr;
class QUOX4Ctrlr;

// What both dialogs share: the window, the table's rows and the colours of the
// light appearance, which a switch to the dark appearance saves once.
class PresetListWindowController {
 public:
  virtual ~PresetListWindowController();
  PresetListWindowController(const PresetListWindowController&) = delete;
  PresetListWindowController& operator=(const PresetListWindowController&) = delete;

  ui::Window* window() const { return window_.get(); }
  // Refills the rows from a name list (entries 1531 bytes apart) and reloads.
  virtual void sendNameList(const _PresetName_* list, ai_int16 count);
  void appearanceChanged(const std::string& notification);
  long rowCount() const { return _tableContents ? long(_tableContents->size()) : 0; }
  // The selected rows, ascending, at most kPresetDialogMaxRows of them.
  std::vector<ai_int16> selectedIndexes() const;

  PresetCtrlr* fPreset = nullptr;
  std::optional<std::vector<std::string>> _tableContents;  // the "Name" of each row
  ui::TableView* table = nullptr;
  std::optional<ui::Color> lightNSColor1, lightNSColor2;

 protected:
  PresetListWindowController(PresetCtrlr* preset, const char* title);
  // Data source and delegate of the table; detach clears them.
  void attachTable();
  void detachTable();
  void observeAppearance();

  std::unique_ptr<ui::Window> window_;

 private:
  long observer_ = 0;
};

class BarcodeQUOX5_PresetDialogController : public PresetListWindowController, public ZoLMQX5TableViewDelegate {
 public:
  explicit BarcodeQUOX5_PresetDialogController(PresetCtrlr* preset);
  ~BarcodeQUOX5_PresetDialogController() override;
  void windowDidLoad();
  void sendNameList(const _PresetName_* list, ai_int16 count) override;

  void newBtnAction();
  void removeBtnAction();
  void exportBtnAction();
  void importBtnAction();
  void closeBtnAction();
  void doubleAction();
  void tableViewDidOptionClick(ZoLMQX5TableView* table) override;
  // Drag reordering: the pasteboard carries the dragged row index as text.
  std::string writeRows(const std::vector<long>& rows) const;
  bool validateDrop(const ui::TableView::TextDrop& drop) const;
  bool acceptDrop(const ui::TableView::TextDrop& drop);

  ui::TextField* tips = nullptr;
  ui::Button *exportBtn = nullptr, *importBtn = nullptr, *newBtn = nullptr, *removeBtn = nullptr, *closeBtn = nullptr;

 private:
  void selectionChanged();
  void refresh();
};

class BarcodeQUOX5_ImportPresetDialogController : public PresetListWindowController {
 public:
  explicit BarcodeQUOX5_ImportPresetDialogController(PresetCtrlr* preset);
  void windowDidLoad();
  void okBtnAction();
  void cancelBtnAction();

  ui::Button *cancelBtn = nullptr, *okBtn = nullptr;
};

// Runs the preset dialog for the asking controller to its end; the loop's
// result goes to the asker's dialogResult.
class PresetDialog {
 public:
  PresetDialog(PresetCtrlr* preset, QUOX4Ctrlr* asker);
  virtual ~PresetDialog() = default;
};

// Runs the import dialog; result: 0 OK, 1 Cancel.
class ImportPresetDialog {
 public:
  ImportPresetDialog(PresetCtrlr* preset, ai_int32& result);
  virtual ~ImportPresetDialog();

 private:
  std::unique_ptr<BarcodeQUOX5_ImportPresetDialogController> controller_;
};
