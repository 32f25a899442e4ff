// The barcode panel's presets through its flyout and the preset dialog, on a real page.
#include "host/app/host_state.h"
#include "shell/preset_ctrlr.h"
#include "tests/barcode_panel/panel_fixture.h"

namespace quox::panel_testing {
namespace {

class PanelPresets : public PanelTest {
 protected:
  ASErr flyout(const std::string& item) { return host_->chooseFlyoutItem(gPlugin->bcPanel, item); }
  std::vector<std::string> userItems() const {
    std::vector<std::string> names;
    for (const auto& item : gPlugin->bcFlyout->items)
      if (item.id >= kFlyoutFirstUserPreset) names.push_back(item.title);
    return names;
  }
  // Runs the preset dialog from the flyout with the script, then closes it.
  void editPresets(const std::function<void()>& script) {
    responder_.modalHandler = [script](ui::Window& w) {
      if (w.title() == "プリセットの読み込み") return;
      script();
      if (w.isModal()) {
        ASSERT_TRUE(ui::drive::click(ui::drive::find("closeBtn")));
      }
    };
    ASSERT_EQ(flyout("プリセットを編集..."), kNoErr);
  }
};

TEST_F(PanelPresets, ANewPresetFromTheDialogJoinsTheFlyoutAndLoadsFromIt) {
  openPage();
  type("data1", "777");
  editPresets([] { ASSERT_TRUE(ui::drive::click(ui::drive::find("newBtn"))); });
  EXPECT_EQ(userItems(), (std::vector<std::string>{"Preset #1"}));
  EXPECT_EQ(gPlugin->presetCtrlr->parent, page());
  type("data1", "1");
  ASSERT_EQ(flyout("Preset #1"), kNoErr);
  EXPECT_EQ(value("data1"), "777");
}

TEST_F(PanelPresets, DoubleClickInTheDialogLoadsIntoThePage) {
  openPage();
  type("data1", "4242");
  editPresets([] { ASSERT_TRUE(ui::drive::click(ui::drive::find("newBtn"))); });
  type("data1", "1");
  editPresets([] { ASSERT_TRUE(ui::drive::doubleClickRow(ui::drive::find("table"), 0)); });
  EXPECT_EQ(value("data1"), "4242");
}

}  // namespace
}  // namespace quox::panel_testing
