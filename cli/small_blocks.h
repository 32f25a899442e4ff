// The `quox` program's pool for small C++ objects: blocks of up to 256 bytes by size class.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace quox::cli {

// A one-barcode run makes some 2,400 objects and frees most of them again (strings, art,
// tags, the page's controls), nearly all of them smaller than 256 bytes. The C library's
// allocator spent 120 instructions on each fresh block and 100 on each one freed, a fifth
// of the run; this pool hands out a block in a dozen: a freed block waits on its size
// class's list for the next object of that class, and new blocks are cut in turn from
// chunks of 32 KiB the C library gives. Each block is preceded by a word holding its class
// (0: a larger block, handed to the C library whole), as the C library's own blocks are, so
// that memory costs what it did. Chunks stay with the pool until the process ends.
//
// One pool serves one thread (the program keeps one per thread); a block may be released
// to any pool.
class SmallBlocks {
 public:
  static constexpr std::size_t kLargest = 256;
  static constexpr std::size_t kChunkBytes = 32 * 1024;

  // A block of at least `n` bytes aligned to 16, or null when the system has no memory.
  void* allocate(std::size_t n) noexcept {
    if (n <= kLargest) {
      const std::size_t cls = (n + kHeader + kGrain - 1) / kGrain;
      if (FreeBlock* f = free_[cls]) {
        free_[cls] = f->next;
        return f;
      }
      if (static_cast<std::size_t>(end_ - next_) >= cls * kGrain) return cut(cls);
    }
    return allocateElsewhere(n);
  }

  // Gives back a block `allocate` of this or another pool returned (null is ignored).
  void release(void* p) noexcept {
    if (!p) return;
    const std::uint64_t cls = header(p);
    if (cls == 0) {
      std::free(static_cast<char*>(p) - kGrain);
      return;
    }
    auto* f = static_cast<FreeBlock*>(p);
    f->next = free_[cls];
    free_[cls] = f;
  }

  // The bytes a block of `n` takes from its chunk (its header included), 0 when it is
  // not the pool's but the C library's.
  static constexpr std::size_t blockBytes(std::size_t n) {
    return n <= kLargest ? (n + kHeader + kGrain - 1) / kGrain * kGrain : 0;
  }

  // Every chunk back to the C library, for a pool that does not live as long as the
  // process; the blocks cut from them must no longer be in use.
  void freeChunks() noexcept {
    while (chunks_) {
      char* previous = *reinterpret_cast<char**>(chunks_);
      std::free(chunks_);
      chunks_ = previous;
    }
    for (auto& f : free_) f = nullptr;
    next_ = end_ = nullptr;
  }

 private:
  static constexpr std::size_t kGrain = 16;  // the alignment operator new promises
  static constexpr std::size_t kHeader = 8;

  struct FreeBlock {
    FreeBlock* next;
  };

  static std::uint64_t& header(void* p) { return static_cast<std::uint64_t*>(p)[-1]; }

  char* cut(std::size_t cls) noexcept {
    char* p = next_ + kHeader;
    next_ += cls * kGrain;
    header(p) = cls;
    return p;
  }

  // A small block from a new chunk, or a larger block from the C library; out of line, so
  // that the common case saves no registers. With memory short, a small block the C
  // library can still find room for is its own (the room for a whole chunk may be gone).
  [[gnu::noinline]] void* allocateElsewhere(std::size_t n) noexcept {
    if (n <= kLargest && addChunk()) return cut((n + kHeader + kGrain - 1) / kGrain);
    if (n > SIZE_MAX - kGrain) return nullptr;
    auto* m = static_cast<char*>(std::malloc(n + kGrain));
    if (!m) return nullptr;
    header(m + kGrain) = 0;
    return m + kGrain;
  }

  // A chunk starts with the address of the one before it; the first block's header
  // follows, so that every block after it lands on 16 bytes.
  bool addChunk() noexcept {
    auto* c = static_cast<char*>(std::malloc(kChunkBytes));
    if (!c) return false;
    *reinterpret_cast<char**>(c) = chunks_;
    chunks_ = c;
    next_ = c + sizeof(char*);
    end_ = c + kChunkBytes;
    return true;
  }

  FreeBlock* free_[kLargest / kGrain + 2] = {};
  char* next_ = nullptr;
  char* end_ = nullptr;
  char* chunks_ = nullptr;
};

}  // namespace quox::cli
