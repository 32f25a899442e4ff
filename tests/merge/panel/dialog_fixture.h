// Test fixture for the run dialogs and the text-fit panel: the shell plug-in in a
// headless host (the merge engine's preset blocks and the text-fit maker
// registered), a document, and helpers that act as a person through the driver.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/app/host.h"
#include "host/model/document.h"
#include "host/model/memory.h"
#include "host/ui/driver.h"
#include "host/ui/responder.h"
#include "merge/engine/template_art.h"
#include "merge/panel/text_adjust_ctrlr.h"
#include "shell/controllers.h"
#include "shell/plugin.h"
#include "tests/shell/shell_entry.h"

namespace quox::panel_testing {

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    root_ = fs::temp_directory_path() / ("quox_dialogs_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "home");
    ctrlrFactory() = CtrlrFactory{};
    ASSERT_EQ(registerMergeEngine(), kNoErr);
    registerTextAdjustPanel();
    ui::setModifierFlags(0);
    startHost();
  }
  void TearDown() override {
    host_.reset();
    host::closeAllDocuments();
    ui::setResponder(nullptr);
    ui::setModifierFlags(0);
    ctrlrFactory() = CtrlrFactory{};
    std::filesystem::remove_all(root_);
  }
  // A fresh host life on the same folders (preferences and presets stay).
  void startHost() {
    namespace fs = std::filesystem;
    if (host_) host_->shutdown();
    host_.reset();
    host::closeAllDocuments();
    host::HostOptions o;
    o.homeFolder = (root_ / "home").string();
    o.configHome = (root_ / "config").string();
    o.pluginFolder = (fs::path(QUOX_TEST_DATA).parent_path().parent_path() / "resources").string();
    o.majorVersion = hostMajor_;
    host_ = std::make_unique<host::Host>(o);
    ui::setResponder(&responder_);
    ASSERT_EQ(host_->load(shell::testing::shellOnlyEntry()), kNoErr);
    ASSERT_EQ(host::newDocument("test", kDocCMYKColor, 595, 842) != nullptr, true);
    host_->deliverNotifications();
  }

  ASErr event(const std::function<ASErr()>& f) { return host_->runEvent(f); }
  static ui::View* find(const std::string& id) { return ui::drive::find(id); }
  void act(const std::function<ui::Outcome()>& f, const std::string& what) {
    ui::Outcome out;
    event([&] {
      out = f();
      return kNoErr;
    });
    EXPECT_TRUE(out.ok) << what << ": " << out.message;
  }
  void type(const std::string& id, const std::string& text) {
    act([&] { return ui::drive::type(find(id), text); }, id);
  }
  void click(const std::string& id) {
    act([&] { return ui::drive::click(find(id)); }, id);
  }
  void choose(const std::string& id, const std::string& item) {
    act([&] { return ui::drive::choose(find(id), item); }, id);
  }
  // Inside a modal run (no host event around it): the driver alone.
  static void modalType(const std::string& id, const std::string& text) {
    ui::Outcome out = ui::drive::type(find(id), text);
    EXPECT_TRUE(out.ok) << id << ": " << out.message;
  }
  static void modalClick(const std::string& id) {
    ui::Outcome out = ui::drive::click(find(id));
    EXPECT_TRUE(out.ok) << id << ": " << out.message;
  }
  static void modalChoose(const std::string& id, const std::string& item) {
    ui::Outcome out = ui::drive::choose(find(id), item);
    EXPECT_TRUE(out.ok) << id << ": " << out.message;
  }
  static std::string value(const std::string& id) {
    auto* c = dynamic_cast<ui::Control*>(find(id));
    return c ? c->stringValue() : "<no " + id + ">";
  }
  static bool enabled(const std::string& id) {
    auto* c = dynamic_cast<ui::Control*>(find(id));
    return c && c->isEnabled();
  }
  static bool hidden(const std::string& id) {
    ui::View* v = find(id);
    return !v || v->isHiddenOrHasHiddenAncestor();
  }
  static int state(const std::string& id) {
    auto* b = dynamic_cast<ui::Button*>(find(id));
    return b ? b->state() : -1;
  }
  static long selected(const std::string& id) {
    auto* c = dynamic_cast<ui::ItemControl*>(find(id));
    return c ? c->indexOfSelectedItem() : -2;
  }
  std::vector<std::string> alertTexts() const {
    std::vector<std::string> texts;
    for (const auto& a : host_->alerts()) texts.push_back(a.text);
    return texts;
  }
  static int liveBlocksNamed(const std::string& name) {
    auto blocks = host::liveBlocks();
    auto it = blocks.find(name);
    return it == blocks.end() ? 0 : it->second;
  }
  std::string writeFile(const std::string& name, const std::string& bytes) const {
    const std::string path = (root_ / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  std::filesystem::path root_;
  std::unique_ptr<host::Host> host_;
  ui::QueuedResponder responder_;
  int hostMajor_ = 29;
};

}  // namespace quox::panel_testing
