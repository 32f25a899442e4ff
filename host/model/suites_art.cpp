// The art, path, path-style, blend, mask, transform, matching and memory suites.
#include <cstring>

#include "host/model/art_ops.h"
#include "host/model/memory.h"
#include "host/model/suite_support.h"
#include "host/model/text.h"
#include "host/model/text_layout.h"
#include "host/sdk/AIArt.h"

using namespace quox::host;

namespace quox::host {
ASErr makeArtList(const std::vector<ArtObject*>& arts, AIArtHandle*** store, int32_t* count) {
  if (!store || !count) return kBadParameterErr;
  *store = nullptr;
  *count = 0;
  void* h = nullptr;
  ASErr err = newHandle(arts.size() * sizeof(AIArtHandle), "art list", &h);
  if (err) return err;
  auto** handle = static_cast<AIArtHandle**>(h);
  if (!arts.empty()) std::memcpy(*handle, arts.data(), arts.size() * sizeof(AIArtHandle));
  *store = handle;
  *count = int32_t(arts.size());
  return kNoErr;
}
}  // namespace quox::host

namespace {

#define CHECK_ART(a)                   \
  do {                                 \
    if (ASErr e_ = checkArt(a)) return e_; \
  } while (0)

// ---------------------------------------------------------------- art

ASErr NewArt(int16_t type, int16_t paintOrder, AIArtHandle prep, AIArtHandle* newArt) {
  ASErr err;
  Document* d = prep ? (checkArt(prep) ? nullptr : prep->doc) : requireDocument(err);
  if (!d) return prep ? kBadArtErr : kNoDocumentErr;
  return d->newArt(type, paintOrder, prep, newArt);
}

ASErr DisposeArt(AIArtHandle art) {
  CHECK_ART(art);
  return art->doc->dispose(art);
}

ASErr ReorderArt(AIArtHandle art, int16_t paintOrder, AIArtHandle prep) {
  CHECK_ART(art);
  if (!art->parent) return kBadParameterErr;
  if (prep && (checkArt(prep) || prep->doc != art->doc)) return kBadArtErr;
  return art->doc->place(art, paintOrder, prep);
}

ASErr DuplicateArt(AIArtHandle art, int16_t paintOrder, AIArtHandle prep, AIArtHandle* newArt) {
  CHECK_ART(art);
  if (prep && (checkArt(prep) || prep->doc != art->doc)) return kBadArtErr;
  return art->doc->duplicate(art, paintOrder, prep, newArt);
}

ASErr GetArtType(AIArtHandle art, int16_t* type) {
  CHECK_ART(art);
  *type = art->type;
  return kNoErr;
}

ASErr GetArtParent(AIArtHandle art, AIArtHandle* parent) {
  CHECK_ART(art);
  *parent = art->parent;
  return kNoErr;
}

ASErr GetArtFirstChild(AIArtHandle art, AIArtHandle* child) {
  CHECK_ART(art);
  *child = art->firstChild;
  return kNoErr;
}

ASErr GetArtLastChild(AIArtHandle art, AIArtHandle* child) {
  CHECK_ART(art);
  *child = art->lastChild;
  return kNoErr;
}

ASErr GetArtSibling(AIArtHandle art, AIArtHandle* sibling) {
  CHECK_ART(art);
  *sibling = art->below;
  return kNoErr;
}

ASErr GetArtPriorSibling(AIArtHandle art, AIArtHandle* sibling) {
  CHECK_ART(art);
  *sibling = art->above;
  return kNoErr;
}

ASErr ArtHasChildren(AIArtHandle art, AIBoolean* has) {
  CHECK_ART(art);
  *has = art->firstChild != nullptr;
  return kNoErr;
}

ASErr GetArtUserAttr(AIArtHandle art, int32_t which, int32_t* attr) {
  CHECK_ART(art);
  *attr = userAttributes(art, which) & which;
  return kNoErr;
}

ASErr SetArtUserAttr(AIArtHandle art, int32_t which, int32_t attr) {
  CHECK_ART(art);
  setUserAttributes(art, which, attr);
  return kNoErr;
}

ASErr GetArtBounds(AIArtHandle art, AIRealRect* bounds) {
  CHECK_ART(art);
  *bounds = artBounds(art, nullptr, kGeometricBounds);
  return kNoErr;
}

ASErr GetArtTransformBounds(AIArtHandle art, const AIRealMatrix* m, int32_t flags, AIRealRect* bounds) {
  CHECK_ART(art);
  *bounds = artBounds(art, m, flags);
  return kNoErr;
}

ASErr GetArtName(AIArtHandle art, ai::UnicodeString& name, AIBoolean* isDefault) {
  CHECK_ART(art);
  name = ai::UnicodeString(art->name);
  if (isDefault) *isDefault = art->name.empty();
  return kNoErr;
}

ASErr SetArtName(AIArtHandle art, const ai::UnicodeString& name) {
  CHECK_ART(art);
  art->doc->change(art, art->name, name.as_UTF8());
  return kNoErr;
}

AIBoolean ValidArt(AIArtHandle art, AIBoolean) { return checkArt(art) == kNoErr; }

ASErr GetLayerOfArt(AIArtHandle art, AILayerHandle* layer) {
  CHECK_ART(art);
  *layer = art->doc->layerOf(art);
  return *layer ? kNoErr : kBadArtErr;
}

ASErr IsArtLayerGroup(AIArtHandle art, AIBoolean* is) {
  CHECK_ART(art);
  *is = art->layerOfGroup != nullptr;
  return kNoErr;
}

ASErr GetInsertionPoint(AIArtHandle* art, int16_t* paintOrder) {
  ASErr err;
  Document* d = requireDocument(err);
  if (!d) return err;
  *art = d->insertionGroup();
  *paintOrder = kPlaceInsideOnTop;
  return kNoErr;
}

const AIArtSuite kArtSuite = {NewArt, DisposeArt, ReorderArt, DuplicateArt, GetArtType, GetArtParent,
                              GetArtFirstChild, GetArtLastChild, GetArtSibling, GetArtPriorSibling,
                              ArtHasChildren, GetArtUserAttr, SetArtUserAttr, GetArtBounds,
                              GetArtTransformBounds, GetArtName, SetArtName, ValidArt, GetLayerOfArt,
                              IsArtLayerGroup, GetInsertionPoint};

// ---------------------------------------------------------------- paths

ASErr requirePath(AIArtHandle art) {
  CHECK_ART(art);
  return art->type == kPathArt ? kNoErr : kWrongArtTypeErr;
}

ASErr GetPathSegmentCount(AIArtHandle path, int16_t* count) {
  if (ASErr e = requirePath(path)) return e;
  *count = int16_t(path->segments.size());
  return kNoErr;
}

ASErr SetPathSegmentCount(AIArtHandle path, int16_t count) {
  if (ASErr e = requirePath(path)) return e;
  if (count < 0) return kBadParameterErr;
  Document& d = *path->doc;
  const bool inPlace = d.isFresh(path);  // new art keeps no undo record: no copy to keep
  std::vector<AIPathSegment> copy;
  std::vector<AIPathSegment>& segs = inPlace ? path->segments : (copy = path->segments);
  const AIPathSegment fill = segs.empty() ? AIPathSegment{} : segs.back();
  if (size_t(count) > segs.capacity()) segs.reserve(size_t(count));  // exactly: no room to spare per path
  segs.resize(size_t(count), fill);
  if (inPlace)
    d.record(path, nullptr, nullptr);
  else
    d.change(path, path->segments, std::move(copy));
  return kNoErr;
}

ASErr GetPathSegments(AIArtHandle path, int16_t first, int16_t count, AIPathSegment segs[]) {
  if (ASErr e = requirePath(path)) return e;
  if (first < 0 || count < 0 || size_t(first) + size_t(count) > path->segments.size()) return kBadParameterErr;
  std::copy_n(path->segments.begin() + first, count, segs);
  return kNoErr;
}

ASErr SetPathSegments(AIArtHandle path, int16_t first, int16_t count, const AIPathSegment segs[]) {
  if (ASErr e = requirePath(path)) return e;
  if (first < 0 || count < 0 || size_t(first) + size_t(count) > path->segments.size()) return kBadParameterErr;
  Document& d = *path->doc;
  if (d.isFresh(path)) {  // new art keeps no undo record: no copy to keep
    std::copy_n(segs, count, path->segments.begin() + first);
    d.record(path, nullptr, nullptr);
    return kNoErr;
  }
  std::vector<AIPathSegment> v = path->segments;
  std::copy_n(segs, count, v.begin() + first);
  d.change(path, path->segments, std::move(v));
  return kNoErr;
}

ASErr GetPathClosed(AIArtHandle path, AIBoolean* closed) {
  if (ASErr e = requirePath(path)) return e;
  *closed = path->closed;
  return kNoErr;
}

ASErr SetPathClosed(AIArtHandle path, AIBoolean closed) {
  if (ASErr e = requirePath(path)) return e;
  path->doc->change(path, path->closed, bool(closed));
  return kNoErr;
}

ASErr GetPathGuide(AIArtHandle path, AIBoolean* guide) {
  if (ASErr e = requirePath(path)) return e;
  *guide = path->guide;
  return kNoErr;
}

ASErr SetPathGuide(AIArtHandle path, AIBoolean guide) {
  if (ASErr e = requirePath(path)) return e;
  path->doc->change(path, path->guide, bool(guide));
  return kNoErr;
}

ASErr GetCenterPointVisible(AIArtHandle path, AIBoolean* visible) {
  if (ASErr e = requirePath(path)) return e;
  *visible = path->centerPointVisible;
  return kNoErr;
}

ASErr SetCenterPointVisible(AIArtHandle path, AIBoolean visible) {
  if (ASErr e = requirePath(path)) return e;
  path->doc->change(path, path->centerPointVisible, bool(visible));
  return kNoErr;
}

const AIPathSuite kPathSuite = {GetPathSegmentCount, SetPathSegmentCount, GetPathSegments, SetPathSegments,
                                GetPathClosed,       SetPathClosed,       GetPathGuide,    SetPathGuide,
                                GetCenterPointVisible, SetCenterPointVisible};

// ---------------------------------------------------------------- path styles

bool hasStyle(AIArtHandle art) { return art->type == kPathArt || art->type == kCompoundPathArt; }

ASErr GetPathStyle(AIArtHandle art, AIPathStyle* style, AIBoolean* adv) {
  CHECK_ART(art);
  if (adv) *adv = false;
  if (art->type == kTextFrameArt) {  // a text's style is that of its first character
    const CharFeatures& f = art->text->story->featuresAt(0);
    *style = AIPathStyle{};
    style->fillPaint = f.fillPaint;
    style->fill.color = f.fill;
    style->fill.overprint = f.fillOverprint;
    return kNoErr;
  }
  if (!hasStyle(art)) return kWrongArtTypeErr;
  *style = art->style;
  return kNoErr;
}

ASErr SetPathStyle(AIArtHandle art, const AIPathStyle* style) {
  CHECK_ART(art);
  if (!hasStyle(art)) return kWrongArtTypeErr;
  if (style->stroke.width < 0 || style->stroke.dash.length < 0 || style->stroke.dash.length > kMaxDashComponents)
    return kBadParameterErr;
  art->doc->change(art, art->style, PathStyleRef(*style));
  return kNoErr;
}

ASErr GetCurrentPathStyle(AIPathStyle* style, AIPathStyleMap* map, void** advStroke, AIBoolean* adv) {
  ASErr err;
  Document* d = requireDocument(err);
  if (!d) return err;
  *style = d->currentStyle;
  if (map) *map = AIPathStyleMap{};
  if (advStroke) *advStroke = nullptr;
  if (adv) *adv = false;
  return kNoErr;
}

ASErr SetCurrentPathStyle(const AIPathStyle* style) {
  ASErr err;
  Document* d = requireDocument(err);
  if (!d) return err;
  d->currentStyle = *style;
  return kNoErr;
}

const AIPathStyleSuite kPathStyleSuite = {GetPathStyle, SetPathStyle, GetCurrentPathStyle, SetCurrentPathStyle};

// ---------------------------------------------------------------- blend style and masks

AIReal GetOpacity(AIArtHandle art) { return checkArt(art) ? 1.0 : art->opacity; }

ASErr SetOpacity(AIArtHandle art, AIReal opacity) {
  CHECK_ART(art);
  if (!(opacity >= 0 && opacity <= 1)) return kBadParameterErr;
  art->doc->change(art, art->opacity, double(opacity));
  return kNoErr;
}

AIBlendingMode GetBlendingMode(AIArtHandle art) {
  return checkArt(art) ? AIBlendingMode::kAINormalBlendingMode : art->blend;
}

ASErr SetBlendingMode(AIArtHandle art, AIBlendingMode mode) {
  CHECK_ART(art);
  art->doc->change(art, art->blend, mode);
  return kNoErr;
}

ASErr CopyBlendStyle(AIArtHandle source, AIArtHandle target) {
  CHECK_ART(source);
  CHECK_ART(target);
  target->doc->change(target, target->opacity, source->opacity);
  target->doc->change(target, target->blend, source->blend);
  return kNoErr;
}

ASErr HasOpacityMask(AIArtHandle art, AIBoolean* has) {
  CHECK_ART(art);
  *has = art->opacityMask != nullptr;
  return kNoErr;
}

ASErr SetOpacityMask(AIArtHandle art, AIArtHandle maskArt) {
  CHECK_ART(art);
  if (maskArt) CHECK_ART(maskArt);
  ArtObject* copy = maskArt ? art->doc->cloneDetached(maskArt) : nullptr;
  art->doc->change(art, art->opacityMask, copy);
  return kNoErr;
}

ASErr CopyOpacityMask(AIArtHandle source, AIArtHandle target) {
  CHECK_ART(source);
  CHECK_ART(target);
  ArtObject* copy = source->opacityMask ? target->doc->cloneDetached(source->opacityMask) : nullptr;
  target->doc->change(target, target->opacityMask, copy);
  return kNoErr;
}

ASErr GetOpacityMaskArt(AIArtHandle art, AIArtHandle* mask) {
  CHECK_ART(art);
  *mask = art->opacityMask;
  return kNoErr;
}

const AIBlendStyleSuite kBlendStyleSuite = {GetOpacity, SetOpacity, GetBlendingMode, SetBlendingMode, CopyBlendStyle};
const AIMaskSuite kMaskSuite = {HasOpacityMask, CopyOpacityMask, SetOpacityMask, GetOpacityMaskArt};

ASErr TransformArt(AIArtHandle art, const AIRealMatrix* m, AIReal lineScale, int32_t flags) {
  CHECK_ART(art);
  if (!m) return kBadParameterErr;
  transformArt(art, *m, lineScale, flags);
  return kNoErr;
}

const AITransformArtSuite kTransformArtSuite = {TransformArt};

// ---------------------------------------------------------------- matching art

ASErr GetSelectedArt(AIArtHandle*** store, int32_t* count) {
  ASErr err;
  Document* d = requireDocument(err);
  if (!d) return err;
  return makeArtList(selectedArt(*d), store, count);
}

ASErr GetMatchingArt(const AIMatchingArtSpec* specs, int16_t n, AIArtHandle*** store, int32_t* count) {
  ASErr err;
  Document* d = requireDocument(err);
  if (!d) return err;
  if (!specs || n <= 0) return kBadParameterErr;
  std::vector<MatchSpec> v;
  for (int i = 0; i < n; ++i) v.push_back({specs[i].type, specs[i].whichAttr, specs[i].attr});
  return makeArtList(matchingArt(*d, v), store, count);
}

ASErr IsSomeArtSelected(AIBoolean* selected) {
  ASErr err;
  Document* d = requireDocument(err);
  if (!d) return err;
  *selected = isSomeArtSelected(*d);
  return kNoErr;
}

ASErr DeselectAll() {
  ASErr err;
  Document* d = requireDocument(err);
  if (!d) return err;
  deselectAll(*d);
  return kNoErr;
}

const AIMatchingArtSuite kMatchingArtSuite = {GetSelectedArt, GetMatchingArt, IsSomeArtSelected, DeselectAll};

// ---------------------------------------------------------------- memory handles

ASErr MdNew(size_t size, AIMdMemoryHandle* h) { return newHandle(size, "handle", h); }
ASErr MdDispose(AIMdMemoryHandle h) { return disposeHandle(h); }
ASErr MdGetSize(AIMdMemoryHandle h, size_t* size) { return handleSize(h, size); }
ASErr MdResize(AIMdMemoryHandle h, size_t size) { return resizeHandle(h, size); }
ASErr MdLock(AIMdMemoryHandle h, void** memory) {
  size_t s;
  if (ASErr e = handleSize(h, &s)) return e;
  *memory = *static_cast<void**>(h);
  return kNoErr;
}
ASErr MdUnLock(AIMdMemoryHandle) { return kNoErr; }

const AIMdMemorySuite kMdMemorySuite = {MdNew, MdDispose, MdGetSize, MdResize, MdLock, MdUnLock};

}  // namespace

const AIArtSuite* sAIArt = nullptr;
const AIPathSuite* sAIPath = nullptr;
const AIPathStyleSuite* sAIPathStyle = nullptr;
const AIBlendStyleSuite* sAIBlendStyle = nullptr;
const AIMaskSuite* sAIMask = nullptr;
const AITransformArtSuite* sAITransformArt = nullptr;
const AIMatchingArtSuite* sAIMatchingArt = nullptr;
const AIMdMemorySuite* sAIMdMemory = nullptr;

namespace quox::host {
const AIArtSuite* artSuite() { return &kArtSuite; }
const AIPathSuite* pathSuite() { return &kPathSuite; }
const AIPathStyleSuite* pathStyleSuite() { return &kPathStyleSuite; }
const AIBlendStyleSuite* blendStyleSuite() { return &kBlendStyleSuite; }
const AIMaskSuite* maskSuite() { return &kMaskSuite; }
const AITransformArtSuite* transformArtSuite() { return &kTransformArtSuite; }
const AIMatchingArtSuite* matchingArtSuite() { return &kMatchingArtSuite; }
const AIMdMemorySuite* mdMemorySuite() { return &kMdMemorySuite; }
}  // namespace quox::host
