// The `quox` program's operator new and delete: small objects from a SmallBlocks pool.
// Linked into the program alone (not its tests, nor a sanitizer build, whose own operator
// new finds the misuse of memory).
#include <cstdlib>
#include <new>

#include "cli/small_blocks.h"

namespace {

constinit thread_local quox::cli::SmallBlocks tPool;

// With QUOX_FREE_AT_EXIT set (a leak checker at work) every object is the C library's
// own block, so that the checker sees each one. Decided at the first object, before
// `main`, and kept for the whole process.
enum class Heap : char { undecided, pool, system };
Heap gHeap = Heap::undecided;

[[gnu::noinline]] void* takeSlow(std::size_t n) {
  if (gHeap == Heap::undecided) gHeap = std::getenv("QUOX_FREE_AT_EXIT") ? Heap::system : Heap::pool;
  for (;;) {
    void* p = gHeap == Heap::pool ? tPool.allocate(n) : std::malloc(n ? n : 1);
    if (p) return p;
    std::new_handler h = std::get_new_handler();
    if (!h) throw std::bad_alloc();
    h();
  }
}

inline void* take(std::size_t n) {
  if (gHeap == Heap::pool) [[likely]] {
    if (void* p = tPool.allocate(n)) [[likely]]
      return p;
  }
  return takeSlow(n);
}

void give(void* p) noexcept {
  if (gHeap == Heap::pool)
    tPool.release(p);
  else
    std::free(p);
}

void* takeOrNull(std::size_t n) noexcept {
  try {
    return take(n);
  } catch (...) {
    return nullptr;
  }
}

}  // namespace

void* operator new(std::size_t n) { return take(n); }
void* operator new[](std::size_t n) { return take(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return takeOrNull(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return takeOrNull(n); }
void operator delete(void* p) noexcept { give(p); }
void operator delete[](void* p) noexcept { give(p); }
void operator delete(void* p, std::size_t) noexcept { give(p); }
void operator delete[](void* p, std::size_t) noexcept { give(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { give(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { give(p); }
