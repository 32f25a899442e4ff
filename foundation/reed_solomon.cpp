// Reed-Solomon encoders over GF(256) and GF(929).
#include "foundation/reed_solomon.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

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

namespace {

// The generator of one field, check-codeword count and first root as a table of every
// multiple of its coefficients: row f holds f x g_j for the coefficients below the leading
// 1, so one step of the division is a row looked up and XORed into the remainder. Rows are
// padded with zeros to whole 8-byte words, which the step works on. Made once per
// combination (a few dozen at most) and kept.
struct RSPlan256 {
  uint8_t field = 0;  // x^8 reduced: names the primitive polynomial
  int ecCount = 0;
  int firstRoot = 0;
  size_t width = 0;                // ecCount rounded up to whole words
  std::vector<uint8_t> multiples;  // 256 rows of `width` bytes
};

constexpr size_t kWord = sizeof(uint64_t);

const RSPlan256& rsPlan256(const GF256& gf, int ecCount, int firstRoot) {
  static std::mutex lock;
  static std::vector<std::unique_ptr<const RSPlan256>> plans;
  const uint8_t field = gf.exp(8);
  const std::lock_guard<std::mutex> hold(lock);
  for (const auto& p : plans)
    if (p->field == field && p->ecCount == ecCount && p->firstRoot == firstRoot) return *p;
  auto plan = std::make_unique<RSPlan256>();
  plan->field = field;
  plan->ecCount = ecCount;
  plan->firstRoot = firstRoot;
  plan->width = (size_t(ecCount) + kWord - 1) / kWord * kWord;
  const std::vector<uint8_t> g = rsGenerator256(gf, ecCount, firstRoot);
  plan->multiples.resize(256 * plan->width);
  for (size_t f = 1; f < 256; ++f)
    for (size_t j = 0; j < size_t(ecCount); ++j) plan->multiples[f * plan->width + j] = gf.mul(uint8_t(f), g[j + 1]);
  plans.push_back(std::move(plan));
  return *plans.back();
}

// One step of the division, a word at a time: the remainder moves up one place and takes
// the factor's row. rem holds width + kWord bytes; those from ecCount on stay zero, as the
// rows' padding is zero.
void divisionStep(uint8_t* rem, const uint8_t* row, size_t width) {
  for (size_t j = 0; j < width; j += kWord) {
    uint64_t r, m;
    std::memcpy(&r, rem + j + 1, kWord);
    std::memcpy(&m, row + j, kWord);
    r ^= m;
    std::memcpy(rem + j, &r, kWord);
  }
}

}  // namespace

void rsEncode256(const GF256& gf, const uint8_t* data, size_t count, size_t stride, int ecCount,
                 int firstRoot, uint8_t* ecc) {
  if (ecCount <= 0) return;
  const RSPlan256& plan = rsPlan256(gf, ecCount, firstRoot);
  const uint8_t* multiples = plan.multiples.data();
  const size_t width = plan.width;
  uint8_t local[256 + kWord];
  std::vector<uint8_t> large;  // only for more check codewords than any symbol has
  uint8_t* rem = local;
  if (width + kWord > sizeof local) {
    large.resize(width + kWord);
    rem = large.data();
  }
  std::fill_n(rem, width + kWord, uint8_t{0});
  for (size_t i = 0; i < count; ++i, data += stride) divisionStep(rem, multiples + size_t(data[0] ^ rem[0]) * width, width);
  std::copy_n(rem, size_t(ecCount), ecc);
}

std::vector<uint8_t> rsEncode256(const GF256& gf, const std::vector<uint8_t>& data, int ecCount,
                                 int firstRoot) {
  if (ecCount <= 0) return {};
  std::vector<uint8_t> rem(static_cast<size_t>(ecCount));
  rsEncode256(gf, data.data(), data.size(), 1, ecCount, firstRoot, rem.data());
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
