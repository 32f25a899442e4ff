// Subcommands of `quox` register themselves here, one file each, so adding a
// subcommand never touches the others.
#pragma once

#include <CLI/CLI.hpp>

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

struct RegisteredCommand {
  const char* name;  // the subcommand's name, as typed after `quox`
  CommandSetup setup;
};

std::vector<RegisteredCommand>& registeredCommands();

struct CommandRegistrar {
  CommandRegistrar(const char* name, CommandSetup setup) { registeredCommands().push_back({name, setup}); }
};

}  // namespace quox::cli
