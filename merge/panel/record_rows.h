// The record list of the data-merge pages that browse a data file by number: the
// file positioned at a record of a given number of lines, and one record read into
// list rows ("N: text", at most 508 bytes of UTF-8 each).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/sdk/AITypes.h"
#include "merge/engine/data_file.h"

namespace quox {

// Bytes of text a list row holds (its slot has one more for the terminator).
constexpr size_t kRecordRowBytes = 508;
// Fields one record shows at most.
constexpr int kMaxRecordRows = 32767;

// Moves the file (at the start of its data) to record recNum of linesPerRecord
// lines each. LF, CR and CR LF each end a line; a last line without line end
// counts. With toLast, a record past the end gives the last record (recNum set to
// it); without, '!eOF' with recNum one past the last record and toLast set.
// toLast is cleared when the record is found. 0, '!eOF' or -1.
ASErr seekRecordOfLines(DataFileReader& file, int64_t linesPerRecord, int64_t& recNum, bool& toLast);

// One list row: "%ld: " and the text; a row over 127 bytes is cut to 124 at a
// whole character of `encoding` and "..." follows; text not in UTF-8 is converted.
std::string makeRecordRow(long number, std::string text, ai_int32 encoding, ai_int32 textEncoding);

// The next linesPerRecord lines as rows, each line whole (no separator, no quotes);
// the end of the file gives a last (possibly empty) row and ends the record.
ASErr readLineRows(DataFileReader& file, int64_t linesPerRecord, ai_int32 encoding, ai_int32 textEncoding,
                   std::vector<std::string>& rows);
// The fields of the record at the file position as rows (quotes released).
ASErr readFieldRows(DataFileReader& file, char separator, ai_int32 encoding, ai_int32 textEncoding,
                    std::vector<std::string>& rows);

}  // namespace quox
