// The preferences record QUOXPrefsData: options common to the barcode kinds and
// the data merge, kept as a preset block in "QUOX6_PST_Prefs.txt".
#pragma once

#include <cstdint>

#include "foundation/preset_store.h"
#include "host/sdk/AIAppTypes.h"

inline constexpr const char* kPrefsPresetFileName = "QUOX6_PST_Prefs.txt";

struct QUOXPrefsData {
  quox::PresetRecordHead head;            // preset file name, previous name, preset name
  uint8_t oldOriginWithBearerbar_f;       // "A": location frame without the bearer-bar extension
  uint8_t textOverprint_f;                // "B": stored only
  uint8_t enableRoundCap_f;               // "C": the pages offer round caps
  uint8_t ignoreLineBreakEnd_f;           // "a": a line break at the data file's end makes no record
  uint8_t useShiftJISX0213_f;             // "b": always 1
  uint8_t numberSameFieldNames_f;         // "c": batch file names from repeated fields are numbered
};

// Reads the record's last settings, or sets the defaults and creates the file.
ASErr setupDefaultParms_QUOXCPrefs(SPPluginRef plugin, QUOXPrefsData* record);
void setPresetBlockData_QUOXCPrefs(char* block, const void* record);
void getPresetBlockData_QUOXCPrefs(const char* block, void* record, ai_int16 index);
// Gives the preset store the record's block writer and reader.
ASErr registerPrefsPresetBlock();
