// A small plug-in built into the host: it exercises the framework, menus,
// notifiers, a panel with flyout and widgets, alerts, prompts, a modal dialog
// and preferences. Tests and `quox run --plugin sample` drive it.
#pragma once

#include "host/app/host.h"

#include <string>
#include <vector>

namespace quox::host::sample {

PluginEntry entry();
// Every message and reaction of the plug-in, in order ("startup", "menu:KEY", "notify:TYPE", ...).
std::vector<std::string>& log();
// Makes the next start-up fail with this status (0: succeed).
void failStartupWith(ASErr status);

}  // namespace quox::host::sample
