// The data-file choosers of the mode pages and the folder part of a path.
#pragma once

#include <cstddef>
#include <string>

#include "host/sdk/AITypes.h"

namespace quox {

// The bytes a chosen path may have (the caller's buffer holds one more).
constexpr size_t kMaxDataPathBytes = 1023;

// Asks for a data file ("TEXT Files": *.txt, *.tab, *.csv) opening in the global
// block's file-dialog folder; writes its full path (UTF-8, cut at a whole character
// to kMaxDataPathBytes) and moves that folder to the file's. The host's status is
// returned at once, its cancel 'ccFg' included.
ASErr getTextFilePathName(std::string& pathOut, const char* title);
// The same with the filter "All Types" ("*") when anyType_f is set.
ASErr getGeneralFilePathName(std::string& pathOut, const char* title, bool anyType_f);
// The folder part of a path as the host's file-path service gives it.
std::string pickupDirectoryPath(const std::string& path);
// A data file must be a regular file: a FIFO or a device would block the reader.
bool isRegularDataFile(const std::string& path);

}  // namespace quox
