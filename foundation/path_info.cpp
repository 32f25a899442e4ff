// Allocation and release of the geometry records of one barcode.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

#include "foundation/barcode_records.h"
#include "host/sdk/AIDocument.h"

namespace quox {

ASErr setupBarcodePathInfo(PI* pi) {
  if (pi->pathCount <= 0) {
    pi->pathCount = 0;
    pi->paths = nullptr;
    return kNoErr;
  }
  // One pool for all paths: the first path's 16 slots, then 4 per further path.
  const int64_t slots = kPathSlots * pi->pathCount + (kFirstPathSlots - kPathSlots);
  PathInfo* paths = new (std::nothrow) PathInfo[pi->pathCount];
  AIPathSegment* pool = paths ? new (std::nothrow) AIPathSegment[slots] : nullptr;
  if (!pool) {
    delete[] paths;
    pi->paths = nullptr;
    return kOutOfMemoryErr;
  }
  for (int64_t i = 0; i < pi->pathCount; ++i) {
    paths[i].segments = i == 0 ? pool : pool + kFirstPathSlots + kPathSlots * (i - 1);
    paths[i].segCount = 0;
    paths[i].capCode = 0;
    paths[i].grouping = 2;
    paths[i].colorIndex = 0;
  }
  pi->paths = paths;
  return kNoErr;
}

void releaseBarcodePathInfo(PI* pi) {
  if (!pi->paths) return;
  delete[] pi->paths[0].segments;
  delete[] pi->paths;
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
  if (ASErr err = sSPBlocks->AllocateBlock(count * sizeof(TextInfo), "TextInfo", &block)) return err;
  TextInfo* texts = static_cast<TextInfo*>(block);
  // One blank record, then the filled slots copied after themselves in doubling runs: a
  // few large copies, where a copy per slot (a barcode has a text per digit) took
  // longer than the whole layout around it.
  static_assert(std::is_trivially_copyable_v<TextInfo>, "text records are copied as bytes");
  new (texts) TextInfo();
  for (size_t filled = 1; filled < count;) {
    const size_t n = std::min(filled, count - filled);
    std::memcpy(static_cast<void*>(texts + filled), texts, n * sizeof(TextInfo));
    filled += n;
  }
  pi->texts = texts;
  return kNoErr;
}

void releaseTextInfo(PI* pi) {
  if (!pi->texts) return;
  sSPBlocks->FreeBlock(pi->texts);
  pi->texts = nullptr;
  pi->textCount = 0;
}

}  // namespace quox
