// The messages the host sends to a plug-in's entry, and their caller and selector names.
#pragma once

#include "host/sdk/AIAppTypes.h"

// The host's suite service, handed to the plug-in in every message.
struct SPBasicSuite {
  // Finds a suite by name at a version the host offers (its own or older).
  ASErr (*AcquireSuite)(const char* name, ai_int32 version, const void** suite);
  ASErr (*ReleaseSuite)(const char* name, ai_int32 version);
};

// Every message begins with this block; `globals` keeps what the plug-in
// stored there from one message to the next (the framework keeps its object).
struct SPMessageData {
  ai_int32 SPCheck = 0;
  SPPluginRef self = nullptr;
  void* globals = nullptr;
  SPBasicSuite* basic = nullptr;
};

struct SPInterfaceMessage {
  SPMessageData d;
};

struct AINotifierMessage {
  SPMessageData d;
  AINotifierHandle notifier = nullptr;
  const char* type = nullptr;
  void* notifyData = nullptr;
};

struct AIMenuMessage {
  SPMessageData d;
  AIMenuItemHandle menuItem = nullptr;
};

inline constexpr const char* kSPInterfaceCaller = "SP Interface";
inline constexpr const char* kSPInterfaceStartupSelector = "Startup";
inline constexpr const char* kSPInterfaceShutdownSelector = "Shutdown";
inline constexpr const char* kSPAccessCaller = "SP Access";
inline constexpr const char* kSPAccessUnloadSelector = "Unload";
inline constexpr const char* kSPAccessReloadSelector = "Reload";
inline constexpr const char* kCallerAIPlugin = "AI Plugin";
inline constexpr const char* kSelectorAIPostStartup = "Post Startup Plugin";
inline constexpr const char* kCallerAIMenu = "AI Menu";
inline constexpr const char* kSelectorAIGoMenuItem = "Go Menu Item";
inline constexpr const char* kSelectorAIUpdateMenuItem = "Update Menu Item";
inline constexpr const char* kCallerAINotify = "AI Notifier";
inline constexpr const char* kSelectorAINotify = "Notify";
// Sent once the notices of one delivery have all been sent, so that work several of them
// ask for (a page shown again) is done once.
inline constexpr const char* kSelectorAINotificationsDelivered = "Notifications Delivered";

// The exported entry of a plug-in.
using PluginMainFn = ASErr (*)(const char* caller, const char* selector, void* message);
extern SPBasicSuite* sSPBasic;
