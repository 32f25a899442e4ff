// Inside the headless host: the records behind the opaque handles and the
// state the suites share. Only host/app includes this.
#pragma once

#include "host/app/host.h"
#include "host/app/preferences.h"
#include "host/sdk/AIPanel.h"
#include "host/sdk/UIWidgets.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct SPPlugin {
  std::string name;
  PluginMainFn main = nullptr;
  void* globals = nullptr;
  bool loaded = false;
};

struct _t_MenuGroupOpaque {
  std::string name;
  std::string nearGroup;
  ai_int32 options = 0;
  AIMenuItemHandle parentItem = nullptr;
  std::vector<AIMenuItemHandle> items;
};

struct _t_AIMenuItemOpaque {
  SPPlugin* plugin = nullptr;
  std::string key;
  std::string groupName;
  std::string title;
  ai_int32 options = 0;
  bool enabled = true;
  bool checked = false;
  bool separator = false;
  AIMenuGroup submenu = nullptr;
};

struct _t_AINotifierOpaque {
  SPPlugin* plugin = nullptr;
  std::string name;
  std::string type;
  bool active = true;
};

struct _t_AIPanelFlyoutMenuOpaque {
  struct Item {
    ai_uint32 id = 0;
    std::string title;
    bool separator = false;
    bool enabled = true;
    bool marked = false;
  };
  std::vector<Item> items;
  long find(ai_uint32 id) const {
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i].id == id) return static_cast<long>(i);
    return -1;
  }
};

struct _t_AIPanelOpaque {
  SPPlugin* plugin = nullptr;
  std::string identifier;
  std::string title;
  AISize minSize, maxSize, preferredSize, constrainedSize;
  bool resizable = false;
  AIPanelFlyoutMenuRef flyout = nullptr;
  AIPanelFlyoutMenuProc flyoutProc = nullptr;
  AIPanelVisibilityChangedNotifyProc visibilityProc = nullptr;
  void* userData = nullptr;
  ai_int32 lightIcon = 0, darkIcon = 0;
  std::unique_ptr<ui::Window> window;
};

namespace quox::host {

struct QueuedNotice {
  std::string type;
  const void* document = nullptr;
};

// What an event may change in the current document, compared before and after it.
struct DocumentSnapshot {
  const void* document = nullptr;
  std::vector<const void*> selection;
  int rulerUnits = 0;
  int colorModel = 0;
};

struct HostState {
  HostOptions options;
  PreferenceStore prefs;
  SPPlugin plugin;
  ASErr startupStatus = kNoErr;
  std::map<std::string, std::pair<ai_int32, const void*>> suites;
  std::vector<std::unique_ptr<_t_MenuGroupOpaque>> menuGroups;
  std::vector<std::unique_ptr<_t_AIMenuItemOpaque>> menuItems;
  std::map<std::string, std::function<ASErr()>> commands;
  std::vector<std::unique_ptr<_t_AINotifierOpaque>> notifiers;
  std::deque<QueuedNotice> notices;
  int eventDepth = 0;
  std::vector<std::unique_ptr<_t_AIPanelOpaque>> panels;
  std::vector<std::unique_ptr<_t_AIPanelFlyoutMenuOpaque>> flyouts;
  std::vector<RecordedAlert> alerts;
  std::vector<std::string> urls;
  ProgressState progress;
  UIRect screen{0, 0, 1920, 1080};
  bool systemDark = false, hostLight = true, browserAvailable = true;
  explicit HostState(HostOptions o) : options(std::move(o)) {}
};

// The state of the host alive now; the suites reach it through this.
HostState* currentState();

// Suite tables, one per file.
void offerApplicationSuites(Host& host);
const void* menuSuite();
const void* commandManagerSuite();
const void* notifierSuite();
const void* panelSuite();
const void* flyoutSuite();
const void* preferenceSuite();
const void* userSuite();
const void* paintStyleSuite();
const void* runtimeSuite();
const void* foldersSuite();
const void* urlSuite();
const void* drawArtSuite();

// The document half: its suites offered, its events turned into notifications.
void connectDocuments(Host& host);
void disconnectDocuments();
DocumentSnapshot snapshotDocument();
// Ends the current document's command and posts the notices of what changed.
void finishDocumentEvent(Host& host, const DocumentSnapshot& before);
const void* findOtherSuite(const std::string& name);
void commitDocumentCommand();

// Sends one message to the loaded plug-in (0 when none is loaded).
ASErr sendMessage(const char* caller, const char* selector, SPMessageData& data);
// Records an alert and asks the responder.
ui::AlertAnswer showAlert(const ui::Alert& alert);

}  // namespace quox::host
