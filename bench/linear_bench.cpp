// Data check and layout into a PI of the linear kinds (Code 128, GS1-128, Code 39, ITF).
#include <benchmark/benchmark.h>

#include <memory>

#include "shell/quox_globals.h"
#include "symbologies/linear/code128_module.h"
#include "symbologies/linear/code39_module.h"
#include "symbologies/linear/itf_module.h"
#include "symbologies/linear/linear_module.h"

namespace {

using namespace quox;

// Layout into path records only (texts need the host's blocks).
template <class R>
void run(benchmark::State& state, R& r, bool (*makeup)(R*, char*), int64_t (*paths)(const R*),
         ASErr (*form)(const R*, PI*, const AIRealMatrix&)) {
  QuoxGlobals globals;
  g = &globals;
  r.text_f = 0;
  for (auto _ : state) {
    char cd[kCDTextSize];
    benchmark::DoNotOptimize(makeup(&r, cd));
    PI pi;
    pi.pathCount = paths(&r);
    setupBarcodePathInfo(&pi);
    form(&r, &pi, AIRealMatrix{});
    releaseBarcodePathInfo(&pi);
  }
  g = nullptr;
}

void BM_Code128(benchmark::State& state) {
  auto r = std::make_unique<_Params_CODE128_>();
  setFactoryParms_CODE128(r.get());
  run(state, *r, makeupCode_CODE128, pathCount_CODE128, formCODE128);
}
void BM_GS1128(benchmark::State& state) {
  auto r = std::make_unique<_Params_CODE128_>();
  r->gs1_f = 1;
  setFactoryParms_CODE128(r.get());
  run(state, *r, makeupCode_CODE128, pathCount_CODE128, formCODE128);
}
void BM_Code39(benchmark::State& state) {
  auto r = std::make_unique<_Params_CODE39_>();
  setFactoryParms_CODE39(r.get());
  run(state, *r, makeupCode_CODE39, pathCount_CODE39, formCODE39);
}
void BM_ITF14(benchmark::State& state) {
  auto r = std::make_unique<_Params_ITF_>();
  setFactoryParms_ITF(r.get());
  run(state, *r, makeupCode_ITF, pathCount_ITF, formITF);
}

BENCHMARK(BM_Code128);
BENCHMARK(BM_GS1128);
BENCHMARK(BM_Code39);
BENCHMARK(BM_ITF14);

}  // namespace
