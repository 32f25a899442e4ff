// Bar patterns of JAN-13, JAN-8, UPC-A and UPC-E with add-ons: against the standard's number sets
// and read back with zxing-cpp and zbar.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "symbologies/ean_upc/jan13.h"
#include "symbologies/ean_upc/jan8.h"
#include "symbologies/ean_upc/upca.h"
#include "symbologies/ean_upc/upce.h"
#include "tests/support/symbol_reader.h"

namespace quox::ean_upc {
namespace {

// ISO/IEC 15420 table 1, number sets A, B and C as module strings.
const char* const kSetA[10] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                               "0110001", "0101111", "0111011", "0110111", "0001011"};
const char* const kSetB[10] = {"0100111", "0110011", "0011011", "0100001", "0011101",
                               "0111001", "0000101", "0010001", "0001001", "0010111"};
const char* const kSetC[10] = {"1110010", "1100110", "1101100", "1000010", "1011100",
                               "1001110", "1010000", "1000100", "1001000", "1110100"};

std::string modulesOf(const std::vector<BarSpan>& bars, double from, int count) {
  std::string m(size_t(count), '0');
  for (const auto& b : bars)
    for (long i = std::lround((b.left - from) / kModule); i < std::lround((b.right - from) / kModule); ++i)
      if (i >= 0 && i < count) m[size_t(i)] = '1';
  return m;
}

std::string widthsText(const std::vector<int>& w) {
  std::string s;
  for (int x : w) s += std::to_string(x) + " ";
  return s;
}

TEST(EanUpcDigitTables, MatchTheStandardNumberSets) {
  for (int d = 0; d < 10; ++d) {
    SCOPED_TRACE(d);
    std::vector<BarSpan> a, b, c;
    appendDigitBackward(a, leftOddBar[d], 2.31, BarRole::Data);
    appendDigitBackward(b, leftEvenBar[d], 2.31, BarRole::Data);
    appendDigitForward(c, rightBar[d], 0.0, BarRole::Data);
    EXPECT_EQ(modulesOf(a, 0, 7), kSetA[d]);
    EXPECT_EQ(modulesOf(b, 0, 7), kSetB[d]);
    EXPECT_EQ(modulesOf(c, 0, 7), kSetC[d]);
    // The print-gain corrections move an edge by less than a quarter module.
    for (const auto* set : {&a, &b, &c})
      for (const auto& bar : *set) {
        EXPECT_NEAR(bar.left / kModule, std::round(bar.left / kModule), 0.1);
        EXPECT_NEAR(bar.right / kModule, std::round(bar.right / kModule), 0.1);
      }
  }
}

TEST(EanUpcBars, Ean13FollowsTheLeadingDigitParityAndGuards) {
  const auto bars = barsEanUpc(kJAN13Info, "4912345678904", 2.31);
  ASSERT_EQ(bars.size(), 30u);
  // Leading digit 4: sets A, B, A, A, B, B; the first left digit 9 in set A lies in 0.99..3.30 mm.
  EXPECT_EQ(modulesOf(bars, 0, 3), "101");
  EXPECT_EQ(modulesOf(bars, 0.99, 7), kSetA[9]);
  EXPECT_EQ(modulesOf(bars, 0.99 + 2.31, 7), kSetB[1]);
  EXPECT_EQ(modulesOf(bars, 0.99 + 4.62, 7), kSetA[2]);
  EXPECT_EQ(modulesOf(bars, 0.99 + 6.93, 7), kSetA[3]);
  EXPECT_EQ(modulesOf(bars, 0.99 + 9.24, 7), kSetB[4]);
  EXPECT_EQ(modulesOf(bars, 0.99 + 11.55, 7), kSetB[5]);
  EXPECT_EQ(modulesOf(bars, 14.85, 5), "01010");
  EXPECT_EQ(modulesOf(bars, 16.50, 7), kSetC[6]);
  EXPECT_EQ(modulesOf(bars, 30.36, 3), "101");
  EXPECT_NEAR(bars[2].left, 1.98, 1e-9);
  EXPECT_NEAR(bars[2].right, 2.31, 1e-9);
  EXPECT_NEAR(bars[3].left, 2.64, 1e-9);
  EXPECT_NEAR(bars[3].right, 3.30, 1e-9);
  EXPECT_EQ(bars[0].role, BarRole::Guard);
  EXPECT_EQ(bars[2].role, BarRole::Data);
}

TEST(EanUpcBars, AddOnParitiesFollowTheStandardTables) {
  struct Row {
    const char* addon;
    const char* sets;
  };
  const Row rows[] = {{"12", "AA"}, {"13", "AB"}, {"14", "BA"}, {"15", "BB"}, {"52495", "BABAA"}, {"00000", "BBAAA"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.addon);
    std::vector<BarSpan> bars;
    appendAddonBars(bars, r.addon, 0.0);
    const size_t n = std::strlen(r.addon);
    EXPECT_EQ(bars.size(), 2 + 2 * n + (n - 1));
    EXPECT_EQ(modulesOf(bars, 0, 4), "1011");
    for (size_t i = 0; i < n; ++i) {
      const int d = r.addon[i] - '0';
      EXPECT_EQ(modulesOf(bars, 1.32 + i * 2.97, 7), r.sets[i] == 'A' ? kSetA[d] : kSetB[d]) << "digit " << i;
      if (i + 1 < n) {
        EXPECT_EQ(modulesOf(bars, 1.32 + i * 2.97 + 2.31, 2), "01");
      }
    }
    EXPECT_NEAR(bars.back().right, addonWidth(n), 1e-9);
  }
}

TEST(EanUpcBars, UpcEParityFollowsTheCheckDigit) {
  // Check digit 0: B B B A A A; 9: B A A B A B (number system 0).
  struct Row {
    const char* composed;
    const char* sets;
  };
  for (const Row& r : {Row{"01234560", "BBBAAA"}, Row{"01234569", "BAABAB"}}) {
    SCOPED_TRACE(r.composed);
    const auto bars = barsEanUpc(kUPCEInfo, r.composed, 2.31);
    ASSERT_EQ(bars.size(), 17u);
    for (int k = 0; k < 6; ++k) {
      const int d = r.composed[k + 1] - '0';
      EXPECT_EQ(modulesOf(bars, 0.99 + 2.31 * k, 7), r.sets[k] == 'A' ? kSetA[d] : kSetB[d]) << "digit " << k;
    }
    EXPECT_EQ(modulesOf(bars, 14.85, 6), "010101");
  }
}

TEST(EanUpcBars, UpcADrawsItsFirstAndLastDigitAtGuardHeight) {
  const auto bars = barsEanUpc(kUPCAInfo, "012345678905", 2.97);
  ASSERT_EQ(bars.size(), 30u);
  for (size_t i = 0; i < bars.size(); ++i) {
    SCOPED_TRACE(i);
    const bool guardHeight = i < 4 || (i >= 14 && i < 16) || i >= 26;
    EXPECT_EQ(bars[i].role == BarRole::Guard, guardHeight);
  }
}

TEST(EanUpcBars, BarCountsMatchTheKindTable) {
  struct Row {
    EanUpcKind kind;
    const char* main;
  };
  const Row rows[] = {{EanUpcKind::JAN13, "4912345678904"},
                      {EanUpcKind::JAN8, "49123494"},
                      {EanUpcKind::UPCA, "012345678905"},
                      {EanUpcKind::UPCE, "00783491"}};
  for (const auto& r : rows) {
    const auto& info = kindInfo(r.kind);
    SCOPED_TRACE(kindName(info));
    const std::string addons[] = {"", "12", "12345"};
    for (int a = 0; a < 3; ++a) {
      const auto bars = barsEanUpc(info, r.main + addons[a], 2.31);
      EXPECT_EQ(int(bars.size()) + 1, info.pathCounts[a]);  // plus the background path
      if (a == 0) {
        int modules = 0;
        for (int w : moduleWidths(bars)) modules += w;
        EXPECT_EQ(modules, info.symbolModules);
      }
    }
  }
}

// Each kind, with and without add-ons, rendered and read by both readers.
struct ReadCase {
  EanUpcKind kind;
  std::string data;
  std::string addon;
  const char* zxingFormat;
};

class EanUpcReadBack : public testing::TestWithParam<ReadCase> {};

TEST_P(EanUpcReadBack, BothReadersDecodeTheComposedCode) {
  const ReadCase& c = GetParam();
  const auto& info = kindInfo(c.kind);
  std::string data = c.data;
  CheckedCode out;
  ASSERT_TRUE(checkEanUpcCode(info, data, c.addon, out));
  const std::string main = out.composedCodeStr.substr(0, info.mainLength);
  const std::string addonDigits = out.composedCodeStr.substr(info.mainLength);
  const auto widths = moduleWidths(barsEanUpc(info, out.composedCodeStr, info.factory.centerMargin));
  const auto results = quox::test::readSymbols(quox::test::renderWidths(widths), true);
  SCOPED_TRACE("widths: " + widthsText(widths));
  // zxing gives the add-on after a space, zbar joins them.
  const std::string zxingText = addonDigits.empty() ? main : main + " " + addonDigits;
  EXPECT_EQ(quox::test::textsOf(results, "zxing"), std::vector<std::string>{zxingText});
  EXPECT_EQ(quox::test::textsOf(results, "zbar"), std::vector<std::string>{out.composedCodeStr});
  for (const auto& r : results) {
    if (r.reader == "zxing") {
      EXPECT_EQ(r.format, c.zxingFormat);
    }
  }
}

// An EAN-13 whose leading digit is 0 is a UPC-A symbol: both readers report its 12 digits.
TEST(EanUpcReadBackNote, Ean13WithLeadingZeroReadsAsUpcA) {
  std::string data = "012345678901";
  CheckedCode out;
  ASSERT_TRUE(checkEanUpcCode(kJAN13Info, data, "99", out));
  const auto results = quox::test::readSymbols(quox::test::renderWidths(moduleWidths(barsEanUpc(kJAN13Info, out.composedCodeStr, 2.31))), true);
  EXPECT_EQ(quox::test::textsOf(results, "zxing"), std::vector<std::string>{"123456789012 99"});
  EXPECT_EQ(quox::test::textsOf(results, "zbar"), std::vector<std::string>{"12345678901299"});
}

INSTANTIATE_TEST_SUITE_P(
    AllKinds, EanUpcReadBack,
    testing::Values(ReadCase{EanUpcKind::JAN13, "491234567890", "", "EAN-13"},
                    ReadCase{EanUpcKind::JAN13, "4901234567894", "12", "EAN-13"},
                    ReadCase{EanUpcKind::JAN13, "978-4-7777-1234", "52495", "EAN-13"},
                    ReadCase{EanUpcKind::JAN8, "4912349", "", "EAN-8"},
                    ReadCase{EanUpcKind::JAN8, "9638507", "05", "EAN-8"},
                    ReadCase{EanUpcKind::JAN8, "1234567", "90000", "EAN-8"},
                    ReadCase{EanUpcKind::UPCA, "01234567890", "", "UPC-A"},
                    ReadCase{EanUpcKind::UPCA, "03600029145", "13", "UPC-A"},
                    ReadCase{EanUpcKind::UPCA, "712345678904", "51234", "UPC-A"},
                    ReadCase{EanUpcKind::UPCE, "078349", "", "UPC-E"},
                    ReadCase{EanUpcKind::UPCE, "123450", "88", "UPC-E"},
                    ReadCase{EanUpcKind::UPCE, "425261", "24680", "UPC-E"},
                    ReadCase{EanUpcKind::UPCE, "123453", "", "UPC-E"},
                    ReadCase{EanUpcKind::UPCE, "123454", "", "UPC-E"}));

}  // namespace
}  // namespace quox::ean_upc
