// The barcode panel: showing, hiding and switching pages through the factory
// table, the flyout, and kinds whose page is not built.
#include "host/app/host_state.h"
#include "host/app/preferences.h"
#include "host/sdk/AIMenu.h"
#include "host/sdk/AIPreference.h"
#include "shell/menus.h"
#include "shell_fixture.h"

namespace quox::shell::testing {
namespace {

class BarcodePanel : public ShellWithDocument {
 protected:
  TestPageCtrlr* page() const { return static_cast<TestPageCtrlr*>(gPlugin->bcCtrlr); }
  std::string storedData() {
    TestRecord r{};
    std::strcpy(r.head.presetFileName, gPresetFileName[0]);
    readPresetData(&r, -1);
    return r.data;
  }
};

TEST_F(BarcodePanel, ChoosingAKindShowsItsPageInTheSharedPanel) {
  ASSERT_EQ(menu(kindKey(4)), kNoErr);
  ASSERT_NE(page(), nullptr);
  EXPECT_TRUE(barcodePanelShown());
  EXPECT_EQ(g->currentBCKind, 4);
  EXPECT_EQ(g->paramsSlots[4], page()->record);
  EXPECT_EQ(g->currentBCParams, page()->record);
  EXPECT_EQ(TestPageCtrlr::liveUpdates, 1);
  EXPECT_NE(ui::drive::find("data"), nullptr);
}

TEST_F(BarcodePanel, SameKindFromTheMenuHidesThenMakesAFreshPage) {
  ASSERT_EQ(menu(kindKey(4)), kNoErr);
  ASSERT_EQ(menu(kindKey(4)), kNoErr);
  EXPECT_FALSE(barcodePanelShown());
  EXPECT_EQ(TestPageCtrlr::deleted, 0);
  ASSERT_EQ(menu(kindKey(4)), kNoErr);
  EXPECT_TRUE(barcodePanelShown());
  EXPECT_EQ(TestPageCtrlr::made, 2);
  EXPECT_EQ(TestPageCtrlr::deleted, 1);
}

TEST_F(BarcodePanel, SwitchingKindsStoresTheOldPagesSettings) {
  ASSERT_EQ(menu(kindKey(8)), kNoErr);
  ASSERT_TRUE(ui::drive::type(ui::drive::find("data"), "ABC-123"));
  ASSERT_EQ(menu(kindKey(9)), kNoErr);  // same class of page in the real panel, still a new page
  EXPECT_EQ(TestPageCtrlr::deleted, 1);
  EXPECT_EQ(g->paramsSlots[8], nullptr);
  EXPECT_EQ(g->currentBCKind, 9);
  EXPECT_TRUE(barcodePanelShown());
  EXPECT_EQ(storedData(), "ABC-123");
  EXPECT_EQ(page()->field->stringValue(), "ABC-123");  // the new page starts from the last settings
}

TEST_F(BarcodePanel, AKindWithoutAPageIsReportedNotAvailable) {
  setBarcodePageMaker(BarcodeKind::QR, nullptr);
  ASSERT_EQ(menu(kindKey(23)), kNoErr);
  EXPECT_EQ(gPlugin->bcCtrlr, nullptr);
  EXPECT_EQ(barcodePanel(), nullptr);
  ASSERT_EQ(host_->alerts().size(), 1u);
  EXPECT_NE(host_->alerts()[0].text.find(BarcodeMenuItemStr[23]), std::string::npos);
  ASSERT_EQ(menu(kindKey(0)), kNoErr);  // the next kind opens normally
  EXPECT_TRUE(barcodePanelShown());
}

TEST_F(BarcodePanel, DataMergeModesWithoutAControllerAreReportedNotAvailable) {
  ASSERT_EQ(menu("KHQUOX6_Menu_01"), kNoErr);
  EXPECT_EQ(gPlugin->khCtrlr, nullptr);
  ASSERT_EQ(host_->alerts().size(), 1u);
  EXPECT_NE(host_->alerts()[0].text.find("レコード順次取り込み配列"), std::string::npos);
}

TEST_F(BarcodePanel, FlyoutListsUserPresetsBetweenTheSeparators) {
  ASSERT_EQ(menu(kindKey(0)), kNoErr);
  _PresetName_ names[2] = {{"店頭用"}, {"外箱"}};
  page()->insertUserPresetMenuItems(names, 2);
  page()->insertUserPresetMenuItems(names, 2);  // replaces, never doubles
  ai_uint32 count = 0;
  sAIPanelFlyoutMenu->Size(gPlugin->bcFlyout, count);
  EXPECT_EQ(count, 8u);
  std::string title;
  sAIPanelFlyoutMenu->GetItemText(gPlugin->bcFlyout, 7, title);
  EXPECT_EQ(title, "店頭用");
  sAIPanelFlyoutMenu->GetItemText(gPlugin->bcFlyout, 8, title);
  EXPECT_EQ(title, "外箱");
  sAIPanelFlyoutMenu->GetItemText(gPlugin->bcFlyout, 6, title);
  EXPECT_EQ(title, "このプラグインについて...");
  const auto& items = gPlugin->bcFlyout->items;
  std::vector<ai_uint32> ids;
  for (const auto& i : items) ids.push_back(i.id);
  EXPECT_EQ(ids, (std::vector<ai_uint32>{1, 2, 3, 4, 7, 8, 5, 6}));
}

TEST_F(BarcodePanel, FontListChangeWhileHiddenDestroysThePage) {
  ASSERT_EQ(menu(kindKey(6)), kNoErr);
  ASSERT_EQ(menu(kindKey(6)), kNoErr);  // hidden
  host_->postNotification(kAIFontListChangedNotifier);
  EXPECT_EQ(host_->deliverNotifications(), kNoErr);
  EXPECT_EQ(gPlugin->bcCtrlr, nullptr);
  EXPECT_EQ(g->currentBCKind, 6);
  ASSERT_EQ(menu(kindKey(2)), kNoErr);
  EXPECT_TRUE(barcodePanelShown());
}

TEST_F(BarcodePanel, FontListChangeWhileShownRemakesThePage) {
  ASSERT_EQ(menu(kindKey(6)), kNoErr);
  host_->postNotification(kAIFontListChangedNotifier);
  EXPECT_EQ(host_->deliverNotifications(), kNoErr);
  EXPECT_EQ(TestPageCtrlr::made, 2);
  ASSERT_NE(page(), nullptr);
  EXPECT_EQ(g->currentBCKind, 6);
}

TEST_F(BarcodePanel, ArtSelectionReachesTheShownPage) {
  ASSERT_EQ(menu(kindKey(1)), kNoErr);
  host_->postNotification(kAIArtSelectionChangedNotifier);
  host_->deliverNotifications();
  EXPECT_EQ(TestPageCtrlr::liveUpdates, 2);
}

TEST_F(BarcodePanel, PanelLocationIsStoredAtShutdownAndUsedNextTime) {
  ASSERT_EQ(menu(kindKey(0)), kNoErr);
  cZLMUIUtils::Move(gPlugin->bcPanel, AIPoint{300, 200});
  const AIPoint where = cZLMUIUtils::getLocationOfPanel(gPlugin->bcPanel, nullptr);
  host_->shutdown();
  const auto* stored = host_->preferences().find(kBarcodePanelPrefix, "Location");
  ASSERT_NE(stored, nullptr);
  startHost();
  ASSERT_EQ(load(), kNoErr);
  openDocument();
  ASSERT_EQ(menu(kindKey(0)), kNoErr);
  AIPoint now;
  sAIPanel->GetPosition(gPlugin->bcPanel, now);
  EXPECT_EQ(now, where);
}

TEST_F(BarcodePanel, HideAndShowAroundARun) {
  ASSERT_EQ(menu(kindKey(0)), kNoErr);
  bool bc = false, kh = true, ta = true;
  gPlugin->hideQUOX4Panels(bc, kh, ta);
  EXPECT_TRUE(bc);
  EXPECT_FALSE(kh);
  EXPECT_FALSE(ta);
  EXPECT_FALSE(barcodePanelShown());
  gPlugin->showQUOX4Panels(bc, kh, ta);
  EXPECT_TRUE(barcodePanelShown());
}

TEST_F(BarcodePanel, RulerUnitChangeRefreshesTheShownPageUnlessAMergeRuns) {
  ASSERT_EQ(menu(kindKey(0)), kNoErr);
  const int before = TestPageCtrlr::refreshes;
  host_->postNotification(kAIDocumentRulerUnitChangedNotifier);
  host_->deliverNotifications();
  EXPECT_EQ(TestPageCtrlr::refreshes, before + 1);
  g->mergeBusy_f = 1;
  host_->postNotification(kAIDocumentRulerUnitChangedNotifier);
  host_->deliverNotifications();
  EXPECT_EQ(TestPageCtrlr::refreshes, before + 1);
  g->mergeBusy_f = 0;
}

// A data-merge mode page in the shared data-merge panel.
class TestModeCtrlr : public QUOX4PanelCtrlr {
 public:
  explicit TestModeCtrlr(ai_int16 mode) {
    if (!gPlugin->khPanel)
      gPlugin->startupAIPanel(gPlugin->khPanel, gPlugin->khFlyout, true, true, kKumihanPanelPrefix);
    panel = gPlugin->khPanel;
    flyout = gPlugin->khFlyout;
    modes.push_back(mode);
    showPanel(true);
  }
  ASErr UpdateLiveKHGuide() override {
    calls.push_back("guide");
    return kNoErr;
  }
  ASErr sendParamsToUI(bool) override {
    calls.push_back("params");
    return kNoErr;
  }
  ASErr SendAssignInfo(bool) override {
    calls.push_back("assign");
    return kNoErr;
  }
  static QUOX4PanelCtrlr* make(ai_int16 mode) { return new TestModeCtrlr(mode); }
  static inline std::vector<ai_int16> modes;
  static inline std::vector<std::string> calls;
};

TEST_F(BarcodePanel, DataMergeModesShowSwitchAndHideTheirPanel) {
  for (auto& entry : ctrlrFactory().kumihan) entry = TestModeCtrlr::make;
  TestModeCtrlr::modes.clear();
  TestModeCtrlr::calls.clear();
  ASSERT_EQ(menu("KHQUOX6_Menu_00"), kNoErr);
  EXPECT_EQ(TestModeCtrlr::calls, (std::vector<std::string>{"guide", "assign"}));
  ASSERT_EQ(menu("KHQUOX6_Menu_02"), kNoErr);
  EXPECT_EQ(TestModeCtrlr::modes, (std::vector<ai_int16>{0, 2}));
  EXPECT_EQ(TestModeCtrlr::calls.back(), "assign");
  EXPECT_EQ(TestModeCtrlr::calls[2], "params");
  host_->updateMenus();
  AIBoolean checked = 0;
  sAIMenu->IsItemChecked(host_->findMenuItem("KHQUOX6_Menu_02"), checked);
  EXPECT_TRUE(checked);
  ASSERT_EQ(menu("KHQUOX6_Menu_02"), kNoErr);  // the shown mode again: hidden
  AIBoolean shown = 1;
  sAIPanel->IsShown(gPlugin->khPanel, shown);
  EXPECT_FALSE(shown);
  host_->updateMenus();
  sAIMenu->IsItemChecked(host_->findMenuItem("KHQUOX6_Menu_02"), checked);
  EXPECT_FALSE(checked);
}

ai_int16 gSelectedCode = -1;
ASErr selectedCode(ai_int16& code) {
  code = gSelectedCode;
  return kNoErr;
}

TEST_F(BarcodePanel, EditSelectedOpensThePageOfTheSelectedBarcodesKind) {
  ctrlrFactory().getSelectedBarcodeKind = selectedCode;
  struct Case {
    ai_int16 code;
    ai_int16 kind;  // -1: no page
    bool alert;
  } cases[] = {{13, 12, false}, {16, 23, false}, {29, 26, false}, {4, -1, false}, {8, -1, false}, {30, -1, false},
               {-1, -1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    if (gPlugin->bcCtrlr) gPlugin->DestoryBarcodeCtrlr(g->currentBCKind);
    g->currentBCKind = -1;
    host_->clearAlerts();
    gSelectedCode = c.code;
    ASSERT_EQ(menu("BCQUOX6_Menu_ShowPanel"), kNoErr);
    EXPECT_EQ(gPlugin->bcCtrlr != nullptr, c.kind >= 0);
    if (c.kind >= 0) {
      EXPECT_EQ(g->currentBCKind, c.kind);
    }
    EXPECT_EQ(host_->alerts().size(), c.alert ? 1u : 0u);
  }
}

}  // namespace
}  // namespace quox::shell::testing
