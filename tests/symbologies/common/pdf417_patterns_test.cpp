// Structure of the shared PDF417 codeword pattern table.
#include <gtest/gtest.h>

#include <set>

#include "symbologies/common/pdf417_patterns.h"

namespace quox {
namespace {

TEST(PDF417Patterns, EveryPatternHasFourBarsFourSpacesOfSeventeenModules) {
  for (int value = 0; value < 929; ++value)
    for (int cluster = 0; cluster < 3; ++cluster) {
      SCOPED_TRACE(testing::Message() << "value " << value << " cluster " << cluster);
      const auto& p = BarSpace_PDF417[value][cluster];
      int sum = 0;
      for (int w : p) {
        EXPECT_GE(w, 1);
        EXPECT_LE(w, 6);
        sum += w;
      }
      EXPECT_EQ(sum, 17);
    }
}

// ISO/IEC 15438: the cluster number is (b1 - b2 + b3 - b4 + 9) mod 9 over the bar widths.
TEST(PDF417Patterns, ClusterNumberOfEveryPatternMatchesItsColumn) {
  for (int value = 0; value < 929; ++value)
    for (int cluster = 0; cluster < 3; ++cluster) {
      const auto& p = BarSpace_PDF417[value][cluster];
      EXPECT_EQ((p[0] - p[2] + p[4] - p[6] + 9) % 9, 3 * cluster) << "value " << value;
    }
}

TEST(PDF417Patterns, AllPatternsAreDistinct) {
  std::set<std::array<int32_t, 8>> seen;
  for (const auto& row : BarSpace_PDF417)
    for (const auto& p : row) seen.insert(p);
  EXPECT_EQ(seen.size(), 3u * 929u);
}

TEST(PDF417Patterns, FirstAndLastValuesAsPublished) {
  using P = std::array<int32_t, 8>;
  EXPECT_EQ(BarSpace_PDF417[0][0], (P{3, 1, 1, 1, 1, 1, 3, 6}));
  EXPECT_EQ(BarSpace_PDF417[0][1], (P{5, 1, 1, 1, 1, 1, 2, 5}));
  EXPECT_EQ(BarSpace_PDF417[0][2], (P{2, 1, 1, 1, 1, 1, 5, 5}));
  EXPECT_EQ(BarSpace_PDF417[928][0], (P{2, 1, 5, 1, 4, 1, 1, 2}));
}

}  // namespace
}  // namespace quox
