// The product's plug-in as the `quox` command links it. Every subcommand that
// needs the plug-in loads it through pluginEntry(), whose start-up message first
// runs registerPluginParts(): no command can reach a half-registered plug-in.
#pragma once

#include "host/app/host.h"

namespace quox::cli {

// Every symbology family's operations, every panel page, every preference reader
// the kinds' layouts use and the data merge's entries, into the kind table. The
// first failing registration's status (the others are still made).
ASErr registerPluginParts();

// "QUOX4": the plug-in whose start-up runs registerPluginParts, then the plug-in's own.
host::PluginEntry pluginEntry();

}  // namespace quox::cli
