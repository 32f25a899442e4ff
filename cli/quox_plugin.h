// The product's plug-in as the `quox` command's headless host loads it: the
// plug-in's own main entry (shell/product_plugin.h), whose start-up fills the kind
// table, under the name "QUOX4".
#pragma once

#include "host/app/host.h"

namespace quox::cli {

// "QUOX4": quox::productPluginMain.
host::PluginEntry pluginEntry();

}  // namespace quox::cli
