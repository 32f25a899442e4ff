// The linear kinds' tag and preset-block readers and writers around their field tables.
#include "symbologies/linear/linear_fields.h"

#include <algorithm>
#include <cstring>

#include "foundation/bc_colors.h"
#include "foundation/preset_block.h"
#include "foundation/symbology_table.h"

namespace quox {

ASErr readLinearTags(AIArtHandle art, void* record, _BARCODE_COMMON_DATA_* head, const SymbologyKind& kind,
                     const FieldTable& t, const LinearTagPlan& plan, bool dataOnly) {
  if (!record) return kNoErr;
  TagKeyFormat fmt;
  if (ASErr err = readTagKeyFormat(art, kind, &fmt)) return err;
  uint8_t dataMissing = 0;
  ASErr err = readTagFields(art, record, t, fmt.current ? plan.dataKeys : plan.legacyDataKeys, fmt, &dataMissing);
  if (!err && !fmt.current && plan.legacyCDKey) {
    uint8_t flag = 0;
    err = getTagBool(art, TagName(fmt, plan.legacyCDKey).name, &flag);
    auto* base = static_cast<char*>(record);
    *reinterpret_cast<int16_t*>(base + plan.cdOptionOffset) = flag ? 2 : 0;
    *reinterpret_cast<int16_t*>(base + plan.cdMethodOffset) = plan.legacyCDMethod;
  }
  if (!err && !dataOnly) {
    err = readTagFields(art, record, t, plan.rest, fmt, nullptr);
    if (!err && plan.ratioKey) {
      auto* base = static_cast<char*>(record);
      auto* ratio = reinterpret_cast<double*>(base + plan.ratioOffset);
      if (getTagAIReal(art, TagName(fmt, plan.ratioKey).name, ratio) != kNoErr) {
        double wide = 0;
        const double thin = *reinterpret_cast<const double*>(base + plan.thinOffset);
        *ratio = getTagAIReal(art, TagName(fmt, plan.oldWideKey).name, &wide) == kNoErr
                     ? ratioFromOldWideWidth(wide, thin)
                     : 2.5;
      }
    }
    if (!err) err = getTagBCColorParams(art, head);
  }
  return dataMissing ? kDataTagMissingErr : err;
}

ASErr writeLinearTags(AIArtHandle art, const void* record, const _BARCODE_COMMON_DATA_* head,
                      const SymbologyKind& kind, const FieldTable& t, const char* order) {
  if (!record) return kNoErr;
  if (ASErr err = setKindTag(art, kind)) return err;
  if (ASErr err = writeTagFields(art, record, t, order)) return err;
  return setTagBCColorParams(art, head);
}

void writeLinearBlock(char* block, const void* record, const _BARCODE_COMMON_DATA_* head, const FieldTable& t,
                      const char* order) {
  setHeader_toBlockData(block, head->presetName);
  writeBlockFields(block, record, t, order);
  setPresetBlockDataBCColor(block, head);
}

ASErr readGapTag(AIArtHandle art, const SymbologyKind& kind, double* gap, double factoryGap) {
  TagKeyFormat fmt;
  if (ASErr err = readTagKeyFormat(art, kind, &fmt)) return err;
  if (!fmt.current) {
    *gap = factoryGap;
    return kNoErr;
  }
  return getTagAIReal(art, "E", gap);
}

double ratioFromOldWideWidth(double wideWidth, double thinBarWidth) {
  if (thinBarWidth <= 0) return 2.5;
  return std::clamp(wideWidth / thinBarWidth, 2.0, 3.0);
}

}  // namespace quox
