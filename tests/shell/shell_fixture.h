// Test fixture: the real plug-in in a headless host with temporary home and
// configuration folders, the factory settings of resources/ beside it, and a
// small page controller that tests register into the factory table.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "foundation/preset_block.h"
#include "foundation/preset_store.h"
#include "host/app/host.h"
#include "host/app/preferences.h"
#include "host/model/document.h"
#include "host/model/memory.h"
#include "host/sdk/AIDocument.h"
#include "host/sdk/AINotifier.h"
#include "host/sdk/AIPanel.h"
#include "host/ui/driver.h"
#include "host/ui/responder.h"
#include "shell/controllers.h"
#include "shell/menus.h"
#include "shell/plugin.h"
#include "tests/shell/shell_entry.h"
#include "shell/ui_utils.h"
#include "symbologies/databar/composite.h"

namespace quox::shell::testing {

// A page record as the test page keeps it: the preset head, then the typed data.
struct TestRecord {
  PresetRecordHead head;
  char data[64];
};

inline void writeTestBlock(char* block, const void* record) {
  auto* r = static_cast<const TestRecord*>(record);
  setHeader_toBlockData(block, r->head.presetName);
  setTagValue_toBlockData(block, "d", kPresetCString, r->data);
}

inline void readTestBlock(const char* block, void* record, ai_int16) {
  auto* r = static_cast<TestRecord*>(record);
  getTagValue_fromBlockData(block, "d", kPresetCString, r->data, sizeof r->data);
}

// A page of one kind: a data field in the shared barcode panel; on deletion it
// stores its record as the last settings of the JAN-13 preset file.
class TestPageCtrlr : public QUOX4PanelCtrlr {
 public:
  TestPageCtrlr(ai_int16 kind, void** slot) : kind_(kind) {
    void* block = nullptr;
    sSPBlocks->AllocateBlock(sizeof(TestRecord), "Params_Test", &block);
    record = new (block) TestRecord{};
    std::strcpy(record->head.presetFileName, gPresetFileName[0]);
    readPresetData(record, -1);
    params = record;
    *slot = record;
    g->currentBCParams = record;
    if (!gPlugin->bcPanel)
      gPlugin->startupAIPanel(gPlugin->bcPanel, gPlugin->bcFlyout, true, false, kBarcodePanelPrefix);
    panel = gPlugin->bcPanel;
    flyout = gPlugin->bcFlyout;
    view = std::make_unique<ui::View>(ui::Rect{0, 0, 240, 120});
    field = view->add<ui::TextField>();
    field->setIdentifier("data");
    field->setStringValue(record->data);
    field->setAction([this](ui::Control* c) {
      std::snprintf(record->data, sizeof record->data, "%s", c->stringValue().c_str());
    });
    cZLMUIUtils::attachTheView(view.get(), panel);
    sAIPanel->SetTitle(panel, (std::string("バーコードQUOX6: ") + std::to_string(kind)).c_str());
    showPanel(true);
    ++made;
  }
  ~TestPageCtrlr() override {
    updatePresetData(record, -1);
    view->removeFromSuperview();
    sSPBlocks->FreeBlock(record);
    g->currentBCParams = nullptr;
    ++deleted;
  }
  ASErr UpdateLiveBCUIItems(bool) override {
    ++liveUpdates;
    return kNoErr;
  }
  ASErr sendParamsToUI(bool) override {
    ++refreshes;
    return kNoErr;
  }
  static QUOX4PanelCtrlr* make(ai_int16 kind, void** slot) { return new TestPageCtrlr(kind, slot); }

  ai_int16 kind_;
  TestRecord* record = nullptr;
  std::unique_ptr<ui::View> view;
  ui::TextField* field = nullptr;
  static inline int made = 0, deleted = 0, liveUpdates = 0, refreshes = 0;
};

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    root_ = fs::temp_directory_path() / ("quox_shell_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "home");
    ctrlrFactory() = CtrlrFactory{};
    clearBarcodePageMakers();
    registerPresetBlockPair(gPresetFileName[0], writeTestBlock, readTestBlock);
    addFamilyFirstUse(static_cast<void (*)()>(initCCA));  // the DataBar family's, as its registration adds it
    TestPageCtrlr::made = TestPageCtrlr::deleted = TestPageCtrlr::liveUpdates = TestPageCtrlr::refreshes = 0;
    ui::setModifierFlags(0);
    host::closeAllDocuments();
    startHost();
  }
  void TearDown() override {
    host_.reset();
    host::closeAllDocuments();
    ui::setResponder(nullptr);
    ui::setModifierFlags(0);
    ctrlrFactory() = CtrlrFactory{};
    clearBarcodePageMakers();
    std::filesystem::remove_all(root_);
  }
  std::string resources() const {
    return (std::filesystem::path(QUOX_TEST_DATA).parent_path().parent_path() / "resources").string();
  }
  host::HostOptions options() const {
    host::HostOptions o;
    o.homeFolder = (root_ / "home").string();
    o.configHome = (root_ / "config").string();
    o.pluginFolder = pluginFolder_.empty() ? resources() : pluginFolder_;
    return o;
  }
  void startHost() {
    host_.reset();
    host_ = std::make_unique<host::Host>(options());
    ui::setResponder(&responder_);
  }
  ASErr load() { return host_->load(shellOnlyEntry()); }
  void openDocument() {
    host::newDocument("test", kDocCMYKColor, 595, 842);  // the host tells the plug-in
    host_->deliverNotifications();
  }
  ASErr menu(const std::string& key) { return host_->chooseMenuItem(key); }
  std::string kindKey(int position) const {
    char key[32];
    std::snprintf(key, sizeof key, "BCQUOX6_Menu_%02d", position);
    return key;
  }
  std::string userFolder() const { return (root_ / "home" / "QUOX6 User Settings").string(); }
  AIPanelRef barcodePanel() const { return host_->findPanel(kBarcodePanelPrefix); }
  bool barcodePanelShown() const {
    AIBoolean shown = 0;
    AIPanelRef p = barcodePanel();
    return p && !sAIPanel->IsShown(p, shown) && shown;
  }
  int liveBlocksNamed(const std::string& name) const {
    auto blocks = host::liveBlocks();
    auto it = blocks.find(name);
    return it == blocks.end() ? 0 : it->second;
  }
  std::vector<std::string> alertTexts() const {
    std::vector<std::string> texts;
    for (const auto& a : host_->alerts()) texts.push_back(a.text);
    return texts;
  }

  std::filesystem::path root_;
  std::string pluginFolder_;
  ui::QueuedResponder responder_;
  std::unique_ptr<host::Host> host_;
};

// The plug-in loaded with a document open (so the first use has run), the test
// page for every kind and a fixed menu order (kind k at position k).
class ShellWithDocument : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    for (BarcodeKind k : kAllBarcodeKinds) setBarcodePageMaker(k, TestPageCtrlr::make);
    host_->preferences().put(kMenuPrefsPrefix, kMenuOrderFixedKey, 'b', "1");
    ASSERT_EQ(load(), kNoErr);
    openDocument();
  }
  void TearDown() override {
    responder_.modalHandler = nullptr;
    ShellTest::TearDown();
  }
};

}  // namespace quox::shell::testing
