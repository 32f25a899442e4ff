// Data Matrix symbol: padding, error correction, placement, and read-back through zxing-cpp.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/reed_solomon.h"
#include "symbologies/matrix2d/dm_encode.h"
#include "symbologies/matrix2d/dm_symbol.h"
#include "symbologies/matrix2d/dm_tables.h"
#include "tests/support/symbol_reader.h"
#include "tests/symbologies/matrix2d/dm_pdf417_test_util.h"

namespace quox {
namespace {

constexpr int16_t kAuto = kAutomatic_DataMatrix;

TEST(DataMatrixPadding, SingleFreeCodewordAfterC40IsUnlatch) {
  std::vector<uint8_t> data(17, 100);
  EXPECT_EQ(padCodewords_DataMatrix(data, DMScheme::C40, 18).back(), 254);
  EXPECT_EQ(padCodewords_DataMatrix(data, DMScheme::ASCII, 18).back(), 129);
}

TEST(DataMatrixPadding, LaterPadsAreRandomisedByPosition) {
  // Position 3: r = 149*3 mod 253 + 1 = 195, 129 + 195 - 254 = 70.
  EXPECT_EQ(padCodewords_DataMatrix({66}, DMScheme::ASCII, 3), (std::vector<uint8_t>{66, 129, 70}));
}

TEST(DataMatrixPadding, EdifactWithTwoFreeCodewordsGetsOnlyPads) {
  EXPECT_EQ(padCodewords_DataMatrix({240, 4, 32, 196}, DMScheme::EDIFACT, 6),
            (std::vector<uint8_t>{240, 4, 32, 196, 129, uint8_t(129 + (149 * 6) % 253 + 1 - 254)}));
  EXPECT_EQ(padCodewords_DataMatrix({240, 4, 32, 196}, DMScheme::EDIFACT, 8)[4], 124);
}

TEST(DataMatrixErrorCorrection, MatchesIsoExample123456) {
  // ISO/IEC 16022 annex O: "123456" in 10x10.
  EXPECT_EQ(addErrorCorrection_DataMatrix({142, 164, 186}, 0),
            (std::vector<uint8_t>{142, 164, 186, 114, 25, 5, 88, 102}));
}

TEST(DataMatrixErrorCorrection, InterleavesBlocksOf144Square) {
  std::vector<uint8_t> data(1558);
  for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 7 + 3);
  std::vector<uint8_t> all = addErrorCorrection_DataMatrix(data, 23);
  ASSERT_EQ(all.size(), 1558u + 620u);
  EXPECT_TRUE(std::equal(data.begin(), data.end(), all.begin()));
}

// Every size: each block, read out of the interleaved stream (its data words every `blocks`
// words, then its check words), is a Reed-Solomon codeword, its polynomial zero at a^1..a^n.
TEST(DataMatrixErrorCorrection, EveryInterleavedBlockOfEverySizeVanishesAtItsRoots) {
  const GF256 gf(0x12D);
  for (int row = 0; row < kSymbolSizeCount_DataMatrix; ++row) {
    const ECC200Attr& a = ECC200_SymbolAttr[row];
    SCOPED_TRACE(testing::Message() << a.symbolRows << "x" << a.symbolCols);
    std::vector<uint8_t> data(size_t(a.dataCodewords));
    for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i % 9 == 4 ? 0 : i * 151 + 17);
    const std::vector<uint8_t> all = addErrorCorrection_DataMatrix(data, row);
    ASSERT_EQ(all.size(), size_t(a.dataCodewords + a.eccCodewords));
    for (int b = 0; b < a.blocks; ++b) {
      std::vector<uint8_t> block;
      for (int i = b; i < a.dataCodewords; i += a.blocks) block.push_back(all[size_t(i)]);
      const size_t count = block.size();
      for (int j = 0; j < a.eccPerBlock; ++j) block.push_back(all[(count + size_t(j)) * size_t(a.blocks) + size_t(b)]);
      for (int r = 1; r <= a.eccPerBlock; ++r) {
        uint8_t v = 0;
        for (uint8_t c : block) v = uint8_t(gf.mul(v, gf.exp(r)) ^ c);
        ASSERT_EQ(v, 0) << "block " << b << ", root " << r;
      }
    }
  }
}

TEST(DataMatrixPlacement, TwelveSquareSetsLowerRightCorner) {
  std::vector<int> map = placementMap_DataMatrix(10, 10);
  ASSERT_EQ(map.size(), 100u);
  EXPECT_EQ(map[99], 1);
  EXPECT_EQ(map[88], 1);
  EXPECT_EQ(map[89], 0);
  EXPECT_EQ(map[98], 0);
}

