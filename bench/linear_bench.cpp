// Data check and layout into a PI of every linear kind but EAN/UPC, and the whole
// generation of a Code 128 into a document.
#include <benchmark/benchmark.h>

#include <memory>
#include <type_traits>

#include "host/model/document.h"
#include "host/sdk/AIArt.h"
#include "host/sdk/DocumentSuites.h"
#include "foundation/quox_globals.h"
#include "symbologies/linear/codabar_module.h"
#include "symbologies/linear/code11_module.h"
#include "symbologies/linear/code128_module.h"
#include "symbologies/linear/code39_module.h"
#include "symbologies/linear/code93_module.h"
#include "symbologies/linear/itf_module.h"
#include "symbologies/linear/linear_module.h"
#include "symbologies/linear/linear_registry.h"
#include "symbologies/linear/postal_module.h"
#include "symbologies/linear/tof_module.h"
#include "barcode_panel/live_barcode.h"

namespace {

using namespace quox;

// The host's suites (PI lists live in host memory blocks, the factory font comes
// from the host's font list), one global block and the kinds' rows, once.
void ensureHost() {
  static std::unique_ptr<QuoxGlobals> globals;
  if (globals) return;
  registerDocumentSuites();
  globals = std::make_unique<QuoxGlobals>();
  g = globals.get();
  registerLinearSymbologies();
}

// Make-up, then the layout into path records sized as generation sizes them
// (the texts are the art builder's part).
template <class R, class Count, class Form>
void run(benchmark::State& state, R& r, ComposedCode (*makeup)(R*, char*), Count paths, Form form) {
  for (auto _ : state) {
    char cd[kCDTextSize];
    const ComposedCode code = makeup(&r, cd);
    benchmark::DoNotOptimize(code);
    PI pi;
    pi.pathCount = paths(&r, code);
    setupBarcodePathInfo(&pi);
    if constexpr (std::is_invocable_v<Form, const R*, const ComposedCode&, PI*, const AIRealMatrix&, bool>)
      form(&r, code, &pi, AIRealMatrix{}, false);
    else
      form(&r, code, &pi, AIRealMatrix{});
    benchmark::DoNotOptimize(pi.paths);
    releaseBarcodePathInfo(&pi);
  }
}

template <class R>
std::unique_ptr<R> factoryRecord(void (*factory)(R*)) {
  ensureHost();
  auto r = std::make_unique<R>();
  factory(r.get());
  return r;
}

void BM_Code128(benchmark::State& state) {
  auto r = factoryRecord(setFactoryParms_CODE128);
  run(state, *r, makeupCode_CODE128, pathCount_CODE128, formCODE128);
}
void BM_GS1128(benchmark::State& state) {
  ensureHost();
  auto r = std::make_unique<_Params_CODE128_>();
  r->gs1_f = 1;
  setFactoryParms_CODE128(r.get());
  run(state, *r, makeupCode_CODE128, pathCount_CODE128, formCODE128);
}
void BM_Codabar(benchmark::State& state) {
  auto r = factoryRecord(setFactoryParms_NW7);
  run(state, *r, makeupCode_NW7, pathCount_NW7, formNW7);
}
void BM_Code39(benchmark::State& state) {
  auto r = factoryRecord(setFactoryParms_CODE39);
  run(state, *r, makeupCode_CODE39, pathCount_CODE39, formCODE39);
}
void BM_Code93(benchmark::State& state) {
  auto r = factoryRecord(setFactoryParms_CODE93);
  run(state, *r, makeupCode_CODE93, pathCount_CODE93, formCODE93);
}
void BM_Code11(benchmark::State& state) {
  auto r = factoryRecord(setFactoryParms_CODE11);
  run(state, *r, makeupCode_CODE11, pathCount_CODE11, formCODE11);
}
void BM_ITF14(benchmark::State& state) {
  auto r = factoryRecord(setFactoryParms_ITF);
  run(state, *r, makeupCode_ITF, pathCount_ITF, formITF);
}
template <TOFKind K>
void BM_TOF(benchmark::State& state) {
  ensureHost();
  auto r = std::make_unique<_Params_TOF_>();
  setFactoryParms_TOF(K, r.get());
  run(
      state, *r, +[](_Params_TOF_* p, char* cd) { return makeupCode_TOF(K, p, cd); },
      [](const _Params_TOF_* p, const ComposedCode& c) { return pathCount_TOF(K, p, c); },
      +[](const _Params_TOF_* p, const ComposedCode& c, PI* pi, const AIRealMatrix& m) {
        return formTOF(K, p, c, pi, m);
      });
}
void BM_JapanPost(benchmark::State& state) {
  auto r = factoryRecord(setFactoryParms_POST);
  run(state, *r, makeupCode_POST, [](const _Params_POST_*, const ComposedCode&) { return kPOSTPathCount; }, formPOST);
}
void BM_PostNet(benchmark::State& state) {
  auto r = factoryRecord(setFactoryParms_PostNet);
  run(
      state, *r, makeupCode_PostNet, [](const _Params_PostNet_*, const ComposedCode& c) { return pathCount_PostNet(c); },
      formPostNet);
}

// The whole generation of a Code 128 with its text into a document.
void BM_Code128IntoDocument(benchmark::State& state) {
  auto r = factoryRecord(setFactoryParms_CODE128);
  host::closeAllDocuments();
  host::newDocument("bench", kDocCMYKColor, 600, 800);
  g->paramsSlots[8] = r.get();
  for (auto _ : state) {
    char cd[kCDTextSize];
    makeupCode_CODE128(r.get(), cd);
    g->replaceBCArt = nullptr;
    generateBarcode_CODE128(r.get(), nullptr, quox::pageShownCode(), quox::pageArtArea());
    state.PauseTiming();
    if (g->liveBCArt) sAIArt->DisposeArt(g->liveBCArt);
    g->liveBCArt = nullptr;
    state.ResumeTiming();
  }
  g->paramsSlots[8] = nullptr;
  host::closeAllDocuments();
}

BENCHMARK(BM_Code128);
BENCHMARK(BM_GS1128);
BENCHMARK(BM_Codabar);
BENCHMARK(BM_Code39);
BENCHMARK(BM_Code93);
BENCHMARK(BM_Code11);
BENCHMARK(BM_ITF14);
BENCHMARK(BM_TOF<TOFKind::Interleaved>)->Name("BM_Interleaved2of5");
BENCHMARK(BM_TOF<TOFKind::Industrial>)->Name("BM_Industrial2of5");
BENCHMARK(BM_TOF<TOFKind::Matrix>)->Name("BM_Matrix2of5");
BENCHMARK(BM_TOF<TOFKind::NEC>)->Name("BM_NEC2of5");
BENCHMARK(BM_TOF<TOFKind::MSI>)->Name("BM_MSIPlessey");
BENCHMARK(BM_JapanPost);
BENCHMARK(BM_PostNet);
BENCHMARK(BM_Code128IntoDocument);

}  // namespace
