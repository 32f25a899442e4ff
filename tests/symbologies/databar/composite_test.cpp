// Composite component codewords: base-928 table and compaction, byte compaction, GF(929) and sizes.
#include "symbologies/databar/composite.h"

#include <gtest/gtest.h>

#include <memory>

#include "foundation/quox_globals.h"
#include "foundation/symbology_table.h"
#include "symbologies/databar/databar_params.h"

namespace quox {
namespace {

using u128 = unsigned __int128;

CCAPowerTable table() {
  CCAPowerTable t{};
  initCCA(t);
  return t;
}

TEST(CCAPowers, RowsAreTheBase928DigitsOfPowersOfTwo) {
  const CCAPowerTable t = table();
  EXPECT_EQ(t[0], (std::array<uint64_t, 7>{0, 0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(t[10], (std::array<uint64_t, 7>{0, 0, 0, 0, 0, 1, 96}));  // 1024 = 928 + 96
  for (int k : {1, 30, 68}) {
    u128 v = 0;
    for (uint64_t d : t[size_t(k)]) {
      EXPECT_LT(d, 928u);
      v = v * 928 + d;
    }
    EXPECT_TRUE(v == (u128(1) << k)) << k;
  }
}

// The group's value in base 928 as written by hand from the bits.
std::vector<int> base928(const std::string& bits) {
  u128 v = 0;
  for (char c : bits) v = v * 2 + u128(c - '0');
  std::vector<int> out(bits.size() / 10 + 1);
  for (size_t i = out.size(); i-- > 0;) {
    out[i] = int(v % 928);
    v /= 928;
  }
  return out;
}

TEST(CCACompaction, GroupsOf69BitsBecomeBase928Codewords) {
  const CCAPowerTable t = table();
  int cw[40];
  EXPECT_EQ(encode928("101101011", 9, t, cw, 40), 1);  // 9 bits: one codeword, its value
  EXPECT_EQ(cw[0], 0b101101011);

  std::string bits59;
  for (int i = 0; i < 59; ++i) bits59 += (i * 7 % 3 == 0) ? '1' : '0';
  ASSERT_EQ(encode928(bits59, 59, t, cw, 40), 6);  // CC-A 2 x 5: 6 data codewords
  EXPECT_EQ(std::vector<int>(cw, cw + 6), base928(bits59));

  std::string bits167(167, '1');
  const int n = encode928(bits167, 167, t, cw, 40);
  ASSERT_EQ(n, 7 + 7 + 3);  // two full groups and a group of 29 bits
  EXPECT_EQ(std::vector<int>(cw, cw + 7), base928(bits167.substr(0, 69)));
  EXPECT_EQ(std::vector<int>(cw + 14, cw + 17), base928(bits167.substr(138)));
  EXPECT_EQ(encode928(bits167, 167, t, cw, 10), 0);  // no room
  EXPECT_EQ(encode928("10x", 3, t, cw, 40), 0);
}

TEST(CCBCompaction, BytesBecomeBase900Groups) {
  int cw[12];
  const std::string six255(48, '1');
  ASSERT_EQ(encode256to900(six255, cw, 12), 12);
  EXPECT_EQ(cw[0], 920);
  EXPECT_EQ(cw[1], 924);
  uint64_t v = (uint64_t(1) << 48) - 1;
  for (int i = 6; i >= 2; --i, v /= 900) EXPECT_EQ(cw[i], int(v % 900));
  for (int i = 7; i < 12; ++i) EXPECT_EQ(cw[i], 900);  // padding

  ASSERT_EQ(encode256to900("0100000101000010", cw, 6), 6);  // "AB"
  EXPECT_EQ(std::vector<int>(cw, cw + 6), (std::vector<int>{920, 901, 65, 66, 900, 900}));
  EXPECT_EQ(encode256to900("0100000", cw, 6), 0);              // not whole bytes
  EXPECT_EQ(encode256to900(std::string(2048, '0'), cw, 6), 0);  // more than 255 bytes
  EXPECT_EQ(encode256to900(six255, cw, 6), 0);                  // no room
}

TEST(CCErrorCorrection, MakesEveryCodewordPolynomialVanishAtTheRoots) {
  std::vector<int> cw = {920, 901, 65, 66, 900, 900, 900, 900};
  generateErrorCorrectionCodewords(cw, 8, 8);  // CC-B 2 x 8
  ASSERT_EQ(cw.size(), 16u);
  // c(x) = sum cw[i] x^(15 - i) is zero at 3^1 .. 3^8 (ISO/IEC 15438 Annex A).
  long long root = 1;
  for (int k = 1; k <= 8; ++k) {
    root = root * 3 % 929;
    long long acc = 0;
    for (int c : cw) acc = (acc * root + c) % 929;
    EXPECT_EQ(acc, 0) << k;
  }
}

TEST(CCSizes, SmallestSizeThatHoldsTheBits) {
  const struct { bool cca; int columns, bits, rows, capacity, dataCodewords; bool ok; } cases[] = {
      {true, 2, 59, 5, 59, 0, true},    {true, 2, 60, 6, 78, 0, true},   {true, 2, 167, 12, 167, 0, true},
      {true, 2, 168, 0, 0, 0, false},   {true, 3, 1, 4, 78, 0, true},    {true, 4, 197, 7, 197, 0, true},
      {false, 2, 48, 8, 56, 8, true},   {false, 2, 56, 8, 56, 8, true},   {false, 2, 57, 11, 104, 13, true},
      {false, 4, 1184, 44, 1184, 126, true},
      {false, 4, 1185, 0, 0, 0, false}, {false, 3, 768, 44, 768, 82, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + " columns, " + std::to_string(c.bits) + " bits");
    CCSize s;
    EXPECT_EQ(chooseCCSize(c.cca, c.columns, c.bits, s), c.ok);
    EXPECT_EQ(s.rows, c.rows);
    EXPECT_EQ(s.capacityBits, c.capacity);
    EXPECT_EQ(s.dataCodewords, c.dataCodewords);
  }
  EXPECT_EQ(maxCapacityBitsCC(true, 2), 167);
  EXPECT_EQ(maxCapacityBitsCC(false, 3), 768);
  EXPECT_EQ(availableColumnsCC(6), 2);
  EXPECT_EQ(availableColumnsCC(8), 3);
  EXPECT_EQ(availableColumnsCC(3), 0);
}

// The family's registration adds the powers table's set-up to the plug-in's first use:
// a global block the first use has not seen gets the same table initCCA computes.
TEST(CCAPowers, TheFamilysRegistrationFillsTheGlobalTableAtFirstUse) {
  auto block = std::make_unique<QuoxGlobals>();
  QuoxGlobals* const saved = g;
  g = block.get();
  ASSERT_EQ(block->ccPowerTable[0][6], 0u);
  ASSERT_EQ(registerDataBarSymbologies(), kNoErr);
  runFamilyFirstUses();
  const CCAPowerTable t = table();
  for (size_t k = 0; k < t.size(); ++k)
    for (size_t d = 0; d < t[k].size(); ++d) EXPECT_EQ(block->ccPowerTable[k][d], t[k][d]) << k << ' ' << d;
  g = saved;
}

}  // namespace
}  // namespace quox
