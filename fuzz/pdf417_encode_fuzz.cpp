// Fuzzes PDF417 compaction, size choice and row building over schemes, levels and sizes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "symbologies/matrix2d/pdf417_encode.h"
#include "symbologies/matrix2d/pdf417_symbol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4 || size > 4096) return 0;
  quox::PDF417EncodeOptions o;
  o.encodingScheme = int16_t(data[0] % 5) - 2;  // -2..2
  o.errorLevel = int16_t(data[1] % 11) - 1;     // -1..9
  o.symbolRowCount = int16_t(data[2] % 100) - 1;
  o.symbolColumnCount = int16_t(data[3] % 35) - 1;
  quox::PDF417EncodeResult r;
  if (quox::checkPDF417SymbolSize_and_Data(data + 4, size - 4, o, r) != 0) return 0;
  std::vector<std::vector<int>> rows;
  quox::makeRows_PDF417(r.codewords, {(data[0] & 8) != 0, r.appliedRowCount, r.appliedColumnCount, r.appliedErrorLevel},
                        rows);
  return 0;
}
