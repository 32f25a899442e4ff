// Data check and bar layout of each EAN/UPC kind, the book code and the periodical code.
#include <benchmark/benchmark.h>

#include "symbologies/ean_upc/book.h"
#include "symbologies/ean_upc/jan13.h"
#include "symbologies/ean_upc/jan8.h"
#include "symbologies/ean_upc/magazine.h"
#include "symbologies/ean_upc/upca.h"
#include "symbologies/ean_upc/upce.h"

namespace {

using namespace quox::ean_upc;

void checkAndLayout(benchmark::State& state, const EanUpcKindInfo& info, const char* addon) {
  for (auto _ : state) {
    EanUpcData rec{info.factory.data, addon, kAddonInvalid};
    CheckedCode out;
    makeupEanUpcCode(info, rec, out);
    auto bars = barsEanUpc(info, out.composedCodeStr, info.factory.centerMargin);
    benchmark::DoNotOptimize(bars.data());
  }
}

BENCHMARK_CAPTURE(checkAndLayout, JAN13, kJAN13Info, "");
BENCHMARK_CAPTURE(checkAndLayout, JAN13_addon5, kJAN13Info, "12345");
BENCHMARK_CAPTURE(checkAndLayout, JAN8, kJAN8Info, "");
BENCHMARK_CAPTURE(checkAndLayout, UPCA_addon2, kUPCAInfo, "12");
BENCHMARK_CAPTURE(checkAndLayout, UPCE, kUPCEInfo, "");

void BOOK(benchmark::State& state) {
  const BookCodeFields rec{1, "4-77777-123", "C2000 \xC2\xA5" "1750E", "978", "192"};
  for (auto _ : state) {
    BookCodeTexts out;
    makeupBOOKCode(rec, out);
    auto isbn = barsEanUpc(kJAN13Info, std::string_view(out.composedCodeStr).substr(0, 13), 0);
    auto price = barsEanUpc(kJAN13Info, std::string_view(out.composedCodeStr).substr(13), 0);
    benchmark::DoNotOptimize(isbn.data());
    benchmark::DoNotOptimize(price.data());
  }
}
BENCHMARK(BOOK);

void MAGZ(benchmark::State& state) {
  for (auto _ : state) {
    EanUpcData rec{"491012345074", "00680", kAddonInvalid};
    CheckedCode out;
    makeupMAGZCode(rec, out);
    auto bars = barsEanUpc(kJAN13Info, out.composedCodeStr, 2.31);
    benchmark::DoNotOptimize(bars.data());
  }
}
BENCHMARK(MAGZ);

}  // namespace
