// The book-code page as a person uses it: data and prefixes, the display price,
// which texts appear, the symbol style, and the two symbols created, read back and
// regenerated.
#include "barcode_panel/book_ctrlr.h"
#include "barcode_panel/book_view.h"
#include "barcode_panel/page_messages.h"
#include "tests/barcode_panel/panel_fixture.h"
#include "tests/barcode_panel/scan_check.h"

namespace quox::panel_testing {
namespace {

class BookPage : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    openPage(4);
    ASSERT_NE(ctrlr(), nullptr);
  }
  BOOKCtrlr* ctrlr() const { return dynamic_cast<BOOKCtrlr*>(page()); }
  _Params_BOOK_& r() const { return *ctrlr()->bookParams; }
};

TEST_F(BookPage, ABackslashInThePriceTextBecomesTheYenSign) {
  type("CPCode", "C2000 \\1750E");
  EXPECT_EQ(value("CPCode"), "C2000 \xC2\xA5" "1750E");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(r().CPCode) + 1, r().CPCode[0]), "C2000 \xC2\xA5" "1750E");
}

TEST_F(BookPage, PrefixesBecomeThreeDigitsFromTheirLastCharacters) {
  for (auto [typed, shownText] : {std::pair{"97", "097"}, {"12345", "345"}, {"9a8", "908"}, {"", "000"}}) {
    SCOPED_TRACE(typed);
    type("JANPrfx2", typed);
    EXPECT_EQ(value("JANPrfx2"), shownText);
  }
}

TEST_F(BookPage, TheDisplayPriceFollowsPriceTaxRoundingAndCommas) {
  type("CPCode", "C2000 \xC2\xA5" "1750E");
  type("dPriceTTax", "10");
  choose("textItemsSelect", "表示価格");
  if (state("dPriceDigitComma_f") == 1) click("dPriceDigitComma_f");
  EXPECT_EQ(value("dPricePartT2"), "1925");
  EXPECT_EQ(value("dPricePartT4"), "1750");
  click("dPriceDigitComma_f");
  EXPECT_EQ(value("dPricePartT2"), "1,925");
  EXPECT_EQ(value("dPricePartT4"), "1,750");
  EXPECT_EQ(value("dPricePart2"), "1,750");
  choose("dPriceTRoundStyle", "切り上げ");
  EXPECT_EQ(value("dPricePartT2"), "1,925");
  type("dPriceTTax", "8");
  EXPECT_EQ(value("dPricePartT2"), "1,890");
  type("dPriceTTax", "150");
  EXPECT_EQ(value("dPriceTTax"), "100");
  EXPECT_EQ(r().dPriceTTax, 100);
  type("dPriceTTax", "");
  EXPECT_EQ(r().dPriceTTax, 100);  // an empty field keeps the rate
}

TEST_F(BookPage, OutOfRangeStylesChangeNothing) {
  r().dPriceTRoundStyle = 1;
  r().dPriceDisplayStyle = 1;
  ctrlr()->set_dPriceTRoundStyle(3);
  ctrlr()->set_dPriceDisplayStyle(2);
  EXPECT_EQ(r().dPriceTRoundStyle, 1);
  EXPECT_EQ(r().dPriceDisplayStyle, 1);
}

TEST_F(BookPage, TheDisplayStyleShowsOneBoxOfPieces) {
  choose("dPriceDisplayStyle", "本体価格");
  EXPECT_FALSE(find("dPriceBox")->isHidden());
  EXPECT_TRUE(find("dPriceTotalBox")->isHidden());
  EXPECT_EQ(r().dPriceDisplayStyle, 0);
  choose("dPriceDisplayStyle", "税込価格");
  EXPECT_TRUE(find("dPriceBox")->isHidden());
  EXPECT_FALSE(find("dPriceTotalBox")->isHidden());
}

TEST_F(BookPage, TextSwitchesKeepTheIsbnLineOrTheFirstDigitsOn) {
  for (const char* id : {"isbnPut_f", "cpPut_f", "jan1Put_f", "jan2Put_f"})
    if (state(id) == 0) click(id);
  click("isbnPut_f");  // off
  EXPECT_EQ(state("cpPut_f"), 0);
  EXPECT_EQ(state("jan1Put_f"), 1);
  EXPECT_EQ(r().cpPut_f, 0);
  EXPECT_EQ(r().jan1Put_f, 1);
  click("cpPut_f");  // on again: the ISBN line with it
  EXPECT_EQ(r().isbnPut_f, 1);
  click("jan1Put_f");  // off: the second digits off, the ISBN line on
  EXPECT_EQ(r().jan2Put_f, 0);
  EXPECT_EQ(r().isbnPut_f, 1);
  click("jan2Put_f");  // on: the first digits with it
  EXPECT_EQ(r().jan1Put_f, 1);
}

