// Path operations on the data file and on the image file names its fields hold.
#pragma once

#include <string>

#include "host/sdk/AITypes.h"

namespace quox {

// A data-file path is set (the disk is not looked at).
bool isReadyFile(const std::string& path);
// The text is a path rather than a bare file name: it begins with "~" or holds "/".
bool assumeFilePath(const std::string& text);
// Cuts the path at its last "/" found at index 1 or later; with keepSlash_f the
// "/" stays at the end. A path without such a "/" stays.
std::string removeComponent(const std::string& path, bool keepSlash_f);
// Replaces the last component of a path by name.
std::string changeFileNameInSamePath(const std::string& path, const std::string& name);
// Resolves an image file name taken from a field against the data file's path:
// "~/" names the home folder, "/..." is absolute, other paths are taken relative to
// the data file's folder (links, "." and ".." resolved; the file must exist, else
// the result is "~", which names no file); a bare name is a file beside the data
// file. Always 0.
ASErr getFilePathAndFileSpec(const std::string& name, const std::string& refPath, std::string& out);
// Only regular files (or links to them) are placed as images: no folders, devices
// or FIFOs, which would block or fail inside the host's import.
bool isPlaceableImageFile(const std::string& path);
// Why the image file a field names cannot be placed, for the user: "does not exist",
// "is a folder", "is a symbolic link loop", "is not a regular file", or, for a regular
// file the host refused, "is not an image the host can place".
std::string imageFileProblem(const std::string& fieldText, const std::string& dataFilePath);

}  // namespace quox
