// Notifier suite: registration for host notifications by type name.
#pragma once

#include "host/sdk/AIAppTypes.h"

inline constexpr const char* kAINotifierSuite = "AI Notifier Suite";
inline constexpr ai_int32 kAINotifierSuiteVersion = 1004;

inline constexpr const char* kAIApplicationShutdownNotifier = "AI Application Shutdown Notifier";
inline constexpr const char* kAIArtSelectionChangedNotifier = "AI Art Selection Changed Notifier";
inline constexpr const char* kAIDocumentOpenedNotifier = "AI Document Opened Notifier";
inline constexpr const char* kAIDocumentChangedNotifier = "AI Document Changed Notifier";
inline constexpr const char* kAIDocumentRulerUnitChangedNotifier =
    "AI Document Ruler Unit Changed Notifier";
inline constexpr const char* kAIDocumentColorModelChangedNotifier =
    "AI Document Color Model Changed Notifier";
inline constexpr const char* kAIFontListChangedNotifier = "AI Font List Changed Notifier";
inline constexpr const char* kAIDocumentClosedNotifier = "AI Document Closed Notifier";

struct AINotifierSuite {
  AIErr (*AddNotifier)(SPPluginRef plugin, const char* name, const char* type, AINotifierHandle* notifier);
  AIErr (*SetNotifierActive)(AINotifierHandle notifier, AIBoolean active);
  AIErr (*IsNotifierActive)(AINotifierHandle notifier, AIBoolean& active);
  // Has the host send a notification of the type (about the current document) to
  // every plug-in that asked for it, after the current event.
  AIErr (*Notify)(const char* type, void* notifyData);
};

extern const AINotifierSuite* sAINotifier;
