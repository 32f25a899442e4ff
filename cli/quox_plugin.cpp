// Links the product's plug-in into the `quox` command, where `quox run` and the
// other subcommands start it by the name "QUOX4". Its start-up first fills the
// symbology table and the barcode pages, so that every built kind is there.
#include "barcode_panel/panel_registry.h"
#include "host/app/host.h"
#include "host/sdk/SPMessages.h"
#include "shell/plugin.h"
#include "shell/plugin_entry.h"

#include <cstring>

namespace {

ASErr productMain(const char* caller, const char* selector, void* message) {
  if (caller && selector && std::strcmp(caller, kSPInterfaceCaller) == 0 &&
      std::strcmp(selector, kSPInterfaceStartupSelector) == 0) {
    if (ASErr err = registerBarcodeKinds()) return err;
  }
  return PluginMain(caller, selector, message);
}

const bool gRegistered = (quox::host::registerPlugin({"QUOX4", productMain}), true);

}  // namespace
