// A set of addresses in one open-addressed array: the host asks "is this art still
// known?" for every handle the plug-in passes, hundreds of times a label, and a node
// set's allocation and pointer chase per entry cost more than the answer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quox::host {

class PointerSet {
 public:
  bool contains(const void* p) const {
    if (p == kEmpty || p == kErased || slots_.empty()) return false;
    for (size_t i = home(p);; i = (i + 1) & mask()) {
      if (slots_[i] == p) return true;
      if (slots_[i] == kEmpty) return false;
    }
  }

  // False when the address was in the set already (or is null).
  bool insert(const void* p) {
    if (p == kEmpty || p == kErased) return false;
    if ((used_ + 1) * 2 > slots_.size()) grow();
    size_t free = SIZE_MAX;
    size_t i = home(p);
    for (;; i = (i + 1) & mask()) {
      if (slots_[i] == p) return false;
      if (slots_[i] == kEmpty) break;
      if (slots_[i] == kErased && free == SIZE_MAX) free = i;
    }
    if (free == SIZE_MAX) {
      free = i;
      ++used_;  // an empty slot taken; an erased one was counted already
    }
    slots_[free] = p;
    ++size_;
    return true;
  }

  // An erased slot stays marked so that the probes passing it go on; growing the
  // array clears the marks.
  bool erase(const void* p) {
    if (p == kEmpty || p == kErased || slots_.empty()) return false;
    for (size_t i = home(p);; i = (i + 1) & mask()) {
      if (slots_[i] == p) {
        slots_[i] = kErased;
        --size_;
        return true;
      }
      if (slots_[i] == kEmpty) return false;
    }
  }

  size_t size() const { return size_; }

 private:
  static inline const void* const kEmpty = nullptr;
  static inline const void* const kErased = reinterpret_cast<const void*>(uintptr_t(1));

  size_t mask() const { return slots_.size() - 1; }
  // Fibonacci hashing: the top bits of the address times 2^64 / golden ratio.
  size_t home(const void* p) const {
    return size_t((uint64_t(reinterpret_cast<uintptr_t>(p)) * 0x9E3779B97F4A7C15ull) >> shift_);
  }

  void grow() {
    std::vector<const void*> old = std::move(slots_);
    // Room for twice the live entries at least; a set that only churns keeps its size.
    size_t n = 64;
    while (n < (size_ + 1) * 4) n *= 2;
    slots_.assign(n, kEmpty);
    shift_ = 64;
    for (size_t k = n; k > 1; k /= 2) --shift_;
    used_ = size_;
    for (const void* p : old) {
      if (p == kEmpty || p == kErased) continue;
      size_t i = home(p);
      while (slots_[i] != kEmpty) i = (i + 1) & mask();
      slots_[i] = p;
    }
  }

  std::vector<const void*> slots_;
  size_t size_ = 0;  // addresses in the set
  size_t used_ = 0;  // slots not empty: addresses and erased marks
  int shift_ = 64;
};

}  // namespace quox::host
