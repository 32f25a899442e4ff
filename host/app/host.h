// The headless host application: loads a linked-in plug-in, sends it the
// start-up, menu, notification and shut-down messages a desktop host would,
// offers the application suites and records what it showed the user.
#pragma once

#include "host/sdk/AIAppTypes.h"
#include "host/sdk/SPMessages.h"
#include "host/ui/responder.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quox::host {

// What the host makes of an exception that escapes a plug-in's callback.
constexpr ASErr kPluginThrewErr = MakeFourCC("THRW");

// A status as the user reads it: decimal for small values, else its four characters.
std::string statusText(ASErr err);

// A plug-in linked into the program, found by name.
struct PluginEntry {
  std::string name;
  PluginMainFn main = nullptr;
};

// Registers a plug-in (a later entry of the same name replaces the earlier).
void registerPlugin(const PluginEntry& entry);
const PluginEntry* findPlugin(const std::string& name);
std::vector<std::string> pluginNames();

struct HostOptions {
  std::string configHome;    // preferences folder parent; default $XDG_CONFIG_HOME or ~/.config
  std::string homeFolder;    // default $HOME
  std::string pluginFolder;  // folder of the installed plug-in; default $QUOX_PLUGIN_DIR or the program's folder
  int majorVersion = 29, minorVersion = 0, revision = 0;
  int systemVersion = 1400;
  std::string printFolder;   // where printed documents go as PDF; default the current folder
  bool keepPreferences = true;  // false: preferences are read, and changes live only as long as the host
};

struct RecordedAlert {
  ui::AlertKind kind = ui::AlertKind::Message;
  std::string text;
  std::string answer;  // "ok", "cancel", "yes", "no" or "skipped" (muted by its key)
};

struct ProgressState {
  bool open = false;
  std::string text;
  long value = 0;
  long maximum = 0;
  bool cancelled = false;
};

class PreferenceStore;
struct HostState;

class Host {
 public:
  explicit Host(HostOptions options = {});
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // The host alive now (one at a time), or null.
  static Host* current();

  // Whether the home folder (where the settings folders live) exists; otherwise
  // false with a message saying what to set.
  bool checkHomeFolder(std::string* message) const;

  // Starts a plug-in: start-up then post start-up. A failed start-up is
  // returned (and kept in startupStatus()); the plug-in is then not loaded and
  // whatever it registered is withdrawn.
  ASErr load(const PluginEntry& entry);
  bool pluginLoaded() const;
  const std::string& pluginName() const;
  ASErr startupStatus() const;
  // Application shut-down notification, then the shut-down message.
  ASErr shutdown();

  // Menus: update the items that want it, then send the command. A key, a title of
  // a plug-in item, or "SUBMENU > ITEM" by their titles; kNoSuchItemErr when none.
  // Host commands by name.
  ASErr chooseMenuItem(const std::string& keyOrTitle);
  ASErr sendMenuCommand(AIMenuItemHandle item);
  ASErr updateMenus();
  ASErr performCommand(const std::string& name);
  void registerCommand(const std::string& name, std::function<ASErr()> command);
  AIMenuItemHandle findMenuItem(const std::string& keyOrTitle) const;
  // One line per item of the plug-in's menus: key, title, checked, enabled.
  std::vector<std::string> describeMenus() const;

  // Notifications are queued and delivered when the current event returns;
  // a notice about a document closed meanwhile is dropped.
  void postNotification(const std::string& type, const void* document = nullptr);
  ASErr deliverNotifications();
  void documentClosed(const void* document);
  // Runs one user event (a widget action, a script line) and then delivers
  // the notifications it caused.
  ASErr runEvent(const std::function<ASErr()>& event);

  // Panels: by title or identifier (shown or not); its flyout items by title.
  AIPanelRef findPanel(const std::string& titleOrId) const;
  std::vector<AIPanelRef> panels() const;
  ASErr chooseFlyoutItem(AIPanelRef panel, const std::string& titleOrId);
  // A panel's title as its window shows it; false for no panel of this host.
  bool panelTitle(AIPanelRef panel, std::string& title) const;
  // The titles of a panel's flyout items a person can choose (no separators, none disabled).
  std::vector<std::string> flyoutItems(AIPanelRef panel) const;

  // Suites offered to plug-ins (the document half adds its own).
  void offerSuite(const std::string& name, ai_int32 version, const void* suite);
  void withdrawSuite(const std::string& name);

  PreferenceStore& preferences();

  // Runtime settings that tests and the CLI change.
  void setVersion(int major, int minor, int revision);
  void setSystemVersion(int version);
  void setMainScreenFrame(const UIRect& frame);
  void setDarkMode(bool systemDark, bool hostLight);
  void setBrowserAvailable(bool available);
  // Ruler units of the current document (host ruler-unit code); 3 (points) by default.
  std::function<int()> rulerUnits;

  const HostOptions& options() const;
  std::string preferencesFile() const;

  // What the user was shown.
  const std::vector<RecordedAlert>& alerts() const;
  void clearAlerts();
  const std::vector<std::string>& openedURLs() const;
  const ProgressState& progress() const;
  std::function<void(const RecordedAlert&)> onAlert;
  std::function<void(const std::string&)> onURL;
  std::function<void(const ProgressState&)> onProgress;

  HostState& state();

 private:
  // Sends the queued notices in order, those their handlers cause included.
  void deliverQueuedNotices(int& budget, ASErr& first);
  std::unique_ptr<HostState> state_;
};

}  // namespace quox::host
