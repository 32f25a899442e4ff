// Named, counted memory blocks and handles.
#include "host/model/memory.h"

#include <cstdlib>
#include <cstring>
#include <unordered_map>

namespace quox::host {

namespace {
struct BlockInfo {
  size_t size;
  std::string name;
};
std::unordered_map<void*, BlockInfo>& blocks() {
  static auto* b = new std::unordered_map<void*, BlockInfo>;  // usable by static destructors
  return *b;
}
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
}  // namespace

void failNextAllocations(int count) { gFailures = count; }

namespace {
ASErr newBlock(size_t size, const char* name, bool cleared, void** block) {
  if (!block) return kBadParameterErr;
  *block = nullptr;
  if (shouldFail()) return kOutOfMemoryErr;
  void* p = cleared ? std::calloc(1, size ? size : 1) : std::malloc(size ? size : 1);
  if (!p) return kOutOfMemoryErr;
  blocks()[p] = {size, name ? name : ""};
  *block = p;
  return kNoErr;
}
}  // namespace

ASErr allocateBlock(size_t size, const char* name, void** block) { return newBlock(size, name, true, block); }

ASErr allocateBlockUncleared(size_t size, const char* name, void** block) {
  return newBlock(size, name, false, block);
}

ASErr freeBlock(void* block) {
  if (!block) return kNoErr;
  auto it = blocks().find(block);
  if (it == blocks().end()) return kBadParameterErr;
  blocks().erase(it);
  std::free(block);
  return kNoErr;
}

ASErr reallocateBlock(void* block, size_t newSize, const char* name, void** newBlock) {
  if (!newBlock) return kBadParameterErr;
  if (!block) return allocateBlock(newSize, name, newBlock);
  auto it = blocks().find(block);
  if (it == blocks().end()) return kBadParameterErr;
  if (shouldFail()) return kOutOfMemoryErr;
  void* p = std::realloc(block, newSize ? newSize : 1);
  if (!p) return kOutOfMemoryErr;
  BlockInfo info = it->second;
  blocks().erase(it);
  if (newSize > info.size) std::memset(static_cast<char*>(p) + info.size, 0, newSize - info.size);
  info.size = newSize;
  if (name) info.name = name;
  blocks()[p] = info;
  *newBlock = p;
  return kNoErr;
}

ASErr blockSize(void* block, size_t* size) {
  auto it = blocks().find(block);
  if (it == blocks().end() || !size) return kBadParameterErr;
  *size = it->second.size;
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
  for (auto& [p, info] : blocks()) ++m[info.name];
  for (auto& [p, info] : handles()) ++m[info.name];
  return m;
}

size_t liveBlockCount() { return blocks().size() + handles().size(); }

}  // namespace quox::host
