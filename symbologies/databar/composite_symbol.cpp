// CC-A/CC-B rows: row address patterns, start numbers, codewords and the widths of each row.
#include "symbologies/databar/composite_symbol.h"

#include <algorithm>

#include "symbologies/common/pdf417_patterns.h"

namespace quox {

// ISO/IEC 24728 table 2: left and right row address patterns.
const RAPTable End_RAPTable = {{
    {2, 2, 1, 3, 1, 1}, {3, 1, 1, 3, 1, 1}, {3, 1, 2, 2, 1, 1}, {2, 2, 2, 2, 1, 1}, {2, 1, 3, 2, 1, 1}, {2, 1, 4, 1, 1, 1},
    {2, 2, 3, 1, 1, 1}, {3, 1, 3, 1, 1, 1}, {3, 2, 2, 1, 1, 1}, {4, 1, 2, 1, 1, 1}, {4, 2, 1, 1, 1, 1}, {3, 3, 1, 1, 1, 1},
    {2, 4, 1, 1, 1, 1}, {2, 3, 2, 1, 1, 1}, {2, 3, 1, 2, 1, 1}, {3, 2, 1, 2, 1, 1}, {4, 1, 1, 2, 1, 1}, {4, 1, 1, 1, 2, 1},
    {4, 1, 1, 1, 1, 2}, {3, 2, 1, 1, 1, 2}, {3, 1, 2, 1, 1, 2}, {3, 1, 1, 2, 1, 2}, {3, 1, 1, 2, 2, 1}, {3, 1, 1, 1, 3, 1},
    {3, 1, 1, 1, 2, 2}, {3, 1, 1, 1, 1, 3}, {2, 2, 1, 1, 1, 3}, {2, 2, 1, 1, 2, 2}, {2, 2, 1, 1, 3, 1}, {2, 2, 1, 2, 2, 1},
    {2, 2, 2, 1, 2, 1}, {3, 1, 2, 1, 2, 1}, {3, 2, 1, 1, 2, 1}, {2, 3, 1, 1, 2, 1}, {2, 3, 1, 1, 1, 2}, {2, 2, 2, 1, 1, 2},
    {2, 1, 3, 1, 1, 2}, {2, 1, 2, 2, 1, 2}, {2, 1, 2, 2, 2, 1}, {2, 1, 2, 1, 3, 1}, {2, 1, 2, 1, 2, 2}, {2, 1, 2, 1, 1, 3},
    {2, 1, 1, 2, 1, 3}, {2, 1, 1, 1, 2, 3}, {2, 1, 1, 1, 3, 2}, {2, 1, 1, 1, 4, 1}, {2, 1, 1, 2, 3, 1}, {2, 1, 1, 2, 2, 2},
    {2, 1, 1, 3, 1, 2}, {2, 1, 1, 3, 2, 1}, {2, 1, 1, 4, 1, 1}, {2, 1, 2, 3, 1, 1},
}};

// ISO/IEC 24728 table 2: centre row address patterns.
const RAPTable Center_RAPTable = {{
    {1, 1, 2, 2, 3, 1}, {1, 2, 1, 2, 3, 1}, {1, 2, 2, 1, 3, 1}, {1, 3, 1, 1, 3, 1}, {1, 3, 1, 2, 2, 1}, {1, 3, 2, 1, 2, 1},
    {1, 4, 1, 1, 2, 1}, {1, 4, 1, 2, 1, 1}, {1, 4, 2, 1, 1, 1}, {1, 3, 3, 1, 1, 1}, {1, 3, 2, 2, 1, 1}, {1, 3, 1, 3, 1, 1},
    {1, 2, 2, 3, 1, 1}, {1, 2, 3, 2, 1, 1}, {1, 2, 4, 1, 1, 1}, {1, 1, 5, 1, 1, 1}, {1, 1, 4, 2, 1, 1}, {1, 1, 4, 1, 2, 1},
    {1, 2, 3, 1, 2, 1}, {1, 2, 3, 1, 1, 2}, {1, 2, 2, 2, 1, 2}, {1, 2, 2, 2, 2, 1}, {1, 2, 1, 3, 2, 1}, {1, 2, 1, 4, 1, 1},
    {1, 1, 2, 4, 1, 1}, {1, 1, 3, 3, 1, 1}, {1, 1, 3, 2, 2, 1}, {1, 1, 3, 2, 1, 2}, {1, 1, 3, 1, 2, 2}, {1, 2, 2, 1, 2, 2},
    {1, 3, 1, 1, 2, 2}, {1, 3, 1, 1, 1, 3}, {1, 2, 2, 1, 1, 3}, {1, 1, 3, 1, 1, 3}, {1, 1, 2, 2, 1, 3}, {1, 1, 2, 2, 2, 2},
    {1, 1, 2, 3, 1, 2}, {1, 1, 2, 3, 2, 1}, {1, 1, 1, 4, 2, 1}, {1, 1, 1, 3, 3, 1}, {1, 1, 1, 3, 2, 2}, {1, 1, 1, 2, 3, 2},
    {1, 1, 1, 2, 2, 3}, {1, 1, 1, 1, 3, 3}, {1, 1, 1, 1, 2, 4}, {1, 1, 1, 2, 1, 4}, {1, 1, 2, 1, 1, 4}, {1, 2, 1, 1, 1, 4},
    {1, 2, 1, 1, 2, 3}, {1, 2, 1, 1, 3, 2}, {1, 1, 2, 1, 3, 2}, {1, 1, 2, 1, 4, 1},
}};

namespace {

struct RAPSize {
  int columns, rows, left, centre, right;
};

// ISO/IEC 24723 tables 10 and 11 (CC-A); the left number of 3 columns has no
// pattern but fixes the clusters.
constexpr RAPSize RAPsStartNum_CCA[] = {
    {2, 5, 39, 0, 19},  {2, 6, 1, 0, 33},   {2, 7, 32, 0, 12},  {2, 8, 8, 0, 40},   {2, 9, 14, 0, 46},
    {2, 10, 43, 0, 23}, {2, 12, 20, 0, 52}, {3, 4, 11, 43, 23}, {3, 5, 1, 33, 13},  {3, 6, 5, 37, 17},
    {3, 7, 15, 47, 27}, {3, 8, 21, 1, 33},  {4, 3, 40, 20, 52}, {4, 4, 43, 23, 3},  {4, 5, 46, 26, 6},
    {4, 6, 34, 14, 46}, {4, 7, 29, 9, 41}};

// ISO/IEC 24728 tables 10 to 12: the MicroPDF417 sizes of 2 to 4 columns (CC-B).
constexpr RAPSize RAPsStartNum_CCB[] = {
    {2, 8, 1, 0, 1},     {2, 11, 1, 0, 9},    {2, 14, 8, 0, 8},    {2, 17, 36, 0, 36},  {2, 20, 19, 0, 19},
    {2, 23, 9, 0, 17},   {2, 26, 27, 0, 35},  {3, 6, 1, 1, 1},     {3, 8, 7, 7, 7},     {3, 10, 15, 15, 15},
    {3, 12, 25, 25, 25}, {3, 15, 37, 37, 37}, {3, 20, 1, 17, 33},  {3, 26, 1, 9, 17},   {3, 32, 21, 29, 37},
    {3, 38, 15, 31, 47}, {3, 44, 1, 25, 49},  {4, 4, 47, 19, 43},  {4, 6, 1, 1, 1},     {4, 8, 7, 7, 7},
    {4, 10, 15, 15, 15}, {4, 12, 25, 25, 25}, {4, 15, 37, 37, 37}, {4, 20, 1, 17, 33},  {4, 26, 1, 9, 17},
    {4, 32, 21, 29, 37}, {4, 38, 15, 31, 47}, {4, 44, 1, 25, 49}};

void appendPattern(std::vector<int>& w, const int* p, int n) { w.insert(w.end(), p, p + n); }

void appendCodeword(std::vector<int>& w, int value, int cluster) {
  const auto& p = BarSpace_PDF417[size_t(value)][size_t(cluster)];
  w.insert(w.end(), p.begin(), p.end());
}

}  // namespace

bool RAPsStartNum_CC(bool cca, int columns, int rows, RAPStart& start) {
  start = RAPStart{};
  const RAPSize* begin = cca ? std::begin(RAPsStartNum_CCA) : std::begin(RAPsStartNum_CCB);
  const RAPSize* end = cca ? std::end(RAPsStartNum_CCA) : std::end(RAPsStartNum_CCB);
  for (const RAPSize* s = begin; s != end; ++s)
    if (s->columns == columns && s->rows == rows) {
      start = RAPStart{s->left, s->centre, s->right};
      return true;
    }
  return false;
}

bool ccCodewords(const CCCheckOutput& cc, const CCAPowerTable& powers, std::vector<int>& codewords) {
  codewords.clear();
  const CCSize& s = cc.size;
  RAPStart unused;
  if (!RAPsStartNum_CC(cc.cca, s.columns, s.rows, unused) || int(cc.bitStr.size()) != s.capacityBits) return false;
  const int total = s.columns * s.rows;
  std::vector<int> cw(size_t(total), 0);
  const int dataCount = cc.cca ? encode928(cc.bitStr, s.capacityBits, powers, cw.data(), total)
                               : encode256to900(cc.bitStr, cw.data(), std::min(s.dataCodewords, total));
  if (dataCount <= 0 || dataCount >= total) return false;
  generateErrorCorrectionCodewords(cw, dataCount, total - dataCount);
  codewords = cw;
  return true;
}

int ccRowModules(bool cca, int columns) {
  switch (columns) {
    case 2: return 55;
    case 3: return cca ? 72 : 82;
    case 4: return 99;
    default: return 0;
  }
}

bool formCCARows(const CCCheckOutput& cc, const CCAPowerTable& powers, int offset, std::vector<RSSWidthRow>& rows) {
  std::vector<int> cw;
  RAPStart st;
  if (!ccCodewords(cc, powers, cw) || !RAPsStartNum_CC(cc.cca, cc.size.columns, cc.size.rows, st)) return false;
  const int columns = cc.size.columns;
  const bool leftPattern = !(cc.cca && columns == 3);
  size_t next = 0;
  for (int r = 0; r < cc.size.rows; ++r) {
    const int left = (st.left - 1 + r) % 52;
    const int cluster = left % 3;  // clusters 0, 3, 6 follow the left pattern number
    std::vector<int> w;
    if (leftPattern) appendPattern(w, End_RAPTable[size_t(left)].data(), 6);
    for (int c = 0; c < columns; ++c) {
      // the centre pattern stands before the last two codewords of 3 and 4 columns
      if (columns >= 3 && c == columns - 2)
        appendPattern(w, Center_RAPTable[size_t((st.centre - 1 + r) % 52)].data(), 6);
      appendCodeword(w, cw[next++], cluster);
    }
    appendPattern(w, End_RAPTable[size_t((st.right - 1 + r) % 52)].data(), 6);
    w.push_back(1);  // closing bar
    w.push_back(1);
    rows.push_back({RSSRowKind::Composite, elementsToBarWidths(w.data(), int(w.size()), false, offset)});
  }
  return true;
}

int ccOffsetModules(int linearType) {
  if (linearType >= 4 && linearType <= 8) return 1;
  return (linearType == 9 || linearType == 10) ? 2 : 0;
}

int compositeSymbolModules(int linearModules, int linearType, bool cca, int columns) {
  return std::max(linearModules, ccOffsetModules(linearType) + ccRowModules(cca, columns));
}

}  // namespace quox
