// Runs one `quox` command line in the test process, with its standard output and
// error captured.
#pragma once

#include <sys/wait.h>

#include <cstdio>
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

}  // namespace quox::cli_testing
