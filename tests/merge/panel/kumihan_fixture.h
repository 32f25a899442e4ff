// Test fixture of the data-merge panel base: the shell in a headless host with a
// document, every mode made by a test mode controller that uses the base's shared
// steps (arrangement, history, record list), and helpers that act as a person.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "barcode_panel/panel_registry.h"
#include "host/app/host.h"
#include "host/model/art_ops.h"
#include "host/model/document.h"
#include "host/sdk/AIArt.h"
#include "host/sdk/AIPanel.h"
#include "host/ui/driver.h"
#include "host/ui/responder.h"
#include "merge/engine/batch_info.h"
#include "merge/engine/template_art.h"
#include "merge/panel/kumihan_ctrlr.h"
#include "merge/panel/kumihan_view.h"
#include "merge/panel/panel_registry.h"
#include "shell/plugin.h"
#include "tests/shell/shell_entry.h"

namespace quox::kumihan_testing {

// A mode controller with the base's behaviour, for the modes the tests do not
// take from the product: it keeps its mode's history and (modes 0 and 1) an
// arrangement, and counts the assignment refreshes that reach it.
class TestModeCtrlr : public KumihanCtrlr {
 public:
  explicit TestModeCtrlr(ai_int16 mode) {
    ++alive;
    section_ = mode == 1 ? kHistorySectionLay : mode == 2 ? kHistorySectionPage : mode == 3 ? kHistorySectionOneByOne
                                                                                           : nullptr;
    if (section_) getTextFilePathPreference(section_);
    if (mode <= 1) setupArrangement("Params_SBC", kSerialMatrixPresetFile, "QUOX4_PST_SerialBC.txt");
    attachPage(std::make_unique<BarcodeQUOX5_KumihanViewController>());
    startupPanel(mode != 0, mode <= 1);
  }
  ~TestModeCtrlr() override {
    if (section_) putTextFilePathPreference(section_);
    --alive;
  }
  static QUOX4PanelCtrlr* make(ai_int16 mode) { return new TestModeCtrlr(mode); }

  ASErr sendParamsToUI(bool updateGuide) override {
    if (!lay) return KumihanCtrlr::sendParamsToUI(updateGuide);
    pageView()->sendParameters(updateGuide);
    return kNoErr;
  }
  ASErr syncroUIReady() override {
    ++syncCount;
    return g->dataFilePath[0] ? kNoErr : kNoDataFileErr;
  }

  static inline int syncCount = 0;
  static inline int alive = 0;

 private:
  const char* section_ = nullptr;
};

// Records the titles of the file choosers it answers.
class ChooserResponder : public ui::QueuedResponder {
 public:
  std::optional<std::string> choosePath(const ui::FileRequest& request) override {
    chooserTitles.push_back(request.title);
    return ui::QueuedResponder::choosePath(request);
  }
  std::vector<std::string> chooserTitles;
};

class KumihanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    root_ = fs::temp_directory_path() / ("quox_kumihan_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "home");
    fs::create_directories(root_ / "data");
    TestModeCtrlr::syncCount = 0;
    TestModeCtrlr::alive = 0;
    ui::setModifierFlags(0);
    startHost();
  }
  void TearDown() override {
    stopHost();
    std::filesystem::remove_all(root_);
  }

