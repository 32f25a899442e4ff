// Composite component rows: row address patterns, start numbers, codewords, rows read back, and placement over the linear symbol.
#include "symbologies/databar/composite_symbol.h"

#include <gtest/gtest.h>

#include <numeric>
#include <set>

#include "symbologies/databar/databar14.h"
#include "symbologies/databar/databar_expanded.h"
#include "symbologies/databar/databar_limited.h"
#include "tests/symbologies/databar/composite_reader.h"
#include "tests/symbologies/databar/databar_test_util.h"

namespace quox {
namespace {

constexpr int kCsOmni = 4, kCsStacked = 6, kCsLimited = 8, kCsExpanded = 9, kCsExpandedStacked = 10;

CCAPowerTable powers() {
  CCAPowerTable t{};
  initCCA(t);
  return t;
}

TEST(CompositeRAP, PatternsAreTheTwoTablesOfISO24728) {
  // First, middle and last rows of ISO/IEC 24728 table 2.
  EXPECT_EQ(End_RAPTable[0], (std::array<int, 6>{2, 2, 1, 3, 1, 1}));
  EXPECT_EQ(End_RAPTable[25], (std::array<int, 6>{3, 1, 1, 1, 1, 3}));
  EXPECT_EQ(End_RAPTable[51], (std::array<int, 6>{2, 1, 2, 3, 1, 1}));
  EXPECT_EQ(Center_RAPTable[0], (std::array<int, 6>{1, 1, 2, 2, 3, 1}));
  EXPECT_EQ(Center_RAPTable[15], (std::array<int, 6>{1, 1, 5, 1, 1, 1}));
  EXPECT_EQ(Center_RAPTable[51], (std::array<int, 6>{1, 1, 2, 1, 4, 1}));
  for (const RAPTable* t : {&End_RAPTable, &Center_RAPTable}) {
    std::set<std::array<int, 6>> distinct(t->begin(), t->end());
    EXPECT_EQ(distinct.size(), 52u);
    for (const auto& p : *t) {
      EXPECT_EQ(std::accumulate(p.begin(), p.end(), 0), 10);
      // three bars, three spaces; the left/right patterns open with a wide bar, the centre ones with a narrow bar
      EXPECT_EQ(p[0] >= 2, t == &End_RAPTable);
    }
  }
}

// Every CC-A and CC-B size, with its data and error-correction codeword counts
// (ISO/IEC 24723 table 9 for CC-A; the MicroPDF417 sizes of ISO/IEC 24728 for CC-B).
struct SizeRow { bool cca; int columns, rows, data, ec; };
const SizeRow kSizes[] = {
    {true, 2, 5, 6, 4},    {true, 2, 6, 8, 4},    {true, 2, 7, 9, 5},    {true, 2, 8, 11, 5},
    {true, 2, 9, 12, 6},   {true, 2, 10, 14, 6},  {true, 2, 12, 17, 7},  {true, 3, 4, 8, 4},
    {true, 3, 5, 10, 5},   {true, 3, 6, 12, 6},   {true, 3, 7, 14, 7},   {true, 3, 8, 17, 7},
    {true, 4, 3, 8, 4},    {true, 4, 4, 11, 5},   {true, 4, 5, 14, 6},   {true, 4, 6, 17, 7},
    {true, 4, 7, 20, 8},   {false, 2, 8, 8, 8},   {false, 2, 11, 13, 9}, {false, 2, 14, 19, 9},
    {false, 2, 17, 24, 10}, {false, 2, 20, 29, 11}, {false, 2, 23, 33, 13}, {false, 2, 26, 37, 15},
    {false, 3, 6, 6, 12},  {false, 3, 8, 10, 14}, {false, 3, 10, 14, 16}, {false, 3, 12, 18, 18},
    {false, 3, 15, 24, 21}, {false, 3, 20, 34, 26}, {false, 3, 26, 46, 32}, {false, 3, 32, 58, 38},
    {false, 3, 38, 70, 44}, {false, 3, 44, 82, 50}, {false, 4, 4, 8, 8},   {false, 4, 6, 12, 12},
    {false, 4, 8, 18, 14}, {false, 4, 10, 24, 16}, {false, 4, 12, 30, 18}, {false, 4, 15, 39, 21},
    {false, 4, 20, 54, 26}, {false, 4, 26, 72, 32}, {false, 4, 32, 90, 38}, {false, 4, 38, 108, 44},
    {false, 4, 44, 126, 50}};

TEST(CompositeRAP, StartNumbersFollowTheRotationsOfTheStandard) {
  RAPStart s;
  ASSERT_TRUE(RAPsStartNum_CC(true, 2, 5, s));
  EXPECT_EQ((std::array<int, 3>{s.left, s.centre, s.right}), (std::array<int, 3>{39, 0, 19}));
  ASSERT_TRUE(RAPsStartNum_CC(true, 4, 3, s));
  EXPECT_EQ((std::array<int, 3>{s.left, s.centre, s.right}), (std::array<int, 3>{40, 20, 52}));
  ASSERT_TRUE(RAPsStartNum_CC(false, 2, 8, s));
  EXPECT_EQ((std::array<int, 3>{s.left, s.centre, s.right}), (std::array<int, 3>{1, 0, 1}));
  ASSERT_TRUE(RAPsStartNum_CC(false, 4, 4, s));
  EXPECT_EQ((std::array<int, 3>{s.left, s.centre, s.right}), (std::array<int, 3>{47, 19, 43}));
  EXPECT_FALSE(RAPsStartNum_CC(true, 2, 11, s));
  EXPECT_FALSE(RAPsStartNum_CC(false, 1, 11, s));

  for (const SizeRow& z : kSizes) {
    SCOPED_TRACE(std::to_string(z.columns) + " x " + std::to_string(z.rows) + (z.cca ? " CC-A" : " CC-B"));
    ASSERT_TRUE(RAPsStartNum_CC(z.cca, z.columns, z.rows, s));
    const auto turn = [&](int to) { return (to - s.left + 52) % 52; };
    // CC-A turns each pattern 32 numbers further (ISO/IEC 24723); MicroPDF417 0, 8, 16 or 24.
    if (z.columns == 2) {
      EXPECT_EQ(s.centre, 0);
      EXPECT_TRUE(z.cca ? turn(s.right) == 32 : turn(s.right) % 8 == 0 && turn(s.right) <= 24);
    } else {
      const int r = turn(s.centre);
      EXPECT_TRUE(z.cca ? r == 32 : r % 8 == 0 && r <= 24) << r;
      EXPECT_EQ(turn(s.right), 2 * r % 52);
    }
    // the left numbers never wrap inside a symbol, so the clusters cycle 0, 3, 6
    EXPECT_LE(s.left - 1 + z.rows, 52);
  }
}

TEST(CompositeCodewords, CountsPerSizeMatchTheStandard) {
  const CCAPowerTable p = powers();
  for (const SizeRow& z : kSizes) {
    SCOPED_TRACE(std::to_string(z.columns) + " x " + std::to_string(z.rows) + (z.cca ? " CC-A" : " CC-B"));
    CCCheckOutput cc;
    cc.cca = z.cca;
    cc.size.columns = z.columns;
    cc.size.rows = z.rows;
    if (z.cca) {
      CCSize probe;
      for (int bits = 1; bits <= 197 && probe.rows != z.rows; ++bits) chooseCCSize(true, z.columns, bits, probe);
      cc.size = probe;
    } else {
      CCSize probe;
      for (int bits = 8; bits <= 1184 && probe.rows != z.rows; bits += 8) chooseCCSize(false, z.columns, bits, probe);
      cc.size = probe;
      EXPECT_EQ(probe.dataCodewords, z.data);
    }
    ASSERT_EQ(cc.size.rows, z.rows);
    cc.bitStr.assign(size_t(cc.size.capacityBits), '1');
    std::vector<int> cw;
    ASSERT_TRUE(ccCodewords(cc, p, cw));
    ASSERT_EQ(int(cw.size()), z.columns * z.rows);
    EXPECT_TRUE(test::syndromesVanish(cw, z.ec));
    const std::vector<int> data(cw.begin(), cw.begin() + z.data);
    EXPECT_EQ(z.cca ? test::bitsFromCCA(data, cc.size.capacityBits) : test::bitsFromCCB(data), cc.bitStr);
  }
}

TEST(CompositeCodewords, RefusesAnOutputNoCheckMade) {
  const CCAPowerTable p = powers();
  CCCheckOutput cc;  // no size
  std::vector<int> cw;
  EXPECT_FALSE(ccCodewords(cc, p, cw));
  std::vector<RSSWidthRow> rows;
  EXPECT_FALSE(formCCARows(cc, p, 1, rows));
  EXPECT_TRUE(rows.empty());
  cc.size = CCSize{2, 5, 59, 0};
  cc.bitStr = std::string(58, '0');  // one bit short of the capacity
  EXPECT_FALSE(ccCodewords(cc, p, cw));
}

// Data -> check -> rows -> test reader -> the same element string.
TEST(CompositeRows, ReadBackThroughPatternsCodewordsAndBits) {
  const struct { const char* data; int type; bool cca; const char* element; } cases[] = {
      {"(17)070401(10)A123456", kCsOmni, true, "1707040110A123456"},
      {"(17)070401(10)A123456", kCsLimited, true, "1707040110A123456"},
      {"(17)070401(10)A123456", kCsStacked, true, "1707040110A123456"},
      {"(90)12BCZ41", kCsExpanded, true, "9012BCZ41"},
      {"(90)12BCZ41", kCsExpanded, false, "9012BCZ41"},
      {"(10)ABC123(21)xyz-99", kCsLimited, false, "10ABC123|21xyz-99"},
      {"(10)ABC123(21)xyz-99", kCsStacked, false, "10ABC123|21xyz-99"},
      {"(21)12345678901234567890123456789012345678901234567890", kCsOmni, true,
       "2112345678901234567890123456789012345678901234567890"},
      {"(21)abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyz", kCsExpandedStacked,
       false, "21abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyz"},
  };
  const CCAPowerTable p = powers();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.data) + " type " + std::to_string(c.type) + (c.cca ? " CC-A" : " CC-B"));
    std::string data = c.data;
    CCCheckOutput cc;
    ASSERT_TRUE(checkCCAData(data, "", c.type, c.cca, cc));
    const int offset = ccOffsetModules(c.type), columns = cc.size.columns;
    std::vector<RSSWidthRow> rows;
    ASSERT_TRUE(formCCARows(cc, p, offset, rows));
    ASSERT_EQ(int(rows.size()), cc.size.rows);
    RAPStart st;
    ASSERT_TRUE(RAPsStartNum_CC(c.cca, columns, cc.size.rows, st));

