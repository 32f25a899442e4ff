// Preference suite: host preferences under a prefix and a suffix key.
// A missing preference answers kNoSuchPreferenceErr and leaves the value as it was.
#pragma once

#include "host/sdk/AIAppTypes.h"

#include <string>

inline constexpr const char* kAIPreferenceSuite = "AI Preference Suite";
inline constexpr ai_int32 kAIPreferenceSuiteVersion = 1007;

struct AIPreferenceSuite {
  AIErr (*GetBooleanPreference)(const char* prefix, const char* suffix, AIBoolean& value);
  AIErr (*PutBooleanPreference)(const char* prefix, const char* suffix, AIBoolean value);
  AIErr (*GetIntegerPreference)(const char* prefix, const char* suffix, ai_int32& value);
  AIErr (*PutIntegerPreference)(const char* prefix, const char* suffix, ai_int32 value);
  AIErr (*GetRealPreference)(const char* prefix, const char* suffix, AIReal& value);
  AIErr (*PutRealPreference)(const char* prefix, const char* suffix, AIReal value);
  AIErr (*GetStringPreference)(const char* prefix, const char* suffix, std::string& value);
  AIErr (*PutStringPreference)(const char* prefix, const char* suffix, const char* value);
  AIErr (*GetPointPreference)(const char* prefix, const char* suffix, AIPoint& value);
  AIErr (*PutPointPreference)(const char* prefix, const char* suffix, const AIPoint& value);
  AIErr (*RemovePreference)(const char* prefix, const char* suffix);
};

extern const AIPreferenceSuite* sAIPreference;
