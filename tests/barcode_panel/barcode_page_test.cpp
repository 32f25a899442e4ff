// The page controller base and the base page view as a person uses them.
#include "barcode_panel/barcode_colors.h"
#include "tests/barcode_panel/panel_fixture.h"

namespace quox::panel_testing {
namespace {

class BarcodePage : public PanelTest {};

TEST_F(BarcodePage, OpensLiveWithTheAdvancedPartHiddenAndSlotZeroShown) {
  openPage();
  ASSERT_NE(page(), nullptr);
  EXPECT_EQ(page()->live_f, 1);
  EXPECT_EQ(static_cast<ui::Button*>(find("live_f"))->state(), 1);
  EXPECT_TRUE(page()->pageView()->advancedView->isHidden());
  EXPECT_EQ(page()->pageView()->paintSelectIndex, 0);
  EXPECT_LT(page()->collapsedSize.width, page()->expandedSize.width);
  std::string t;
  sAIPanel->GetTitle(page()->panel, t);
  EXPECT_EQ(t, std::string("バーコードQUOX6: ") + BarcodeMenuItemStr[kTestKind]);
}

TEST_F(BarcodePage, TheDisclosureSizesThePanelAndShowsTheAdvancedPart) {
  openPage();
  click("optionDisclosure");
  AISize size;
  sAIPanel->GetSize(page()->panel, size);
  EXPECT_EQ(size.width, page()->expandedSize.width);
  EXPECT_FALSE(page()->pageView()->advancedView->isHidden());
  click("optionDisclosure");
  sAIPanel->GetSize(page()->panel, size);
  EXPECT_EQ(size.width, page()->collapsedSize.width);
}

TEST_F(BarcodePage, GreyLevelsOutsideZeroToHundredBecomeHundred) {
  openPage();
  struct Case {
    double in, out;
  } cases[] = {{-5, 100}, {150, 100}, {100, 100}, {0, 0}, {40, 40}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    double v = c.in;
    page()->set_grayScale(&v, 1);
    EXPECT_EQ(v, c.out);
    EXPECT_DOUBLE_EQ(page()->commonParams->colors[1].grayScale, c.out / 100);
  }
}

TEST_F(BarcodePage, TheSameColourSwitchAsksFirstAndCopiesTheChosenSlot) {
  openPage();
  page()->commonParams->sameColor_f = 0;
  page()->commonParams->colors[2].grayScale = 0.25;
  responder_.push(ui::Answer::No);
  EXPECT_FALSE(page()->set_sameColor_f(1, 2));
  EXPECT_EQ(page()->commonParams->colors[0].grayScale, 1.0);
  responder_.push(ui::Answer::Yes);
  EXPECT_TRUE(page()->set_sameColor_f(1, 2));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(page()->commonParams->colors[i].grayScale, 0.25);
  // Turned off, the chosen slot still replaces the other three.
  page()->commonParams->colors[3].grayScale = 0.5;
  EXPECT_TRUE(page()->set_sameColor_f(0, 3));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(page()->commonParams->colors[i].grayScale, 0.5);
}

TEST_F(BarcodePage, TheColourButtonWithOptionTakesTheCurrentFillAndACancelledPickerChangesNothing) {
  openPage();
  quox::_AIColor_zlm_ colour;
  setBarcodeColorPicker(nullptr);
  const AIColor before = page()->commonParams->colors[0].color.color;
  EXPECT_FALSE(page()->set_color(&colour, 0, 0));
  EXPECT_EQ(page()->commonParams->colors[0].color.color, before);
  setBarcodeColorPicker([](AIColor* c) {
    c->kind = kFourColor;
    c->c.f = {0.1, 0.2, 0.3, 0.4};
    return true;
  });
  EXPECT_TRUE(page()->set_color(&colour, 0, 0));
  EXPECT_EQ(page()->commonParams->colors[0].color.color.kind, kFourColor);
  EXPECT_DOUBLE_EQ(page()->commonParams->colors[0].color.color.c.f.black, 0.4);
  setBarcodeColorPicker(nullptr);
}

TEST_F(BarcodePage, ScaleByWidthAsksAgainWhileTheScaleIsOutOfRange) {
  openPage();
  // The test kind measures no width: the base gives none, so nothing is asked.
  click("scaleByWidthBtn");
  EXPECT_EQ(responder_.pending(), 0u);
  double width = 12.5;
  responder_.pushText("40.25");
  EXPECT_EQ(page()->getScaleByWidth(&width, 20), kNoErr);
  EXPECT_EQ(width, 40.25);
  responder_.pushText("abc");
  EXPECT_EQ(page()->getScaleByWidth(&width, 20), kCanceledErr);
  EXPECT_EQ(width, 40.25);
  responder_.pushCancel();
  EXPECT_NE(page()->getScaleByWidth(&width, 20), kNoErr);
}

TEST_F(BarcodePage, TheScaleFieldClampsAndShowsTheClampedValue) {
  openPage();
  type("scale", "5");
  EXPECT_EQ(value("scale"), "10");
  EXPECT_DOUBLE_EQ(rec()->scale, 0.1);
  type("scale", "25000");
  EXPECT_EQ(value("scale"), "20000");
}

TEST_F(BarcodePage, TheDefaultSettingsOfTheFlyoutReloadAndRegenerateTheSelectedBarcode) {
  openPage();
  type("data1", "999");
  click("create");
  double pct = 200;
  page()->set_scale(&pct);
  event([&] { return host_->chooseFlyoutItem(page()->panel, "初期設定"); });
  EXPECT_DOUBLE_EQ(rec()->scale, 1.0);
  EXPECT_EQ(value("data1"), "12345");
  auto made = barcodes();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(dataTag(made[0]), "12345");
  EXPECT_EQ(title("create"), "再生");
}

TEST_F(BarcodePage, TheLastSettingsAreStoredWhenThePageGoes) {
  openPage();
  type("data1", "8642");
  event([] { return gPlugin->ShowBarcodePanel(20, true); });  // another kind: the old page is gone
  auto* now = dynamic_cast<BarcodeCtrlr*>(gPlugin->bcCtrlr);
  EXPECT_TRUE(now == nullptr || now->panelKind() != kTestKind);
  openPage();
  EXPECT_EQ(value("data1"), "8642");
}

TEST_F(BarcodePage, ReversingTheSymbolAsksAndADeclineLeavesTheBoxOff) {
  openPage();
  click("optionDisclosure");
  responder_.push(ui::Answer::No);
  click("symbolReverse_f");
  EXPECT_EQ(static_cast<ui::Button*>(find("symbolReverse_f"))->state(), 0);
}

}  // namespace
}  // namespace quox::panel_testing
