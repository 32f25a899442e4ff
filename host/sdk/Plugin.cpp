// The plug-in framework class and its entry helper.
#include "host/sdk/Plugin.h"

#include <cstring>

SPBasicSuite* sSPBasic = nullptr;

Plugin::Plugin(SPPluginRef pluginRef) : fPluginRef(pluginRef) {}

Plugin::~Plugin() { ReleaseSuites(); }

void Plugin::SetPluginName(const char* name) {
  std::strncpy(fPluginName, name ? name : "", sizeof fPluginName - 1);
  fPluginName[sizeof fPluginName - 1] = '\0';
}

ASErr Plugin::AcquireSuites() {
  if (!fImportSuites || fSuitesAcquired) return kNoErr;
  if (!sSPBasic) return kSPSuiteNotFoundError;
  bool optional = false;
  for (const ImportSuite* row = fImportSuites; row->name || row->version || row->suite; ++row) {
    if (!row->name) {
      optional = optional || row->version == kOptionalSuitesMarker;
      continue;
    }
    const void* suite = nullptr;
    ASErr err = sSPBasic->AcquireSuite(row->name, row->version, &suite);
    if (row->suite) *row->suite = err ? nullptr : suite;
    if (err && !optional) {
      fSuitesAcquired = true;  // release what was taken so far
      ReleaseSuites();
      return err;
    }
  }
  fSuitesAcquired = true;
  return kNoErr;
}

void Plugin::ReleaseSuites() {
  if (!fImportSuites || !fSuitesAcquired) return;
  for (const ImportSuite* row = fImportSuites; row->name || row->version || row->suite; ++row) {
    if (!row->name || !row->suite || !*row->suite) continue;
    if (sSPBasic) sSPBasic->ReleaseSuite(row->name, row->version);
    *row->suite = nullptr;
  }
  fSuitesAcquired = false;
}

ASErr Plugin::Message(const char* caller, const char* selector, void* message) {
  auto is = [](const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; };
  if (is(caller, kSPInterfaceCaller)) {
    auto* m = static_cast<SPInterfaceMessage*>(message);
    if (is(selector, kSPInterfaceStartupSelector)) return StartupPlugin(m);
    if (is(selector, kSPInterfaceShutdownSelector)) return ShutdownPlugin(m);
  } else if (is(caller, kSPAccessCaller)) {
    auto* m = static_cast<SPInterfaceMessage*>(message);
    if (is(selector, kSPAccessUnloadSelector)) return UnloadPlugin(m);
    if (is(selector, kSPAccessReloadSelector)) return ReloadPlugin(m);
  } else if (is(caller, kCallerAIPlugin) && is(selector, kSelectorAIPostStartup)) {
    return PostStartupPlugin();
  } else if (is(caller, kCallerAIMenu)) {
    auto* m = static_cast<AIMenuMessage*>(message);
    if (is(selector, kSelectorAIGoMenuItem)) return GoMenuItem(m);
    if (is(selector, kSelectorAIUpdateMenuItem)) return UpdateMenuItem(m);
  } else if (is(caller, kCallerAINotify) && is(selector, kSelectorAINotify)) {
    return Notify(static_cast<AINotifierMessage*>(message));
  } else if (is(caller, kCallerAINotify) && is(selector, kSelectorAINotificationsDelivered)) {
    return NotificationsDelivered();
  }
  return kSPUnimplementedError;
}

ASErr Plugin::StartupPlugin(SPInterfaceMessage*) {
  SetGlobal(this);
  return AcquireSuites();
}

ASErr Plugin::PostStartupPlugin() { return kNoErr; }

ASErr Plugin::ShutdownPlugin(SPInterfaceMessage*) {
  ReleaseSuites();
  SetGlobal(nullptr);
  return kNoErr;
}

ASErr Plugin::UnloadPlugin(SPInterfaceMessage*) { return kNoErr; }
ASErr Plugin::ReloadPlugin(SPInterfaceMessage*) { return kNoErr; }
ASErr Plugin::SetGlobal(Plugin*) { return kNoErr; }
ASErr Plugin::Notify(AINotifierMessage*) { return kNoErr; }
ASErr Plugin::NotificationsDelivered() { return kNoErr; }
ASErr Plugin::GoMenuItem(AIMenuMessage*) { return kNoErr; }
ASErr Plugin::UpdateMenuItem(AIMenuMessage*) { return kNoErr; }
void Plugin::ReportError(ASErr, const char*, const char*, void*) {}

ASErr PluginMainWithHooks(const PluginHooks& hooks, const char* caller, const char* selector,
                          void* message) {
  if (!message) return kBadParameterErr;
  auto* data = static_cast<SPMessageData*>(message);
  if (data->basic) sSPBasic = data->basic;
  bool startup = std::strcmp(caller, kSPInterfaceCaller) == 0 &&
                 std::strcmp(selector, kSPInterfaceStartupSelector) == 0;
  bool shutdown = std::strcmp(caller, kSPInterfaceCaller) == 0 &&
                  std::strcmp(selector, kSPInterfaceShutdownSelector) == 0;
  if (startup) {
    Plugin* plugin = hooks.allocate ? hooks.allocate(data->self) : nullptr;
    if (!plugin) return kOutOfMemoryErr;
    plugin->SetImportSuites(hooks.importSuites);
    data->globals = plugin;
    ASErr err = plugin->StartupPlugin(static_cast<SPInterfaceMessage*>(message));
    if (err) {
      plugin->ReportError(err, caller, selector, message);
      delete plugin;
      data->globals = nullptr;
    }
    return err;
  }
  auto* plugin = static_cast<Plugin*>(data->globals);
  if (!plugin) return kCantHappenErr;
  if (std::strcmp(caller, kSPAccessCaller) == 0 && std::strcmp(selector, kSPAccessReloadSelector) == 0 &&
      hooks.fixupReload)
    hooks.fixupReload(plugin);
  ASErr err = plugin->Message(caller, selector, message);
  if (err == kSPUnimplementedError) err = kNoErr;  // messages the plug-in does not take
  if (err) plugin->ReportError(err, caller, selector, message);
  if (shutdown) {
    delete plugin;
    data->globals = nullptr;
  }
  return err;
}
