// The help panels: the page chosen per kind, mode and menu item, navigation,
// printing, opening pages in the browser, the batch view and the page tables.
#include <algorithm>
#include <set>

#include "foundation/global_fields.h"
#include "host/app/host_state.h"
#include "shell/about_dialog.h"
#include "host/app/preferences.h"
#include "shell/error_report.h"
#include "shell/help_panel.h"
#include "shell/menus.h"
#include "shell/shell_messages.h"
#include "shell_fixture.h"

using quox::shellMessage;
using quox::ShellMessage;

namespace quox::shell::testing {
namespace {

using ui::drive::click;
using ui::drive::find;

// Keeps what follows the last slash, so "a/b/page.html" gives "page.html". Without a slash
// find_last_of returns npos, adding 1 wraps to 0, and the whole string comes back; an empty URL
// stays empty.
std::string fileName(const std::string& url) { return url.substr(url.find_last_of('/') + 1); }

// Index 0 is the barcode panel and index 1 the kumihan panel in the helpers below, the same
// numbers that helpTablesOf takes.
class HelpPanel : public ShellWithDocument {
 protected:
  // The base set-up has to run first because the print folder is taken from root_. Pointing
  // printing there lets the PDF test find its output by listing that folder.
  void SetUp() override {
    ShellWithDocument::SetUp();
    ui::setPrintFolder(root_.string());
  }
  // The cast is unchecked and the slot may be null until the panel is first shown. web() and
  // shownPage() dereference the result, so a test has to show the panel before it calls them.
  HelpCtrlr* help(int index) const { return static_cast<HelpCtrlr*>(gPlugin->helpCtrlrs[index]); }
  // The page owns two web views, webView and wkWebView. Asking for the visible one lets the same
  // checks run whichever of them the system version selects.
  ui::WebView* web(int index) const { return help(index)->page()->visibleWebView(); }
  std::string shownPage(int index) const { return fileName(web(index)->currentURL()); }
  // True needs three things: the controller exists, the query returns zero, and it sets the flag.
  // A failed query therefore counts as not shown.
  bool helpShown(int index) const {
    bool shown = false;
    return help(index) && !help(index)->IsShownPanel(shown) && shown;
  }
  std::string panelTitle(int index) const {
    std::string title;
    sAIPanel->GetTitle(gPlugin->helpPanels[index], title);
    return title;
  }
  std::string helpFolder() const { return resources() + "/QUOX6_Help/"; }
  // Binary mode keeps the bytes as they are on disk, so the result can be compared exactly with a
  // written file or with a view's HTML. A file that cannot be opened reads as an empty string.
  std::string fileText(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // The pages of a batch-view table joined, as the panel joins them.
  std::string joinedPages(const HelpTables& t) const {
    std::string all;
    // The index table holds page numbers and ends at the first negative entry. The texts are put
    // together without a separator, so an expected string built here matches only if the panel
    // adds nothing between pages.
    for (const int16_t* p = t.batchViewIndex; *p >= 0; ++p) all += fileText(helpFolder() + t.helpTextFileName[*p] + ".html");
    return all;
  }
};

// No kind's page is open here, so the panel falls back to the index and titleIndex stays at -1.
// The global slot and the controller must point to the same parameter record, not to two equal
// ones.
TEST_F(HelpPanel, BarcodeHelpWithoutAPageShowsTheIndex) {
  ASSERT_EQ(menu("BCQUOX6_Menu_Help"), kNoErr);
  ASSERT_NE(help(0), nullptr);
  EXPECT_TRUE(helpShown(0));
  EXPECT_EQ(panelTitle(0), "バーコードQUOX6: ヘルプ");
  EXPECT_EQ(shownPage(0), "barcode_index.html");
  EXPECT_EQ(g->helpParams[0], help(0)->helpParams);
  EXPECT_EQ(help(0)->helpParams->titleIndex, -1);
  EXPECT_TRUE(alertTexts().empty());
}

TEST_F(HelpPanel, HelpFromAKindsPageShowsThatKindsPage) {
  // The kinds rise from case to case on purpose. kindKey names a menu position, and choosing a
  // kind can move it to the top, which shifts only the kinds above it. After kind 9 has moved up,
  // position 18 still holds kind 18; in falling order the keys would no longer match the kinds.
  const struct {
    int kind;
    const char* page;
  } cases[] = {{0, "barcode_JAN13_EAN13.html"}, {1, "barcode_JAN8_EAN8.html"}, {9, "barcode_EAN128.html"},
               {18, "barcode_POST.html"},       {26, "barcode_PDF417.html"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    ASSERT_EQ(menu(kindKey(c.kind)), kNoErr);
    ASSERT_EQ(menu("BCQUOX6_Menu_Help"), kNoErr);
    EXPECT_EQ(shownPage(0), c.page);
    // Position 0 of the table is the index page, so a kind sits one further on: kind 9 gives
    // titleIndex 10.
    EXPECT_EQ(help(0)->helpParams->titleIndex, c.kind + 1);
  }
}

// Both licence items lead to the same page, each in its own panel, which is why the panel index is
// part of a case.
TEST_F(HelpPanel, MenuItemsChooseTheirPages) {
  const struct {
    const char* item;
    int help;
    const char* page;
  } cases[] = {{"BCQUOX6_Menu_LicenceAgree", 0, "quox6_license_agreement.html"},
               {"KHQUOX6_Menu_LicenceAgree", 1, "quox6_license_agreement.html"},
               {"KHQUOX6_Menu_Help", 1, "kumihan_index.html"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    ASSERT_EQ(menu(c.item), kNoErr);
    EXPECT_TRUE(helpShown(c.help));
    EXPECT_EQ(shownPage(c.help), c.page);
  }
  EXPECT_EQ(panelTitle(1), "組版QUOX6: ヘルプ");
  // A position given directly is kept in titleIndex unchanged. Position 7 of the kumihan table is
  // the licence page.
  EXPECT_EQ(gPlugin->ShowKHHelpPanel(false, 7), kNoErr);
  EXPECT_EQ(help(1)->helpParams->titleIndex, 7);
}

TEST_F(HelpPanel, BackForwardAndIndexWalkTheHistory) {
  ASSERT_EQ(gPlugin->ShowBCHelpPanel(false, -1), kNoErr);
  // The button is on view from the start but disabled, because the first page has nothing before
  // it in the history.
  EXPECT_FALSE(find("goBack")->isHidden());
  EXPECT_FALSE(static_cast<ui::Control*>(find("goBack"))->isEnabled());
  ASSERT_EQ(gPlugin->ShowBCHelpPanel(false, 2), kNoErr);
  EXPECT_EQ(shownPage(0), "barcode_JAN8_EAN8.html");
  // The history now holds the index and then the JAN8 page. Going back reaches its first entry and
  // disables goBack; going forward reaches its last entry and disables goForward.
  ASSERT_TRUE(click(find("goBack")));
  EXPECT_EQ(shownPage(0), "barcode_index.html");
  EXPECT_FALSE(static_cast<ui::Control*>(find("goBack"))->isEnabled());
  ASSERT_TRUE(click(find("goForward")));
  EXPECT_EQ(shownPage(0), "barcode_JAN8_EAN8.html");
  EXPECT_FALSE(static_cast<ui::Control*>(find("goForward"))->isEnabled());
  ASSERT_TRUE(click(find("indexPage")));
  EXPECT_EQ(shownPage(0), "barcode_index.html");
  // The URL alone would not prove that the page was loaded, so its HTML is looked into as well.
  EXPECT_NE(web(0)->html().find("<h1>"), std::string::npos);
}

TEST_F(HelpPanel, APositionPastTheTableShowsNothingAndKeepsThePage) {
  ASSERT_EQ(gPlugin->ShowBCHelpPanel(false, 3), kNoErr);
  // Position 30 is the last one in the barcode table, so 31 is the first beyond it and 1000 is far
  // beyond. The call still returns kNoErr, raises no alert and leaves the page of position 3 in
  // place.
  for (int position : {31, 1000}) {
    ASSERT_EQ(gPlugin->ShowBCHelpPanel(false, position), kNoErr);
    EXPECT_EQ(shownPage(0), "barcode_UPCA.html");
  }
  EXPECT_TRUE(alertTexts().empty());
}

// The first argument asks for a toggle. With it set, a shown panel is hidden, while a hidden one
// is shown again at the position passed, so 5 brings up the BOOK page rather than the index seen
// before.
TEST_F(HelpPanel, TheToggleHidesAShownPanel) {
  ASSERT_EQ(gPlugin->ShowBCHelpPanel(false, -1), kNoErr);
  ASSERT_EQ(gPlugin->ShowBCHelpPanel(true, -1), kNoErr);
  EXPECT_FALSE(helpShown(0));
  ASSERT_EQ(gPlugin->ShowBCHelpPanel(true, 5), kNoErr);
  EXPECT_TRUE(helpShown(0));
  EXPECT_EQ(shownPage(0), "barcode_BOOK.html");
}

TEST_F(HelpPanel, PrintWritesThePageAsPDF) {
  ASSERT_EQ(gPlugin->ShowBCHelpPanel(false, 24), kNoErr);
  ASSERT_TRUE(click(find("printPage")));
  bool printed = false;
  // Any non-empty PDF directly in root_ counts, so the test does not depend on the name the print
  // code chooses. The size is asked for only after the extension matches, which keeps file_size
  // away from the folders that also live there.
  for (const auto& e : std::filesystem::directory_iterator(root_))
    printed |= e.path().extension() == ".pdf" && std::filesystem::file_size(e.path()) > 0;
  EXPECT_TRUE(printed);
}

TEST_F(HelpPanel, TheBrowserButtonWarnsOnceTheUserSilencesIt) {
  ASSERT_EQ(gPlugin->ShowBCHelpPanel(false, -1), kNoErr);
  EXPECT_EQ(static_cast<ui::Control*>(find("batchView"))->title(), "ブラウザ");
  // The answer is queued before the click because the warning comes up and is answered while the
  // click is being handled. Cancel must leave the browser unopened.
  responder_.push(ui::Answer::Cancel);
  ASSERT_TRUE(click(find("batchView")));
  EXPECT_TRUE(host_->openedURLs().empty());
  // The second argument ticks the box that silences the warning, so this one answer both opens the
  // page and stops later warnings.
  responder_.push(ui::Answer::OK, true);
  ASSERT_TRUE(click(find("batchView")));
  ASSERT_EQ(host_->openedURLs().size(), 1u);
  EXPECT_EQ(host_->openedURLs()[0], ai::FilePath(helpFolder() + "barcode_batchview.html").GetAsURL());
  // Earlier warnings are dropped so that the next check sees only what the third click raises.
  host_->clearAlerts();
  ASSERT_TRUE(click(find("batchView")));
  EXPECT_TRUE(host_->alerts().empty()) << "silenced";
  EXPECT_EQ(host_->openedURLs().size(), 2u);
  // The choice outlives a restart: the help-browser key is not re-armed at shut-down.
  host_->shutdown();
  startHost();
  ASSERT_EQ(load(), kNoErr);
  openDocument();
  // The warning was silenced from the barcode panel, yet the kumihan panel is used here, which
  // shows that both panels obey one stored choice. The new host counts its opened URLs from zero.
  ASSERT_EQ(gPlugin->ShowKHHelpPanel(false, -1), kNoErr);
  ASSERT_TRUE(click(find("batchView")));
  EXPECT_TRUE(host_->alerts().empty());
  ASSERT_EQ(host_->openedURLs().size(), 1u);
  EXPECT_EQ(fileName(host_->openedURLs()[0]), "kumihan_batchview.html");
}

TEST_F(HelpPanel, ShiftOpensThePageShownAndNoBrowserOpensNothing) {
  ASSERT_EQ(gPlugin->ShowBCHelpPanel(false, 8), kNoErr);
  // With Shift down the button opens the page on view, CODE39 for position 8, instead of the batch
  // view.
  ui::setModifierFlags(kModifierShift);
  ASSERT_TRUE(click(find("batchView")));
  ASSERT_EQ(host_->openedURLs().size(), 1u);
  EXPECT_EQ(fileName(host_->openedURLs()[0]), "barcode_CODE39.html");
  // Shift is still down, so only the browser's availability has changed. The click itself succeeds
  // and the count of opened URLs stays at 1.
  host_->setBrowserAvailable(false);
  ASSERT_TRUE(click(find("batchView")));
  EXPECT_EQ(host_->openedURLs().size(), 1u);
}

TEST_F(HelpPanel, OptionCommandWritesTheBatchViewIntoTheSettingsFolder) {
  ASSERT_EQ(gPlugin->ShowKHHelpPanel(false, -1), kNoErr);
  const std::string target = userFolder() + "/kumihan_batchview.html";
  // The temporary stream closes at the end of the statement, so the old file is complete on disk
  // before the click. Its two million characters are meant to outlast the new text, so that
  // overwriting without truncation would leave a tail.
  std::ofstream(target) << std::string(2'000'000, 'x');  // a longer old file
  ui::setModifierFlags(kModifierOption | kModifierCommand);
  ASSERT_TRUE(click(find("batchView")));
  const std::string expected = joinedPages(helpTablesOf(1));
  EXPECT_EQ(fileText(target), expected) << "the old file's tail is gone";
  // The panel shows the joined text itself, so the view and the file are compared with the same
  // string.
  EXPECT_EQ(web(1)->html(), expected);
  EXPECT_EQ(fileName(web(1)->currentURL()), "kumihan_support.html") << "the last page is the base";
  EXPECT_TRUE(host_->openedURLs().empty());
  EXPECT_TRUE(alertTexts().empty());
}

TEST_F(HelpPanel, AFailedBatchViewWriteIsReported) {
  ASSERT_EQ(gPlugin->ShowBCHelpPanel(false, -1), kNoErr);
  // A folder under the target's name makes opening the file for writing fail, without any change
  // to access rights.
  std::filesystem::create_directories(userFolder() + "/barcode_batchview.html");  // cannot be a file now
  ui::setModifierFlags(kModifierOption | kModifierCommand);
  ASSERT_TRUE(click(find("batchView")));
  ASSERT_EQ(host_->alerts().size(), 1u);
  // The alert carries the text of the file error code. The failed write ends neither the click nor
  // the display: the joined page still reaches the view.
  EXPECT_EQ(host_->alerts()[0].text, zlm::error_text(MakeFourCC("fCrt")));
  EXPECT_EQ(web(0)->html(), joinedPages(helpTablesOf(0))) << "the joined page is still shown";
}

TEST_F(HelpPanel, AMissingPageFileShowsTheInstallationAlert) {
  // The set-up has already loaded the plug-in with the full resources, so that host is shut down
  // before pluginFolder_ is changed and a new one is started.
  host_->shutdown();
  namespace fs = std::filesystem;
  pluginFolder_ = (root_ / "plugin").string();
  fs::create_directories(pluginFolder_);
  // Only the factory settings are copied. Without them the first use would fail its installation
  // check and the help panel would not be reached; with them alone, the help page is what cannot
  // be found.
  fs::copy(resources() + "/QUOX6_Default_Settings", pluginFolder_ + "/QUOX6_Default_Settings");
  startHost();
  ASSERT_EQ(load(), kNoErr);
  openDocument();
  ASSERT_EQ(gPlugin->ShowBCHelpPanel(false, 2), kNoErr);
  ASSERT_EQ(host_->alerts().size(), 1u);
  EXPECT_EQ(host_->alerts()[0].kind, ui::AlertKind::Error);
  EXPECT_EQ(host_->alerts()[0].text, shellMessage(ShellMessage::HelpFileMissing));
  // The failed load leaves the view without a URL, although ShowBCHelpPanel itself reported
  // kNoErr.
  EXPECT_TRUE(web(0)->currentURL().empty());
}

TEST_F(HelpPanel, TheFlyoutOffersTheAboutWindowOnly) {
  ASSERT_EQ(gPlugin->ShowBCHelpPanel(false, -1), kNoErr);
  ai_uint32 items = 0;
  sAIPanelFlyoutMenu->Size(gPlugin->helpFlyouts[0], items);
  EXPECT_EQ(items, 1u);
  std::string shown;
  // The handler runs while the about window is open and has to click ok to end it. The title is
  // copied out and compared afterwards, since a failed ASSERT in the lambda would leave only the
  // lambda, not the test.
  responder_.modalHandler = [&](ui::Window&) {
    shown = static_cast<ui::Label*>(find("titleLabel"))->stringValue();
    ASSERT_TRUE(click(find("ok")));
  };
  ASSERT_EQ(host_->chooseFlyoutItem(gPlugin->helpPanels[0], "このプラグインについて..."), kNoErr);
  EXPECT_EQ(shown, kAboutTitle);
}

TEST_F(HelpPanel, DarkAppearanceGreysThePageAndLightRestoresIt) {
  ASSERT_EQ(gPlugin->ShowBCHelpPanel(false, -1), kNoErr);
  ui::View* root = help(0)->page()->view();
  // The light colour is read before the switch rather than written out, so the last check means a
  // return to the starting colour, whatever that is.
  const ui::Color light = root->backgroundColor();
  host_->setDarkMode(true, false);
  // The test posts the appearance notification itself after setDarkMode; the view takes its new
  // colour in answer to it.
  ui::NotificationCenter::shared().post(ui::kAppearanceChangedNotification);
  EXPECT_EQ(root->backgroundColor(), (ui::Color{0.3, 0.3, 0.3, 1}));
  host_->setDarkMode(false, false);
  ui::NotificationCenter::shared().post(ui::kAppearanceChangedNotification);
  EXPECT_EQ(root->backgroundColor(), light);
}

TEST_F(HelpPanel, OlderSystemsUseTheOlderPageView) {
  host_->shutdown();
  startHost();
  // The version is set after the new host starts and before load(), because the panel's choice of
  // view rests on it. The host from the set-up is no use here, as the plug-in was already loaded
  // in it.
  host_->setSystemVersion(1015);
  ASSERT_EQ(load(), kNoErr);
  openDocument();
  ASSERT_EQ(gPlugin->ShowBCHelpPanel(false, 1), kNoErr);
  EXPECT_EQ(web(0), help(0)->page()->webView);
  EXPECT_TRUE(help(0)->page()->wkWebView->isHidden());
  EXPECT_EQ(shownPage(0), "barcode_JAN13_EAN13.html");
}

// Each of the two panels owns one HelpParams block. Shut-down must free both and also remove every
// notification observer, since one left registered could still be called after its panel is gone.
TEST_F(HelpPanel, ShutDownFreesTheHelpRecords) {
  ASSERT_EQ(gPlugin->ShowBCHelpPanel(false, -1), kNoErr);
  ASSERT_EQ(gPlugin->ShowKHHelpPanel(false, -1), kNoErr);
  EXPECT_EQ(liveBlocksNamed("HelpParams"), 2);
  host_->shutdown();
  EXPECT_EQ(liveBlocksNamed("HelpParams"), 0);
  EXPECT_EQ(ui::NotificationCenter::shared().observerCount(), 0u);
}

// A position first becomes a page number and then a name. Positions -1 and 0 both mean the index,
// and the kinds follow from 1, so kind 26 is at 27. A null name stands for nothing to show;
// EXPECT_STREQ accepts two nulls as equal.
TEST(HelpTables, PositionsMapToPagesWithinTheirTables) {
  const struct {
    int help, position;
    const char* page;  // null: nothing to show
  } cases[] = {{0, -1, "barcode_index"},          {0, 0, "barcode_index"},
               {0, 2, "barcode_JAN8_EAN8"},       {0, 27, "barcode_PDF417"},
               {0, 28, "barcode_batchview"},      {0, 29, "quox6_license_agreement"},
               {0, 30, "quox6_system_requirements"}, {0, 31, nullptr},
               {0, 32767, nullptr},               {1, 2, "kumihan_Matrix"},
               {1, 5, "kumihan_Adjust"},          {1, 6, "kumihan_batchview"},
               {1, 7, "quox6_license_agreement"}, {1, 9, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.help) + ":" + std::to_string(c.position));
    const HelpTables t = helpTablesOf(static_cast<ai_int16>(c.help));
    const char* name = helpPageName(t, helpPageOfPosition(t, c.position));
    EXPECT_STREQ(name, c.page);
  }
  // Valid page numbers run from 0 to the count less one, so the count itself and -1 are the
  // nearest values outside the range.
  EXPECT_EQ(helpPageName(helpTablesOf(0), kBCHelpPageCount), nullptr);
  EXPECT_EQ(helpPageName(helpTablesOf(1), -1), nullptr);
}

TEST(HelpTables, PanelKindsAndModesReachTheirOwnPages) {
  const HelpTables bc = helpTablesOf(0), kh = helpTablesOf(1);
  for (int kind = 0; kind < kBarcodeKindCount; ++kind)
    EXPECT_EQ(helpPageOfPosition(bc, BarcodeHelpIndex[kind]), kind + 1) << kind;
  const char* modes[] = {"kumihan_Serial", "kumihan_Matrix", "kumihan_Random", "kumihan_Optional", "kumihan_Adjust"};
  // The bound is inclusive because the adjustment page comes after the modes as one more entry,
  // which makes five names in all.
  for (int m = 0; m <= kKumihanModeCount; ++m)
    EXPECT_STREQ(helpPageName(kh, helpPageOfPosition(kh, KumihanHelpIndex[m])), modes[m]);
}

// The barcode batch view: the licence terms, requirements, history and the four opening
// pages, then every kind's page in panel-kind order, then the rest; each page once, and
// the batch view itself not at all.
TEST(HelpTables, TheBarcodeBatchViewJoinsEachPageOnceWithTheKindsInPanelKindOrder) {
  const HelpTables bc = helpTablesOf(0);
  std::vector<std::string> joined;
  for (int i = 0; bc.batchViewIndex[i] >= 0; ++i) joined.push_back(helpPageName(bc, bc.batchViewIndex[i]));
  const std::vector<std::string> head = {"barcode_index",        "quox6_license_agreement", "quox6_system_requirements",
                                         "quox6_update_history", "barcode_features",        "barcode_compatibility",
                                         "barcode_common",       "barcode_use"};
  const std::vector<std::string> tail = {"barcode_notation",   "barcode_checkdigit",  "barcode_digitalQR",
                                         "barcode_caution",    "barcode_references",  "barcode_presetmenu",
                                         "barcode_presetfiles", "barcode_preferences", "barcode_faq",
                                         "barcode_support"};
  // The sum is 8 + 27 + 10 = 45 pages. The size is asserted first because the iterator ranges and
  // indices below would run outside a shorter list.
  ASSERT_EQ(joined.size(), head.size() + kBarcodeKindCount + tail.size());
  EXPECT_EQ(std::vector<std::string>(joined.begin(), joined.begin() + head.size()), head);
  EXPECT_EQ(std::vector<std::string>(joined.end() - tail.size(), joined.end()), tail);
  const char* kindPages[] = {"barcode_JAN13_EAN13", "barcode_CODE11", "barcode_POST", "barcode_PDF417"};
  const int kinds[] = {0, 10, 18, 26};
  // A kind's page lies at the length of the head plus the kind, so kind 10 is at index 18.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(joined[head.size() + kinds[i]], kindPages[i]) << kinds[i];
  // A set drops repeats, so the sizes agree only if no page is joined twice.
  EXPECT_EQ(std::set<std::string>(joined.begin(), joined.end()).size(), joined.size());
  EXPECT_EQ(std::count(joined.begin(), joined.end(), "barcode_batchview"), 0);
}

// Every page a table names ships in the help folder as a Japanese HTML page.
TEST(HelpFolder, HoldsEveryNamedPage) {
  const std::string folder =
      (std::filesystem::path(QUOX_TEST_DATA).parent_path().parent_path() / "resources" / "QUOX6_Help").string();
  for (int help = 0; help < kHelpIndexCount; ++help) {
    const HelpTables t = helpTablesOf(static_cast<ai_int16>(help));
    for (int page = 0; page < t.pageCount; ++page) {
      // The tables hold names without the extension. The stream is asserted before it is read, so
      // a page that is not there stops the test with its path in the trace.
      const std::string path = folder + "/" + t.helpTextFileName[page] + ".html";
      SCOPED_TRACE(path);
      std::ifstream in(path, std::ios::binary);
      ASSERT_TRUE(in);
      std::stringstream ss;
      ss << in.rdbuf();
      EXPECT_NE(ss.str().find("<meta charset=\"utf-8\">"), std::string::npos);
      EXPECT_NE(ss.str().find("<h1>"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace quox::shell::testing
