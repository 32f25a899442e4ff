// Faults of the file system on demand: a disk that fills up after a given number of
// bytes (RLIMIT_FSIZE in a child process), and listings of a folder.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace quox::testing_support {

// Runs `body` in a child process in which no file may grow past `limitBytes`
// (writes beyond it fail with EFBIG, as on a full disk). The child's return value
// of `body`, or -1 when the child did not end normally.
int runWithFileSizeLimit(size_t limitBytes, const std::function<int()>& body);

// The names in a folder, sorted (hidden ones included).
std::vector<std::string> folderNames(const std::string& folder);

}  // namespace quox::testing_support
