// Two-part decimal number used for DataBar character values and PDF417/CC-B byte compaction.
#pragma once

#include <cstdint>

namespace quox {

// value = high x 100000000 + low, low kept in 0..99999999. Wide enough for the
// 14-digit DataBar values and for six bytes read as one base-256 number.
struct ULongLong {
  uint64_t high = 0;
  uint64_t low = 0;
};

constexpr uint64_t kULongLongBase = 100000000;

// n := n / divisor, result n mod divisor. A divisor of 0 returns 0 and keeps n.
uint64_t div_longlong(ULongLong& n, uint64_t divisor);

// a := a + b.
void plus_longlong(ULongLong& a, const ULongLong& b);

// n := n x 256^k. Nothing happens for k <= 0 or a k whose bit count (8k) does not
// fit a 16-bit count.
void mul_longlong_256(ULongLong& n, int16_t k);

// Six bytes b0..b5 as sum b_i x 256^(5-i), written as five base-900 codewords,
// most significant first (byte compaction of ISO/IEC 15438 5.4.3).
void sixBytesToBase900(const uint8_t bytes[6], int codewords[5]);

}  // namespace quox