  void startHost(int majorVersion = 29) {
    namespace fs = std::filesystem;
    ctrlrFactory() = CtrlrFactory{};
    registerBarcodeKinds();
    registerMergeEngine();
    registerMergePanel();  // the record layout is the product's
    for (ai_int16 m : {0, 2, 3}) registerKumihanMode(m, TestModeCtrlr::make);
    host::closeAllDocuments();
    host::HostOptions o;
    o.homeFolder = (root_ / "home").string();
    o.configHome = (root_ / "config").string();
    o.pluginFolder = (fs::path(QUOX_TEST_DATA).parent_path().parent_path() / "resources").string();
    o.majorVersion = majorVersion;
    host_ = std::make_unique<host::Host>(o);
    ui::setResponder(&responder_);
    ASSERT_EQ(host_->load(shell::testing::shellOnlyEntry()), kNoErr);
    host::newDocument("test", kDocCMYKColor, 595, 842);
    host::currentDocument()->rulerUnits = kPointsUnits;  // typed lengths are points
    host_->rulerUnits = [] { return int(kPointsUnits); };
    host_->deliverNotifications();
    g->rulerUnits = kPointsUnits;
  }
  // Shut-down and start again: what the plug-in stored must come back.
  void restartHost(int majorVersion = 29) {
    stopHost();
    startHost(majorVersion);
  }
  void stopHost() {
    host_.reset();
    host::closeAllDocuments();
    ui::setResponder(nullptr);
    ctrlrFactory() = CtrlrFactory{};
  }

  ASErr event(const std::function<ASErr()>& f) { return host_->runEvent(f); }
  // Picks a mode in the data-merge submenu.
  void openMode(ai_int16 mode) {
    char key[32];
    std::snprintf(key, sizeof key, "KHQUOX6_Menu_%02d", mode);
    ASSERT_EQ(host_->chooseMenuItem(key), kNoErr);
    ASSERT_NE(ctrlr(), nullptr);
  }
  KumihanCtrlr* ctrlr() const { return gPlugin ? dynamic_cast<KumihanCtrlr*>(gPlugin->khCtrlr) : nullptr; }
  BarcodeQUOX5_KumihanViewController* page() const { return ctrlr()->pageView(); }
  _Params_Lay_* lay() const { return ctrlr()->arrangement(); }

  ui::View* find(const std::string& id) const { return ui::drive::find(id); }
  template <class F>
  void drive(const std::string& id, F&& f) {
    ui::Outcome out;
    event([&] {
      out = f(find(id));
      return kNoErr;
    });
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
  std::string value(const std::string& id) const { return static_cast<ui::Control*>(find(id))->stringValue(); }
  bool enabled(const std::string& id) const { return static_cast<ui::Control*>(find(id))->isEnabled(); }
  int state(const std::string& id) const { return static_cast<ui::Button*>(find(id))->state(); }
  std::vector<std::string> alertTexts() const {
    std::vector<std::string> t;
    for (const auto& a : host_->alerts()) t.push_back(a.text);
    return t;
  }
  // A closed rectangle path (points, y upwards), selected alone when asked.
  AIArtHandle rect(double l, double t, double r, double b, bool selectIt) {
    AIArtHandle art = nullptr;
    event([&] {
      sAIArt->NewArt(kPathArt, kPlaceAboveAll, nullptr, &art);
      AIPathSegment s[4] = {{{l, t}, {l, t}, {l, t}, true}, {{r, t}, {r, t}, {r, t}, true},
                            {{r, b}, {r, b}, {r, b}, true}, {{l, b}, {l, b}, {l, b}, true}};
      sAIPath->SetPathSegmentCount(art, 4);
      sAIPath->SetPathSegments(art, 0, 4, s);
      sAIPath->SetPathClosed(art, true);
      if (selectIt) {
        host::deselectAll(*host::currentDocument());
        host::setUserAttributes(art, kArtSelected, kArtSelected);
      }
      return kNoErr;
    });
    return art;
  }
  std::vector<std::string> historyItems() const {
    return static_cast<ui::ComboBox*>(find("fileHistory"))->items();
  }

  // A data file in the test's folder.
  std::string writeData(const std::string& name, const std::string& bytes) {
    const std::string path = (root_ / "data" / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // Chooses a file with the page's open button (the chooser answered with path).
  void openFile(const std::string& path) {
    responder_.pushPath(path);
    click("selectFileBtn");
  }
  static std::string fixture(const std::string& name) { return std::string(QUOX_TEST_DATA) + "/merge/" + name; }

  std::filesystem::path root_;
  ChooserResponder responder_;
  std::unique_ptr<host::Host> host_;
};

}  // namespace quox::kumihan_testing
