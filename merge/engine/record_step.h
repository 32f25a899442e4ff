// The data side of one record step of a run: the field table of the templates'
// assignments, reading the record and the page break that a changed heading makes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "merge/engine/data_file.h"
#include "merge/engine/engine_records.h"

namespace quox {

// Heading values of the current page, entry n - 1 for field n; sized like the
// field table and grown only by the values actually stored.
using HeadingBuffers = std::vector<std::string>;

// Sizes the field table to the highest field number of the entries and marks every
// field an entry uses; the heading buffers get the same size, empty.
void setupFieldsPointer_Lay(const ArtInfo* info, int count, FieldsPointer& fields, HeadingBuffers& headings);

// Reads the record at the file position into the field table. Headings (entries
// from the second on with role 1 and a field the record has): on the page's first
// cell their values are kept; on a later cell the first one whose value changed is
// kept, the file goes back to the record's start and pageBreak is set. endFlag is
// set when the file ended in a record that is taken, never on a page break, so the
// record that starts the next page is not lost. 0, or -1 on a read or seek error.
ASErr readRecordStep_Lay(DataFileReader& file, const QuoxGlobals& g, const ArtInfo* info, int count,
                         FieldsPointer& fields, HeadingBuffers& headings, int64_t cellIndex, bool& endFlag,
                         bool& pageBreak);

}  // namespace quox
