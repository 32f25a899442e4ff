// Penalties of the eight QR masks with word operations. The counts are those of the
// module-by-module rules in qr_matrix.cpp (runs, 2x2 blocks, finder-like patterns, dark
// share), which the tests compare with this on many symbols.
#include "symbologies/matrix2d/qr_mask_score.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace quox::qr {
namespace {

// Bit kPad + c of a row holds column c; the bits below it are the light before the line.
constexpr int kPad = 4;
constexpr int kMaxWords = 3;  // 177 columns and the pad

// Set bits of a word, inline: without a CPU baseline that has POPCNT, std::popcount is a
// library call, and the scorer counts a few words per row and mask.
constexpr long ones(uint64_t x) {
  x = x - ((x >> 1) & 0x5555555555555555u);
  x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
  return long((x * 0x0101010101010101u) >> 56);
}

template <int W>
struct Bits {
  uint64_t w[W] = {};

  Bits operator&(const Bits& o) const {
    Bits r;
    for (int i = 0; i < W; ++i) r.w[i] = w[i] & o.w[i];
    return r;
  }
  Bits operator|(const Bits& o) const {
    Bits r;
    for (int i = 0; i < W; ++i) r.w[i] = w[i] | o.w[i];
    return r;
  }
  Bits operator^(const Bits& o) const {
    Bits r;
    for (int i = 0; i < W; ++i) r.w[i] = w[i] ^ o.w[i];
    return r;
  }
  Bits operator~() const {
    Bits r;
    for (int i = 0; i < W; ++i) r.w[i] = ~w[i];
    return r;
  }
  bool any() const {
    uint64_t a = 0;
    for (int i = 0; i < W; ++i) a |= w[i];
    return a != 0;
  }
  long count() const {
    long c = 0;
    for (int i = 0; i < W; ++i) c += ones(w[i]);
    return c;
  }
  void put(int column, bool dark) {
    const int b = column + kPad;
    const uint64_t m = uint64_t(1) << (b & 63);
    w[b >> 6] = dark ? (w[b >> 6] | m) : (w[b >> 6] & ~m);
  }
  // Columns lo..hi.
  static Bits range(int lo, int hi) {
    Bits r;
    for (int c = std::max(lo, -kPad); c <= hi && c + kPad < 64 * W; ++c) r.put(c, true);
    return r;
  }
};

// Bit c of the result is bit c + K of x: K > 0 looks along the row, K < 0 back; light
// comes in from beyond the words.
template <int K, int W>
Bits<W> ahead(const Bits<W>& x) {
  static_assert(K > -64 && K < 64);
  if constexpr (K == 0) {
    return x;
  } else {
    Bits<W> r;
    for (int i = 0; i < W; ++i) {
      if constexpr (K > 0) {
        r.w[i] = x.w[i] >> K;
        if (i + 1 < W) r.w[i] |= x.w[i + 1] << (64 - K);
      } else {
        r.w[i] = x.w[i] << -K;
        if (i > 0) r.w[i] |= x.w[i - 1] >> (64 + K);
      }
    }
    return r;
  }
}

// A line of modules seen from each start position at once: along a row, at(K) is the row
// shifted by K; down the columns, at(K) is the row K below the start row.
template <int W>
struct AlongRow {
  const Bits<W>& row;
  template <int K>
  Bits<W> at() const {
    return ahead<K>(row);
  }
};

template <int W>
struct DownColumns {
  const Bits<W>* rows;  // rows[q] for q from -kPad to n + 10, light outside the symbol
  int start;
  template <int K>
  Bits<W> at() const {
    return rows[start + K];
  }
};

// All of positions From..To light.
template <int From, int To, class Line>
auto light(const Line& s) {
  return [&]<int... I>(std::integer_sequence<int, I...>) { return (~s.template at<From + I>() & ...); }(
      std::make_integer_sequence<int, To - From + 1>{});
}

// Finder-like patterns (dark, light, three dark, light, dark) counted once each, as the
// module rule counts them: four light before and one after, or one before and four
// after, the light beyond the line included.
//
// `dark` holds the modules. `seen` is what the rule's window holds: the module before
// each run of three or more dark finder-pattern modules reads dark there, so that the
// finder patterns themselves do not count. The window changes that module when the run's
// third module arrives, so the positions the window has already passed read `dark`.
template <class Line>
auto finderLikeAt(const Line& dark, const Line& seen) {
  const auto before = light<-4, -1>(seen) & seen.template at<0>() & ~seen.template at<1>() &
                      seen.template at<2>() & seen.template at<3>() & seen.template at<4>() &
                      ~dark.template at<5>() & dark.template at<6>() & ~dark.template at<7>();
  const auto after = light<-1, -1>(seen) & seen.template at<0>() & ~seen.template at<1>() & seen.template at<2>() &
                     seen.template at<3>() & seen.template at<4>() & ~seen.template at<5>() &
                     seen.template at<6>() & ~seen.template at<7>() & light<8, 10>(dark);
  return before | after;
}

// The modules before each run of three or more: bit q set when q + 1 .. q + 3 are set
// and q is not.
template <class Line>
auto beforeRunsOfThree(const Line& d) {
  return d.template at<1>() & d.template at<2>() & d.template at<3>() & ~d.template at<0>();
}

struct MaskRows {
  uint64_t w[8][12][kMaxWords];
};

// Each mask's inversions of a row depend on the row number modulo 12 only.
constexpr MaskRows kMaskRows = [] {
  MaskRows t{};
  for (int mask = 0; mask < 8; ++mask)
    for (int r = 0; r < 12; ++r)
      for (int c = 0; c + kPad < 64 * kMaxWords; ++c)
        if (getMaskBit(mask, r, c)) t.w[mask][r][(c + kPad) >> 6] |= uint64_t(1) << ((c + kPad) & 63);
  return t;
}();

template <int W>
class MaskScorer {
 public:
  explicit MaskScorer(const QRMatrix& mx)
      : n_(mx.n),
        base_(size_t(n_)),
        data_(size_t(n_)),
        finder_(size_t(n_)),
        columns_(Bits<W>::range(0, n_ - 1)),
        pairs_(Bits<W>::range(0, n_ - 2)),
        dark_(size_t(n_ + kPad + 11)),
        seen_(dark_.size()),
        finderDark_(dark_.size()),
        equal_(size_t(n_)) {
    for (int r = 0; r < n_; ++r)
      for (int c = 0; c < n_; ++c) {
        const ModuleData_QR& m = mx.at(r, c);
        if (m.value & kModuleDark) base_[r].put(c, true);
        if (!(m.value & kModuleFunction)) data_[r].put(c, true);
        if (m.kind == QRModuleKind::Finder) finder_[r].put(c, true);
      }
  }

