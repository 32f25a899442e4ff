// Faults of the file system on demand: a disk that fills up after a given number of
// bytes (RLIMIT_FSIZE in a child process), a folder that cannot be written, and
// listings of a folder.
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

// Runs `body` in a child process for which `folder` cannot be written: the folder's
// write bits are cleared, and a child of root first hands the tree `owned` to an
// unprivileged account and becomes that account (root writes anywhere). The child's
// return value of `body`, or -1 when the child did not end normally; the folder's
// mode is given back afterwards. When the unprivileged account cannot read one of
// `needs` (a checkout inside a private home folder), `body` is not run and the
// result is kNeedsUnreachable.
constexpr int kNeedsUnreachable = -2;
int runWithoutWriteAccess(const std::string& owned, const std::string& folder, const std::function<int()>& body,
                          const std::vector<std::string>& needs = {});

// The names in a folder, sorted (hidden ones included).
std::vector<std::string> folderNames(const std::string& folder);

}  // namespace quox::testing_support
