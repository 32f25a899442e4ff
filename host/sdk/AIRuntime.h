// Runtime suite: host and system versions, key state, main screen, appearance.
#pragma once

#include "host/sdk/AIAppTypes.h"

inline constexpr const char* kAIRuntimeSuite = "AI Runtime Suite";
inline constexpr ai_int32 kAIRuntimeSuiteVersion = 1014;

struct AIRuntimeSuite {
  AIErr (*GetAppMajorVersion)(ai_int32& major);
  AIErr (*GetAppMinorVersion)(ai_int32& minor);
  AIErr (*GetAppRevisionVersion)(ai_int32& revision);
  // System version as a number such as 1400 (14.0).
  AIErr (*GetSystemVersion)(ai_int32& version);
  // Modifier keys held now (kModifierShift, kModifierOption, ...).
  AIErr (*GetCurrentModifierFlags)(ai_uint32& flags);
  AIErr (*GetMainScreenFrame)(UIRect& frame);
  // The system's dark appearance, and whether the host itself runs in the light appearance.
  AIErr (*IsSystemDarkMode)(AIBoolean& dark);
  AIErr (*IsHostAppearanceLight)(AIBoolean& light);
};

extern const AIRuntimeSuite* sAIRuntime;
