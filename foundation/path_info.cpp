// Allocation and release of the geometry records of one barcode.
#include <cstddef>
#include <new>
#include <type_traits>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

#include "foundation/barcode_records.h"
#include "foundation/pstring.h"
#include "host/sdk/AIDocument.h"

namespace quox {

namespace {

// The path records of a barcode are made and released for every barcode generated (a data
// merge makes thousands), and the allocator's work on a block of some kilobytes cost as much
// as placing the bars: the block released last is kept for the next barcode it can hold. A
// block begins with its size in bytes. Under AddressSanitizer a kept block is poisoned, so a
// record used after its release is still caught.
constexpr size_t kBlockHead = alignof(std::max_align_t);

size_t& blockBytes(void* block) { return *static_cast<size_t*>(block); }

void poison(void* block, bool on) {
#if defined(__SANITIZE_ADDRESS__)
  char* records = static_cast<char*>(block) + kBlockHead;
  if (on)
    ASAN_POISON_MEMORY_REGION(records, blockBytes(block) - kBlockHead);
  else
    ASAN_UNPOISON_MEMORY_REGION(records, blockBytes(block) - kBlockHead);
#else
  (void)block;
  (void)on;
#endif
}

class KeptPathBlock {
 public:
  ~KeptPathBlock() { ::operator delete(block_); }
  // The kept block when it holds `bytes`, else a new one; null when memory runs out.
  void* take(size_t bytes) {
    if (block_ && blockBytes(block_) >= bytes) {
      void* b = block_;
      block_ = nullptr;
      poison(b, false);
      return b;
    }
    void* b = ::operator new(bytes, std::nothrow);
    if (b) blockBytes(b) = bytes;
    return b;
  }
  // Keeps the larger of the kept block and `b`, frees the other.
  void give(void* b) {
    if (block_ && blockBytes(block_) >= blockBytes(b)) {
      ::operator delete(b);
      return;
    }
    ::operator delete(block_);
    block_ = b;
    poison(b, true);
  }

 private:
  void* block_ = nullptr;
};

thread_local KeptPathBlock tKeptPaths;

}  // namespace

ASErr setupBarcodePathInfo(PI* pi) {
  if (pi->pathCount <= 0) {
    pi->pathCount = 0;
    pi->paths = nullptr;
    return kNoErr;
  }
  // One block: its size, the path records, then one segment pool for all paths (the first
  // path's 16 slots, then 4 per further path). The slots are left as they come: every
  // layout writes the points it uses and the art is built from those only, so clearing
  // some hundred slots per barcode was work thrown away.
  const int64_t slots = kPathSlots * pi->pathCount + (kFirstPathSlots - kPathSlots);
  static_assert(alignof(AIPathSegment) <= alignof(PathInfo) && alignof(PathInfo) <= kBlockHead,
                "the records follow the head, the pool follows the records");
  static_assert(std::is_trivially_destructible_v<PathInfo> && std::is_trivially_destructible_v<AIPathSegment>,
                "records are released without destructors");
  const size_t pathBytes = sizeof(PathInfo) * static_cast<size_t>(pi->pathCount);
  void* block = tKeptPaths.take(kBlockHead + pathBytes + sizeof(AIPathSegment) * static_cast<size_t>(slots));
  if (!block) {
    pi->paths = nullptr;
    return kOutOfMemoryErr;
  }
  PathInfo* paths = reinterpret_cast<PathInfo*>(static_cast<char*>(block) + kBlockHead);
  // Implicit-lifetime aggregates: the slots begin to live in the storage as they are written.
  auto* pool = reinterpret_cast<AIPathSegment*>(reinterpret_cast<char*>(paths) + pathBytes);
  for (int64_t i = 0; i < pi->pathCount; ++i) {
    PathInfo* p = new (paths + i) PathInfo();
    p->segments = i == 0 ? pool : pool + kFirstPathSlots + kPathSlots * (i - 1);
  }
  pi->paths = paths;
  return kNoErr;
}

void releaseBarcodePathInfo(PI* pi) {
  if (!pi->paths) return;
  tKeptPaths.give(reinterpret_cast<char*>(pi->paths) - kBlockHead);
  pi->paths = nullptr;
  pi->pathCount = 0;
}

ASErr setupTextsInfo(PI* pi) {
  pi->texts = nullptr;
  if (pi->textCount <= 0) {
    pi->textCount = 0;
    return kNoErr;
  }
  void* block = nullptr;
  const size_t count = static_cast<size_t>(pi->textCount) + 1;
  // Not cleared: every field but the text bytes after the length is set below, and the
  // text is read by its length only. Clearing the block (a record per digit, 376 bytes
  // each) took as long as the layout around it, as did copying whole blank records.
  if (ASErr err = sSPBlocks->AllocateBlockUncleared(count * sizeof(TextInfo), "TextInfo", &block)) return err;
  TextInfo* texts = static_cast<TextInfo*>(block);
  static_assert(std::is_trivially_copyable_v<TextInfo>, "text records are written in place");
  const TextInfo blank;
  for (size_t i = 0; i < count; ++i) {
    TextInfo& t = texts[i];
    t.position = blank.position;
    t.matrix = blank.matrix;
    t.fontIndex = blank.fontIndex;
    t.fontSize = blank.fontSize;
    t.justification = blank.justification;
    t.text[0] = 0;
    t.leading = blank.leading;
    t.tracking = blank.tracking;
    t.hScale = blank.hScale;
    t.grouping = blank.grouping;
    t.colorIndex = blank.colorIndex;
  }
  pi->texts = texts;
  return kNoErr;
}

void PI::setLongText(TextInfo& t, std::string_view text) {
  longText = std::string(utf8Prefix(text, kLongTextBytes - 1));
  t.text[0] = kLongTextMark;
  t.text[1] = kLongTextMark;
}

void releaseTextInfo(PI* pi) {
  pi->longText.clear();
  if (!pi->texts) return;
  sSPBlocks->FreeBlock(pi->texts);
  pi->texts = nullptr;
  pi->textCount = 0;
}

}  // namespace quox
