// Encoding and symbol building of 100-character Data Matrix and PDF417 symbols.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "barcode_panel/live_barcode.h"
#include "symbologies/matrix2d/dm_encode.h"
#include "symbologies/matrix2d/dm_symbol.h"
#include "symbologies/matrix2d/dm_tables.h"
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

// Make-up into the global block and layout into a PI, then whole generation into a document.
#include <memory>
#include <vector>

#include "host/model/document.h"
#include "host/sdk/AIArt.h"
#include "host/sdk/DocumentSuites.h"
#include "foundation/quox_globals.h"
#include "symbologies/matrix2d/dm_kind.h"
#include "symbologies/matrix2d/dm_layout.h"
#include "symbologies/matrix2d/dm_pdf417_registry.h"
#include "symbologies/matrix2d/dm_pdf417_work.h"
#include "symbologies/matrix2d/pdf417_kind.h"
#include "symbologies/matrix2d/pdf417_layout.h"

namespace {

// A global block with the two kinds' work buffers, kept for the program's life.
struct Block2D {
  QuoxGlobals globals;
  std::vector<char> rawDM = std::vector<char>(quox::kRawDataBytes_DataMatrix);
  std::vector<char> cwDM = std::vector<char>(quox::kCodewordSlots_DataMatrix * 4 + 4);
  std::vector<char> rawPDF = std::vector<char>(quox::kRawDataBytes_PDF417);
  std::vector<char> cwPDF = std::vector<char>(quox::kCodewordSlots_PDF417 * 8 + 4);
  std::vector<char> longText = std::vector<char>(65537);
  Block2D() {
    registerDocumentSuites();  // the host's block allocator and art suites
    g = &globals;
    g->rawData_DataMatrix = rawDM.data();
    g->codewords_DataMatrix = cwDM.data();
    g->rawData_PDF417 = rawPDF.data();
    g->codewords_PDF417 = cwPDF.data();
    g->longOCRText = longText.data();
    quox::registerDataMatrixPDF417Symbologies();
  }
};

Block2D& block2D() {
  static auto* b = new Block2D;
  return *b;
}

template <class R>
std::unique_ptr<R> hundredCharacterRecord() {
  auto r = std::make_unique<R>();
  const std::string data = hundredCharacters();
  std::memcpy(r->data, data.c_str(), data.size() + 1);
  return r;
}

void BM_DataMatrix100_MakeupAndLayout(benchmark::State& state) {
  block2D();
  auto r = hundredCharacterRecord<quox::_Params_DataMatrix_>();
  r->moduleShape = int16_t(state.range(0));
  for (auto _ : state) {
    const quox::DataMatrixCode code = quox::makeupCode_DataMatrix(r.get());
    const quox::ECC200Attr& a = quox::ECC200_SymbolAttr[size_t(code.encoded.appliedSymbolSize)];
    quox::PI pi;
    pi.pathCount = a.symbolRows * a.symbolCols + 1;
    pi.textCount = 1;
    quox::setupBarcodePathInfo(&pi);
    quox::setupTextsInfo(&pi);
    AIRealMatrix m;
    quox::formDataMatrix(r.get(), code, &pi, &m);
    benchmark::DoNotOptimize(pi.paths[pi.pathCount - 1]);
    quox::releaseBarcodePathInfo(&pi);
    quox::releaseTextInfo(&pi);
  }
}
BENCHMARK(BM_DataMatrix100_MakeupAndLayout)->Arg(0)->Arg(3);

void BM_PDF417_100_MakeupAndLayout(benchmark::State& state) {
  block2D();
  auto r = hundredCharacterRecord<quox::_Params_PDF417_>();
  for (auto _ : state) {
    const quox::PDF417Code code = quox::makeupCode_PDF417(r.get());
    quox::PI pi;
    pi.pathCount = (4 * code.encoded.appliedColumnCount + 17) * code.encoded.appliedRowCount + 1;
    pi.textCount = 1;
    quox::setupBarcodePathInfo(&pi);
    quox::setupTextsInfo(&pi);
    AIRealMatrix m;
    quox::formPDF417(r.get(), code, &pi, &m);
    benchmark::DoNotOptimize(pi.paths[pi.pathCount - 1]);
    quox::releaseBarcodePathInfo(&pi);
    quox::releaseTextInfo(&pi);
  }
}
BENCHMARK(BM_PDF417_100_MakeupAndLayout);

// Whole generation: make-up, layout, art, tags, into a fresh document each time.
template <class R>
void generateInto(benchmark::State& state, bool (*makeup)(R*, float*),
                  ASErr (*gen)(R*, const AIRealMatrix*, int, const quox::ArtWorkArea&), int16_t panelKind) {
  block2D();
  auto r = hundredCharacterRecord<R>();
  g->paramsSlots[panelKind] = r.get();
  for (auto _ : state) {
    state.PauseTiming();
    quox::host::closeAllDocuments();
    quox::host::newDocument("bench", kDocCMYKColor, 600, 800);
    g->replaceBCArt = nullptr;
    state.ResumeTiming();
    makeup(r.get(), nullptr);
    AIRealMatrix m;
    m.tx = 100, m.ty = 700;
    gen(r.get(), &m, 0, quox::pageArtArea());
  }
  quox::host::closeAllDocuments();
  g->paramsSlots[panelKind] = nullptr;
}

void BM_DataMatrix100_Generate(benchmark::State& state) {
  generateInto<quox::_Params_DataMatrix_>(state, quox::makeupCode_DataMatrix, quox::genBarcode_DataMatrix,
                                          quox::kPanelKind_DataMatrix);
}
BENCHMARK(BM_DataMatrix100_Generate);

void BM_PDF417_100_Generate(benchmark::State& state) {
  generateInto<quox::_Params_PDF417_>(state, quox::makeupCode_PDF417, quox::genBarcode_PDF417,
                                      quox::kPanelKind_PDF417);
}
BENCHMARK(BM_PDF417_100_Generate);

}  // namespace
