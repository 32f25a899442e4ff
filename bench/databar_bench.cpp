// Data check and row layout of each GS1 DataBar kind.
#include <benchmark/benchmark.h>

#include "symbologies/databar/databar14.h"
#include "symbologies/databar/databar_expanded.h"
#include "symbologies/databar/databar_expanded_encode.h"
#include "symbologies/databar/databar_limited.h"
#include "symbologies/databar/databar_params.h"
#include "foundation/quox_globals.h"
#include "host/sdk/DocumentSuites.h"

namespace {

using namespace quox;

void BM_DataBar14(benchmark::State& state) {
  const auto version = static_cast<int16_t>(state.range(0));
  for (auto _ : state) {
    std::string data = "(01)0490123456789";
    RSSCheckOutput out;
    checkRSS14Data(data, out);
    std::vector<RSSWidthRow> rows;
    buildRSS14Rows(out.composedCodeStr, version, rows);
    benchmark::DoNotOptimize(rows);
  }
}
BENCHMARK(BM_DataBar14)->Arg(0)->Arg(2)->Arg(3);

void BM_DataBarLimited(benchmark::State& state) {
  for (auto _ : state) {
    std::string data = "(01)0490123456789";
    RSSCheckOutput out;
    checkRSSLimData(data, out);
    std::vector<RSSWidthRow> rows;
    buildRSSLimRows(out.composedCodeStr, 0, rows);
    benchmark::DoNotOptimize(rows);
  }
}
BENCHMARK(BM_DataBarLimited);

void BM_DataBarExpanded(benchmark::State& state) {
  const auto version = static_cast<int16_t>(state.range(0));
  for (auto _ : state) {
    std::string data = "(01)04901234567894(3103)001750(11)070401(10)ABC123(21)xyz";
    uint8_t flag = 0;
    RSSExpCheckOutput out;
    checkRSSExpData(data, flag, rssExpIsStacked(version), false, "", out);
    std::vector<RSSWidthRow> rows;
    buildRSSExpRows(out.bitStr, out.allSymbolCharsNum, version, 4, rows);
    benchmark::DoNotOptimize(rows);
  }
}
BENCHMARK(BM_DataBarExpanded)->Arg(0)->Arg(1);

// Make-up and layout into a PI of each kind at its factory values (counted, allocated, drawn).
void BM_DataBarMakeupAndLayout(benchmark::State& state) {
  static QuoxGlobals block;
  static char bits[2048];
  registerDocumentSuites();
  block.bitStr_RSSExp = bits;
  g = &block;
  quox::initCCA();
  const auto kind = static_cast<RSSKind>(state.range(0));
  const auto version = static_cast<int16_t>(state.range(1));
  _Params_RSS_ r;
  setFactoryDefaults_RSS(kind, &r);
  r.version = version;
  DataBarCode (*makeup[3])(_Params_RSS_*, char*) = {makeupCode_RSS14, makeupCode_RSSLim, makeupCode_RSSExp};
  ASErr (*form[3])(const _Params_RSS_*, const DataBarCode&, PI*, const AIRealMatrix*) = {formRSS14, formRSSLim,
                                                                                           formRSSExp};
  for (auto _ : state) {
    char cd[4];
    _Params_RSS_ work = r;
    const DataBarCode code = makeup[state.range(0)](&work, cd);
    PI pi;
    form[state.range(0)](&work, code, &pi, nullptr);
    setupBarcodePathInfo(&pi);
    benchmark::DoNotOptimize(form[state.range(0)](&work, code, &pi, nullptr));
    releaseBarcodePathInfo(&pi);
  }
}
BENCHMARK(BM_DataBarMakeupAndLayout)->Args({0, 0})->Args({0, 3})->Args({0, 5})->Args({0, 13})->Args({1, 0})
    ->Args({1, 4})->Args({2, 0})->Args({2, 1})->Args({2, 7});

}  // namespace
