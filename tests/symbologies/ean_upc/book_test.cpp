// Book code: the ISBN and price symbols with their texts, the display price, and both symbols read back.
#include <gtest/gtest.h>

#include "symbologies/ean_upc/book.h"
#include "symbologies/ean_upc/jan13.h"
#include "tests/support/symbol_reader.h"

namespace quox::ean_upc {
namespace {

struct BookCase {
  const char* name;
  BookCodeFields rec;
  bool valid;
  const char* isbnText;
  const char* isbnCheck;
  const char* part1;
  const char* part2;
  const char* composed;
};

BookCodeFields fields(short type, const char* isbn, const char* cp = "C2000 \xC2\xA5" "1750E",
                      const char* prefix1 = "978", const char* prefix2 = "192") {
  return BookCodeFields{type, isbn, cp, prefix1, prefix2};
}

const BookCase kBookCases[] = {
    {"factory 13-digit form", fields(1, "4-77777-123"), true, "ISBN978-4-77777-123-3", "3", "4777771233",
     "2000017507", "97847777712331922000017507"},
    {"13-digit form drops a typed check digit", fields(1, "4-77777-123-9"), true, "ISBN978-4-77777-123-3", "3",
     "4777771233", "2000017507", "97847777712331922000017507"},
    {"979 prefix", fields(1, "10-1234-567", "C0093 \xC2\xA5" "980E", "979"), true, "ISBN979-10-1234-567-8", "8",
     "1012345678", "0093009805", "97910123456781920093009805"},
    {"13-digit form with 14 digits", fields(1, "4-77777-1234-5"), false, "", "?", "?", "2000017507", ""},
    {"fresh record takes the 10-digit form", fields(-1, "4-77777-123"), true, "ISBN4-77777-123-7", "7",
     "4777771233", "2000017507", "97847777712331922000017507"},
    {"10-digit form drops a typed check digit", fields(0, "4-77777-123-5"), true, "ISBN4-77777-123-7", "7",
     "4777771233", "2000017507", "97847777712331922000017507"},
    {"10-digit form reduces trailing hyphens", fields(0, "4-77777-123---"), true, "ISBN4-77777-123-7", "7",
     "4777771233", "2000017507", "97847777712331922000017507"},
    {"ISBN-10 check character X", fields(0, "0-8044-2957"), true, "ISBN0-8044-2957-X", "X", "0804429573",
     "2000017507", "97808044295731922000017507"},
    {"10-digit form with 8 digits", fields(0, "4-7777-123"), false, "", "?", "?", "2000017507", ""},
    {"empty ISBN", fields(0, ""), false, "", "?", "?", "2000017507", ""},
    {"price text without a price encodes 00000", fields(1, "4-77777-123", "C2000"), true,
     "ISBN978-4-77777-123-3", "3", "4777771233", "2000000004", "97847777712331922000000004"},
    {"5-digit classification code", fields(1, "4-77777-123", "C20001 \xC2\xA5" "1750E"), false, "", "3",
     "4777771233", "?", ""},
    {"6-digit price", fields(1, "4-77777-123", "C2000 \xC2\xA5" "175000E"), false, "", "3", "4777771233", "?", ""},
    {"empty price text", fields(1, "4-77777-123", ""), false, "", "3", "4777771233", "?", ""},
};

TEST(BookCodeMakeup, BuildsBothSymbolsAndTheIsbnText) {
  for (const auto& c : kBookCases) {
    SCOPED_TRACE(c.name);
    BookCodeTexts out;
    EXPECT_EQ(makeupBOOKCode(c.rec, out), c.valid);
    EXPECT_EQ(out.typedDataStr, c.isbnText);
    EXPECT_EQ(out.ISBNCheckDigit, c.isbnCheck);
    EXPECT_EQ(out.JANPart1, c.part1);
    EXPECT_EQ(out.JANPart2, c.part2);
    EXPECT_EQ(out.composedCodeStr, c.composed);
    EXPECT_TRUE(out.typedAddonStr.empty());
  }
}

TEST(BookCodeMakeup, ToleratesLongAndNonAsciiFields) {
  BookCodeFields rec = fields(1, "\xFF\xFE\x80", "\xC2\xA5\xC2\xA5\xC2\xA5");
  rec.ISBNCode = std::string(63, '9');
  rec.JANPrfx1 = std::string(63, '-');
  BookCodeTexts out;
  EXPECT_FALSE(makeupBOOKCode(rec, out));
  EXPECT_EQ(out.JANPart1, "?");
  EXPECT_EQ(out.JANPart2, "?");
  rec.isbnType = 0;
  EXPECT_FALSE(makeupBOOKCode(rec, out));
}

TEST(BookCodeSymbolCheck, StartsOrExtendsTheComposedCode) {
  std::string composed = "stale";
  std::string s = "978-4-77777-123-0";
  EXPECT_TRUE(checkBOOKCode(s, false, composed));
  EXPECT_EQ(s, "9784777771233");
  EXPECT_EQ(composed, "9784777771233");
  std::string price = "192200001750";
  EXPECT_TRUE(checkBOOKCode(price, true, composed));
  EXPECT_EQ(composed, "97847777712331922000017507");
  std::string bad = "19202000175";
  EXPECT_FALSE(checkBOOKCode(bad, false, composed));
  EXPECT_TRUE(composed.empty());
}

TEST(BookCodeReadBack, BothSymbolsReadAsTheirEan13Codes) {
  BookCodeTexts out;
  ASSERT_TRUE(makeupBOOKCode(fields(1, "4-77777-123"), out));
  const std::string isbn = out.composedCodeStr.substr(0, 13), price = out.composedCodeStr.substr(13);
  // Stacked as drawn: the ISBN symbol above, a gap, then the price symbol, both at the same left edge.
  const auto img = quox::test::renderWidthRows(
      {moduleWidths(barsEanUpc(kJAN13Info, isbn, 0)), {}, moduleWidths(barsEanUpc(kJAN13Info, price, 0))}, 3, 90);
  const auto results = quox::test::readSymbols(img);
  for (const char* reader : {"zxing", "zbar"}) {
    SCOPED_TRACE(reader);
    auto texts = quox::test::textsOf(results, reader);
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{price, isbn}));
  }
}

