// Links the product's plug-in into the `quox` command, where `quox run` and the
// other subcommands start it by the name "QUOX4".
#include "host/app/host.h"
#include "shell/plugin_entry.h"

namespace {

const bool gRegistered = (quox::host::registerPlugin(quox::shell::pluginEntry()), true);

}  // namespace
