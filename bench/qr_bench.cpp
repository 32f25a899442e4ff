// Speed of QR Code encoding: check, split, bit stream, error correction,
// placement and mask choice.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "symbologies/matrix2d/qr_matrix.h"

namespace {

using namespace quox::qr;

void encode(benchmark::State& state, const std::string& data, short level, short exec) {
  QRCheckOptions o;
  o.errorLevel = level;
  o.execMode = exec;
  o.linkCount = 1;
  const auto* msg = reinterpret_cast<const uint8_t*>(data.data());
  for (auto _ : state) {
    QRCheckResult chk;
    if (!checkQRVersion_and_Data(msg, data.size(), o, chk)) state.SkipWithError("not encodable");
    std::vector<QRSymbol> syms;
    formQR(msg, data.size(), chk, {kModel2, level, chk.appliedMode, 0, -2}, syms);
    benchmark::DoNotOptimize(syms);
  }
}

void BM_QR100BytesLevelM(benchmark::State& state) {
  std::string data;
  for (int i = 0; i < 100; ++i) data.push_back(char('a' + i % 26));
  encode(state, data, 1, kExecMixed);
}
BENCHMARK(BM_QR100BytesLevelM);

void BM_QRVersion40(benchmark::State& state) {
  encode(state, std::string(2953, 'x'), 0, kExecByte);  // 40-L filled with bytes
}
BENCHMARK(BM_QRVersion40);

}  // namespace
