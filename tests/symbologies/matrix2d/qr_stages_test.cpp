// QR Code stages one by one: mode marking, segment writers, split and version
// choice, error correction, penalties, format and version information.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "symbologies/matrix2d/qr_matrix.h"

namespace quox::qr {
namespace {

const uint8_t* stageBytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

std::string marksOf(const std::string& data, int version, bool kanji = false) {
  std::vector<uint8_t> marks(data.size(), 255);
  getMixedDataMode(stageBytes(data), marks.data(), data.size(), version, kanji);
  std::string out;
  for (uint8_t m : marks) out.push_back(m == kMarkNumeric ? 'N' : m == kMarkAlpha ? 'A' : m == kMarkByte ? 'B' : 'K');
  return out;
}

TEST(QRModeMarking, SplitsRunsWhereTheyCostFewerBits) {
  struct Case {
    std::string data;
    int version;
    std::string marks;
  };
  const std::vector<Case> cases = {
      {"A1234567", 1, "ANNNNNNN"},          // 38 bits numeric against 39 alphanumeric
      {"abc12345678def", 1, "BBBNNNNNNNNBBB"},  // 41 + 4 + 8 = 53 < 64
      {"abc123def", 1, "BBBBBBBBB"},        // 36 is not less than 24
      {"0123456789012345", 1, "NNNNNNNNNNNNNNNN"},
      {"12ab", 0, "BBBB"},                  // no version: the digits are absorbed
      {"HELLO WORLD", 1, "AAAAAAAAAAA"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data);
    EXPECT_EQ(marksOf(c.data, c.version), c.marks);
  }
}

TEST(QRModeMarking, KanjiPairsOnlyWithKanjiEnabled) {
  const std::string data = "AB\x93\x5F" "12";
  EXPECT_EQ(marksOf(data, 1, true), "AAKKNN");
  // Without kanji the pair is two bytes, and the letters are absorbed into them.
  EXPECT_EQ(marksOf(data, 1, false), "BBBBBB");
}

TEST(QRSegmentWriters, PackAsIsoIec18004Clause7_4) {
  BitString bits;
  ASSERT_TRUE(setDigitData(stageBytes("01234567"), bits, 8));
  EXPECT_EQ(bits, "000000110001010110011000011");  // 012 345 67
  bits.clear();
  ASSERT_TRUE(setAlphaDigitData(stageBytes("AC-42"), bits, 5));
  EXPECT_EQ(bits, "00111001110" "11100111001" "000010");
  bits.clear();
  ASSERT_TRUE(setKanjiData(stageBytes("\x93\x5F\xE4\xAA"), bits, 4));
  EXPECT_EQ(bits, "01101100111111101010101010");
  bits.clear();
  EXPECT_FALSE(setKanjiData(stageBytes("\x81\x20"), bits, 2));
}

TEST(QRSegmentWriters, Gs1ByteSegmentCarriesFnc1AsGsAndOnePercentPerPair) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a%b", "a\x1D" "b"}, {"a%%b", "a%b"}, {"a%%%b", "a%\x1D" "b"}, {"%%%%", "%%"}};
  for (const auto& [in, out] : cases) {
    SCOPED_TRACE(in);
    const auto seg = gs1ByteSegment(stageBytes(in), in.size());
    EXPECT_EQ(std::string(seg.begin(), seg.end()), out);
  }
}

TEST(QRStructuredAppend, HeaderHoldsIndexCountAndMessageParity) {
  EXPECT_EQ(qrMessageParity(stageBytes("AB"), 2), 3);
  BitString bits;
  setLinkHeader(bits, 2, 5, 3);
  EXPECT_EQ(bits, "0011" "00100100" "00000011");
}

TEST(QRStructuredAppend, SplitSharesBytesAndKeepsPairsTogether) {
  struct Case {
    std::string data;
    int count;
    short mode;
    bool gs1;
    std::vector<size_t> sizes;
  };
  const std::string kanji3 = "\x93\x5F\xE4\xAA\x88\x9F";
  const std::vector<Case> cases = {
      {std::string(17, 'x'), 16, kExecByte, false, {2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {"12345", 8, kExecNumeric, false, {1, 1, 1, 1, 1}},
      {kanji3, 4, kExecMixedKanji, false, {2, 2, 2}},
      {"a%%b", 2, kExecMixed, true, {3, 1}},
      {"ab%%c", 2, kExecMixed, true, {4, 1}},  // "%%" stays whole
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data);
    const auto parts = splitQRMessage(stageBytes(c.data), c.data.size(), c.count, c.mode, c.gs1);
    std::vector<size_t> sizes;
    for (const auto& p : parts) sizes.push_back(p.size());
    EXPECT_EQ(sizes, c.sizes);
  }
}

QRCheckOptions checkOpts(short exec, short links = -1, short version = -2, short level = 1) {
  QRCheckOptions o;
  o.execMode = exec;
  o.linkCount = links;
  o.versionModel2 = version;
  o.errorLevel = level;
  return o;
}

TEST(QRVersionChoice, RefusesWhatCannotBeEncoded) {
  struct Case {
    const char* name;
    std::string data;
    QRCheckOptions o;
  };
  const std::vector<Case> cases = {
      {"empty", "", checkOpts(kExecMixed)},
      {"letter in numeric mode", "12A", checkOpts(kExecNumeric)},
      {"lower case in alphanumeric mode", "ab", checkOpts(kExecAlpha)},
      {"odd kanji length", "\x93\x5F\xE4", checkOpts(kExecKanji)},
      {"pair outside the kanji ranges", "\x81\x20", checkOpts(kExecKanji)},
      {"link count 0", "123", checkOpts(kExecMixed, 0)},
      {"link count 17", "123", checkOpts(kExecMixed, 17)},
      {"fixed version too small", std::string(20, 'a'), checkOpts(kExecByte, 1, 0)},
      {"version out of range", "1", checkOpts(kExecMixed, 1, 40)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QRCheckResult r;
    EXPECT_FALSE(checkQRVersion_and_Data(stageBytes(c.data), c.data.size(), c.o, r));
  }
}

TEST(QRVersionChoice, TooLongEvenForSixteenSymbolsGivesSixteen) {
  const std::string data(16 * 2953 + 1, 'a');
  QRCheckResult r;
  EXPECT_FALSE(checkQRVersion_and_Data(stageBytes(data), data.size(), checkOpts(kExecByte, -1, -2, 0), r));
  EXPECT_EQ(r.appliedLinkCount, 16);
}

TEST(QRVersionChoice, EverySymbolTakesTheLargestVersionOfTheParts) {
  // Two parts: 30 digits (version 1 would do) and 30 letters of byte data.
  const std::string data = std::string(30, '1') + std::string(30, 'a');
  QRCheckResult r;
  ASSERT_TRUE(checkQRVersion_and_Data(stageBytes(data), data.size(), checkOpts(kExecMixed, 2), r));
  ASSERT_EQ(r.parts.size(), 2u);
  EXPECT_EQ(r.appliedVersion, 3);  // 30 bytes with the 20-bit header need 3-M
  EXPECT_EQ(r.used, 30);
  EXPECT_EQ(r.capacity, getInputCapaData(r.parts[1].data(), 30, {kModel2, 1, kExecMixed, 0}, 3, true));
}

TEST(QRVersionChoice, FixedLinkCountShrinksToTheBytesThereAre) {
  QRCheckResult r;
  ASSERT_TRUE(checkQRVersion_and_Data(stageBytes("12345"), 5, checkOpts(kExecMixed, 8), r));
  EXPECT_EQ(r.appliedLinkCount, 5);
  EXPECT_EQ(r.appliedVersion, 1);
}

TEST(QRVersionChoice, Model1CountsItsShortFirstCodewordWithGs1Too) {
  // Model 1 version 1-M: 16 data codewords, the first of 4 bits: 124 bits.
  EXPECT_EQ(qrDataCapacityBits(kModel1, 1, 1), 124);
  // GS1 (4 bits) + numeric header (4 + 10) leaves 106 bits: 31 digits, not 32.
  const QRStreamOptions so{kModel1, 1, kExecNumeric, 1};
  EXPECT_EQ(getInputCapaData(stageBytes("1"), 1, so, 1, false), 31);
  QRCheckOptions o = checkOpts(kExecNumeric, 1, -2, 1);
  o.type = kModel1;
  o.versionModel1 = 0;
  o.GS1QR_f = 1;
  QRCheckResult r;
  const std::string d31(31, '1'), d32(32, '1');
  EXPECT_TRUE(checkQRVersion_and_Data(stageBytes(d31), 31, o, r));
  EXPECT_FALSE(checkQRVersion_and_Data(stageBytes(d32), 32, o, r));
}

TEST(QRErrorCorrection, IsoIec18004AnnexIExample) {
  // "01234567" at 1-M.
  BitString bits;
  ASSERT_EQ(buildQRPartBits(stageBytes("01234567"), 8, {kModel2, 1, kExecNumeric, 0}, 1, 0, 1, 0, bits), kNoErr);
  ASSERT_EQ(closeQRBitString(bits, kModel2, 1, 1), kNoErr);
  std::vector<uint8_t> data;
  ASSERT_EQ(convertBitBufferToByteCode(bits, data, kModel2, 1, 1), kNoErr);
  const std::vector<uint8_t> expectedData = {0x10, 0x20, 0x0C, 0x56, 0x61, 0x80, 0xEC, 0x11,
                                             0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11};
  EXPECT_EQ(data, expectedData);
  std::vector<uint8_t> all = expectedData;
  for (uint8_t ec : {0xA5, 0x24, 0xD4, 0xC1, 0xED, 0x36, 0xC7, 0x87, 0x2C, 0x55}) all.push_back(ec);
  EXPECT_EQ(qrSymbolCodewords(data, kModel2, 1, 1), all);
}

TEST(QRErrorCorrection, InterleavesBlocksOfUnequalLength) {
  // 5-Q: two blocks of 15 and two of 16 data codewords, 18 check words each.
  std::vector<uint8_t> data(62);
  for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i);
  const auto cw = qrSymbolCodewords(data, kModel2, 5, 2);
  ASSERT_EQ(cw.size(), 134u);
  EXPECT_EQ(std::vector<uint8_t>(cw.begin(), cw.begin() + 5), (std::vector<uint8_t>{0, 15, 30, 46, 1}));
  EXPECT_EQ(cw[60], 45);  // the last column holds only the longer blocks
  EXPECT_EQ(cw[61], 61);
}

TEST(QRErrorCorrection, BlockTableTotalsMatchTheSymbolSizes) {
  const int totals[40] = {26,   44,   70,   100,  134,  172,  196,  242,  292,  346,  404,  466,  532,  581,
                          655,  733,  815,  901,  991,  1085, 1156, 1258, 1364, 1474, 1588, 1706, 1828, 1921,
                          2051, 2185, 2323, 2465, 2611, 2761, 2876, 3034, 3196, 3362, 3532, 3706};
  for (int v = 1; v <= 40; ++v)
    for (int l = 0; l < 4; ++l) {
      SCOPED_TRACE(v * 10 + l);
      EXPECT_EQ(qrTotalCodewords(kModel2, v, l), totals[v - 1]);
      const RSBlockInfo& b = RS_BlockInfo2[v - 1][l];
      if (b.b2) {
        EXPECT_EQ(b.t2 - b.d2, b.t1 - b.d1);
      }
    }
}

TEST(QRFormatInformation, MatchesIsoIec18004WorkedExamples) {
  EXPECT_EQ(qrFormatBits(kModel2, 1, 5), 0x40CEu);  // M, mask 101: 100000011001110
  EXPECT_EQ(qrVersionBits(7), 0x07C94u);
  EXPECT_EQ(qrFormatBits(kModel1, 1, 0), 0x2825u);  // all-zero data under the Model 1 mask
}

TEST(QRMatrixPatterns, AlignmentAndVersionInformationByVersion) {
  const QRMatrix v1 = qrFunctionPatterns(kModel2, 1);
  for (const auto& m : v1.m) EXPECT_NE(m.kind, QRModuleKind::Alignment);
  const QRMatrix v2 = qrFunctionPatterns(kModel2, 2);
  EXPECT_EQ(v2.at(18, 18).kind, QRModuleKind::Alignment);
  EXPECT_TRUE(v2.dark(18, 18));
  EXPECT_FALSE(v2.dark(17, 18));
  const QRMatrix v7 = qrFunctionPatterns(kModel2, 7);
  const uint32_t bits = 0x07C94;
  for (int k = 0; k < 18; ++k) {
    EXPECT_EQ(v7.dark(v7.n - 11 + k % 3, k / 3), bool((bits >> k) & 1)) << k;
    EXPECT_EQ(v7.dark(k / 3, v7.n - 11 + k % 3), bool((bits >> k) & 1)) << k;
  }
}

// ISO/IEC 18004 6.3.5: the timing patterns run from the separator of one finder to the
// other, starting and ending dark; (6, 8) and (8, 6) sit inside the reserved format area
// yet belong to them. Checked on finished (masked) symbols, every version of both models.
TEST(QRMatrixPatterns, TimingPatternsAlternateFromTheirFirstDarkModule) {
  for (short model : {kModel1, kModel2}) {
    const int maxVersion = model == kModel1 ? kMaxVersionModel1 : kMaxVersionModel2;
    for (int v = 1; v <= maxVersion; ++v) {
      SCOPED_TRACE("model " + std::to_string(model == kModel1 ? 1 : 2) + " version " + std::to_string(v));
      QRSymbolOptions o;
      o.type = model;
      o.appliedMode = kExecNumeric;
      QRSymbol sym;
      ASSERT_EQ(formQRSymbol(std::vector<uint8_t>{'1', '2', '3'}, o, v, 0, 1, 0, sym), kNoErr);
      const int n = sym.grid.width();
      EXPECT_TRUE(sym.grid.get(8, 6)) << "(row 6, column 8)";
      EXPECT_TRUE(sym.grid.get(6, 8)) << "(row 8, column 6)";
      for (int i = 8; i < n - 8; ++i) {
        EXPECT_EQ(sym.grid.get(i, 6), i % 2 == 0) << "row 6, column " << i;
        EXPECT_EQ(sym.grid.get(6, i), i % 2 == 0) << "column 6, row " << i;
      }
    }
  }
}

std::vector<bool> line(const std::string& s) {
  std::vector<bool> v;
  for (char c : s) v.push_back(c == '1');
  return v;
}

TEST(QRMaskPenalty, FinderLikePatternsCountOnceAndSkipTheFinders) {
  struct Case {
    std::string modules;
    std::string finder;  // '1' where the module belongs to a finder pattern
    long penalty;
  };
  const std::vector<Case> cases = {
      {"000010111010000", "", 40},       // light on both sides: once
      {"10111010000", "", 40},           // the light before the line counts
      {"0000101110100", "", 40},         // light before, one after
      {"0000000010111010", "", 40},      // the light after the line counts
      {"1011101", "1111111", 0},         // a finder pattern itself
      {"1011101000000000", "1111111000000000", 0},
      {"11011101100", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.modules);
    std::vector<bool> f = line(c.finder);
    f.resize(c.modules.size(), false);
    EXPECT_EQ(qrFinderLikeInLine(line(c.modules), f), c.penalty);
  }
}

TEST(QRMaskPenalty, RunsBlocksAndDarkShare) {
  QRMatrix mx(21);
  // All light: every row and column one run of 21, 400 blocks, 0 % dark.
  EXPECT_EQ(qrPenaltyRuns(mx), 42 * (3 + 16));
  EXPECT_EQ(qrPenaltyBlocks(mx), 400 * 3);
  EXPECT_EQ(qrPenaltyDarkShare(mx), 90);
  for (int r = 0; r < 21; ++r)
    for (int c = 0; c < 21; ++c)
      if ((r + c) % 2) mx.at(r, c).value = kModuleDark;
  EXPECT_EQ(qrPenaltyRuns(mx), 0);
  EXPECT_EQ(qrPenaltyBlocks(mx), 0);
  EXPECT_EQ(qrPenaltyDarkShare(mx), 0);  // 220 of 441: 49.9 %
}

TEST(QRGs1Text, OneElementStringPerLine) {
  EXPECT_EQ(insertCR_beforeAI("(01)04901234567894(17)060721", '('), "(01)04901234567894\r(17)060721");
  EXPECT_EQ(insertCR_beforeAI("01 04901234567894 17 060721", ' '), "01 04901234567894\r17 060721");
  EXPECT_EQ(insertCR_beforeAI("01|04901234567894|17|060721", '|'), "01|04901234567894\r|17|060721");
  EXPECT_EQ(insertCR_beforeAI("0104901234567894", '('), "0104901234567894");
}

}  // namespace
}  // namespace quox::qr

