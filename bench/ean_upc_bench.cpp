// Data check and bar layout of each EAN/UPC kind, the book code and the periodical code; the
// make-up and layout into a PI per kind; the whole generation into a document.
#include <benchmark/benchmark.h>

#include <memory>

#include "host/model/document.h"
#include "host/sdk/AIArt.h"
#include "host/sdk/DocumentSuites.h"
#include "foundation/quox_globals.h"
#include "symbologies/ean_upc/book.h"
#include "symbologies/ean_upc/book_frame.h"
#include "symbologies/ean_upc/ean_upc_fields.h"
#include "symbologies/ean_upc/ean_upc_frame.h"
#include "symbologies/ean_upc/ean_upc_layout.h"
#include "symbologies/ean_upc/magazine_frame.h"
#include "symbologies/ean_upc/register.h"
#include "symbologies/ean_upc/jan13.h"
#include "symbologies/ean_upc/jan8.h"
#include "symbologies/ean_upc/magazine.h"
#include "symbologies/ean_upc/upca.h"
#include "symbologies/ean_upc/upce.h"
#include "barcode_panel/live_barcode.h"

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

// A global block for the module operations, allocated once.
void ensureGlobals() {
  static std::unique_ptr<QuoxGlobals> globals;
  if (!globals) {
    registerDocumentSuites();  // the PI lists live in host memory blocks
    globals = std::make_unique<QuoxGlobals>();
    g = globals.get();
    registerEanUpcSymbologies();
  }
}

// Releases a PI's lists after each iteration.
struct BenchPI {
  quox::PI pi;
  BenchPI(int64_t paths, int64_t texts) {
    pi.pathCount = paths;
    pi.textCount = texts;
    quox::setupBarcodePathInfo(&pi);
    quox::setupTextsInfo(&pi);
  }
  ~BenchPI() {
    quox::releaseTextInfo(&pi);
    quox::releaseBarcodePathInfo(&pi);
  }
};

// The make-up, then the layout into a PI sized as generation sizes it.
void makeupAndForm(benchmark::State& state, const EanUpcKindInfo& info, const char* addon) {
  ensureGlobals();
  quox::_Params_EANUPC_ r;
  setFactoryValuesEanUpc(info, &r);
  setPStr(r.addonData, addon);
  const AIRealMatrix at;
  for (auto _ : state) {
    char cd[2];
    const quox::ComposedCode code = makeupCodeEanUpc(info, &r, cd);
    BenchPI b(pathCountEanUpc(info, r), textCountEanUpc(info, r, code));
    formEanUpc(info, r, {code.composed, code.typed, code.addon, false}, &b.pi, at);
    benchmark::DoNotOptimize(b.pi.paths);
  }
}
BENCHMARK_CAPTURE(makeupAndForm, JAN13, kJAN13Info, "");
BENCHMARK_CAPTURE(makeupAndForm, JAN8_addon2, kJAN8Info, "12");
BENCHMARK_CAPTURE(makeupAndForm, UPCA_addon5, kUPCAInfo, "12345");
BENCHMARK_CAPTURE(makeupAndForm, UPCE, kUPCEInfo, "");

void makeupAndFormBOOK(benchmark::State& state) {
  ensureGlobals();
  quox::_Params_BOOK_ r;
  setFactoryValuesBOOK(&r);
  r.isbnType = 1;
  const AIRealMatrix at;
  for (auto _ : state) {
    char cd[11], p1[11], p2[11];
    const quox::ComposedCode code = makeupCode_BOOK(&r, cd, p1, p2);
    BenchPI b(pathCountBOOK(r), textCountBOOK(r));
    formBOOK(&r, code, &b.pi, &at);
    benchmark::DoNotOptimize(b.pi.paths);
  }
}
BENCHMARK(makeupAndFormBOOK);

void makeupAndFormMAGZ(benchmark::State& state) {
  ensureGlobals();
  quox::_Params_MAGZ_ r;
  setFactoryValuesMAGZ(&r);
  const AIRealMatrix at;
  for (auto _ : state) {
    char cd[2];
    const quox::ComposedCode code = makeupCode_MAGZ(&r, cd);
    BenchPI b(47, textCountMAGZ(r, code));
    formMAGZ(&r, code, &b.pi, &at);
    benchmark::DoNotOptimize(b.pi.paths);
  }
}
BENCHMARK(makeupAndFormMAGZ);

// The whole generation of a JAN-13 with a 5-digit add-on and its texts into a document.
void generateJAN13IntoDocument(benchmark::State& state) {
  ensureGlobals();
  quox::host::closeAllDocuments();
  quox::host::newDocument("bench", kDocCMYKColor, 600, 800);
  quox::_Params_EANUPC_ r;
  setFactoryValuesEanUpc(kJAN13Info, &r);
  setPStr(r.addonData, "52495");
  g->paramsSlots[quox::panelKindOf(kJAN13Info.panelKind)] = &r;  // the record new barcodes are tagged from
  for (auto _ : state) {
    char cd[2];
    makeupCode_JAN13(&r, cd);
    g->replaceBCArt = nullptr;
    generateBarcode_JAN13(&r, nullptr, quox::pageShownCode(), quox::pageArtArea());
    state.PauseTiming();
    if (g->replaceBCArt) sAIArt->DisposeArt(g->replaceBCArt);
    state.ResumeTiming();
  }
  g->paramsSlots[quox::panelKindOf(kJAN13Info.panelKind)] = nullptr;
  quox::host::closeAllDocuments();
}
BENCHMARK(generateJAN13IntoDocument);

}  // namespace
