// The host's colour picker as a barcode page shows it: answered with a colour or
// cancelled through the responder, and behind the page's colour button.
#include "barcode_panel/barcode_colors.h"
#include "foundation/bc_colors.h"
#include "host/sdk/AIPaintStyle.h"
#include "tests/barcode_panel/panel_fixture.h"

namespace quox::panel_testing {
namespace {

class ColourPicker : public PanelTest {
 protected:
  const AIColor& slot(int i) const { return page()->commonParams->colors[i].color.color; }
  // The colour button clicked as a person does: the advanced part shown and the
  // slot switched to colour, which enables the button.
  void clickColourButton() {
    if (page()->pageView()->advancedView->isHidden()) click("optionDisclosure");
    choose("colorSW", "カラー");
    click("colorBtn");
  }
  void choose(const std::string& id, const std::string& item) {
    ui::Outcome out;
    event([&] {
      out = ui::drive::choose(find(id), item);
      return kNoErr;
    });
    ASSERT_TRUE(out.ok) << id << ": " << out.message;
  }
  // The stroke colours of the bars of a barcode group.
  static std::vector<AIColor> barColours(AIArtHandle group) {
    std::vector<AIColor> out;
    AIArtHandle child = nullptr;
    for (sAIArt->GetArtFirstChild(group, &child); child; sAIArt->GetArtSibling(child, &child)) {
      AIPathStyle style;
      if (!sAIPathStyle->GetPathStyle(child, &style, nullptr) && style.strokePaint) out.push_back(style.stroke.color);
    }
    return out;
  }
};

TEST_F(ColourPicker, TheHostPickerGivesTheAnsweredColourOrNothingWhenCancelled) {
  const AIColor shown = makeGray(0.5);
  AIColor c = shown;
  responder_.pushColor(makeCMYK(0.1, 0.2, 0.3, 0.4));
  EXPECT_TRUE(DisplayColorPicker_zlm(&c));
  EXPECT_EQ(c, makeCMYK(0.1, 0.2, 0.3, 0.4));
  c = shown;
  responder_.pushCancel();
  EXPECT_FALSE(DisplayColorPicker_zlm(&c));
  EXPECT_EQ(c, shown);
  EXPECT_FALSE(DisplayColorPicker_zlm(&c)) << "nobody answers: cancelled";
  EXPECT_FALSE(DisplayColorPicker_zlm(nullptr));
}

TEST_F(ColourPicker, WithoutThePaintStyleSuiteThePickerIsNotShown) {
  host_->withdrawSuite(kAIPaintStyleSuite);
  AIColor c = makeGray(0.5);
  responder_.pushColor(makeCMYK(0.1, 0.2, 0.3, 0.4));
  EXPECT_FALSE(DisplayColorPicker_zlm(&c));
  EXPECT_EQ(c, makeGray(0.5));
  EXPECT_EQ(responder_.pending(), 1u);
}

TEST_F(ColourPicker, TheColourButtonTakesThePickedColourIntoTheSlotAndItsLabel) {
  openPage();
  responder_.pushColor(makeCMYK(0.1, 0.2, 0.3, 0.4));
  clickColourButton();
  EXPECT_EQ(responder_.pending(), 0u);
  EXPECT_EQ(slot(0), makeCMYK(0.1, 0.2, 0.3, 0.4));
  EXPECT_EQ(value("colorInfo"), "C: 10%, M: 20%, Y: 30%, K: 40%");
  const ui::Image& swatch = static_cast<ui::ImageView*>(find("colorIView"))->image();
  ASSERT_FALSE(swatch.pixels.empty());
  // A cancelled picker changes neither the slot nor the label.
  responder_.pushCancel();
  clickColourButton();
  EXPECT_EQ(slot(0), makeCMYK(0.1, 0.2, 0.3, 0.4));
  EXPECT_EQ(value("colorInfo"), "C: 10%, M: 20%, Y: 30%, K: 40%");
}

TEST_F(ColourPicker, TheNextBarcodeIsPaintedInThePickedColour) {
  openPage();
  responder_.pushColor(makeCMYK(1, 0, 0, 0));
  clickColourButton();
  type("data1", "12345");
  click("create");
  const auto made = barcodes();
  ASSERT_EQ(made.size(), 1u);
  const auto colours = barColours(made[0]);
  ASSERT_EQ(colours.size(), 5u);
  for (const AIColor& c : colours) EXPECT_EQ(c, makeCMYK(1, 0, 0, 0));
}

}  // namespace
}  // namespace quox::panel_testing
