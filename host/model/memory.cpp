// Named, counted memory blocks and handles.
#include "host/model/memory.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <unordered_map>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace quox::host {

namespace {

// Block names, each kept once.
std::vector<std::string>& blockNames() {
  static auto* n = new std::vector<std::string>;  // usable by static destructors
  return *n;
}

// The index of a name in blockNames(); the last name asked for is checked first (callers
// mostly pass the same literal), by its text, as a caller may pass a buffer it reuses.
uint32_t nameIndex(const char* name) {
  static const char* lastPointer = nullptr;
  static uint32_t lastIndex = 0;
  if (!name) name = "";
  std::vector<std::string>& names = blockNames();
  if (name == lastPointer && std::strcmp(names[lastIndex].c_str(), name) == 0) return lastIndex;
  size_t i = 0;
  while (i < names.size() && names[i] != name) ++i;
  if (i == names.size()) names.emplace_back(name);
  lastPointer = name;
  lastIndex = static_cast<uint32_t>(i);
  return lastIndex;
}

struct BlockEntry {
  void* p = nullptr;
  size_t size = 0;
  uint32_t name = 0;
  bool mapped = false;  // fresh pages of the system's, given back to it when freed
};

// The live blocks by address: open addressing with linear probing, never more than half
// full; a removed entry pulls the later entries of its run back, so no slot is ever marked
// deleted. A block is made and freed for every barcode's texts, and a map of nodes spent
// more on its own nodes than on the block.
class BlockTable {
 public:
  // Throws std::bad_alloc when the table cannot grow.
  void insert(const BlockEntry& e) {
    if (2 * (used_ + 1) > slots_.size()) grow();
    size_t i = home(e.p);
    while (slots_[i].p) i = (i + 1) & mask();
    slots_[i] = e;
    ++used_;
  }
  BlockEntry* find(const void* p) {
    if (!p || slots_.empty()) return nullptr;
    for (size_t i = home(p); slots_[i].p; i = (i + 1) & mask())
      if (slots_[i].p == p) return &slots_[i];
    return nullptr;
  }
  void erase(BlockEntry* e) {
    size_t hole = size_t(e - slots_.data());
    for (size_t j = (hole + 1) & mask(); slots_[j].p; j = (j + 1) & mask()) {
      const size_t k = home(slots_[j].p);
      // The entry at j may fill the hole unless its home lies cyclically in (hole, j].
      const bool staysPut = hole <= j ? (hole < k && k <= j) : (hole < k || k <= j);
      if (staysPut) continue;
      slots_[hole] = slots_[j];
      hole = j;
    }
    slots_[hole] = BlockEntry{};
    --used_;
  }
  size_t size() const { return used_; }
  const std::vector<BlockEntry>& slots() const { return slots_; }

