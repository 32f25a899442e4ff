// The plug-in shell's alerts, questions and prompts (menus, preferences, presets, help,
// first use), one table with a stable id for each, by which the shell raises them and
// tests recognise them. The texts are the system's own; the *Format ones take the
// file and folder names in place of their %s.
#pragma once

#include <cstdint>

namespace quox {

enum class ShellMessage : uint16_t {
  NoDocument,
  SelectOneBarcode,
  UseOrderQuestion,
  FixOrderQuestion,
  RoundCapNotice,
  ResetPrefsQuestion,
  AddPresetPrompt,
  UpdatePresetPrompt,
  DeletePresetQuestion,
  PresetsFull,
  PresetsOverLimit,
  ExportTargetFormat,
  ImportSourceTwoFilesFormat,
  ImportSourceFormat,
  ImportFolderPrompt,
  ExportFolderPrompt,
  HostUpdateNotice,
  LegacyPresetsQuestion,
  LegacyPresetsCopied,
  HelpBrowserWarning,
  HelpFileMissing,
  Count,  // not a message: the number of them
};

// The text of a message; "" for an id outside the table.
const char* shellMessage(ShellMessage id);

}  // namespace quox
