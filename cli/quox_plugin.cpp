// The product's plug-in linked into the `quox` command, where `quox run` and the
// other subcommands start it by the name "QUOX4". Its start-up first fills the
// kind table (operations, pages, merge entries); the plug-in's own start-up then
// makes the global block and installs the layouts' preference reader in it.
#include "cli/quox_plugin.h"

#include <cstring>

#include "barcode_panel/panel_registry.h"
#include "host/sdk/SPMessages.h"
#include "merge/engine/template_art.h"
#include "merge/panel/panel_registry.h"
#include "merge/panel/text_adjust_ctrlr.h"
#include "shell/plugin.h"

namespace quox::cli {
namespace {

ASErr productMain(const char* caller, const char* selector, void* message) {
  if (caller && selector && std::strcmp(caller, kSPInterfaceCaller) == 0 &&
      std::strcmp(selector, kSPInterfaceStartupSelector) == 0) {
    if (ASErr err = registerPluginParts()) return err;
  }
  return PluginMain(caller, selector, message);
}

const bool gRegistered = (host::registerPlugin(pluginEntry()), true);

}  // namespace

ASErr registerPluginParts() {
  ASErr first = registerBarcodeKinds();
  if (ASErr err = registerMergeEngine(); err && !first) first = err;
  registerMergePanel();
  registerTextAdjustPanel();
  return first;
}

host::PluginEntry pluginEntry() { return {"QUOX4", productMain}; }

}  // namespace quox::cli
