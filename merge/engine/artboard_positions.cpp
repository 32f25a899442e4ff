// Artboard positions of a run and the skewer order of records.
#include "merge/engine/artboard_positions.h"

#include <algorithm>

namespace quox {
namespace {

// Positions of a grid of `cols` usable columns whose rows are usable while
// rowUsable(r): full rows, then the remainder that brings the total to `room`.
template <class RowUsable>
int64_t gridCount(int64_t cols, int64_t room, RowUsable rowUsable) {
  if (cols <= 0 || room <= 0) return 0;
  int64_t count = 0;
  for (int64_t r = 0; count < room && rowUsable(r); ++r) count += std::min(cols, room - count);
  return count;
}

AIRealRect moved(const AIRealRect& r, double dx, double dy) {
  return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

}  // namespace

ArtboardPositions computeArtboardPositions(const AIRealRect& t, const AIRealRect& bleeds, const AIRealRect& canvas,
                                           int64_t target, bool batchMargin) {
  ArtboardPositions out;
  target = std::max<int64_t>(1, target);
  const double lb = t.left - bleeds.left, tb = t.top + bleeds.top;
  const double rb = t.right + bleeds.right, bb = t.bottom - bleeds.bottom;
  const double hStep = (rb - lb) + kArtboardGap, vStep = (tb - bb) + kArtboardGap;

  int64_t cols1 = 0;
  while (cols1 < target && rb + kArtboardGap + double(cols1) * hStep <= canvas.right) ++cols1;
  int64_t count1 = gridCount(cols1, target, [&](int64_t r) {
    return bb - kArtboardGap - double(r) * vStep >= canvas.bottom;
  });
  if (count1 == 0) cols1 = count1 = 1;  // the template page, with no room beside it
  out.rects.reserve(size_t(target));
  for (int64_t p = 0; p < count1; ++p)
    out.rects.push_back(moved(t, double(p % cols1) * hStep, -double(p / cols1) * vStep));
  out.count1 = count1;
  if (count1 >= target) return out;

  const double margin = batchMargin ? 1.5 : 1.0;
  const bool above = (canvas.top - tb) > (lb - canvas.left);
  const double xMax = above ? canvas.right - hStep : lb - margin * hStep;
  const double yMin = above ? tb + margin * vStep : canvas.bottom + vStep;
  const double x0 = canvas.left + kArtboardGap, y0 = canvas.top - kArtboardGap;
  int64_t cols2 = 0;
  while (cols2 < target && x0 + double(cols2) * hStep <= xMax) ++cols2;
  const int64_t count2 = gridCount(cols2, target - count1, [&](int64_t r) { return y0 - double(r) * vStep >= yMin; });
  const double w = t.right - t.left, h = t.top - t.bottom;
  for (int64_t q = 0; q < count2; ++q) {
    const double left = x0 + double(q % cols2) * hStep, top = y0 - double(q / cols2) * vStep;
    out.rects.push_back({left, top, left + w, top - h});
  }
  return out;
}

SkewerPlan makeSkewerPlan(int64_t records, int64_t cellsPerPage, int64_t blocksPerPage) {
  SkewerPlan plan;
  cellsPerPage = std::max<int64_t>(1, cellsPerPage);
  plan.records = std::max<int64_t>(0, records);
  plan.pages = (plan.records + cellsPerPage - 1) / cellsPerPage;
  if (blocksPerPage > 1) {
    plan.units = blocksPerPage;
    plan.cellsPerUnit = std::max<int64_t>(1, cellsPerPage / blocksPerPage);
  } else {
    plan.units = cellsPerPage;
    plan.cellsPerUnit = 1;
  }
  return plan;
}

int64_t skewerRecordAt(const SkewerPlan& plan, int64_t page, int64_t cell) {
  if (page < 0 || page >= plan.pages || cell < 0) return 0;
  const int64_t unit = cell / plan.cellsPerUnit;
  if (unit >= plan.units) return 0;
  const int64_t record = (unit * plan.pages + page) * plan.cellsPerUnit + cell % plan.cellsPerUnit + 1;
  return record <= plan.records ? record : 0;
}

}  // namespace quox
