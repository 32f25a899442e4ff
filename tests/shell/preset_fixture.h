// Test fixture of the preset controller and dialogs: the real plug-in with a
// page that makes itself the preset controller's parent, a JAN-13 preset file
// written by the test, and helpers to read the file's blocks back.
#pragma once

#include <functional>

#include "host/app/host_state.h"
#include "host/app/preferences.h"
#include "foundation/global_fields.h"
#include "host/model/document.h"
#include "shell/menus.h"
#include "shell/preset_ctrlr.h"
#include "shell/preset_dialogs.h"
#include "shell_fixture.h"

namespace quox::shell::testing {

// A page that serves presets as the barcode pages do: it becomes the parent when
// its panel starts, and a load from the dialog refreshes its data field.
class PresetPage : public TestPageCtrlr {
 public:
  PresetPage(ai_int16 kind, void** slot) : TestPageCtrlr(kind, slot) {
    presetCtrlr->setParent(this);
    presetCtrlr->updateTheParentMenu_and_thePresetPanelTable(true, false);
  }
  void callbackLoadPresetData(ai_int16 index) override {
    ++loads;
    if (presetCtrlr->LoadPresetData(index, record, 1) == kNoErr) field->setStringValue(record->data);
  }
  static QUOX4PanelCtrlr* make(ai_int16 kind, void** slot) { return new PresetPage(kind, slot); }
  int loads = 0;
};

class PresetTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    for (BarcodeKind k : kAllBarcodeKinds) setBarcodePageMaker(k, PresetPage::make);
    host_->preferences().put(kMenuPrefsPrefix, kMenuOrderFixedKey, 'b', "1");
    ASSERT_EQ(load(), kNoErr);
    openDocument();
    ASSERT_EQ(menu(kindKey(0)), kNoErr);  // first use, then the JAN-13 page
    ASSERT_NE(page(), nullptr);
    responder_.modalHandler = [this](ui::Window& w) {
      if (w.title() == "プリセットの読み込み") {
        if (onImportDialog) onImportDialog(w);
      } else if (onPresetDialog) {
        onPresetDialog(w);
      }
    };
  }
  PresetPage* page() const { return static_cast<PresetPage*>(gPlugin->bcCtrlr); }
  PresetCtrlr* presets() const { return gPlugin->presetCtrlr; }
  std::filesystem::path presetFile() const { return std::filesystem::path(userFolder()) / gPresetFileName[0]; }

  static std::string dataBlock(const std::string& name, const std::string& data) {
    return "$\t" + name + "\rd\t" + data + "\r";
  }
  // A JAN-13 preset file: the fixed blocks, then one user preset per name with data name + "-data".
  static std::string fileWith(const std::vector<std::string>& names, const char* signature = kPresetSignature) {
    std::string f = std::string(signature) + "\t" + gPresetFileName[0] + "\r" + dataBlock("Default Setting", "4901234567894") +
                    dataBlock("Last Setting", "last");
    for (const std::string& n : names) f += dataBlock(n, n + "-data");
    return f;
  }
  static void writeFile(const std::filesystem::path& p, const std::string& bytes) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  static std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The file's blocks, each from its "$" TAB.
  static std::vector<std::string> blocksOf(const std::string& bytes) {
    std::vector<std::string> blocks;
    for (size_t at = bytes.find("$\t"); at != std::string::npos;) {
      const size_t next = bytes.find("$\t", at + 2);
      blocks.push_back(bytes.substr(at, next == std::string::npos ? std::string::npos : next - at));
      at = next;
    }
    return blocks;
  }
  std::vector<std::string> userNames() const {
    std::vector<std::string> names;
    const auto blocks = blocksOf(readFile(presetFile()));
    for (size_t k = 2; k < blocks.size(); ++k) names.push_back(blocks[k].substr(2, blocks[k].find('\r') - 2));
    return names;
  }
  std::vector<std::string> flyoutNames() const {
    std::vector<std::string> names;
    for (const auto& item : gPlugin->bcFlyout->items)
      if (item.id >= kFlyoutFirstUserPreset) names.push_back(item.title);
    return names;
  }
  std::vector<std::string> tableNames(ui::Window& w) const {
    auto* t = dynamic_cast<ui::TableView*>(w.contentView()->findByIdentifier("table"));
    std::vector<std::string> names;
    for (long r = 0; t && r < t->rowCount(); ++r) names.push_back(t->textAt(r, "MainCell"));
    return names;
  }
  // Writes the file, refreshes the page's flyout, then runs the preset dialog
  // with the script; the dialog's result.
  ai_int32 runDialog(const std::function<void(ui::Window&)>& script) {
    onPresetDialog = [script](ui::Window& w) {
      script(w);
      if (w.isModal()) {
        ASSERT_TRUE(ui::drive::click(ui::drive::find("closeBtn")));
      }
    };
    return page()->ShowPreset(page());
  }
  void usePresets(const std::vector<std::string>& names) {
    writeFile(presetFile(), fileWith(names));
    presets()->updateTheParentMenu_and_thePresetPanelTable(true, false);
  }
  std::vector<std::string> alertsOfKind(ui::AlertKind kind) const {
    std::vector<std::string> texts;
    for (const auto& a : host_->alerts())
      if (a.kind == kind) texts.push_back(a.text);
    return texts;
  }
  long redraws() const { return host::currentDocument() ? host::currentDocument()->view.redrawCount : -1; }

  std::function<void(ui::Window&)> onPresetDialog, onImportDialog;
};

inline ui::View* control(const char* id) { return ui::drive::find(id); }

}  // namespace quox::shell::testing
