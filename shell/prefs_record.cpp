// The preferences record and its preset block.
#include "shell/prefs_record.h"

#include <cstring>

#include "foundation/preset_block.h"

namespace {

struct Option {
  const char* key;
  uint8_t QUOXPrefsData::*field;
};

// Block order of the options.
constexpr Option kOptions[] = {
    {"A", &QUOXPrefsData::oldOriginWithBearerbar_f}, {"B", &QUOXPrefsData::textOverprint_f},
    {"C", &QUOXPrefsData::enableRoundCap_f},         {"a", &QUOXPrefsData::ignoreLineBreakEnd_f},
    {"b", &QUOXPrefsData::useShiftJISX0213_f},       {"c", &QUOXPrefsData::numberSameFieldNames_f},
};

void setDefaults(QUOXPrefsData* r) {
  for (const Option& o : kOptions) r->*o.field = 0;
  r->useShiftJISX0213_f = 1;
}

void setName(char (&field)[256], const char* text) {
  std::strncpy(field, text, sizeof field - 1);
  field[sizeof field - 1] = '\0';
}

}  // namespace

void setPresetBlockData_QUOXCPrefs(char* block, const void* record) {
  auto* r = const_cast<QUOXPrefsData*>(static_cast<const QUOXPrefsData*>(record));
  r->useShiftJISX0213_f = 1;
  quox::setHeader_toBlockData(block, r->head.presetName);
  for (const Option& o : kOptions) quox::setTagValue_toBlockData(block, o.key, quox::kPresetFlag, &(r->*o.field));
}

void getPresetBlockData_QUOXCPrefs(const char* block, void* record, ai_int16 index) {
  auto* r = static_cast<QUOXPrefsData*>(record);
  for (const Option& o : kOptions) {
    uint8_t v = 0;  // a missing option reads as off
    quox::getTagValue_fromBlockData(block, o.key, quox::kPresetFlag, &v, sizeof v);
    r->*o.field = index == -2 ? 0 : v;
  }
  r->useShiftJISX0213_f = 1;
}

ASErr registerPrefsPresetBlock() {
  return quox::registerPresetBlockPair(kPrefsPresetFileName, setPresetBlockData_QUOXCPrefs,
                                       getPresetBlockData_QUOXCPrefs);
}

ASErr setupDefaultParms_QUOXCPrefs(SPPluginRef, QUOXPrefsData* record) {
  if (ASErr err = registerPrefsPresetBlock()) return err;
  if (quox::readPresetData(record, -1) == kNoErr) return kNoErr;
  setDefaults(record);
  setName(record->head.presetFileName, kPrefsPresetFileName);
  return quox::newPresetFile(record);
}
