// The plug-in framework: the class `Plugin` that turns host messages into
// virtual operations, the suite import table and the entry helper.
#pragma once

#include "host/sdk/SPMessages.h"

// One row of a plug-in's suite import table (`gImportSuites`). Required rows
// come first; a row with no name whose version is 'OPTS' starts the optional
// rows; an all-zero row ends the table.
struct ImportSuite {
  const char* name;
  ai_int32 version;
  const void** suite;  // address of the global that receives the suite
};

inline constexpr ai_int32 kOptionalSuitesMarker = MakeFourCC("OPTS");

class Plugin {
 public:
  explicit Plugin(SPPluginRef pluginRef);
  virtual ~Plugin();
  Plugin(const Plugin&) = delete;
  Plugin& operator=(const Plugin&) = delete;

  // Dispatches one host message to the operations below.
  virtual ASErr Message(const char* caller, const char* selector, void* message);

  virtual ASErr StartupPlugin(SPInterfaceMessage* message);
  virtual ASErr PostStartupPlugin();
  virtual ASErr ShutdownPlugin(SPInterfaceMessage* message);
  virtual ASErr UnloadPlugin(SPInterfaceMessage* message);
  virtual ASErr ReloadPlugin(SPInterfaceMessage* message);
  virtual ASErr SetGlobal(Plugin* plugin);
  virtual ASErr Notify(AINotifierMessage* message);
  // After the last notice of one delivery.
  virtual ASErr NotificationsDelivered();
  virtual ASErr GoMenuItem(AIMenuMessage* message);
  virtual ASErr UpdateMenuItem(AIMenuMessage* message);
  // Called by the entry when a message failed; the default shows nothing.
  virtual void ReportError(ASErr error, const char* caller, const char* selector, void* message);

  SPPluginRef GetPluginRef() const { return fPluginRef; }
  const char* GetPluginName() const { return fPluginName; }
  void SetPluginName(const char* name);
  void SetImportSuites(const ImportSuite* table) { fImportSuites = table; }
  bool SuitesAcquired() const { return fSuitesAcquired; }

 protected:
  // Acquires every row of the import table; a missing required suite fails
  // (and releases what was acquired), a missing optional one is left null.
  ASErr AcquireSuites();
  void ReleaseSuites();

  SPPluginRef fPluginRef = nullptr;
  char fPluginName[64] = {};
  const ImportSuite* fImportSuites = nullptr;
  bool fSuitesAcquired = false;
};

namespace ai {
// Brackets work that a plug-in does outside a host message (a panel action,
// a flyout item): the host treats it as the plug-in's own context.
class AppContext {
 public:
  explicit AppContext(SPPluginRef pluginRef) : fPluginRef(pluginRef) {}
  AppContext(const AppContext&) = delete;
  AppContext& operator=(const AppContext&) = delete;

 private:
  SPPluginRef fPluginRef;
};
}  // namespace ai

// What a plug-in gives the framework's entry: how to make its object, how to
// restore it after a reload, and its suite import table.
struct PluginHooks {
  Plugin* (*allocate)(SPPluginRef pluginRef);
  void (*fixupReload)(Plugin* plugin);
  const ImportSuite* importSuites;
};

// The body of a plug-in's `PluginMain`: allocates the object at start-up
// (deleting it again when start-up fails), dispatches later messages to it and
// deletes it after shut-down.
ASErr PluginMainWithHooks(const PluginHooks& hooks, const char* caller, const char* selector,
                          void* message);
