// Folders-and-files suite: home folder, the plug-in's own folder, exists,
// copy without overwriting, delete, make folder.
#pragma once

#include "host/sdk/AIAppTypes.h"
#include "host/sdk/AIFilePath.h"

inline constexpr const char* kAIFoldersSuite = "AI Folders Suite";
inline constexpr ai_int32 kAIFoldersSuiteVersion = 1008;

struct AIFoldersSuite {
  AIErr (*GetHomeFolder)(ai::FilePath& folder);
  // The installed plug-in file and the folder that holds it (where its
  // settings and help folders sit beside it).
  AIErr (*GetPluginFile)(SPPluginRef plugin, ai::FilePath& file);
  AIErr (*GetPluginFolder)(SPPluginRef plugin, ai::FilePath& folder);
  AIErr (*FileExists)(const ai::FilePath& path, AIBoolean& exists);
  // Copies a file; an existing target is kept and gives kFileExistsErr.
  AIErr (*CopyFileNoOverwrite)(const ai::FilePath& source, const ai::FilePath& target);
  AIErr (*DeleteFile)(const ai::FilePath& path);
  AIErr (*CreateFolder)(const ai::FilePath& folder);
};

extern const AIFoldersSuite* sAIFolders;
