// PDF417 compaction, error level, rows and columns, checked codeword by codeword.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "symbologies/matrix2d/pdf417_encode.h"

namespace quox {
namespace {

std::vector<int> compact(const std::string& s, int16_t scheme = kAutomaticScheme_PDF417, ASErr* err = nullptr) {
  std::vector<int> cw;
  ASErr e = compactData_PDF417(reinterpret_cast<const uint8_t*>(s.data()), s.size(), scheme, cw);
  if (err) *err = e;
  return cw;
}

ASErr check(const std::string& s, const PDF417EncodeOptions& o, PDF417EncodeResult& r) {
  return checkPDF417SymbolSize_and_Data(reinterpret_cast<const uint8_t*>(s.data()), s.size(), o, r);
}

bool contains(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

TEST(PDF417Compaction, FactorySampleIsOneTextSegmentWithoutLatch) {
  std::vector<int> cw = compact("PDF417 Symbology Standard");
  ASSERT_EQ(cw.size(), 16u);
  EXPECT_FALSE(contains(cw, 900));
  // "PD" = 15*30 + 3; then "F", ML, "4" ... as ISO/IEC 15438 table 3 gives.
  EXPECT_EQ(cw[1], 30 * 15 + 3);

  PDF417EncodeResult r;
  ASSERT_EQ(check("PDF417 Symbology Standard", PDF417EncodeOptions{}, r), kNoErr);
  EXPECT_EQ(r.appliedErrorLevel, 2);
  EXPECT_EQ(r.appliedColumnCount, 3);
  EXPECT_EQ(r.appliedRowCount, 8);
  EXPECT_EQ(r.codewords.size(), 24u);
  EXPECT_EQ(r.codewords[0], 16);  // 24 - 8 check codewords
  EXPECT_FLOAT_EQ(r.fillRatio, 1.0f);
}

TEST(PDF417Compaction, TextSubModeSwitches) {
  // "aB": LL, a, AS (shift), B -> (27, 0), (27, 1).
  EXPECT_EQ(compact("aB", 0), (std::vector<int>{0, 27 * 30 + 0, 27 * 30 + 1}));
  // "1a": ML, 1, LL, a.
  EXPECT_EQ(compact("1a", 0), (std::vector<int>{0, 28 * 30 + 1, 27 * 30 + 0}));
  // "@": PS, @ ; odd counts are completed with PS.
  EXPECT_EQ(compact("@", 0), (std::vector<int>{0, 29 * 30 + 3}));
  EXPECT_EQ(compact("A", 0), (std::vector<int>{0, 0 * 30 + 29}));
}

struct DigitCase {
  const char* name;
  std::string data;
  bool numeric;
};

class PDF417DigitRuns : public testing::TestWithParam<DigitCase> {};

TEST_P(PDF417DigitRuns, NumericOnlyForLongRuns) {
  EXPECT_EQ(contains(compact(GetParam().data), 902), GetParam().numeric);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, PDF417DigitRuns,
    testing::Values(DigitCase{"TwelveInsideTextStayText", "ABCDEF123456789012GHIJKL", false},
                    DigitCase{"ThirteenInsideTextAreNumeric", "ABCDEF1234567890123GHIJKL", true},
                    DigitCase{"EightAtTheEndAreNumeric", "ABCDEF12345678", true},
                    DigitCase{"SevenAtTheEndStayText", "ABCDEF1234567", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PDF417Compaction, SingleByteBetweenTextIsShifted) {
  std::vector<int> cw = compact("ABCDEF\x80" "GHIJK");
  EXPECT_TRUE(contains(cw, 913));
  EXPECT_TRUE(contains(cw, 0x80));
  EXPECT_FALSE(contains(cw, 900));
  EXPECT_FALSE(contains(cw, 901));
}

TEST(PDF417Compaction, SingleByteWithFewLettersAfterJoinsByteSegment) {
  std::vector<int> cw = compact("ABCDEF\x80" "GHIJ");
  EXPECT_FALSE(contains(cw, 913));
  // 901, then the byte and four letters as five single codewords.
  ASSERT_GE(cw.size(), 6u);
  EXPECT_EQ(std::vector<int>(cw.end() - 6, cw.end()), (std::vector<int>{901, 0x80, 'G', 'H', 'I', 'J'}));
}

TEST(PDF417Compaction, ByteModeGroupsOfSix) {
  // ISO/IEC 15438: six bytes give five codewords after 924.
  std::vector<int> six = compact(std::string("\xFF\xFF\xFF\xFF\xFF\xFF", 6), kByteScheme_PDF417);
  ASSERT_EQ(six.size(), 7u);
  EXPECT_EQ(six[1], 924);
  long long v = 0;
  for (int i = 2; i < 7; ++i) v = v * 900 + six[size_t(i)];
  EXPECT_EQ(v, (1LL << 48) - 1);
  std::vector<int> seven = compact(std::string("\xFF\xFF\xFF\xFF\xFF\xFF\x07", 7), kByteScheme_PDF417);
  ASSERT_EQ(seven.size(), 8u);
  EXPECT_EQ(seven[1], 901);
  EXPECT_EQ(seven[7], 7);
}

TEST(PDF417Compaction, NumericGroupsAsInIsoExample) {
  // ISO/IEC 15438 annex: "000213298174000" -> 1, 624, 434, 632, 282, 200.
  EXPECT_EQ(compact("000213298174000", kNumericScheme_PDF417),
            (std::vector<int>{0, 902, 1, 624, 434, 632, 282, 200}));
  // 44 digits give 15 codewords; 45 give 15 + 1.
  EXPECT_EQ(compact(std::string(44, '9'), kNumericScheme_PDF417).size(), 2u + 15u);
  EXPECT_EQ(compact(std::string(45, '9'), kNumericScheme_PDF417).size(), 2u + 16u);
}

TEST(PDF417Compaction, FixedModesRefuseWhatTheyCannotHold) {
  ASErr err = kNoErr;
  compact("123 456", kNumericScheme_PDF417, &err);
  EXPECT_EQ(err, kEncodeErr_2D);
  compact("AB\x80", kTextScheme_PDF417, &err);
  EXPECT_EQ(err, kEncodeErr_2D);
  compact("A", 3, &err);
  EXPECT_EQ(err, kEncodeErr_2D);
  compact("", kAutomaticScheme_PDF417, &err);
  EXPECT_EQ(err, kEncodeErr_2D);
}

TEST(PDF417Compaction, BigDigitsCalcDividesLimbs) {
  BigDigitsCalc calc;
  const int64_t limbs[2] = {1, 0};  // 1000000
  EXPECT_EQ(calc.div(limbs, 2, 900), 1000000 % 900);
  EXPECT_EQ(calc.quotient()[0] * 1000000 + calc.quotient()[1], 1000000 / 900);
  EXPECT_FALSE(calc.isZero(2));
  EXPECT_TRUE(calc.isZero(0));
}

// Fixed text of 2m capitals gives 1 + m codewords with the length descriptor.
std::string lettersFor(int n) { return std::string(size_t(2 * (n - 1)), 'A'); }

TEST(PDF417Size, AutomaticLevelFollowsCodewordCount) {
  PDF417EncodeOptions o;
  o.encodingScheme = kTextScheme_PDF417;
  o.symbolColumnCount = 29;  // 863 + 64 codewords fit 29 x 32 = 928 exactly
  PDF417EncodeResult r;
  for (auto [n, level] : std::vector<std::pair<int, int>>{{40, 2}, {41, 3}, {160, 3}, {161, 4}, {320, 4}, {321, 5}, {863, 5}}) {
    SCOPED_TRACE(n);
    ASSERT_EQ(check(lettersFor(n), o, r), kNoErr);
    EXPECT_EQ(r.appliedErrorLevel, level);
  }
  EXPECT_EQ(check(lettersFor(864), o, r), kEncodeErr_2D);
}

TEST(PDF417Size, RowsAndColumnsChoice) {
  PDF417EncodeResult r;
  PDF417EncodeOptions o;
  o.encodingScheme = kTextScheme_PDF417;
  o.errorLevel = 0;  // two check codewords
  // 3 fixed columns, 100 codewords to hold: 34 rows.
  ASSERT_EQ(check(lettersFor(98), o, r), kNoErr);
  EXPECT_EQ(r.appliedRowCount, 34);
  // 6 codewords: 3 rows, not 2.
  ASSERT_EQ(check(lettersFor(4), o, r), kNoErr);
  EXPECT_EQ(r.appliedRowCount, 3);
  // Both automatic, 19 codewords: 1 column, 19 rows.
  o.symbolColumnCount = -1;
  ASSERT_EQ(check(lettersFor(17), o, r), kNoErr);
  EXPECT_EQ(r.appliedColumnCount, 1);
  EXPECT_EQ(r.appliedRowCount, 19);
  // Fixed rows, automatic columns.
  o.symbolRowCount = 5;
  ASSERT_EQ(check(lettersFor(17), o, r), kNoErr);
  EXPECT_EQ(r.appliedColumnCount, 4);
  EXPECT_EQ(r.codewords.size(), 20u);
}

TEST(PDF417Size, OversizeMarksTheLimitAndFails) {
  PDF417EncodeOptions o;
  o.encodingScheme = kTextScheme_PDF417;
  o.errorLevel = 0;
  o.symbolColumnCount = 1;
  PDF417EncodeResult r;
  EXPECT_EQ(check(lettersFor(100), o, r), kEncodeErr_2D);
  EXPECT_EQ(r.appliedRowCount, 90);
  o.symbolColumnCount = -1;
  o.symbolRowCount = 3;
  EXPECT_EQ(check(lettersFor(100), o, r), kEncodeErr_2D);
  EXPECT_EQ(r.appliedColumnCount, 30);
  o.symbolColumnCount = 2;  // both fixed, too small
  EXPECT_EQ(check(lettersFor(10), o, r), kEncodeErr_2D);
}

TEST(PDF417Size, FixedDimensionsOutsideTheSymbologyAreRefused) {
  PDF417EncodeResult r;
  for (auto [rows, cols] : std::vector<std::pair<int16_t, int16_t>>{{2, 10}, {91, 1}, {10, 31}, {0, 3}, {5, 0}}) {
    SCOPED_TRACE(testing::Message() << rows << " x " << cols);
    PDF417EncodeOptions o;
    o.symbolRowCount = rows;
    o.symbolColumnCount = cols;
    EXPECT_EQ(check("AB", o, r), kEncodeErr_2D);
  }
}

TEST(PDF417Size, EightKilobytesAreRefusedQuickly) {
  std::string big(8192, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = char(i * 131 + 7);
  PDF417EncodeResult r;
  for (int16_t scheme : {kAutomaticScheme_PDF417, kByteScheme_PDF417}) {
    PDF417EncodeOptions o;
    o.encodingScheme = scheme;
    EXPECT_EQ(check(big, o, r), kEncodeErr_2D);
  }
  PDF417EncodeOptions o;
  o.encodingScheme = kNumericScheme_PDF417;
  EXPECT_EQ(check(std::string(8192, '7'), o, r), kEncodeErr_2D);
}

}  // namespace
}  // namespace quox
