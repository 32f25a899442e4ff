// The kind's presets as the commands see and change them: the names its panel menu
// lists, and the preset dialog driven as a person drives it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/app/host.h"
#include "host/ui/responder.h"

namespace quox::cli {

// The kind's user presets in its preset file, in the menu's order (the first 1,022),
// and how many the file holds in all; false with "PATH: reason" when it cannot be read.
struct StoredPresets {
  std::string file;
  std::vector<std::string> listed;
  std::vector<std::string> unlisted;  // past the 1,022nd
  int stored = 0;
};
bool readStoredPresets(int kind, StoredPresets& out, std::string& why);

// Opens the preset dialog of the page shown now from its panel menu's edit item, runs
// `steps` in it (clicks on its buttons and table, the answers they ask for queued in
// `responder`) and closes it. False when the dialog did not open.
bool inPresetDialog(host::Host& host, ui::QueuedResponder& responder, const std::function<void()>& steps);

// Clicks a control of the open dialog as one user event; false when it has none of that name.
bool clickInDialog(host::Host& host, const std::string& id);

// The user presets past the menu's 1,022 cannot be listed or chosen: a line saying how
// many there are, empty when there are none.
std::string unlistedPresetsText(const StoredPresets& presets);

}  // namespace quox::cli
