// Runs one `quox` command line in the test process, with its standard output and
// error captured.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/quox_cli.h"

namespace quox::cli_testing {

inline int runQuox(std::vector<std::string> args, std::string* err = nullptr, std::string* out = nullptr) {
  args.insert(args.begin(), "quox");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  std::stringstream e, o;
  auto* oldErr = std::cerr.rdbuf(e.rdbuf());
  auto* oldOut = std::cout.rdbuf(o.rdbuf());
  const int code = quox::cli::run(static_cast<int>(argv.size()), argv.data());
  std::cerr.rdbuf(oldErr);
  std::cout.rdbuf(oldOut);
  if (err) *err = e.str();
  if (out) *out = o.str();
  return code;
}

// Runs a shell command (a PDF tool, say); its exit status, with what it printed on
// standard output and error in `out`.
inline int runShell(const std::string& command, std::string* out = nullptr) {
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return -1;
  std::string text;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
  const int status = pclose(p);
  if (out) *out = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The program itself run in a child (`executable`, then `args`), its address space
// limited to `limitBytes` (0: no limit), standard input from `input` ("": none) and
// standard error into `errFile`: its exit code (128 + the signal that ended it), what
// it wrote on standard error, and its peak resident memory in KiB.
inline int runLimited(const std::string& executable, std::vector<std::string> args, rlim_t limitBytes,
                      const std::string& errFile, std::string* err, long* peakKiB = nullptr,
                      const std::string& input = "") {
  args.insert(args.begin(), executable);
  const pid_t pid = ::fork();
  if (pid == 0) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (!std::freopen(errFile.c_str(), "w", stderr) || !std::freopen("/dev/null", "w", stdout)) ::_exit(120);
    if (!std::freopen(input.empty() ? "/dev/null" : input.c_str(), "r", stdin)) ::_exit(120);
    const struct rlimit limit{limitBytes, limitBytes};
    if (limitBytes > 0 && ::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(121);
    ::execv(argv[0], argv.data());
    ::_exit(122);
  }
  int status = 0;
  struct rusage usage {};
  ::wait4(pid, &status, 0, &usage);
  if (err) {
    std::ifstream in(errFile, std::ios::binary);
    *err = std::string(std::istreambuf_iterator<char>(in), {});
  }
  if (peakKiB) *peakKiB = usage.ru_maxrss;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Limits of address space and resident memory are the sanitizer's own business: its
// shadow memory takes terabytes of address space and its quarantine keeps what is freed.
inline bool underAddressSanitizer() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return true;
#endif
#endif
  return false;
}

}  // namespace quox::cli_testing
