// Two-part decimal arithmetic: exact division, addition and multiplication by powers of 256.
#include "symbologies/common/ulonglong.h"

namespace quox {

uint64_t div_longlong(ULongLong& n, uint64_t divisor) {
  if (divisor == 0) return 0;
  // Long division one decimal digit at a time, high part first, so the running
  // remainder never exceeds 10 x divisor.
  static constexpr uint64_t kurai[8] = {10000000, 1000000, 100000, 10000, 1000, 100, 10, 1};
  ULongLong q;
  uint64_t r = 0;
  const uint64_t parts[2] = {n.high, n.low};
  for (int p = 0; p < 2; ++p) {
    // A high part of more than eight digits carries its extra digits in the first step.
    uint64_t part = parts[p];
    for (int i = 0; i < 8; ++i) {
      const uint64_t digit = (i == 0) ? part / kurai[0] : (part / kurai[i]) % 10;
      r = r * 10 + digit;
      const uint64_t qd = r / divisor;
      r %= divisor;
      q.high = q.high * 10 + q.low / (kULongLongBase / 10);
      q.low = (q.low % (kULongLongBase / 10)) * 10 + qd;
    }
  }
  n = q;
  return r;
}

void plus_longlong(ULongLong& a, const ULongLong& b) {
  uint64_t low = a.low + b.low;
  uint64_t carry = 0;
  if (low >= kULongLongBase) {
    low -= kULongLongBase;
    carry = 1;
  }
  a.low = low;
  a.high = a.high + b.high + carry;
}

void mul_longlong_256(ULongLong& n, int16_t k) {
  if (k <= 0 || static_cast<int16_t>(k * 8) <= 0) return;
  for (int step = 0; step < 4 * k; ++step) {  // 256^k = 4^(4k)
    const uint64_t low = n.low * 4;
    n.high = n.high * 4 + low / kULongLongBase;
    n.low = low % kULongLongBase;
  }
}

void sixBytesToBase900(const uint8_t bytes[6], int codewords[5]) {
  ULongLong value;
  for (int i = 0; i < 6; ++i) {
    if (bytes[i] == 0) continue;
    ULongLong term{0, bytes[i]};
    mul_longlong_256(term, static_cast<int16_t>(5 - i));
    plus_longlong(value, term);
  }
  for (int i = 4; i >= 0; --i) codewords[i] = static_cast<int>(div_longlong(value, 900));
}

}  // namespace quox
