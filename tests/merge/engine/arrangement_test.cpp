// Cell geometry and fill orders of arrangements.
#include "merge/engine/arrangement.h"

#include <gtest/gtest.h>

#include <vector>

namespace quox {
namespace {

_Params_Lay_ grid(int16_t cols, int16_t rows, int16_t style) {
  _Params_Lay_ r;
  setFactoryDefaults_Lay(r);
  r.hrzCount = cols;
  r.vrtCount = rows;
  r.hrzUSize = 10;
  r.vrtUSize = 20;
  r.hrzGap = 2;
  r.vrtGap = 4;
  r.hrzSpan = (10 + 2) * cols - 2;  // span = (size + gap) x count - gap
  r.vrtSpan = (20 + 4) * rows - 4;
  r.packStyle = style;
  return r;
}

std::vector<CellOffset> cellsOf(const _Params_Lay_& r, bool oneRecord = false) {
  ArrangementGeometry g;
  EXPECT_EQ(setupArrangement_Lay(r, oneRecord, g), kNoErr);
  std::vector<CellOffset> cells;
  for (int64_t k = 0; k < cellCount_Lay(g); ++k) cells.push_back(cellOffset_Lay(g, k));
  return cells;
}

using Cells = std::vector<CellOffset>;

TEST(Arrangement, FillOrdersOfAThreeByTwoGrid) {
  EXPECT_EQ(cellsOf(grid(3, 2, 0)), (Cells{{0, 0}, {12, 0}, {24, 0}, {0, 24}, {12, 24}, {24, 24}}));
  EXPECT_EQ(cellsOf(grid(3, 2, 1)), (Cells{{0, 0}, {0, 24}, {12, 0}, {12, 24}, {24, 0}, {24, 24}}));
  EXPECT_EQ(cellsOf(grid(3, 2, 2)), (Cells{{0, 0}, {-12, 0}, {-24, 0}, {0, 24}, {-12, 24}, {-24, 24}}));
  EXPECT_EQ(cellsOf(grid(3, 2, 3)), (Cells{{0, 0}, {0, 24}, {-12, 0}, {-12, 24}, {-24, 0}, {-24, 24}}));
}

TEST(Arrangement, BlocksAreFilledOneAfterAnother) {
  _Params_Lay_ r = grid(3, 2, 0);
  r.multiLayout_f = 1;
  r.hrzCount2 = 2;
  r.vrtCount2 = 1;
  r.hrzSpan2 = 100 * 2 - 10;
  r.hrzGap2 = 10;
  const Cells cells = cellsOf(r);
  ASSERT_EQ(cells.size(), 12u);
  EXPECT_EQ(cells[5], (CellOffset{24, 24}));
  EXPECT_EQ(cells[6], (CellOffset{100, 0}));
  EXPECT_EQ(cells[11], (CellOffset{124, 24}));
  r.packStyle2 = 2;
  EXPECT_EQ(cellsOf(r)[6], (CellOffset{-100, 0}));
}

TEST(Arrangement, WithoutMultiLayoutThePageIsOneBlock) {
  _Params_Lay_ r = grid(2, 2, 0);
  r.hrzCount2 = 0;  // ignored while the second level is off
  r.vrtCount2 = 9;
  EXPECT_EQ(cellsOf(r).size(), 4u);
}

TEST(Arrangement, OneRecordRunHasOneCellAtTheTemplate) {
  _Params_Lay_ r = grid(3, 2, 1);
  r.hrzCount = 0;
  EXPECT_EQ(cellsOf(r, true), (Cells{{0, 0}}));
}

TEST(Arrangement, NoColumnOrRowIsRefused) {
  struct Case {
    int16_t c, r, c2, r2;
    uint8_t multi;
  };
  for (const Case& c : {Case{0, 1, 1, 1, 0}, Case{1, 0, 1, 1, 0}, Case{-3, 2, 1, 1, 0}, Case{2, 2, 0, 1, 1},
                        Case{2, 2, 1, -1, 1}}) {
    _Params_Lay_ r = grid(1, 1, 0);
    r.hrzCount = c.c;
    r.vrtCount = c.r;
    r.hrzCount2 = c.c2;
    r.vrtCount2 = c.r2;
    r.multiLayout_f = c.multi;
    ArrangementGeometry g;
    EXPECT_EQ(setupArrangement_Lay(r, false, g), kBadArrangementErr);
  }
}

TEST(Arrangement, LargestArrangementIsCountedWithoutOverflow) {
  _Params_Lay_ r = grid(32767, 32767, 3);
  r.multiLayout_f = 1;
  r.hrzCount2 = 32767;
  r.vrtCount2 = 32767;
  ArrangementGeometry g;
  ASSERT_EQ(setupArrangement_Lay(r, false, g), kNoErr);
  EXPECT_EQ(cellCount_Lay(g), 32767LL * 32767 * 32767 * 32767);
  const CellOffset last = cellOffset_Lay(g, cellCount_Lay(g) - 1);
  EXPECT_LT(last.x, 0);
  EXPECT_GT(last.y, 0);
}

}  // namespace
}  // namespace quox
