// GS1 DataBar Expanded and Expanded Stacked: bit fields, methods, bad data and read-back.
#include "symbologies/databar/databar_expanded.h"
#include "symbologies/databar/databar_expanded_encode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tests/symbologies/databar/databar_test_util.h"

namespace quox {
namespace {

std::string fnc1() { return std::string(1, kFNC1); }

TEST(RSSExpFields, NumericPairsAndFinalDigit) {
  const struct { std::string digits; int offset, maxBits; const char* bits; bool ok; } cases[] = {
      {"12", 0, 0, "0010101", true},                      // 11*1+2+8 = 21
      {"1" + fnc1(), 0, 0, "0011101", true},              // FNC1 counts 10: 29
      {"3", 32, 0, "0100", true},                         // 4 bits to the boundary: d + 1
      {"3", 20, 0, "0110011", true},                      // below 25 bits: digit + FNC1 (51)
      {"3", 30, 0, "0100", true},                         // 6 bits to the boundary
      {"5", 10, 16, "011000", true},                      // bounded: 6 left, d + 1 and "00"
      {"5", 20, 16, "", false},                           // already beyond the capacity
      {"1" + fnc1() + fnc1(), 0, 0, "", false},           // odd run ending in FNC1
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.digits + " @" + std::to_string(c.offset));
    std::string out;
    EXPECT_EQ(numericEncode(c.digits, c.offset, out, c.maxBits), c.ok);
    if (c.ok) {
      EXPECT_EQ(out, c.bits);
    }
  }
}

TEST(RSSExpFields, DatesAndGtinGroups) {
  std::string out;
  EXPECT_TRUE(getBitStr_YYMMDD("070401", out));
  std::string expected;
  valueToBitStr(7 * 384 + 3 * 32 + 1, expected, 16);
  EXPECT_EQ(out, expected);
  const char* bad[] = {"230229", "071301", "070400", "07040", "0704a1"};
  for (const char* d : bad) {
    std::string o;
    EXPECT_FALSE(getBitStr_YYMMDD(d, o)) << d;
  }
  std::string leap;
  EXPECT_TRUE(getBitStr_YYMMDD("240229", leap));
  std::string g;
  EXPECT_TRUE(checkGS1_13n("0490123456789", g));
  EXPECT_EQ(g.size(), 44u);
  EXPECT_EQ(g.substr(0, 14), "00000111101010");  // 0, then 490
  EXPECT_FALSE(checkGS1_13n("049012345678", g));
}

struct MethodCase {
  const char* data;
  bool stacked;
  const char* methodBits;  // after the linkage bit
  int symbolChars;
};

TEST(RSSExpCheck, ChoosesTheEncodationMethod) {
  const MethodCase cases[] = {
      {"(01)98898765432106(3103)001750", false, "0100", 6},
      {"(01)98898765432106(3202)001750", false, "0101", 6},
      {"(01)98898765432106(3103)032768", false, "1", 0},          // weight not below 32768
      {"(01)98898765432106(3102)001750(11)070401", false, "0111000", 8},
      {"(01)98898765432106(3203)001750(17)070401", false, "0111111", 8},
      {"(01)98898765432106(3922)1234", false, "01100", 0},
      {"(01)98898765432106(3932)9781234", false, "01101", 0},
      {"(01)04901234567894(3103)001750", false, "1", 0},
      {"(01)00012345678905", false, "1", 5},
      {"(01)00012345678905", true, "1", 6},
      {"(10)AB", false, "00", 4},
      {"(01)98898765432106(3102)101750(11)070401", false, "1", 0},  // weight of 100000 or more
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data);
    std::string data = c.data;
    uint8_t flag = 0;
    RSSExpCheckOutput out;
    ASSERT_TRUE(checkRSSExpData(data, flag, c.stacked, false, "", out));
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(out.bitStr[0], '0');
    EXPECT_EQ(out.bitStr.substr(1, strlen(c.methodBits)), c.methodBits);
    EXPECT_EQ(out.bitStr.size() % 12, 0u);
    if (c.symbolChars) {
      EXPECT_EQ(out.allSymbolCharsNum, c.symbolChars);
    }
    if (c.stacked) {
      EXPECT_EQ(out.allSymbolCharsNum % 2, 0);
    }
  }
}

