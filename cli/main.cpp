// Entry of the `quox` command.
#include "cli/quox_cli.h"
#include "host/io/signal_cleanup.h"

#include <link.h>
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
// Each first touch of a page is a page fault, and in a virtual machine a fault costs
// ten times and more what having the kernel map the same page in one call does. A
// one-barcode run faulted some 300 times, most of it before doing anything of its own:
// the code it runs, spread over 6 MB; the read-only data; a third of the zero-initialised
// data; some 600 KiB of heap; its stack. All of these are mapped in one call each before any other
// code of the program runs (a preinit_array entry runs before the static constructors):
// the code everyday runs execute is placed together by the link (startup_order.ld), and
// only that much of the code is mapped. `quox merge` is left alone: it restarts itself
// with huge pages for its heap, and a fixed top pad would turn off the allocator's own
// choice of when to use mmap.
constexpr std::size_t kStartHeap = 640 * 1024;
constexpr std::size_t kStartStack = 64 * 1024;

// The linker's bounds of the zero-initialised data.
extern "C" char __bss_start[], _end[];
// The end of the code everyday runs execute, placed first (startup_order.ld); absent when
// the program is linked without that list.
extern "C" [[gnu::weak]] const char quox_start_code_end[];

// A kernel without MADV_POPULATE_READ/WRITE refuses them; the pages then fault in as before.
void mapNow(const void* begin, const void* end, int advice) {
  const auto pageMask = ~(static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE)) - 1);
  const auto low = reinterpret_cast<std::uintptr_t>(begin) & pageMask;
  const auto high = reinterpret_cast<std::uintptr_t>(end);
  if (begin && high > low) madvise(reinterpret_cast<void*>(low), high - low, advice);
}

// The program's read-only data (its segments neither writable nor executable) and its
// code up to the end of what everyday runs execute; the code of the C and maths
// libraries, of which a run touches pages across the whole.
int mapSegments(dl_phdr_info* info, std::size_t, void*) {
  const bool isProgram = !info->dlpi_name || !*info->dlpi_name;  // the program comes first, unnamed
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const auto& segment = info->dlpi_phdr[i];
    if (segment.p_type != PT_LOAD || (segment.p_flags & PF_W)) continue;
    const auto* begin = reinterpret_cast<const char*>(info->dlpi_addr + segment.p_vaddr);
    const auto* end = begin + segment.p_memsz;
    if (!isProgram && !(segment.p_flags & PF_X)) continue;
    if (isProgram && (segment.p_flags & PF_X)) {
      if (!quox_start_code_end || +quox_start_code_end <= begin || +quox_start_code_end > end) continue;
      end = quox_start_code_end;
    }
    mapNow(begin, end, MADV_POPULATE_READ);
  }
  return 0;
}

void prepareStartPages(int argc, char** argv, char**) {
  if (argc > 1 && std::strcmp(argv[1], "merge") == 0) return;
  dl_iterate_phdr(mapSegments, nullptr);
  mapNow(__bss_start, _end, MADV_POPULATE_WRITE);
  // The stack below this frame, as deep as a run goes (the first 128 KiB of a stack are
  // mapped from the start; a deeper start stops the call and nothing else).
  const auto* frame = static_cast<const char*>(__builtin_frame_address(0));
  mapNow(frame - kStartStack, frame, MADV_POPULATE_WRITE);
  mallopt(M_TOP_PAD, static_cast<int>(kStartHeap));
  // Below the mmap threshold, so the block comes from the heap, which grows by the pad.
  // The pad stays set, so that freeing a large block does not hand the pages back.
  void* block = std::malloc(64 * 1024);
  mapNow(block, sbrk(0), MADV_POPULATE_WRITE);
  std::free(block);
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
