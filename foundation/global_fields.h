// The few global-block fields that the text helpers and the preset store read and
// write, reached through one accessor until the shell's global block holds them.
#pragma once

#include <string>

#include "host/sdk/AITypes.h"

namespace quox {

struct FoundationGlobals {
  ai_int32 textEncoding = 256;        // the Japanese text encoding (Shift_JIS)
  ai_int32 presetFileEncoding = 1;    // encoding of the preset file checked last
  std::string userSettingsPath;       // the user settings folder, with a final "/"
  std::string importExportFolder;     // where the import/export folder chooser opens
  bool installValid_f = true;         // cleared when the factory presets are incomplete
  std::string colorNameNotFound;      // colour name the last colour read could not find
};

FoundationGlobals& foundationGlobals();

}  // namespace quox
