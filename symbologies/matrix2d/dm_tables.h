// Data Matrix ECC 200 tables: symbol attributes and the C40, Text and X12 value sets.
#pragma once

#include <array>
#include <cstdint>

namespace quox {

// One row of the ECC 200 symbol attribute table (ISO/IEC 16022 table 7).
struct ECC200Attr {
  int16_t symbolRows, symbolCols;
  int16_t regionRows, regionCols;          // data region size, without finder and timing
  int16_t regionsVert, regionsHorz;        // data regions vertically and horizontally
  int16_t mappingRows, mappingCols;        // mapping matrix
  int16_t dataCodewords, eccCodewords;     // whole symbol
  int16_t dataPerBlock, eccPerBlock, blocks;
};

// Rows 0 to 23: the square sizes 10x10 to 144x144; rows 24 to 29: the rectangles 8x18 to 16x48.
constexpr int kSquareSizeCount_DataMatrix = 24;
constexpr int kRectSizeCount_DataMatrix = 6;
constexpr int kSymbolSizeCount_DataMatrix = kSquareSizeCount_DataMatrix + kRectSizeCount_DataMatrix;
extern const std::array<ECC200Attr, kSymbolSizeCount_DataMatrix> ECC200_SymbolAttr;

// Where a character sits in the C40, Text or X12 set: set 0 basic, 1 to 3 after Shift 1 to 3,
// -1 not encodable (X12 only).
struct ECC200CharValue {
  int8_t set;
  int8_t value;
};
using ECC200CharTable = std::array<ECC200CharValue, 128>;
extern const ECC200CharTable ECC200_C40;
extern const ECC200CharTable ECC200_Text;
extern const ECC200CharTable ECC200_X12;

}  // namespace quox
