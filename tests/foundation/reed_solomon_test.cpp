#include "foundation/reed_solomon.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace quox {
namespace {

TEST(ReedSolomon256, QrVersion1MHelloWorldBlock) {
  // "HELLO WORLD" at 1-M, the worked example used throughout QR tutorials and
  // matching ISO/IEC 18004's generator for 10 check words.
  const GF256 gf(0x11D);
  const std::vector<uint8_t> data{32, 91, 11, 120, 209, 114, 220, 77, 67, 64, 236, 17, 236, 17, 236, 17};
  const std::vector<uint8_t> expected{196, 35, 39, 119, 235, 215, 231, 226, 93, 23};
  EXPECT_EQ(rsEncode256(gf, data, 10, 0), expected);
}

TEST(ReedSolomon256, DataMatrix123456Example) {
  // ISO/IEC 16022 Annex O: "123456" in a 10x10 symbol.
  const GF256 gf(0x12D);
  const std::vector<uint8_t> data{142, 164, 186};
  const std::vector<uint8_t> expected{114, 25, 5, 88, 102};
  EXPECT_EQ(rsEncode256(gf, data, 5, 1), expected);
}

// The two fields with their first roots: QR's, then Data Matrix's.
struct ReedSolomonField {
  int poly;
  int firstRoot;
};
constexpr ReedSolomonField kReedSolomonFields[] = {{0x11D, 0}, {0x12D, 1}};

// The codeword polynomial (data then check words, highest degree first) at x in GF(256).
uint8_t valueAt256(const GF256& gf, const std::vector<uint8_t>& codeword, uint8_t x) {
  uint8_t v = 0;
  for (uint8_t c : codeword) v = uint8_t(gf.mul(v, x) ^ c);
  return v;
}

TEST(ReedSolomon256, CodewordPolynomialVanishesAtEveryRootOfBothFields) {
  // Both fields and first roots, every check-word count the kinds use and then some, run
  // twice so that the second run reuses what the first worked out; data with zero words
  // (a zero factor) and every byte value.
  for (const ReedSolomonField f : kReedSolomonFields) {
    const GF256 gf(f.poly);
    for (int round = 0; round < 2; ++round)
      for (int ec = 1; ec <= 68; ++ec) {
        SCOPED_TRACE(testing::Message() << "poly " << f.poly << ", " << ec << " check words, round " << round);
        std::vector<uint8_t> data;
        for (int i = 0; i < 40 + ec; ++i) data.push_back(uint8_t(i % 7 == 3 ? 0 : i * 37 + ec));
        const std::vector<uint8_t> check = rsEncode256(gf, data, ec, f.firstRoot);
        ASSERT_EQ(check.size(), size_t(ec));
        std::vector<uint8_t> codeword = data;
        codeword.insert(codeword.end(), check.begin(), check.end());
        for (int i = 0; i < ec; ++i) ASSERT_EQ(valueAt256(gf, codeword, gf.exp(f.firstRoot + i)), 0) << "root " << i;
      }
  }
}

// Check words by plain long division by the generator, one coefficient at a time.
std::vector<uint8_t> dividedPlainly(const GF256& gf, const std::vector<uint8_t>& data, int ec, int firstRoot) {
  const std::vector<uint8_t> g = rsGenerator256(gf, ec, firstRoot);
  std::vector<uint8_t> rem(data);
  rem.resize(data.size() + size_t(ec), 0);
  for (size_t i = 0; i < data.size(); ++i)
    if (const uint8_t factor = rem[i])
      for (size_t j = 1; j < g.size(); ++j) rem[i + j] ^= gf.mul(g[j], factor);
  return {rem.end() - ec, rem.end()};
}

TEST(ReedSolomon256, TableEncoderEqualsPlainDivisionForEveryGenerator) {
  // Every check-word count of QR (7..30, first root 0) and Data Matrix (5..68, first root 1)
  // and the counts between; no data, one word, and blocks longer than the remainder. The
  // strided form reads the same block out of an interleaved stream in place.
  for (const ReedSolomonField f : kReedSolomonFields) {
    const GF256 gf(f.poly);
    for (int ec = 1; ec <= 68; ++ec)
      for (const size_t length : {size_t(0), size_t(1), size_t(ec) + 3, size_t(200)}) {
        SCOPED_TRACE(testing::Message() << "poly " << f.poly << ", " << ec << " check words, " << length << " data words");
        std::vector<uint8_t> data(length);
        for (size_t i = 0; i < length; ++i) data[i] = uint8_t(i % 5 == 2 ? 0 : i * 73 + size_t(ec) * 11 + 1);
        const std::vector<uint8_t> expected = dividedPlainly(gf, data, ec, f.firstRoot);
        ASSERT_EQ(rsEncode256(gf, data, ec, f.firstRoot), expected);
        constexpr size_t kStride = 3;
        std::vector<uint8_t> stream(length * kStride, 0xA5);
        for (size_t i = 0; i < length; ++i) stream[i * kStride + 1] = data[i];
        std::vector<uint8_t> strided(size_t(ec), 0x5A);
        rsEncode256(gf, stream.data() + 1, length, kStride, ec, f.firstRoot, strided.data());
        ASSERT_EQ(strided, expected);
      }
  }
}

// The codeword polynomial (data then check words, highest degree first) at x, mod 929.
long long valueAt929(const std::vector<int>& codeword, long long x) {
  long long v = 0;
  for (int c : codeword) v = (v * x + c) % 929;
  return v;
}

TEST(ReedSolomon929, CodewordPolynomialVanishesAtEveryRoot) {
  const std::vector<int> data{5, 453, 178, 121, 239};
  for (int k : {2, 4, 8, 16, 64}) {
    SCOPED_TRACE(k);
    std::vector<int> all = data;
    const std::vector<int> ec = rsEncode929(data, k);
    ASSERT_EQ(int(ec.size()), k);
    all.insert(all.end(), ec.begin(), ec.end());
    long long root = 1;
    for (int i = 1; i <= k; ++i) {
      root = root * 3 % 929;
      EXPECT_EQ(valueAt929(all, root), 0) << "root 3^" << i;
    }
  }
}

// The remainder is summed without reduction up to a bound on the check-word count: the
// largest PDF417 level with the largest values, and a count past the bound, still vanish.
TEST(ReedSolomon929, LongRemaindersStayExact) {
  for (const auto& [k, length] : {std::pair{512, 900}, std::pair{4980, 3}}) {
    SCOPED_TRACE(k);
    std::vector<int> all(size_t(length), 928);
    const std::vector<int> ec = rsEncode929(all, k);
    ASSERT_EQ(int(ec.size()), k);
    all.insert(all.end(), ec.begin(), ec.end());
    long long root = 1;
    for (int i = 1; i <= k; ++i) {
      root = root * 3 % 929;
      if (i % 61 != 1 && i != k) continue;  // a spread of roots keeps the long case quick
      EXPECT_EQ(valueAt929(all, root), 0) << "root 3^" << i;
    }
  }
}

TEST(ReedSolomon929, PublishedLevel1Example) {
  // The PDF417 standard's worked example: data 5 453 178 121 239 (length
  // descriptor first) at error-correction level 1.
  EXPECT_EQ(rsEncode929({5, 453, 178, 121, 239}, 4), (std::vector<int>{452, 327, 657, 619}));
}

}  // namespace
}  // namespace quox
