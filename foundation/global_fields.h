// The global-block fields that the text helpers, colours and the preset store read
// and write. They live in the shell's global block (QuoxGlobals::foundationFields);
// before the block exists, and in tests without one, a record of this library's own
// stands in.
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
  std::string colorNotFoundName;      // colour name the last colour read could not find
};

// The global block's fields when the block exists, else the stand-in record.
FoundationGlobals& foundationGlobals();

}  // namespace quox
