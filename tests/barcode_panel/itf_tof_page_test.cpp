// The ITF page's GS1 mode and text placement, and the 2 of 5 family and MSI page.
#include "barcode_panel/itf_page.h"
#include "barcode_panel/tof_page.h"
#include "tests/barcode_panel/linear_fixture.h"

namespace quox::panel_testing {
namespace {

class ITFPage : public LinearPageTest {
 protected:
  ITFCtrlr* itf() const { return ctrlrAs<ITFCtrlr>(); }
  _Params_ITF_* r() const { return itf()->itfParams; }
  void setGS1(bool on) {
    if ((state("gs1_f") == 1) != on) click("gs1_f");
  }
};

TEST_F(ITFPage, InGS1ModeTheScaleStaysWithinHalfAndWholeAndTheDigitsAreCentred) {
  openPage(12);
  setGS1(true);
  choose("textAlign", "0");
  type("scale", "120");
  EXPECT_EQ(value("scale"), "100");
  type("scale", "40");
  EXPECT_EQ(value("scale"), "50");
  EXPECT_EQ(r()->textAlign, 2);
  EXPECT_EQ(static_cast<ui::PopUpButton*>(find("textAlign"))->indexOfSelectedItem(), 2);
  EXPECT_FALSE(enabled("startCodePos1"));
  EXPECT_FALSE(enabled("OCRSpan"));
}

TEST_F(ITFPage, WithoutGS1TheScaleIsFreeAndTheAlignmentStays) {
  openPage(12);
  setGS1(false);
  choose("textAlign", "0");
  type("scale", "40");
  EXPECT_EQ(value("scale"), "40");
  EXPECT_EQ(r()->textAlign, 0);
}

TEST_F(ITFPage, InGS1ModeVerticalSizesAreAbsoluteAndWidthsScale) {
  openPage(12);
  setGS1(true);
  double v = 50;
  itf()->set_scale(&v);
  v = 10;
  itf()->set_dataBarHeight(&v);
  EXPECT_DOUBLE_EQ(r()->dataBarHeight, 10);
  v = 2000;
  itf()->set_fontSize(&v);
  EXPECT_EQ(r()->font.fontSize, 1296);
  page()->sendParamsToUI(true);
  EXPECT_EQ(value("dataBarHeight"), "10");
  EXPECT_DOUBLE_EQ(number("thinBarWidth"), r()->thinBarWidth * 0.5);
  r()->heightKind = 2;
  v = 80;
  itf()->set_scale(&v);
  v = 32;
  itf()->set_height(&v);
  EXPECT_DOUBLE_EQ(r()->dataBarHeight, 32);
  EXPECT_DOUBLE_EQ(itf()->getSymbolHeight(), 32);
  setGS1(false);
  r()->heightKind = 2;
  v = 80;
  itf()->set_scale(&v);
  v = 32;
  itf()->set_height(&v);
  EXPECT_DOUBLE_EQ(r()->dataBarHeight, 40);
  EXPECT_DOUBLE_EQ(itf()->getSymbolHeight(), 32);
  v = 120;
  itf()->set_scale(&v);
  EXPECT_DOUBLE_EQ(r()->scale, 1.2);
}

TEST_F(ITFPage, SwitchingGS1LoadsTheDefaultsWithoutAsking) {
  openPage(12);
  setGS1(true);
  click("optionDisclosure");
  type("leftMargin", "33");
  setGS1(false);
  EXPECT_EQ(r()->gs1_f, 0);
  EXPECT_NE(r()->leftMargin * r()->scale, 33);
  EXPECT_TRUE(alertTexts().empty());
}

TEST_F(ITFPage, WithLiveOffTheGS1SwitchLeavesTheSelectedBarcodeAlone) {
  openPage(12);
  setGS1(true);
  type("data", "1491234567890");
  click("create");
  ASSERT_EQ(barcodes().size(), 1u);
  click("live_f");
  setGS1(false);
  _Params_ITF_ tagged;
  ASSERT_EQ(getTagParams_ITF(barcodes()[0], &tagged, false), kNoErr);
  EXPECT_EQ(tagged.gs1_f, 1);
  // With live on the switch regenerates it.
  click("live_f");
  setGS1(true);
  setGS1(false);
  ASSERT_EQ(barcodes().size(), 1u);
  ASSERT_EQ(getTagParams_ITF(barcodes()[0], &tagged, false), kNoErr);
  EXPECT_EQ(tagged.gs1_f, 0);
}

TEST_F(ITFPage, TheAlignmentChoosesWhichPlacementsApply) {
  openPage(12);
  setGS1(false);
  choose("textAlign", "4");
  EXPECT_TRUE(enabled("startCodePos1"));
  EXPECT_TRUE(enabled("startCodePos3"));
  EXPECT_FALSE(enabled("OCRSpan"));
  EXPECT_TRUE(enabled("tracking"));
  EXPECT_FALSE(enabled("trackingLabel"));
  choose("textAlign", "1");
  for (const char* id : {"startCodePos1", "startCodePos2", "startCodePos3", "startCodePos3Label", "OCRSpan", "OCRSpanLabel"})
    EXPECT_FALSE(enabled(id)) << id;
  EXPECT_TRUE(enabled("tracking"));
  EXPECT_TRUE(enabled("trackingLabel"));
}

TEST_F(ITFPage, AWrongFourteenthDigitComesBackCorrectedAndThirteenDigitsStay) {
  openPage(12);
  type("data", "14912345678909");
  EXPECT_EQ(value("data"), "14912345678901");
  type("data", "1491234567890");
  EXPECT_EQ(value("data"), "1491234567890");
  EXPECT_EQ(value("checkDigit"), "1");
}

TEST_F(ITFPage, AStartPositionLeavesTheWidthText) {
  openPage(12);
  type("data", "1491234567890");
  const std::string width = value("width");
  type("startCodePos1", "7000");
  EXPECT_DOUBLE_EQ(number("startCodePos1"), 5779.558);
  EXPECT_EQ(value("width"), width);
}

class TOFPage : public LinearPageTest {
 protected:
  _Params_TOF_* r() const { return ctrlrAs<TOFCtrlr>()->tofParams; }
};

TEST_F(TOFPage, EveryKindClampsRatioAndScaleAlike) {
  for (ai_int16 kind = 13; kind <= 17; ++kind) {
    SCOPED_TRACE(kind);
    openPage(kind);
    ASSERT_NE(ctrlrAs<TOFCtrlr>(), nullptr);
    double v = 3.5;
    linear()->set_thickThinRatio(&v);
    EXPECT_EQ(r()->thickThinRatio, 3);
    v = 1.5;
    linear()->set_thickThinRatio(&v);
    EXPECT_EQ(r()->thickThinRatio, 2);
    v = 5;
    linear()->set_scale(&v);
    EXPECT_EQ(v, 10);
  }
}

TEST_F(TOFPage, ThePageAdaptsToTheKind) {
  struct Case {
    ai_int16 kind;
    bool gap;
    const char* file;
  } cases[] = {{13, false, "QUOX5_PST_Interleaved2of5.txt"},
               {14, true, "QUOX5_PST_Code2of5.txt"},
               {15, true, "QUOX5_PST_Matrix2of5.txt"},
               {16, true, "QUOX5_PST_NEC2of5.txt"},
               {17, false, "QUOX5_PST_MSIPlessey.txt"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    openPage(c.kind);
    EXPECT_EQ(isHidden("charGap"), !c.gap);
    EXPECT_STREQ(r()->head.presetFileName, c.file);
  }
  openPage(14);
  EXPECT_EQ(value("charGapLabel"), "スペースの幅(mm)");
  openPage(17);
  auto* methods = static_cast<ui::PopUpButton*>(find("CDMethod"));
  EXPECT_EQ(methods->itemTitles(),
            (std::vector<std::string>{"モジュラス10", "モジュラス10 ダブル", "モジュラス11", "モジュラス11, モジュラス10"}));
}

TEST_F(TOFPage, TheNarrowBarsSetTheHiddenGapToo) {
  openPage(13);
  type("thinBarWidth", "0.05");
  EXPECT_EQ(value("thinBarWidth"), "0.1");
  EXPECT_DOUBLE_EQ(r()->charGap, 0.1 / r()->scale);
}

TEST_F(TOFPage, TheCheckTextFollowsTheOption) {
  openPage(15);
  choose("CDOption", "なし");
  type("data", "12345");
  EXPECT_EQ(value("checkDigit"), "");
  EXPECT_FALSE(enabled("CDMethod"));
  choose("CDOption", "自動付加");
  EXPECT_TRUE(enabled("CDMethod"));
  EXPECT_EQ(value("checkDigit").size(), 1u);
  type("data", "");
  EXPECT_EQ(value("checkDigit"), "?");
  EXPECT_FALSE(enabled("create"));
}

}  // namespace
}  // namespace quox::panel_testing