TEST(RSSExpCheck, CompletesTheGtinCheckDigit) {
  std::string data = "(01)0490123456789(10)A1";
  uint8_t flag = 0;
  RSSExpCheckOutput out;
  ASSERT_TRUE(checkRSSExpData(data, flag, false, false, "", out));
  EXPECT_EQ(data, "(01)04901234567894(10)A1");
  EXPECT_EQ(out.typedDataStr, "(01)04901234567894(10)A1");
  EXPECT_EQ(out.cdText, "4");
  EXPECT_TRUE(out.appID01);
  EXPECT_EQ(out.composedCodeStr, "0490123456789" "10A1");
  std::string wrong = "(01)04901234567890";
  ASSERT_TRUE(checkRSSExpData(wrong, flag, false, false, "", out));
  EXPECT_EQ(wrong, "(01)04901234567894");
}

TEST(RSSExpCheck, RefusesBadData) {
  const char* cases[] = {
      "",
      "0104901234567894",           // no separator and no descriptor
      "(10)A#B",                    // '#' is not in the general-purpose sets
      "(10)\xC3\xA9",               // bytes of 128 and above
      "(01)98898765432106(11)071301",  // no method fails here, but the date is left as data
  };
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(cases[i]);
    std::string data = cases[i];
    uint8_t flag = 0;
    RSSExpCheckOutput out;
    EXPECT_FALSE(checkRSSExpData(data, flag, false, false, "", out));
    EXPECT_EQ(out.allSymbolCharsNum, 0);
  }
  std::string tooLong = "(10)" + std::string(60, 'A');  // 23 symbol characters or more
  uint8_t flag = 0;
  RSSExpCheckOutput out;
  EXPECT_FALSE(checkRSSExpData(tooLong, flag, false, false, "", out));
  EXPECT_EQ(out.allSymbolCharsNum, 0);
  std::string full(255, '1');
  full.replace(0, 4, "(10)");
  EXPECT_FALSE(checkRSSExpData(full, flag, false, false, "", out));
  std::string over(256, '1');
  EXPECT_FALSE(checkRSSExpData(over, flag, false, false, "", out));
}

TEST(RSSExpCheck, DescriptorsAndExcludedCharacters) {
  std::string data = "10AB<FNC 1>21X-1";
  uint8_t flag = 0;
  RSSExpCheckOutput out;
  ASSERT_TRUE(checkRSSExpData(data, flag, false, false, "-", out));
  EXPECT_EQ(flag, 1);  // '<' of the descriptor counts as the AI separator
  EXPECT_EQ(out.typedDataStr, "10AB21X-1");
  EXPECT_EQ(out.composedCodeStr, "10AB" + fnc1() + "21X1");
}

TEST(RSSExpGeneralPurpose, DryRunReportsTheFirstMode) {
  const struct { std::string text; int16_t mode; } cases[] = {
      {"CZ41", kGPAlnum}, {"1234", kGPNumeric}, {"a1", kGPIso646}, {"A", kGPAlnum}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    int16_t start = kGPNumeric, final = -1;
    EXPECT_TRUE(checkGeneralPurpuseEncode(c.text, 0, nullptr, 0, start, final));
    EXPECT_EQ(start, c.mode);
  }
}

// Readers give the AIs with brackets (zxing) or as digits with GS (zbar): both
// are compared without brackets and separators.
std::string plain(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != '(' && c != ')' && c != '\x1d') out += c;
  return out;
}

enum class Readers { Both, ZXing, Zbar };

// Where one reader is named, the other does not read the symbol: zxing-cpp 1.4
// reads no Expanded symbol of 14 or more characters in one row and not the
// plain GTIN (method "1" without further data); zbar reads no Expanded Stacked
// symbol whose rows are narrow and no ISO/IEC 646 characters such as '%'.
struct ExpReadCase {
  const char* data;
  int16_t version;
  int16_t symbPerRow;
  Readers readers;
};

class RSSExpReadBack : public ::testing::TestWithParam<ExpReadCase> {};

