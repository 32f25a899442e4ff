// The Code 128 and GS1-128 page as a person uses it.
#include "barcode_panel/code128_page.h"
#include "tests/barcode_panel/linear_fixture.h"

namespace quox::panel_testing {
namespace {

class Code128Page : public LinearPageTest {
 protected:
  CODE128Ctrlr* c128() const { return ctrlrAs<CODE128Ctrlr>(); }
  _Params_CODE128_* r() const { return c128()->code128Params; }
};

TEST_F(Code128Page, ShowsTheCodeSetChoiceAndControlCodesButNoPaymentSwitch) {
  openPage(8);
  ASSERT_NE(c128(), nullptr);
  EXPECT_EQ(c128()->gs1_f, 0);
  EXPECT_FALSE(isHidden("codeSet"));
  EXPECT_FALSE(isHidden("impCtrlCode"));
  EXPECT_TRUE(isHidden("feeProxy_f"));
  EXPECT_TRUE(isHidden("impTips"));
  EXPECT_TRUE(isHidden("textLeadingRatio"));
}

TEST_F(Code128Page, TheManualCodeSetEnablesTheFunctionCodeMenuAtOnce) {
  openPage(8);
  choose("codeSet", "手動");
  EXPECT_TRUE(enabled("impFuncCode"));
  EXPECT_EQ(r()->codeSet, 4);
  choose("codeSet", "自動");
  EXPECT_FALSE(enabled("impFuncCode"));
  EXPECT_EQ(r()->codeSet, 0);
}

TEST_F(Code128Page, FunctionAndControlCodeMenusInsertTheirDescriptorAtTheSelection) {
  openPage(8);
  choose("codeSet", "手動");
  insertWhileEditing("impFuncCode", 5, "AB", 1);  // item 5: descriptor 4
  auto* data = static_cast<ui::TextField*>(find("data"));
  EXPECT_EQ(data->stringValue(), "A<FNC 1>B");
  EXPECT_EQ(static_cast<ui::PopUpButton*>(find("impFuncCode"))->indexOfSelectedItem(), 0);
  insertWhileEditing("impCtrlCode", 28, "AB", 0);  // item 28: descriptor 27, ESC
  EXPECT_EQ(data->stringValue(), "<ESC>AB");
  // The data is taken when editing ends.
  type("data", "<ESC>AB");
  EXPECT_EQ(recordData(), "<ESC>AB");
  // Item 0 is the menu's title: nothing is inserted.
  insertWhileEditing("impCtrlCode", 0, "AB", 0);
  EXPECT_EQ(data->stringValue(), "AB");
}

// The field holds 248 bytes: longer data is refused as it stands, never cut to fit.
TEST_F(Code128Page, DataLongerThanTheFieldIsRefusedNotCut) {
  openPage(8);
  type("data", std::string(248, 'A'));
  EXPECT_TRUE(enabled("create"));
  EXPECT_EQ(recordData(), std::string(248, 'A'));
  type("data", std::string(255, 'A'));
  EXPECT_FALSE(enabled("create"));
  EXPECT_EQ(value("data"), std::string(255, 'A'));
  auto* page = dynamic_cast<LinearPageView*>(c128()->pageView());
  ASSERT_NE(page, nullptr);
  EXPECT_NE(page->refusalReason().find("holds 248 bytes, the data has 255"), std::string::npos);
  type("data", "AB");
  EXPECT_TRUE(enabled("create"));
  EXPECT_EQ(page->refusalReason(), "");
}

TEST_F(Code128Page, TheCheckTextIsTheModulo103ValueOfValidData) {
  openPage(8);
  type("data", "AB");
  // Start B 104 + 33 + 2 x 34 = 205; 205 mod 103 = 102.
  EXPECT_EQ(value("checkDigit"), "102");
  EXPECT_TRUE(enabled("create"));
  type("data", "\xC3\xA9");  // no Code 128 character
  EXPECT_EQ(value("checkDigit"), "??");
  EXPECT_FALSE(enabled("create"));
  EXPECT_EQ(value("data"), "\xC3\xA9");
}

TEST_F(Code128Page, OnTheGS1PageTheCodeSetIsAlwaysAutomatic) {
  openPage(9);
  ASSERT_EQ(c128()->gs1_f, 1);
  char data[256] = "(01)04912345123459", check[8] = {};
  EXPECT_EQ(c128()->set_dataParams(data, check, "", 1, 3), 0);
  EXPECT_EQ(r()->codeSet, 0);
  EXPECT_TRUE(isHidden("codeSet"));
  EXPECT_FALSE(isHidden("feeProxy_f"));
}

TEST_F(Code128Page, GS1DataComesBackWithItsCheckDigitCorrectedAndInvalidDataAsTyped) {
  openPage(9);
  type("data", "(01)04912345123450");
  EXPECT_EQ(value("data"), "(01)04912345123459");
  type("data", "(01)0491234512345\xC3\xA9");
  EXPECT_EQ(value("data"), "(01)0491234512345\xC3\xA9");
  EXPECT_FALSE(enabled("create"));
  // Code 128 never rewrites what was typed.
  openPage(8);
  char data[256] = "(01)04912345123450", check[8] = {};
  c128()->set_dataParams(data, check, "", 0, 0);
  EXPECT_STREQ(data, "(01)04912345123450");
}

TEST_F(Code128Page, DecliningThePaymentSwitchKeepsEverythingAndTheBox) {
  openPage(9);
  type("data", "(01)04912345123459");
  const double width = r()->minModWidth;
  responder_.push(ui::Answer::No);
  click("feeProxy_f");
  EXPECT_EQ(state("feeProxy_f"), 0);
  EXPECT_EQ(r()->feeProxy_f, 0);
  EXPECT_EQ(recordData(), "(01)04912345123459");
  EXPECT_EQ(r()->minModWidth, width);
  EXPECT_FALSE(enabled("textLeadingRatio"));
}

TEST_F(Code128Page, ThePaymentSwitchLoadsItsDefaultsAndEnablesTheLeading) {
  openPage(9);
  responder_.push(ui::Answer::Yes);
  click("feeProxy_f");
  EXPECT_EQ(state("feeProxy_f"), 1);
  EXPECT_EQ(r()->feeProxy_f, 1);
  EXPECT_EQ(recordData().substr(0, 4), "(91)");
  EXPECT_DOUBLE_EQ(r()->minModWidth, 0.169);
  EXPECT_TRUE(enabled("textLeadingRatio"));
  EXPECT_NE(value("impTips").find("標準料金代理収納"), std::string::npos);
  EXPECT_TRUE(enabled("create"));
}

TEST_F(Code128Page, TheLeadingIsAPercentOfTheFontSizeWithinTwoToTenThousand) {
  openPage(9);
  double v = 150;
  c128()->set_textLeadingRatio(&v);
  EXPECT_DOUBLE_EQ(r()->textLeadingRatio, 1.5);
  v = 1;
  c128()->set_textLeadingRatio(&v);
  EXPECT_EQ(v, 2);
  EXPECT_DOUBLE_EQ(r()->textLeadingRatio, 0.02);
}

TEST_F(Code128Page, TheModuleWidthAcceptsZero) {
  openPage(8);
  double v = -1;
  c128()->set_minModWidth(&v);
  EXPECT_EQ(v, 0);
  EXPECT_EQ(r()->minModWidth, 0);
}

TEST_F(Code128Page, ARefreshForcesTheRecordToThePagesKind) {
  openPage(9);
  r()->codeSet = 3;
  page()->sendParamsToUI(true);
  EXPECT_EQ(r()->codeSet, 0);
  openPage(8);
  r()->feeProxy_f = 1;
  page()->sendParamsToUI(true);
  EXPECT_EQ(r()->feeProxy_f, 0);
}

TEST_F(Code128Page, WithLiveOffThePaymentSwitchLeavesTheSelectedBarcodeAlone) {
  openPage(9);
  type("data", "(01)04912345123459");
  click("create");
  ASSERT_EQ(barcodes().size(), 1u);
  click("live_f");
  responder_.push(ui::Answer::Yes);
  click("feeProxy_f");
  _Params_CODE128_ tagged;
  ASSERT_EQ(getTagParams_CODE128(barcodes()[0], &tagged, true), kNoErr);
  EXPECT_EQ(pstr(tagged.data), "(01)04912345123459");
}

}  // namespace
}  // namespace quox::panel_testing
