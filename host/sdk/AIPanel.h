// Panel suite (tool panels: visibility, title, sizes, location, attached view)
// and panel flyout-menu suite (items by id).
#pragma once

#include "host/sdk/AIAppTypes.h"

#include <string>

namespace ui {
class View;
class Window;
}  // namespace ui

inline constexpr const char* kAIPanelSuite = "AI Panel Suite";
inline constexpr ai_int32 kAIPanelSuiteVersion = 1004;
inline constexpr const char* kAIPanelFlyoutMenuSuite = "AI Panel Flyout Menu Suite";
inline constexpr ai_int32 kAIPanelFlyoutMenuSuiteVersion = 1002;

using AIPanelFlyoutMenuProc = void (*)(AIPanelRef panel, ai_uint32 itemID);
// Called after the panel was shown or hidden.
using AIPanelVisibilityChangedNotifyProc = void (*)(AIPanelRef panel, AIBoolean isVisible);

struct AIPanelSuite {
  // `identifier` doubles as the panel's preference prefix.
  AIErr (*Create)(SPPluginRef plugin, const char* identifier, const char* title, ai_int32 stateCount,
                  const AISize& minSize, AIBoolean resizable, AIPanelFlyoutMenuRef flyout,
                  void* userData, AIPanelRef* panel);
  AIErr (*Destroy)(AIPanelRef panel);
  AIErr (*Show)(AIPanelRef panel, AIBoolean show);
  AIErr (*IsShown)(AIPanelRef panel, AIBoolean& shown);
  AIErr (*SetTitle)(AIPanelRef panel, const char* title);
  AIErr (*GetTitle)(AIPanelRef panel, std::string& title);
  AIErr (*SetSize)(AIPanelRef panel, const AISize& size);
  AIErr (*GetSize)(AIPanelRef panel, AISize& size);
  AIErr (*SetMinimumSize)(AIPanelRef panel, const AISize& size);
  AIErr (*SetMaximumSize)(AIPanelRef panel, const AISize& size);
  AIErr (*SetPreferredSizes)(AIPanelRef panel, const AISize& size);
  AIErr (*SetConstrainedSizes)(AIPanelRef panel, const AISize& size);
  // Top-left corner of the panel in screen points.
  AIErr (*Move)(AIPanelRef panel, const AIPoint& topLeft);
  AIErr (*GetPosition)(AIPanelRef panel, AIPoint& topLeft);
  AIErr (*SetIcons)(AIPanelRef panel, ai_int32 lightIconID, ai_int32 darkIconID);
  AIErr (*SetFlyoutMenuProc)(AIPanelRef panel, AIPanelFlyoutMenuProc proc);
  AIErr (*GetFlyoutMenu)(AIPanelRef panel, AIPanelFlyoutMenuRef& flyout);
  AIErr (*GetUserData)(AIPanelRef panel, void*& userData);
  // The panel's own view (a page view is attached as its subview) and its window.
  AIErr (*GetPlatformViewOfPanel)(AIPanelRef panel, ui::View*& view);
  AIErr (*GetPlatformWindow)(AIPanelRef panel, ui::Window*& window);
  AIErr (*SetVisibilityChangedNotifyProc)(AIPanelRef panel, AIPanelVisibilityChangedNotifyProc proc);
};

struct AIPanelFlyoutMenuSuite {
  AIErr (*Create)(AIPanelFlyoutMenuRef* flyout);
  AIErr (*Destroy)(AIPanelFlyoutMenuRef flyout);
  AIErr (*AppendItem)(AIPanelFlyoutMenuRef flyout, ai_uint32 itemID, const char* title);
  AIErr (*AppendSeparator)(AIPanelFlyoutMenuRef flyout, ai_uint32 itemID);
  AIErr (*InsertItem)(AIPanelFlyoutMenuRef flyout, ai_uint32 beforeID, ai_uint32 itemID, const char* title);
  AIErr (*InsertSeparator)(AIPanelFlyoutMenuRef flyout, ai_uint32 beforeID, ai_uint32 itemID);
  AIErr (*RemoveItem)(AIPanelFlyoutMenuRef flyout, ai_uint32 itemID);
  AIErr (*Size)(AIPanelFlyoutMenuRef flyout, ai_uint32& count);
  AIErr (*GetItemText)(AIPanelFlyoutMenuRef flyout, ai_uint32 itemID, std::string& title);
  AIErr (*SetItemText)(AIPanelFlyoutMenuRef flyout, ai_uint32 itemID, const char* title);
  AIErr (*SetItemEnabled)(AIPanelFlyoutMenuRef flyout, ai_uint32 itemID, AIBoolean enabled);
  AIErr (*SetItemMark)(AIPanelFlyoutMenuRef flyout, ai_uint32 itemID, AIBoolean marked);
};

extern const AIPanelSuite* sAIPanel;
extern const AIPanelFlyoutMenuSuite* sAIPanelFlyoutMenu;
