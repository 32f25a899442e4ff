// The panel's font list and the selection of a record's font in a font combo box,
// on a font list of the test's own.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace quox::shell::testing
