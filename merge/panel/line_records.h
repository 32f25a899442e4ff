// Records of line-per-field data (every line a field, a fixed number of lines a
// record), as the free-import page browses them: the file positioned at a record
// and the record's lines as list rows, taken as they are.
#pragma once

#include <cstdint>
#include <vector>

#include "host/sdk/AITypes.h"
#include "merge/engine/data_file.h"
#include "merge/panel/record_list.h"

namespace quox {

// Moves the file (at the start of its data) to record recNum of linesPerRecord
// lines each. LF, CR and CR LF each end a line; a last line without line end
// counts. With toLast, a record past the end gives the last record that has a
// line (recNum set to it); without, '!eOF' with recNum one past the last record
// and toLast set. toLast is cleared when the record is found. 0, '!eOF' or -1.
ASErr seekRecordOfLines(DataFileReader& file, int64_t linesPerRecord, int64_t& recNum, bool& toLast);

// One row of a line: "%ld: " and the line's bytes; a row over 127 bytes is cut to
// 124 at a whole character of `encoding` and "..." follows; converted to UTF-8.
void makeLineRow(long number, const std::string& line, ai_int32 encoding, ai_int32 textEncoding, _DataField_& row);

// The next linesPerRecord lines as rows, each line whole (no separator, no quotes);
// the end of the file gives a last (possibly empty) row and ends the record.
ASErr readLineRows(DataFileReader& file, int64_t linesPerRecord, ai_int32 encoding, ai_int32 textEncoding,
                   std::vector<_DataField_>& rows);

}  // namespace quox
