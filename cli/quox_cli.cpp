// Command-line front end. Each subcommand registers itself on the CLI11 app.
#include "cli/quox_cli.h"

#include <CLI/CLI.hpp>

#include <iostream>

namespace quox::cli {

int run(int argc, char** argv) {
  CLI::App app{"QUOX6: barcodes and data merge, run in a headless host"};
  app.require_subcommand(1);
  app.set_version_flag("--version", "QUOX6 6.0 (QUOX6-CC2025U)");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  return 0;
}

}  // namespace quox::cli
