// DataBar width routine and module-run expansion.
#include "symbologies/databar/databar_widths.h"

#include <gtest/gtest.h>

#include <numeric>
#include <set>
#include <vector>

namespace quox {
namespace {

struct Group {
  const char* name;
  int n, elements, maxWidth, noNarrow, values;
};

// Every value of every character group of ISO/IEC 24724 (tables 3, 4, 8 and 12)
// gives a distinct width set that sums to n, respects the widest element and, where
// narrow elements are required, has one.
TEST(RSSWidths, EveryGroupValueGivesADistinctValidWidthSet) {
  const Group groups[] = {
      {"omni outside 1 odd", 12, 4, 8, 1, 161}, {"omni outside 1 even", 4, 4, 1, 0, 1},
      {"omni outside 3 odd", 8, 4, 4, 1, 31},   {"omni outside 3 even", 8, 4, 5, 0, 34},
      {"omni inside 6 odd", 5, 4, 2, 0, 4},     {"omni inside 6 even", 10, 4, 7, 1, 84},
      {"omni inside 7 odd", 7, 4, 4, 0, 20},    {"omni inside 7 even", 8, 4, 5, 1, 35},
      {"limited 1 odd", 17, 7, 6, 1, 6538},     {"limited 1 even", 9, 7, 3, 0, 28},
      {"limited 2 odd", 13, 7, 5, 1, 875},      {"limited 2 even", 13, 7, 4, 0, 728},
      {"limited check", 8, 6, 3, 1, 21},        {"expanded 1 odd", 12, 4, 7, 0, 87},
      {"expanded 1 even", 5, 4, 2, 1, 4},       {"expanded 5 even", 13, 4, 8, 1, 204},
  };
  for (const Group& g : groups) {
    SCOPED_TRACE(g.name);
    std::set<std::vector<int>> seen;
    for (int v = 0; v < g.values; ++v) {
      std::vector<int> w(g.elements);
      getRSSWidths(w.data(), v, g.n, g.elements, g.maxWidth, g.noNarrow);
      EXPECT_EQ(std::accumulate(w.begin(), w.end(), 0), g.n) << v;
      for (int x : w) {
        EXPECT_GE(x, 1) << v;
        EXPECT_LE(x, g.maxWidth) << v;
      }
      if (!g.noNarrow) {
        EXPECT_NE(std::find(w.begin(), w.end(), 1), w.end()) << v;
      }
      seen.insert(w);
    }
    EXPECT_EQ(int(seen.size()), g.values);
  }
}

TEST(RSSWidths, OneElementTakesAllModules) {
  int w[1] = {0};
  getRSSWidths(w, 0, 9, 1, 9, 0);
  EXPECT_EQ(w[0], 9);
}

TEST(RSSWidths, ModuleRunsFlipAtZeroAndTakeAbsoluteWidths) {
  const int widths[] = {2, 0, 1, -3};
  int16_t run[6];
  representWidthsModules(widths, 4, run);
  const int16_t expected[6] = {0, 0, 0, -1, -1, -1};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(run[i], expected[i]) << i;
}

TEST(RSSWidths, UpperAndLowerRowsStartWithOppositeColours) {
  int widths[50];
  for (int i = 0; i < 50; ++i) widths[i] = 1;
  int16_t upper[25], lower[25];
  representWidthsUpperLowerModules(widths, upper, lower);
  EXPECT_EQ(upper[0], 0);
  EXPECT_EQ(lower[0], -1);
  EXPECT_EQ(lower[1], 0);
}

TEST(RSSWidths, ModuleRunsBecomeBarFirstWidths) {
  const int16_t run[] = {0, 0, -1, -1, -1, 0, -1};
  EXPECT_EQ(moduleRunToBarWidths(run, 7), (std::vector<int>{0, 2, 3, 1, 1}));
  EXPECT_EQ(moduleRunToBarWidths(run + 2, 5, 2), (std::vector<int>{0, 2, 3, 1, 1}));
  const int elements[] = {1, 1, 0, 2, -1};
  EXPECT_EQ(elementsToBarWidths(elements, 5, false), (std::vector<int>{1, 3, 1}));
}

}  // namespace
}  // namespace quox
