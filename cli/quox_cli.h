// The `quox` command: subcommands that drive the headless host and the plug-in.
#pragma once

#include <string>

namespace quox::cli {

// Parses the command line and runs one subcommand; the process exit code.
int run(int argc, char** argv);

// Set by the program's own main only: a command may then leave its documents to the
// process exit instead of freeing them (tests and other callers keep freeing).
void setDocumentsLeftToExit(bool leave);
bool documentsLeftToExit();

// A write's failure message, with how to replace the file when it was refused as a
// read-only file (the commands that write one output take --overwrite).
std::string withOverwriteHint(const std::string& message);

}  // namespace quox::cli