 private:
  size_t mask() const { return slots_.size() - 1; }
  size_t home(const void* p) const {
    return size_t((reinterpret_cast<uintptr_t>(p) >> 4) * 0x9E3779B97F4A7C15ull) & mask();
  }
  void grow() {
    std::vector<BlockEntry> old(slots_.empty() ? 64 : 2 * slots_.size());
    old.swap(slots_);
    used_ = 0;
    for (const BlockEntry& e : old)
      if (e.p) insert(e);
  }
  std::vector<BlockEntry> slots_;  // a power of two in size
  size_t used_ = 0;
};

BlockTable& blocks() {
  static auto* b = new BlockTable;  // usable by static destructors
  return *b;
}

struct BlockInfo {
  size_t size;
  std::string name;
};
struct HandleCell {
  void* data;
};
std::unordered_map<void*, BlockInfo>& handles() {
  static auto* h = new std::unordered_map<void*, BlockInfo>;
  return *h;
}
int gFailures = 0;

bool shouldFail() {
  if (gFailures <= 0) return false;
  --gFailures;
  return true;
}

// Counts the block under its name; false, nothing kept, when the table cannot grow.
bool listBlock(void* p, size_t size, const char* name, bool mapped = false) {
  try {
    blocks().insert({p, size, nameIndex(name), mapped});
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// The memory of the largest block freed last, kept for the next uncleared block it can
// hold: a barcode's text records are a block of some kilobytes made and freed for every
// barcode, and the allocator's work on it cost as much as filling it. Under
// AddressSanitizer the kept memory is poisoned, so a block used after it is freed is caught.
struct KeptMemory {
  void* p = nullptr;
  size_t bytes = 0;
};
KeptMemory gKept;  // trivial: blocks freed by static destructors may still come here
constexpr size_t kKeptAtLeast = 1024;  // smaller blocks the allocator serves quickly itself

void poisonKept(bool on) {
#if defined(__SANITIZE_ADDRESS__)
  if (on)
    ASAN_POISON_MEMORY_REGION(gKept.p, gKept.bytes);
  else
    ASAN_UNPOISON_MEMORY_REGION(gKept.p, gKept.bytes);
#else
  (void)on;
#endif
}

// Cleared blocks from this size on are fresh pages of the system's, which come cleared:
// the plug-in's work buffers (a quarter of a megabyte, most of them for kinds a run does
// not make) cost neither the clearing nor a touch of each page until they are used.
// Under AddressSanitizer they come from the allocator, which watches their edges.
#if defined(__SANITIZE_ADDRESS__)
constexpr size_t kMappedAtLeast = SIZE_MAX;
#else
constexpr size_t kMappedAtLeast = 16384;
#endif

void* mapPages(size_t size) {
  void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return p == MAP_FAILED ? nullptr : p;
}

void* takeMemory(size_t size, bool cleared) {
  if (cleared) return std::calloc(1, size ? size : 1);
  if (gKept.p && gKept.bytes >= size && gKept.bytes / 2 <= size) {
    poisonKept(false);
    void* p = gKept.p;
    gKept = KeptMemory{};
    return p;
  }
  return std::malloc(size ? size : 1);
}

// `p` holds `bytes` bytes (at least the block's size).
void giveMemory(void* p, size_t bytes) {
  if (bytes < kKeptAtLeast || (gKept.p && gKept.bytes >= bytes)) {
    std::free(p);
    return;
  }
  if (gKept.p) {
    poisonKept(false);
    std::free(gKept.p);
  }
  gKept.p = p;
  gKept.bytes = bytes;
  poisonKept(true);
}

// Gives a block's memory back as it was taken.
void releaseMemory(const BlockEntry& e) {
  if (e.mapped)
    munmap(e.p, e.size);
  else
    giveMemory(e.p, e.size);
}

ASErr newBlock(size_t size, const char* name, bool cleared, void** block) {
  if (!block) return kBadParameterErr;
  *block = nullptr;
  if (shouldFail()) return kOutOfMemoryErr;
  const bool mapped = cleared && size >= kMappedAtLeast;
  void* p = mapped ? mapPages(size) : takeMemory(size, cleared);
  if (!p) return kOutOfMemoryErr;
  if (!listBlock(p, size, name, mapped)) {
    if (mapped)
      munmap(p, size);
    else
      std::free(p);
    return kOutOfMemoryErr;
  }
  *block = p;
  return kNoErr;
}

}  // namespace

void failNextAllocations(int count) { gFailures = count; }

ASErr allocateBlock(size_t size, const char* name, void** block) { return newBlock(size, name, true, block); }

ASErr allocateBlockUncleared(size_t size, const char* name, void** block) {
  return newBlock(size, name, false, block);
}

ASErr freeBlock(void* block) {
  if (!block) return kNoErr;
  BlockEntry* e = blocks().find(block);
  if (!e) return kBadParameterErr;
  const BlockEntry was = *e;
  blocks().erase(e);
  releaseMemory(was);
  return kNoErr;
}

ASErr reallocateBlock(void* block, size_t newSize, const char* name, void** newBlock) {
  if (!newBlock) return kBadParameterErr;
  if (!block) return allocateBlock(newSize, name, newBlock);
  BlockEntry* e = blocks().find(block);
  if (!e) return kBadParameterErr;
  if (shouldFail()) return kOutOfMemoryErr;
  const BlockEntry was = *e;
  void* p = nullptr;
  if (was.mapped) {
    // Pages of the system's move into the allocator's memory, the rest cleared below.
    p = std::malloc(newSize ? newSize : 1);
    if (!p) return kOutOfMemoryErr;
    std::memcpy(p, block, std::min(was.size, newSize));
    munmap(block, was.size);
  } else {
    p = std::realloc(block, newSize ? newSize : 1);
    if (!p) return kOutOfMemoryErr;
  }
  blocks().erase(e);
  if (newSize > was.size) std::memset(static_cast<char*>(p) + was.size, 0, newSize - was.size);
  // Half full at most: the entry just removed leaves room, so listing cannot fail here.
  blocks().insert({p, newSize, name ? nameIndex(name) : was.name});
  *newBlock = p;
  return kNoErr;
}

ASErr blockSize(void* block, size_t* size) {
  const BlockEntry* e = blocks().find(block);
  if (!e || !size) return kBadParameterErr;
  *size = e->size;
  return kNoErr;
}

ASErr newHandle(size_t size, const char* name, void** handle) {
  if (!handle) return kBadParameterErr;
  *handle = nullptr;
  if (shouldFail()) return kOutOfMemoryErr;
  void* data = std::calloc(1, size ? size : 1);
  auto* cell = static_cast<HandleCell*>(std::malloc(sizeof(HandleCell)));
  if (!data || !cell) {
    std::free(data);
    std::free(cell);
    return kOutOfMemoryErr;
  }
  cell->data = data;
  handles()[cell] = {size, name ? name : "handle"};
  *handle = cell;
  return kNoErr;
}

ASErr disposeHandle(void* handle) {
  if (!handle) return kNoErr;
  auto it = handles().find(handle);
  if (it == handles().end()) return kBadParameterErr;
  handles().erase(it);
  auto* cell = static_cast<HandleCell*>(handle);
  std::free(cell->data);
  std::free(cell);
  return kNoErr;
}

ASErr handleSize(void* handle, size_t* size) {
  auto it = handles().find(handle);
  if (it == handles().end() || !size) return kBadParameterErr;
  *size = it->second.size;
  return kNoErr;
}

ASErr resizeHandle(void* handle, size_t newSize) {
  auto it = handles().find(handle);
  if (it == handles().end()) return kBadParameterErr;
  auto* cell = static_cast<HandleCell*>(handle);
  if (shouldFail()) return kOutOfMemoryErr;
  void* p = std::realloc(cell->data, newSize ? newSize : 1);
  if (!p) return kOutOfMemoryErr;
  if (newSize > it->second.size) std::memset(static_cast<char*>(p) + it->second.size, 0, newSize - it->second.size);
  cell->data = p;
  it->second.size = newSize;
  return kNoErr;
}

std::map<std::string, int> liveBlocks() {
  std::map<std::string, int> m;
  for (const BlockEntry& e : blocks().slots())
    if (e.p) ++m[blockNames()[e.name]];
  for (auto& [p, info] : handles()) ++m[info.name];
  return m;
}

size_t liveBlockCount() { return blocks().size() + handles().size(); }

}  // namespace quox::host
