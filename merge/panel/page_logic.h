// What the scattered-record mode writes to and reads from its objects, apart from
// its controller: record-and-field assignments written, removed and moved to
// another record, and the selection as the page shows it.
#pragma once

#include <cstdint>
#include <string>

#include "merge/engine/engine_records.h"

namespace quox {

constexpr char kScatteredModeName[] = "レコードちらし取り込み";

// Assigns record pageRecNum, field fieldIndex + 1 to the selected objects, with "*"
// when dup and the text-fit suffix when adjust. A host error is reported.
void assignPageField(long fieldIndex, bool adjust, bool dup);
// Removes the scattered-record key from the selection, asking once for several objects.
void removePageAssignment();
// Gives the selected assignments record recNum; their fields, "*" and suffixes stay.
// A value without "-" ends the walk (the objects before it keep their new values).
void exchangeAssignedRecNum(int64_t recNum);

// The scattered page's view of the selection.
struct PageSelection {
  std::string assign;
  bool valid = false;
  LayoutSpec parsedTag;
  int64_t showRecord = 0;  // the record the list moves to, 0 for none
};
// 0, or the host error met reading a tag (the text is then empty).
ASErr readPageSelection(PageSelection& out);

}  // namespace quox
