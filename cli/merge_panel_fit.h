// `quox merge TEMPLATE --fit-only ...`: the text-fit panel's apply button on a
// template document, written to -o.
#pragma once

#include <string>

#include <CLI/CLI.hpp>

#include "cli/merge_modes.h"

namespace quox::cli {

struct FitOnlyArgs {
  bool fitOnly = false;
  std::string tracking;  // "MIN~MAX"
  double scale = 0;      // starting horizontal scale in percent; 0: not given
  bool shrinkOnly = false;
};

// Adds --fit-only, --tracking, --scale and --shrink-only to the merge command.
void addFitOnlyOptions(CLI::App* cmd, FitOnlyArgs& fit);
// The text-fit options given without --fit-only, or beside another run form: the usage message, else "".
std::string checkFitOnlyForm(const MergeArgs& a, const FitOnlyArgs& fit);
// Opens the template, selects the texts (the named objects, else every text), types
// the settings into the text-fit panel, presses its apply button and writes -o.
// The exit code.
int runFitOnly(const MergeArgs& a, const FitOnlyArgs& fit);

}  // namespace quox::cli
