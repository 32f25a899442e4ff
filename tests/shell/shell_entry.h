// The shell alone as the headless host loads it, for tests that put their own
// pages and kinds into the kind table first (the product's plug-in, which fills
// the table at start-up, is shell/product_plugin.h's).
#pragma once

#include "host/app/host.h"
#include "shell/plugin.h"

namespace quox::shell::testing {

inline host::PluginEntry shellOnlyEntry() { return {"QUOX4", PluginMain}; }

}  // namespace quox::shell::testing
