// Temporary files and folders that a program ended by SIGINT, SIGTERM, SIGHUP or SIGQUIT
// must not leave behind: a copy of standard input, a generated data file, a file half
// written.
#pragma once

#include <signal.h>

#include <string>

namespace quox::host {

// Removes every watched path (files first, then folders), then ends the program as the
// signal would have. Installed for SIGINT, SIGTERM, SIGHUP and SIGQUIT; a command that
// stops gracefully on SIGINT sets its own handler for that time and puts this one back.
void installSignalCleanup();

// Holds those signals back while it lives: a temporary path is made and watched
// under it, so that a signal never comes between the two.
class SignalsHeld {
 public:
  SignalsHeld();
  ~SignalsHeld();
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

// Watches a path until forgotten: the slot to forget, or -1 when every slot is taken
// (the path is then removed only by its owner).
int watchAtSignal(const std::string& path, bool folder);
void forgetAtSignal(int slot);

// A temporary file or folder of a run: removed (a folder with what it holds) when this
// ends, on every return and error, and by installSignalCleanup's handler when a signal
// ends the program first.
class TemporaryPath {
 public:
  TemporaryPath() = default;
  ~TemporaryPath() { reset(); }
  TemporaryPath(const TemporaryPath&) = delete;
  TemporaryPath& operator=(const TemporaryPath&) = delete;

  // Takes a path just created (under SignalsHeld), or about to be.
  void adopt(std::string path, bool folder);
  // Removes the path now.
  void reset();
  const std::string& path() const { return path_; }
  bool empty() const { return path_.empty(); }

 private:
  std::string path_;
  bool folder_ = false;
  int slot_ = -1;
};

// A private folder "PREFIX.XXXXXX" in the temporary folder ($TMPDIR, else /tmp), created
// and adopted by `dir`; false when it cannot be made.
bool makeTemporaryFolder(const char* prefix, TemporaryPath& dir);

}  // namespace quox::host
