// The periodical-code page as a person uses it: the whole code or its parts, the
// magazine-code line, automatic positions, and the symbol created, read back and
// regenerated.
#include "barcode_panel/magz_ctrlr.h"
#include "barcode_panel/magz_view.h"
#include "tests/barcode_panel/panel_fixture.h"
#include "tests/barcode_panel/scan_check.h"

namespace quox::panel_testing {
namespace {

class MagazinePage : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    openPage(5);
    ASSERT_NE(ctrlr(), nullptr);
  }
  MAGZCtrlr* ctrlr() const { return dynamic_cast<MAGZCtrlr*>(page()); }
  _Params_MAGZ_& r() const { return *ctrlr()->magzParams; }
  std::vector<std::string> parts() const {
    std::vector<std::string> p;
    for (const char* id : {"_flag", "_reserve1", "_zasshiCode", "_issue", "_year", "_reserve2", "_price"})
      p.push_back(value(id));
    return p;
  }
};

TEST_F(MagazinePage, TheWholeCodeIsPaddedCutAndSplitIntoParts) {
  type("data1", "1234567");
  EXPECT_EQ(value("data1"), "123456700000");
  EXPECT_EQ(parts()[0], "123");
  EXPECT_EQ(parts()[1], "4");
  EXPECT_EQ(parts()[2], "56700");
  EXPECT_EQ(parts()[3], "00");
  EXPECT_EQ(parts()[4], "0");
  EXPECT_EQ(value("zasshiCode"), "56700");
  type("data1", "49123456789012");
  EXPECT_EQ(value("data1"), "491234567890");
  EXPECT_EQ(value("checkDigit"), "4");
  for (auto [typed, shownText] : {std::pair{"68", "68000"}, {"", "00000"}, {"1a", "10000"}}) {
    type("data2", typed);
    EXPECT_EQ(value("data2"), shownText);
  }
}

TEST_F(MagazinePage, PartsAreNormalisedToTheirWidths) {
  type("data1", "491234567890");
  type("data2", "12345");
  const struct {
    const char* id;
    const char* typed;
    const char* shownText;
  } cases[] = {{"_zasshiCode", "123", "00123"}, {"_zasshiCode", "123456", "23456"}, {"_issue", "x", "00"},
               {"_price", "12345", "0000"},     {"_price", "10000", "0000"},       {"_price", "9999", "9999"},
               {"_flag", "9", "009"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " " + c.typed);
    type(c.id, c.typed);
    EXPECT_EQ(value(c.id), c.shownText);
  }
  EXPECT_EQ(value("zasshiCode"), value("_zasshiCode"));
  EXPECT_EQ(value("issue"), value("_issue"));
  EXPECT_EQ(value("data1"), "009223456000");
  EXPECT_EQ(value("data2"), "19999");
}

TEST_F(MagazinePage, PartsTypedLongerThanTheFieldKeepTheirLastDigits) {
  char data[256] = "491234567890", addOn[256] = "12345", check[8] = {};
  PartCode_MAGZ p{};
  ctrlr()->set_dataParams(data, addOn, check, &p);
  std::snprintf(p._zasshiCode, sizeof p._zasshiCode, "1234567");
  EXPECT_EQ(ctrlr()->set_partialData(data, addOn, check, &p), 0);
  EXPECT_STREQ(p._zasshiCode, "34567");
  EXPECT_STREQ(data, "491234567890");
}

TEST_F(MagazinePage, PartsFilledToTheirLastByteAreReadOnlyToSevenBytes) {
  char data[256] = "491234567890", addOn[256] = "12345", check[8] = {};
  PartCode_MAGZ p{};
  ctrlr()->set_dataParams(data, addOn, check, &p);
  std::memset(p._price, '9', sizeof p._price);  // no terminator
  EXPECT_EQ(ctrlr()->set_partialData(data, addOn, check, &p), 0);
  EXPECT_STREQ(p._price, "0000");  // 9999999 is over 10000
  EXPECT_STREQ(addOn, "10000");
}

