// Field references ("[=3]") in artboard and output names, and the reading of one
// field of the current record without moving in the data file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "merge/engine/data_file.h"
#include "merge/engine/engine_records.h"

namespace quox {

// Bytes a name builder takes of one field.
constexpr size_t kNameFieldBytes = 254;

// The first reference in the name: "[=" up to and including the next "]" with a
// run of ASCII digits inside (its first run, at most 97 digits, is the number). A
// number above 32767 names no field, so such text is no reference. 0 with the
// reference's text and number; -1 with both empty when there is none.
int _findFieldFormat(std::string_view name, std::string& reference, int64_t& fieldNo);

// Reads field fieldNo (1-based) of the record that begins at the file position and
// puts the file back. With lastIfMissing a number past the record's last field is
// lowered to it (and written back); otherwise such a field reads as empty. A field
// over 254 bytes is cut to 251, back to a whole character of the file's encoding;
// quotes are released and text that is not UTF-8 is converted from Shift_JIS.
// 0; '!eOF' when the file ends right after the separator opening the field; -1 on
// a read or seek error.
ASErr getFieldDataFromSpecDBField(DataFileReader& file, const QuoxGlobals& g, int64_t& fieldNo,
                                  std::string& out, bool lastIfMissing);

}  // namespace quox
