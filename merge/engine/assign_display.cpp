// What the pages read of an object for their assignment display.
#include "merge/engine/assign_display.h"

#include <cstring>

#include "host/sdk/AITag.h"
#include "host/sdk/AIText.h"
#include "merge/engine/assign_objects.h"
#include "shell/error_report.h"

namespace quox {

std::string assignTagInfo(const LayoutSpec& parsedTag) {
  AssignTagInfoFields f;
  f.recordNum = parsedTag.recNum;
  f.fieldNum = parsedTag.fieldNum;
  f.emptyOutput_f = parsedTag.dupTemplateForNullField != 0;
  f.textType = parsedTag.textType;
  f.textFitMode = parsedTag.opt.adjustMode;
  f.trackingMin = parsedTag.opt.trackingMin;
  f.trackingMax = parsedTag.opt.trackingMax;
  f.hrzScaleStart = parsedTag.opt.hScalingStart;
  f.shrinkOnly_f = parsedTag.opt.hScalingSmaller_f != 0;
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
