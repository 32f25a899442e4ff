// The scattered-record and free-import modes: selected objects filled in place,
// each from its own record and field ("ZLM_kvrpd_Assign_P" = record "-" field),
// or all from one chosen field; single fields read straight from the data file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/sdk/AIArt.h"
#include "merge/engine/engine_records.h"

namespace quox {

// Reads a scattered-record value ("12-3", "12-3*T(-50~0,0,100)H") into recNum,
// fieldNum, dupTemplateForNullField and the text-fit fields. A value without "-"
// before its suffix, a number that does not read, or one outside 1..2^31-1
// (record) or 1..32767 (field) leaves that number at -1. Always 0.
int parseTag_Page(std::string_view value, LayoutSpec& assignSpec);

// Field fieldNum of record recNum of the TAB or comma data file (quotes released,
// at most 132,095 bytes cut at a whole character of the file's encoding, in that
// encoding). 0; '!oPn'; '!eOF' when the record or field is not there; -1 on a read
// error. text is empty but on 0.
ASErr seekRecordField(const std::string& path, const LayoutSpec& assignSpec, std::string& text, char separator,
                      const QuoxGlobals& g);

// One field of line-per-field data: line (recNum - 1) x rowCount + fieldNum of the
// file; empty when the file or the line is not there. Always 0.
ASErr seekPageField_One(const std::string& path, const LayoutSpec& assignSpec, std::string& text, int64_t rowCount,
                        const QuoxGlobals& g);

// What a fill left undone, entry by entry, for the user.
struct FillReport {
  int64_t filled = 0;
  int64_t barcodesRefused = 0;  // data the kind could not encode, or an empty field
  std::vector<std::string> barcodeNotes;  // a line each: record, field, kind and reason
  std::vector<std::string> imagesMissing;
};

// Fills the selected objects from their scattered-record assignments. The fields
// are read in one pass before anything changes: a data file that cannot be read
// ends the run with no change. 0, '!nNo', '!oPn', -1, '!GsL', 'STOP' (undone once),
// a barcode error or a host error.
ASErr generateObject_Page(FillReport* report = nullptr);

// Free import of field fieldNum of record oneByOneRecNum: into the text being
// edited, into the selected objects, or into a new point text when nothing is
// selected. 0, 'NESS', '!GsL', '!oPn', a barcode, host or text-engine error.
ASErr generateObject_One(int64_t fieldNum, FillReport* report = nullptr);

// Fills one text frame of the free import.
ASErr replaceTextObject_One(AIArtHandle textArt, const ArtInfo& entry, const std::string* fieldText);

}  // namespace quox
