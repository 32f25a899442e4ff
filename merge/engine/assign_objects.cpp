// Assignable objects, their skips, the text-fit suffix of new assignments, the
// and the grouping reminder.
#include "merge/engine/assign_objects.h"

#include "foundation/art_tags.h"
#include "host/sdk/AIText.h"
#include "host/sdk/AIUser.h"
#include "host/sdk/DocumentSuites.h"
#include "merge/engine/assign_tags.h"
#include "merge/engine/engine_presets.h"
#include "merge/engine/template_art.h"

namespace quox {
namespace {

// Counts the descendants of `art` whose type `counts` accepts, every level.
template <class Pred>
ASErr countBelow(AIArtHandle art, int32_t& n, Pred counts) {
  AIArtHandle child = nullptr;
  if (ASErr err = sAIArt->GetArtFirstChild(art, &child)) return err;
  for (; child; sAIArt->GetArtSibling(child, &child)) {
    int16_t type = kUnknownArt;
    if (ASErr err = sAIArt->GetArtType(child, &type)) return err;
    if (counts(type)) ++n;
    if (type == kGroupArt)
      if (ASErr err = countBelow(child, n, counts)) return err;
  }
  return kNoErr;
}

}  // namespace

ASErr getAssignObject(ArtList& list, int32_t attribute) {
  const AIMatchingArtSpec specs[4] = {{kTextFrameArt, attribute, attribute},
                                      {kPlacedArt, attribute, attribute},
                                      {kRasterArt, attribute, attribute},
                                      {kGroupArt, attribute, attribute}};
  ASErr err = sAIMatchingArt->GetMatchingArt(specs, 4, &list.handle, &list.count);
  if (err && list.handle) {
    sAIMdMemory->MdMemoryDisposeHandle(reinterpret_cast<AIMdMemoryHandle>(list.handle));
    list.handle = nullptr;
  }
  if (err) list.count = 0;
  return err;
}

ASErr skipTextAndGroupInBarcode(AIArtHandle barcodeGroup, int32_t& n) {
  return countBelow(barcodeGroup, n, [](int16_t t) { return t == kTextFrameArt || t == kGroupArt; });
}

ASErr skipChildren_forAssignable(AIArtHandle group, int32_t& n) {
  return countBelow(group, n, [](int16_t t) {
    return t == kTextFrameArt || t == kPlacedArt || t == kRasterArt || t == kGroupArt;
  });
}

Params_TextAdjust textFitSettings() {
  Params_TextAdjust defaults;
  setFactoryDefaults_TextAdjust(defaults);
  return g && g->textAdjustParams ? *static_cast<const Params_TextAdjust*>(g->textAdjustParams) : defaults;
}

ASErr appendAdjustTextTag(AIArtHandle textArt, std::string& value) {
  return appendAdjustTextTag(textArt, value, textFitSettings());
}

ASErr appendAdjustTextTag(AIArtHandle textArt, std::string& value, const Params_TextAdjust& p) {
  LayoutSpec text;
  if (ASErr err = parseTextObj(textArt, text, false)) return err;
  int16_t type = -1;
  if (ASErr err = sAITextFrame->GetType(textArt, &type)) return err;
  text.textType = type;
  LayOpt settings;
  settings.trackingMin = p.trackingMin;
  settings.trackingMax = p.trackingMax;
  settings.trackingStart = p.trackingStart;
  settings.hScalingStart = p.hScalingStart;
  settings.hScalingSmaller_f = p.hScalingSmaller_f;
  if (appendTextAdjustSuffix(value, text, settings) == SuffixAppend::NotFittingText)
    sAIUser->MessageAlert(kAdjustTextTypeAlert);
  return kNoErr;
}

int assignedRoleAlert(int16_t role) {
  if (const char* message = assignedRoleAlertMessage(role)) sAIUser->MessageAlert(message);
  return 1;
}

}  // namespace quox
