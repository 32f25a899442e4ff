// The menu tree, the stored order of the barcode kind items and the order commands.
#include "host/app/preferences.h"
#include "host/sdk/AIMenu.h"
#include "shell/menus.h"
#include "shell_fixture.h"

namespace quox::shell::testing {
namespace {

using Menus = ShellTest;

// key -> title of the plug-in's items, in menu order, separators as "-".
std::vector<std::pair<std::string, std::string>> itemsOf(const host::Host& h, const std::string& group) {
  // A line holds tab-separated fields: group, key and, for some items, a title. "G\tK\tT" splits
  // into G, K and T; the loop stops when no tab is left, so the last field is added after it. A
  // line with two fields gets an empty title. f[1] is read unchecked, so a line of the wanted
  // group must have a key.
  std::vector<std::pair<std::string, std::string>> items;
  for (const std::string& line : h.describeMenus()) {
    std::vector<std::string> f;
    size_t start = 0;
    for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
      f.push_back(line.substr(start, tab - start));
    f.push_back(line.substr(start));
    if (f[0] != group) continue;
    items.push_back({f[1], f.size() > 2 ? f[2] : ""});
  }
  return items;
}

TEST_F(Menus, TreeAndTitlesMatchTheTables) {
  ASSERT_EQ(load(), kNoErr);
  auto top = itemsOf(*host_, kPluginMenuGroup);
  ASSERT_EQ(top.size(), 2u);
  EXPECT_EQ(top[0], (std::pair<std::string, std::string>{"QUOX6_Barcode_Gr", "バーコードQUOX6"}));
  EXPECT_EQ(top[1], (std::pair<std::string, std::string>{"QUOX6_Kumihan_Gr", "組版QUOX6"}));

  auto bc = itemsOf(*host_, "QUOX6_Barcode_Gr");
  // The 37 entries are the show-panel item, a separator, the 27 kinds at 2 to 28, a separator at
  // 29 and the commands from 30 on. The other tests in this file use the same offsets: position p
  // is entry 2 + p.
  ASSERT_EQ(bc.size(), 37u);
  EXPECT_EQ(bc[0].first, "BCQUOX6_Menu_ShowPanel");
  EXPECT_EQ(bc[0].second, "選択バーコードの編集");
  EXPECT_EQ(bc[1].first, "-");
  for (int p = 0; p < kBarcodeKindCount; ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(bc[2 + p].first, kindKey(p));
    EXPECT_EQ(bc[2 + p].second, BarcodeMenuItemStr[p]);
  }
  EXPECT_EQ(bc[29].first, "-");
  // String 1 is the title while the order follows use; string 0 replaces it once the order is
  // fixed.
  EXPECT_EQ(bc[30], (std::pair<std::string, std::string>{"BCQUOX6_Menu_ResetOrder", BarcodeMenuOrderOptItemStr[1]}));
  EXPECT_EQ(bc[32], (std::pair<std::string, std::string>{"BCQUOX6_Menu_Prefs", "環境設定..."}));
  EXPECT_EQ(bc[33], (std::pair<std::string, std::string>{"BCQUOX6_Menu_Help", "ヘルプ"}));
  EXPECT_EQ(bc[35].first, "BCQUOX6_Menu_Support");
  EXPECT_EQ(bc[36], (std::pair<std::string, std::string>{"BCQUOX6_Menu_LicenceAgree", "ソフトウェアライセンス規約"}));

  auto kh = itemsOf(*host_, "QUOX6_Kumihan_Gr");
  ASSERT_EQ(kh.size(), 11u);
  for (int m = 0; m < kKumihanModeCount; ++m) EXPECT_EQ(kh[m].second, KumihanMenuItemStr[m]);
  EXPECT_EQ(kh[4], (std::pair<std::string, std::string>{"KHQUOX6_Menu_04", "文字幅自動調整"}));
  EXPECT_EQ(kh[6].first, "KHQUOX6_Menu_Prefs");
  EXPECT_EQ(kh[10].first, "KHQUOX6_Menu_LicenceAgree");
}

// Builds "26,25,...,00". Piece k is the menu position of kind k, so kind 0 goes to the bottom and
// kind 26 to the top. Two digits and the end mark fit into piece.
std::string reversedOrder() {
  std::string text;
  for (int k = 0; k < kBarcodeKindCount; ++k) {
    char piece[4];
    std::snprintf(piece, sizeof piece, "%02d", 26 - k);
    text += (k ? "," : "") + std::string(piece);
  }
  return text;
}

TEST_F(Menus, StoredOrderIsUsedOnlyWhenItIsAPermutation) {
  const std::string identity = formatMenuOrder(nullptr);
  struct Case {
    const char* name;
    std::string stored;
    bool storeFlag;
    // The order must name each position from 0 to 26 once. With "01," in front, the first 27
    // pieces hold 01 twice and lack 26; without its first piece, the text has 26 pieces that run
    // up to 26 and lack 00; 27 is one above the range. In these cases the whole order is dropped
    // for the default, not repaired. A stored order without the flag's key is ignored too.
    bool reversed;  // expect the reversed order, else the default
  } cases[] = {
      {"reversed", reversedOrder(), true, true},
      {"reversed, no fixed flag stored", reversedOrder(), false, false},
      {"a value twice", "01," + identity, true, false},
      {"26 pieces", identity.substr(3), true, false},
      {"a value out of range", "27" + identity.substr(2), true, false},
      {"not numbers", "a,b,c", true, false},
      {"empty", "", true, false},
      {"pieces after the 27th are not read", reversedOrder() + ",05", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startHost();
    host_->preferences().put(kMenuPrefsPrefix, kMenuOrderKey, 's', c.stored);
    if (c.storeFlag) host_->preferences().put(kMenuPrefsPrefix, kMenuOrderFixedKey, 'b', "1");
    else host_->preferences().remove(kMenuPrefsPrefix, kMenuOrderFixedKey);
    ASSERT_EQ(load(), kNoErr);
    auto bc = itemsOf(*host_, "QUOX6_Barcode_Gr");
    EXPECT_EQ(bc[2].second, BarcodeMenuItemStr[c.reversed ? 26 : 0]);
    EXPECT_EQ(bc[28].second, BarcodeMenuItemStr[c.reversed ? 0 : 26]);
    EXPECT_EQ(bc[2].first, kindKey(0));  // keys still run top to bottom
    host_->shutdown();
  }
}

// An order stored while there were fewer kinds keeps their places; the kinds added since
// follow at the bottom in panel-kind order, and the order then holds all of them.
TEST_F(Menus, AnOrderOfFewerKindsGetsTheAddedKindsAppended) {
  std::string reversed26;  // kind 25 at the top down to kind 0: the order before PDF417 was added
  std::vector<int> reversedKinds;
  for (int k = 0; k < kBarcodeKindCount - 1; ++k) {
    char piece[4];
    // With 27 kinds this runs from 25 down to 0, so the text has 26 pieces and kind 26 is not
    // among them. The same numbers serve as the expected kinds from the top, because a reversed
    // order read by kind or by position is the same list.
    std::snprintf(piece, sizeof piece, "%02d", kBarcodeKindCount - 2 - k);
    reversed26 += (k ? "," : "") + std::string(piece);
    reversedKinds.push_back(kBarcodeKindCount - 2 - k);
  }
  struct Case {
    const char* name;
    std::string stored;
    std::vector<int> top;  // kinds at the first positions, then the rest
    // Null leaves out the comparison with the stored text. With n pieces the positions must be 0
    // to n - 1, each once. "01,00" passes: kind 0 goes to 1, kind 1 to 0, and kind 2 onwards
    // follow. "02,00" fails because 2 is beyond the two positions, and "01,01,00" because 1 comes
    // twice and 2 not at all, so both give the default.
    const char* storedAfter;
  } cases[] = {
      {"26 kinds, reversed", reversed26, reversedKinds,
       "25,24,23,22,21,20,19,18,17,16,15,14,13,12,11,10,09,08,07,06,05,04,03,02,01,00,26"},
      {"two kinds swapped", "01,00", {1, 0, 2, 3},
       "01,00,02,03,04,05,06,07,08,09,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26"},
      {"one kind", "00", {0, 1, 2}, nullptr},
      {"fewer kinds, a position missing", "02,00", {0, 1, 2}, nullptr},
      {"fewer kinds, a position twice", "01,01,00", {0, 1, 2}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startHost();
    host_->preferences().put(kMenuPrefsPrefix, kMenuOrderKey, 's', c.stored);
    host_->preferences().put(kMenuPrefsPrefix, kMenuOrderFixedKey, 'b', "1");
    ASSERT_EQ(load(), kNoErr);
    const auto bc = itemsOf(*host_, "QUOX6_Barcode_Gr");
    // top lists kinds by position, the opposite direction to the stored text, which lists
    // positions by kind.
    for (size_t p = 0; p < c.top.size(); ++p) EXPECT_EQ(bc[2 + p].second, BarcodeMenuItemStr[c.top[p]]) << p;
    EXPECT_EQ(bc[28].second, BarcodeMenuItemStr[26]);  // the last kind added stays last
    if (c.storedAfter) EXPECT_EQ(formatMenuOrder(g->menuOrder), c.storedAfter);  // what shut-down stores
    host_->shutdown();
  }
}

TEST_F(Menus, ChoosingAKindMovesItToTheTopAndTheOrderIsStored) {
  setBarcodePageMaker(BarcodeKind::Magazine, TestPageCtrlr::make);
  ASSERT_EQ(load(), kNoErr);
  openDocument();
  // Kind 5 moves to position 0 and kinds 0 to 4 move down by one; kind 6 and those after it stay.
  // From now on kindKey(0) names kind 5, since keys belong to positions.
  ASSERT_EQ(menu(kindKey(5)), kNoErr);
  auto bc = itemsOf(*host_, "QUOX6_Barcode_Gr");
  EXPECT_EQ(bc[2].second, BarcodeMenuItemStr[5]);
  for (int p = 1; p <= 5; ++p) EXPECT_EQ(bc[2 + p].second, BarcodeMenuItemStr[p - 1]);
  EXPECT_EQ(bc[8].second, BarcodeMenuItemStr[6]);
  ASSERT_EQ(menu(kindKey(0)), kNoErr);  // kind 5 again, already at the top: hides its page
  EXPECT_EQ(itemsOf(*host_, "QUOX6_Barcode_Gr")[2].second, BarcodeMenuItemStr[5]);
  host_->shutdown();
  const auto* stored = host_->preferences().find(kMenuPrefsPrefix, kMenuOrderKey);
  ASSERT_NE(stored, nullptr);
  // Read by kind: kinds 0 to 4 are at 1 to 5, kind 5 is at 0, and the rest are unchanged.
  EXPECT_EQ(stored->text, "01,02,03,04,05,00,06,07,08,09,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26");
  startHost();
  ASSERT_EQ(load(), kNoErr);
  EXPECT_EQ(itemsOf(*host_, "QUOX6_Barcode_Gr")[2].second, BarcodeMenuItemStr[5]);
}

// The question has three outcomes. Cancel changes nothing, so kind 3 stays at the top. No fixes
// the order and puts back the default one. OK is covered by the next test.
TEST_F(Menus, FixingTheOrderAndAnsweringNoResetsIt) {
  setBarcodePageMaker(BarcodeKind::UPCE, TestPageCtrlr::make);
  ASSERT_EQ(load(), kNoErr);
  openDocument();
  ASSERT_EQ(menu(kindKey(3)), kNoErr);
  responder_.push(ui::Answer::Cancel);
  ASSERT_EQ(menu("BCQUOX6_Menu_ResetOrder"), kNoErr);
  EXPECT_EQ(g->menuOrderFixed_f, 0);
  EXPECT_EQ(itemsOf(*host_, "QUOX6_Barcode_Gr")[2].second, BarcodeMenuItemStr[3]);
  responder_.push(ui::Answer::No);
  ASSERT_EQ(menu("BCQUOX6_Menu_ResetOrder"), kNoErr);
  EXPECT_EQ(g->menuOrderFixed_f, 1);
  auto bc = itemsOf(*host_, "QUOX6_Barcode_Gr");
  EXPECT_EQ(bc[2].second, BarcodeMenuItemStr[0]);
  EXPECT_EQ(bc[30].second, BarcodeMenuOrderOptItemStr[0]);
  ASSERT_EQ(menu(kindKey(7)), kNoErr);  // fixed: kind 7 stays where it is
  EXPECT_EQ(g->menuOrder[7], 7);
}

TEST_F(Menus, UseOrderAgainMovesTheShownKindToTheTop) {
  setBarcodePageMaker(BarcodeKind::GS1_128, TestPageCtrlr::make);
  // formatMenuOrder(nullptr) gives the default order as text. With the fixed flag set, choosing
  // kind 9 leaves it at position 9, so the later move to 0 can come only from the command.
  host_->preferences().put(kMenuPrefsPrefix, kMenuOrderKey, 's', formatMenuOrder(nullptr));
  host_->preferences().put(kMenuPrefsPrefix, kMenuOrderFixedKey, 'b', "1");
  ASSERT_EQ(load(), kNoErr);
  openDocument();
  ASSERT_EQ(menu(kindKey(9)), kNoErr);
  EXPECT_EQ(g->menuOrder[9], 9);
  // OK lets the order follow use again, and the kind whose page is shown is moved up at once,
  // without being chosen anew.
  responder_.push(ui::Answer::OK);
  ASSERT_EQ(menu("BCQUOX6_Menu_ResetOrder"), kNoErr);
  EXPECT_EQ(g->menuOrderFixed_f, 0);
  EXPECT_EQ(g->menuOrder[9], 0);
}

TEST_F(Menus, CheckMarkFollowsTheShownKind) {
  setBarcodePageMaker(BarcodeKind::UPCA, TestPageCtrlr::make);
  // The order is fixed so that kindKey(2) goes on naming kind 2 after it is chosen. Otherwise the
  // kind would move to the top and its check would be found under kindKey(0).
  host_->preferences().put(kMenuPrefsPrefix, kMenuOrderFixedKey, 'b', "1");
  ASSERT_EQ(load(), kNoErr);
  openDocument();
  ASSERT_EQ(menu(kindKey(2)), kNoErr);
  // The check marks are brought up to date by the menu update, not by the command, so the update
  // has to run before they are read, here and again after the page is hidden.
  host_->updateMenus();
  AIBoolean checked = 0;
  sAIMenu->IsItemChecked(host_->findMenuItem(kindKey(2)), checked);
  EXPECT_TRUE(checked);
  sAIMenu->IsItemChecked(host_->findMenuItem(kindKey(0)), checked);
  EXPECT_FALSE(checked);
  // Every item asked after on its own: only the shown kind's is checked.
  for (int k = 0; k < kBarcodeKindCount; ++k) {
    sAIMenu->IsItemChecked(host_->findMenuItem(kindKey(k)), checked);
    EXPECT_EQ(bool(checked), k == 2) << k;
  }
  for (AIMenuItemHandle item : g->khModeItems) {
    sAIMenu->IsItemChecked(item, checked);
    EXPECT_FALSE(checked);
  }
  ASSERT_EQ(menu(kindKey(2)), kNoErr);  // hides the page
  host_->updateMenus();
  sAIMenu->IsItemChecked(host_->findMenuItem(kindKey(2)), checked);
  EXPECT_FALSE(checked);
  // A check left over is cleared by a message for any item of the plug-in's, or for none.
  sAIMenu->CheckItem(host_->findMenuItem(kindKey(5)), true);
  AIMenuMessage none;
  // The message names no item. The update must still go through the kind items and clear the check
  // set by hand on kind 5.
  ASSERT_EQ(gPlugin->UpdateMenuItem(&none), kNoErr);
  sAIMenu->IsItemChecked(host_->findMenuItem(kindKey(5)), checked);
  EXPECT_FALSE(checked);
}

TEST(BarcodeKinds, SymbologyCodesMapBackToPanelKinds) {
  // code -> panel kind, -1 for the codes no kind carries.
  const int16_t expected[30] = {0, 1, 2, 3, -1, 4, 5, -1, -1, 6, 7, 8, 9, 12, 13,
                                18, 23, 24, 14, 15, 16, 17, 10, 11, 19, 20, 21, 22, 25, 26};
  // Of the 30 codes, 4, 7 and 8 belong to no kind; the other 27 reach each panel kind once. The
  // two numberings drift apart, for instance code 15 is kind 18 and code 22 is kind 10, so a code
  // must not be used as a kind without this mapping.
  for (int16_t code = 0; code < 30; ++code) EXPECT_EQ(panelKindOfSymbologyCode(code), expected[code]) << code;
  // 30 and -1 are the first values outside the table on either side and give -1, like the codes
  // without a kind.
  EXPECT_EQ(panelKindOfSymbologyCode(30), -1);
  EXPECT_EQ(panelKindOfSymbologyCode(-1), -1);
}

}  // namespace
}  // namespace quox::shell::testing
