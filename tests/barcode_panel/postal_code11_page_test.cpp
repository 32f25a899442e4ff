// The postal pages (Japan Post, POSTNET) and the Code 11 page.
#include <cmath>
#include <cstring>

#include "barcode_panel/code11_page.h"
#include "barcode_panel/postal_page.h"
#include "tests/barcode_panel/linear_fixture.h"

namespace quox::panel_testing {
namespace {

class PostalPage : public LinearPageTest {
 protected:
  PostalCtrlr* postal() const { return ctrlrAs<PostalCtrlr>(); }
};

TEST_F(PostalPage, TheSizeTextIsBothDimensionsAtTheScale) {
  openPage(18);
  type("data", "1234567");
  const PostalSize at100 = calcFullSize_POST(ctrlrAs<POSTCtrlr>()->postParams);
  type("scale", "150");
  char expected[64];
  std::snprintf(expected, sizeof expected, "%g x %g", std::round(at100.width * 1.5 * 1e4) / 1e4,
                std::round(at100.height * 1.5 * 1e4) / 1e4);
  EXPECT_EQ(value("heightWidth"), expected);
  type("data", "");
  EXPECT_EQ(value("heightWidth"), "?");
}

TEST_F(PostalPage, MarginsAboveAndBelowAreNeverNegative) {
  for (ai_int16 kind : {18, 19}) {
    SCOPED_TRACE(kind);
    openPage(kind);
    double v = -1;
    postal()->set_topMargin(&v);
    EXPECT_EQ(v, 0);
    v = -1;
    postal()->set_bottomMargin(&v);
    EXPECT_EQ(*postal()->fields().bottomMargin, 0);
  }
}

TEST_F(PostalPage, BarValuesScaleButTheSpaceRatioDoesNot) {
  openPage(19);
  auto* c = ctrlrAs<PostNetCtrlr>();
  double v = 200;
  c->set_scale(&v);
  v = 2.5;
  c->set_SBWidthRatio(&v);
  EXPECT_EQ(c->postNetParams->SBWidthRatio, 2.5);
  v = -1;
  c->set_barWidth(&v);
  EXPECT_EQ(v, 0);
  v = 2;
  c->set_fullBarHeight(&v);
  EXPECT_EQ(c->postNetParams->fullBarHeight, 1);
  page()->sendParamsToUI(true);
  EXPECT_EQ(value("SBWidthRatio"), "2.5");
  EXPECT_EQ(value("fullBarHeight"), "2");
}

TEST_F(PostalPage, ATextOffsetIsLimitedToTheLongestLengthAndStoredUnscaled) {
  openPage(18);
  auto* c = ctrlrAs<POSTCtrlr>();
  double v = 200;
  c->set_scale(&v);
  ai::UnicodeString shown;
  EXPECT_EQ(c->set_textHrzPos(ai::UnicodeString("20000"), 4, shown), kNoErr);
  // The shown text (4 decimals in the ruler units) is what is kept.
  EXPECT_NEAR(c->postParams->textHrzPos, 8191.5, 1e-3);
  const double before = c->postParams->textVrtPos;
  EXPECT_NE(c->set_textVrtPos(ai::UnicodeString("abc"), 4, shown), kNoErr);
  EXPECT_EQ(c->postParams->textVrtPos, before);
}

TEST_F(PostalPage, TheHeightSlotsOfTheBaseChangeNothing) {
  openPage(19);
  const _Params_PostNet_ before = *ctrlrAs<PostNetCtrlr>()->postNetParams;
  double v = 30;
  page()->set_height(&v);
  page()->set_dataBarHeight(&v);
  page()->set_bearerBarWidth(&v);
  page()->set_baseLinePos(&v);
  page()->set_heightKind(1);
  EXPECT_EQ(page()->getSymbolHeight(), 0);
  EXPECT_EQ(page()->calcFontSize(), 0);
  EXPECT_EQ(std::memcmp(&before, ctrlrAs<PostNetCtrlr>()->postNetParams, sizeof before), 0);
  EXPECT_EQ(find("height"), nullptr);
  EXPECT_EQ(find("width"), nullptr);
}

TEST_F(PostalPage, POSTNETTakesFiveNineOrElevenDigits) {
  openPage(19);
  struct Case {
    const char* data;
    bool valid;
  } cases[] = {{"12345", true}, {"123456789", true}, {"12345678901", true}, {"1234", false}, {"123456", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data);
    type("data", c.data);
    EXPECT_EQ(enabled("create"), c.valid);
  }
}

class Code11Page : public LinearPageTest {};

TEST_F(Code11Page, TheTwoRatiosHaveTheirOwnLimits) {
  openPage(10);
  type("thickThinRatio1", "4.5");
  EXPECT_EQ(value("thickThinRatio1"), "4");
  type("thickThinRatio2", "4.5");
  EXPECT_EQ(value("thickThinRatio2"), "3");
  auto* r = ctrlrAs<CODE11Ctrlr>()->code11Params;
  EXPECT_EQ(r->thickThinRatio1, 4);
  EXPECT_EQ(r->thickThinRatio2, 3);
}

TEST_F(Code11Page, TheSecondMethodShowsTwoCheckCharacters) {
  openPage(10);
  choose("CDOption", "自動付加");
  choose("CDMethod", "C + K");
  type("data", "123-45");
  EXPECT_EQ(value("checkDigit"), "52");
  choose("CDMethod", "C");
  EXPECT_EQ(value("checkDigit").size(), 1u);
  choose("CDOption", "なし");
  EXPECT_EQ(value("checkDigit"), "");
}

}  // namespace
}  // namespace quox::panel_testing
