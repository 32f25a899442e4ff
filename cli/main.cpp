// Entry of the `quox` command.
#include "cli/quox_cli.h"

#include <csignal>

int main(int argc, char** argv) {
  // A file-size limit makes a write fail with its reason instead of ending the program.
  std::signal(SIGXFSZ, SIG_IGN);
  return quox::cli::run(argc, argv);
}
