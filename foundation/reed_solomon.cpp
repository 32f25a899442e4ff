// Reed-Solomon encoders over GF(256) and GF(929).
#include "foundation/reed_solomon.h"

#include <algorithm>

namespace quox {

GF256::GF256(int primitivePoly) {
  int x = 1;
  for (int i = 0; i < 255; ++i) {
    exp_[i] = uint8_t(x);
    log_[x] = i;
    x <<= 1;
    if (x & 0x100) x ^= primitivePoly;
  }
  for (int i = 255; i < 512; ++i) exp_[i] = exp_[i - 255];
  log_[0] = 0;
}

std::vector<uint8_t> rsGenerator256(const GF256& gf, int ecCount, int firstRoot) {
  std::vector<uint8_t> g{1};
  g.reserve(size_t(std::max(ecCount, 0)) + 1);
  for (int i = 0; i < ecCount; ++i) {
    const uint8_t root = gf.exp(firstRoot + i);
    // g := g * (x - root), from the highest term down so that each term reads the old one below.
    g.push_back(0);
    for (size_t j = g.size() - 1; j > 0; --j) g[j] ^= gf.mul(g[j - 1], root);
  }
  return g;
}

std::vector<uint8_t> rsEncode256(const GF256& gf, const std::vector<uint8_t>& data, int ecCount,
                                 int firstRoot) {
  if (ecCount <= 0) return {};
  const std::vector<uint8_t> g = rsGenerator256(gf, ecCount, firstRoot);
  // Products with the generator through logarithms taken once: -1 marks a zero term.
  std::vector<int> logG(g.size());
  for (size_t j = 0; j < g.size(); ++j) logG[j] = g[j] ? gf.log(g[j]) : -1;
  std::vector<uint8_t> rem(size_t(ecCount), 0);
  for (uint8_t d : data) {
    const uint8_t factor = d ^ rem[0];
    if (factor == 0) {
      std::copy(rem.begin() + 1, rem.end(), rem.begin());
      rem.back() = 0;
      continue;
    }
    const int logF = gf.log(factor);
    auto term = [&](size_t j) -> uint8_t { return logG[j] < 0 ? 0 : gf.mulLogs(logG[j], logF); };
    for (int j = 0; j + 1 < ecCount; ++j) rem[size_t(j)] = rem[size_t(j) + 1] ^ term(size_t(j) + 1);
    rem[size_t(ecCount) - 1] = term(size_t(ecCount));
  }
  return rem;
}

namespace {
constexpr int kP = 929;
int mod929(long long v) { return int(((v % kP) + kP) % kP); }
// a - b * c mod 929 for a, b, c in 0..928: kept non-negative, one remainder of an int.
int mulSub929(int a, int b, int c) { return (a + kP * kP - b * c) % kP; }
}  // namespace

std::vector<int> rsGenerator929(int ecCount) {
  std::vector<int> g{1};
  g.reserve(size_t(std::max(ecCount, 0)) + 1);
  int root = 1;
  for (int i = 1; i <= ecCount; ++i) {
    root = root * 3 % kP;
    // g := g * (x - root), from the highest term down so that each term reads the old one below.
    g.push_back(0);
    for (size_t j = g.size() - 1; j > 0; --j) g[j] = mulSub929(g[j], g[j - 1], root);
  }
  return g;
}

std::vector<int> rsEncode929(const std::vector<int>& data, int ecCount) {
  if (ecCount <= 0) return {};
  const std::vector<int> g = rsGenerator929(ecCount);
  // The remainder is kept unreduced: each step adds less than 929 * 929 to an entry, and an
  // entry reaches the front (where it is reduced) within ecCount steps, so below the
  // bound no entry leaves 32 bits. Above it (no PDF417 symbol has that many) every step reduces.
  constexpr int kUnreducedSteps = int(0xFFFFFFFFu / (kP * kP)) - 1;
  const bool reduceEachStep = ecCount > kUnreducedSteps;
  std::vector<uint32_t> rem(size_t(ecCount), 0);
  for (int d : data) {
    const uint32_t factor = uint32_t(mod929((long long)d + rem[0] % kP));
    const uint32_t minusFactor = uint32_t(kP) - factor;  // -factor mod 929, in 1..929
    for (int j = 0; j + 1 < ecCount; ++j) rem[size_t(j)] = rem[size_t(j) + 1] + uint32_t(g[size_t(j) + 1]) * minusFactor;
    rem[size_t(ecCount) - 1] = uint32_t(g[size_t(ecCount)]) * minusFactor;
    if (reduceEachStep)
      for (uint32_t& r : rem) r %= kP;
  }
  std::vector<int> out(rem.size());
  for (size_t j = 0; j < rem.size(); ++j) out[j] = mod929(-(long long)(rem[j] % kP));
  return out;
}

}  // namespace quox