TEST_F(BookPage, DecliningTheTenDigitIsbnKeepsThirteen) {
  choose("isbnType", "ISBN 13桁");
  EXPECT_EQ(r().isbnType, 1);
  EXPECT_EQ(value("ISBNPrfx"), value("JANPrfx1"));
  EXPECT_FALSE(find("ISBNPrfxHyphen")->isHidden());
  responder_.push(ui::Answer::No);
  choose("isbnType", "ISBN 10桁");
  EXPECT_EQ(r().isbnType, 1);
  EXPECT_EQ(static_cast<ui::PopUpButton*>(find("isbnType"))->indexOfSelectedItem(), 1);
  EXPECT_EQ(alertTexts().back(), quox::page::message(quox::page::PageMessage::Isbn10Question));
  responder_.push(ui::Answer::Yes);
  choose("isbnType", "ISBN 10桁");
  EXPECT_EQ(r().isbnType, 0);
  EXPECT_EQ(value("ISBNPrfx"), "");
  EXPECT_TRUE(find("ISBNPrfxHyphen")->isHidden());
}

TEST_F(BookPage, TheFlatStyleFixesAlignmentAndBaseLine) {
  type("scale", "200");
  choose("symbolStyle", "フラット");
  EXPECT_EQ(r().symbolStyle, 1);
  EXPECT_EQ(r().textAlign, 0);
  EXPECT_FALSE(enabled("textAlign"));
  EXPECT_DOUBLE_EQ(r().baseLinePos, 3.63);
  EXPECT_EQ(value("baseLinePos"), "7.26");
  r().baseLinePos = 4;
  choose("symbolStyle", "標準");
  EXPECT_TRUE(enabled("textAlign"));
  EXPECT_DOUBLE_EQ(r().baseLinePos, 4);
}

TEST_F(BookPage, InvalidDataShowsQuestionMarksAndDisablesCreate) {
  type("ISBNCode", "4-77");
  EXPECT_EQ(value("ISBNCheckDigit"), "?");
  EXPECT_EQ(value("heightWidth"), "?");
  EXPECT_FALSE(enabled("create"));
}

TEST_F(BookPage, ADisplayPricePieceIsStoredWithoutRegeneratingWhileNotShown) {
  type("ISBNCode", "4-77777-123");
  click("create");
  ASSERT_EQ(barcodes().size(), 1u);
  if (state("dPricePut_f") == 1) click("dPricePut_f");
  type("dPricePartT1", "価格：");
  EXPECT_STREQ(r().dPricePartT1, "価格：");
  char tagged[256] = {};
  getTagChar(barcodes()[0], "a2", tagged, sizeof tagged);
  EXPECT_STRNE(tagged, "価格：");
}

TEST_F(BookPage, BothSymbolsAreCreatedReadBackAndRegenerated) {
  type("JANPrfx1", "978");
  type("JANPrfx2", "192");
  type("CPCode", "C2000 \xC2\xA5" "1750E");
  type("ISBNCode", "4-77777-123");
  EXPECT_EQ(value("JANPart1"), "4777771233");
  click("create");
  ASSERT_EQ(barcodes().size(), 1u);
  AIArtHandle first = barcodes()[0];
  auto found = readBarcode(first);
  EXPECT_TRUE(bothReadersRead(found, "9784777771233", "")) << describe(found);
  EXPECT_TRUE(bothReadersRead(found, "1922000017507", "")) << describe(found);
  // A second book code, then the first selected again brings its data back.
  select({});
  type("CPCode", "C0036 \xC2\xA5" "980E");
  click("create");
  ASSERT_EQ(barcodes().size(), 2u);
  select({first});
  EXPECT_EQ(value("CPCode"), "C2000 \xC2\xA5" "1750E");
  EXPECT_EQ(title("create"), "再生");
  type("CPCode", "C0036 \xC2\xA5" "980E");
  ASSERT_EQ(barcodes().size(), 2u);
  bool regenerated = false;
  for (AIArtHandle a : barcodes())
    if (host::userAttributes(a) & kArtSelected) {
      found = readBarcode(a);
      regenerated = true;
    }
  ASSERT_TRUE(regenerated);
  EXPECT_TRUE(bothReadersRead(found, "1920036009800", "")) << describe(found);
}

}  // namespace
}  // namespace quox::panel_testing
