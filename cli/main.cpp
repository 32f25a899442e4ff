// Entry of the `quox` command.
#include "cli/quox_cli.h"
#include "host/io/signal_cleanup.h"

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

// A large merge builds hundreds of megabytes of art, and touching each new 4 KiB page
// for the first time costs more than the work done in it (a page fault each, dearer
// still in a virtual machine). The C library's allocator takes transparent huge pages
// for its heap when told so by a setting it reads only at start-up, so `quox merge`
// starts itself once more with that setting; a setting the user made is left alone,
// and if the restart fails the run goes on as it is.
void restartMergeWithHugePages(char** argv) {
  if (!argv[0] || !argv[1] || std::strcmp(argv[1], "merge") != 0 || std::getenv("GLIBC_TUNABLES")) return;
  if (setenv("GLIBC_TUNABLES", "glibc.malloc.hugetlb=1", 1) != 0) return;
  execv("/proc/self/exe", argv);
}

// Leak checkers (the sanitizer build, or QUOX_FREE_AT_EXIT set for another checker)
// need every document freed before the exit.
bool freesAtExit() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
  return true;
#endif
#endif
  return std::getenv("QUOX_FREE_AT_EXIT") != nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  restartMergeWithHugePages(argv);
  // A file-size limit makes a write fail with its reason instead of ending the program.
  std::signal(SIGXFSZ, SIG_IGN);
  // Interrupted or ended, a run leaves no temporary file behind.
  quox::host::installSignalCleanup();
  quox::cli::setDocumentsLeftToExit(!freesAtExit());
  return quox::cli::run(argc, argv);
}