TEST(BookCodeFullSize, CountsTheSymbolsDrawn) {
  BookSizeParams p;
  BookSize s = fullSizeBOOK(p);
  EXPECT_NEAR(s.width, 41.35, 1e-9);
  EXPECT_NEAR(s.height, 5.0 + 11.0 + 8.63 + 11.0 + 10.0, 1e-9);
  p.jan2Put_f = false;
  s = fullSizeBOOK(p);
  EXPECT_NEAR(s.height, 24.63, 1e-9);
  p.jan1Put_f = false;
  s = fullSizeBOOK(p);
  EXPECT_EQ(s.width, 0);
  EXPECT_EQ(s.height, 0);
}

TEST(BookCodeTexts, IsbnLineAppendsThePriceTextOnOneOrTwoLines) {
  EXPECT_EQ(isbnLineText("ISBN978-4-77777-123-3", true, false, "C2000 \xC2\xA5" "1750E"),
            "ISBN978-4-77777-123-3 C2000 \xC2\xA5" "1750E");
  EXPECT_EQ(isbnLineText("ISBN978-4-77777-123-3", true, true, "C2000"), "ISBN978-4-77777-123-3\rC2000");
  EXPECT_EQ(isbnLineText("ISBN978-4-77777-123-3", false, true, "C2000"), "ISBN978-4-77777-123-3");
  EXPECT_EQ(isbnLineText(std::string(200, 'x'), true, false, std::string(100, 'y')).size(), kPStrMax);
}

TEST(BookCodeTexts, DisplayPriceInBothStyles) {
  DisplayPriceFields f;
  f.dPricePart2 = "1,750";
  f.dPricePartT2 = "1,925";
  EXPECT_EQ(displayPriceText(f), "定価：1,925円（本体1,750円＋税10%）");
  f.dPriceDisplayStyle = 0;
  EXPECT_EQ(displayPriceText(f), "定価：本体1,750円＋税");
  f.dPriceDisplayStyle = 1;
  f.dPricePartT3.clear();
  f.dPriceTTax = 8.9;
  EXPECT_EQ(displayPriceText(f), "定価：1,750円＋税8%）");
  f.dPricePartT1 = "<CR>定価<TAB>";
  EXPECT_EQ(displayPriceText(f), "\r定価\t1,750円＋税8%）");
  f.dPricePartT1 = std::string(250, 'x');
  EXPECT_EQ(displayPriceText(f), "");
  f.dPriceDisplayStyle = 0;
  f.dPricePart1 = std::string(250, 'x');
  EXPECT_EQ(displayPriceText(f), "");
}

struct DPriceCase {
  const char* text;
  double tax;
  short round;
  bool comma;
  const char* price;
  const char* withTax;
};

TEST(BookCodeDisplayPrice, DerivesThePriceAndTheTaxIncludedAmount) {
  const DPriceCase cases[] = {
      {"C2000 \xC2\xA5" "1750E", 10, 0, true, "1,750", "1,925"},
      {"C2000 \xC2\xA5" "1750E", 10, 2, true, "1,750", "1,925"},
      {"C2000 \xC2\xA5" "1750E", 8, 0, true, "1,750", "1,890"},
      {"C0093 \xC2\xA5" "980E", 10, 1, false, "980", "1078"},
      {"C0093 \xC2\xA5" "980E", 10, 1, true, "980", "1,078"},
      {"C0093 \xC2\xA5" "00000E", 10, 0, false, "00000", "00000"},
      {"C0093 \xC2\xA5" "00000E", 10, 0, true, "00,000", "00,000"},
      {"C0093 \xC2\xA5" "01750E", 10, 0, true, "01,750", "1,925"},
      {"C0093 \xC2\xA5 1750E", 10, 0, false, "1750", "1925"},
      {"C0093 \xC2\xA5" "17a50", 10, 0, false, "17", "18"},
      {"C0093 1750", 10, 0, false, "", "0"},
      {"", 10, 0, false, "", "0"},
      {"C0093 \xC2\xA5" "999999", 10, 0, true, "999999", "1099998"},
      // At most 15 digits are kept; the rounding up goes through single precision as for small prices.
      {"\xC2\xA5" "99999999999999999999", 100, 2, false, "999999999999999", "1999999973982208"},
      {"\xC2\xA5" "1750", 1e300, 2, false, "1750", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " tax " + std::to_string(c.tax) + " round " + std::to_string(c.round));
    char price[256] = "junk", withTax[256] = "junk";
    getDPrice(c.text, price, c.tax, c.round, withTax, c.comma);
    EXPECT_STREQ(price, c.price);
    EXPECT_STREQ(withTax, c.withTax);
  }
}

}  // namespace
}  // namespace quox::ean_upc
