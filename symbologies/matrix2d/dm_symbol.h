// Data Matrix ECC 200 symbol: padding, error correction, interleaving, placement, module matrix.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/module_grid.h"
#include "host/sdk/AITypes.h"
#include "symbologies/matrix2d/dm_encode.h"

namespace quox {

// The data codewords completed to `capacity`: the unlatch the last scheme needs, then pads.
std::vector<uint8_t> padCodewords_DataMatrix(const std::vector<uint8_t>& data, DMScheme lastMode,
                                             int capacity);

// Reed-Solomon codewords of each block (GF(256), polynomial 301, first root 1) interleaved
// after the padded data of size row `row` of ECC200_SymbolAttr.
std::vector<uint8_t> addErrorCorrection_DataMatrix(const std::vector<uint8_t>& padded, int row);

// The placement map of a mapping matrix: per cell 0 unset, 1 fixed dark corner module,
// or 10 x codeword number (from 1) + bit number (1 = most significant bit).
std::vector<int> placementMap_DataMatrix(int mappingRows, int mappingCols);

struct DMSymbol {
  ModuleGrid modules;  // dark modules of the whole symbol, no quiet zone
  ModuleGrid fixed;    // finder, timing and fixed corner modules (for the module shapes)
};

// The finished symbol of size row `appliedSymbolSize` from the data codewords.
ASErr makeSymbol_DataMatrix(const std::vector<uint8_t>& dataCodewords, DMScheme lastMode,
                            int16_t appliedSymbolSize, DMSymbol& symbol);

}  // namespace quox
