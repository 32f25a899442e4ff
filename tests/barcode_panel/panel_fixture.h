// Test fixture: the real plug-in in a headless host with a document, the barcode
// panel registered with the test kind's page, and helpers that act as a person.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/app/host.h"
#include "host/io/document_file.h"
#include "host/model/art_ops.h"
#include "host/model/document.h"
#include "host/ui/driver.h"
#include "host/ui/responder.h"
#include "shell/menus.h"
#include "shell/plugin.h"
#include "tests/shell/shell_entry.h"
#include "tests/barcode_panel/test_kind.h"

namespace quox::panel_testing {

class PanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    root_ = fs::temp_directory_path() / ("quox_panel_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "home");
    ctrlrFactory() = CtrlrFactory{};
    clearBarcodePageMakers();
    registerBarcodeKinds();  // the real kinds and pages, then the test kind in its borrowed row
    registerTestKind();
    registerBarcodePage(kTestBarcodeKind, TestKindCtrlr::make);
    registerBarcodePanel();
    ui::setModifierFlags(0);
    host::closeAllDocuments();
    ASSERT_NO_FATAL_FAILURE(startHost(&responder_));
    host::newDocument("test", kDocCMYKColor, 595, 842);
    host_->deliverNotifications();
    // The test kind borrows a real kind's preset file: its own factory values, not
    // the factory file the first use copied, make that file.
    fs::remove(root_ / "home" / "QUOX6 User Settings" / symbologyByPanelKind(kTestKind)->presetFileName);
  }
  void TearDown() override {
    host_.reset();
    host::closeAllDocuments();
    ui::setResponder(nullptr);
    setSymbologyOps(kTestBarcodeKind, SymbologyOps{});
    ctrlrFactory() = CtrlrFactory{};
    clearBarcodePageMakers();
    std::filesystem::remove_all(root_);
  }

  // A host on the test's folders with the shell loaded; the responder answers its
  // dialogs (null: the default answers).
  void startHost(ui::Responder* responder = nullptr) {
    host::HostOptions o;
    o.homeFolder = (root_ / "home").string();
    o.configHome = (root_ / "config").string();
    o.pluginFolder = (std::filesystem::path(QUOX_TEST_DATA).parent_path().parent_path() / "resources").string();
    host_ = std::make_unique<host::Host>(o);
    if (responder) ui::setResponder(responder);
    ASSERT_EQ(host_->load(shell::testing::shellOnlyEntry()), kNoErr);
  }
  // Saves the document as fileName, quits the host and starts a new host life with
  // the document opened again.
  void freshHostLife(const std::string& fileName = "saved.svg") {
    const std::string path = (root_ / fileName).string();
    std::string message;
    ASSERT_EQ(host::saveDocument(*host::currentDocument(), path, &message), kNoErr) << message;
    host_.reset();
    host::closeAllDocuments();
    ASSERT_NO_FATAL_FAILURE(startHost());
    host::Document* doc = nullptr;
    ASSERT_EQ(host::openDocument(path, &doc, &message), kNoErr) << message;
    host_->deliverNotifications();
  }

  ASErr event(const std::function<ASErr()>& f) { return host_->runEvent(f); }
  void openPage(ai_int16 kind = kTestKind) {
    event([&] { return gPlugin->ShowBarcodePanel(kind, true); });
  }
  BarcodeCtrlr* page() const { return dynamic_cast<BarcodeCtrlr*>(gPlugin->bcCtrlr); }
  TestKindRecord* rec() const { return static_cast<TestKindRecord*>(page()->params); }
  ui::View* find(const std::string& id) const { return ui::drive::find(id); }
  void type(const std::string& id, const std::string& text) {
    ui::Outcome out;
    event([&] {
      out = ui::drive::type(find(id), text);
      return kNoErr;
    });
    ASSERT_TRUE(out.ok) << id << ": " << out.message;
  }
  void click(const std::string& id) {
    ui::Outcome out;
    event([&] {
      out = ui::drive::click(find(id));
      return kNoErr;
    });
    ASSERT_TRUE(out.ok) << id << ": " << out.message;
  }
  void choose(const std::string& id, const std::string& item) {
    ui::Outcome out;
    event([&] {
      out = ui::drive::choose(find(id), item);
      return kNoErr;
    });
    ASSERT_TRUE(out.ok) << id << ": " << out.message;
  }
  bool enabled(const std::string& id) const { return static_cast<ui::Control*>(find(id))->isEnabled(); }
  int state(const std::string& id) const { return static_cast<ui::Button*>(find(id))->state(); }
  std::string value(const std::string& id) const { return static_cast<ui::Control*>(find(id))->stringValue(); }
  std::string title(const std::string& id) const { return static_cast<ui::Control*>(find(id))->title(); }

  // The barcodes of the document (their parent groups), in stacking order.
  std::vector<AIArtHandle> barcodes() const {
    std::vector<AIArtHandle> out;
    for (ArtObject* a : host::matchingArt(*host::currentDocument(), {host::MatchSpec{kGroupArt, 0, 0}})) {
      char marker[32] = {};
      if (getTagChar(a, kBarcodeMarkerTag, marker, sizeof marker) == kNoErr && std::string(marker) == kMarkerParent)
        out.push_back(a);
    }
    return out;
  }
  std::string dataTag(AIArtHandle art) const {
    unsigned char d[256] = {};
    getTagUChar(art, "b", d);
    return pstr(d);
  }
  void select(const std::vector<AIArtHandle>& arts) {
    event([&] {
      host::deselectAll(*host::currentDocument());
      for (AIArtHandle a : arts) host::setUserAttributes(a, kArtSelected, kArtSelected);
      return kNoErr;
    });
  }
  std::vector<std::string> alertTexts() const {
    std::vector<std::string> t;
    for (const auto& a : host_->alerts()) t.push_back(a.text);
    return t;
  }

  std::filesystem::path root_;
  ui::QueuedResponder responder_;
  std::unique_ptr<host::Host> host_;
};

}  // namespace quox::panel_testing
