// The program's pool of small blocks: alignment, reuse by size class, what a block
// costs, and sizes no memory can hold.
#include "cli/small_blocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace quox::cli {
namespace {

// A pool that gives its chunks back when the test ends.
struct Pool : SmallBlocks {
  ~Pool() { freeChunks(); }
};

TEST(SmallBlocks, EveryBlockIsAlignedAndHoldsItsBytesApartFromTheOthers) {
  Pool pool;
  const std::vector<std::size_t> sizes = {0, 1, 7, 8, 9, 15, 16, 24, 25, 100, 247, 248, 249, 255, 256, 257, 4096, 70000};
  std::vector<unsigned char*> blocks;
  // Rounds enough to fill several chunks, so that blocks are cut from more than one.
  for (int round = 0; round < 80; ++round) {
    for (std::size_t n : sizes) {
      auto* p = static_cast<unsigned char*>(pool.allocate(n));
      ASSERT_NE(p, nullptr) << n;
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u) << n;
      std::memset(p, static_cast<int>(blocks.size() & 0xff), n);
      blocks.push_back(p);
    }
  }
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const std::size_t n = sizes[i % sizes.size()];
    for (std::size_t b = 0; b < n; ++b)
      ASSERT_EQ(blocks[i][b], i & 0xff) << "block " << i << " of " << n << " bytes, byte " << b;
  }
  for (unsigned char* p : blocks) pool.release(p);
}

TEST(SmallBlocks, AReleasedBlockServesTheNextRequestOfItsSizeClassOnly) {
  struct Case {
    std::size_t released, asked;
    bool same;
  };
  // Classes step by 16 bytes with the 8-byte header: 1-8, 9-24, 25-40, 41-56, ... 249-256.
  const Case cases[] = {
      {8, 1, true},    {8, 0, true},     {8, 9, false},    {24, 9, true},   {24, 25, false},
      {40, 33, true},  {40, 25, true},   {40, 41, false},  {41, 56, true},  {256, 249, true},
      {256, 248, false}, {100, 200, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.released << " released, " << c.asked << " asked");
    Pool pool;
    void* first = pool.allocate(c.released);
    pool.release(first);
    void* next = pool.allocate(c.asked);
    EXPECT_EQ(next == first, c.same);
    pool.release(next);
  }
}

// Memory costs what the C library's blocks did: an 8-byte header, rounded to 16.
TEST(SmallBlocks, ConsecutiveBlocksLieTheirSizeAndHeaderApart) {
  struct Case {
    std::size_t n, apart;
  };
  const Case cases[] = {{0, 16}, {1, 16}, {8, 16}, {9, 32}, {24, 32}, {25, 48}, {120, 128}, {249, 272}, {256, 272}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    Pool pool;
    auto* a = static_cast<char*>(pool.allocate(c.n));
    auto* b = static_cast<char*>(pool.allocate(c.n));
    EXPECT_EQ(b - a, static_cast<std::ptrdiff_t>(c.apart));
    EXPECT_EQ(SmallBlocks::blockBytes(c.n), c.apart);
    pool.release(a);
    pool.release(b);
  }
  EXPECT_EQ(SmallBlocks::blockBytes(257), 0u) << "larger blocks are the C library's";
}

// Sizes that wrap around when the header is added must fail, not come back as a tiny block.
TEST(SmallBlocks, SizesNoMemoryHoldsGiveNull) {
  Pool pool;
  for (std::size_t n : {SIZE_MAX, SIZE_MAX - 1, SIZE_MAX - 8, SIZE_MAX - 15}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(pool.allocate(n), nullptr);
  }
  pool.release(nullptr);
  EXPECT_NE(pool.allocate(16), nullptr) << "the pool works on after a refusal";
}

// An object made on one thread may be freed on another: its block joins that thread's pool.
TEST(SmallBlocks, ABlockReleasedToAnotherPoolServesThatPool) {
  Pool made, freed;
  void* small = made.allocate(40);
  void* large = made.allocate(5000);
  freed.release(small);
  freed.release(large);
  EXPECT_EQ(freed.allocate(40), small);
  EXPECT_NE(made.allocate(40), small);
}

}  // namespace
}  // namespace quox::cli
