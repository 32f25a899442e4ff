// Named, counted memory blocks of the host, so that tests can see what is left.
#pragma once

#include <cstddef>
#include <map>
#include <string>

#include "host/sdk/AITypes.h"

namespace quox::host {

ASErr allocateBlock(size_t size, const char* name, void** block);
// The same without clearing the bytes.
ASErr allocateBlockUncleared(size_t size, const char* name, void** block);
ASErr freeBlock(void* block);
ASErr reallocateBlock(void* block, size_t newSize, const char* name, void** newBlock);
ASErr blockSize(void* block, size_t* size);

// Handles: a pointer to a cell holding the block's address (art lists are handed out so).
ASErr newHandle(size_t size, const char* name, void** handle);
ASErr disposeHandle(void* handle);
ASErr handleSize(void* handle, size_t* size);
ASErr resizeHandle(void* handle, size_t newSize);

// Live blocks and handles by name.
std::map<std::string, int> liveBlocks();
size_t liveBlockCount();
// Tests: fail the next allocations (0: none).
void failNextAllocations(int count);

}  // namespace quox::host
