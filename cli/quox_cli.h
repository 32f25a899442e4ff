// The `quox` command: subcommands that drive the headless host and the plug-in.
#pragma once

namespace quox::cli {

// Parses the command line and runs one subcommand; the process exit code.
int run(int argc, char** argv);

}  // namespace quox::cli
