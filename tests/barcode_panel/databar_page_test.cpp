// The GS1 DataBar pages through the widget driver: variants and what they enable,
// values both ways, composite data, segments per row, heights, the two texts, and
// every variant made, read back in a fresh host life and regenerated.
#include <map>

#include "barcode_panel/databar_ctrlr.h"
#include "barcode_panel/databar_view.h"
#include "barcode_panel/limit_tables.h"
#include "host/io/document_file.h"
#include "tests/barcode_panel/panel_fixture.h"

namespace quox::panel_testing {
namespace {

constexpr ai_int16 kType1 = 20, kLimited = 21, kExpanded = 22;
constexpr const char* kGTIN = "(01)0490123456789";
constexpr const char* kExpData = "(01)04901234567894(3103)001750(11)070401";

class DataBarPage : public PanelTest {
 protected:
  RSSCtrlr* rss() const { return dynamic_cast<RSSCtrlr*>(page()); }
  // Opens the kind's page unless it is open already (opening it again would close the panel).
  void use(ai_int16 kind) {
    if (!rss() || rss()->panelKind() != kind) openPage(kind);
  }
  _Params_RSS_* r() const { return rss()->rssParams; }
  BarcodeQUOX5_RSSViewController* view() const {
    return static_cast<BarcodeQUOX5_RSSViewController*>(page()->pageView());
  }
  double number(const std::string& id) const { return static_cast<ui::Control*>(find(id))->doubleValue(); }
  bool hidden(const std::string& id) const { return find(id)->isHidden(); }
  ui::Outcome tryChoose(const std::string& id, const std::string& item) {
    ui::Outcome out;
    event([&] {
      out = ui::drive::choose(find(id), item);
      return kNoErr;
    });
    return out;
  }
  // What a person sees of the page: every named control's text, state or item, and whether it is usable.
  std::map<std::string, std::string> snapshot() const {
    std::map<std::string, std::string> out;
    std::function<void(ui::View*)> walk = [&](ui::View* v) {
      auto* c = dynamic_cast<ui::Control*>(v);
      if (c && !v->identifier().empty() && !dynamic_cast<ui::Stepper*>(v) && v->identifier() != "create") {
        std::string shown = c->stringValue();
        if (auto* b = dynamic_cast<ui::Button*>(c)) shown = std::to_string(b->state());
        else if (auto* items = dynamic_cast<ui::ItemControl*>(c)) shown = std::to_string(items->indexOfSelectedItem());
        out[v->identifier()] = shown + (c->isEnabled() ? "" : " (off)");
      }
      for (ui::View* s : v->subviews()) walk(s);
    };
    walk(page()->pageView()->view());
    return out;
  }
  AIArtHandle selectedBarcode() const {
    for (AIArtHandle a : barcodes())
      if (host::userAttributes(a) & kArtSelected) return a;
    return nullptr;
  }
  _Params_RSS_ tagsOf(AIArtHandle art, ai_int16 kind) const {
    _Params_RSS_ back;
    symbologyByPanelKind(kind)->ops.getTagParams(art, &back, false);
    return back;
  }
};

TEST_F(DataBarPage, VariantMenusHoldTheirTablesWithSeparatorsThatCannotBeChosen) {
  const struct {
    ai_int16 kind;
    int items;
    std::vector<int> separators;
  } cases[] = {{kType1, 14, {4, 9}}, {kLimited, 5, {1, 3}}, {kExpanded, 8, {2, 5}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    use(c.kind);
    auto* menu = static_cast<ui::PopUpButton*>(find("version"));
    ASSERT_EQ(menu->numberOfItems(), size_t(c.items));
    for (int i = 0; i < c.items; ++i) {
      const bool sep = std::find(c.separators.begin(), c.separators.end(), i) != c.separators.end();
      EXPECT_EQ(menu->isSeparatorItem(size_t(i)), sep) << i;
      ui::Outcome o = tryChoose("version", "#" + std::to_string(i));
      EXPECT_EQ(o.ok, !sep) << i << " " << o.message;
      if (!sep) EXPECT_EQ(r()->version, i);
    }
  }
}

TEST_F(DataBarPage, TheChosenVariantEnablesItsControls) {
  // composite, excepted characters, separator, segments per row (Expanded), bar height
  const struct {
    ai_int16 kind;
    const char* variant;
    bool composite, except, separator, rows, bar;
  } cases[] = {
      {kType1, "標準型", false, false, false, false, true},
      {kType1, "切詰型", false, false, false, false, false},
      {kType1, "二層型", false, false, true, false, false},
      {kType1, "標準二層型", false, false, true, false, true},
      {kType1, "切詰型 CC-A", true, true, true, false, false},
      {kType1, "標準二層型 CC-B", true, true, true, false, true},
      {kLimited, "限定型", false, false, false, false, true},
      {kLimited, "限定型 CC-B", true, true, true, false, true},
      {kExpanded, "拡張型", false, true, false, false, true},
      {kExpanded, "拡張多層型", false, true, true, true, true},
      {kExpanded, "拡張型 CC-A", true, true, true, false, true},
      {kExpanded, "拡張多層型 CC-B", true, true, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.variant));
    use(c.kind);
    choose("version", c.variant);
    EXPECT_EQ(enabled("_2D_data"), c.composite);
    EXPECT_EQ(enabled("_2D_dataBarHeight"), c.composite);
    EXPECT_EQ(enabled("concatText_f"), c.composite);
    EXPECT_EQ(enabled("_2D_text_f"), c.composite);
    EXPECT_EQ(enabled("exceptChars2"), c.except);
    EXPECT_EQ(enabled("separatorBarHeight"), c.separator);
    EXPECT_EQ(enabled("dataBarHeight"), c.bar);
    EXPECT_EQ(hidden("symbPerRow"), c.kind != kExpanded);
    EXPECT_EQ(hidden("exceptCharsLabel1"), c.kind == kExpanded);
    if (c.kind == kExpanded) EXPECT_EQ(enabled("symbPerRow"), c.rows);
    EXPECT_EQ(value("exceptCharsLabel2"), c.kind == kExpanded ? "符号化除外文字(共用):" : "符号化除外文字(2D部):");
    // The 2D tab opens only for a composite part.
    choose("textItemsSelect", "2D部");
    EXPECT_EQ(view()->textItemsSelect->indexOfSelectedTab(), c.composite ? 1 : 0);
    EXPECT_TRUE(hidden("checkDigit") && hidden("checkDigitInData_f") && hidden("impFuncCode"));
  }
}

TEST_F(DataBarPage, ValuesGoToTheRecordAsShownDividedByTheScaleAndComeBack) {
  for (ai_int16 kind : {kType1, kLimited, kExpanded}) {
    SCOPED_TRACE(kind);
    use(kind);
    choose("version", kind == kType1 ? "標準型 CC-A" : kind == kLimited ? "限定型 CC-A" : "拡張型 CC-A");
    type("scale", "200");
    type("separatorBarHeight", "1");
    type("_2D_dataBarHeight", "2");
    type("thinBarWidth", "0.5");
    click("optionDisclosure");
    type("rightMargin", "6000");  // clamped to 16383 points
    type("fontSize", "5000");     // clamped to 1296 points times the scale
    choose("textItemsSelect", "2D部");
    type("tracking2", "-2000");
    type("tHScale2", "1");
    // Limited keeps its composite separator apart from the separator of the other kinds.
    EXPECT_DOUBLE_EQ(kind == kLimited ? r()->_2D_separatorBarHeight : r()->separatorBarHeight, 0.5);
    EXPECT_DOUBLE_EQ(kind == kLimited ? r()->separatorBarHeight : r()->_2D_separatorBarHeight, 0);
    EXPECT_DOUBLE_EQ(r()->_2D_dataBarHeight, 1);
    EXPECT_DOUBLE_EQ(r()->thinBarWidth, 0.25);
    EXPECT_DOUBLE_EQ(r()->rightMargin, kMaxLengthMM / 2);
    EXPECT_EQ(value("rightMargin"), "5779.558");
    EXPECT_DOUBLE_EQ(r()->font.fontSize, 1296);
    EXPECT_EQ(value("fontSize"), "2592");
    EXPECT_DOUBLE_EQ(r()->tracking2, -1000);
    EXPECT_DOUBLE_EQ(r()->tHScale2, 2);
    // The record changed elsewhere (a preset, a selected barcode) shows on the next refresh.
    r()->scale = 0.5;
    r()->separatorBarHeight = r()->_2D_separatorBarHeight = 4;
    r()->font2.fontSize = 2000;  // past the limit at this scale: clamped again on refresh
    event([&] { return page()->sendParamsToUI(true); });
    EXPECT_EQ(value("scale"), "50");
    EXPECT_EQ(value("separatorBarHeight"), "2");
    EXPECT_EQ(value("fontSize2"), "648");
    EXPECT_DOUBLE_EQ(r()->font2.fontSize, 1296);
  }
}

TEST_F(DataBarPage, StandardSizeButtonsGiveEitherText5Point6TimesTheScale) {
  use(kType1);
  choose("version", "標準型 CC-A");
  type("scale", "200");
  click("calcFontSize");
  choose("textItemsSelect", "2D部");
  click("calcFontSize2");
  EXPECT_NEAR(r()->font.fontSize, 5.6, 0.05);
  EXPECT_NEAR(r()->font2.fontSize, 5.6, 0.05);
  EXPECT_NEAR(number("fontSize2"), 11.2, 0.1);
}

TEST_F(DataBarPage, AlignmentResetsItsOwnTextsOffsets) {
  use(kType1);
  choose("version", "標準型 CC-A");
  type("hrzOffset", "3 pt");
  type("vrtOffset", "4 pt");
  choose("textItemsSelect", "2D部");
  type("hrzOffset2", "5 pt");
  // Typed positions go through the ruler units at four decimals.
  EXPECT_NEAR(r()->hrzOffset, 3, 1e-3);
  EXPECT_NEAR(r()->hrzOffset2, 5, 1e-3);
  choose("textAlign2", "右・下");
  EXPECT_EQ(r()->textAlign2, 11);
  EXPECT_DOUBLE_EQ(r()->hrzOffset2, 0);
  EXPECT_NEAR(r()->hrzOffset, 3, 1e-3) << "the linear text keeps its offsets";
  choose("textItemsSelect", "リニア部");
  choose("textAlign", "上・右");
  EXPECT_DOUBLE_EQ(r()->hrzOffset, 0);
  EXPECT_DOUBLE_EQ(r()->vrtOffset, 0);
  EXPECT_EQ(value("hrzOffset"), value("hrzOffset2"));
}

TEST_F(DataBarPage, ConcatenatedTextsKeepTheLinearTabAndTheSecondTextFollowsTheFirst) {
  use(kType1);
  choose("version", "標準型 CC-A");
  choose("textItemsSelect", "2D部");
  click("concatText_f");
  EXPECT_EQ(r()->concatText_f, 1);
  EXPECT_EQ(view()->textItemsSelect->indexOfSelectedTab(), 0);
  choose("textItemsSelect", "2D部");
  EXPECT_EQ(view()->textItemsSelect->indexOfSelectedTab(), 0);
  click("text_f");
  EXPECT_FALSE(enabled("_2D_text_f"));
  click("text_f");
  EXPECT_TRUE(enabled("_2D_text_f"));
}

TEST_F(DataBarPage, ExceptedCharactersWithASpaceShowTheNotice) {
  use(kExpanded);
  type("exceptChars2", "A B");
  EXPECT_FALSE(hidden("exceptSpaceIn"));
  EXPECT_STREQ(r()->exceptCharsExp, "A B");
  type("exceptChars2", "AB");
  EXPECT_TRUE(hidden("exceptSpaceIn"));
}

TEST_F(DataBarPage, SegmentsPerRowFollowTheVariant) {
  use(kExpanded);
  auto* menu = static_cast<ui::PopUpButton*>(find("symbPerRow"));
  choose("version", "拡張多層型");
  choose("symbPerRow", "2");
  EXPECT_EQ(r()->symbPerRow, 2) << "the plain stacked variant takes two";
  choose("version", "拡張多層型 CC-A");
  EXPECT_EQ(r()->symbPerRow, 4) << "a composite needs four";
  EXPECT_EQ(menu->indexOfSelectedItem(), 1);
  EXPECT_FALSE(tryChoose("symbPerRow", "2").ok);
  choose("symbPerRow", "8");
  choose("version", "拡張型");
  EXPECT_FALSE(enabled("symbPerRow"));
  EXPECT_EQ(r()->symbPerRow, 8) << "still stored while the menu is off";
}

// Stored counts no item shows (a damaged preset or tag) become the nearest item.
TEST_F(DataBarPage, StoredSegmentCountsOutsideTheMenuBecomeTheNearestItem) {
  use(kExpanded);
  const struct {
    const char* variant;
    int16_t stored, shown;
  } cases[] = {{"拡張多層型", 0, 2},    {"拡張多層型", 7, 8},     {"拡張多層型", 21, 20},
               {"拡張多層型", -4, 2},   {"拡張多層型 CC-A", 0, 4}, {"拡張多層型 CC-A", 3, 4},
               {"拡張多層型", 32767, 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.variant) + " " + std::to_string(c.stored));
    choose("version", c.variant);
    r()->symbPerRow = c.stored;
    event([&] { return page()->sendParamsToUI(true); });
    EXPECT_EQ(r()->symbPerRow, c.shown);
    EXPECT_EQ(static_cast<ui::PopUpButton*>(find("symbPerRow"))->titleOfSelectedItem(), std::to_string(c.shown));
    EXPECT_GT(page()->getSymbolHeight(), 0);
  }
}

TEST_F(DataBarPage, StoredVariantsNoItemShowsTakeTheItemShown) {
  const struct {
    ai_int16 kind;
    int16_t stored;
  } cases[] = {{kType1, -1}, {kType1, 4}, {kType1, 9}, {kType1, 14}, {kType1, 300},
               {kLimited, 1}, {kLimited, 5}, {kExpanded, 2}, {kExpanded, 8}, {kExpanded, -7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.stored));
    use(c.kind);
    choose("version", "#0");
    r()->version = c.stored;
    event([&] { return page()->sendParamsToUI(true); });
    EXPECT_EQ(r()->version, 0);
    EXPECT_EQ(r()->lastVersion, 0);
    EXPECT_TRUE(enabled("create"));
  }
}

