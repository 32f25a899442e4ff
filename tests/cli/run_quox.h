// Runs one `quox` command line in the test process, with its standard output and
// error captured.
#pragma once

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

}  // namespace quox::cli_testing
