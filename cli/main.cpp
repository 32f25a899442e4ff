// Entry of the `quox` command.
#include "cli/quox_cli.h"
#include "host/io/signal_cleanup.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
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

#if !defined(__SANITIZE_ADDRESS__) && defined(MADV_POPULATE_WRITE)
// Each first touch of a page of zeroed memory is a page fault, and in a virtual machine
// a fault costs some ten times what having the kernel map the same page in one call
// does. A one-barcode run touches some 400 KiB of heap and a third of the program's
// zero-initialised data, most of it before it has done anything of its own, so both
// are mapped in one call each before any other code of the program runs (a
// preinit_array entry runs before the program's static constructors).
// `quox merge` is left alone: it restarts itself with huge pages for its heap, and a
// fixed top pad would turn off the allocator's own choice of when to use mmap. The pad
// stays set, so that freeing a large block does not hand the mapped pages back.
constexpr std::size_t kStartHeap = 512 * 1024;

extern "C" char __bss_start[], _end[];  // the linker's bounds of the zero-initialised data

// A kernel without MADV_POPULATE_WRITE refuses it; the pages then fault in as before.
void mapNow(std::uintptr_t low, std::uintptr_t high) {
  const auto pageMask = ~(static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE)) - 1);
  low &= pageMask;
  if (high > low) madvise(reinterpret_cast<void*>(low), high - low, MADV_POPULATE_WRITE);
}

void prepareStartPages(int argc, char** argv, char**) {
  if (argc > 1 && std::strcmp(argv[1], "merge") == 0) return;
  mapNow(reinterpret_cast<std::uintptr_t>(__bss_start), reinterpret_cast<std::uintptr_t>(_end));
  mallopt(M_TOP_PAD, static_cast<int>(kStartHeap));
  // Below the mmap threshold, so the block comes from the heap, which grows by the pad.
  void* block = std::malloc(64 * 1024);
  if (!block) return;
  const auto heapLow = reinterpret_cast<std::uintptr_t>(block);
  std::free(block);
  mapNow(heapLow, reinterpret_cast<std::uintptr_t>(sbrk(0)));
}

[[gnu::section(".preinit_array"), gnu::used]] void (*const kPrepareStartPages)(int, char**, char**) =
    prepareStartPages;
#endif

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
