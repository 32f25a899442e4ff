// The panel's font list and the selection of a record's font in a font combo box,
// on a font list of the test's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/ocr_font.h"
#include "host/io/fonts.h"
#include "shell/ui_utils.h"

namespace quox::shell::testing {
namespace {

// A font list of the test's own: "Gone" has no full name to give, "NoInfo" no
// information; an alias stands for a font whose information flag is clear.
struct FakeFonts {
  static inline std::vector<host::FontRecord> fonts;
  static inline bool failCount = false;

  static const host::FontRecord* of(AIFontKey k) {
    return k && !fonts.empty() && k >= fonts.data() && k < fonts.data() + fonts.size() ? k : nullptr;
  }
  static ASErr count(int32_t* n) {
    if (failCount) return kBadParameterErr;
    *n = static_cast<int32_t>(fonts.size());
    return kNoErr;
  }
  static ASErr index(int32_t i, AIFontKey* k) {
    if (i < 0 || static_cast<size_t>(i) >= fonts.size()) return kIndexOutOfRangeErr;
    *k = &fonts[static_cast<size_t>(i)];
    return kNoErr;
  }
  static ASErr name(AIFontKey k, char* out, int16_t max) {
    if (!of(k)) return kFontNotFoundErr;
    std::snprintf(out, static_cast<size_t>(max), "%s", k->name.c_str());
    return kNoErr;
  }
  static ASErr fullName(AIFontKey k, ai::UnicodeString& out) {
    if (!of(k) || k->name == "Gone") return kFontNotFoundErr;
    out = ai::UnicodeString(k->fullName);
    return kNoErr;
  }
  static ASErr info(AIFontKey k, AIFontInfo* i) {
    if (!of(k) || k->name == "NoInfo") return kFontNotFoundErr;
    i->trueType = k->trueType;
    i->openType = k->openType;
    i->installed = !k->alias;
    return kNoErr;
  }
  static constexpr AIFontSuite suite = {count, index, nullptr, name, fullName, info, nullptr, nullptr, nullptr, nullptr};
};

host::FontRecord font(const char* face, const char* full, bool trueType, bool openType, bool alias = false) {
  host::FontRecord r;
  r.name = face;
  r.fullName = full;
  r.trueType = trueType;
  r.openType = openType;
  r.alias = alias;
  return r;
}

class FontList : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = sAIFont;
    sAIFont = &FakeFonts::suite;
    FakeFonts::failCount = false;
    quox::forgetFontChoices();  // a new font list
    FakeFonts::fonts = {
        font("ZetaPro-Regular", "Zeta Pro", true, true),       font("Arial-Regular", "Arial", true, false),
        font("Courier", "Courier", false, false),              font("MissingFont-Bold", "Missing Font Bold", false, true, true),
        font("Gone", "Gone", false, true),                     font("NoInfo", "No Info", false, true),
        font("KozGo-Pr6N", "小塚ゴシック Pr6N", false, true),
    };
  }
  void TearDown() override {
    sAIFont = saved_;
    FakeFonts::fonts.clear();
  }
  static _OCRFontInfo_ record(const char* uiName, uint8_t flag) {
    _OCRFontInfo_ f;
    std::snprintf(f.fontUIName, sizeof f.fontUIName, "%s", uiName);
    f.fontFlag = flag;
    return f;
  }
  const AIFontSuite* saved_ = nullptr;
};

TEST_F(FontList, ListsDescribableFontsSortedWithTheirMarkAndFormat) {
  const std::vector<std::string> expected = {
      "Arial\t [TrueType]", "Courier", "Missing Font Bold◆\t [OpenType]", "Zeta Pro\t [OpenType]",
      "小塚ゴシック Pr6N\t [OpenType]"};
  EXPECT_EQ(QUOX5_ZLMUIUtils::createFontListArray(), expected);
}

TEST_F(FontList, IsEmptyWhenTheHostCannotCountItsFonts) {
  FakeFonts::failCount = true;
  EXPECT_TRUE(QUOX5_ZLMUIUtils::createFontListArray().empty());
}

