// Test fixture of the data-merge panel base: the shell in a headless host with a
// document, every mode made by a test mode controller that uses the base's shared
// steps (arrangement, history, record list), and helpers that act as a person.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "barcode_panel/panel_registry.h"
#include "host/sdk/AIArt.h"
#include "host/sdk/AIPanel.h"
#include "merge/engine/batch_info.h"
#include "merge/engine/template_art.h"
#include "merge/panel/kumihan_ctrlr.h"
#include "merge/panel/kumihan_view.h"
#include "merge/panel/panel_registry.h"
#include "tests/merge/panel/panel_host_fixture.h"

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

class KumihanTest : public panel_testing::PanelHostTest<ChooserResponder> {
 protected:
  void SetUp() override {
    makeFolders("quox_kumihan_");
    std::filesystem::create_directories(root_ / "data");
    TestModeCtrlr::syncCount = 0;
    TestModeCtrlr::alive = 0;
    startHost();
  }
  void registerParts() override {
    registerBarcodeKinds();
    registerMergeEngine();
    registerMergePanel();  // the record layout is the product's
    for (ai_int16 m : {0, 2, 3}) registerKumihanMode(m, TestModeCtrlr::make);
  }
  void documentMade() override {
    host::currentDocument()->rulerUnits = kPointsUnits;  // typed lengths are points
    host_->rulerUnits = [] { return int(kPointsUnits); };
  }
  void startHost(int majorVersion = 29) {
    PanelHostTest::startHost(majorVersion);
    g->rulerUnits = kPointsUnits;
  }
  // Shut-down and start again: what the plug-in stored must come back.
  void restartHost(int majorVersion = 29) { startHost(majorVersion); }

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

  // A closed rectangle path (points, y upwards), selected alone when asked.
  AIArtHandle rect(double l, double t, double r, double b, bool selectIt) {
    AIArtHandle art = nullptr;
    event([&] {
      art = newRectPath(l, t, r, b);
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
  std::string writeData(const std::string& name, const std::string& bytes) { return writeFile("data/" + name, bytes); }
  // Chooses a file with the page's open button (the chooser answered with path).
  void openFile(const std::string& path) {
    responder_.pushPath(path);
    click("selectFileBtn");
  }
  static std::string fixture(const std::string& name) { return std::string(QUOX_TEST_DATA) + "/merge/" + name; }
};

}  // namespace quox::kumihan_testing
