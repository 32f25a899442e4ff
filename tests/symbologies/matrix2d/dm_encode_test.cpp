// Data Matrix encodation, look-ahead and size choice, checked codeword by codeword.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "symbologies/matrix2d/dm_encode.h"
#include "symbologies/matrix2d/dm_tables.h"

namespace quox {
namespace {

constexpr int16_t kAuto = kAutomatic_DataMatrix;

std::vector<uint8_t> bytes(const std::string& s) { return {s.begin(), s.end()}; }

DMEncodeOptions opts(int16_t scheme, int16_t shape = 0, int16_t square = kAuto, int16_t rect = kAuto,
                     bool gs1 = false) {
  DMEncodeOptions o;
  o.encodingScheme = scheme;
  o.symbolShape = shape;
  o.squareSymbolSize = square;
  o.rectSymbolSize = rect;
  o.GS1DataMatrix_f = gs1;
  return o;
}

ASErr encode(const std::string& s, const DMEncodeOptions& o, DMEncodeResult& r) {
  std::vector<uint8_t> d = bytes(s);
  return checkDataMatrixSymbolSize_and_Data(d.data(), d.size(), o, r);
}

struct CodewordCase {
  const char* name;
  std::string data;
  DMEncodeOptions options;
  std::vector<uint8_t> expected;
};

class DataMatrixCodewords : public testing::TestWithParam<CodewordCase> {};

TEST_P(DataMatrixCodewords, EncodeAsExpected) {
  const CodewordCase& c = GetParam();
  DMEncodeResult r;
  ASSERT_EQ(encode(c.data, c.options, r), kNoErr);
  EXPECT_EQ(r.codewords, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Schemes, DataMatrixCodewords,
    testing::Values(
        // ISO/IEC 16022 annex O example: digit pairs.
        CodewordCase{"AsciiDigitPairs", "123456", opts(0), {142, 164, 186}},
        CodewordCase{"AutoDigitPairsWithoutLookAhead", "123456", opts(kAuto), {142, 164, 186}},
        CodewordCase{"AutoSingleCapitalStaysAscii", "A", opts(kAuto), {66}},
        CodewordCase{"AsciiUpperShift", "\xE9", opts(0), {235, 0xE9 - 127}},
        // A=14, B=15, '*'=1: 1600*14 + 40*15 + 1 + 1 = 23002 = 89*256 + 218; 'c' leaves X12.
        CodewordCase{"FixedX12LeavesForSmallLetter", "AB*c", opts(3), {238, 89, 218, 254, 100}},
        // C40 "AIM": 1600*14 + 40*22 + 26 + 1 = 23307 = 91*256 + 11.
        CodewordCase{"FixedC40Triple", "AIM", opts(1), {230, 91, 11}},
        // Text "aim" has the same values as C40 "AIM".
        CodewordCase{"FixedTextTriple", "aim", opts(2), {239, 91, 11}},
        // EDIFACT "ABCD": 000001 000010 000011 000100 packed into three bytes.
        CodewordCase{"FixedEdifactGroup", "ABCD", opts(4), {240, 4, 32, 196}},
        // Base 256: length 3 at position 2 randomised: 3 + (149*2 % 255) + 1 = 47.
        CodewordCase{"FixedBase256", "abc", opts(5),
                     {231, 47, uint8_t(('a' + (149 * 3) % 255 + 1) % 256),
                      uint8_t(('b' + (149 * 4) % 255 + 1) % 256),
                      uint8_t(('c' + (149 * 5) % 255 + 1) % 256)}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DataMatrixEncoding, FactorySampleTakesC40AndFitsEighteenSquare) {
  DMEncodeResult r;
  ASSERT_EQ(encode("A1B2C3D4E5F6G7H8I9J0K1L2", opts(kAuto), r), kNoErr);
  ASSERT_FALSE(r.codewords.empty());
  EXPECT_EQ(r.codewords[0], 230);
  EXPECT_EQ(r.codewords.size(), 17u);
  EXPECT_EQ(r.lastEncodingMode, DMScheme::C40);
  EXPECT_EQ(r.appliedSymbolSize, 4);  // 18x18, capacity 18

  ASSERT_EQ(encode("A1B2C3D4E5F6G7H8I9J0K1L2", opts(kAuto, 1), r), kNoErr);
  EXPECT_EQ(r.appliedSymbolSize, 24 + 3);  // 12x36, capacity 22
}

TEST(DataMatrixEncoding, FactorySampleInAsciiNeedsTwentyFourCodewords) {
  DMEncodeResult r;
  ASSERT_EQ(encode("A1B2C3D4E5F6G7H8I9J0K1L2", opts(0), r), kNoErr);
  EXPECT_EQ(r.codewords.size(), 24u);
  EXPECT_EQ(r.appliedSymbolSize, 6);  // 22x22
  ASSERT_EQ(encode("A1B2C3D4E5F6G7H8I9J0K1L2", opts(0, 1), r), kNoErr);
  EXPECT_EQ(r.appliedSymbolSize, 24 + 4);  // 16x36
}

TEST(DataMatrixEncoding, TooSmallFixedSizeFailsWithFillRatioAboveOne) {
  DMEncodeResult r;
  EXPECT_EQ(encode("ABCD", opts(0, 0, 0), r), kEncodeErr_2D);
  EXPECT_EQ(r.appliedSymbolSize, 0);
  EXPECT_FLOAT_EQ(r.fillRatio, 4.0f / 3.0f);
}

TEST(DataMatrixEncoding, FailedAutomaticSizeKeepsEarlierSize) {
  DMEncodeResult r;
  r.appliedSymbolSize = 7;
  EXPECT_EQ(encode(std::string(50, '\x01'), opts(0, 1), r), kEncodeErr_2D);
  EXPECT_EQ(r.appliedSymbolSize, 7);
  EXPECT_EQ(r.fillRatio, 0.0f);
}

TEST(DataMatrixEncoding, TooMuchDataFailsWhateverTheSizeSetting) {
  DMEncodeResult r;
  for (int16_t size : {int16_t(kAuto), int16_t(5)}) {
    SCOPED_TRACE(size);
    EXPECT_EQ(encode(std::string(50, '\x01'), opts(0, 1, kAuto, size), r), kEncodeErr_2D);
    EXPECT_EQ(encode(std::string(1559, '\x01'), opts(0, 0, size), r), kEncodeErr_2D);
  }
  EXPECT_EQ(encode(std::string(1558, '\x01'), opts(0), r), kNoErr);
  EXPECT_EQ(r.appliedSymbolSize, 23);
}

TEST(DataMatrixEncoding, BadInputIsRefused) {
  DMEncodeResult r;
  EXPECT_EQ(encode("", opts(kAuto), r), kEncodeErr_2D);
  EXPECT_EQ(encode("A", opts(6), r), kEncodeErr_2D);
  EXPECT_EQ(encode("A", opts(-1), r), kEncodeErr_2D);
  EXPECT_EQ(encode("A", opts(0, 2), r), kEncodeErr_2D);
  EXPECT_EQ(encode("A", opts(0, 0, 24), r), kEncodeErr_2D);
  EXPECT_EQ(encode("A", opts(0, 1, kAuto, 6), r), kEncodeErr_2D);
  EXPECT_EQ(checkDataMatrixSymbolSize_and_Data(nullptr, 3, opts(0), r), kEncodeErr_2D);
  for (int16_t scheme = -2; scheme <= 5; ++scheme) {
    if (scheme == -1) continue;
    SCOPED_TRACE(scheme);
    std::string big(8192, 'x');
    for (size_t i = 0; i < big.size(); ++i) big[i] = char(i * 37);
    EXPECT_EQ(encode(big, opts(scheme), r), kEncodeErr_2D);
  }
}

TEST(DataMatrixEncoding, C40EndWithOneValueAndOneCodewordLeftIsAscii) {
  // "AIMA": one triple (3 codewords with the latch), 'A' waits; fixed 12x12 has capacity 5,
  // so 10x10 (3) is too small... use the 8x18 rectangle? Both hold 5: one codeword left after
  // four written would need "AIMAB"-like data. With fixed 10x10 (capacity 3): too small.
  DMEncodeResult r;
  // 230, 2 codewords, then one waiting value with exactly one codeword left in 14x14 (8)?
  // Choose data giving 7 codewords before the end: latch + 3 triples = 7.
  ASSERT_EQ(encode("AIMAIMAIMB", opts(1, 0, 2), r), kNoErr);  // 14x14 holds 8
  ASSERT_EQ(r.codewords.size(), 8u);
  EXPECT_EQ(r.codewords.back(), 'B' + 1);
  EXPECT_EQ(r.lastEncodingMode, DMScheme::ASCII);
}

TEST(DataMatrixEncoding, C40EndWithTwoValuesAndTwoCodewordsLeftPadsWithShift1) {
  DMEncodeResult r;
  // latch + 1 triple = 3 codewords, "AB" waits; 12x12 holds 5: exactly two left.
  ASSERT_EQ(encode("AIMAB", opts(1, 0, 1), r), kNoErr);
  ASSERT_EQ(r.codewords.size(), 5u);
  int v = 1600 * 14 + 40 * 15 + 0 + 1;
  EXPECT_EQ(r.codewords[3], v >> 8);
  EXPECT_EQ(r.codewords[4], v & 0xFF);
}

TEST(DataMatrixEncoding, C40EndOtherwiseUnlatchesAndWritesAscii) {
  DMEncodeResult r;
  ASSERT_EQ(encode("AIMAB", opts(1, 0, 3), r), kNoErr);  // 16x16: plenty of room
  EXPECT_EQ(r.codewords, (std::vector<uint8_t>{230, 91, 11, 254, 'A' + 1, 'B' + 1}));
}

TEST(DataMatrixEncoding, C40TakesBackATripleThatSplitsACharacter) {
  // "AB" then small 'a' (Shift 3, value 1): the triple A, B, Shift 3 is written, value 1 waits.
  // Ending in ASCII must not leave the Shift 3 dangling: the triple is taken back.
  DMEncodeResult r;
  ASSERT_EQ(encode("ABa", opts(1, 0, 3), r), kNoErr);
  EXPECT_EQ(r.codewords, (std::vector<uint8_t>{230, 254, 'A' + 1, 'B' + 1, 'a' + 1}));
}

TEST(DataMatrixEncoding, EdifactUnlatchLeftOutWithoutRoom) {
  DMEncodeResult r;
  ASSERT_EQ(encode("ABCD", opts(4), r), kNoErr);
  EXPECT_EQ(r.codewords, (std::vector<uint8_t>{240, 4, 32, 196}));
  EXPECT_EQ(r.lastEncodingMode, DMScheme::EDIFACT);
  EXPECT_EQ(r.appliedSymbolSize, 1);  // 12x12: one codeword left, no unlatch
  // With room after the group the unlatch is written.
  ASSERT_EQ(encode("ABCD", opts(4, 0, 3), r), kNoErr);
  EXPECT_EQ(r.codewords, (std::vector<uint8_t>{240, 4, 32, 196, 124}));
}

TEST(DataMatrixEncoding, EdifactGroupOfTwoClosesWithUnlatchValue) {
  DMEncodeResult r;
  ASSERT_EQ(encode("ABCDEF", opts(4), r), kNoErr);
  // E=5, F=6, then 31 and a zero value.
  uint32_t bits = (5u << 18) | (6u << 12) | (31u << 6);
  EXPECT_EQ(r.codewords, (std::vector<uint8_t>{240, 4, 32, 196, uint8_t(bits >> 16),
                                               uint8_t(bits >> 8), uint8_t(bits)}));
}

TEST(DataMatrixEncoding, GS1LeadingFnc1GoesAheadOfTheLatch) {
  DMEncodeResult r;
  std::string d = "\xE8" "0101234567890128";
  ASSERT_EQ(encode(d, opts(5, 0, kAuto, kAuto, true), r), kNoErr);
  ASSERT_GE(r.codewords.size(), 3u);
  EXPECT_EQ(r.codewords[0], 232);
  EXPECT_EQ(r.codewords[1], 231);
  EXPECT_EQ(r.codewords[2], uint8_t((16 + (149 * 3) % 255 + 1) % 256));
}

TEST(DataMatrixEncoding, GS1Base256FieldEndsBeforeFnc1) {
  DMEncodeResult r;
  std::string d = "\xE8" "10ab\xE8" "21cd";
  ASSERT_EQ(encode(d, opts(5, 0, kAuto, kAuto, true), r), kNoErr);
  // 232, 231, len 4, 4 bytes, 232, 231, len 4, 4 bytes.
  ASSERT_EQ(r.codewords.size(), 14u);
  EXPECT_EQ(r.codewords[0], 232);
  EXPECT_EQ(r.codewords[1], 231);
  EXPECT_EQ(r.codewords[7], 232);
  EXPECT_EQ(r.codewords[8], 231);
}

TEST(DataMatrixEncoding, AutomaticBase256FieldEndsWhereDigitsBegin) {
  // Binary bytes, then digits: the look-ahead leaves Base 256 for ASCII digit pairs, which
  // need no latch after the field.
  DMEncodeResult r;
  std::string d = "\x80\x81\x82\x83\x84" "12345678";
  ASSERT_EQ(encode(d, opts(kAuto), r), kNoErr);
  ASSERT_EQ(r.codewords.size(), 11u);
  EXPECT_EQ(r.codewords[0], 231);
  EXPECT_EQ(r.codewords[1], uint8_t((5 + (149 * 2) % 255 + 1) % 256));
  EXPECT_EQ(std::vector<uint8_t>(r.codewords.begin() + 7, r.codewords.end()),
            (std::vector<uint8_t>{142, 164, 186, 208}));
  EXPECT_EQ(r.lastEncodingMode, DMScheme::ASCII);
}

struct LookAheadCase {
  const char* name;
  std::string data;
  DMScheme current;
  DMScheme expected;
};

class DataMatrixLookAhead : public testing::TestWithParam<LookAheadCase> {};

TEST_P(DataMatrixLookAhead, ChoosesScheme) {
  const LookAheadCase& c = GetParam();
  std::vector<uint8_t> d = bytes(c.data);
  EXPECT_EQ(lookAheadProof(d.data(), int64_t(d.size()), 0, c.current), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataMatrixLookAhead,
    testing::Values(
        LookAheadCase{"EndOfDataIsCurrent", "", DMScheme::Text, DMScheme::Text},
        LookAheadCase{"ShortRemainderByEndRule", "AB", DMScheme::ASCII, DMScheme::ASCII},
        LookAheadCase{"CapitalsGiveC40", "ABCDEFGHIJ", DMScheme::ASCII, DMScheme::C40},
        LookAheadCase{"SmallLettersGiveText", "abcdefghij", DMScheme::ASCII, DMScheme::Text},
        LookAheadCase{"TerminatorBreaksTieForX12", "ABCDEFGHIJKLMNOPQRST>", DMScheme::ASCII,
                      DMScheme::X12},
        LookAheadCase{"TieWithoutTerminatorGivesC40", "ABCDEFGHIJKLMNOPQRSTU", DMScheme::ASCII,
                      DMScheme::C40},
        LookAheadCase{"DigitsStayAscii", "1234567890", DMScheme::ASCII, DMScheme::ASCII},
        LookAheadCase{"BinaryGivesBase256", "\x80\x81\x82\x83\x84\x85", DMScheme::ASCII,
                      DMScheme::Base256},
        LookAheadCase{"PunctuationGivesEdifact", "A.B.C.D.E.F.G.H.", DMScheme::ASCII,
                      DMScheme::EDIFACT}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DataMatrixTables, SymbolAttributesAreConsistent) {
  for (int r = 0; r < kSymbolSizeCount_DataMatrix; ++r) {
    const ECC200Attr& a = ECC200_SymbolAttr[r];
    SCOPED_TRACE(testing::Message() << a.symbolRows << "x" << a.symbolCols);
    EXPECT_EQ(a.symbolRows, a.regionsVert * (a.regionRows + 2));
    EXPECT_EQ(a.symbolCols, a.regionsHorz * (a.regionCols + 2));
    EXPECT_EQ(a.mappingRows, a.regionsVert * a.regionRows);
    EXPECT_EQ(a.mappingCols, a.regionsHorz * a.regionCols);
    EXPECT_EQ((a.mappingRows * a.mappingCols) / 8, a.dataCodewords + a.eccCodewords);
    EXPECT_EQ(a.eccPerBlock * a.blocks, a.eccCodewords);
    int lastBlocks = r == 23 ? 2 : 0;  // 144x144: the last two blocks hold one codeword less
    EXPECT_EQ(a.dataPerBlock * a.blocks - lastBlocks, a.dataCodewords);
  }
}

}  // namespace
}  // namespace quox