TEST(DataMatrixPlacement, EveryBitOfEveryCodewordIsPlacedOnce) {
  for (int row = 0; row < kSymbolSizeCount_DataMatrix; ++row) {
    const ECC200Attr& a = ECC200_SymbolAttr[row];
    SCOPED_TRACE(testing::Message() << a.symbolRows << "x" << a.symbolCols);
    std::vector<int> map = placementMap_DataMatrix(a.mappingRows, a.mappingCols);
    int total = a.dataCodewords + a.eccCodewords;
    std::vector<int> seen(size_t(total) * 8, 0);
    for (int cell : map)
      if (cell >= 10) {
        int chr = cell / 10, bit = cell % 10;
        ASSERT_LE(chr, total);
        ++seen[size_t(chr - 1) * 8 + bit - 1];
      }
    for (int s : seen) ASSERT_EQ(s, 1);
  }
}

// Every size, made twice with different data: each data module carries its codeword's bit
// as the placement map names it, and every other module is the size's finder, timing or
// fixed corner module (the second symbol of a size is made from what the first worked out).
TEST(DataMatrixSymbol, EveryModuleFollowsThePlacementMapInEverySize) {
  for (int row = 0; row < kSymbolSizeCount_DataMatrix; ++row) {
    const ECC200Attr& a = ECC200_SymbolAttr[row];
    const std::vector<int> map = placementMap_DataMatrix(a.mappingRows, a.mappingCols);
    const int h = a.regionRows + 2, w = a.regionCols + 2;
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(testing::Message() << a.symbolRows << "x" << a.symbolCols << ", round " << round);
      std::vector<uint8_t> data(size_t(a.dataCodewords));
      for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * (round ? 29 : 101) + 7);
      const std::vector<uint8_t> all = addErrorCorrection_DataMatrix(data, row);
      DMSymbol symbol;
      ASSERT_EQ(makeSymbol_DataMatrix(data, DMScheme::ASCII, int16_t(row), symbol), kNoErr);
      ASSERT_EQ(symbol.modules.width(), a.symbolCols);
      ASSERT_EQ(symbol.modules.height(), a.symbolRows);
      for (int y = 0; y < a.symbolRows; ++y)
        for (int x = 0; x < a.symbolCols; ++x) {
          const int ly = y % h, lx = x % w;
          bool dark = false, fixed = true;
          if (lx == 0 || ly == h - 1) dark = true;
          else if (ly == 0) dark = lx % 2 == 0;
          else if (lx == w - 1) dark = ly % 2 == 1;
          else {
            const int cell = map[size_t((y / h) * a.regionRows + ly - 1) * a.mappingCols + (x / w) * a.regionCols + lx - 1];
            fixed = cell < 10;
            dark = cell == 1 || (cell >= 10 && ((all[size_t(cell / 10 - 1)] >> (8 - cell % 10)) & 1));
          }
          ASSERT_EQ(symbol.modules.get(x, y), dark) << "module " << x << ", " << y;
          ASSERT_EQ(symbol.fixed.get(x, y), fixed) << "module " << x << ", " << y;
        }
    }
  }
}

TEST(DataMatrixSymbol, TenSquareHasFinderAndTiming) {
  DMSymbol s;
  ASSERT_EQ(makeSymbol_DataMatrix({142, 164, 186}, DMScheme::ASCII, 0, s), kNoErr);
  ASSERT_EQ(s.modules.width(), 10);
  for (int i = 0; i < 10; ++i) {
    EXPECT_TRUE(s.modules.get(0, i)) << "left finder " << i;
    EXPECT_TRUE(s.modules.get(i, 9)) << "bottom finder " << i;
    EXPECT_EQ(s.modules.get(i, 0), i % 2 == 0) << "top timing " << i;
    EXPECT_EQ(s.modules.get(9, i), i % 2 == 1) << "right timing " << i;
    EXPECT_TRUE(s.fixed.get(0, i));
  }
  EXPECT_FALSE(s.fixed.get(4, 4));
}

TEST(DataMatrixSymbol, RefusesUnknownSizeOrTooManyCodewords) {
  DMSymbol s;
  EXPECT_EQ(makeSymbol_DataMatrix({1}, DMScheme::ASCII, 30, s), kEncodeErr_2D);
  EXPECT_EQ(makeSymbol_DataMatrix({1}, DMScheme::ASCII, -1, s), kEncodeErr_2D);
  EXPECT_EQ(makeSymbol_DataMatrix({1, 2, 3, 4}, DMScheme::ASCII, 0, s), kEncodeErr_2D);
}

// ---- read-back ---------------------------------------------------------------------------

struct ReadBack {
  std::string text;
  std::string symbologyId;
  std::string grid;
};

ReadBack encodeAndRead(const std::string& data, const DMEncodeOptions& o, int16_t* size = nullptr) {
  DMEncodeResult r;
  std::vector<uint8_t> d(data.begin(), data.end());
  if (checkDataMatrixSymbolSize_and_Data(d.data(), d.size(), o, r) != kNoErr) return {"<no fit>", "", ""};
  if (size) *size = r.appliedSymbolSize;
  DMSymbol s;
  if (makeSymbol_DataMatrix(r.codewords, r.lastEncodingMode, r.appliedSymbolSize, s) != kNoErr)
    return {"<no symbol>", "", ""};
  auto results = test::readWithZXing(test::renderModules(s.modules, 4, 4));
  for (const auto& res : results)
    if (res.format == "DataMatrix") return {res.text, res.symbologyId, s.modules.toString()};
  return {"<unread>", "", s.modules.toString()};
}

