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

// Make-up into a code and layout into a PI, and whole generation into a
// host document.
#include <cstring>
#include <memory>

#include "host/model/document.h"
#include "host/sdk/DocumentSuites.h"
#include "foundation/quox_globals.h"
#include "symbologies/matrix2d/qr_layout.h"
#include "barcode_panel/live_barcode.h"

namespace {

struct Globals {
  std::unique_ptr<QuoxGlobals> block = std::make_unique<QuoxGlobals>();
  std::vector<char> text = std::vector<char>(65537);
  Globals() {
    registerDocumentSuites();
    g = block.get();
    g->longOCRText = text.data();
  }
  ~Globals() { g = nullptr; }
};

std::unique_ptr<quox::_Params_QR_> record(const std::string& data, short level, short mode) {
  auto r = std::make_unique<quox::_Params_QR_>();
  std::strcpy(r->data, data.c_str());
  std::strcpy(r->dataUTF8, data.c_str());
  r->errorLevel = level;
  r->mode = mode;
  r->linkCount = 1;
  r->text_f = 0;
  return r;
}

void makeupAndLayout(benchmark::State& state, const std::string& data, short level, short mode) {
  Globals globals;
  auto r = record(data, level, mode);
  for (auto _ : state) {
    const quox::QRCode code = quox::makeupCode_QR(r.get());
    if (!code) state.SkipWithError("not encodable");
    std::vector<QRSymbol> symbols;
    quox::encodeQRSymbols(*r, code, &symbols);
    quox::PI pi;
    pi.pathCount = quox::qrPathCount(symbols);
    quox::setupBarcodePathInfo(&pi);
    quox::QRLogoGuide guide;
    quox::formQR(*r, symbols, {}, AIRealMatrix{}, &pi, &guide);
    benchmark::DoNotOptimize(pi.paths);
    quox::releaseBarcodePathInfo(&pi);
  }
}

std::string hundredBytes() {
  std::string data;
  for (int i = 0; i < 100; ++i) data.push_back(char('a' + i % 26));
  return data;
}

void BM_QRMakeupLayout100BytesLevelM(benchmark::State& state) { makeupAndLayout(state, hundredBytes(), 1, -2); }
BENCHMARK(BM_QRMakeupLayout100BytesLevelM);

void BM_QRMakeupLayoutVersion40(benchmark::State& state) { makeupAndLayout(state, std::string(2953, 'x'), 0, 4); }
BENCHMARK(BM_QRMakeupLayoutVersion40);

void BM_QRGenerateIntoDocument100BytesLevelM(benchmark::State& state) {
  Globals globals;
  quox::host::closeAllDocuments();
  quox::host::newDocument("bench", kDocCMYKColor, 600, 800);
  auto r = record(hundredBytes(), 1, -2);
  const quox::QRCode code = quox::makeupCode_QR(r.get());
  AIRealMatrix m;
  for (auto _ : state) {
    g->replaceBCArt = g->liveBCArt;  // each run replaces the last barcode
    const ASErr err = quox::buildInArea(quox::pageArtArea(), quox::kQRSymbologyCode, 0, [&](quox::ArtBuildState& art) {
      return quox::genBarcodeWith_QR(r.get(), code, &m, 0, art);
    });
    if (err) state.SkipWithError("generation failed");
  }
  quox::host::closeAllDocuments();
}
BENCHMARK(BM_QRGenerateIntoDocument100BytesLevelM);

}  // namespace
