// GS1 DataBar Limited: data check and element widths (no reader here reads Limited).
#include "symbologies/databar/databar_limited.h"

#include <gtest/gtest.h>

#include "tests/symbologies/databar/databar_test_util.h"

namespace quox {
namespace {

TEST(RSSLimCheck, AcceptsIndicatorZeroOrOneOnly) {
  const struct { const char* in; bool ok; const char* data; } cases[] = {
      {"(01)0490123456789", true, "(01)04901234567894"},
      {"(01)1490123456789", true, "(01)14901234567891"},
      {"(01)2490123456789", false, "(01)2490123456789"},
      {"(01)9490123456789", false, "(01)9490123456789"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    std::string data = c.in;
    RSSCheckOutput out;
    EXPECT_EQ(checkRSSLimData(data, out), c.ok);
    EXPECT_EQ(data, c.data);
    EXPECT_EQ(out.composedCodeStr.empty(), !c.ok);
    if (!c.ok) {
      EXPECT_EQ(out.cdText, "?");
    }
  }
}

std::string moduleString(const std::vector<int>& barFirst, size_t count) {
  std::string s;
  for (bool dark : test::modulesOf(barFirst)) s += dark ? '1' : '0';
  return s.substr(0, count);
}

// Module patterns of the 74-module symbol (the final light element left out) at
// the group boundaries of ISO/IEC 24724 table 8 and around the largest value; the
// rows agree with two independent encoders (zint and BWIPP).
TEST(RSSLimWidths, MatchesReferencePatterns) {
  const struct { const char* gtin13; bool linkage; const char* modules; } cases[] = {
      {"1234567890123", false, "01001100111100101000100111010110101011001001010010101001010000011100011101"},
      {"0000000000000", false, "01010101010100000010000001110101110101001001010101010101000000100000011101"},
      {"0000000183063", false, "01010101010100000010000001110110101010010011010000001110000001010101010101"},
      {"0000000183064", false, "01010101010100000010000001110010101010111001010101010101000111100000111101"},
      {"0000001996939", false, "01010101010100000010000001110110110101010001010101010101011111101111111101"},
      {"1999999999999", false, "01001111001101101011011111010101011010110001010100001011100011010111100101"},
      {"0000000000000", true, "01010101010100000110000011110100101011010011010101010101000000100000011101"},
      {"1999999999999", true, "01000010000001010101000001010110101101001001010100001011100011010111100101"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gtin13);
    std::vector<RSSWidthRow> rows;
    ASSERT_TRUE(buildRSSLimRows(c.gtin13, c.linkage ? 2 : 0, rows));
    const auto& data = rows.back();
    EXPECT_EQ(test::totalModules(data.widths), 79);
    EXPECT_EQ(moduleString(data.widths, 74), c.modules);
  }
}

TEST(RSSLimRows, CompositeSeparatorIsTheReverseWithLightEnds) {
  for (int16_t v : {2, 4}) {
    SCOPED_TRACE(v);
    std::vector<RSSWidthRow> rows;
    ASSERT_TRUE(buildRSSLimRows("0490123456789", v, rows));
    ASSERT_EQ(rows.size(), 2u);
    const int offset = v == 4 ? 10 : 0;
    const auto sep = test::modulesOf(rows[0].widths), sym = test::modulesOf(rows[1].widths);
    ASSERT_EQ(int(sep.size()), offset + 74);
    EXPECT_EQ(int(sym.size()), offset + 79);
    for (int i = 0; i < 74; ++i) {
      const bool expected = (i < 4 || i >= 70) ? false : !sym[offset + i];
      EXPECT_EQ(sep[offset + i], expected) << i;
    }
  }
  std::vector<RSSWidthRow> rows;
  EXPECT_FALSE(buildRSSLimRows("0490123456789", 1, rows));
  EXPECT_FALSE(buildRSSLimRows("9490123456789", 0, rows));  // beyond the value range
}

}  // namespace
}  // namespace quox