namespace quox::qr {
namespace {

TEST(QRFormatInformation, DegreeOfABitPolynomial) {
  EXPECT_EQ(getFxDimMax(0), -1);
  EXPECT_EQ(getFxDimMax(1), 0);
  EXPECT_EQ(getFxDimMax(0x537), 10);
  EXPECT_EQ(getFxDimMax(0x3FFFF), 17);
  EXPECT_EQ(getFxDimMax(0x40000), -1);  // bits above 17 are ignored
  EXPECT_EQ(bchRemainder(0x7000, 0x1F25), 0x0C94u);  // version 7 (ISO/IEC 18004 annex D)
}

}  // namespace
}  // namespace quox::qr

namespace quox::qr {
namespace {

TEST(QRVersionChoice, NoCheckPassesThatTheLayoutRefuses) {
  // Mixed content near the capacity limits, in one to four symbols, both models,
  // GS1 or not: whatever the check accepts, every part encodes.
  uint32_t seed = 12345;
  auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
  const std::string alphabet = "0123456789ABCDEFGHIJ abcdefghij%$:/";
  int passed = 0;
  for (int round = 0; round < 300; ++round) {
    QRCheckOptions o;
    o.type = next() % 4 == 0 ? kModel1 : kModel2;
    o.errorLevel = short(next() % 4);
    o.execMode = next() % 3 == 0 ? kExecByte : kExecMixed;
    o.linkCount = short(1 + next() % 4);
    o.GS1QR_f = short(next() % 2);
    const int version = 1 + int(next() % (o.type == kModel1 ? 14 : 12));
    (o.type == kModel1 ? o.versionModel1 : o.versionModel2) = short(version - 1);
    const size_t target = size_t(qrDataCodewords(o.type, version, o.errorLevel)) * o.linkCount * (40 + next() % 80) / 100;
    std::string msg;
    for (size_t i = 0; i < target; ++i) msg.push_back(alphabet[next() % alphabet.size()]);
    QRCheckResult r;
    if (!checkQRVersion_and_Data(reinterpret_cast<const uint8_t*>(msg.data()), msg.size(), o, r)) continue;
    ++passed;
    std::vector<QRSymbol> syms;
    EXPECT_EQ(formQR(reinterpret_cast<const uint8_t*>(msg.data()), msg.size(), r,
                     {o.type, o.errorLevel, r.appliedMode, o.GS1QR_f, 3}, syms),
              kNoErr)
        << round;
  }
  EXPECT_GT(passed, 100);
}

}  // namespace
}  // namespace quox::qr