TEST(DataMatrixReadBack, EverySizeSquareAndRectangleReads) {
  for (int row = 0; row < kSymbolSizeCount_DataMatrix; ++row) {
    const ECC200Attr& a = ECC200_SymbolAttr[row];
    SCOPED_TRACE(testing::Message() << a.symbolRows << "x" << a.symbolCols);
    DMEncodeOptions o;
    o.encodingScheme = 0;
    o.symbolShape = row < 24 ? 0 : 1;
    (row < 24 ? o.squareSymbolSize : o.rectSymbolSize) = int16_t(row < 24 ? row : row - 24);
    // Mixed letters and digits filling the symbol up to its last codeword or so.
    std::string data;
    for (int i = 0; int(data.size()) < a.dataCodewords - 1; ++i) data += char('A' + i % 26);
    int16_t size = -1;
    ReadBack rb = encodeAndRead(data, o, &size);
    EXPECT_EQ(size, row);
    EXPECT_EQ(rb.text, data) << rb.grid;
  }
}

struct SchemeCase {
  const char* name;
  std::string data;
  int16_t scheme;
};

class DataMatrixSchemeReadBack : public testing::TestWithParam<SchemeCase> {};

TEST_P(DataMatrixSchemeReadBack, ReadsBackInSquareAndRectangle) {
  const SchemeCase& c = GetParam();
  for (int16_t shape : {int16_t(0), int16_t(1)}) {
    SCOPED_TRACE(shape);
    DMEncodeOptions o;
    o.encodingScheme = c.scheme;
    o.symbolShape = shape;
    ReadBack rb = encodeAndRead(c.data, o);
    if (shape == 1 && rb.text == "<no fit>") continue;  // rectangles hold 49 codewords at most
    EXPECT_EQ(rb.text, test::latin1ToUtf8(c.data)) << rb.grid;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Schemes, DataMatrixSchemeReadBack,
    testing::Values(
        SchemeCase{"AsciiMixed", "Hello, World! 0123456789 \xE9t\xE9", 0},
        SchemeCase{"C40Capitals", "ABCDEFGHIJ 0123456789 ab,.\xC4", 1},
        SchemeCase{"C40OddEnd", "AIMAB", 1},
        SchemeCase{"C40SplitCharacterAtEnd", "ABa", 1},
        SchemeCase{"TextSmall", "the quick brown fox 42 JUMPS", 2},
        SchemeCase{"X12WithBreaks", "ABC*DEF>123\rXYZ-abc 99", 3},
        SchemeCase{"X12OddEnd", "AB*", 3},
        SchemeCase{"EdifactExact", "ABCD", 4},
        SchemeCase{"EdifactMixed", "ABC.DEF/123:XYZ abc DEFGHIJK", 4},
        SchemeCase{"EdifactOneLeft", "ABCDE", 4},
        SchemeCase{"EdifactTwoLeft", "ABCDEF", 4},
        SchemeCase{"Base256Binary", std::string("\x01\x80\xFF\x00 binary", 11), 5},
        SchemeCase{"AutoSample", "A1B2C3D4E5F6G7H8I9J0K1L2", kAuto},
        SchemeCase{"AutoText", "lowercase text with some words and numbers 2024", kAuto},
        SchemeCase{"AutoX12", "ABCDEFGHIJKLMNOPQRST>ABC*", kAuto},
        SchemeCase{"AutoEdifact", "A.B.C.D.E.F.G.H.", kAuto},
        SchemeCase{"AutoBinary", std::string("\x80\x81\x82\x83\x84" "12345678\x90\x91\x92", 16), kAuto},
        SchemeCase{"AutoMixed", "Order #1234: 5x WIDGET-A (blue), ship to 10115 Berlin", kAuto}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DataMatrixReadBack, EdifactAbcdIsReadWithoutTrailingBrace) {
  DMEncodeOptions o;
  o.encodingScheme = 4;
  EXPECT_EQ(encodeAndRead("ABCD", o).text, "ABCD");
}

TEST(DataMatrixReadBack, GS1DataReadsWithFnc1InEveryScheme) {
  // FNC1, AI 01 GTIN, FNC1 after nothing (fixed length), AI 10 batch, FNC1, AI 21 serial.
  std::string data = "\xE8" "0104901234567894" "10ABC123" "\xE8" "21XYZ";
  for (int16_t scheme = -2; scheme <= 5; ++scheme) {
    if (scheme == -1) continue;
    SCOPED_TRACE(scheme);
    DMEncodeOptions o;
    o.GS1DataMatrix_f = true;
    o.encodingScheme = scheme;
    ReadBack rb = encodeAndRead(data, o);
    EXPECT_EQ(rb.symbologyId, "]d2") << rb.grid;
    EXPECT_EQ(rb.text, "0104901234567894" "10ABC123" "\x1D" "21XYZ") << rb.grid;
  }
}

}  // namespace
}  // namespace quox