    std::vector<int> cw;
    for (int r = 0; r < int(rows.size()); ++r) {
      const RSSWidthRow& row = rows[size_t(r)];
      SCOPED_TRACE("row " + std::to_string(r) + "\n" + test::describeRows(rows));
      EXPECT_EQ(row.kind, RSSRowKind::Composite);
      EXPECT_EQ(test::totalModules(row.widths), offset + ccRowModules(c.cca, columns) + 1);
      test::ReadRow rr;
      ASSERT_TRUE(test::readRow(row.widths, offset, c.cca, columns, rr));
      const int left = (st.left - 1 + r) % 52;
      if (!(c.cca && columns == 3)) {
        EXPECT_EQ(rr.left, left);
      }
      if (columns >= 3) {
        EXPECT_EQ(rr.centre, (st.centre - 1 + r) % 52);
      }
      EXPECT_EQ(rr.right, (st.right - 1 + r) % 52);
      for (int k : rr.clusters) EXPECT_EQ(k, left % 3);
      cw.insert(cw.end(), rr.codewords.begin(), rr.codewords.end());
    }
    const int dataCount = c.cca ? int(cc.size.capacityBits / 69 * 7 + (cc.size.capacityBits % 69) / 10 +
                                      (cc.size.capacityBits % 69 ? 1 : 0))
                                : cc.size.dataCodewords;
    EXPECT_TRUE(test::syndromesVanish(cw, int(cw.size()) - dataCount));
    const std::vector<int> dataCw(cw.begin(), cw.begin() + dataCount);
    const std::string bits = c.cca ? test::bitsFromCCA(dataCw, cc.size.capacityBits) : test::bitsFromCCB(dataCw);
    EXPECT_EQ(bits, cc.bitStr);
    EXPECT_EQ(test::decodeCompositeBits(bits), c.element);
  }
}

