// Subcommands of `quox` register themselves here, one file each, so adding a
// subcommand never touches the others.
#pragma once

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace quox::cli {

// The process exit codes every subcommand uses.
enum ExitCode : int {
  kExitDone = 0,
  kExitRefused = 1,   // data refused, or a file not read or not written
  kExitUsage = 2,     // the command line is wrong
  kExitNotBuilt = 3,  // the kind's page is not built yet
};

// Adds one subcommand to the app. The subcommand's callback stores the process
// exit code in `exitCode` (0 on success; non-zero with the message on stderr).
using CommandSetup = void (*)(CLI::App& app, int& exitCode);

std::vector<CommandSetup>& registeredCommands();

// Whether a text reads as a number that is NaN or infinite ("nan", "inf", "1e999").
inline bool isNonFiniteNumber(const std::string& text) {
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  return !text.empty() && end && *end == '\0' && !std::isfinite(v);
}

// Refuses NaN and infinity (CLI11's ranges let NaN through: it compares as neither
// smaller nor larger).
inline CLI::Validator finiteNumber() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        return isNonFiniteNumber(text) ? "'" + text + "' is not a finite number" : "";
      },
      "NUMBER");
}

struct CommandRegistrar {
  explicit CommandRegistrar(CommandSetup setup) { registeredCommands().push_back(setup); }
};

}  // namespace quox::cli
