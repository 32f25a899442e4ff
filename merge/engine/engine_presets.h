// Preset blocks and default set-up of the record layout's arrangement record and of
// the text-fit settings record.
#pragma once

#include <cstdint>

#include "host/sdk/AITypes.h"
#include "merge/engine/engine_records.h"

namespace quox {

constexpr char kTextAdjustPresetFile[] = "QUOX5_PST_TextAdjust.txt";

// Settings of the text-fit panel; the head is the common preset head.
struct Params_TextAdjust {
  char presetFileName[256] = {};
  char oldPresetFileName[256] = {};
  char presetName[256] = {};
  int16_t trackingMin = -50;  // thousandths of an em
  int16_t trackingMax = 0;
  int16_t trackingStart = 0;  // stored and shown; the fitters start midway
  double hScalingStart = 1.0;
  uint8_t hScalingSmaller_f = 1;
  int16_t oldHScalingMode = 0;  // older keys "C" and "F"
  uint8_t reserved_f = 0;
};

// Factory values of the text-fit settings, with the preset file's name in the head.
void setFactoryDefaults_TextAdjust(Params_TextAdjust& params);

void setPresetBlockData_Lay(char* block, const _Params_Lay_* record);
void getPresetBlockData_Lay(const char* block, _Params_Lay_* record, ai_int16 index);
void setPresetBlockData_TextAdjust(char* block, const Params_TextAdjust* params);
void getPresetBlockData_TextAdjust(const char* block, Params_TextAdjust* params, ai_int16 index);

// Registers both block pairs with the preset store.
ASErr registerMergePresetBlocks();

// The last-used block of the preset file, else the factory defaults and a new
// preset file (whose error is returned, the merge state then left alone). After
// the record is filled the data-merge state of `g` is reset.
ASErr setupDefaultParms_Lay(_Params_Lay_* record, QuoxGlobals& g);
// The last settings, else the factory defaults and a new preset file.
ASErr setupDefaultParms_TextAdjust(Params_TextAdjust* params);

}  // namespace quox
