// Reed-Solomon encoders over GF(256) and GF(929).
#include "foundation/reed_solomon.h"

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
  for (int i = 0; i < ecCount; ++i) {
    const uint8_t root = gf.exp(firstRoot + i);
    std::vector<uint8_t> next(g.size() + 1, 0);
    for (size_t j = 0; j < g.size(); ++j) {
      next[j] ^= g[j];
      next[j + 1] ^= gf.mul(g[j], root);
    }
    g.swap(next);
  }
  return g;
}

std::vector<uint8_t> rsEncode256(const GF256& gf, const std::vector<uint8_t>& data, int ecCount,
                                 int firstRoot) {
  if (ecCount <= 0) return {};
  const std::vector<uint8_t> g = rsGenerator256(gf, ecCount, firstRoot);
  std::vector<uint8_t> rem(size_t(ecCount), 0);
  for (uint8_t d : data) {
    const uint8_t factor = d ^ rem[0];
    rem.erase(rem.begin());
    rem.push_back(0);
    for (int j = 0; j < ecCount; ++j) rem[size_t(j)] ^= gf.mul(g[size_t(j) + 1], factor);
  }
  return rem;
}

namespace {
constexpr int kP = 929;
int mod929(long long v) { return int(((v % kP) + kP) % kP); }
}  // namespace

std::vector<int> rsGenerator929(int ecCount) {
  std::vector<int> g{1};
  long long root = 1;
  for (int i = 1; i <= ecCount; ++i) {
    root = root * 3 % kP;
    std::vector<int> next(g.size() + 1, 0);
    for (size_t j = 0; j < g.size(); ++j) {
      next[j] = mod929(next[j] + g[j]);
      next[j + 1] = mod929(next[j + 1] - (long long)g[j] * root);
    }
    g.swap(next);
  }
  return g;
}

std::vector<int> rsEncode929(const std::vector<int>& data, int ecCount) {
  if (ecCount <= 0) return {};
  const std::vector<int> g = rsGenerator929(ecCount);
  std::vector<int> rem(size_t(ecCount), 0);
  for (int d : data) {
    const int factor = mod929((long long)d + rem[0]);
    rem.erase(rem.begin());
    rem.push_back(0);
    for (int j = 0; j < ecCount; ++j)
      rem[size_t(j)] = mod929(rem[size_t(j)] - (long long)g[size_t(j) + 1] * factor);
  }
  for (int& r : rem) r = mod929(-r);
  return rem;
}

}  // namespace quox
