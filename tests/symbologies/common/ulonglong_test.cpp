// Two-part decimal arithmetic checked against plain 64-bit arithmetic.
#include "symbologies/common/ulonglong.h"

#include <gtest/gtest.h>

namespace quox {
namespace {

uint64_t valueOf(const ULongLong& n) { return n.high * kULongLongBase + n.low; }
ULongLong fromValue(uint64_t v) { return {v / kULongLongBase, v % kULongLongBase}; }

TEST(ULongLongArithmetic, DivisionByZeroKeepsTheNumber) {
  ULongLong n{12, 345};
  EXPECT_EQ(div_longlong(n, 0), 0u);
  EXPECT_EQ(n.high, 12u);
  EXPECT_EQ(n.low, 345u);
}

TEST(ULongLongArithmetic, DivisionIsExact) {
  ULongLong e{1, 0};
  EXPECT_EQ(div_longlong(e, 900), 100u);
  EXPECT_EQ(e.high, 0u);
  EXPECT_EQ(e.low, 111111u);

  const struct { uint64_t value, divisor; } cases[] = {
      {10490123456789ull, 4537077}, {99999999999999ull, 1597}, {2013570ull * 2013571 + 5, 2013571},
      {281474976710655ull, 900},    {100000000ull, 100000000},  {7, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    ULongLong n = fromValue(c.value);
    EXPECT_EQ(div_longlong(n, c.divisor), c.value % c.divisor);
    EXPECT_EQ(valueOf(n), c.value / c.divisor);
    EXPECT_LT(n.low, kULongLongBase);
  }
}

TEST(ULongLongArithmetic, AdditionCarriesIntoTheHighPart) {
  ULongLong a{20151, 99999999};
  plus_longlong(a, ULongLong{0, 33531096});
  EXPECT_EQ(valueOf(a), 2015199999999ull + 33531096);
  EXPECT_LT(a.low, kULongLongBase);
}

TEST(ULongLongArithmetic, MultipliesByPowersOf256) {
  ULongLong n{0, 255};
  mul_longlong_256(n, 0);
  EXPECT_EQ(valueOf(n), 255u);
  mul_longlong_256(n, -1);
  EXPECT_EQ(valueOf(n), 255u);
  mul_longlong_256(n, 5);
  EXPECT_EQ(valueOf(n), 255ull << 40);
  ULongLong big{0, 1};
  mul_longlong_256(big, 4096);  // 8 x 4096 does not fit 16 bits: refused
  EXPECT_EQ(valueOf(big), 1u);
}

TEST(ULongLongArithmetic, SixBytesBecomeFiveBase900Codewords) {
  const uint8_t cases[][6] = {{255, 255, 255, 255, 255, 255}, {0, 0, 0, 0, 0, 0}, {1, 2, 3, 4, 5, 6},
                              {0x41, 0x6C, 0x61, 0x6E, 0x61, 0x00}};
  for (const auto& b : cases) {
    uint64_t v = 0;
    for (int i = 0; i < 6; ++i) v = v * 256 + b[i];
    SCOPED_TRACE(v);
    int cw[5];
    sixBytesToBase900(b, cw);
    for (int i = 4; i >= 0; --i) {
      EXPECT_EQ(cw[i], int(v % 900));
      v /= 900;
    }
  }
}

}  // namespace
}  // namespace quox
