// GS1 DataBar type 1: data check, element widths, separators and read-back.
#include "symbologies/databar/databar14.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "tests/support/symbol_reader.h"
#include "tests/symbologies/databar/databar_test_util.h"

namespace quox {
namespace {

TEST(RSS14Check, CompletesTheGtinAndIdentifier) {
  const struct { const char* in; bool ok; const char* data; const char* composed; const char* cd; } cases[] = {
      {"(01)0490123456789", true, "(01)04901234567894", "0490123456789", "4"},
      {"(02)04901234567890", true, "(01)04901234567894", "0490123456789", "4"},
      {"0104901234567894", true, "0104901234567894", "0490123456789", "4"},
      {"0490123456789", false, "0490123456789", "", "?"},
      {"(01)049012345678945", false, "(01)049012345678945", "", "?"},
      {"", false, "", "", "?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    std::string data = c.in;
    RSSCheckOutput out;
    EXPECT_EQ(checkRSS14Data(data, out), c.ok);
    EXPECT_EQ(data, c.data);
    EXPECT_EQ(out.composedCodeStr, c.composed);
    EXPECT_EQ(out.cdText, c.cd);
  }
}

TEST(RSS14Check, RefusesDataWithNoRoomForTheCheckDigit) {
  std::string data(242, 'x');
  data += "0104901234567";  // 255 bytes, 13 GTIN digits: the check digit would be byte 256
  ASSERT_EQ(data.size(), 255u);
  RSSCheckOutput out;
  EXPECT_FALSE(checkRSS14Data(data, out));
  std::string longer(256, '1');
  EXPECT_FALSE(checkRSS14Data(longer, out));
}

TEST(RSS14Widths, LinearFormIs96ModulesAndStackedRowsAre50) {
  int w[50], count = 0;
  bool three = false;
  ASSERT_TRUE(getDataElementWidths("0490123456789", w, count, false, false, three));
  EXPECT_EQ(count, 46);
  EXPECT_EQ(std::accumulate(w, w + 46, 0), 96);
  ASSERT_TRUE(getDataElementWidths("0490123456789", w, count, true, false, three));
  EXPECT_EQ(count, 50);
  int upper = 0, lower = 0;
  for (int i = 0; i < 25; ++i) upper += std::abs(w[i]), lower += std::abs(w[25 + i]);
  EXPECT_EQ(upper, 50);
  EXPECT_EQ(lower, 50);
  EXPECT_EQ(w[25], -1);
  EXPECT_FALSE(getDataElementWidths("049012345678", w, count, false, false, three));
}

TEST(RSS14Widths, LinkageFlagChangesTheCharacters) {
  int a[50], b[50], n = 0;
  bool three = false;
  ASSERT_TRUE(getDataElementWidths("0490123456789", a, n, false, false, three));
  ASSERT_TRUE(getDataElementWidths("0490123456789", b, n, false, true, three));
  EXPECT_FALSE(std::equal(a, a + 46, b));
}

// Module patterns of Omnidirectional, without and with the linkage flag, at value
// boundaries of the pair and character divisions; the rows agree with two
// independent encoders (zint and BWIPP).
TEST(RSS14Widths, MatchesReferencePatterns) {
  const struct { const char* gtin13; int16_t version; const char* modules; } cases[] = {
      {"1234567890123", 0, "010111010010000001001110000000010100001011111010110100011001100101111111110001011011000111000101"},
      {"0000004537077", 0, "010101001000000001000111000000010111111101001010101010110000000101111100000111011111111011010101"},
      {"0000000001597", 0, "010101001000000001011111000000010111111100101010101010110000000101111100000111011111110111010101"},
      {"9999999999999", 0, "010010111011100001000111111110010111101101001110100011111101010101111111000001000111110101011101"},
      {"0000000000000", 5, "010010111011100001001110000000010111101101001110110001010111110101111111110001000111110101011101"},
      {"9999999999999", 5, "010110101111011111001111111000010110111100100010100110111001110101111111110001001100110001110101"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gtin13);
    std::vector<RSSWidthRow> rows;
    ASSERT_TRUE(buildRSS14Rows(c.gtin13, c.version, rows));
    std::string modules;
    for (bool dark : test::modulesOf(rows.back().widths)) modules += dark ? '1' : '0';
    EXPECT_EQ(modules.substr(c.version == 5 ? 5 : 0), c.modules);
  }
}

struct ReadCase {
  int16_t version;
  const char* gtin13;
};

class RSS14ReadBack : public ::testing::TestWithParam<ReadCase> {};

// Omnidirectional, Truncated, Stacked and Stacked Omnidirectional read back as the full GTIN.
TEST_P(RSS14ReadBack, ReadersReturnTheGtin) {
  const ReadCase& c = GetParam();
  std::string data = std::string("(01)") + c.gtin13;
  RSSCheckOutput out;
  ASSERT_TRUE(checkRSS14Data(data, out));
  std::vector<RSSWidthRow> rows;
  ASSERT_TRUE(buildRSS14Rows(out.composedCodeStr, c.version, rows));
  const int rowModules = c.version == 0 ? 33 : c.version == 1 ? 13 : c.version == 2 ? 6 : 33;
  const auto img = test::renderDataBarRows(rows, rowModules);
  const std::string gtin14 = std::string(c.gtin13) + out.cdText;
  // zxing-cpp 1.4 trips an assertion on stacked DataBar (a multi-line result
  // compared while removing duplicates), so it reads stacked rows one symbol at a time.
  const bool stackedRows = c.version == 2 || c.version == 3;
  const auto reads = stackedRows ? test::readStacked(img) : test::readSymbols(img);
  for (const char* reader : {"zxing", "zbar"}) EXPECT_FALSE(test::textsOf(reads, reader).empty()) << reader;
  const auto texts = test::textsOf(reads);
  const bool found = std::any_of(texts.begin(), texts.end(), [&](const std::string& t) {
    return t == gtin14 || t == "01" + gtin14;
  });
  EXPECT_TRUE(found) << test::describeRows(rows) << "read: " << ::testing::PrintToString(texts);
}

INSTANTIATE_TEST_SUITE_P(Variants, RSS14ReadBack,
                         ::testing::Values(ReadCase{0, "0490123456789"}, ReadCase{0, "2001234567890"},
                                           ReadCase{0, "0000000000000"}, ReadCase{0, "9999999999999"},
                                           ReadCase{1, "0490123456789"}, ReadCase{2, "0490123456789"},
                                           ReadCase{2, "1234567890123"}, ReadCase{3, "0490123456789"},
                                           ReadCase{3, "7612345678900"}));

TEST(RSS14Rows, CompositeVariantsAddASeparatorAndShiftOmnidirectional) {
  std::vector<RSSWidthRow> rows;
  ASSERT_TRUE(buildRSS14Rows("0490123456789", 5, rows));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].kind, RSSRowKind::CompositeSeparator);
  EXPECT_EQ(test::totalModules(rows[1].widths), 101);
  EXPECT_EQ(rows[1].widths[0], 0);
  EXPECT_EQ(rows[1].widths[1], 5 + 1);  // the shift and the light guard module
  ASSERT_TRUE(buildRSS14Rows("0490123456789", 8, rows));
  EXPECT_EQ(rows.size(), 6u);
  EXPECT_FALSE(buildRSS14Rows("0490123456789", 4, rows));
  EXPECT_FALSE(buildRSS14Rows("0490123456789", 9, rows));
}

TEST(RSS14Rows, SeparatorsAreLightAtBothEnds) {
  for (int16_t v : {2, 3, 5, 7, 8}) {
    SCOPED_TRACE(v);
    std::vector<RSSWidthRow> rows;
    ASSERT_TRUE(buildRSS14Rows("0490123456789", v, rows));
    for (const auto& r : rows) {
      if (r.kind == RSSRowKind::Data) continue;
      const auto m = test::modulesOf(r.widths);
      const int start = v == 5 ? 5 : 0;
      const int len = v == 5 ? 96 : 50;
      for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(m[start + i]);
        EXPECT_FALSE(m[start + len - 1 - i]);
      }
    }
  }
}

}  // namespace
}  // namespace quox
