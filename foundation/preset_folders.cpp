// The settings folders: factory presets beside the plug-in, the user's working
// folder in the home folder, and the previous version's folder.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "foundation/global_fields.h"
#include "foundation/preset_store.h"

namespace quox {
namespace {

std::string folderPath(const char* parent, const char* name) { return presetJoinPath(parent, name) + "/"; }

// A folder counts as a preset folder when its JAN-13 file is a valid preset file.
bool isValidPresetFolder(const std::string& folder) {
  return checkPresetFile((folder + gPresetFileName[0]).c_str()) == kNoErr;
}

}  // namespace

ASErr getPresetDefaultSettingsFolderPath(const char* pluginFilePath, const char* folderName, char* path,
                                         size_t pathSize) {
  std::filesystem::path plugin(pluginFilePath);
  if (!plugin.has_filename()) plugin = plugin.parent_path();  // a bundle path ending in "/"
  const std::string folder = folderPath(plugin.parent_path().c_str(), folderName);
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return kPresetInstallErr;
  return copyPresetPath(folder, path, pathSize);
}

ASErr getPresetFolderPath(const char* homeFolder, const char* folderName, char* path, size_t pathSize,
                          unsigned char* createFlag) {
  foundationGlobals().importExportFolder = homeFolder;
  const std::string folder = folderPath(homeFolder, folderName);
  if (ASErr st = copyPresetPath(folder, path, pathSize)) return st;
  const bool mayCreate = *createFlag != 0;
  const bool valid = isValidPresetFolder(folder);
  *createFlag = valid ? 0 : 1;
  if (!mayCreate || valid) return kNoErr;
  if (::mkdir(folder.c_str(), 0775) == 0 || errno == EEXIST) return kNoErr;
  const int err = errno;
  char message[2048];
  std::snprintf(message, sizeof message, kPresetFolderAlertFormat, folder.c_str(), err);
  presetAlert(message);
  return kPresetFileErr;
}

bool checkLegacyPresetFolder(const char* homeFolder, const char* hostFolder, char* path, size_t pathSize) {
  for (const char* place : {homeFolder, hostFolder}) {
    if (!place || !*place) continue;
    const std::string folder = folderPath(place, kPresetLegacyFolderName);
    if (isValidPresetFolder(folder)) return copyPresetPath(folder, path, pathSize) == kNoErr;
  }
  return false;
}

ASErr setupPresetFolder(const char* sourceFolder, const char* targetFolder, bool strict) {
  for (int i = 0; gPresetFileName[i][0]; ++i) {
    // A file already in the user's folder is never replaced, damaged or not: it
    // may hold the user's presets. Unless every source must be checked, the source
    // of a file the user has is not even read (every run passes here).
    const std::string target = presetJoinPath(targetFolder, gPresetFileName[i]);
    if (!strict && presetFileExists(target.c_str())) continue;
    const std::string source = presetJoinPath(sourceFolder, gPresetFileName[i]);
    // Read once: the signature is checked on the bytes that are then copied.
    std::string bytes;
    const ASErr read = readPresetFileBytes(source.c_str(), &bytes);
    if (ASErr st = read == kPresetOpenErr ? read : checkPresetBytes(bytes)) {
      if (!strict) continue;
      foundationGlobals().installValid_f = false;
      return st;
    }
    if (read) return read;
    if (presetFileExists(target.c_str())) continue;
    if (createPresetFile(target.c_str(), bytes)) return kPresetFileErr;
  }
  return kNoErr;
}

}  // namespace quox
