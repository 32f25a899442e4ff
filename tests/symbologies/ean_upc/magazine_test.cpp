// Periodical code: data check, make-up, part codes, texts, full width and the symbol read back.
#include <gtest/gtest.h>

#include <cstring>

#include "symbologies/ean_upc/jan13.h"
#include "symbologies/ean_upc/magazine.h"
#include "tests/support/symbol_reader.h"

namespace quox::ean_upc {
namespace {

struct MagzCase {
  const char* data;
  const char* addon;
  bool valid;
  const char* cdText;
  const char* composed;
  short addonKind;
};

TEST(MagazineDataCheck, AcceptsDigitsOnly) {
  // The check digit of 491012345074 is 2: the odd places sum to 21, the even ones to 19, and 21 +
  // 3 x 19 = 78 needs 2 to reach 80. In the second row a wrong thirteenth digit, 9, is accepted
  // and replaced by that 2. Rejected rows give "?", an empty code and the invalid kind.
  const MagzCase cases[] = {
      {"491012345074", "00680", true, "2", "491012345074200680", kAddon5},
      {"4910123450749", "00680", true, "2", "491012345074200680", kAddon5},
      {"491012345074", "", true, "2", "4910123450742", kAddonNone},
      {"491012345074", "12", true, "2", "491012345074212", kAddon2},
      {"4910-12345074", "00680", false, "?", "", kAddonInvalid},
      {"491012345074 ", "00680", false, "?", "", kAddonInvalid},
      {"49101234507", "00680", false, "?", "", kAddonInvalid},
      {"49101234507420", "00680", false, "?", "", kAddonInvalid},
      {"491012345074", "0068", false, "?", "", kAddonInvalid},
      {"491012345074", "006800", false, "?", "", kAddonInvalid},
      {"491012345074", "0-680", false, "?", "", kAddonInvalid},
      {"491012345074", "1", false, "?", "", kAddonInvalid},
      {"", "", false, "?", "", kAddonInvalid},
      {"\xEF\xBC\x94" "91012345074", "00680", false, "?", "", kAddonInvalid},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.data) + " / " + c.addon);
    // The record starts as kAddon2, so every row but the one with "12" shows that make-up sets the
    // kind itself.
    EanUpcData rec{c.data, c.addon, kAddon2};
    CheckedCode out;
    EXPECT_EQ(makeupMAGZCode(rec, out), c.valid);
    EXPECT_EQ(out.cdText, c.cdText);
    EXPECT_EQ(out.composedCodeStr, c.composed);
    EXPECT_EQ(rec.addonKind, c.addonKind);
    EXPECT_EQ(rec.data, c.data);  // never written back
  }
  // All digits, so only the length can be the reason for refusal.
  std::string data(255, '1');
  CheckedCode out;
  EXPECT_FALSE(checkMAGZCode(data, "", out));
}

TEST(MagazinePartCodes, SplitTheDigitsAndDropTheMonthZeroOnlyWithASuffix) {
  PartCode_MAGZ parts;
  // Filling with 'x' shows up any part left without its terminator, since the string comparison
  // would run on into the x's.
  std::memset(&parts, 'x', sizeof parts);
  // The data splits as 491, 0, 12345, 07 and 4, the add-on as 0 and 0680.
  setupPartCodeItems("491012345074", "00680", "", parts);
  EXPECT_STREQ(parts._flag, "491");
  EXPECT_STREQ(parts._reserve1, "0");
  EXPECT_STREQ(parts._zasshiCode, "12345");
  EXPECT_STREQ(parts._issue, "07");
  EXPECT_STREQ(parts._year, "4");
  EXPECT_STREQ(parts._reserve2, "0");
  EXPECT_STREQ(parts._price, "0680");
  setupPartCodeItems("491012345054", "00680", "14", parts);
  EXPECT_STREQ(parts._issue, "5");
  // Only a leading zero is dropped: month 05 became "5" above, while 10 keeps its zero.
  setupPartCodeItems("491012345104", "00680", "14", parts);
  EXPECT_STREQ(parts._issue, "10");
  // Short or missing texts give short parts, never reads past them.
  setupPartCodeItems("4910", nullptr, "", parts);
  EXPECT_STREQ(parts._reserve1, "0");
  // The record still holds 12345 from the calls above, so an empty part must be written, not
  // skipped.
  EXPECT_STREQ(parts._zasshiCode, "");
  EXPECT_STREQ(parts._price, "");
}

TEST(MagazineTexts, MagazineCodeLineAndDigitText) {
  ZasshiCodeTextFields f;
  EXPECT_EQ(zasshiCodeText("4910123450742", f), "雑誌12345-07");
  f.zasshiCodeSuffixText = "14";
  EXPECT_EQ(zasshiCodeText("4910123450742", f), "雑誌12345-7/14");
  // With too few digits the code and issue are empty, but prefix, separators and suffix remain.
  EXPECT_EQ(zasshiCodeText("49", f), "雑誌-/14");
  f.zasshiCodePrefixText = std::string(300, 'p');
  EXPECT_EQ(zasshiCodeText("4910123450742", f).size(), kPStrMax);

  EXPECT_EQ(magzDigitText("4910123450742", "00680", true), "4910123450742\r00680");
  // On one line a space takes the place of the carriage return, and it stays even when the add-on
  // is empty.
  EXPECT_EQ(magzDigitText("4910123450742", "", false), "4910123450742 ");
}

TEST(MagazineFullWidth, LeavesTheMarginsOutWithHeightKindOne) {
  // 31.35 mm is the 95 modules of an EAN-13 symbol at 0.33 mm; the add-ons add 47 modules (15.51)
  // or 20 (6.60).
  EXPECT_NEAR(fullWidthMAGZ({0, 5.0, 3.63, 2.31, kAddon5}), 5.0 + 31.35 + 3.63 + 2.31 + 15.51, 1e-9);
  EXPECT_NEAR(fullWidthMAGZ({0, 5.0, 3.63, 2.31, kAddon2}), 5.0 + 31.35 + 3.63 + 2.31 + 6.60, 1e-9);
  // Without an add-on the 2.31 gap drops out as well, leaving the bare symbol.
  EXPECT_NEAR(fullWidthMAGZ({1, 5.0, 3.63, 2.31, kAddonNone}), 31.35, 1e-9);
}

TEST(MagazineReadBack, SymbolAndAddOnReadAsTheComposedCode) {
  EanUpcData rec{"491012345074", "00680", kAddonInvalid};
  CheckedCode out;
  ASSERT_TRUE(makeupMAGZCode(rec, out));
  // The bars are those of a JAN-13 symbol with its add-on, set 2.31 apart.
  const auto results = quox::test::readSymbols(quox::test::renderWidths(moduleWidths(barsEanUpc(kJAN13Info, out.composedCodeStr, 2.31))), true);
  // zxing reports a space between symbol and add-on, zbar joins them directly.
  EXPECT_EQ(quox::test::textsOf(results, "zxing"), std::vector<std::string>{"4910123450742 00680"});
  EXPECT_EQ(quox::test::textsOf(results, "zbar"), std::vector<std::string>{"491012345074200680"});
}

}  // namespace
}  // namespace quox::ean_upc
