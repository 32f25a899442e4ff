// The real plug-in's entry for the headless host.
#include "shell/plugin_entry.h"

#include "shell/plugin.h"

namespace quox::shell {

host::PluginEntry pluginEntry() { return {"QUOX4", PluginMain}; }

}  // namespace quox::shell