TEST(CompositeRows, RowWidthsPerColumnCount) {
  // 30 widths with 2 columns, 38 for CC-A and 44 for CC-B with 3, 52 with 4, plus the offset pair.
  const struct { const char* data; int type; bool cca; size_t widths; } cases[] = {
      {"(10)A", kCsStacked, true, 30}, {"(10)A", kCsLimited, true, 38}, {"(10)A", kCsLimited, false, 44},
      {"(10)A", kCsOmni, true, 52},    {"(10)A", kCsOmni, false, 52},
  };
  const CCAPowerTable p = powers();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    std::string data = c.data;
    CCCheckOutput cc;
    ASSERT_TRUE(checkCCAData(data, "", c.type, c.cca, cc));
    std::vector<RSSWidthRow> rows;
    ASSERT_TRUE(formCCARows(cc, p, 1, rows));
    for (const auto& r : rows) EXPECT_EQ(r.widths.size(), c.widths + 2);
  }
}

TEST(CompositePlacement, ComponentSitsOverTheLinkedLinearSymbol) {
  const CCAPowerTable p = powers();
  const struct { int type; int16_t version; bool cca; int linearStart, full; } cases[] = {
      {kCsOmni, 5, true, 5, 101},     // Omnidirectional CC-A: component at 1, linear at 5
      {kCsStacked, 7, true, 0, 56},   // Stacked CC-A: the 2-column component is wider than the 50 modules
      {kCsLimited, 2, true, 0, 79},   // Limited CC-A
      {kCsLimited, 4, false, 10, 89}, // Limited CC-B: the linear symbol moves 10 right
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    std::string data = "(10)ABC";
    CCCheckOutput cc;
    ASSERT_TRUE(checkCCAData(data, "", c.type, c.cca, cc));
    std::vector<RSSWidthRow> rows;
    ASSERT_TRUE(formCCARows(cc, p, ccOffsetModules(c.type), rows));
    std::vector<RSSWidthRow> linear;
    if (c.type == kCsLimited) ASSERT_TRUE(buildRSSLimRows("0490123456789", c.version, linear));
    else ASSERT_TRUE(buildRSS14Rows("0490123456789", c.version, linear));
    ASSERT_EQ(linear[0].kind, RSSRowKind::CompositeSeparator);
    rows.insert(rows.end(), linear.begin(), linear.end());
    SCOPED_TRACE(test::describeRows(rows));
    EXPECT_EQ(rows[0].widths[0], 0);
    EXPECT_EQ(rows[0].widths[1], 1);  // the component starts one module in
    const RSSWidthRow& data0 = *std::find_if(rows.begin(), rows.end(),
                                             [](const RSSWidthRow& r) { return r.kind == RSSRowKind::Data; });
    EXPECT_EQ(data0.widths[0], 0);
    EXPECT_GT(data0.widths[1], c.linearStart);  // the shift, then the light first element
    const int linearModules = c.type == kCsLimited ? rssLimModuleCount(c.version) : c.type == kCsOmni ? 101 : 50;
    const int full = compositeSymbolModules(linearModules, c.type, c.cca, cc.size.columns);
    EXPECT_EQ(full, c.full);
    for (const auto& r : rows) EXPECT_LE(test::totalModules(r.widths), full + 1);  // + the closing space
  }
}

TEST(CompositePlacement, FullWidthCoversAComponentWiderThanTheLinearRows) {
  // Expanded Stacked of two segments per row is 53 modules wide; the 4-column
  // component over it reaches module 101.
  EXPECT_EQ(rssExpSymbolModules(6, 4, 2), 53);
  EXPECT_EQ(compositeSymbolModules(53, kCsExpandedStacked, true, 4), 101);
  EXPECT_EQ(compositeSymbolModules(53, kCsExpandedStacked, false, 4), 101);
  EXPECT_EQ(compositeSymbolModules(102, kCsExpanded, true, 4), 102);
  EXPECT_EQ(ccOffsetModules(kCsExpanded), 2);
  EXPECT_EQ(ccOffsetModules(3), 0);
  EXPECT_EQ(ccRowModules(true, 3), 72);
  EXPECT_EQ(ccRowModules(false, 3), 82);
  EXPECT_EQ(ccRowModules(true, 5), 0);
}

}  // namespace
}  // namespace quox
