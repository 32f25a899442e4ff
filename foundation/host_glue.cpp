// Selection, progress, undo and host-command glue.
#include "foundation/host_glue.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>

#include "foundation/pstring.h"
#include "host/sdk/AIDocument.h"
#include "host/sdk/AIMenu.h"
#include "host/sdk/AIUser.h"

namespace quox {

namespace {

int16_t artType(AIArtHandle art) {
  int16_t type = kUnknownArt;
  sAIArt->GetArtType(art, &type);
  return type;
}

bool isContainer(AIArtHandle art) {
  const int16_t type = artType(art);
  return type == kGroupArt || type == kCompoundPathArt;
}

void freeList(AIArtHandle** list) {
  if (list) sAIMdMemory->MdMemoryDisposeHandle(list);
}

// A failure of the layer-group test is returned; a layer's own group is left alone.
ASErr selectMembersOf(AIArtHandle art) {
  AIBoolean layerGroup = false;
  if (ASErr err = sAIArt->IsArtLayerGroup(art, &layerGroup)) return err;
  return layerGroup ? kNoErr : setArtAttrInSelectedGroup(art);
}

double nowSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

struct ProgressState {
  long total = 0;
  long current = 0;
  double lastUpdate = 0;
};
ProgressState gProgress;

}  // namespace

ASErr getSelectedArtBounds2(AIDoubleRect* bounds, bool visible) {
  *bounds = {};
  AIArtHandle** list = nullptr;
  int32_t count = 0;
  if (ASErr err = sAIMatchingArt->GetSelectedArt(&list, &count)) {
    freeList(list);
    return err;
  }
  ASErr result = count == 0 ? kNothingSelectedErr : kNoErr;
  bool first = true;
  for (int32_t i = 1; i < count && result == kNoErr; ++i) {
    AIArtHandle art = (*list)[i];
    if (isContainer(art)) continue;
    AIRealRect r;
    result = sAIArt->GetArtTransformBounds(art, nullptr, visible ? kVisibleBounds : kGeometricBounds, &r);
    if (result) break;
    if (first) {
      *bounds = {r.left, r.top, r.right, r.bottom};
      first = false;
    } else {
      bounds->left = std::min(bounds->left, r.left);
      bounds->top = std::max(bounds->top, r.top);
      bounds->right = std::max(bounds->right, r.right);
      bounds->bottom = std::min(bounds->bottom, r.bottom);
    }
  }
  freeList(list);
  return result;
}

ASErr setArtAttrInSelectedGroup(AIArtHandle group) {
  AIArtHandle child = nullptr;
  if (ASErr err = sAIArt->GetArtFirstChild(group, &child)) return err;
  while (child) {
    if (artType(child) == kGroupArt)
      if (ASErr err = setArtAttrInSelectedGroup(child)) return err;
    if (ASErr err = sAIArt->SetArtUserAttr(child, kArtSelected | kArtLocked | kArtHidden, kArtSelected)) return err;
    if (ASErr err = sAIArt->GetArtSibling(child, &child)) return err;
  }
  return kNoErr;
}

ASErr getSelectedObjectsAfterNormalize(AIArtHandle*** list, int32_t* count) {
  AIArtHandle** selected = nullptr;
  int32_t n = 0;
  if (ASErr err = sAIMatchingArt->GetSelectedArt(&selected, &n)) {
    freeList(selected);
    return err;
  }
  if (n == 0) {
    freeList(selected);
    return kNothingSelectedErr;
  }
  for (int32_t i = 0; i < n; ++i) {
    AIArtHandle art = (*selected)[i];
    if (!isContainer(art)) continue;
    if (ASErr err = selectMembersOf(art)) {
      freeList(selected);
      return err;
    }
  }
  freeList(selected);
  return sAIMatchingArt->GetSelectedArt(list, count);
}

ASErr getObjectsAfterNormalize(AIArtHandle*** list, int32_t* count, int32_t attributeMask) {
  AIMatchingArtSpec match;
  match.type = kAnyArt;
  match.whichAttr = attributeMask;
  match.attr = 0;
  *list = nullptr;
  *count = 0;
  if (ASErr err = sAIMatchingArt->GetMatchingArt(&match, 1, list, count)) {
    freeList(*list);
    *list = nullptr;
    return err;
  }
  if (*count == 0) {
    freeList(*list);
    *list = nullptr;
    return kNothingSelectedErr;
  }
  for (int32_t i = 1; i < *count; ++i) {
    AIArtHandle art = (**list)[i];
    if (!isContainer(art)) continue;
    int32_t attr = 0;
    ASErr err = sAIArt->GetArtUserAttr(art, kArtSelected, &attr);
    if (!err && (attr & kArtSelected)) err = selectMembersOf(art);
    if (err) {
      freeList(*list);
      *list = nullptr;
      return err;
    }
  }
  return kNoErr;
}

ASErr progressBar(bool start, const char* text, long n, long interval) {
  if (n == 0 || interval < 0) {
    sAIUser->CloseProgress();
    return kNoErr;
  }
  if (text) sAIUser->SetProgressText(text);
  const double now = nowSeconds();
  if (start) {
    gProgress = {n, 0, now};
    return kNoErr;
  }
  gProgress.current += n;
  if (now - gProgress.lastUpdate > double(interval)) {
    gProgress.lastUpdate = now;
    sAIUser->UpdateProgress(static_cast<ai_int32>(gProgress.current), static_cast<ai_int32>(gProgress.total));
  }
  return sAIUser->Cancel() ? kUserStopErr : kNoErr;
}

void setUndoText_zlm(const char* text, bool prefixed, bool barcode) {
  std::string joined = prefixed ? (barcode ? "バーコードQUOX6: " : "組版QUOX6: ") : "";
  joined += text;
  // At most 255 bytes, ending on a whole character.
  const size_t n =
      utf8CutLength(reinterpret_cast<const unsigned char*>(joined.data()), 255, joined.size());
  const ai::UnicodeString undo(std::string_view(joined.data(), n));
  sAIUndo->SetUndoTextUS(undo, undo);
}

ASErr createDummyDotPath(AIArtHandle* out) {
  *out = nullptr;
  AIArtHandle path = nullptr;
  if (ASErr err = sAIArt->NewArt(kPathArt, kPlaceAboveAll, nullptr, &path)) return err;
  const AIPathSegment dot{{0, 0}, {0, 0}, {0, 0}, true};
  AIPathStyle style;
  ASErr err = sAIPath->SetPathSegmentCount(path, 1);
  if (!err) err = sAIPath->SetPathSegments(path, 0, 1, &dot);
  if (!err) err = sAIPathStyle->GetPathStyle(path, &style, nullptr);
  if (!err) {
    style.fillPaint = false;
    style.strokePaint = false;
    err = sAIPathStyle->SetPathStyle(path, &style);
  }
  if (err) {
    sAIArt->DisposeArt(path);
    return err;
  }
  *out = path;
  return kNoErr;
}

ASErr minimizeUndoBuffer_forKumihan() {
  // The host here has no modal application context, so only the first half runs:
  // a throw-away path and a redraw close the pending undo step.
  AIArtHandle dot = nullptr;
  if (createDummyDotPath(&dot) != kNoErr) return kNoErr;
  sAIDocument->RedrawDocument();
  sAIArt->DisposeArt(dot);
  return kNoErr;
}

ASErr minimizeUndoBuffer() { return kNoErr; }

void invokeMenuAction_zlm(const char* name) {
  if (sAICommandManager && name) sAICommandManager->PerformCommand(name);
}

ASErr GetPathStyle_zlm(AIArtHandle art, AIPathStyle* style) {
  AIBoolean advanced = false;
  return sAIPathStyle->GetPathStyle(art, style, &advanced);
}

ASErr GetCurrentPathStyle_zlm(AIPathStyle* style, AIPathStyleMap* map, void** dictionary) {
  AIBoolean advanced = false;
  return sAIPathStyle->GetCurrentPathStyle(style, map, dictionary, &advanced);
}

void setWaitCursor(bool) {}
void setWaitCursor_zlm(bool) {}

void initImportingAbortFlags() {}

void zeroSuplessAfterDecimalPoint(char* text) {
  if (!std::strchr(text, '.')) return;
  for (size_t i = std::strlen(text); i > 0; --i) {
    const char c = text[i - 1];
    if (c == '0') continue;
    text[c == '.' ? i - 1 : i] = 0;
    return;
  }
}

}  // namespace quox
