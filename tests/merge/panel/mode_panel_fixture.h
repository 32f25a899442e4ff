// Test fixture: the plug-in with its kinds, the merge engine and the data-merge
// modes in a headless host with a document, and helpers that act as a person on
// the mode's page.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "barcode_panel/panel_registry.h"
#include "foundation/art_tags.h"
#include "host/app/host.h"
#include "host/model/art_ops.h"
#include "host/model/document.h"
#include "host/sdk/AITag.h"
#include "host/sdk/AIText.h"
#include "host/ui/driver.h"
#include "host/ui/responder.h"
#include "merge/engine/template_art.h"
#include "merge/panel/kumihan_ctrlr.h"
#include "merge/panel/panel_registry.h"
#include "shell/plugin.h"
#include "tests/shell/shell_entry.h"

namespace quox::panel_testing {

class ModePanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    root_ = fs::temp_directory_path() / ("quox_modes_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "home");
    ctrlrFactory() = CtrlrFactory{};
    ASSERT_EQ(registerBarcodeKinds(), kNoErr);
    ASSERT_EQ(registerMergeEngine(), kNoErr);
    registerMergePanel();
    ui::setModifierFlags(0);
    host::closeAllDocuments();
    host::HostOptions o;
    o.homeFolder = (root_ / "home").string();
    o.configHome = (root_ / "config").string();
    o.pluginFolder = (fs::path(QUOX_TEST_DATA).parent_path().parent_path() / "resources").string();
    host_ = std::make_unique<host::Host>(o);
    ui::setResponder(&responder_);
    ASSERT_EQ(host_->load(shell::testing::shellOnlyEntry()), kNoErr);
    host::newDocument("test", kDocCMYKColor, 595, 842);
    host_->deliverNotifications();
  }
  void TearDown() override {
    host_.reset();
    host::closeAllDocuments();
    ui::setResponder(nullptr);
    ctrlrFactory() = CtrlrFactory{};
    std::filesystem::remove_all(root_);
  }

  ASErr event(const std::function<ASErr()>& f) { return host_->runEvent(f); }
  void openMode(ai_int16 mode) {
    event([&] { return gPlugin->ShowKumihanPanel(mode, true); });
  }
  template <class C>
  C* ctrlr() const {
    return dynamic_cast<C*>(gPlugin->khCtrlr);
  }
  ui::View* find(const std::string& id) const { return ui::drive::find(id); }
  template <class F>
  void drive(const std::string& id, F f) {
    ui::Outcome out;
    event([&] {
      out = f(find(id));
      return kNoErr;
    });
    host_->deliverNotifications();
    ASSERT_TRUE(out.ok) << id << ": " << out.message;
  }
  void type(const std::string& id, const std::string& text) {
    drive(id, [&](ui::View* v) { return ui::drive::type(v, text); });
  }
  void click(const std::string& id) {
    drive(id, [&](ui::View* v) { return ui::drive::click(v); });
  }
  void choose(const std::string& id, const std::string& item) {
    drive(id, [&](ui::View* v) { return ui::drive::choose(v, item); });
  }
  void step(const std::string& id, int n) {
    drive(id, [&](ui::View* v) { return ui::drive::step(v, n); });
  }
  void clickRow(long row) {
    drive("table", [&](ui::View* v) { return ui::drive::clickRow(v, row); });
  }
  void doubleClickRow(long row) {
    drive("table", [&](ui::View* v) { return ui::drive::doubleClickRow(v, row); });
  }
  bool enabled(const std::string& id) const { return static_cast<ui::Control*>(find(id))->isEnabled(); }
  std::string value(const std::string& id) const { return static_cast<ui::Control*>(find(id))->stringValue(); }

  // Selects exactly these objects, as a click in the document would.
  void select(const std::vector<AIArtHandle>& arts) {
    event([&] {
      host::deselectAll(*host::currentDocument());
      for (AIArtHandle a : arts) host::setUserAttributes(a, kArtSelected, kArtSelected);
      return kNoErr;
    });
    host_->deliverNotifications();
  }
  AIArtHandle pointText(const std::string& text, AIRealPoint at) {
    AIArtHandle t = nullptr;
    event([&] {
      ASErr err = sAITextFrame->NewPointText(kPlaceAboveAll, nullptr, kHorizontalTextOrientation, at, &t);
      ATE::ITextRange r;
      sAITextFrame->GetATETextRange(t, &r);
      r.InsertAfter(ai::UnicodeString::FromUTF8(text).as_UTF16());
      return err;
    });
    return t;
  }
  static std::string textOf(AIArtHandle t) {
    ATE::ITextRange r;
    sAITextFrame->GetATETextRange(t, &r);
    return r.GetContentsUTF8();
  }
  static std::string tag(AIArtHandle art, const char* key) {
    const char* v = nullptr;
    if (sAITag->GetTag(art, key, kTagString, &v) != kNoErr || !v) return "";
    return v;
  }
  std::vector<AIArtHandle> texts() const {
    std::vector<AIArtHandle> out;
    for (ArtObject* a : host::matchingArt(*host::currentDocument(), {host::MatchSpec{kTextFrameArt, 0, 0}}))
      out.push_back(a);
    return out;
  }
  std::vector<std::string> textContents() const {
    std::vector<std::string> out;
    for (AIArtHandle t : texts()) out.push_back(textOf(t));
    return out;
  }
  std::vector<std::string> alertTexts() const {
    std::vector<std::string> t;
    for (const auto& a : host_->alerts()) t.push_back(a.text);
    return t;
  }
  std::string writeFile(const std::string& name, const std::string& bytes) {
    const std::string path = (root_ / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // Opens a data file through the page's file button and the chooser.
  void openDataFile(const std::string& path) {
    responder_.pushPath(path);
    click("selectFileBtn");
  }

  std::filesystem::path root_;
  ui::QueuedResponder responder_;
  std::unique_ptr<host::Host> host_;
};

}  // namespace quox::panel_testing