TEST_F(DataBarPage, TheHeightGivesTheVariantsBarsBackAndNeverANegativeBar) {
  use(kType1);
  type("data", kGTIN);
  choose("version", "二層型 CC-A");
  ASSERT_GT(g->rowNum_CC, 0);
  type("scale", "200");
  r()->heightKind = 0;
  r()->topMargin = 1;
  r()->bottomMargin = 2;
  const double composite = g->rowNum_CC * r()->_2D_dataBarHeight + r()->separatorBarHeight;
  const double expected = composite + 2.4 * r()->dataBarHeight_Stack + r()->separatorBarHeight + 3;
  EXPECT_NEAR(page()->getSymbolHeight(), expected * 2, 1e-9);
  const double stack = r()->dataBarHeight_Stack;
  r()->dataBarHeight_Stack = 0;
  type("height", std::to_string(expected * 2));
  EXPECT_NEAR(r()->dataBarHeight_Stack, stack, 1e-9);
  // Too small for margins and composite rows: the bars stop at 0 and the height that results is shown.
  type("height", "1");
  EXPECT_DOUBLE_EQ(r()->dataBarHeight_Stack, 0);
  EXPECT_NEAR(number("height"), (composite + r()->separatorBarHeight + 3) * 2, 1e-3);
  EXPECT_EQ(value("dataBarHeight"), "0");
}

