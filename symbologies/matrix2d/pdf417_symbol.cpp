// PDF417 and compact PDF417 symbol rows as bar/space widths.
#include "symbologies/matrix2d/pdf417_symbol.h"

#include "symbologies/common/pdf417_patterns.h"
#include "symbologies/matrix2d/pdf417_encode.h"

namespace quox {

const std::array<int, 8> StartBarSpace_PDF417 = {8, 1, 1, 1, 1, 1, 1, 3};
const std::array<int, 9> StopBarSpace_PDF417 = {7, 1, 1, 3, 1, 1, 1, 2, 1};

// Row indicators carry rows, columns and level spread over the three clusters.
int leftRowIndicator_PDF417(int row, int rows, int columns, int level) {
  int base = 30 * (row / 3);
  switch (row % 3) {
    case 0: return base + (rows - 1) / 3;
    case 1: return base + 3 * level + (rows - 1) % 3;
    default: return base + columns - 1;
  }
}

int rightRowIndicator_PDF417(int row, int rows, int columns, int level) {
  int base = 30 * (row / 3);
  switch (row % 3) {
    case 0: return base + columns - 1;
    case 1: return base + (rows - 1) / 3;
    default: return base + 3 * level + (rows - 1) % 3;
  }
}

int rowModules_PDF417(int columns, bool compact) { return 17 * columns + (compact ? 35 : 69); }

namespace {

void appendCodeword(std::vector<int>& row, int value, int cluster) {
  const auto& p = BarSpace_PDF417[size_t(value)][size_t(cluster)];
  row.insert(row.end(), p.begin(), p.end());
}

}  // namespace

ASErr makeRows_PDF417(const std::vector<int>& codewords, const PDF417SymbolOptions& options,
                      std::vector<std::vector<int>>& rows) {
  rows.clear();
  const int r = options.appliedRowCount, c = options.appliedColumnCount, level = options.appliedErrorLevel;
  if (r < 3 || r > kMaxRows_PDF417 || c < 1 || c > kMaxColumns_PDF417 || level < 0 || level > 8)
    return kEncodeErr_2D;
  size_t next = 0;
  rows.reserve(size_t(r));
  for (int i = 0; i < r; ++i) {
    const int cluster = i % 3;
    std::vector<int> row;
    row.reserve(StartBarSpace_PDF417.size() + 8 * size_t(c + 2) + StopBarSpace_PDF417.size());
    row.assign(StartBarSpace_PDF417.begin(), StartBarSpace_PDF417.end());
    appendCodeword(row, leftRowIndicator_PDF417(i, r, c, level), cluster);
    for (int k = 0; k < c && next < codewords.size(); ++k, ++next) {
      int v = codewords[next];
      if (v < 0 || v > kMaxCodewords_PDF417) {  // a value out of range ends the row's data
        next = codewords.size();
        break;
      }
      appendCodeword(row, v, cluster);
    }
    if (options.compactPDF417_f) {
      row.push_back(1);
    } else {
      appendCodeword(row, rightRowIndicator_PDF417(i, r, c, level), cluster);
      row.insert(row.end(), StopBarSpace_PDF417.begin(), StopBarSpace_PDF417.end());
    }
    rows.push_back(std::move(row));
  }
  return kNoErr;
}

std::vector<int> elementBuffer_PDF417(const std::vector<std::vector<int>>& rows) {
  std::vector<int> out;
  for (size_t i = 0; i < rows.size(); ++i) {
    for (size_t e = 0; e < rows[i].size(); ++e) out.push_back(i > 0 && e == 0 ? -rows[i][e] : rows[i][e]);
  }
  return out;
}

}  // namespace quox
