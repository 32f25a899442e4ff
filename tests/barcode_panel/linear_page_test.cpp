// The rules every linear page shares (limits, heights, sizes, check-digit and
// excluded-character controls), and the Codabar, Code 39 and Code 93 pages' own.
#include <cstring>

#include "barcode_panel/code39_page.h"
#include "barcode_panel/code93_page.h"
#include "barcode_panel/nw7_page.h"
#include "tests/barcode_panel/linear_fixture.h"

namespace quox::panel_testing {
namespace {

class LinearPage : public LinearPageTest {
 protected:
  _Params_CODE39_* c39() const { return ctrlrAs<CODE39Ctrlr>()->code39Params; }
};

TEST_F(LinearPage, ScaleAndLengthsAreClampedAsShownAndStoredUnscaled) {
  openPage(7);
  double v = 20001;
  linear()->set_scale(&v);
  EXPECT_EQ(v, 20000);
  EXPECT_DOUBLE_EQ(c39()->scale, 200.0);
  v = 5;
  linear()->set_scale(&v);
  EXPECT_EQ(v, 10);
  EXPECT_DOUBLE_EQ(c39()->scale, 0.1);
  v = 200;
  linear()->set_scale(&v);
  v = 6000;
  linear()->set_leftMargin(&v);
  EXPECT_DOUBLE_EQ(v, 5779.558);
  EXPECT_DOUBLE_EQ(c39()->leftMargin, 2889.779);
  v = -6000;
  linear()->set_topMargin(&v);
  EXPECT_DOUBLE_EQ(v, -5779.558);
}

TEST_F(LinearPage, FontSizesFollowTheScale) {
  openPage(7);
  double v = 50;
  linear()->set_scale(&v);
  struct Case {
    double in, shown;
  } cases[] = {{0.01, 0.05}, {1000, 648}, {10, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    v = c.in;
    linear()->set_fontSize(&v);
    EXPECT_DOUBLE_EQ(v, c.shown);
    EXPECT_DOUBLE_EQ(c39()->font.fontSize, c.shown * 2);
  }
}

TEST_F(LinearPage, FrameOpacityIsAWholePercent) {
  openPage(7);
  struct Case {
    double in, shown;
  } cases[] = {{49.5, 50}, {-3, 0}, {100.4, 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    double v = c.in;
    linear()->set_frameOpacity(&v);
    EXPECT_EQ(v, c.shown);
    EXPECT_DOUBLE_EQ(c39()->frameOpacity, c.shown / 100);
  }
}

TEST_F(LinearPage, TheHeightGivesTheBarHeightByItsKindAndMovesALowBaseLine) {
  openPage(7);
  _Params_CODE39_& r = *c39();
  struct Case {
    int16_t kind, style;
    double baseLine, bars, baseLineAfter;
  } cases[] = {
      {0, 0, 1.75, 14, 1.75}, {0, 2, 1.75, 16, 1.75}, {1, 0, -3, 16, -9}, {2, 0, 3, 20, 3}, {2, 1, -3, 20, -13},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind * 10 + c.style);
    r.heightKind = c.kind;
    r.bearerBarStyle = c.style;
    r.bearerBarWidth = 1;
    r.topMargin = r.bottomMargin = 2;
    r.dataBarHeight = 10;
    r.baseLinePos = c.baseLine;
    double h = 20;
    linear()->set_height(&h);
    EXPECT_DOUBLE_EQ(r.dataBarHeight, c.bars);
    EXPECT_NEAR(r.baseLinePos, c.baseLineAfter, 1e-6);
    EXPECT_DOUBLE_EQ(linear()->getSymbolHeight(), 20);
  }
  // The bar height itself never moves the base line.
  r.baseLinePos = -3;
  double bars = 30;
  linear()->set_dataBarHeight(&bars);
  EXPECT_EQ(r.baseLinePos, -3);
}

TEST_F(LinearPage, ANegativeFontIndexOnlyAsksForTheCurrentOne) {
  openPage(7);
  c39()->font.fontIndex = 3;
  EXPECT_EQ(linear()->set_font(-1), 3);
  EXPECT_EQ(c39()->font.fontIndex, 3);
  EXPECT_EQ(linear()->set_font(5), 3);
  EXPECT_EQ(c39()->font.fontIndex, 5);
}

TEST_F(LinearPage, TheWidthTextIsAQuestionMarkAfterInvalidData) {
  openPage(7);
  type("data", "ABC");
  EXPECT_NE(value("width"), "?");
  type("data", "\xC3\xA9");  // no Code 39 character
  EXPECT_EQ(value("width"), "?");
  EXPECT_EQ(value("checkDigit"), "");
  EXPECT_FALSE(enabled("create"));
  EXPECT_EQ(value("data"), "\xC3\xA9");
}

TEST_F(LinearPage, TheNarrowBarWidthAlsoSetsTheGap) {
  openPage(7);
  click("optionDisclosure");
  type("thinBarWidth", "0.3");
  EXPECT_DOUBLE_EQ(c39()->charGap, 0.3);
  EXPECT_EQ(value("charGap"), "0.3");
  type("charGap", "0.5");
  EXPECT_DOUBLE_EQ(c39()->thinBarWidth, 0.3);
  type("thinBarWidth", "0.05");
  EXPECT_EQ(value("thinBarWidth"), "0.1");
  EXPECT_EQ(value("charGap"), "0.1");
  EXPECT_DOUBLE_EQ(c39()->charGap, 0.1);
}

TEST_F(LinearPage, TheRatioStaysBetweenTwoAndThree) {
  openPage(6);
  type("thickThinRatio", "3.5");
  EXPECT_EQ(value("thickThinRatio"), "3");
  type("thickThinRatio", "1.5");
  EXPECT_EQ(value("thickThinRatio"), "2");
}

TEST_F(LinearPage, NoCheckDigitDisablesTheMethodWhichIsStillSent) {
  openPage(7);
  choose("CDOption", "自動付加");
  EXPECT_TRUE(enabled("CDMethod"));
  EXPECT_TRUE(enabled("CDMethodLabel"));
  EXPECT_EQ(c39()->CDOption, 2);
  choose("CDOption", "なし");
  EXPECT_FALSE(enabled("CDMethod"));
  EXPECT_FALSE(enabled("CDMethodLabel"));
  EXPECT_EQ(value("checkDigit"), "");
  EXPECT_EQ(c39()->CDMethod, 0);
}

TEST_F(LinearPage, TheSpaceMarkerShowsWhenTheExcludedCharactersHoldASpace) {
  openPage(7);
  type("exceptChars", " -");
  EXPECT_FALSE(isHidden("exceptSpaceIn"));
  type("exceptChars", "-");
  EXPECT_TRUE(isHidden("exceptSpaceIn"));
  EXPECT_STREQ(c39()->exceptChars, "-");
}

TEST_F(LinearPage, Code39ControlCodesNeedFullASCII) {
  openPage(7);
  if (state("extendedCode_f") == 1) click("extendedCode_f");
  EXPECT_FALSE(enabled("impCtrlCode"));
  click("extendedCode_f");
  EXPECT_TRUE(enabled("impCtrlCode"));
  EXPECT_EQ(c39()->extendedCode_f, 1);
  type("data", "a<TAB>b");
  EXPECT_TRUE(enabled("create"));
}

TEST_F(LinearPage, CodabarPutsTheChosenStartAndStopAroundTheData) {
  openPage(6);
  choose("startChar", "C");
  choose("endChar", "d");
  type("data", "123");
  auto* c = ctrlrAs<NW7Ctrlr>();
  EXPECT_EQ(c->nw7Params->startChar, 3);
  EXPECT_EQ(c->nw7Params->endChar, 8);
  EXPECT_TRUE(enabled("create"));
  EXPECT_EQ(pstr(g->composedCodeStr).front(), 'C');
  EXPECT_EQ(pstr(g->composedCodeStr).back(), 'd');
  // Without chosen ends the data must carry them.
  choose("startChar", "なし");
  choose("endChar", "なし");
  EXPECT_FALSE(enabled("create"));
  type("data", "A123B");
  EXPECT_TRUE(enabled("create"));
}

TEST_F(LinearPage, Code93ModuleWidthIsAtLeastATenthOfAMillimetre) {
  openPage(11);
  type("minModWidth", "0");
  EXPECT_EQ(value("minModWidth"), "0.1");
  EXPECT_EQ(value("checkDigit").size(), 2u);
}

TEST_F(LinearPage, LongTextsAreCutAtAWholeCharacter) {
  openPage(11);
  const std::string whole(251, 'A');
  type("data", whole);
  EXPECT_EQ(value("data"), whole);  // Code 93 takes 251 bytes
  openPage(7);
  type("data", std::string(249, 'A') + "\xC3\xA9");  // a two-byte character across byte 250
  EXPECT_EQ(recordData(), std::string(249, 'A'));
  // What reaches the controller is cut at a whole character, but the page refuses the
  // data: nothing is made from less than was typed.
  EXPECT_FALSE(enabled("create"));
  EXPECT_EQ(value("data"), std::string(249, 'A') + "\xC3\xA9");
  type("exceptChars", std::string(29, '-') + "\xC3\xA9");
  EXPECT_EQ(std::string(c39()->exceptChars), std::string(29, '-'));
}

TEST_F(LinearPage, AnUnterminatedExclusionListIsReadWithinItsField) {
  openPage(7);
  std::memset(c39()->exceptChars, '-', sizeof c39()->exceptChars);
  char data[256], check[8], except[32];
  uint8_t extended = 0, asterisks = 0;
  short option = 0, method = 0;
  ctrlrAs<CODE39Ctrlr>()->get_dataParams(data, check, except, &extended, &asterisks, &option, &method);
  EXPECT_EQ(std::string(except), std::string(31, '-'));
}

// The page's fields are passed with their sizes: a caller's smaller buffers get
// whole characters and a terminator, never bytes past their end.
TEST_F(LinearPage, DataIsCopiedOutWithinTheCallersFields) {
  openPage(7);
  type("data", "AB\xC3\xA9" "CD");
  type("exceptChars", "-\xC3\xA9");
  char data[6] = {'#', '#', '#', '#', '#', '#'}, check[2] = {'#', '#'}, except[3] = {'#', '#', '#'};
  uint8_t extended = 0, asterisks = 0;
  short option = 0, method = 0;
  ctrlrAs<CODE39Ctrlr>()->get_dataParams(std::span(data, 5), std::span(check, 1), std::span(except, 2), &extended,
                                         &asterisks, &option, &method);
  EXPECT_STREQ(data, "AB\xC3\xA9");  // "C" would leave no room for the terminator
  EXPECT_EQ(data[5], '#');
  EXPECT_STREQ(check, "");
  EXPECT_EQ(check[1], '#');
  EXPECT_STREQ(except, "-");
  EXPECT_EQ(except[2], '#');
}

TEST_F(LinearPage, WithLiveOffNoSwitchRegenerates) {
  openPage(7);
  type("data", "LIVE");
  click("create");
  ASSERT_EQ(barcodes().size(), 1u);
  click("live_f");
  click("text_f");
  type("data", "OFF");
  choose("CDOption", "自動付加");
  const auto found = test::readArtSymbols(barcodes()[0]);
  EXPECT_TRUE(readerRead(found, "zxing", "LIVE")) << describe(found);
}

}  // namespace
}  // namespace quox::panel_testing
