// Preset blocks of the arrangement record ("QUOX5_PST_RecordMtrx.txt") and of the
// text-fit settings ("QUOX5_PST_TextAdjust.txt").
#include "merge/engine/engine_presets.h"

#include <array>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "foundation/field_table.h"
#include "foundation/preset_block.h"
#include "foundation/preset_store.h"
#include "merge/engine/arrangement_rows.h"

namespace quox {
namespace {

using LayRecord = _Params_Lay_;

// Keys M, N and O are not used by this block. Keys from K on take their defaults when
// absent; A to J stay as they are.
constexpr auto kLayFields = joinRows(arrangement_rows::kCells,
                                     std::array<FieldRow, 2>{{
                                         QUOX_FIELD(LayRecord, "K", Short, maxPageCount, kOptional, 1),
                                         QUOX_FIELD(LayRecord, "L", Flag, fixedSpan_f, kOptional, 0),
                                     }},
                                     arrangement_rows::kSecondArrangement,
                                     std::array<FieldRow, 3>{{
                                         QUOX_FIELD(LayRecord, "Y", Flag, resetStartRecNum_f, kOptional, 0),
                                         QUOX_FIELD(LayRecord, "Z", Flag, remainAssign_f, kOptional, 1),
                                         QUOX_FIELD(LayRecord, "a", Flag, skewers_f, kOptional, 0),
                                     }});

}  // namespace

void setPresetBlockData_Lay(char* block, const _Params_Lay_* record) {
  if (!block || !record) return;
  setHeader_toBlockData(block, record->presetName);
  writeBlockFields(block, record, kLayFields);
}

void getPresetBlockData_Lay(const char* block, _Params_Lay_* record, ai_int16 index) {
  if (!block || !record) return;
  readBlockFields(block, record, kLayFields);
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
