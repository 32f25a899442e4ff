// Command-line front end: builds the CLI11 app from the registered subcommands.
#include "cli/quox_cli.h"

#include "cli/command_registry.h"

namespace quox::cli {

std::vector<CommandSetup>& registeredCommands() {
  static std::vector<CommandSetup> commands;
  return commands;
}

int run(int argc, char** argv) {
  CLI::App app{"QUOX6: barcodes and data merge, run in a headless host"};
  app.require_subcommand(1);
  app.set_version_flag("--version", "QUOX6 6.0 (QUOX6-CC2025U)");
  int exitCode = 0;
  for (CommandSetup setup : registeredCommands()) setup(app, exitCode);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help and version end well; any other parse failure is a usage error.
    const int code = app.exit(e);
    return code == 0 ? 0 : 2;
  }
  return exitCode;
}

}  // namespace quox::cli
