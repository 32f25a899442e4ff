// URL suite: opening web addresses and files in the browser, revealing files.
#pragma once

#include "host/sdk/AIAppTypes.h"

inline constexpr const char* kAIURLSuite = "AI URL Suite";
inline constexpr ai_int32 kAIURLSuiteVersion = 1003;

struct AIURLSuite {
  AIBoolean (*IsBrowserAvailable)();
  AIErr (*OpenURL)(const char* url);
  // Opens a file URL in the system's default browser (kSPPluginNotFound when there is none).
  AIErr (*OpenInDefaultBrowser)(const char* url);
  // Opens a URL with a named application (kFileNotFoundErr when it is not there).
  AIErr (*OpenURLWithApplication)(const char* url, const char* application);
  AIErr (*RevealInFileBrowser)(const char* path);
};

extern const AIURLSuite* sAIURL;