TEST_F(MagazinePage, APartEditUpdatesTheWidth) {
  type("data1", "491234567890");
  // A two-digit add-on left in the record by an older barcode.
  r().addonData[0] = 2, r().addonData[1] = '1', r().addonData[2] = '2';
  event([&] { return ctrlr()->sendParamsToUI(false); });
  const std::string before = value("width");
  type("_price", "1234");
  EXPECT_EQ(value("data2"), "11234");
  EXPECT_NE(value("width"), before);
}

TEST_F(MagazinePage, TheMonthLosesItsZeroOnlyWithASuffix) {
  type("data1", "491234567050");
  EXPECT_EQ(value("_issue"), "05");
  type("zasshiCodeSuffixText", "号");
  event([&] { return ctrlr()->sendParamsToUI(false); });
  EXPECT_EQ(value("_issue"), "5");
  EXPECT_STREQ(r().zasshiCodeSuffixText, "号");
}

TEST_F(MagazinePage, LineTextsAreCutToTheirFields) {
  type("zasshiCodeSeparator1", "abcdefghij");
  EXPECT_STREQ(r().zasshiCodeSeparator1, "abcdefg");
  EXPECT_EQ(value("zasshiCodeSeparator1"), "abcdefghij");  // the field keeps what was typed
}

TEST_F(MagazinePage, TheAutomaticMagazineCodePositionFollowsTheLeftMargin) {
  type("scale", "100");
  r().leftMargin = 3.63;
  choose("textItemsSelect", "雑誌コード");
  click("zasshiCodeAutoPosBtn");
  EXPECT_DOUBLE_EQ(r().zasshiCodeHrzPos, -3.63);
  EXPECT_EQ(r().zasshiCodeTextAlign, 2);
  EXPECT_EQ(static_cast<ui::PopUpButton*>(find("zasshiCodeTextAlign"))->indexOfSelectedItem(), 2);
  EXPECT_LT(r().zasshiCodeVrtPos, 0);
}

TEST_F(MagazinePage, TheLeadingRatioIsClampedAndStoredAsAFraction) {
  if (state("textTwoLines_f") == 0) click("textTwoLines_f");
  type("textLeadingRatio", "1");
  EXPECT_EQ(value("textLeadingRatio"), "2");
  EXPECT_DOUBLE_EQ(r().textLeadingRatio, 0.02);
  type("textLeadingRatio", "20000");
  EXPECT_EQ(value("textLeadingRatio"), "10000");
}

TEST_F(MagazinePage, HeightSetsTheBarsByItsKind) {
  type("scale", "100");
  r().topMargin = 1, r().bottomMargin = 1;
  choose("heightKind", "余白を含む");
  type("height", "20");
  EXPECT_DOUBLE_EQ(r().dataBarHeight, 18);
  choose("heightKind", "バーのみ");
  type("height", "20");
  EXPECT_DOUBLE_EQ(r().dataBarHeight, 20);
}

TEST_F(MagazinePage, APositionThatDoesNotEvaluateKeepsTheStoredValue) {
  r().textHrzPos = 4;
  type("textHrzPos", "abc");
  EXPECT_DOUBLE_EQ(r().textHrzPos, 4);
}

TEST_F(MagazinePage, TheCodeIsCreatedReadBackAndRegenerated) {
  type("data2", "12345");
  type("data1", "491234567890");
  click("create");
  ASSERT_EQ(barcodes().size(), 1u);
  AIArtHandle first = barcodes()[0];
  auto found = readBarcode(first);
  EXPECT_TRUE(bothReadersRead(found, "4912345678904", "12345")) << describe(found);
  select({});
  type("data1", "491111111111");
  click("create");
  ASSERT_EQ(barcodes().size(), 2u);
  select({first});
  EXPECT_EQ(value("data1"), "491234567890");
  EXPECT_EQ(value("_zasshiCode"), "34567");
  type("_price", "0500");
  ASSERT_EQ(barcodes().size(), 2u);
  AIArtHandle again = nullptr;
  for (AIArtHandle a : barcodes())
    if (host::userAttributes(a) & kArtSelected) again = a;
  ASSERT_NE(again, nullptr);
  found = readBarcode(again);
  EXPECT_TRUE(bothReadersRead(found, "4912345678904", "10500")) << describe(found);
}

}  // namespace
}  // namespace quox::panel_testing
