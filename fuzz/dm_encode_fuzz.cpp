// Fuzzes Data Matrix encodation and symbol building over every scheme, shape and GS1 mode.
#include <cstddef>
#include <cstdint>

#include "symbologies/matrix2d/dm_encode.h"
#include "symbologies/matrix2d/dm_symbol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > 4096) return 0;
  quox::DMEncodeOptions o;
  o.encodingScheme = int16_t(data[0] % 8) - 2;  // -2..5
  o.symbolShape = data[1] & 1;
  o.GS1DataMatrix_f = (data[1] & 2) != 0;
  if (data[1] & 4) (o.symbolShape ? o.rectSymbolSize : o.squareSymbolSize) = int16_t((data[1] >> 3) % 24);
  quox::DMEncodeResult r;
  if (quox::checkDataMatrixSymbolSize_and_Data(data + 2, size - 2, o, r) != 0) return 0;
  quox::DMSymbol symbol;
  quox::makeSymbol_DataMatrix(r.codewords, r.lastEncodingMode, r.appliedSymbolSize, symbol);
  return 0;
}
