// Where the artboards of a run go, and which record a cell takes under skewer
// imposition: pure computations, tested on their own.
#pragma once

#include <cstdint>
#include <vector>

#include "host/sdk/AITypes.h"

namespace quox {

// Gap between artboards, and between artboards and the canvas edge (points).
constexpr double kArtboardGap = 20;

// The artboard rectangles of a run, position 0 being the template artboard itself.
// Area 1 is a grid to the right of and below the template; when it holds fewer
// than `target` positions the rest goes to area 2, above the template or to its
// left (whichever side has more room), from the canvas's top-left corner. The batch
// keeps a margin of one and a half steps on the template's side of area 2. The
// template's position always counts, also when area 1 has no usable column, so the
// run goes on in area 2 after it.
struct ArtboardPositions {
  std::vector<AIRealRect> rects;
  int64_t count1 = 0;  // positions of area 1
};
ArtboardPositions computeArtboardPositions(const AIRealRect& templateRect, const AIRealRect& bleeds,
                                           const AIRealRect& canvas, int64_t target, bool batchMargin);

// Skewer imposition: n records over `pages` pages so that stacking the printed
// pages keeps the records in order. A unit is a block when the page has more than
// one, else a cell; unit u of page p takes records (u * pages + p) * cellsPerUnit + 1
// on, consecutive within a block.
struct SkewerPlan {
  int64_t records = 0;
  int64_t pages = 0;
  int64_t units = 1;         // per page
  int64_t cellsPerUnit = 1;
};
SkewerPlan makeSkewerPlan(int64_t records, int64_t cellsPerPage, int64_t blocksPerPage);
// The run record (from 1) that cell `cell` of page `page` (both from 0) takes; 0 for
// none: the page ends at the first such cell.
int64_t skewerRecordAt(const SkewerPlan& plan, int64_t page, int64_t cell);

}  // namespace quox