  long score(int mask, uint32_t formatBits) {
    Bits<W>* rows = dark_.data() + kPad;  // rows[-kPad .. n + 10], light outside
    // The format information first, then the mask: as the module rule's matrix is made.
    std::copy(base_.begin(), base_.end(), rows);
    forEachFormatModule(n_, formatBits, [&](int r, int c, uint32_t bit) { rows[r].put(c, bit != 0); });
    for (int r = 0; r < n_; ++r) {
      Bits<W> inversions;
      for (int i = 0; i < W; ++i) inversions.w[i] = kMaskRows.w[mask][r % 12][i];
      rows[r] = rows[r] ^ (inversions & data_[r]);
    }

    // Down the columns the window sees the module before a run of finder modules dark.
    Bits<W>* finderDark = finderDark_.data() + kPad;
    Bits<W>* seen = seen_.data() + kPad;
    for (int r = 0; r < n_; ++r) finderDark[r] = rows[r] & finder_[r];
    for (int q = -kPad; q < n_ + 11; ++q)
      seen[q] = rows[q] | (q + 3 < n_ ? beforeRunsOfThree(DownColumns<W>{finderDark, q}) : Bits<W>{});

    long total = 0, darkCount = 0;
    for (int r = 0; r < n_; ++r) {
      const Bits<W>& row = rows[r];
      darkCount += row.count();
      // Along the row: runs of five or more (3, and 1 for each module beyond five), 2x2
      // blocks with the next row, finder-like patterns.
      const Bits<W> same = ~(row ^ ahead<1>(row)) & pairs_;
      const Bits<W> five = same & ahead<1>(same) & ahead<2>(same) & ahead<3>(same);
      total += five.count() + 2 * (five & ~ahead<-1>(five)).count();
      equal_[r] = ~(row ^ rows[r + 1]) & columns_;
      if (r + 1 < n_) total += 3 * (same & equal_[r] & ahead<1>(equal_[r])).count();
      const AlongRow<W> line{row};
      const Bits<W> finderRow = row & finder_[r];
      if (finderRow.any()) {
        const Bits<W> s = row | beforeRunsOfThree(AlongRow<W>{finderRow});
        total += 40 * (finderLikeAt(line, AlongRow<W>{s}) & columns_).count();
      } else {
        total += 40 * finderLikeAt(line, line).count();
      }
    }
    // Down the columns, every column at once.
    Bits<W> lastFive;
    for (int r = 0; r + 4 < n_; ++r) {
      const Bits<W> five = equal_[r] & equal_[r + 1] & equal_[r + 2] & equal_[r + 3];
      total += five.count() + 2 * (five & ~lastFive).count();
      lastFive = five;
    }
    for (int r = 0; r + 6 < n_; ++r)
      total += 40 * (finderLikeAt(DownColumns<W>{rows, r}, DownColumns<W>{seen, r}) & columns_).count();
    return total + qrDarkSharePenalty(darkCount, long(n_) * n_);
  }

 private:
  int n_;
  std::vector<Bits<W>> base_, data_, finder_;
  Bits<W> columns_, pairs_;
  std::vector<Bits<W>> dark_, seen_, finderDark_, equal_;
};

template <int W>
std::array<long, 8> scoreAll(const QRMatrix& mx, short model, int level) {
  MaskScorer<W> scorer(mx);
  std::array<long, 8> out{};
  for (int mask = 0; mask < 8; ++mask) out[size_t(mask)] = scorer.score(mask, qrFormatBits(model, level, mask));
  return out;
}

}  // namespace

std::array<long, 8> qrMaskPenalties(const QRMatrix& matrix, short model, int level) {
  const int bits = matrix.n + kPad;
  if (bits <= 64) return scoreAll<1>(matrix, model, level);
  if (bits <= 128) return scoreAll<2>(matrix, model, level);
  return scoreAll<3>(matrix, model, level);
}

}  // namespace quox::qr
