// The EAN/UPC pages as a person uses them: limits, height, data and check digits,
// symbol styles, text items, and barcodes created, read back and regenerated.
#include "barcode_panel/eanupc_ctrlr.h"
#include "barcode_panel/eanupc_view.h"
#include "tests/barcode_panel/panel_fixture.h"
#include "tests/barcode_panel/scan_check.h"
#include "host/model/memory.h"
#include "shell/error_report.h"

namespace quox::panel_testing {
namespace {

class EanUpcPage : public PanelTest {
 protected:
  EANUPCCtrlr* ctrlr() const { return dynamic_cast<EANUPCCtrlr*>(page()); }
  _Params_EANUPC_& r() const { return *ctrlr()->eanupcParams; }
  // Opens the kind's page unless it is already the one shown (the menu command on
  // the shown kind closes it).
  void use(ai_int16 kind) {
    if (!ctrlr() || ctrlr()->panelKind() != kind) openPage(kind);
  }
};

TEST_F(EanUpcPage, EachKindOpensItsOwnControllerAndPageTitles) {
  const struct {
    ai_int16 kind;
    const char* quietZoneTitle;
    const char* except;  // null: the page's own note
  } cases[] = {{0, "右余白部に '>' を付加", nullptr},
               {1, "左右余白部に各 '<' と '>' を付加", nullptr},
               {2, "右余白部に '>' を付加（アドオン時）", "符号化除外文字: 数字以外"},
               {3, "右余白部に '>' を付加（アドオン時）", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    use(c.kind);
    ASSERT_NE(ctrlr(), nullptr);
    EXPECT_EQ(ctrlr()->panelKind(), c.kind);
    EXPECT_EQ(title("quietZoneMark_f"), c.quietZoneTitle);
    EXPECT_EQ(value("exceptCharsTips"), c.except ? c.except : "符号化除外文字: 数字、ハイフン以外");
  }
  openPage(0);
  EXPECT_NE(dynamic_cast<JAN13Ctrlr*>(page()), nullptr);
  EXPECT_EQ(ctrlr()->minV, minV_JAN13);
}

TEST_F(EanUpcPage, SettersClampAndStoreShownValuesDividedByTheScale) {
  openPage(0);
  double v = 5;
  ctrlr()->set_scale(&v);
  EXPECT_EQ(v, 10);
  EXPECT_DOUBLE_EQ(r().scale, 0.1);
  v = 25000;
  ctrlr()->set_scale(&v);
  EXPECT_EQ(v, 20000);
  v = 200;
  ctrlr()->set_scale(&v);
  v = 20;
  ctrlr()->set_dataBarHeight(&v);
  EXPECT_DOUBLE_EQ(r().dataBarHeight, 10);
  v = 3000;
  ctrlr()->set_fontSize(&v);
  EXPECT_EQ(v, 2592);
  EXPECT_DOUBLE_EQ(r().font.fontSize, 1296);
  v = -3;
  ctrlr()->set_topMargin(&v);
  EXPECT_EQ(v, -3);
  v = -3;
  ctrlr()->set_leftMargin(&v);
  EXPECT_EQ(v, 0);
  for (auto [in, out] : {std::pair{99.5, 100.0}, {0.4, 0.0}}) {
    v = in;
    ctrlr()->set_frameOpacity(&v);
    EXPECT_EQ(v, out);
    EXPECT_DOUBLE_EQ(r().frameOpacity, out / 100);
  }
  // A value typed into the page is shown clamped in the same action.
  click("optionDisclosure");
  type("leftMargin", "-8");
  EXPECT_EQ(value("leftMargin"), "0");
}

TEST_F(EanUpcPage, HeightCountsBearersByStyleAndMovesBarsAndLowBaseLinesTogether) {
  openPage(0);
  r().topMargin = 1, r().bottomMargin = 1, r().dataBarHeight = 20, r().bearerBarWidth = 2;
  r().heightKind = 0;
  r().bearerBarStyle = 2;
  EXPECT_DOUBLE_EQ(ctrlr()->getSymbolHeight(), 22);
  r().bearerBarStyle = 0;
  EXPECT_DOUBLE_EQ(ctrlr()->getSymbolHeight(), 26);
  r().heightKind = 1;
  r().guardBarHeight = 21.65, r().addonBarHeight = 19.05, r().baseLinePos = -2, r().adBaseLinePos = 1;
  type("height", "30");
  EXPECT_DOUBLE_EQ(r().dataBarHeight, 28);
  EXPECT_NEAR(r().guardBarHeight, 29.65, 1e-6);
  EXPECT_NEAR(r().addonBarHeight, 27.05, 1e-6);
  EXPECT_NEAR(r().baseLinePos, -10, 1e-6);
  EXPECT_DOUBLE_EQ(r().adBaseLinePos, 1);
  EXPECT_EQ(value("dataBarHeight"), "28");
}

TEST_F(EanUpcPage, TypedCheckDigitsAreCorrectedAndMissingOnesOnlyShown) {
  const struct {
    ai_int16 kind;
    const char* typed;
    const char* addon;
    const char* shownData;  // "" when the data is invalid
    const char* check;
  } cases[] = {
      {0, "4901234567890", "", "4901234567894", "4"},  // wrong check digit corrected
      {0, "490123456789", "", "490123456789", "4"},    // none typed: only shown
      {1, "1234567", "", "1234567", "0"},
      {1, "12345671", "", "12345670", "0"},
      {1, "1234-5671", "", "1234-5670", "0"},  // the hyphen is not counted and stays
      {2, "03600029145", "", "03600029145", "2"},
      {3, "0123450", "", "0123457", "7"},
      {0, "490123456789", "123", "", "?"},  // an add-on of three digits
      {0, "4901", "", "", "?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " + " + c.addon);
    use(c.kind);
    type("data2", c.addon);
    type("data1", c.typed);
    const bool valid = *c.shownData != 0;
    EXPECT_EQ(value("checkDigit"), c.check);
    EXPECT_EQ(enabled("create"), valid);
    if (valid) EXPECT_EQ(value("data1"), c.shownData);
    else EXPECT_EQ(value("width"), "?");
  }
}

TEST_F(EanUpcPage, AddOnKindFollowsTheNumberOfAddOnDigits) {
  openPage(0);
  type("data1", "490123456789");
  for (auto [addon, kind] : {std::pair{"", 1}, {"12", 2}, {"12345", 3}}) {
    type("data2", addon);
    EXPECT_EQ(r().addonKind, kind) << addon;
  }
}

TEST_F(EanUpcPage, StandardFontSizeIsFixedAndShownAtTheScale) {
  openPage(0);
  EXPECT_DOUBLE_EQ(ctrlr()->calcFontSize(), 10.83);
  type("scale", "200");
  click("calcFontSize");
  EXPECT_DOUBLE_EQ(r().font.fontSize, 10.83);
  EXPECT_EQ(value("fontSize"), "21.66");
}

TEST_F(EanUpcPage, TheStandardStyleForcesMarginsBarsAndBaseLines) {
  openPage(0);
  r().dataBarHeight = 22.85;
  choose("symbolStyle", "標準");
  EXPECT_NEAR(r().guardBarHeight, 24.5, 1e-9);
  EXPECT_NEAR(r().addonBarHeight, 21.9, 1e-9);
  EXPECT_NEAR(r().adBaseLinePos, -22.23, 1e-9);
  EXPECT_DOUBLE_EQ(r().leftMargin, 3.63);
  EXPECT_DOUBLE_EQ(r().rightMargin, 2.31);
  EXPECT_DOUBLE_EQ(r().baseLinePos, 3.08);
  EXPECT_EQ(r().textAlign, 0);
  EXPECT_EQ(value("guardBarHeight"), "24.5");
  for (const char* id : {"textAlign", "dataBarHeight", "guardBarHeight", "addonBarHeight", "guardBarHeightLabel"})
    EXPECT_FALSE(enabled(id)) << id;
}

TEST_F(EanUpcPage, TheFlatStyleOfUpcEGivesEqualMarginsAndEqualBars) {
  openPage(3);
  type("scale", "100");
  r().dataBarHeight = 20;
  choose("symbolStyle", "フラット");
  EXPECT_DOUBLE_EQ(r().leftMargin, 2.97);
  EXPECT_DOUBLE_EQ(r().rightMargin, 2.97);
  EXPECT_DOUBLE_EQ(r().guardBarHeight, 20);
  EXPECT_DOUBLE_EQ(r().addonBarHeight, 20);
  EXPECT_EQ(r().textAlign, 2);
  EXPECT_EQ(static_cast<ui::PopUpButton*>(find("textAlign"))->indexOfSelectedItem(), 2);
}

TEST_F(EanUpcPage, TheFreeStyleForcesNothingAndEnablesTheItems) {
  openPage(0);
  r().symbolStyle = 2;
  r().leftMargin = 9;
  event([&] { return ctrlr()->sendParamsToUI(false); });
  EXPECT_DOUBLE_EQ(r().leftMargin, 9);
  EXPECT_TRUE(enabled("textAlign"));
  EXPECT_TRUE(enabled("guardBarHeight"));
}

TEST_F(EanUpcPage, AlignmentSwitchesTheAddOnBaseLineTrackingAndQuietZoneMark) {
  openPage(0);
  choose("symbolStyle", "自由設定");
  choose("textAlign", "4");
  EXPECT_FALSE(enabled("adBaseLinePos"));
  EXPECT_FALSE(enabled("quietZoneMark_f"));
  EXPECT_TRUE(enabled("tracking"));
  EXPECT_EQ(r().textAlign, 4);
  choose("textAlign", "0");
  EXPECT_TRUE(enabled("adBaseLinePos"));
  EXPECT_TRUE(enabled("quietZoneMark_f"));
  EXPECT_FALSE(enabled("tracking"));
}

TEST_F(EanUpcPage, TurningTheTextOffDisablesTheAddOnTextAndKeepsItsValue) {
  openPage(0);
  r().adText_f = 1;
  click("text_f");
  EXPECT_EQ(r().text_f, 0);
  EXPECT_FALSE(enabled("adText_f"));
  EXPECT_EQ(r().adText_f, 1);
}

TEST_F(EanUpcPage, InvalidDataNeverRegeneratesTheLiveBarcode) {
  openPage(0);
  type("data1", "490123456789");
  click("create");
  ASSERT_EQ(barcodes().size(), 1u);
  type("data1", "49012");
  EXPECT_EQ(dataTag(barcodes()[0]), "490123456789");
  type("data1", "4912345678904");
  ASSERT_EQ(barcodes().size(), 1u);
  EXPECT_EQ(dataTag(barcodes()[0]), "4912345678904");
}

// Every kind with and without add-ons: Create, the art read by both readers; then
// a second barcode, and selecting the first brings its settings back; typing while
// it is selected regenerates it in place.
TEST_F(EanUpcPage, EveryKindCreatesReadsBackAndRegenerates) {
  const struct {
    ai_int16 kind;
    const char* data;
    const char* addon;
    const char* main;  // what readers give for the main symbol (its last digits)
    const char* other;
    const char* otherMain;
  } cases[] = {
      {0, "490123456789", "", "4901234567894", "491234567890", "4912345678904"},
      {0, "490123456789", "12", "4901234567894", "491234567890", "4912345678904"},
      {0, "490123456789", "52495", "4901234567894", "491234567890", "4912345678904"},
      {1, "4912349", "", "49123494", "1234567", "12345670"},
      {1, "4912349", "13", "49123494", "1234567", "12345670"},
      {2, "01234567890", "", "012345678905", "03600029145", "036000291452"},
      {2, "01234567890", "12345", "012345678905", "03600029145", "036000291452"},
      {3, "0783491", "", "00783491", "0123457", "00123457"},
      {3, "0783491", "12", "00783491", "0123457", "00123457"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " " + c.data + " + " + c.addon);
    host::closeAllDocuments();
    event([] {
      host::newDocument("scan", kDocCMYKColor, 595, 842);
      return kNoErr;
    });
    use(c.kind);
    type("scale", "100");
    type("data2", c.addon);
    type("data1", c.data);
    click("create");
    ASSERT_EQ(barcodes().size(), 1u);
    AIArtHandle first = barcodes()[0];
    const auto found = readBarcode(first);
    EXPECT_TRUE(bothReadersRead(found, c.main, digitsOf(c.addon))) << describe(found);
    // A second barcode with other data and scale, made with nothing selected.
    select({});
    type("scale", "150");
    type("data1", c.other);
    click("create");
    ASSERT_EQ(barcodes().size(), 2u);
    select({first});
    EXPECT_EQ(value("data1"), c.data);
    EXPECT_EQ(value("data2"), c.addon);
    EXPECT_EQ(value("scale"), "100");
    EXPECT_EQ(title("create"), "再生");
    // Regenerated in place: still two barcodes, the first now carries the other code.
    type("data1", c.other);
    ASSERT_EQ(barcodes().size(), 2u);
    AIArtHandle regenerated = nullptr;
    for (AIArtHandle a : barcodes())
      if (host::userAttributes(a) & kArtSelected) regenerated = a;
    ASSERT_NE(regenerated, nullptr);
    EXPECT_EQ(dataTag(regenerated), c.other);
    const auto again = readBarcode(regenerated);
    EXPECT_TRUE(bothReadersRead(again, c.otherMain, digitsOf(c.addon))) << describe(again);
  }
}

}  // namespace
}  // namespace quox::panel_testing

namespace quox::panel_testing {
namespace {

class EanUpcLive : public EanUpcPage {};

TEST_F(EanUpcLive, WithLiveOffNoSwitchOfThePageRegeneratesButAPresetLoadDoes) {
  openPage(0);
  type("data1", "490123456789");
  click("create");
  ASSERT_EQ(barcodes().size(), 1u);
  click("live_f");
  const auto unchanged = [&] {
    ASSERT_EQ(barcodes().size(), 1u);
    EXPECT_EQ(dataTag(barcodes()[0]), "490123456789");
    char style[16] = {};
    getTagChar(barcodes()[0], "e", style, sizeof style);
    EXPECT_STREQ(style, "2");
  };
  click("text_f");
  choose("symbolStyle", "標準");
  type("scale", "150");
  type("data1", "4912345678904");
  unchanged();
  EXPECT_EQ(title("create"), "再生");
  // The flyout's factory settings are loaded and the selected barcode made again.
  ASSERT_EQ(host_->chooseFlyoutItem(gPlugin->bcPanel, "初期設定"), kNoErr);
  ASSERT_EQ(barcodes().size(), 1u);
  EXPECT_EQ(dataTag(barcodes()[0]), "491234567890");
  EXPECT_EQ(value("data1"), "491234567890");
}

TEST_F(EanUpcLive, ClosingThePageKeepsItsSettingsForNextTime) {
  openPage(1);
  type("data1", "1234567");
  type("scale", "120");
  openPage(0);
  openPage(1);
  EXPECT_EQ(value("data1"), "1234567");
  EXPECT_EQ(value("scale"), "120");
}

}  // namespace
}  // namespace quox::panel_testing

namespace quox::panel_testing {
namespace {

TEST_F(EanUpcLive, WithoutMemoryForItsRecordNoPageOpensAndTheHostsStatusIsShown) {
  for (ai_int16 kind : {0, 4, 5}) {
    SCOPED_TRACE(kind);
    const size_t alertsBefore = host_->alerts().size();
    const size_t blocksBefore = host::liveBlockCount();
    host::failNextAllocations(1);
    openPage(kind);
    host::failNextAllocations(0);
    EXPECT_EQ(page(), nullptr);
    ASSERT_GT(host_->alerts().size(), alertsBefore);
    EXPECT_EQ(host_->alerts().back().text, zlm::error_text(kOutOfMemoryErr));
    EXPECT_EQ(host::liveBlockCount(), blocksBefore);
  }
}

}  // namespace
}  // namespace quox::panel_testing
