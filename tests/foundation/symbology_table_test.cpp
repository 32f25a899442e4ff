// The kind table: panel kinds, symbology codes and names agree everywhere.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "foundation/preset_store.h"
#include "foundation/symbology_table.h"

namespace quox {
namespace {

TEST(SymbologyTable, PanelKindsMapToSymbologyCodesAndBack) {
  // Symbology code of each panel kind, as the tags store it.
  const int16_t codes[kBarcodeKindCount] = {0,  1,  2,  3,  5,  6,  9,  10, 11, 12, 22, 23, 13, 14,
                                              18, 19, 20, 21, 15, 24, 25, 26, 27, 16, 17, 28, 29};
  for (int k = 0; k < kBarcodeKindCount; ++k) {
    SCOPED_TRACE(k);
    const SymbologyKind* row = symbologyByPanelKind(k);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->panelKind, k);
    EXPECT_EQ(symbologyCodeOfPanelKind(k), codes[k]);
    EXPECT_EQ(panelKindOfSymbologyCode(codes[k]), k);
    EXPECT_EQ(symbologyByCode(codes[k]), row);
  }
  for (int code : {4, 7, 8, -1, 30}) EXPECT_EQ(panelKindOfSymbologyCode(code), -1) << code;
  EXPECT_EQ(symbologyByPanelKind(27), nullptr);
  EXPECT_EQ(symbologyCodeOfPanelKind(-1), -1);
}

TEST(SymbologyTable, EveryPresetFileIsInTheStoresTableAndNamesAreUnique) {
  std::set<std::string> cli, files;
  for (int k = 0; k < kBarcodeKindCount; ++k) {
    const SymbologyKind* row = symbologyByPanelKind(k);
    SCOPED_TRACE(row->cliName);
    bool known = false;
    for (int i = 0; i < kPresetFileCount; ++i) known |= std::strcmp(gPresetFileName[i], row->presetFileName) == 0;
    EXPECT_TRUE(known);
    EXPECT_TRUE(files.insert(row->presetFileName).second);
    EXPECT_TRUE(cli.insert(row->cliName).second);
    if (row->cliAlias) {
      EXPECT_TRUE(cli.insert(row->cliAlias).second);
    }
    const std::string tag = row->kindTag;
    EXPECT_EQ(tag.rfind("ZLM_kvrpd_", 0), 0u);
    EXPECT_EQ(tag.substr(tag.size() - 2), "__");
    EXPECT_EQ(std::string(row->mergeBlockName).rfind("Params_", 0), 0u);
  }
}

TEST(SymbologyTable, CommandLineNamesAndAliasesFindTheirKind) {
  const struct {
    const char* name;
    int panelKind;
  } cases[] = {{"jan13", 0}, {"ean13", 0}, {"ean8", 1}, {"nw7", 6}, {"codabar", 6}, {"gs1-128", 9},
               {"i2of5", 13}, {"japanpost", 18}, {"databar-expanded", 22}, {"pdf417", 26}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(symbologyByCliName(c.name), nullptr);
    EXPECT_EQ(symbologyByCliName(c.name)->panelKind, c.panelKind);
  }
  EXPECT_EQ(symbologyByCliName("EAN13"), nullptr);
  EXPECT_EQ(symbologyByCliName(nullptr), nullptr);
}

TEST(SymbologyTable, Code128AndGs1128ShareOperationsNamesAndKindTag) {
  const SymbologyKind* c128 = symbologyByCode(11);
  const SymbologyKind* gs1 = symbologyByCode(12);
  EXPECT_STREQ(c128->shortName, gs1->shortName);
  EXPECT_STREQ(c128->kindTag, "ZLM_kvrpd_CODE128_2__");
  EXPECT_STREQ(gs1->kindTag, c128->kindTag);
  EXPECT_STRNE(c128->presetFileName, gs1->presetFileName);
  EXPECT_STREQ(symbologyByCode(29)->tagFormat, "QUOX5");
  EXPECT_STREQ(symbologyByCode(16)->tagFormat, "QUOX4");
}

void writeNothing(char* block, const void*) { block[0] = 0; }
void readNothing(const char*, void*, ai_int16) {}

TEST(SymbologyTable, SettingOperationsRegistersThePresetPairUnderTheKindsFile) {
  SymbologyOps ops;
  ops.recordSize = 8;
  ops.setPresetBlockData = writeNothing;
  ops.getPresetBlockData = readNothing;
  ASSERT_EQ(setSymbologyOps(BarcodeKind::PostNet, ops), kNoErr);
  EXPECT_EQ(symbologyByPanelKind(19)->ops.setPresetBlockData, &writeNothing);
  EXPECT_EQ(setSymbologyOps(static_cast<BarcodeKind>(27), ops), kBadParameterErr);
  setSymbologyOps(BarcodeKind::PostNet, SymbologyOps{});
}

QUOX4PanelCtrlr* makeNothing(ai_int16, void**) { return nullptr; }
void enterNothing(void*, const std::string&) {}

TEST(SymbologyTable, PagesAndMergeEntriesGoIntoTheirKindsRowOnly) {
  ASSERT_EQ(setBarcodePageMaker(BarcodeKind::QR, makeNothing), kNoErr);
  EXPECT_EQ(symbologyByPanelKind(23)->pageMaker, &makeNothing);
  EXPECT_EQ(symbologyByPanelKind(24)->pageMaker, nullptr);
  for (int k : {-1, 27})
    EXPECT_EQ(setBarcodePageMaker(static_cast<BarcodeKind>(k), makeNothing), kBadParameterErr) << k;
  clearBarcodePageMakers();
  EXPECT_EQ(symbologyByPanelKind(23)->pageMaker, nullptr);

  MergeEntry entry;
  entry.enterData = enterNothing;
  entry.wholeText = true;
  ASSERT_EQ(setMergeEntry(BarcodeKind::PDF417, entry), kNoErr);  // panel kind 26
  EXPECT_EQ(symbologyByPanelKind(26)->merge.enterData, &enterNothing);
  EXPECT_TRUE(symbologyByPanelKind(26)->merge.wholeText);
  for (int k : {-1, 27}) EXPECT_EQ(setMergeEntry(static_cast<BarcodeKind>(k), entry), kBadParameterErr) << k;
  // Operations set afterwards leave the page and the entry alone.
  setSymbologyOps(BarcodeKind::PDF417, SymbologyOps{});
  EXPECT_EQ(symbologyByPanelKind(26)->merge.enterData, &enterNothing);
  setMergeEntry(BarcodeKind::PDF417, MergeEntry{});
}

TEST(SymbologyTable, MenuTitlesAndHelpPositionsByPanelKind) {
  EXPECT_STREQ(menuTitleOfPanelKind(0), "JAN13 (EAN13), アドオン");
  EXPECT_STREQ(menuTitleOfPanelKind(26), "PDF417, コンパクトPDF417");
  EXPECT_STREQ(menuTitleOfPanelKind(27), "");
  for (int k = 0; k < kBarcodeKindCount; ++k) EXPECT_EQ(helpIndexOfPanelKind(k), k + 1) << k;
  EXPECT_EQ(helpIndexOfPanelKind(-1), -1);
}

// A family's first-use set-ups run once each, in the order the families were
// registered, however often a family registers again.
std::string gFirstUses;
void firstUseA() { gFirstUses += 'A'; }
void firstUseB() { gFirstUses += 'B'; }

TEST(SymbologyTable, FamilyFirstUsesRunOnceEachInTheOrderAdded) {
  addFamilyFirstUse(firstUseA);
  addFamilyFirstUse(firstUseB);
  addFamilyFirstUse(firstUseA);
  addFamilyFirstUse(nullptr);
  gFirstUses.clear();
  runFamilyFirstUses();
  EXPECT_EQ(gFirstUses, "AB");
}

}  // namespace
}  // namespace quox
