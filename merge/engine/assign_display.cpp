// What the pages read of an object for their assignment display.
#include "merge/engine/assign_display.h"

#include <cstring>

#include "host/sdk/AITag.h"
#include "host/sdk/AIText.h"
#include "merge/engine/assign_objects.h"
#include "shell/error_report.h"

namespace quox {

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

bool isParentBarcodeGroup(AIArtHandle art) {
  const char* marker = assignTagValue(art, "ZLM_kvrpd_Barcode");
  return marker && std::strcmp(marker, "Parent") == 0;
}

ASErr selectedAssignObjects(std::vector<AIArtHandle>& arts) {
  arts.clear();
  ArtList list;
  if (ASErr err = getAssignObject(list, kArtSelected)) return err;
  arts.assign(list.items(), list.items() + list.count);
  return kNoErr;
}

}  // namespace quox