TEST_F(DataBarPage, LimitedHeightsCountItsOwnCompositeSeparatorAndHeightKindOneLeavesMarginsOut) {
  use(kLimited);
  type("data", kGTIN);
  choose("version", "限定型 CC-B");
  ASSERT_GT(g->rowNum_CC, 0);
  r()->_2D_separatorBarHeight = 0.5;
  r()->separatorBarHeight = 7;
  r()->topMargin = r()->bottomMargin = 1;
  choose("heightKind", "#1");
  const double composite = g->rowNum_CC * r()->_2D_dataBarHeight + 0.5;
  EXPECT_NEAR(page()->getSymbolHeight(), r()->dataBarHeight + composite, 1e-9);
  type("height", "20");
  EXPECT_NEAR(r()->dataBarHeight, 20 - composite, 1e-9);
}

TEST_F(DataBarPage, ExpandedStackedRowsComeFromTheSymbolCharacters) {
  use(kExpanded);
  choose("version", "拡張多層型");
  type("data", kExpData);
  choose("symbPerRow", "4");
  ASSERT_GT(g->allSymbolCharsNum, 4);
  const int rows = (g->allSymbolCharsNum + 3) / 4;
  r()->heightKind = 1;
  EXPECT_NEAR(page()->getSymbolHeight(), rows * r()->dataBarHeight + 3 * (rows - 1) * r()->separatorBarHeight, 1e-9);
  type("data", "ABC");  // invalid: one row
  EXPECT_EQ(g->allSymbolCharsNum, 0);
  EXPECT_NEAR(page()->getSymbolHeight(), r()->dataBarHeight, 1e-9);
  EXPECT_EQ(value("width"), "?");
  EXPECT_FALSE(enabled("create"));
}