TEST_P(RSSExpReadBack, ReadersReturnTheData) {
  const ExpReadCase& c = GetParam();
  std::string data = c.data;
  uint8_t flag = 0;
  RSSExpCheckOutput out;
  ASSERT_TRUE(checkRSSExpData(data, flag, rssExpIsStacked(c.version), false, "", out));
  std::vector<RSSWidthRow> rows;
  ASSERT_TRUE(buildRSSExpRows(out.bitStr, out.allSymbolCharsNum, c.version, c.symbPerRow, rows));
  const bool stacked = rows.size() > 1;
  const auto img = test::renderDataBarRows(rows, 34, 3);
  const auto reads = stacked ? test::readStacked(img) : test::readSymbols(img);
  int matches = 0;
  for (const auto& r : reads) matches += plain(r.text) == plain(out.typedDataStr);
  EXPECT_GT(matches, 0) << test::describeRows(rows) << ::testing::PrintToString(test::textsOf(reads));
  for (const auto& r : reads) {
    const bool expected = c.readers == Readers::Both || (c.readers == Readers::ZXing) == (r.reader == "zxing");
    if (expected) {
      EXPECT_EQ(plain(r.text), plain(out.typedDataStr)) << r.reader;
    }
  }
  EXPECT_EQ(matches, c.readers == Readers::Both ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Methods, RSSExpReadBack,
    ::testing::Values(ExpReadCase{"(01)04901234567894(3103)001750(11)070401", 0, 0, Readers::Both},
                      ExpReadCase{"(01)98898765432106(3103)001750", 0, 0, Readers::Both},
                      ExpReadCase{"(01)98898765432106(3202)001750", 0, 0, Readers::Both},
                      ExpReadCase{"(01)98898765432106(3203)012345", 0, 0, Readers::Both},
                      ExpReadCase{"(01)98898765432106(3102)001750(11)070401", 0, 0, Readers::Both},
                      ExpReadCase{"(01)98898765432106(3205)001750(17)241231", 0, 0, Readers::Both},
                      ExpReadCase{"(01)98898765432106(3102)001750", 0, 0, Readers::Both},
                      ExpReadCase{"(01)98898765432106(3922)1234", 0, 0, Readers::Both},
                      ExpReadCase{"(01)98898765432106(3932)978123", 0, 0, Readers::Both},
                      ExpReadCase{"(01)00012345678905", 0, 0, Readers::Zbar},
                      ExpReadCase{"(01)00012345678905(10)ABC123(21)x-y_z", 0, 0, Readers::Both},
                      ExpReadCase{"(10)AB", 0, 0, Readers::Both},
                      ExpReadCase{"(10)12345(21)abc%&(240)Z", 0, 0, Readers::ZXing},
                      ExpReadCase{"(90)12BCZ41(91)1", 0, 0, Readers::Both},
                      ExpReadCase{"(8005)123456(10)1", 0, 0, Readers::Both},
                      ExpReadCase{"(10)ABCDEFGHIJKLMNOPQRSTUVWXYZAB", 0, 0, Readers::Zbar},
                      ExpReadCase{"(01)04901234567894(3103)001750(11)070401", 1, 4, Readers::ZXing},
                      ExpReadCase{"(01)04901234567894(3103)001750(11)070401(10)ABCDEF", 1, 4, Readers::ZXing},
                      ExpReadCase{"(01)04901234567894(10)ABCDEFGHIJKL", 1, 6, Readers::Both},
                      ExpReadCase{"(01)04901234567894(10)ABCDEFGHIJKL", 1, 8, Readers::Both},
                      ExpReadCase{"(10)ABCDEFGHIJKLMNOPQRST", 1, 2, Readers::ZXing},
                      ExpReadCase{"(10)ABCDEFGHIJKLMNOPQRST", 1, 8, Readers::Both},
                      ExpReadCase{"(01)00012345678905(10)123", 1, 2, Readers::ZXing},
                      ExpReadCase{"(10)AB", 1, 10, Readers::Both}));

TEST(RSSExpRows, StackedLayoutsFollowTheRowRules) {
  std::string data = "(01)04901234567894(10)ABCDEFGHIJKLMNOPQRSTUVWXYZ012";
  uint8_t flag = 0;
  RSSExpCheckOutput out;
  ASSERT_TRUE(checkRSSExpData(data, flag, true, false, "", out));
  std::vector<RSSWidthRow> rows;
  EXPECT_FALSE(buildRSSExpRows(out.bitStr, out.allSymbolCharsNum, 1, 0, rows));  // a stored 0
  EXPECT_FALSE(buildRSSExpRows(out.bitStr, out.allSymbolCharsNum, 1, 3, rows));
  ASSERT_TRUE(buildRSSExpRows(out.bitStr, out.allSymbolCharsNum, 1, 4, rows));
  const int n = out.allSymbolCharsNum;
  const int rowCount = (n + 3) / 4;
  EXPECT_EQ(int(rows.size()), rowCount + 3 * (rowCount - 1));
  for (const auto& r : rows) EXPECT_LE(test::totalModules(r.widths), rssExpSymbolModules(n, 1, 4));
  EXPECT_EQ(rssExpSymbolModules(4, 0, 0), 102);
}

}  // namespace
}  // namespace quox
