// Base of the data-merge panel fixtures: a temporary folder with the home and
// preferences, the shell plug-in in a headless host with a new document (started
// again on the same folders when a test asks), and the driver helpers that act on
// the panels' controls as a person would.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/app/host.h"
#include "host/model/art_ops.h"
#include "host/model/document.h"
#include "host/sdk/AIArt.h"
#include "host/ui/driver.h"
#include "host/ui/responder.h"
#include "shell/controllers.h"
#include "shell/plugin.h"
#include "tests/shell/shell_entry.h"

namespace quox::panel_testing {

template <class Responder = ui::QueuedResponder>
class PanelHostTest : public ::testing::Test {
 protected:
  // The test's own folder, "<prefix><pid>_<test>", with an empty home in it.
  void makeFolders(const std::string& prefix) {
    namespace fs = std::filesystem;
    root_ = fs::temp_directory_path() / (prefix + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "home");
  }
  void TearDown() override {
    stopHost();
    std::filesystem::remove_all(root_);
  }

  // What the test's plug-in holds, put into the factory table before each start.
  virtual void registerParts() {}
  // The new document is made, before the host's notifications go out.
  virtual void documentMade() {}

  // A host on the test's folders: what an earlier life stored comes back.
  void startHost(int majorVersion = 29) {
    namespace fs = std::filesystem;
    stopHost();
    registerParts();
    host::HostOptions o;
    o.homeFolder = (root_ / "home").string();
    o.configHome = (root_ / "config").string();
    o.pluginFolder = (fs::path(QUOX_TEST_DATA).parent_path().parent_path() / "resources").string();
    o.majorVersion = majorVersion;
    host_ = std::make_unique<host::Host>(o);
    ui::setResponder(&responder_);
    ASSERT_EQ(host_->load(shell::testing::shellOnlyEntry()), kNoErr);
    doc_ = host::newDocument("test", kDocCMYKColor, 595, 842);
    ASSERT_NE(doc_, nullptr);
    documentMade();
    host_->deliverNotifications();
  }
  void stopHost() {
    host_.reset();
    host::closeAllDocuments();
    doc_ = nullptr;
    ui::setResponder(nullptr);
    ui::setModifierFlags(0);
    ctrlrFactory() = CtrlrFactory{};
  }

  ASErr event(const std::function<ASErr()>& f) { return host_->runEvent(f); }
  static ui::View* find(const std::string& id) { return ui::drive::find(id); }
  // One user action in a host event; a refused action fails the test.
  void act(const std::function<ui::Outcome()>& f, const std::string& what) {
    ui::Outcome out;
    event([&] {
      out = f();
      return kNoErr;
    });
    if (deliverAfterActs_) host_->deliverNotifications();
    EXPECT_TRUE(out.ok) << what << ": " << out.message;
  }
  template <class F>
  void drive(const std::string& id, F&& f) {
    act([&] { return f(find(id)); }, id);
  }
  void type(const std::string& id, const std::string& text) {
    drive(id, [&](ui::View* v) { return ui::drive::type(v, text); });
  }
  void click(const std::string& id) {
    drive(id, [](ui::View* v) { return ui::drive::click(v); });
  }
  void choose(const std::string& id, const std::string& item) {
    drive(id, [&](ui::View* v) { return ui::drive::choose(v, item); });
  }
  void step(const std::string& id, int n) {
    drive(id, [&](ui::View* v) { return ui::drive::step(v, n); });
  }
  void selectRow(long row) {
    drive("table", [&](ui::View* v) { return ui::drive::selectRow(v, row); });
  }
  void clickRow(long row) {
    drive("table", [&](ui::View* v) { return ui::drive::clickRow(v, row); });
  }
  void doubleClickRow(long row) {
    drive("table", [&](ui::View* v) { return ui::drive::doubleClickRow(v, row); });
  }
  static std::string value(const std::string& id) {
    auto* c = dynamic_cast<ui::Control*>(find(id));
    return c ? c->stringValue() : "<no " + id + ">";
  }
  static bool enabled(const std::string& id) {
    auto* c = dynamic_cast<ui::Control*>(find(id));
    return c && c->isEnabled();
  }
  static int state(const std::string& id) {
    auto* b = dynamic_cast<ui::Button*>(find(id));
    return b ? b->state() : -1;
  }

  // Selects exactly these objects, as a click in the document would.
  void select(const std::vector<AIArtHandle>& arts) {
    event([&] {
      host::deselectAll(*host::currentDocument());
      for (AIArtHandle a : arts) host::setUserAttributes(a, kArtSelected, kArtSelected);
      return kNoErr;
    });
    if (deliverAfterActs_) host_->deliverNotifications();
  }

  // A closed rectangle path (points, y upwards); inside a host event.
  static AIArtHandle newRectPath(double l, double t, double r, double b) {
    AIArtHandle art = nullptr;
    sAIArt->NewArt(kPathArt, kPlaceAboveAll, nullptr, &art);
    AIPathSegment s[4] = {{{l, t}, {l, t}, {l, t}, true}, {{r, t}, {r, t}, {r, t}, true},
                          {{r, b}, {r, b}, {r, b}, true}, {{l, b}, {l, b}, {l, b}, true}};
    sAIPath->SetPathSegmentCount(art, 4);
    sAIPath->SetPathSegments(art, 0, 4, s);
    sAIPath->SetPathClosed(art, true);
    return art;
  }

  std::vector<std::string> alertTexts() const {
    std::vector<std::string> t;
    for (const auto& a : host_->alerts()) t.push_back(a.text);
    return t;
  }
  long alertCount(const std::string& text) const {
    const auto t = alertTexts();
    return std::count(t.begin(), t.end(), text);
  }
  std::string writeFile(const std::string& name, const std::string& bytes) const {
    const std::string path = (root_ / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  std::filesystem::path root_;
  Responder responder_;
  std::unique_ptr<host::Host> host_;
  host::Document* doc_ = nullptr;
  // The selection notifications of each action reach the panels before the next one.
  bool deliverAfterActs_ = false;
};

}  // namespace quox::panel_testing
