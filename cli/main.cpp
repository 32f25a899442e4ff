// Entry of the `quox` command.
#include "cli/quox_cli.h"

int main(int argc, char** argv) { return quox::cli::run(argc, argv); }
