// The headless host: plug-in registry, lifecycle, messages and notifications.
#include "host/app/host.h"

#include <new>

#include "host/app/host_state.h"
#include "host/model/document.h"
#include "host/sdk/AIMenu.h"
#include "host/sdk/AIDrawArt.h"
#include "host/sdk/AIFolders.h"
#include "host/sdk/AINotifier.h"
#include "host/sdk/AIPaintStyle.h"
#include "host/sdk/AIPanel.h"
#include "host/sdk/AIPreference.h"
#include "host/sdk/AIRuntime.h"
#include "host/sdk/AITextLimits.h"
#include "host/sdk/AIURL.h"
#include "host/sdk/AIUser.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>

namespace quox::host {

namespace {

std::map<std::string, PluginEntry>& pluginRegistry() {
  static std::map<std::string, PluginEntry> plugins;
  return plugins;
}

Host* gHost = nullptr;

std::string envOr(const char* name, const std::string& fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::string(v) : fallback;
}

// $HOME, else the account's own home folder: never a shared folder such as /tmp,
// where another user could have placed the settings.
std::string homeFolder() {
  if (const char* v = std::getenv("HOME"); v && *v) return v;
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
  return {};
}

std::string programFolder() {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  std::string path(buf, static_cast<size_t>(n));
  return path.substr(0, path.rfind('/'));
}

ASErr acquireSuite(const char* name, ai_int32 version, const void** suite) {
  HostState* s = currentState();
  if (suite) *suite = nullptr;
  if (!s || !name || !suite) return kBadParameterErr;
  auto it = s->suites.find(name);
  // A host offers a suite at one version and answers requests up to it.
  if (it == s->suites.end()) {
    // Suites of the document half that have no row of their own yet.
    *suite = findOtherSuite(name);
    return *suite ? kNoErr : kSPSuiteNotFoundError;
  }
  if (it->second.first < version || !it->second.second) return kSPSuiteNotFoundError;
  *suite = it->second.second;
  return kNoErr;
}

ASErr releaseSuite(const char*, ai_int32) { return kNoErr; }

SPBasicSuite gBasic = {acquireSuite, releaseSuite};

}  // namespace

std::string statusText(ASErr err) {
  if (err >= -65536 && err <= 65535) return std::to_string(err);
  std::string s = "'";
  for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((static_cast<uint32_t>(err) >> shift) & 0xFF);
  s += "'";
  // Limits the user can meet are named with the code.
  if (err == kTextTooLongErr) s += ": a text holds at most " + std::to_string(kMaxStoryCharacters) + " characters";
  return s;
}

void registerPlugin(const PluginEntry& entry) { pluginRegistry()[entry.name] = entry; }

const PluginEntry* findPlugin(const std::string& name) {
  auto it = pluginRegistry().find(name);
  return it == pluginRegistry().end() ? nullptr : &it->second;
}

std::vector<std::string> pluginNames() {
  std::vector<std::string> names;
  for (const auto& [name, entry] : pluginRegistry()) names.push_back(name);
  return names;
}

HostState* currentState() { return gHost ? &gHost->state() : nullptr; }

ASErr sendMessage(const char* caller, const char* selector, SPMessageData& data) {
  HostState* s = currentState();
  if (!s || !s->plugin.main || !s->plugin.loaded) return kNoErr;
  data.self = &s->plugin;
  data.globals = s->plugin.globals;
  data.basic = &gBasic;
  ++s->eventDepth;
  ASErr err = kNoErr;
  try {
    err = s->plugin.main(caller, selector, &data);
  } catch (const std::bad_alloc&) {
    err = kOutOfMemoryErr;  // told as the system's "no memory", so the caller can say what ran out
  } catch (...) {
    err = kPluginThrewErr;  // an exception must not take the host down
  }
  --s->eventDepth;
  s->plugin.globals = data.globals;
  return err;
}

Host::Host(HostOptions options) : state_(std::make_unique<HostState>(std::move(options))) {
  HostOptions& o = state_->options;
  if (o.homeFolder.empty()) o.homeFolder = homeFolder();
  if (o.configHome.empty()) o.configHome = envOr("XDG_CONFIG_HOME", o.homeFolder + "/.config");
  if (o.pluginFolder.empty()) o.pluginFolder = envOr("QUOX_PLUGIN_DIR", programFolder());
  gHost = this;
  state_->prefs.load(preferencesFile(), o.keepPreferences);
  if (o.printFolder.empty()) {
    std::error_code ec;
    o.printFolder = std::filesystem::current_path(ec).string();
  }
  ui::setPrintFolder(o.printFolder);
  setArtboardLimitForHostVersion(o.majorVersion);
  offerApplicationSuites(*this);
  connectDocuments(*this);
}

Host::~Host() {
  if (pluginLoaded()) shutdown();
  disconnectDocuments();
  ui::setResponder(nullptr);
  state_->panels.clear();  // windows go before the host
  if (gHost == this) gHost = nullptr;
  setArtboardLimitForHostVersion(HostOptions{}.majorVersion);
}

Host* Host::current() { return gHost; }
HostState& Host::state() { return *state_; }
const HostOptions& Host::options() const { return state_->options; }
bool Host::checkHomeFolder(std::string* message) const {
  const std::string& home = state_->options.homeFolder;
  struct stat st;
  if (!home.empty() && ::stat(home.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
  if (message)
    *message = home.empty() ? std::string("no home folder: set HOME to an existing folder")
                            : "the home folder " + home + " does not exist or is not a folder: set HOME to an existing folder";
  return false;
}

std::string Host::preferencesFile() const { return state_->options.configHome + "/quox/preferences.txt"; }
PreferenceStore& Host::preferences() { return state_->prefs; }
bool Host::pluginLoaded() const { return state_->plugin.loaded; }
const std::string& Host::pluginName() const { return state_->plugin.name; }
ASErr Host::startupStatus() const { return state_->startupStatus; }

static void withdrawRegistrations(HostState& s) {
  s.notifiers.clear();
  s.notices.clear();
  for (auto& item : s.menuItems) item->plugin = nullptr;
  std::erase_if(s.menuItems, [](const auto& item) { return item->plugin == nullptr; });
  s.menuGroups.clear();
  s.panels.clear();
  s.flyouts.clear();
}

ASErr Host::load(const PluginEntry& entry) {
  HostState& s = *state_;
  if (s.plugin.loaded) return kCantHappenErr;
  if (!entry.main) return kSPPluginNotFound;
  s.plugin = SPPlugin{entry.name, entry.main, nullptr, true};
  SPInterfaceMessage startup;
  ASErr err = sendMessage(kSPInterfaceCaller, kSPInterfaceStartupSelector, startup.d);
  s.startupStatus = err;
  if (err) {
    s.plugin.loaded = false;
    s.plugin.globals = nullptr;
    withdrawRegistrations(s);
    return err;
  }
  SPInterfaceMessage post;
  err = sendMessage(kCallerAIPlugin, kSelectorAIPostStartup, post.d);
  deliverNotifications();
  return err;
}

ASErr Host::shutdown() {
  HostState& s = *state_;
  if (!s.plugin.loaded) return kNoErr;
  s.notices.clear();
  postNotification(kAIApplicationShutdownNotifier);
  deliverNotifications();
  SPInterfaceMessage message;
  ASErr err = sendMessage(kSPInterfaceCaller, kSPInterfaceShutdownSelector, message.d);
  s.plugin.loaded = false;
  s.plugin.globals = nullptr;
  withdrawRegistrations(s);
  return err;
}

// ---- notifications ----

void Host::postNotification(const std::string& type, const void* document) {
  auto& q = state_->notices;
  // Several changes within one event make one notice.
  for (const auto& n : q)
    if (n.type == type && n.document == document) return;
  q.push_back({type, document});
}

void Host::documentClosed(const void* document) {
  if (!document) return;
  std::erase_if(state_->notices, [document](const QueuedNotice& n) { return n.document == document; });
}

ASErr Host::deliverNotifications() {
  HostState& s = *state_;
  if (s.eventDepth > 0) return kNoErr;  // delivered when the event returns
  ASErr first = kNoErr;
  // Handlers may change the document and so cause more notices; a plug-in that
  // keeps answering its own notices is cut off rather than looping for ever.
  int budget = 1000;
  while (!s.notices.empty() && budget-- > 0) {
    deliverQueuedNotices(budget, first);
    if (!s.plugin.loaded) return first;
    // The delivery is over once what the plug-in does at its end has caused no more notices.
    SPMessageData done{};
    ASErr err = sendMessage(kCallerAINotify, kSelectorAINotificationsDelivered, done);
    commitDocumentCommand();
    if (err && !first) first = err;
    if (!s.plugin.loaded) return first;
  }
  s.notices.clear();
  return first;
}

void Host::deliverQueuedNotices(int& budget, ASErr& first) {
  HostState& s = *state_;
  while (!s.notices.empty() && budget-- > 0) {
    QueuedNotice n = s.notices.front();
    s.notices.pop_front();
    std::vector<AINotifierHandle> targets;
    for (auto& h : s.notifiers)
      if (h->active && h->type == n.type) targets.push_back(h.get());
    for (AINotifierHandle h : targets) {
      AINotifierMessage m;
      m.notifier = h;
      m.type = h->type.c_str();
      m.notifyData = const_cast<void*>(n.document);
      ASErr err = sendMessage(kCallerAINotify, kSelectorAINotify, m.d);
      commitDocumentCommand();  // what a handler changed is one undo step
      if (err && !first) first = err;
      if (!s.plugin.loaded) return;
    }
  }
}

ASErr Host::runEvent(const std::function<ASErr()>& event) {
  HostState& s = *state_;
  bool outer = s.eventDepth == 0;
  DocumentSnapshot before;
  if (outer) before = snapshotDocument();
  ++s.eventDepth;
  ASErr err = kNoErr;
  try {
    err = event ? event() : kNoErr;
  } catch (const std::bad_alloc&) {
    err = kOutOfMemoryErr;  // told as the system's "no memory", so the caller can say what ran out
  } catch (...) {
    err = kPluginThrewErr;  // a widget action or flyout procedure threw
  }
  // The change the event's command makes and the selection it leaves are told in one
  // delivery, the change first.
  try {
    if (outer) finishDocumentEvent(*this, before);
  } catch (const std::bad_alloc&) {
    // Comparing a very large document before and after the event needs memory too.
    if (!err) err = kOutOfMemoryErr;
  }
  --s.eventDepth;
  try {
    deliverNotifications();
  } catch (const std::bad_alloc&) {
    if (!err) err = kOutOfMemoryErr;
  }
  return err;
}

// ---- suites ----

void Host::offerSuite(const std::string& name, ai_int32 version, const void* suite) {
  state_->suites[name] = {version, suite};
}

void Host::withdrawSuite(const std::string& name) { state_->suites.erase(name); }

// ---- runtime settings and records ----

void Host::setVersion(int major, int minor, int revision) {
  state_->options.majorVersion = major;
  state_->options.minorVersion = minor;
  state_->options.revision = revision;
  setArtboardLimitForHostVersion(major);
}
void Host::setSystemVersion(int version) { state_->options.systemVersion = version; }
void Host::setMainScreenFrame(const UIRect& frame) { state_->screen = frame; }
void Host::setDarkMode(bool systemDark, bool hostLight) {
  bool changed = state_->systemDark != systemDark || state_->hostLight != hostLight;
  state_->systemDark = systemDark;
  state_->hostLight = hostLight;
  if (changed) ui::NotificationCenter::shared().post(ui::kAppearanceChangedNotification);
}
void Host::setBrowserAvailable(bool available) { state_->browserAvailable = available; }
const std::vector<RecordedAlert>& Host::alerts() const { return state_->alerts; }
void Host::clearAlerts() { state_->alerts.clear(); }
const std::vector<std::string>& Host::openedURLs() const { return state_->urls; }
const ProgressState& Host::progress() const { return state_->progress; }

void offerApplicationSuites(Host& host) {
  host.offerSuite(kAIMenuSuite, kAIMenuSuiteVersion, menuSuite());
  host.offerSuite(kAICommandManagerSuite, kAICommandManagerSuiteVersion, commandManagerSuite());
  host.offerSuite(kAINotifierSuite, kAINotifierSuiteVersion, notifierSuite());
  host.offerSuite(kAIPanelSuite, kAIPanelSuiteVersion, panelSuite());
  host.offerSuite(kAIPanelFlyoutMenuSuite, kAIPanelFlyoutMenuSuiteVersion, flyoutSuite());
  host.offerSuite(kAIPreferenceSuite, kAIPreferenceSuiteVersion, preferenceSuite());
  host.offerSuite(kAIUserSuite, kAIUserSuiteVersion, userSuite());
  host.offerSuite(kAIPaintStyleSuite, kAIPaintStyleSuiteVersion, paintStyleSuite());
  host.offerSuite(kAIRuntimeSuite, kAIRuntimeSuiteVersion, runtimeSuite());
  host.offerSuite(kAIFoldersSuite, kAIFoldersSuiteVersion, foldersSuite());
  host.offerSuite(kAIURLSuite, kAIURLSuiteVersion, urlSuite());
  host.offerSuite(kAIDrawArtSuite, kAIDrawArtSuiteVersion, drawArtSuite());
}

}  // namespace quox::host
