// Encoding and symbol building of 100-character Data Matrix and PDF417 symbols.
#include <benchmark/benchmark.h>

#include <string>

#include "symbologies/matrix2d/dm_encode.h"
#include "symbologies/matrix2d/dm_symbol.h"
#include "symbologies/matrix2d/pdf417_encode.h"
#include "symbologies/matrix2d/pdf417_symbol.h"

namespace {

std::string hundredCharacters() {
  std::string s;
  for (int i = 0; i < 100; ++i) s += char(' ' + (i * 7) % 95);
  return s;
}

void BM_DataMatrix100(benchmark::State& state) {
  const std::string data = hundredCharacters();
  quox::DMEncodeOptions options;
  for (auto _ : state) {
    quox::DMEncodeResult r;
    quox::checkDataMatrixSymbolSize_and_Data(reinterpret_cast<const uint8_t*>(data.data()), data.size(), options, r);
    quox::DMSymbol symbol;
    quox::makeSymbol_DataMatrix(r.codewords, r.lastEncodingMode, r.appliedSymbolSize, symbol);
    benchmark::DoNotOptimize(symbol);
  }
}
BENCHMARK(BM_DataMatrix100);

void BM_PDF417_100(benchmark::State& state) {
  const std::string data = hundredCharacters();
  quox::PDF417EncodeOptions options;
  for (auto _ : state) {
    quox::PDF417EncodeResult r;
    quox::checkPDF417SymbolSize_and_Data(reinterpret_cast<const uint8_t*>(data.data()), data.size(), options, r);
    std::vector<std::vector<int>> rows;
    quox::makeRows_PDF417(r.codewords, {false, r.appliedRowCount, r.appliedColumnCount, r.appliedErrorLevel}, rows);
    benchmark::DoNotOptimize(rows);
  }
}
BENCHMARK(BM_PDF417_100);

}  // namespace
