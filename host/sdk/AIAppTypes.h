// Handles, small records and status codes of the host's application services
// (plug-in messages, menus, notifiers, panels, preferences, user dialogs).
#pragma once

#include "host/sdk/AITypes.h"

#include <cstdint>

using ai_uint32 = uint32_t;
using ai_int64 = int64_t;
using ASInt32 = int32_t;

// Opaque handles: the host defines the structs, the plug-in only holds pointers.
struct SPPlugin;
using SPPluginRef = SPPlugin*;
struct _t_AIMenuItemOpaque;
using AIMenuItemHandle = _t_AIMenuItemOpaque*;
struct _t_MenuGroupOpaque;
using AIMenuGroup = _t_MenuGroupOpaque*;
struct _t_AINotifierOpaque;
using AINotifierHandle = _t_AINotifierOpaque*;
struct _t_AIPanelOpaque;
using AIPanelRef = _t_AIPanelOpaque*;
struct _t_AIPanelFlyoutMenuOpaque;
using AIPanelFlyoutMenuRef = _t_AIPanelFlyoutMenuOpaque*;

// Panel and screen points: whole points, origin at the top left of the main screen.
struct AIPoint {
  ai_int32 h = 0;
  ai_int32 v = 0;
  friend bool operator==(const AIPoint&, const AIPoint&) = default;
};

struct AISize {
  AIReal width = 0;
  AIReal height = 0;
  friend bool operator==(const AISize&, const AISize&) = default;
};

// A window or view frame: origin at the bottom left, y upwards (screen convention).
struct UIRect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  friend bool operator==(const UIRect&, const UIRect&) = default;
};

// Modifier-key bits of the current key state.
constexpr ai_uint32 kModifierShift = 1u << 17;
constexpr ai_uint32 kModifierControl = 1u << 18;
constexpr ai_uint32 kModifierOption = 1u << 19;
constexpr ai_uint32 kModifierCommand = 1u << 20;

// Status codes of the application services.
constexpr ASErr kSPSuiteNotFoundError = MakeFourCC("S!Fd");
constexpr ASErr kSPPluginNotFound = MakeFourCC("P!Fd");
constexpr ASErr kSPUnimplementedError = MakeFourCC("!IMP");
constexpr ASErr kCanceledErr = MakeFourCC("Cncl");            // text prompt cancelled
constexpr ASErr kFileDialogCanceledErr = MakeFourCC("ccFg");  // file or folder chooser cancelled
constexpr ASErr kNoSuchPreferenceErr = MakeFourCC("PRF?");
constexpr ASErr kNoSuchItemErr = MakeFourCC("ITM?");
constexpr ASErr kBadExpressionErr = MakeFourCC("EXP?");
constexpr ASErr kFileExistsErr = MakeFourCC("fExs");
constexpr ASErr kFileNotFoundErr = MakeFourCC("fNFd");
constexpr ASErr kFileIOErr = MakeFourCC("!fIO");
