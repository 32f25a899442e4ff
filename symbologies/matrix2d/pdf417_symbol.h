// PDF417 and compact PDF417 symbol rows as bar/space widths.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "host/sdk/AITypes.h"

namespace quox {

// Start and stop patterns of ISO/IEC 15438 (bar first, widths in modules).
extern const std::array<int, 8> StartBarSpace_PDF417;
extern const std::array<int, 9> StopBarSpace_PDF417;

struct PDF417SymbolOptions {
  bool compactPDF417_f = false;
  int16_t appliedRowCount = -1;
  int16_t appliedColumnCount = -1;
  int16_t appliedErrorLevel = -1;
};

// Left and right row indicator codewords of row `row` (ISO/IEC 15438 5.7).
int leftRowIndicator_PDF417(int row, int rows, int columns, int level);
int rightRowIndicator_PDF417(int row, int rows, int columns, int level);

// One vector of widths per row, bar first: start, left row indicator, the row's codewords,
// then right row indicator and stop, or (compact) a single one-module bar.
ASErr makeRows_PDF417(const std::vector<int>& codewords, const PDF417SymbolOptions& options,
                      std::vector<std::vector<int>>& rows);

// Row width in modules: 17 c + 69, compact 17 c + 35.
int rowModules_PDF417(int columns, bool compact);

// The rows as one element buffer, the first width of every row after the first negated.
std::vector<int> elementBuffer_PDF417(const std::vector<std::vector<int>>& rows);

}  // namespace quox
