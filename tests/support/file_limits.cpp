// A disk that fills up, through RLIMIT_FSIZE in a child process; a folder that
// cannot be written, through its mode and an unprivileged child.
#include "tests/support/file_limits.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>

namespace quox::testing_support {

namespace {

// `body` in a forked child made ready by `prepare`; its return value, or -1.
int inChild(const std::function<bool()>& prepare, const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) ::_exit(prepare() ? body() & 0xFF : 0xFF);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

int runWithFileSizeLimit(size_t limitBytes, const std::function<int()>& body) {
  return inChild(
      [&] {
        std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the child
        const rlimit limit{rlim_t(limitBytes), rlim_t(limitBytes)};
        return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
      },
      body);
}

int runWithoutWriteAccess(const std::string& owned, const std::string& folder, const std::function<int()>& body,
                          const std::vector<std::string>& needs) {
  constexpr int kUnreachableExit = 0xFE;
  struct stat st{};
  if (::stat(folder.c_str(), &st) != 0) return -1;
  const int status = inChild(
      [&] {
        if (::geteuid() == 0) {
          constexpr uid_t kNobody = 65534;
          std::error_code ec;
          ::lchown(owned.c_str(), kNobody, kNobody);
          for (const auto& e : std::filesystem::recursive_directory_iterator(owned, ec))
            ::lchown(e.path().c_str(), kNobody, kNobody);
          if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) return false;
          for (const std::string& need : needs)
            if (::access(need.c_str(), R_OK | X_OK) != 0) ::_exit(kUnreachableExit);
        }
        return ::chmod(folder.c_str(), 0555) == 0;
      },
      body);
  ::chmod(folder.c_str(), st.st_mode & 07777);
  return status == kUnreachableExit ? kNeedsUnreachable : status;
}

std::vector<std::string> folderNames(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace quox::testing_support
