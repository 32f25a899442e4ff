// The product's plug-in linked into the `quox` command, where `quox run` and the
// other subcommands start it by the name "QUOX4".
#include "cli/quox_plugin.h"

#include "shell/product_plugin.h"

namespace quox::cli {
namespace {

const bool gRegistered = (host::registerPlugin(pluginEntry()), true);

}  // namespace

host::PluginEntry pluginEntry() { return {"QUOX4", productPluginMain}; }

}  // namespace quox::cli
