// The address set behind the host's "is this art known" answer.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "host/model/pointer_set.h"

namespace quox::test {
namespace {

using host::PointerSet;

const void* address(uintptr_t n) { return reinterpret_cast<const void*>(n); }

// Mixed inserts and erases checked against std::set after each step, over sizes that
// make the array grow several times and leave long runs of erased slots to probe past.
TEST(PointerSet, AgreesWithAnOrderedSetThroughGrowthAndErasure) {
  struct Case {
    std::string name;
    size_t count;
    uintptr_t stride;  // spacing of the addresses (16: adjacent objects)
    size_t eraseEvery;  // every n-th address erased after all are in
  };
  const std::vector<Case> cases = {
      {"adjacent objects, half erased", 5000, 16, 2},
      {"page-spaced, most erased", 3000, 4096, 1},
      {"odd addresses, a third erased", 2000, 24, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PointerSet set;
    std::set<const void*> model;
    const uintptr_t base = 0x7f0000001000;
    for (size_t i = 0; i < c.count; ++i) {
      EXPECT_TRUE(set.insert(address(base + i * c.stride)));
      model.insert(address(base + i * c.stride));
    }
    EXPECT_FALSE(set.insert(address(base)));  // already there
    for (size_t i = 0; i < c.count; i += c.eraseEvery) {
      EXPECT_TRUE(set.erase(address(base + i * c.stride)));
      model.erase(address(base + i * c.stride));
    }
    EXPECT_FALSE(set.erase(address(base)));  // erased before
    // New addresses take erased slots and grow the array again.
    for (size_t i = 0; i < c.count; ++i) {
      set.insert(address(base + (c.count + i) * c.stride));
      model.insert(address(base + (c.count + i) * c.stride));
    }
    EXPECT_EQ(set.size(), model.size());
    for (size_t i = 0; i < 2 * c.count + 10; ++i) {
      const void* p = address(base + i * c.stride);
      ASSERT_EQ(set.contains(p), model.count(p) == 1) << i;
    }
  }
}

TEST(PointerSet, NullAndTheErasedMarkAreNeverMembers) {
  PointerSet set;
  EXPECT_FALSE(set.contains(nullptr));
  EXPECT_FALSE(set.insert(nullptr));
  EXPECT_TRUE(set.insert(address(0x1000)));
  EXPECT_TRUE(set.erase(address(0x1000)));
  // The erased slot's mark is not taken for an address that was put in.
  for (uintptr_t odd : {uintptr_t(1), uintptr_t(0x1000)}) EXPECT_FALSE(set.contains(address(odd))) << odd;
  EXPECT_FALSE(set.insert(address(1)));
  EXPECT_EQ(set.size(), 0u);
}

TEST(PointerSet, HeapObjectsAreFoundUntilErased) {
  std::vector<std::unique_ptr<int>> objects;
  PointerSet set;
  for (int i = 0; i < 1000; ++i) {
    objects.push_back(std::make_unique<int>(i));
    set.insert(objects.back().get());
  }
  for (size_t i = 0; i < objects.size(); i += 2) set.erase(objects[i].get());
  for (size_t i = 0; i < objects.size(); ++i) EXPECT_EQ(set.contains(objects[i].get()), i % 2 == 1) << i;
}

}  // namespace
}  // namespace quox::test
