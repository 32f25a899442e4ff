// Name lists of preset files: the user preset names of one file, one fixed-size
// UTF-8 entry each, for the panels' flyout menus and the preset dialogs.
#pragma once

#include <cstddef>

#include "host/sdk/AITypes.h"

// One entry of a name list: a zero-terminated UTF-8 name.
struct _PresetName_ {
  char name[1531];
};

namespace quox {

// Builds the list of the file's user preset names in file order (entry i is user
// preset i) as a host block "presetNameBuff" of count entries; legacy (Shift_JIS)
// names come converted. An empty file list gives a null list and count 0. The
// caller frees the list with releasePresetNameList.
ASErr setupPresetNameList(const char* path, _PresetName_** list, ai_int16* count);
void releasePresetNameList(_PresetName_* list);

// Copies length bytes of text into a field of size bytes; a text that does not
// fit is cut at a whole character of the encoding (1 UTF-8, or Shift_JIS).
void copyTextCut(char* field, size_t size, const char* text, size_t length, ai_int32 encoding = 1);

}  // namespace quox
