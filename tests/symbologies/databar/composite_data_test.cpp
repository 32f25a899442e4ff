// Composite data check: encodation methods "10" and "11", general-purpose remainder, sizes, padding and refusals.
#include "symbologies/databar/composite_data.h"

#include <gtest/gtest.h>

#include "tests/symbologies/databar/composite_reader.h"

namespace quox {
namespace {

constexpr int kOmni = 4, kStacked = 6, kLimited = 8, kExpanded = 9;

std::string element(std::string s) {
  for (char& c : s)
    if (c == 127) c = '|';
  return s;
}

// Hand-encoded bit strings (before padding), with the element string a reader gives back.
TEST(CompositeCheck, BuildsTheMethodFieldsAndGeneralPurposeBits) {
  const struct {
    const char* data; int type; bool cca; const char* bits; const char* element; int rows;
  } cases[] = {
      // method "10": 2007-04-01 (2785), AI 17 bit, AI 10 digits implied, A then 123456 numeric
      {"(17)070401(10)A123456", kOmni, true,
       "10" "0000101011100001" "1" "0000" "100000" "000" "0010101" "0101101" "1000101",
       "1707040110A123456", 3},
      // method "11": prefix 12 + B (01100 0000); CZ41 has as many digits as letters,
      // so it starts alphanumeric (mode field "0"), no following AI
      {"(90)12BCZ41", kExpanded, true,
       "11" "0" "0" "01100" "0000" "100010" "111001" "01001" "00110", "9012BCZ41", 3},
      // AI (10) alone: CC-A "11" in place of the date
      {"(10)ABC", kOmni, true, "10" "11" "0000" "100000" "100001" "100010", "10ABC", 3},
      // ... CC-B falls back to general purpose
      {"(10)ABC", kOmni, false, "0" "0010011" "0000" "100000" "100001" "100010", "10ABC", 4},
      // a date followed by another AI: an FNC1 announces the missing lot number
      {"(11)990102(21)XYZ", kLimited, true,
       "10" "1001010010000010" "0" "1111000" "0000" "00110" "110111" "111000" "111001",
       "11990102|21XYZ", 4},
      // AI 90 alphabetic (A has no 4-bit code) ended by FNC1; AI 10 follows in numeric
      {"(90)ABC(10)12", kStacked, true,
       "11" "11" "0" "11111" "0000000000" "00000" "00001" "00010" "11111" "0010011" "0010101",
       "90ABC|1012", 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data);
    std::string data = c.data;
    CCCheckOutput out;
    ASSERT_TRUE(checkCCAData(data, "", c.type, c.cca, out));
    EXPECT_EQ(data, c.data);
    EXPECT_EQ(out.bitStr.substr(0, std::string(c.bits).size()), c.bits);
    EXPECT_EQ(int(out.bitStr.size()), out.size.capacityBits);
    EXPECT_EQ(out.size.rows, c.rows);
    EXPECT_EQ(test::decodeCompositeBits(out.bitStr), c.element) << out.bitStr;
  }
}

TEST(CompositeCheck, KeepsTheEndOfAI90DataBeforeAnImpliedAI21) {
  // General-purpose AI 90 data followed by AI 21: the AI digits are implied by the
  // field "10", the FNC1 that ends the AI 90 data is kept so that nothing runs together.
  std::string data = "(90)1A12(21)ABC";
  CCCheckOutput out;
  ASSERT_TRUE(checkCCAData(data, "", kExpanded, true, out));
  const std::string head = std::string("11") + "10" + "10" + "11111" + "0000000001" + "00000" + "0010101" +
                           "0000" + "01111";
  EXPECT_EQ(out.bitStr.substr(0, head.size()), head);
  EXPECT_EQ(test::decodeCompositeBits(out.bitStr), "901A12|21ABC");
  data = "(90)1A12(8004)123";
  ASSERT_TRUE(checkCCAData(data, "", kExpanded, false, out));
  EXPECT_EQ(test::decodeCompositeBits(out.bitStr), "901A12|8004123");
}

TEST(CompositeCheck, AnnouncesTheModeTheAI90RemainderStartsIn) {
  // A remainder that begins with a character only ISO/IEC 646 holds is announced as
  // alphanumeric ("0") and latches to ISO/IEC 646 at once.
  std::string data = "(90)2Babc";
  CCCheckOutput out;
  ASSERT_TRUE(checkCCAData(data, "", kExpanded, false, out));
  EXPECT_EQ(out.bitStr.substr(0, 18), "11" "0" "0" "00010" "0000" "00100");
  EXPECT_EQ(test::decodeCompositeBits(out.bitStr), "902Babc");
  EXPECT_EQ(data, "(90)2Babc");
}

TEST(CompositeCheck, ReadsBackAfterEveryMethodAndMode) {
  const struct { const char* data; const char* element; } cases[] = {
      {"(90)BXYZ", "90BXYZ"},                         // alphabetic to the end: "11111" then padding
      {"(90)7Q", "907Q"},                             // no rest
      {"(90)999Z12345(10)A", "90999Z12345|10A"},      // prefix of 10 bits; numeric remainder
      {"(90)31B1(21)X", "9031B1|21X"},                // 31 has no 5-bit form
      {"(90)ABC(21)X", "90ABC|21X"},                  // alphabetic, then implied AI 21
      {"(90)AB(8004)12", "90AB|800412"},              // alphabetic, then implied AI 8004
      {"(90)AB(21)", "90AB|21"},                      // nothing after the implied AI: numeric padding
      {"(90)1234B", "901234B"},                       // four digits: general purpose
      {"(90)0B", "900B"},                             // a leading zero: general purpose
      {"(17)991231", "17991231"},                     // date only
      {"(17)991232(10)A", "1799123210A"},             // no such date: general purpose
      {"(11)000100(10)1", "11000100101"},             // day 00
      {"(21)abc-./%", "21abc-./%"},
      {"(240)1234567", "2401234567"},
  };
  for (const auto& c : cases) {
    for (bool cca : {true, false}) {
      SCOPED_TRACE(std::string(c.data) + (cca ? " CC-A" : " CC-B"));
      std::string data = c.data;
      CCCheckOutput out;
      ASSERT_TRUE(checkCCAData(data, "", kExpanded, cca, out));
      EXPECT_EQ(test::decodeCompositeBits(out.bitStr), c.element) << out.bitStr;
    }
  }
}

TEST(CompositeCheck, ChoosesTheSmallestSizeAndPadsExactly) {
  // 2 columns (Stacked): 59 bits fill 2 x 5 exactly, so no padding is added.
  std::string data = "(21)" + std::string(14, '1');  // "0" + 8 pairs x 7 = 57 bits
  CCCheckOutput out;
  ASSERT_TRUE(checkCCAData(data, "", kStacked, true, out));
  EXPECT_EQ(out.size.rows, 5);
  EXPECT_EQ(out.bitStr.size(), 59u);
  EXPECT_EQ(out.bitStr.substr(57), "00");  // "0000" cut to the two bits left

  std::string pad = "0";
  padCompositeBits(pad, 12, true);
  EXPECT_EQ(pad, "000000010000");
  pad = "0";
  padCompositeBits(pad, 12, false);
  EXPECT_EQ(pad, "000100001000");
  padCompositeBits(pad, 5, false);
  EXPECT_EQ(pad, "000100001000");
}

TEST(CompositeCheck, RefusesWhatCannotBeEncoded) {
  const struct { std::string data; int type; bool cca; } cases[] = {
      {"", kOmni, true},
      {"ABC", kOmni, true},                                  // no separator and no descriptor
      {"(21)A#B", kOmni, true},                              // '#' is in neither set
      {"(21)\xC3\xA9", kOmni, true},                         // bytes above 127
      {"(21)" + std::string(40, 'a'), kStacked, true},       // beyond 167 bits of 2 columns
      {"(21)" + std::string(170, 'a'), kOmni, false},        // beyond 1184 bits of CC-B
      {"(21)" + std::string(252, 'A'), kOmni, false},        // 256 bytes
      {"(21)ABC", 3, true},                                  // not a composite linear type
      {"(21)ABC", 11, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data.substr(0, 40));
    std::string data = c.data;
    CCCheckOutput out;
    EXPECT_FALSE(checkCCAData(data, "", c.type, c.cca, out));
    EXPECT_EQ(out.size.rows, 0);
    EXPECT_TRUE(out.bitStr.empty());
  }
}

TEST(CompositeCheck, AcceptsTheLongestDataThatFits) {
  // 255 bytes typed; the separators are shown but not encoded.
  std::string data = "(21)" + std::string(251, '1');
  CCCheckOutput out;
  ASSERT_TRUE(checkCCAData(data, "", kOmni, false, out));
  EXPECT_EQ(out.size.columns, 4);
  EXPECT_EQ(test::decodeCompositeBits(out.bitStr), "21" + std::string(251, '1'));
  // the CC-A limit of 2 columns: 167 bits
  std::string ok = "(21)" + std::string(44, '1'), over = "(21)" + std::string(46, '1');
  ASSERT_TRUE(checkCCAData(ok, "", kStacked, true, out));
  EXPECT_EQ(out.size.rows, 12);
  EXPECT_FALSE(checkCCAData(over, "", kStacked, true, out));  // CC-A never falls back to CC-B
}

TEST(CompositeCheck, ShowsExcludedCharactersWithoutEncodingThem) {
  std::string data = "(10)AB-C";
  CCCheckOutput out;
  ASSERT_TRUE(checkCCAData(data, "-", kOmni, true, out));
  EXPECT_EQ(out.typedAddonStr, "(10)AB-C");
  EXPECT_EQ(element(out.ccDataStr), "10ABC");
  EXPECT_EQ(test::decodeCompositeBits(out.bitStr), "10ABC");
}

}  // namespace
}  // namespace quox
