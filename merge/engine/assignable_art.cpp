// Assignable objects of the selection and the helpers the pages write tags with.
#include "merge/engine/assignable_art.h"

#include "host/sdk/AITag.h"
#include "host/sdk/AIText.h"
#include "host/sdk/AIUser.h"
#include "host/sdk/DocumentSuites.h"
#include "foundation/art_tags.h"
#include "foundation/quox_globals.h"
#include "merge/engine/assign_tags.h"
#include "merge/engine/engine_presets.h"
#include "merge/engine/engine_records.h"
#include "merge/engine/run_support.h"
#include "shell/error_report.h"

namespace quox {
namespace {

bool isAssignableType(int16_t type) {
  return type == ::kTextFrameArt || type == ::kPlacedArt || type == ::kRasterArt || type == ::kGroupArt;
}

// Counts the descendants of `art` whose type `counted` accepts, every level.
template <class Pred>
ASErr countBelow(AIArtHandle art, int32_t& n, Pred counted) {
  AIArtHandle child = nullptr;
  if (ASErr err = sAIArt->GetArtFirstChild(art, &child)) return err;
  while (child) {
    int16_t type = 0;
    if (ASErr err = sAIArt->GetArtType(child, &type)) return err;
    if (counted(type)) ++n;
    if (type == ::kGroupArt || type == ::kCompoundPathArt) {
      if (ASErr err = countBelow(child, n, counted)) return err;
    }
    if (ASErr err = sAIArt->GetArtSibling(child, &child)) return err;
  }
  return kNoErr;
}

}  // namespace

const char* assignTagValue(AIArtHandle art, const char* key) {
  const char* v = nullptr;
  if (sAITag->GetTag(art, key, kTagString, &v) != kNoErr) return nullptr;
  return v;
}

std::string textFrameContents(AIArtHandle textArt) {
  ATE::ITextRange r;
  if (sAITextFrame->GetATETextRange(textArt, &r) != kNoErr) return std::string();
  return r.GetContentsUTF8();
}

ASErr getAssignObject(std::vector<AIArtHandle>& list, int32_t attribute) {
  list.clear();
  const AIMatchingArtSpec specs[] = {{::kTextFrameArt, attribute, attribute},
                                     {::kPlacedArt, attribute, attribute},
                                     {::kRasterArt, attribute, attribute},
                                     {::kGroupArt, attribute, attribute}};
  ArtList hold;
  if (ASErr err = sAIMatchingArt->GetMatchingArt(specs, 4, &hold.handle, &hold.count)) return err;
  for (int32_t i = 0; i < hold.count; ++i) {
    AIArtHandle art = hold.items()[i];
    int16_t type = 0;
    if (ASErr err = sAIArt->GetArtType(art, &type)) return err;
    if (!isAssignableType(type)) continue;
    // Layer groups hold the objects; they are never assigned themselves.
    AIBoolean layerGroup = false;
    if (type == ::kGroupArt && sAIArt->IsArtLayerGroup(art, &layerGroup) == kNoErr && layerGroup) continue;
    list.push_back(art);
  }
  return kNoErr;
}

ASErr skipTextAndGroupInBarcode(AIArtHandle barcodeGroup, int32_t& n) {
  return countBelow(barcodeGroup, n, [](int16_t t) { return t == ::kTextFrameArt || t == ::kGroupArt; });
}

ASErr skipChildren_forAssignable(AIArtHandle group, int32_t& n) {
  return countBelow(group, n, isAssignableType);
}

ASErr appendAdjustTextTag(AIArtHandle textArt, std::string& value) {
  LayoutSpec text;
  parseImageMarker(textFrameContents(textArt), text, false);
  ai_int16 type = -1;
  if (ASErr err = getTextType_common(textArt, &type)) return err;
  text.textType = type;
  Params_TextAdjust defaults;
  const auto* p = g && g->textAdjustParams ? static_cast<const Params_TextAdjust*>(g->textAdjustParams) : &defaults;
  LayOpt settings;
  settings.trackingMin = p->trackingMin;
  settings.trackingMax = p->trackingMax;
  settings.trackingStart = p->trackingStart;
  settings.hScalingStart = p->hScalingStart;
  settings.hScalingSmaller_f = p->hScalingSmaller_f;
  if (appendTextAdjustSuffix(value, text, settings) == SuffixAppend::NotFittingText)
    sAIUser->MessageAlert(kAdjustTextTypeAlert);
  return kNoErr;
}

std::string assignTagInfo(const LayoutSpec& spec) {
  AssignTagInfoFields f;
  f.recordNum = spec.recNum;
  f.fieldNum = spec.fieldNum;
  f.emptyOutput_f = spec.dupTemplateForNullField != 0;
  f.textType = spec.textType;
  f.textFitMode = spec.opt.adjustMode;
  f.trackingMin = spec.opt.trackingMin;
  f.trackingMax = spec.opt.trackingMax;
  f.hrzScaleStart = spec.opt.hScalingStart;
  f.shrinkOnly_f = spec.opt.hScalingSmaller_f != 0;
  char out[256];
  setupAssignTagInfoStr(f, out, sizeof out);
  return out;
}

int assignedRoleAlert(int16_t role) {
  if (const char* message = assignedRoleAlertMessage(role)) sAIUser->MessageAlert(message);
  return 1;
}

}  // namespace quox
