// `quox merge --assign-serial / --assign-record / --unassign`: assignments of the
// serial and scattered-record modes made on their pages, as a person makes them.
#pragma once

#include <string>

#include "cli/merge_modes.h"

namespace quox::cli {

bool isModeAssignment(const MergeArgs& a);
// "" when the options fit, else the usage message.
std::string checkModeAssignment(const MergeArgs& a);
// On the open template: selects the named objects, opens the mode's page and
// presses its buttons.
void runModeAssignment(const MergeArgs& a, MergeOutcome& out);
std::string modeAssignmentSummary(const MergeArgs& a, const MergeOutcome& out);

}  // namespace quox::cli
