// Preset blocks of the arrangement record ("QUOX5_PST_RecordMtrx.txt") and of the
// text-fit settings ("QUOX5_PST_TextAdjust.txt").
#include "merge/engine/engine_presets.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "foundation/preset_block.h"
#include "foundation/preset_store.h"

namespace quox {
namespace {

struct LayKey {
  const char* key;
  ai_int16 code;
  size_t offset;
};

#define LAY_FIELD(k, code, f) {k, code, offsetof(_Params_Lay_, f)}
// Keys M, N and O are not used by this block.
const LayKey kLayKeys[] = {
    LAY_FIELD("A", kPresetDouble, hrzUSize),     LAY_FIELD("B", kPresetDouble, vrtUSize),
    LAY_FIELD("C", kPresetDouble, hrzSpan),      LAY_FIELD("D", kPresetDouble, vrtSpan),
    LAY_FIELD("E", kPresetDouble, hrzGap),       LAY_FIELD("F", kPresetDouble, vrtGap),
    LAY_FIELD("G", kPresetShort, hrzCount),      LAY_FIELD("H", kPresetShort, vrtCount),
    LAY_FIELD("I", kPresetShort, packStyle),     LAY_FIELD("J", kPresetFlag, drawOutline_f),
    LAY_FIELD("K", kPresetShort, maxPageCount),  LAY_FIELD("L", kPresetFlag, fixedSpan_f),
    LAY_FIELD("P", kPresetDouble, hrzSpan2),     LAY_FIELD("Q", kPresetDouble, vrtSpan2),
    LAY_FIELD("R", kPresetDouble, hrzGap2),      LAY_FIELD("S", kPresetDouble, vrtGap2),
    LAY_FIELD("T", kPresetShort, hrzCount2),     LAY_FIELD("U", kPresetShort, vrtCount2),
    LAY_FIELD("V", kPresetShort, packStyle2),    LAY_FIELD("W", kPresetFlag, fixedSpan_f2),
    LAY_FIELD("X", kPresetFlag, multiLayout_f),  LAY_FIELD("Y", kPresetFlag, resetStartRecNum_f),
    LAY_FIELD("Z", kPresetFlag, remainAssign_f), LAY_FIELD("a", kPresetFlag, skewers_f),
};
#undef LAY_FIELD

size_t fieldSize(ai_int16 code) {
  return code == kPresetDouble ? sizeof(double) : code == kPresetShort ? sizeof(int16_t) : sizeof(uint8_t);
}

// Keys from K on take these values when absent; A to J stay as they are.
void setAbsentDefaults_Lay(_Params_Lay_& r) {
  r.maxPageCount = 1;
  r.fixedSpan_f = 0;
  r.hrzSpan2 = r.vrtSpan2 = r.hrzGap2 = r.vrtGap2 = 0;
  r.hrzCount2 = r.vrtCount2 = 1;
  r.packStyle2 = 0;
  r.fixedSpan_f2 = r.multiLayout_f = r.resetStartRecNum_f = 0;
  r.remainAssign_f = 1;
  r.skewers_f = 0;
}

}  // namespace

void setPresetBlockData_Lay(char* block, const _Params_Lay_* record) {
  if (!block || !record) return;
  setHeader_toBlockData(block, record->presetName);
  const char* base = reinterpret_cast<const char*>(record);
  for (const LayKey& k : kLayKeys) setTagValue_toBlockData(block, k.key, k.code, base + k.offset);
}

void getPresetBlockData_Lay(const char* block, _Params_Lay_* record, ai_int16 index) {
  if (!block || !record) return;
  _Params_Lay_ absent = *record;
  setAbsentDefaults_Lay(absent);
  char* base = reinterpret_cast<char*>(record);
  const char* fallback = reinterpret_cast<const char*>(&absent);
  for (const LayKey& k : kLayKeys)
    if (!getTagValue_fromBlockData(block, k.key, k.code, base + k.offset, fieldSize(k.code)))
      std::memcpy(base + k.offset, fallback + k.offset, fieldSize(k.code));
  if (index == -2) {
    record->maxPageCount = 1;
    record->remainAssign_f = 1;
  }
  record->modeSW = -1;
  record->totalCount = 0;
}

void setFactoryDefaults_TextAdjust(Params_TextAdjust& params) {
  params = Params_TextAdjust{};
  std::snprintf(params.presetFileName, sizeof params.presetFileName, "%s", kTextAdjustPresetFile);
}

void setPresetBlockData_TextAdjust(char* block, const Params_TextAdjust* p) {
  if (!block || !p) return;
  setHeader_toBlockData(block, p->presetName);
  setTagValue_toBlockData(block, "A", kPresetShort, &p->trackingMin);
  setTagValue_toBlockData(block, "B", kPresetShort, &p->trackingMax);
  setTagValue_toBlockData(block, "H", kPresetFlag, &p->reserved_f);
  setTagValue_toBlockData(block, "I", kPresetShort, &p->trackingStart);
  setTagValue_toBlockData(block, "J", kPresetDouble, &p->hScalingStart);
  setTagValue_toBlockData(block, "K", kPresetFlag, &p->hScalingSmaller_f);
}

void getPresetBlockData_TextAdjust(const char* block, Params_TextAdjust* p, ai_int16 index) {
  if (!block || !p) return;
  getTagValue_fromBlockData(block, "A", kPresetShort, &p->trackingMin, sizeof p->trackingMin);
  if (index == -2) p->trackingMin = -50;
  getTagValue_fromBlockData(block, "B", kPresetShort, &p->trackingMax, sizeof p->trackingMax);
  // Older presets: "C" and then "F" hold the scaling mode.
  getTagValue_fromBlockData(block, "C", kPresetShort, &p->oldHScalingMode, sizeof p->oldHScalingMode);
  getTagValue_fromBlockData(block, "F", kPresetShort, &p->oldHScalingMode, sizeof p->oldHScalingMode);
  p->reserved_f = 0;
  getTagValue_fromBlockData(block, "H", kPresetFlag, &p->reserved_f, sizeof p->reserved_f);
  p->trackingStart = 0;
  getTagValue_fromBlockData(block, "I", kPresetShort, &p->trackingStart, sizeof p->trackingStart);
  p->hScalingStart = 1.0;
  getTagValue_fromBlockData(block, "J", kPresetDouble, &p->hScalingStart, sizeof p->hScalingStart);
  if (!getTagValue_fromBlockData(block, "K", kPresetFlag, &p->hScalingSmaller_f, sizeof p->hScalingSmaller_f))
    p->hScalingSmaller_f = p->oldHScalingMode == 1;
  uint8_t e = 0, gflag = 0;
  getTagValue_fromBlockData(block, "E", kPresetFlag, &e, sizeof e);
  getTagValue_fromBlockData(block, "G", kPresetFlag, &gflag, sizeof gflag);
  if (e || gflag) {
    p->hScalingSmaller_f = 1;
    p->trackingMax = 0;
    p->trackingStart = 0;
  }
}

ASErr registerMergePresetBlocks() {
  if (ASErr err = registerPresetBlockPair(
          kRecordMatrixPresetFile,
          [](char* b, const void* r) { setPresetBlockData_Lay(b, static_cast<const _Params_Lay_*>(r)); },
          [](const char* b, void* r, ai_int16 i) { getPresetBlockData_Lay(b, static_cast<_Params_Lay_*>(r), i); }))
    return err;
  return registerPresetBlockPair(
      kTextAdjustPresetFile,
      [](char* b, const void* r) { setPresetBlockData_TextAdjust(b, static_cast<const Params_TextAdjust*>(r)); },
      [](const char* b, void* r, ai_int16 i) {
        getPresetBlockData_TextAdjust(b, static_cast<Params_TextAdjust*>(r), i);
      });
}

ASErr setupDefaultParms_Lay(_Params_Lay_* record, QuoxGlobals& g) {
  if (!record) return kBadParameterErr;
  std::snprintf(record->presetFileName, sizeof record->presetFileName, "%s", kRecordMatrixPresetFile);
  registerMergePresetBlocks();
  if (readPresetData(record, -1) != kNoErr) {
    setFactoryDefaults_Lay(*record);
    if (ASErr err = newPresetFile(record)) return err;
  }
  resetMergeState_Lay(g);
  return kNoErr;
}

ASErr setupDefaultParms_TextAdjust(Params_TextAdjust* params) {
  if (!params) return kBadParameterErr;
  std::snprintf(params->presetFileName, sizeof params->presetFileName, "%s", kTextAdjustPresetFile);
  registerMergePresetBlocks();
  if (readPresetData(params, -1) == kNoErr) return kNoErr;
  setFactoryDefaults_TextAdjust(*params);
  return newPresetFile(params);
}

}  // namespace quox