TEST_F(DataBarPage, LongTextsAreRefusedAndThePreviousDataKept) {
  use(kType1);
  choose("version", "標準型 CC-A");
  type("data", kGTIN);
  const std::string before = value("data");
  const struct {
    const char* field;
    size_t length;
  } cases[] = {{"data", 251}, {"_2D_data", 251}, {"exceptChars2", 31}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    const size_t alerts = host_->alerts().size();
    type(c.field, std::string(c.length, '1'));
    ASSERT_EQ(host_->alerts().size(), alerts + 1);
    EXPECT_NE(host_->alerts().back().text.find("250 バイト"), std::string::npos);
    EXPECT_EQ(value("data"), before);
    EXPECT_NE(value(c.field), std::string(c.length, '1'));
    EXPECT_TRUE(enabled("create"));
  }
  // At the limit the texts are taken (and checked).
  type("exceptChars2", std::string(30, '-'));
  EXPECT_EQ(std::string(r()->exceptChars), std::string(30, '-'));
}

TEST_F(DataBarPage, InvalidDataShowsAQuestionMarkAndNeverRegenerates) {
  use(kType1);
  type("data", kGTIN);
  click("create");
  ASSERT_EQ(barcodes().size(), 1u);
  type("data", "(01)049012345");
  EXPECT_EQ(value("width"), "?");
  EXPECT_EQ(value("checkDigit"), "?");
  EXPECT_FALSE(enabled("create"));
  EXPECT_EQ(pstr(tagsOf(barcodes()[0], kType1).data), "(01)04901234567894");
  EXPECT_EQ(g->textEdited_f, 0);
}

