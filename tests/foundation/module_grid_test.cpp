#include "foundation/module_grid.h"

#include <gtest/gtest.h>

namespace quox {
namespace {

TEST(ModuleGrid, TextFormRoundTrips) {
  const ModuleGrid g = ModuleGrid::fromString("101 010 111");
  ASSERT_EQ(g.width(), 3);
  ASSERT_EQ(g.height(), 3);
  EXPECT_TRUE(g.get(0, 0));
  EXPECT_FALSE(g.get(1, 0));
  EXPECT_TRUE(g.get(1, 1));
  EXPECT_EQ(g.toString(), "101 010 111");
  EXPECT_EQ(ModuleGrid::fromString(g.toString()), g);
}

TEST(ModuleGrid, OutOfRangeIsLightAndIgnored) {
  ModuleGrid g(2, 2);
  g.set(5, 5, true);
  g.set(-1, 0, true);
  EXPECT_FALSE(g.get(5, 5));
  EXPECT_FALSE(g.get(-1, 0));
  EXPECT_EQ(g.toString(), "00 00");
}

TEST(ModuleGrid, RaggedTextGivesEmptyGrid) {
  EXPECT_EQ(ModuleGrid::fromString("10 1").width(), 0);
  EXPECT_EQ(ModuleGrid::fromString("").height(), 0);
}

}  // namespace
}  // namespace quox
