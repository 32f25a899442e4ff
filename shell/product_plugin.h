// The product's plug-in, whole: its main entry fills the kind table at the start-up
// message (every family's operations, every barcode page, the data-merge modes and
// the merge's entries) and then runs the shell's own PluginMain. Whatever loads the
// plug-in loads this entry, so none can reach a half-filled table. It sits above the
// pages and the data merge it registers, as its own library (`quox_plugin`).
#pragma once

#include "host/sdk/AITypes.h"

namespace quox {

// Every symbology family's operations, every panel page, every preference reader
// the kinds' layouts use and the data merge's entries, into the kind table. The
// first failing registration's status (the others are still made).
ASErr registerPluginParts();

// The plug-in's main entry: at the start-up message registerPluginParts first (its
// failure fails the start-up), then the shell's PluginMain for every message.
ASErr productPluginMain(const char* caller, const char* selector, void* message);

}  // namespace quox