TEST_F(DataBarPage, AfterTypingWithLiveOnSelectingAnotherBarcodeReadsThatOneBack) {
  use(kExpanded);
  type("data", "(01)04901234567894(10)FIRST");
  click("create");
  select({});
  type("data", "(01)04901234567894(10)SECOND");
  click("create");
  ASSERT_EQ(barcodes().size(), 2u);
  AIArtHandle second = selectedBarcode();
  AIArtHandle first = barcodes()[0] == second ? barcodes()[1] : barcodes()[0];
  select({first});
  EXPECT_EQ(value("data"), "(01)04901234567894(10)FIRST");
  type("data", "(01)04901234567894(10)EDITED");
  ASSERT_EQ(barcodes().size(), 2u);
  select({second});
  EXPECT_EQ(value("data"), "(01)04901234567894(10)SECOND");
  EXPECT_EQ(title("create"), "再生");
}

// Every variant is made, read back from its tags in a fresh host life into a page
// showing other values, regenerated in place by a change, and left alone with live off.
struct VariantCase {
  ai_int16 kind;
  const char* variant;
  const char* data;
  const char* composite;
};

class DataBarVariants : public DataBarPage, public ::testing::WithParamInterface<ai_int16> {};

const VariantCase kVariants[] = {
    {kType1, "標準型", kGTIN, nullptr},
    {kType1, "切詰型", kGTIN, nullptr},
    {kType1, "二層型", kGTIN, nullptr},
    {kType1, "標準二層型", kGTIN, nullptr},
    {kType1, "標準型 CC-A", kGTIN, "(17)070401(10)A123"},
    {kType1, "切詰型 CC-A", kGTIN, "(10)ABC"},
    {kType1, "二層型 CC-A", kGTIN, "(17)070401"},
    {kType1, "標準二層型 CC-A", kGTIN, "(21)12345"},
    {kType1, "標準型 CC-B", kGTIN, "(17)070401(10)A123456(21)XYZ9876543210"},
    {kType1, "切詰型 CC-B", kGTIN, "(10)B1"},
    {kType1, "二層型 CC-B", kGTIN, "(21)98765"},
    {kType1, "標準二層型 CC-B", kGTIN, "(17)120101"},
    {kLimited, "限定型", kGTIN, nullptr},
    {kLimited, "限定型 CC-A", kGTIN, "(17)070401"},
    {kLimited, "限定型 CC-B", kGTIN, "(10)LOT42(21)S1"},
    {kExpanded, "拡張型", kExpData, nullptr},
    {kExpanded, "拡張多層型", kExpData, nullptr},
    {kExpanded, "拡張型 CC-A", kExpData, "(90)12BCZ41"},
    {kExpanded, "拡張多層型 CC-A", kExpData, "(21)ABC"},
    {kExpanded, "拡張型 CC-B", kExpData, "(90)QUOX(21)12345678901234567890"},
    {kExpanded, "拡張多層型 CC-B", kExpData, "(10)X"},
};

