// Cell geometry of an arrangement: the pitches of cells and blocks and the offset
// of the k-th cell of a page in fill order.
#pragma once

#include <cstdint>

#include "merge/engine/engine_records.h"

namespace quox {

// Shown for kBadArrangementErr: an arrangement needs at least one column and row.
constexpr char kBadArrangementMessage[] = "配置の列数と行数は1以上にしてください。\n［組版QUOX6］";

// A cell's offset from the template: x to the right, y downwards (points).
struct CellOffset {
  double x = 0;
  double y = 0;
  friend bool operator==(const CellOffset&, const CellOffset&) = default;
};

struct ArrangementGeometry {
  int64_t columns = 1, rows = 1;            // cells of a block
  int64_t blockColumns = 1, blockRows = 1;  // blocks of a page
  double pitchX = 0, pitchY = 0;            // cell pitches
  double blockPitchX = 0, blockPitchY = 0;
  int16_t packStyle = 0, packStyle2 = 0;
};

// Works out the geometry of a page of the record (one cell at the template for a
// one-record run). Without multiLayout_f the page is one block whatever the
// second-level fields hold. A count below 1 is refused with kBadArrangementErr
// rather than divided by.
ASErr setupArrangement_Lay(const _Params_Lay_& record, bool oneRecord, ArrangementGeometry& geometry);

// Cells of a page: columns x rows x block columns x block rows.
int64_t cellCount_Lay(const ArrangementGeometry& geometry);

// The k-th cell (from 0) of a page in fill order: all cells of a block before the
// next block; style 0 rows left to right, 1 columns top to bottom, 2 and 3 the same
// mirrored (growing to the left of the template).
CellOffset cellOffset_Lay(const ArrangementGeometry& geometry, int64_t k);

}  // namespace quox
