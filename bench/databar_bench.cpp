// Data check and row layout of each GS1 DataBar kind.
#include <benchmark/benchmark.h>

#include "symbologies/databar/databar14.h"
#include "symbologies/databar/databar_expanded.h"
#include "symbologies/databar/databar_expanded_encode.h"
#include "symbologies/databar/databar_limited.h"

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

}  // namespace
