// The record layout's assignments on the selected art: the role pop-up's order,
// writing "ZLM_kvrpd_Assign_L" on the selection, and reading back what the page
// shows of the selection's assignment.
#pragma once

#include <cstdint>
#include <string>

#include "host/sdk/AITypes.h"
#include "merge/engine/engine_presets.h"
#include "merge/engine/engine_records.h"

namespace quox {

// Pop-up order: data, heading, heading data, page number, mirrored page number.
int16_t getAssignRole(int16_t uiIndex);
int16_t getAssignRoleUIIndex(int16_t role);

// Writes the assignment of `role` with field fieldIndex + 1 (data and headings) on the
// selected assignable objects, or removes the key (role below 0). adjust_f and dup_f
// go to the global block first (not for a removal): a text's assignment then fits it
// with the text-fit panel's settings. A host error while tagging is reported and ends
// the tagging.
void writeAssignments_Lay(long fieldIndex, int16_t role, bool adjust_f, bool dup_f);
// The same with the text-fit settings given (null: no fitting).
void writeAssignments_Lay(long fieldIndex, int16_t role, const Params_TextAdjust* fit, bool dup_f);

// What the page shows of the selection's assignment.
struct SelectionAssign {
  int16_t fieldIndex = -2;  // field - 1; -2 when no field
  std::string text;         // the assignment text ("...", "?", a description or empty)
  bool valid = false;       // at least one object took part
  LayoutSpec parsedTag;          // role -1 when the objects have different roles
};

// Reads the selection's record-layout assignments into `out`. A failure to collect
// the selection is returned with `out` untouched (the caller leaves the page alone);
// an error reading a tag empties the text and is returned after `out` is filled.
ASErr readSelectionAssign_Lay(SelectionAssign& out, bool& filled);

}  // namespace quox
