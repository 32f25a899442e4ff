// The word-wise mask scorer gives the module rule's penalty for every mask: on symbols of
// every version of both models with random data, and on arbitrary matrices whose finder
// modules lie anywhere (line ends included).
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "symbologies/matrix2d/qr_mask_score.h"
#include "symbologies/matrix2d/qr_matrix.h"

namespace quox::qr {
namespace {

// The penalty the module rule gives mask `mask`, on a copy as the mask choice makes it.
long referencePenalty(const QRMatrix& mx, short model, int level, int mask) {
  QRMatrix trial = mx;
  setKeishikiInfo(model, level, mask, trial);
  applyQRMask(trial, mask);
  return qrMaskPenalty(trial);
}

std::string picture(const QRMatrix& mx) {
  std::string s;
  for (int r = 0; r < mx.n; ++r) {
    for (int c = 0; c < mx.n; ++c)
      s += mx.at(r, c).kind == QRModuleKind::Finder ? (mx.dark(r, c) ? 'F' : 'f') : (mx.dark(r, c) ? '#' : '.');
    s += '\n';
  }
  return s;
}

void expectSameAsModuleRule(const QRMatrix& mx, short model, int level) {
  const std::array<long, 8> fast = qrMaskPenalties(mx, model, level);
  for (int mask = 0; mask < 8; ++mask) {
    const long expected = referencePenalty(mx, model, level, mask);
    EXPECT_EQ(fast[size_t(mask)], expected) << "mask " << mask << "\n" << picture(mx);
    if (fast[size_t(mask)] != expected) return;  // one picture is enough
  }
}

TEST(QRMaskScore, EqualsTheModuleRuleOnRandomSymbolsOfEveryVersion) {
  std::mt19937 rng(20261217);
  for (short model : {kModel1, kModel2}) {
    const int last = model == kModel1 ? kMaxVersionModel1 : kMaxVersionModel2;
    for (int version = 1; version <= last; ++version)
      for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("model " + std::to_string(model) + " version " + std::to_string(version));
        QRMatrix mx = qrFunctionPatterns(model, version);
        // Random codewords: every data module dark or light by chance, some symbols mostly light.
        std::bernoulli_distribution dark(round == 0 ? 0.5 : 0.2);
        for (auto& m : mx.m)
          if (!(m.value & kModuleFunction) && dark(rng)) m.value |= kModuleDark;
        expectSameAsModuleRule(mx, model, int(rng() % 4));
      }
  }
}

TEST(QRMaskScore, EqualsTheModuleRuleWithFinderModulesAnywhere) {
  std::mt19937 rng(7);
  for (int round = 0; round < 40; ++round) {
    const int version = 1 + int(rng() % 40);
    SCOPED_TRACE("round " + std::to_string(round) + " version " + std::to_string(version));
    QRMatrix mx(4 * version + 17);
    const int n = mx.n;
    std::bernoulli_distribution dark(round % 2 ? 0.5 : 0.75), function(0.3), finder(round % 4 < 2 ? 0.05 : 0.4);
    for (auto& m : mx.m) {
      m.value = uint8_t((dark(rng) ? kModuleDark : 0) | (function(rng) ? kModuleFunction : 0));
      if (finder(rng)) m.kind = QRModuleKind::Finder;
    }
    // Finder patterns at chance places, cut by the edges, and always at the line ends.
    for (int k = 0; k < 4; ++k) drawQRFinderPattern(mx, int(rng() % unsigned(n + 6)) - 6, int(rng() % unsigned(n + 6)) - 6);
    drawQRFinderPattern(mx, n - 7, n - 5);
    drawQRFinderPattern(mx, n - 3, 0);
    expectSameAsModuleRule(mx, round % 2 ? kModel1 : kModel2, int(rng() % 4));
  }
}

TEST(QRMaskScore, EqualsTheModuleRuleOnLinesNearTheFinderRule) {
  // Rows of a symbol with finder-like patterns beside finder runs: every short row pattern
  // around a run of three finder modules, at both ends of the line.
  const std::vector<std::string> rows = {
      "1011101FFF", "0000101110100FFF0", "FFF0000101110100000", "10111010000FFF", "FFF1011101",
      "0FFF01011101", "1011101FFFF0000", "F1F1F1011101000", "0001011101FFF", "FF1011101000000FFF1011101",
  };
  for (const std::string& pattern : rows)
    for (int at : {0, 5}) {
      SCOPED_TRACE(pattern + " at " + std::to_string(at));
      QRMatrix mx(25);
      for (auto& m : mx.m) m.value = kModuleFunction;  // masks change nothing
      for (size_t k = 0; k < pattern.size() && at + int(k) < mx.n; ++k) {
        ModuleData_QR& m = mx.at(12, at + int(k));
        m.value = uint8_t(kModuleFunction | (pattern[k] == '0' ? 0 : kModuleDark));
        if (pattern[k] == 'F') m.kind = QRModuleKind::Finder;
        ModuleData_QR& t = mx.at(at + int(k), 12);  // the same down a column
        t = m;
      }
      expectSameAsModuleRule(mx, kModel2, 0);
    }
}

}  // namespace
}  // namespace quox::qr
