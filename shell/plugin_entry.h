// The real plug-in as the headless host loads it.
#pragma once

#include "host/app/host.h"

namespace quox::shell {

// "QUOX4" with the plug-in's entry.
host::PluginEntry pluginEntry();

}  // namespace quox::shell
