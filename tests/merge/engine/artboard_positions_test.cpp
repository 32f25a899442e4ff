// Artboard positions of the adding-artboards and batch runs, and the skewer order.
#include <gtest/gtest.h>

#include <sstream>

#include "merge/engine/artboard_positions.h"

namespace quox {
namespace {

std::string corners(const ArtboardPositions& p) {
  std::ostringstream s;
  for (const AIRealRect& r : p.rects) s << "(" << r.left << "," << r.top << ")";
  return s.str();
}

const AIRealRect kNoBleed{0, 0, 0, 0};
const AIRealRect kCanvas{-8191, 8191, 8191, -8191};

TEST(ArtboardPositions, FiveArtboardsInOneRowEach320PointsFurther) {
  const ArtboardPositions p = computeArtboardPositions({0, 200, 300, 0}, kNoBleed, kCanvas, 5, false);
  EXPECT_EQ(corners(p), "(0,200)(320,200)(640,200)(960,200)(1280,200)");
  EXPECT_EQ(p.count1, 5);
  for (const AIRealRect& r : p.rects) EXPECT_EQ(r.right - r.left, 300);
}

TEST(ArtboardPositions, BleedWidensTheStep) {
  const ArtboardPositions p = computeArtboardPositions({0, 200, 300, 0}, {5, 5, 5, 5}, kCanvas, 2, false);
  EXPECT_EQ(corners(p), "(0,200)(330,200)");
}

TEST(ArtboardPositions, GridThenTheAreaWithMoreRoomThenNothing) {
  // A 300 x 200 template at the origin on canvases of several shapes.
  struct Case {
    const char* what;
    AIRealRect canvas;
    int64_t target;
    const char* corners;
  } cases[] = {
      {"three columns fit; seven pages take three rows", {-8191, 8191, 1000, -8191}, 7,
       "(0,200)(320,200)(640,200)(0,-20)(320,-20)(640,-20)(0,-240)"},
      {"corner template: area above, from the canvas corner", {-400, 2000, 330, -30}, 3,
       "(0,200)(-380,1980)(-60,1980)"},
      {"more room to the left: area to the left", {-2000, 230, 330, -30}, 3, "(0,200)(-1980,210)(-1660,210)"},
      {"no usable column: area 2 after the template page", {-2000, 2000, 310, -2000}, 2, "(0,200)(-1980,1980)"},
      {"no room anywhere: the template only", {-10, 210, 310, -10}, 4, "(0,200)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ArtboardPositions p = computeArtboardPositions({0, 200, 300, 0}, kNoBleed, c.canvas, c.target, false);
    EXPECT_EQ(corners(p), c.corners);
    for (const AIRealRect& r : p.rects) {
      EXPECT_EQ(r.right - r.left, 300);
      EXPECT_EQ(r.top - r.bottom, 200);
    }
  }
}

TEST(ArtboardPositions, BatchKeepsAWiderMarginOnTheTemplatesSide) {
  // Above the template: a row needs its top at least 1.5 steps above the template.
  const AIRealRect canvas{-300, 545, 330, -30};
  const ArtboardPositions run = computeArtboardPositions({0, 200, 300, 0}, kNoBleed, canvas, 2, false);
  const ArtboardPositions batch = computeArtboardPositions({0, 200, 300, 0}, kNoBleed, canvas, 2, true);
  EXPECT_EQ(run.rects.size(), 2u);    // the row's top 525 >= 200 + 220
  EXPECT_EQ(batch.rects.size(), 1u);  // 525 < 200 + 330
}

// Records page by page, cells in order; "." for an empty cell.
std::string skewerPages(const SkewerPlan& plan, int64_t cells) {
  std::ostringstream s;
  for (int64_t page = 0; page < plan.pages; ++page) {
    if (page) s << " / ";
    for (int64_t c = 0; c < cells; ++c) {
      const int64_t r = skewerRecordAt(plan, page, c);
      if (r == 0) break;
      s << (c ? " " : "") << r;
    }
  }
  return s.str();
}

TEST(SkewerPlan, RecordsOfStackedPagesFollowOneAnother) {
  struct Case {
    int64_t records, cells, blocks;
    const char* pages;
  } cases[] = {
      {10, 4, 1, "1 4 7 10 / 2 5 8 / 3 6 9"},
      {8, 4, 1, "1 3 5 7 / 2 4 6 8"},
      {5, 4, 1, "1 3 5 / 2 4"},
      // Block units: two blocks of three cells, records within a block consecutive.
      {12, 6, 2, "1 2 3 7 8 9 / 4 5 6 10 11 12"},
      {10, 6, 2, "1 2 3 7 8 9 / 4 5 6 10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pages);
    const SkewerPlan plan = makeSkewerPlan(c.records, c.cells, c.blocks);
    EXPECT_EQ(skewerPages(plan, c.cells), c.pages);
  }
}

TEST(SkewerPlan, CellsOutsideThePlanTakeNoRecord) {
  const SkewerPlan plan = makeSkewerPlan(10, 4, 1);
  EXPECT_EQ(plan.pages, 3);
  EXPECT_EQ(skewerRecordAt(plan, 3, 0), 0);
  EXPECT_EQ(skewerRecordAt(plan, -1, 0), 0);
  EXPECT_EQ(skewerRecordAt(plan, 0, 4), 0);
}

}  // namespace
}  // namespace quox
