// Paint-style suite: the host's colour picker, which plug-ins acquire around the
// call that shows it.
#pragma once

#include "host/sdk/AIAppTypes.h"
#include "host/sdk/AIColor.h"

inline constexpr const char* kAIPaintStyleSuite = "AI Paint Style Suite";
inline constexpr ai_int32 kAIPaintStyleSuiteVersion = 1010;

struct AIPaintStyleSuite {
  // Shows the colour picker on the colour. True when the user confirmed: the colour
  // is then the one picked (grey, RGB or CMYK). False, the colour untouched, when
  // the picker was cancelled.
  AIBoolean (*DisplayColorPicker)(AIColor* color);
};
