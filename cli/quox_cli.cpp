// Command-line front end: builds the CLI11 app from the registered subcommands.
#include "cli/quox_cli.h"

#include "cli/command_registry.h"

#include <string_view>

namespace quox::cli {

std::vector<RegisteredCommand>& registeredCommands() {
  static std::vector<RegisteredCommand> commands;
  return commands;
}

namespace {

// The subcommand the command line names first, or null. Setting up every subcommand's
// options takes longer than making a barcode, so a run sets up only the one it names;
// help, the version and wrong commands see them all.
const RegisteredCommand* namedCommand(int argc, char** argv) {
  if (argc < 2) return nullptr;
  for (const RegisteredCommand& c : registeredCommands())
    if (std::string_view(argv[1]) == c.name) return &c;
  return nullptr;
}

}  // namespace

namespace {
bool gDocumentsLeftToExit = false;
}  // namespace

void setDocumentsLeftToExit(bool leave) { gDocumentsLeftToExit = leave; }
bool documentsLeftToExit() { return gDocumentsLeftToExit; }

int run(int argc, char** argv) {
  CLI::App app{"QUOX6: barcodes and data merge, run in a headless host"};
  app.require_subcommand(1);
  app.set_version_flag("-v,--version", "QUOX6 6.0 (QUOX6-CC2025U)");
  app.footer(
      "Exit codes: 0 done; 1 data refused or a file not read or written; 2 usage (a wrong command line);\n"
      "3 the kind's page is not built yet.");
  int exitCode = kExitDone;
  if (const RegisteredCommand* named = namedCommand(argc, argv))
    named->setup(app, exitCode);
  else
    for (const RegisteredCommand& c : registeredCommands()) c.setup(app, exitCode);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help and version end well; every other parse error is a usage error, whatever
    // number CLI11 gives it.
    const int code = app.exit(e);
    return code == 0 ? kExitDone : kExitUsage;
  }
  return exitCode;
}

}  // namespace quox::cli
