// The rows the mode controllers hand to the page: one field of the shown record,
// and one file name of the data-file history.
#pragma once

#include <cstddef>

// One row of the record list: "N: " and the field's text, zero-terminated UTF-8.
struct _DataField_ {
  char text[509];
};

// One row of the history list: the file name of a history entry, zero-terminated UTF-8.
struct _FilePaths_ {
  char name[2049];
};

namespace quox {
// The record list holds at most this many rows (fields) of one record.
constexpr int kMaxRecordListRows = 32767;
// A shown field is cut to this many bytes ("..." included).
constexpr size_t kRecordRowShownBytes = 127;
}  // namespace quox
