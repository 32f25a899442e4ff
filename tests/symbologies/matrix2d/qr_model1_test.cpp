// QR Code Model 1 (JIS X 0510:1999): no reader decodes it here, so its matrix is
// checked against the model's rules and small examples worked out by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "symbologies/matrix2d/qr_matrix.h"

namespace quox::qr {
namespace {

int dataModules(const QRMatrix& mx) {
  int count = 0;
  for (int r = 0; r < mx.n; ++r)
    for (int c = 0; c < mx.n; ++c) count += !mx.function(r, c);
  return count;
}

TEST(QRModel1Matrix, DataModulesHoldEveryCodewordLessTheShortFirstOne) {
  for (int v = 1; v <= 14; ++v)
    for (int l = 0; l < 4; ++l) {
      SCOPED_TRACE(v * 10 + l);
      const RSBlockInfo& b = RS_BlockInfo1[v - 1][l];
      EXPECT_EQ(dataModules(qrFunctionPatterns(kModel1, v)), (b.b1 * b.t1 + b.extra) * 8 - 4);
    }
}

TEST(QRModel1Matrix, ExtensionPatternsAlongTheRightAndBottomEdges) {
  const QRMatrix v1 = qrFunctionPatterns(kModel1, 1);
  int ext = 0;
  for (const auto& m : v1.m) ext += m.kind == QRModuleKind::Extension;
  EXPECT_EQ(ext, 4);  // the 2x2 corner only
  EXPECT_TRUE(v1.dark(20, 20));
  EXPECT_FALSE(v1.dark(19, 19));
  EXPECT_FALSE(v1.dark(19, 20));
  EXPECT_FALSE(v1.dark(20, 19));

  const QRMatrix v2 = qrFunctionPatterns(kModel1, 2);
  for (int p = 0; p < 25; ++p) {
    SCOPED_TRACE(p);
    const bool expected = (p >= 13 && p <= 16) || p == 24;
    EXPECT_EQ(v2.at(p, 24).kind == QRModuleKind::Extension, expected || p == 23);
    if (expected) {
      EXPECT_TRUE(v2.dark(p, 24));
      EXPECT_TRUE(v2.dark(24, p));
      if (p != 24) {
        EXPECT_FALSE(v2.dark(p, 23));
      }
    }
  }
  for (const auto& m : v2.m) EXPECT_NE(m.kind, QRModuleKind::Alignment);
}

TEST(QRModel1Placement, StripsRunBottomUpFromTheRightEdge) {
  // Worked by hand for version 1: the strip at columns 20-19 starts at row 18
  // and takes the 4 bits of codeword 0, then codewords 1 and 2 (rows 16 to 9);
  // columns 18-17 take codewords 3 to 5 from row 20; columns 16-13 follow.
  std::vector<uint8_t> cw(26, 0);
  cw[0] = 0x01;  // low bit of the first nibble: (17, 19)
  cw[2] = 0x01;  // last bit of codeword 2: (9, 19)
  cw[3] = 0x80;  // first bit of codeword 3: (20, 18)
  cw[6] = 0x08;  // fifth bit of codeword 6: row 19, column 16
  QRMatrix mx = qrFunctionPatterns(kModel1, 1);
  placeQRCodewords(mx, kModel1, cw);
  std::vector<std::pair<int, int>> dark;
  for (int r = 0; r < mx.n; ++r)
    for (int c = 0; c < mx.n; ++c)
      if (!mx.function(r, c) && mx.dark(r, c)) dark.push_back({r, c});
  EXPECT_EQ(dark, (std::vector<std::pair<int, int>>{{9, 19}, {17, 19}, {19, 16}, {20, 18}}));
}

TEST(QRModel1Symbol, NumericExampleWrittenWithModel1FormatMask) {
  const std::string data = "01234567";
  QRSymbol sym;
  QRSymbolOptions o;
  o.type = kModel1;
  o.errorLevel = 1;
  o.appliedMode = kExecNumeric;
  o.maskPattern = 0;
  ASSERT_EQ(formQRSymbol(std::vector<uint8_t>(data.begin(), data.end()), o, 1, 0, 1, 0, sym), kNoErr);
  ASSERT_EQ(sym.grid.width(), 21);
  // The stream begins with the numeric indicator 0001 in the first (4-bit)
  // codeword: rows 18 and 17 of columns 20 and 19, under mask 0 ((i+j) even).
  const int bits[4][2] = {{18, 20}, {18, 19}, {17, 20}, {17, 19}};
  const int expected[4] = {0, 0, 0, 1};
  for (int k = 0; k < 4; ++k) {
    const int r = bits[k][0], c = bits[k][1];
    EXPECT_EQ(int(sym.grid.get(c, r)) ^ getMaskBit(0, r, c), expected[k]) << k;
  }
  // Format: level M (00), mask 000, XOR 0x2825, along row 8 from the left.
  const uint32_t f = 0x2825;
  const int cols[15] = {0, 1, 2, 3, 4, 5, 7, 13, 14, 15, 16, 17, 18, 19, 20};
  for (int k = 0; k < 15; ++k) EXPECT_EQ(sym.grid.get(cols[k], 8), bool((f >> (14 - k)) & 1)) << k;
  EXPECT_TRUE(sym.grid.get(8, 13));  // the dark module
}

TEST(QRModel1Symbol, RefusesDataBeyondTheFirstCodewordShortfall) {
  // 1-M: 124 bits. Numeric header 14 bits; 33 digits take 110 bits (124 in all)
  // and fit, 34 digits do not.
  QRSymbolOptions o;
  o.type = kModel1;
  o.appliedMode = kExecNumeric;
  QRSymbol sym;
  EXPECT_EQ(formQRSymbol(std::vector<uint8_t>(33, '9'), o, 1, 0, 1, 0, sym), kNoErr);
  EXPECT_EQ(formQRSymbol(std::vector<uint8_t>(34, '9'), o, 1, 0, 1, 0, sym), kErrEncode);
}

TEST(QRModel1Symbol, StructuredAppendHeaderOpensEverySymbol) {
  const std::string data(60, '7');
  QRCheckOptions co;
  co.type = kModel1;
  co.execMode = kExecNumeric;
  co.linkCount = 2;
  QRCheckResult chk;
  ASSERT_TRUE(checkQRVersion_and_Data(reinterpret_cast<const uint8_t*>(data.data()), data.size(), co, chk));
  ASSERT_EQ(chk.parts.size(), 2u);
  std::vector<QRSymbol> syms;
  ASSERT_EQ(formQR(reinterpret_cast<const uint8_t*>(data.data()), data.size(), chk,
                   {kModel1, 1, chk.appliedMode, 0, 0}, syms),
            kNoErr);
  ASSERT_EQ(syms.size(), 2u);
  for (const auto& s : syms) {
    // The first (4-bit) codeword holds the structured-append indicator 0011.
    const int n = s.grid.width();
    const int pos[4][2] = {{n - 3, n - 1}, {n - 3, n - 2}, {n - 4, n - 1}, {n - 4, n - 2}};
    const int expected[4] = {0, 0, 1, 1};
    for (int k = 0; k < 4; ++k)
      EXPECT_EQ(int(s.grid.get(pos[k][1], pos[k][0])) ^ getMaskBit(0, pos[k][0], pos[k][1]), expected[k]) << k;
  }
}

}  // namespace
}  // namespace quox::qr