TEST_P(DataBarVariants, EveryVariantIsMadeReadBackInAFreshHostLifeAndRegenerated) {
  const ai_int16 kind = GetParam();
  std::vector<std::map<std::string, std::string>> shown;
  std::vector<const VariantCase*> made;
  use(kind);
  int n = 0;
  for (const VariantCase& c : kVariants) {
    if (c.kind != kind) continue;
    SCOPED_TRACE(c.variant);
    select({});
    choose("version", c.variant);
    // Settings that differ from barcode to barcode.
    type("scale", std::to_string(100 + 10 * n));
    type("thinBarWidth", std::to_string(0.25 + 0.01 * n));
    if (enabled("separatorBarHeight")) type("separatorBarHeight", std::to_string(0.3 + 0.01 * n));
    choose("textItemsSelect", "リニア部");
    choose("textAlign", "#" + std::to_string(n % 12));
    type("hrzOffset", std::to_string(n) + " pt");
    if (kind == kExpanded && enabled("symbPerRow")) choose("symbPerRow", n % 2 ? "6" : "4");
    type("data", c.data);
    if (c.composite) {
      type("_2D_data", c.composite);
      type("_2D_dataBarHeight", std::to_string(0.5 + 0.1 * n));
      choose("textItemsSelect", "2D部");
      type("tracking2", std::to_string(10 * n));
      choose("textAlign2", "#" + std::to_string((n + 3) % 12));
    }
    ASSERT_TRUE(enabled("create")) << value("checkDigit");
    click("create");
    ASSERT_EQ(barcodes().size(), size_t(n + 1));
    shown.push_back(snapshot());
    made.push_back(&c);
    ++n;
  }
  freshHostLife();
  use(kind);
  select({});  // the document was saved with the last barcode selected
  ASSERT_EQ(host_->chooseFlyoutItem(gPlugin->bcPanel, "初期設定"), kNoErr);
  const std::vector<AIArtHandle> arts = barcodes();
  ASSERT_EQ(arts.size(), made.size());
  for (AIArtHandle art : arts) {
    // The saved document may hold them in another order: each is known by its variant.
    const int16_t variant = tagsOf(art, kind).version;
    size_t i = 0;
    while (i < made.size() && std::stoi(shown[i].at("version")) != variant) ++i;
    ASSERT_LT(i, made.size()) << variant;
    SCOPED_TRACE(made[i]->variant);
    select({art});
    EXPECT_EQ(title("create"), "再生");
    const auto back = snapshot();
    for (const auto& [id, before] : shown[i]) EXPECT_EQ(back.at(id), before) << id;
  }
  // A change regenerates the selected barcode in place; with live off nothing changes.
  for (size_t i = 0; i < arts.size(); ++i) {
    SCOPED_TRACE(i);
    select({barcodes()[i]});
    type("scale", "170");
    ASSERT_EQ(barcodes().size(), arts.size());
    AIArtHandle now = selectedBarcode();
    ASSERT_NE(now, nullptr);
    EXPECT_DOUBLE_EQ(tagsOf(now, kind).scale, 1.7);
    EXPECT_EQ(tagsOf(now, kind).version, r()->version);
    click("live_f");
    type("scale", "90");
    click("text_f");
    choose("heightKind", "#1");
    EXPECT_DOUBLE_EQ(tagsOf(selectedBarcode(), kind).scale, 1.7);
    EXPECT_EQ(tagsOf(selectedBarcode(), kind).text_f, 1);
    click("live_f");  // live again: the page's settings are applied
    EXPECT_DOUBLE_EQ(tagsOf(selectedBarcode(), kind).scale, 0.9);
    EXPECT_EQ(barcodes().size(), arts.size());
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, DataBarVariants, ::testing::Values(kType1, kLimited, kExpanded),
                         [](const auto& info) { return "Kind" + std::to_string(info.param); });

}  // namespace
}  // namespace quox::panel_testing
