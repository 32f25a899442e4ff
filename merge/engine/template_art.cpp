// Assignment tags on art, the run's template records and the removal of templates.
#include "merge/engine/template_art.h"

#include <cstring>
#include <vector>

#include "foundation/art_builder.h"
#include "foundation/art_tags.h"
#include "host/sdk/AIDocument.h"
#include "host/sdk/AITag.h"
#include "host/sdk/AIText.h"
#include "host/sdk/DocumentSuites.h"
#include "merge/engine/assign_tags.h"
#include "merge/engine/engine_presets.h"
#include "merge/engine/merge_barcode.h"

namespace quox {
namespace {

// Reads assignment tags and art state into one ArtInfo per object, then uses those records to
// strip tags or delete the templates. setupObjectInfo_Lay has to run first, because
// resetTagExceptNonSelRepeatObjs and disposeTemplates take the same list and info arrays and match
// them by index. The tag helpers pick out assignment tags by key and leave other tags alone.
bool hasAssignPrefix(const char* name) { return name && isAssignTagKey(name); }

ASErr layerOf(AIArtHandle art, AILayerHandle& layer) { return sAIArt->GetLayerOfArt(art, &layer); }

// Fills the barcode fields of an entry; the index of a remembered barcode group.
void setupBarcodeEntry(AIArtHandle art, int32_t i, ArtInfo* info, int32_t& lastGroup, const char* tagKey) {
  ArtInfo& e = info[i];
  e.artType = barcodeArtType;
  int16_t code = -1;
  const BarcodePart part = barcodePartOf(art, &code);
  if (part == BarcodePart::Group) {
    // Reset before parsing, so that a tag without a usable field leaves -1 and the group ends as
    // kObjNone.
    e.layoutSpec.opt.barcodeKind = code;
    if (const char* value = stringTag(art, tagKey)) {
      e.layoutSpec.fieldNum = -1;
      parseTag_Lay(value, e.layoutSpec, true);
      e.layoutSpec.objKind = e.layoutSpec.fieldNum >= 1 ? kObjBarcode : kObjNone;
      if (e.layoutSpec.objKind == kObjBarcode) lastGroup = i;
    }
  } else if (part == BarcodePart::Location && lastGroup >= 0) {
    // Stores how far after its group the location part stands in the list: group at 4 and location
    // at 7 give 3, capped at the int16 limit. Clearing lastGroup then keeps a later location from
    // overwriting it.
    info[lastGroup].layoutSpec.opt.locOffset = int16_t(std::min<int32_t>(i - lastGroup, 32767));
    lastGroup = -1;
  } else {
    e.layoutSpec.objKind = kObjNone;
  }
}

ASErr setupOtherEntry(AIArtHandle art, int16_t type, ArtInfo& e, const char* tagKey) {
  if (type == kGroupArt && isLayerGroup(art)) {
    e.artType = layerGroupType;
    return kNoErr;
  }
  if (type == kPathArt) {
    AIBoolean guide = false;
    if (sAIPath->GetPathGuide(art, &guide) == kNoErr && guide) e.artType = guidePathType;
    return kNoErr;
  }
  if (type == kPlacedArt || type == kRasterArt) {
    if (const char* value = stringTag(art, tagKey)) {
      parseTag_Lay(value, e.layoutSpec, true);
      e.layoutSpec.objKind = e.layoutSpec.fieldNum >= 1 ? kObjImage : kObjNone;
    }
    return kNoErr;
  }
  if (type == kTextFrameArt) {
    int16_t textType = 0;
    if (ASErr err = sAITextFrame->GetType(art, &textType)) return err;
    e.layoutSpec.textType = textType;
    if (const char* value = stringTag(art, tagKey)) {
      parseTag_Lay(value, e.layoutSpec, true);
      // Page numbers take no field from the data, so their role alone has to qualify them as text.
      const bool pageNum = e.layoutSpec.role == kRolePageNum || e.layoutSpec.role == kRolePageNumMirror;
      e.layoutSpec.objKind = e.layoutSpec.fieldNum >= 1 || pageNum ? kObjText : kObjNone;
    }
    // Runs for untagged frames too, and after the tag, so the frame's contents are read into a
    // record that already holds the tag's values.
    return parseTextObj(art, e.layoutSpec, true);
  }
  return kNoErr;
}

// Deletes one template; a first or unthreaded text frame takes its whole story.
// `frames` receives how many objects went.
ASErr deleteTemplate(AIArtHandle art, int32_t& frames) {
  // Preset to one so the caller's index arithmetic holds for art other than text.
  frames = 1;
  AILayerHandle layer = nullptr;
  if (ASErr err = layerOf(art, layer)) return err;
  AIBoolean editable = true;
  sAILayer->GetLayerEditable(layer, &editable);
  // Opens a locked layer just for the deletion; the lock is put back below.
  if (!editable) sAILayer->SetLayerEditable(layer, true);
  ASErr err = kNoErr;
  int16_t type = 0;
  sAIArt->GetArtType(art, &type);
  if (type == kTextFrameArt) {
    ATE::IStory story = ATE::ITextFrame(art).GetStory();
    std::vector<AIArtHandle> thread;
    // The handles are gathered before anything is deleted, since the story cannot be walked
    // reliably while its frames disappear. Deletion then runs from the last frame to the first.
    for (int32_t i = 0; i < story.CountFrames(); ++i) thread.push_back(story.GetFrame(i).GetArt());
    if (thread.empty()) thread.push_back(art);
    frames = int32_t(thread.size());
    for (auto it = thread.rbegin(); it != thread.rend() && !err; ++it) err = sAIArt->DisposeArt(*it);
  } else {
    err = sAIArt->DisposeArt(art);
  }
  if (err == kLockedArtErr) return kNoErr;  // the layer then stays editable
  if (!editable) sAILayer->SetLayerEditable(layer, false);
  return err;
}

// Decides from the stored record, not from the live art. A barcode with a field goes when it is
// selected and not hidden, whatever its role. Other art has to be selected, and layer groups, page
// numbers and barcode parts with the data role stay.
bool shouldDispose(const ArtInfo& e) {
  const uint32_t s = e.layoutSpec.artState;
  if (e.artType == barcodeArtType && e.layoutSpec.objKind == kObjBarcode) return (s & kArtSelected) && !(s & kArtHidden);
  if (!(s & kArtSelected)) return false;
  if (e.artType == layerGroupType) return false;
  if (e.layoutSpec.role == kRolePageNum || e.layoutSpec.role == kRolePageNumMirror) return false;
  if (e.artType == barcodeArtType && e.layoutSpec.role == kRoleData) return false;
  return true;
}

}  // namespace

// A missing tag and a failed lookup both give null. The text belongs to the host, so copy it
// before changing tags, as copyAssignedAllTags does.
const char* stringTag(AIArtHandle art, const char* key) {
  const char* value = nullptr;
  if (sAITag->GetTag(art, key, kTagString, &value) != kNoErr) return nullptr;
  return value;
}

// Accepts null and ignores the result of the deletion, so it suits cleanup where the art may
// already be gone.
void disposeIfValid(AIArtHandle art) {
  if (art && sAIArt->ValidArt(art, true)) sAIArt->DisposeArt(art);
}

// A group needs both the group art type and the parent marker, while a location is known by its
// marker alone. The code is written just for a group, so callers set their own starting value, as
// setupBarcodeEntry does with -1.
BarcodePart barcodePartOf(AIArtHandle art, int16_t* code) {
  const char* marker = stringTag(art, kBarcodeMarkerTag);
  int16_t type = 0;
  sAIArt->GetArtType(art, &type);
  if (type == kGroupArt && marker && std::strcmp(marker, kMarkerParent) == 0) {
    if (code) {
      *code = -1;
      getBarcodeKind(art, code);
    }
    return BarcodePart::Group;
  }
  return marker && std::strcmp(marker, kMarkerLoc) == 0 ? BarcodePart::Location : BarcodePart::Other;
}

ASErr removeAssignedAllTags(AIArtHandle art) {
  int32_t count = 0;
  if (ASErr err = sAITag->CountTags(art, &count)) return err;
  // Counts down because a deletion shifts the tags behind it: with tags 0 to 3, removing 3 leaves
  // 2 where it was, while counting up would skip one.
  for (int32_t n = count - 1; n >= 0; --n) {
    const char* name = nullptr;
    if (ASErr err = sAITag->GetNthTag(art, n, &name)) return err;
    if (!hasAssignPrefix(name)) continue;
    // Copied first, as the name comes from the tag about to be deleted.
    const std::string key(name);
    if (ASErr err = sAITag->DeleteTag(art, key.c_str())) return err;
  }
  return kNoErr;
}

// Tags already on the target stay unless the source has the same key, which replaces them. An
// error stops midway and leaves the tags copied so far.
ASErr copyAssignedAllTags(AIArtHandle from, AIArtHandle to) {
  int32_t count = 0;
  if (ASErr err = sAITag->CountTags(from, &count)) return err;
  for (int32_t n = count - 1; n >= 0; --n) {
    const char* name = nullptr;
    if (ASErr err = sAITag->GetNthTag(from, n, &name)) return err;
    if (!hasAssignPrefix(name)) continue;
    const std::string key(name);
    const char* value = nullptr;
    if (ASErr err = sAITag->GetTag(from, key.c_str(), kTagString, &value)) return err;
    // Own copy of the value, so that setting a tag on the target cannot disturb the text being
    // written.
    const std::string text(value ? value : "");
    const char* v = text.c_str();
    if (ASErr err = sAITag->SetTag(to, key.c_str(), kTagString, v)) return err;
  }
  return kNoErr;
}

ASErr registerMergeEngine() {
  setAssignedTagsCopier(copyAssignedAllTags);
  // Both registrations run even if the first fails; the first error then wins.
  const ASErr entries = registerMergeEntries();
  const ASErr presets = registerMergePresetBlocks();
  return entries ? entries : presets;
}

// True for a threaded frame with another before it. The first frame of a thread, an unthreaded
// frame, null and art whose type cannot be read give false.
bool isLinkedNotStartTextFrameArt(AIArtHandle art) {
  if (!art) return false;
  int16_t type = 0;
  if (sAIArt->GetArtType(art, &type) != kNoErr || type != kTextFrameArt) return false;
  ATE::ITextFrame frame(art);
  return frame.IsThreaded() && !frame.GetPrev().IsNull();
}

ASErr parseTextObj(AIArtHandle textArt, LayoutSpec& layoutSpec, bool engine) {
  ATE::ITextRange range;
  if (ASErr err = sAITextFrame->GetATETextRange(textArt, &range)) return err;
  parseImageMarker(range.GetContentsUTF8(), layoutSpec, engine);
  return kNoErr;
}

// Merges the object's own flags with its layer's, so unlocked art on a locked layer counts as
// locked, and a barcode on a hidden layer is passed over by shouldDispose. If the layer cannot be
// found, the object's own flags stand.
ASErr getArtState(AIArtHandle art, uint32_t& state) {
  int32_t attr = 0;
  if (ASErr err = sAIArt->GetArtUserAttr(art, kArtSelected | kArtLocked | kArtHidden, &attr)) return err;
  state = uint32_t(attr) & (kArtSelected | kArtLocked | kArtHidden);
  AILayerHandle layer = nullptr;
  if (layerOf(art, layer) == kNoErr && layer) {
    // Start as true so that a failed query adds no flag.
    AIBoolean visible = true, editable = true;
    sAILayer->GetLayerVisible(layer, &visible);
    sAILayer->GetLayerEditable(layer, &editable);
    if (!visible) state |= kArtHidden;
    if (!editable) state |= kArtLocked;
  }
  return kNoErr;
}

ASErr setupObjectInfo_Lay(AIArtHandle* list, int32_t count, ArtInfo* info, bool skewers, const char* tagKey) {
  // The records are reset in a pass of their own, so after an early error the entries not reached
  // hold artType -1 and not stale data. info needs room for count entries.
  for (int32_t i = 0; i < count; ++i) {
    info[i] = ArtInfo{};
    info[i].artType = -1;
  }
  // Carried across the loop because a location part comes later in the list than the barcode group
  // whose record it completes.
  int32_t lastGroup = -1;
  for (int32_t i = 0; i < count; ++i) {
    AIArtHandle art = list[i];
    ArtInfo& e = info[i];
    if (ASErr err = getArtState(art, e.layoutSpec.artState)) return err;
    int16_t type = 0;
    if (ASErr err = sAIArt->GetArtType(art, &type)) return err;
    e.artType = type;
    if (isBarcodeGroup(art)) {
      setupBarcodeEntry(art, i, info, lastGroup, tagKey);
    } else if (ASErr err = setupOtherEntry(art, type, e, tagKey)) {
      return err;
    }
    // Skewer pages are counted without heading breaks, barcodes' headings included.
    if (skewers && e.layoutSpec.role == kRoleHeading) e.layoutSpec.role = kRoleHeadingData;
  }
  return kNoErr;
}

// Strips selected objects and those with a role; unselected objects without a role keep their
// tags. Errors on single objects are ignored.
void resetTagExceptNonSelRepeatObjs(AIArtHandle* list, int32_t count, const ArtInfo* info) {
  for (int32_t i = 0; i < count; ++i)
    if ((info[i].layoutSpec.artState & kArtSelected) || info[i].layoutSpec.role != kRoleNone) removeAssignedAllTags(list[i]);
}

// Works from the end of the list to the front and returns the first deletion error, with the later
// entries already gone.
ASErr disposeTemplates(AIArtHandle* list, const ArtInfo* info, int32_t count) {
  for (int32_t i = count - 1; i >= 0; --i) {
    if (!shouldDispose(info[i])) continue;
    // A handle that is no longer valid ends the whole pass with success, before the earlier
    // entries are looked at.
    if (!sAIArt->ValidArt(list[i], true)) return kNoErr;
    // Later frames of a thread are left for their first frame, whose deletion takes the whole
    // story.
    if (isLinkedNotStartTextFrameArt(list[i])) continue;
    int32_t frames = 1;
    if (ASErr err = deleteTemplate(list[i], frames)) return err;
    // Steps past the other frames of the story, which relies on them standing directly before the
    // first frame in the list. A story of three at index 9 sets i to 7, and the loop goes on at 6.
    if (frames >= 2) i -= frames - 1;
  }
  return kNoErr;
}

// Adds to n without resetting it, so the caller sets the start value. The art itself is not
// counted: a group of two children, one of them holding three objects, adds 5.
ASErr countDescendants(AIArtHandle art, int32_t& n) {
  AIArtHandle child = nullptr;
  if (ASErr err = sAIArt->GetArtFirstChild(art, &child)) return err;
  while (child) {
    ++n;
    if (ASErr err = countDescendants(child, n)) return err;
    if (ASErr err = sAIArt->GetArtSibling(child, &child)) return err;
  }
  return kNoErr;
}

}  // namespace quox
