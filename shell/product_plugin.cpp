// The product's plug-in: the start-up message first fills the kind table
// (operations, pages, merge entries); the shell's start-up then makes the global
// block and installs the layouts' preference reader in it.
#include "shell/product_plugin.h"

#include <cstring>

#include "barcode_panel/panel_registry.h"
#include "host/sdk/SPMessages.h"
#include "merge/engine/template_art.h"
#include "merge/panel/panel_registry.h"
#include "merge/panel/text_adjust_ctrlr.h"
#include "shell/plugin.h"

namespace quox {

ASErr registerPluginParts() {
  ASErr first = registerBarcodeKinds();
  if (ASErr err = registerMergeEngine(); err && !first) first = err;
  registerMergePanel();
  registerTextAdjustPanel();
  return first;
}

ASErr productPluginMain(const char* caller, const char* selector, void* message) {
  if (caller && selector && std::strcmp(caller, kSPInterfaceCaller) == 0 &&
      std::strcmp(selector, kSPInterfaceStartupSelector) == 0) {
    if (ASErr err = registerPluginParts()) return err;
  }
  return PluginMain(caller, selector, message);
}

}  // namespace quox
