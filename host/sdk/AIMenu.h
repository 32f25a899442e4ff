// Menu suite (menu groups, items, titles, check marks) and command-manager
// suite (host commands by name, such as "undo" and "save").
#pragma once

#include "host/sdk/AIAppTypes.h"

#include <string>

inline constexpr const char* kAIMenuSuite = "AI Menu Suite";
inline constexpr ai_int32 kAIMenuSuiteVersion = 1011;
inline constexpr const char* kAICommandManagerSuite = "AI Command Manager Suite";
inline constexpr ai_int32 kAICommandManagerSuiteVersion = 1005;

// Item options.
inline constexpr ai_int32 kMenuItemNoOptions = 0;
inline constexpr ai_int32 kMenuItemWantsUpdateOption = 1;  // the host sends Update Menu Item
inline constexpr ai_int32 kMenuItemIsSeparator = 4;        // with the title "-"

// Host menu groups that plug-in groups may be placed near.
inline constexpr const char* kWindowUtilsMenuGroup = "Window Utilities";

struct AIMenuSuite {
  // Adds a group near another (an existing group of that name is returned again).
  AIErr (*AddMenuGroup)(const char* name, ai_int32 options, const char* nearGroup, AIMenuGroup* group);
  // Makes a new group the submenu of an item.
  AIErr (*AddMenuGroupAsSubMenu)(const char* name, ai_int32 options, AIMenuItemHandle parentItem,
                                 AIMenuGroup* group);
  // Adds an item with its key and title to a group, at its end.
  AIErr (*AddMenuItemZString)(SPPluginRef plugin, const char* key, const char* groupName,
                              const char* title, ai_int32 options, AIMenuItemHandle* item);
  AIErr (*GetItemText)(AIMenuItemHandle item, std::string& title);
  AIErr (*SetItemText)(AIMenuItemHandle item, const char* title);
  AIErr (*CheckItem)(AIMenuItemHandle item, AIBoolean checked);
  AIErr (*IsItemChecked)(AIMenuItemHandle item, AIBoolean& checked);
  AIErr (*EnableItem)(AIMenuItemHandle item);
  AIErr (*DisableItem)(AIMenuItemHandle item);
  AIErr (*IsItemEnabled)(AIMenuItemHandle item, AIBoolean& enabled);
  AIErr (*GetItemKey)(AIMenuItemHandle item, std::string& key);
};

struct AICommandManagerSuite {
  // Runs a host command by name ("undo", "redo", "save", "revert", ...).
  AIErr (*PerformCommand)(const char* commandName);
};

extern const AIMenuSuite* sAIMenu;
extern const AICommandManagerSuite* sAICommandManager;
