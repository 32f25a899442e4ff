// The preset controller on its own: its parent's flyout, loading, the name
// prompts, the import limit, legacy files and failures of the store.
#include "preset_fixture.h"

namespace quox::shell::testing {
namespace {

using Names = std::vector<std::string>;

class PresetCtrlrTest : public PresetTest {};

TEST_F(PresetCtrlrTest, FirstUseMakesTheControllerAndAStartingPageBecomesItsParent) {
  ASSERT_NE(presets(), nullptr);
  EXPECT_EQ(page()->presetCtrlr, presets());
  EXPECT_EQ(presets()->parent, page());
  EXPECT_EQ(presets()->dialog, nullptr);
}

TEST_F(PresetCtrlrTest, APageThatGoesAwayIsNoLongerTheParent) {
  ASSERT_EQ(menu(kindKey(3)), kNoErr);
  EXPECT_EQ(presets()->parent, page());
  ASSERT_EQ(menu(kindKey(3)), kNoErr);  // hidden
  host_->postNotification(kAIFontListChangedNotifier);  // a hidden page is destroyed
  EXPECT_EQ(host_->deliverNotifications(), kNoErr);
  ASSERT_EQ(gPlugin->bcCtrlr, nullptr);
  EXPECT_EQ(presets()->parent, nullptr);
}

TEST_F(PresetCtrlrTest, TheFlyoutListsThePresetsBetweenItsSeparators) {
  usePresets({"店頭用", "外箱"});
  std::vector<ai_uint32> ids;
  for (const auto& item : gPlugin->bcFlyout->items) ids.push_back(item.id);
  EXPECT_EQ(ids, (std::vector<ai_uint32>{1, 2, 3, 4, 7, 8, 5, 6}));
  EXPECT_EQ(flyoutNames(), (Names{"店頭用", "外箱"}));
  usePresets({"one"});
  EXPECT_EQ(flyoutNames(), (Names{"one"}));
  EXPECT_EQ(liveBlocksNamed("presetNameBuff"), 0);
}

TEST_F(PresetCtrlrTest, AnUnreadableFileShowsThePresetFileAlertAndEmptiesTheFlyout) {
  usePresets({"A"});
  host_->clearAlerts();
  writeFile(presetFile(), "garbage that is no preset file, though long enough for a signature.");
  presets()->updateTheParentMenu_and_thePresetPanelTable(true, false);
  EXPECT_TRUE(flyoutNames().empty());
  EXPECT_EQ(alertsOfKind(ui::AlertKind::Message), (Names{kPresetFileAlertText}));
}

TEST_F(PresetCtrlrTest, LoadReadsTheBlockOfTheIndexAndAlertsOnlyWhenAsked) {
  usePresets({"A", "B"});
  host_->clearAlerts();
  TestRecord* r = page()->record;
  EXPECT_EQ(presets()->LoadPresetData(1, r, 1), kNoErr);
  EXPECT_STREQ(r->data, "B-data");
  EXPECT_EQ(presets()->LoadPresetData(-2, r, 1), kNoErr);
  EXPECT_STREQ(r->data, "4901234567894");
  EXPECT_EQ(presets()->LoadPresetData(2, r, 0), kPresetNoBlockErr);
  EXPECT_TRUE(host_->alerts().empty());
  EXPECT_EQ(presets()->LoadPresetData(2, r, 1), kPresetNoBlockErr);
  EXPECT_EQ(alertsOfKind(ui::AlertKind::Message), (Names{kPresetFileAlertText}));
  EXPECT_STREQ(r->data, "4901234567894") << "a failed load leaves the record as it was";
}

TEST_F(PresetCtrlrTest, TheProposedNameCountsOnFromTheGivenCount) {
  const struct {
    std::vector<std::string> existing;
    const char* proposed;
  } cases[] = {{{}, "Preset #1"}, {{"a", "b", "c"}, "Preset #4"}};
  for (const auto& c : cases) {
    usePresets(c.existing);
    char name[256] = {};
    ASSERT_EQ(presets()->_addPresetData(name, sizeof name, static_cast<ai_int16>(c.existing.size())), kNoErr);
    EXPECT_STREQ(name, c.proposed);
    EXPECT_EQ(userNames().back(), c.proposed);
  }
}

TEST_F(PresetCtrlrTest, WithoutAParentEveryOperationDoesNothing) {
  usePresets({"A"});
  const std::string before = readFile(presetFile());
  presets()->setParent(nullptr);
  char name[256] = "A";
  const ai_int16 rows[] = {0};
  EXPECT_EQ(presets()->_addPresetData(name, sizeof name, 1), kNoErr);
  EXPECT_EQ(presets()->_updatePresetData(name, sizeof name, 0), kNoErr);
  EXPECT_EQ(presets()->_deletePresetData(rows, 1), kNoErr);
  EXPECT_EQ(presets()->_reorderPresetData(0, 1), kNoErr);
  EXPECT_EQ(presets()->_exportPresetToFile(rows, 1), kNoErr);
  EXPECT_EQ(presets()->_importPresetFromFile(), kNoErr);
  presets()->_loadPresetData(0);
  presets()->updateTheParentMenu_and_thePresetPanelTable(true, true);
  EXPECT_EQ(readFile(presetFile()), before);
  EXPECT_TRUE(host_->alerts().empty());
  EXPECT_EQ(page()->loads, 0);
}

TEST_F(PresetCtrlrTest, AChoiceBeyondTheFreeCountIsCutAfterANotice) {
  usePresets(std::vector<std::string>(1020, "p"));
  const auto folder = root_ / "elsewhere";
  writeFile(folder / gPresetFileName[0], fileWith({"v", "w", "x", "y", "z"}));
  onImportDialog = [](ui::Window& w) {
    for (long r = 0; r < 5; ++r) ASSERT_TRUE(ui::drive::selectRow(ui::drive::find("table"), r, true));
    ASSERT_TRUE(ui::drive::click(ui::drive::find("okBtn")));
    EXPECT_FALSE(w.isModal());
  };
  host_->clearAlerts();
  responder_.pushPath(folder.string());
  EXPECT_EQ(presets()->_importPresetFromFile(), kNoErr);
  EXPECT_EQ(alertsOfKind(ui::AlertKind::Message),
            (Names{"プリセット数が限界を超えますので一部またはすべてインポートできません。［QUOX6］"}));
  // The file holds no more presets than its name list can show: 1022, all reachable.
  const Names names = userNames();
  ASSERT_EQ(names.size(), 1022u);
  EXPECT_EQ(Names(names.end() - 2, names.end()), (Names{"v", "w"}));
  EXPECT_EQ(liveBlocksNamed("blockData"), 0);
}

TEST_F(PresetCtrlrTest, AFullFileRefusesAnImportWithTheLimitAlert) {
  usePresets(std::vector<std::string>(1022, "p"));
  const std::string before = readFile(presetFile());
  host_->clearAlerts();
  EXPECT_NE(presets()->_importPresetFromFile(), kNoErr);
  EXPECT_EQ(alertsOfKind(ui::AlertKind::Message), (Names{"これ以上プリセットを追加できません。［QUOX6］"}));
  EXPECT_EQ(readFile(presetFile()), before);
}

TEST_F(PresetCtrlrTest, ALegacyFileRefusesANameItCannotHoldWithItsOwnMessageOnly) {
  writeFile(presetFile(), fileWith({"\x82\xA0"}, kPresetLegacySignature));
  const std::string before = readFile(presetFile());
  host_->clearAlerts();
  responder_.pushText("😀");
  char name[256] = {};
  EXPECT_EQ(presets()->_addPresetData(name, sizeof name, 1), kPresetLegacyTextErr);
  EXPECT_EQ(readFile(presetFile()), before);
  EXPECT_EQ(alertsOfKind(ui::AlertKind::Message), (Names{kPresetLegacyTextAlertText}));
  EXPECT_STREQ(name, "");
}

TEST_F(PresetCtrlrTest, ExportFromALegacyFileIsRefusedThroughTheErrorReporter) {
  writeFile(presetFile(), fileWith({"\x82\xA0"}, kPresetLegacySignature));
  presets()->updateTheParentMenu_and_thePresetPanelTable(true, false);  // the listing checks the file
  EXPECT_EQ(flyoutNames(), (Names{"あ"}));
  const auto folder = root_ / "elsewhere";
  writeFile(folder / gPresetFileName[0], fileWith({}));
  const std::string target = readFile(folder / gPresetFileName[0]);
  host_->clearAlerts();
  responder_.pushPath(folder.string());
  const ai_int16 rows[] = {0};
  EXPECT_EQ(presets()->_exportPresetToFile(rows, 1), kPresetLegacyTargetErr);
  EXPECT_EQ(alertsOfKind(ui::AlertKind::Error), (Names{"対象フォルダまたはファイルではありません。\n!tgt"}));
  EXPECT_EQ(readFile(folder / gPresetFileName[0]), target);
}

TEST_F(PresetCtrlrTest, FailedChangesShowThePresetFileAlertAndLeaveTheFile) {
  usePresets({"A", "B"});
  writeFile(presetFile(), "garbage that is no preset file, though long enough for a signature.");
  const std::string before = readFile(presetFile());
  host_->clearAlerts();
  char name[256] = "A";
  const ai_int16 rows[] = {0};
  EXPECT_EQ(presets()->_reorderPresetData(1, 0), kPresetFileErr);
  EXPECT_EQ(presets()->_deletePresetData(rows, 1), kPresetFileErr);
  EXPECT_EQ(presets()->_updatePresetData(name, sizeof name, 0), kPresetFileErr);
  EXPECT_EQ(presets()->_addPresetData(name, sizeof name, 2), kPresetFileErr);
  EXPECT_EQ(alertsOfKind(ui::AlertKind::Message), Names(4, kPresetFileAlertText));
  EXPECT_EQ(readFile(presetFile()), before);
}

TEST_F(PresetCtrlrTest, ANameThatIsNotUTF8KeepsItsRowSoIndexesStayRight) {
  usePresets({"A", "bad\xFF", "C"});
  Names shown;
  onPresetDialog = [&](ui::Window& w) {
    shown = tableNames(w);
    ASSERT_TRUE(ui::drive::doubleClickRow(ui::drive::find("table"), 2));
    ASSERT_TRUE(ui::drive::click(ui::drive::find("closeBtn")));
  };
  page()->ShowPreset(page());
  EXPECT_EQ(shown, (Names{"A", "bad\xEF\xBF\xBD", "C"}));
  EXPECT_STREQ(page()->record->data, "C-data");
}

TEST_F(PresetCtrlrTest, NoDialogBlocksOutliveTheirOperations) {
  usePresets({"A", "B"});
  onPresetDialog = [](ui::Window&) {
    ASSERT_TRUE(ui::drive::click(ui::drive::find("newBtn")));
    ASSERT_TRUE(ui::drive::click(ui::drive::find("closeBtn")));
  };
  page()->ShowPreset(page());
  EXPECT_EQ(liveBlocksNamed("presetNameBuff"), 0);
  EXPECT_EQ(liveBlocksNamed("blockData"), 0);
  EXPECT_EQ(userNames().size(), 3u);
}

}  // namespace
}  // namespace quox::shell::testing
