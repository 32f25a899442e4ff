// The watched paths live in fixed slots that the signal handler reads without taking a
// lock or allocating: only unlink, rmdir, signal and raise run in it.
#include "host/io/signal_cleanup.h"

#include <limits.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace quox::host {

namespace {

enum SlotState : int { kFree = 0, kFilling = 1, kWatched = 2 };

struct Slot {
  std::atomic<int> state{kFree};
  bool folder = false;
  char path[PATH_MAX] = {};
};

// A run holds a few at once: a copy of standard input, a generated data file and its
// folder, the temporary file of an output or two.
Slot gSlots[16];

// Files first: a watched folder holds only files its owner watches too (reading a
// folder's entries would allocate), and is removed once they are gone.
void removeWatched() {
  for (Slot& s : gSlots)
    if (s.state.load() == kWatched && !s.folder) ::unlink(s.path);
  for (Slot& s : gSlots)
    if (s.state.load() == kWatched && s.folder) ::rmdir(s.path);
}

void onEndingSignal(int sig) {
  const int saved = errno;
  removeWatched();
  std::signal(sig, SIG_DFL);
  ::raise(sig);  // delivered when the handler returns: the program ends as the signal says
  errno = saved;
}

// A closed terminal (SIGHUP) and the quit key (SIGQUIT) end a run as SIGINT and SIGTERM do.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

sigset_t endingSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : kEndingSignals) sigaddset(&set, sig);
  return set;
}

}  // namespace

void installSignalCleanup() {
  for (int sig : kEndingSignals) {
    struct sigaction sa{};
    sa.sa_handler = onEndingSignal;
    sa.sa_mask = endingSignals();
    ::sigaction(sig, &sa, nullptr);
  }
}

SignalsHeld::SignalsHeld() {
  const sigset_t held = endingSignals();
  ::sigprocmask(SIG_BLOCK, &held, &previous_);
}

SignalsHeld::~SignalsHeld() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }

int watchAtSignal(const std::string& path, bool folder) {
  if (path.empty() || path.size() >= PATH_MAX) return -1;
  for (int i = 0; i < int(std::size(gSlots)); ++i) {
    int expected = kFree;
    if (!gSlots[i].state.compare_exchange_strong(expected, kFilling)) continue;
    std::memcpy(gSlots[i].path, path.c_str(), path.size() + 1);
    gSlots[i].folder = folder;
    gSlots[i].state.store(kWatched);
    return i;
  }
  return -1;
}

void forgetAtSignal(int slot) {
  if (slot >= 0 && slot < int(std::size(gSlots))) gSlots[slot].state.store(kFree);
}

void TemporaryPath::adopt(std::string path, bool folder) {
  reset();
  path_ = std::move(path);
  folder_ = folder;
  slot_ = watchAtSignal(path_, folder);
}

void TemporaryPath::reset() {
  if (path_.empty()) return;
  // Forgotten and removed with the ending signals held: a signal between the two (a run
  // interrupted as it ends) would leave the path behind.
  const SignalsHeld held;
  forgetAtSignal(slot_);
  slot_ = -1;
  std::error_code ec;
  if (folder_) std::filesystem::remove_all(path_, ec);
  else std::filesystem::remove(path_, ec);
  path_.clear();
}

bool makeTemporaryFolder(const char* prefix, TemporaryPath& dir) {
  std::error_code ec;
  std::string path = (std::filesystem::temp_directory_path(ec) / (std::string(prefix) + ".XXXXXX")).string();
  const SignalsHeld held;
  if (ec || !::mkdtemp(path.data())) return false;
  dir.adopt(std::move(path), true);
  return true;
}

}  // namespace quox::host
