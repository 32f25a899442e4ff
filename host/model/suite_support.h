// Shared checks of the suite implementations.
#pragma once

#include "host/model/document.h"

namespace quox::host {

// kBadArtErr unless the handle is a live art of an open document.
inline ASErr checkArt(AIArtHandle art) {
  if (!isKnownArt(art) || !art->alive || !isOpenDocument(art->doc)) return kBadArtErr;
  return kNoErr;
}

inline Document* requireDocument(ASErr& err) {
  Document* d = currentDocument();
  err = d ? kNoErr : kNoDocumentErr;
  return d;
}

// Hands a list of art to the plug-in as a host handle (freed with MdMemoryDisposeHandle).
ASErr makeArtList(const std::vector<ArtObject*>& arts, AIArtHandle*** store, int32_t* count);

}  // namespace quox::host