TEST_F(FontList, AFontWithItsFlagClearIsSelectedByItsMarkedName) {
  ui::ComboBox box;
  for (const std::string& e : QUOX5_ZLMUIUtils::createFontListArray()) box.addItem(e);
  box.addItem("\t [Odd]◆");
  box.addItem("Plain◆");
  const struct {
    const char* uiName;
    uint8_t flag;
    const char* selected;
  } cases[] = {
      {"Missing Font Bold\t [OpenType]", 0, "Missing Font Bold◆\t [OpenType]"},
      {"Arial\t [TrueType]", 1, "Arial\t [TrueType]"},
      {"Plain", 0, "Plain◆"},                 // no suffix: the mark goes at the end
      {"\t [Odd]", 0, "\t [Odd]◆"},           // a TAB at the first byte is not the suffix's
      {"Zeta Pro\t [OpenType]", 1, "Zeta Pro\t [OpenType]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.uiName);
    box.setStringValue("");
    const _OCRFontInfo_ f = record(c.uiName, c.flag);
    QUOX5_ZLMUIUtils::comboBoxSelectFont(&box, &f);
    EXPECT_EQ(box.stringValue(), c.selected);
  }
}

TEST_F(FontList, AFontNotInTheListLeavesTheSelectionAndNullsAreSkipped) {
  ui::ComboBox box;
  for (const std::string& e : QUOX5_ZLMUIUtils::createFontListArray()) box.addItem(e);
  box.selectItemAtIndex(1);
  const _OCRFontInfo_ f = record("Helvetica\t [OpenType]", 1);
  QUOX5_ZLMUIUtils::comboBoxSelectFont(&box, &f);
  EXPECT_EQ(box.stringValue(), "Courier");
  QUOX5_ZLMUIUtils::comboBoxSelectFont(nullptr, &f);
  QUOX5_ZLMUIUtils::comboBoxSelectFont(&box, nullptr);
  // An unterminated display name is read within its field.
  _OCRFontInfo_ full;
  std::memset(full.fontUIName, 'A', sizeof full.fontUIName);
  QUOX5_ZLMUIUtils::comboBoxSelectFont(&box, &full);
  EXPECT_EQ(box.stringValue(), "Courier");
}

TEST_F(FontList, EveryEntryConvertsBackToItsFaceAndFormat) {
  const struct {
    const char* entry;
    const char* face;
    int64_t format;
  } cases[] = {{"Missing Font Bold◆\t [OpenType]", "MissingFont-Bold", 0},
               {"Arial\t [TrueType]", "Arial-Regular", 1},
               {"Courier", "Courier", -1},
               {"小塚ゴシック Pr6N\t [OpenType]", "KozGo-Pr6N", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    char name[256] = {};
    std::snprintf(name, sizeof name, "%s", c.entry);
    int64_t format = 7;
    EXPECT_EQ(convertFontUIName2TheFullName(name, &format, sizeof name), kNoErr);
    EXPECT_STREQ(name, c.face);
    EXPECT_EQ(format, c.format);
  }
}

// A box whose list is made when first asked for: a record's font is shown by its place
// in the host's list without the list being made; a place that no longer matches, or a
// font the list lacks, is looked up in the list as before.
TEST_F(FontList, ABoxWithItsListToComeShowsTheRecordsFontByItsPlace) {
  const struct {
    const char* uiName;
    uint8_t flag;
    int16_t index;
    const char* shown;
    bool listMade;
  } cases[] = {
      {"Arial\t [TrueType]", 1, 1, "Arial\t [TrueType]", false},
      {"Missing Font Bold\t [OpenType]", 0, 3, "Missing Font Bold◆\t [OpenType]", false},
      {"Arial\t [TrueType]", 1, 2, "Arial\t [TrueType]", true},    // the place holds another font
      {"Arial\t [TrueType]", 1, 40, "Arial\t [TrueType]", true},   // past the list's end
      {"Arial\t [TrueType]", 1, -1, "Arial\t [TrueType]", true},   // no place found
      {"Helvetica\t [OpenType]", 1, 4, "before", true},            // not in the list, nor at its place
      {"Courier", 0, 2, "before", true},                            // its place holds it unmarked
  };
  const std::vector<std::string> list = QUOX5_ZLMUIUtils::createFontListArray();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.uiName + std::string(" at ") + std::to_string(c.index));
    ui::ComboBox box;
    int made = 0;
    box.setItemsSource([&] {
      ++made;
      return list;
    });
    box.setStringValue("before");
    _OCRFontInfo_ f = record(c.uiName, c.flag);
    f.fontIndex = c.index;
    QUOX5_ZLMUIUtils::comboBoxSelectFont(&box, &f);
    EXPECT_EQ(box.stringValue(), c.shown);
    EXPECT_EQ(made, c.listMade ? 1 : 0);
    EXPECT_EQ(box.items(), list);  // made once, whoever asks first
    EXPECT_EQ(box.indexOfSelectedItem(), c.shown == std::string("before") ? -1 : long(std::find(list.begin(), list.end(), c.shown) - list.begin()));
    EXPECT_EQ(made, 1);
  }
}

TEST_F(FontList, ABoxWithItsListToComeActsAsOneWithItsList) {
  const std::vector<std::string> list = QUOX5_ZLMUIUtils::createFontListArray();
  ui::ComboBox box;
  box.setItemsSource([&] { return list; });
  EXPECT_TRUE(box.itemsPending());
  EXPECT_EQ(box.numberOfItems(), list.size());
  EXPECT_FALSE(box.itemsPending());
  box.selectItemAtIndex(2);
  EXPECT_EQ(box.stringValue(), list[2]);
  // Items added to a list to come go after it; removing all drops the list to come.
  ui::ComboBox added;
  added.setItemsSource([&] { return list; });
  added.addItem("Extra");
  ASSERT_EQ(added.numberOfItems(), list.size() + 1);
  EXPECT_EQ(added.items().back(), "Extra");
  ui::ComboBox emptied;
  emptied.setItemsSource([&] { return list; });
  emptied.removeAllItems();
  EXPECT_EQ(emptied.numberOfItems(), 0u);
}

}  // namespace
}  // namespace quox::shell::testing
