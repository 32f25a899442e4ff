// Cell geometry of an arrangement and its fill orders.
#include "merge/engine/arrangement.h"

namespace quox {
namespace {

using pack_style::columnsFirst;
using pack_style::mirrored;

// Column and row of the k-th place of a cols x rows grid in the style's order.
void placeOf(int64_t k, int64_t cols, int64_t rows, int16_t style, int64_t& col, int64_t& row) {
  if (columnsFirst(style)) {
    col = k / rows;
    row = k % rows;
  } else {
    row = k / cols;
    col = k % cols;
  }
}

}  // namespace

ASErr setupArrangement_Lay(const _Params_Lay_& r, bool oneRecord, ArrangementGeometry& g) {
  g = ArrangementGeometry{};
  g.packStyle = r.packStyle;
  g.packStyle2 = r.packStyle2;
  if (oneRecord) return kNoErr;
  if (r.hrzCount < 1 || r.vrtCount < 1) return kBadArrangementErr;
  if (r.multiLayout_f && (r.hrzCount2 < 1 || r.vrtCount2 < 1)) return kBadArrangementErr;
  g.columns = r.hrzCount;
  g.rows = r.vrtCount;
  g.pitchX = (r.hrzSpan + r.hrzGap) / r.hrzCount;
  g.pitchY = (r.vrtSpan + r.vrtGap) / r.vrtCount;
  if (r.multiLayout_f) {
    g.blockColumns = r.hrzCount2;
    g.blockRows = r.vrtCount2;
    g.blockPitchX = (r.hrzSpan2 + r.hrzGap2) / r.hrzCount2;
    g.blockPitchY = (r.vrtSpan2 + r.vrtGap2) / r.vrtCount2;
  }
  return kNoErr;
}

int64_t cellCount_Lay(const ArrangementGeometry& g) {
  return g.columns * g.rows * g.blockColumns * g.blockRows;
}

CellOffset cellOffset_Lay(const ArrangementGeometry& g, int64_t k) {
  const int64_t perBlock = g.columns * g.rows;
  int64_t bc = 0, br = 0, c = 0, r = 0;
  placeOf(k / perBlock, g.blockColumns, g.blockRows, g.packStyle2, bc, br);
  placeOf(k % perBlock, g.columns, g.rows, g.packStyle, c, r);
  double blockX = double(bc) * g.blockPitchX;
  if (mirrored(g.packStyle2)) blockX = -blockX;
  double cellX = double(c) * g.pitchX;
  if (mirrored(g.packStyle)) cellX = -cellX;
  return {blockX + cellX, double(br) * g.blockPitchY + double(r) * g.pitchY};
}

}  // namespace quox
