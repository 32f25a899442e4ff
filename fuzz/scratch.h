// A private scratch folder for a fuzz target's files: made once per process under
// $TMPDIR (or /tmp), with a name nobody can guess or take first, and removed at exit.
// Fixed or pid-based names in a shared folder could be planted beforehand (a link to
// a file of the user's that the target would then overwrite).
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace quox_fuzz {

// The folder is a static object, so that it is removed after the target's own statics
// are done with it, at a normal exit; a crash leaves it for the crash's inputs.
class ScratchFolder {
 public:
  ScratchFolder() {
    const char* tmp = std::getenv("TMPDIR");
    path_ = std::string(tmp && *tmp ? tmp : "/tmp") + "/quox_fuzz_XXXXXX";
    if (!::mkdtemp(path_.data())) std::abort();  // no scratch folder: nothing can be fuzzed
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

inline const std::string& scratchDir() {
  static const ScratchFolder folder;
  return folder.path();
}

// NAME inside the scratch folder.
inline std::string scratchPath(const std::string& name) { return scratchDir() + "/" + name; }

}  // namespace quox_fuzz
