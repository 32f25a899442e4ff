// The record-layout run: one record into the template's place, or one page of
// records into the cells of the arrangement; the record step shared with the
// adding-artboards and batch runs; the duplicate mode without data.
#pragma once

#include <cstdint>

#include "host/sdk/AIArt.h"
#include "merge/engine/artboard_names.h"
#include "merge/engine/data_file.h"
#include "merge/engine/engine_records.h"
#include "merge/engine/record_step.h"

namespace quox {

constexpr char kRunCancelledMessage[] = "処理を中止しました。\n［組版QUOX6］";

// One run on the current document with the global block's data-merge state.
// 0, '!eOF' at the end of the data (dataEnd_f set), or an error; a cancel shows its
// message, undoes the run once and returns 0.
ASErr generateObject_Lay(const _Params_Lay_& record, bool oneRecord);

// Reads the record at the file position and lays it into the cell at (x, y).
struct RecordStep {
  AIArtHandle* list = nullptr;
  int32_t count = 0;
  const ArtInfo* info = nullptr;
  FieldsPointer* fields = nullptr;
  HeadingBuffers* headings = nullptr;
  ArtboardInfo_zlm* artboard = nullptr;
  int64_t pageNumber = -1;
  int64_t* firstPageNumber = nullptr;
  int64_t record = 0;  // the record the next import reads (from 1), for what it reports
  // The cell a copy fills, across: the template's left edge and the cell's width (0:
  // not known), for the point texts the fill tells of when they run out of it.
  double cellLeft = 0, cellWidth = 0;
};
// The cell of `record`'s arrangement around the template, `list[1..count)` (the run's
// selection list, before any copy is made), into `step`.
void setTextCell(RecordStep& step, const _Params_Lay_& record, AIArtHandle* list, int32_t count);
ASErr importData(DataFileReader& file, RecordStep& step, double x, double y, int64_t cellIndex, bool& endFlag,
                 bool& pageBreak, bool wholeArtboard);

// The duplicate mode: the selection copied into every cell; 0, 'STOP' or an error.
ASErr duplicateObject_Lay(const _Params_Lay_& record);
ASErr duplicateSelectedOnPosition(AIArtHandle* list, int32_t count, double x, double y);

}  // namespace quox
