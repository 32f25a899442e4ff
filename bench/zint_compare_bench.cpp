// Our encoders beside zint's C API on the same data in the same run: EAN-13, Code 128
// (its data stage and the kind's make-up of a record), Code 39, QR Code (versions 6 and
// 40), Micro QR (M4 fixed and the automatic version), Data Matrix, PDF417 and GS1 DataBar
// Omnidirectional and Expanded, and the EAN-13 layout into
// geometry, with and without the record's make-up, beside its own encoding. Names end in "/quox" or "/zint" (or "/layout");
// bench/compare_zint.sh prints the ratios.
//
// Both sides use manual timing so that each pays the same clock overhead. zint is timed
// as its own performance tests time it: ZBarcode_Encode on a freshly created symbol,
// creation and deletion outside the timed part. The short stages (EAN-13, Code 128, the
// layout) are timed in batches of kBatch runs between two clock reads, and reported per
// run: one clock read costs about as much as an EAN-13, and on a busy machine far more,
// which otherwise pulls both sides' times together.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <zint.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "foundation/pstring.h"
#include "foundation/quox_globals.h"
#include "host/sdk/DocumentSuites.h"
#include "symbologies/ean_upc/ean_upc_common.h"
#include "symbologies/ean_upc/ean_upc_fields.h"
#include "symbologies/ean_upc/ean_upc_frame.h"
#include "symbologies/ean_upc/ean_upc_layout.h"
#include "symbologies/ean_upc/jan13.h"
#include "symbologies/ean_upc/register.h"
#include "symbologies/databar/databar14.h"
#include "symbologies/databar/databar_expanded.h"
#include "symbologies/databar/databar_expanded_encode.h"
#include "symbologies/linear/code128.h"
#include "symbologies/linear/code39.h"
#include "symbologies/linear/code128_module.h"
#include "symbologies/matrix2d/dm_encode.h"
#include "symbologies/matrix2d/dm_symbol.h"
#include "symbologies/matrix2d/microqr_encode.h"
#include "symbologies/matrix2d/pdf417_encode.h"
#include "symbologies/matrix2d/pdf417_symbol.h"
#include "symbologies/matrix2d/qr_matrix.h"

namespace {

using Clock = std::chrono::steady_clock;

// zint's symbols (some 150 KB each) are made and freed around every timed batch. By
// default glibc hands the top of the heap back to the system after each batch and asks
// for it again before the next: two system calls per batch, outside the timed part but
// slow enough on a busy machine that a run took many minutes. The heap is kept instead.
const bool kHeapKept = [] {
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  mallopt(M_TOP_PAD, 16 << 20);
  return true;
}();

const char kEAN13Data[] = "490123456789";
const char kCode128Data[] = "123456ABCD123456ABCD";  // 20 characters: set C and set B runs

std::string hundredBytes() {
  std::string s;
  for (int i = 0; i < 100; ++i) s.push_back(char('a' + i % 26));
  return s;
}

std::string hundredCharacters() {
  std::string s;
  for (int i = 0; i < 100; ++i) s += char(' ' + (i * 7) % 95);
  return s;
}

// Runs per clock reading of the short stages: few enough that the batch of zint symbols
// made beforehand (some 30 KB each) stays in the cache as one fresh symbol would.
constexpr int kBatch = 8;

// Times `body` alone: `batch` runs per iteration, the time reported per run.
template <class Body>
void timed(benchmark::State& state, Body&& body, int batch = 1) {
  for (auto _ : state) {
    const auto start = Clock::now();
    for (int i = 0; i < batch; ++i) body();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count() / batch);
  }
}

// zint: a new symbol per run, only ZBarcode_Encode timed (`batch` symbols made before
// the clock starts, deleted after it stops).
void zintEncode(benchmark::State& state, int symbology, const std::string& data, int option1 = -1,
                int option2 = 0, int batch = 1) {
  std::vector<zint_symbol*> symbols(size_t(batch), nullptr);
  for (auto _ : state) {
    for (zint_symbol*& s : symbols) {
      s = ZBarcode_Create();
      s->symbology = symbology;
      if (option1 >= 0) s->option_1 = option1;
      if (option2 > 0) s->option_2 = option2;
    }
    int err = 0;
    const auto start = Clock::now();
    for (zint_symbol* s : symbols)
      err |= ZBarcode_Encode(s, reinterpret_cast<const unsigned char*>(data.data()), int(data.size()));
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count() / batch);
    if (err >= ZINT_ERROR) state.SkipWithError(symbols.back()->errtxt);
    for (zint_symbol* s : symbols) ZBarcode_Delete(s);
  }
}

// ---------------------------------------------------------------- EAN-13

void EAN13_quox(benchmark::State& state) {
  using namespace quox::ean_upc;
  timed(state, [] {
    EanUpcData rec{kEAN13Data, "", kAddonInvalid};
    CheckedCode out;
    makeupEanUpcCode(kJAN13Info, rec, out);
    auto bars = barsEanUpc(kJAN13Info, out.composedCodeStr, kJAN13Info.factory.centerMargin);
    benchmark::DoNotOptimize(bars.data());
  }, kBatch);
}
void EAN13_zint(benchmark::State& state) { zintEncode(state, BARCODE_EANX, kEAN13Data, -1, 0, kBatch); }
BENCHMARK(EAN13_quox)->UseManualTime();
BENCHMARK(EAN13_zint)->UseManualTime();

// The layout of a made-up JAN-13 (factory settings, its texts included) into a PI: the
// path and text records allocated, filled and released, as generation does it. The record
// is made up once: its font choice walks the font list, which is no part of the layout.
struct MadeUpJAN13 {
  quox::_Params_EANUPC_ record;
  quox::ComposedCode code;
};

const MadeUpJAN13& madeUpJAN13() {
  using namespace quox::ean_upc;
  static const MadeUpJAN13* made = [] {
    registerDocumentSuites();  // the text records live in host memory blocks
    g = new QuoxGlobals;
    registerEanUpcSymbologies();
    auto* m = new MadeUpJAN13;
    setFactoryValuesEanUpc(kJAN13Info, &m->record);
    setPStr(m->record.data, kEAN13Data);
    char cd[2];
    m->code = makeupCodeEanUpc(kJAN13Info, &m->record, cd);
    return m;
  }();
  return *made;
}

void EAN13_layout(benchmark::State& state) {
  using namespace quox::ean_upc;
  const MadeUpJAN13& m = madeUpJAN13();
  const EanUpcLayoutInput in{m.code.composed, m.code.typed, m.code.addon, false};
  const AIRealMatrix at;
  timed(state, [&] {
    quox::PI pi;
    pi.pathCount = pathCountEanUpc(kJAN13Info, m.record);
    pi.textCount = textCountEanUpc(kJAN13Info, m.record, m.code);
    quox::setupBarcodePathInfo(&pi);
    quox::setupTextsInfo(&pi);
    formEanUpc(kJAN13Info, m.record, in, &pi, at);
    benchmark::DoNotOptimize(pi.paths);
    quox::releaseTextInfo(&pi);
    quox::releaseBarcodePathInfo(&pi);
  }, kBatch);
}
BENCHMARK(EAN13_layout)->UseManualTime();

// The record made up from its data (check, composition, the codes published for the
// layout) and then laid out, as a regeneration does it: in place, the record being the
// page's or the barcode's own.
void EAN13_makeupLayout(benchmark::State& state) {
  using namespace quox::ean_upc;
  const MadeUpJAN13& m = madeUpJAN13();
  const AIRealMatrix at;
  quox::_Params_EANUPC_ r = m.record;
  timed(state, [&] {
    char cd[2];
    const quox::ComposedCode code = makeupCodeEanUpc(kJAN13Info, &r, cd);
    const EanUpcLayoutInput in{code.composed, code.typed, code.addon, false};
    quox::PI pi;
    pi.pathCount = pathCountEanUpc(kJAN13Info, r);
    pi.textCount = textCountEanUpc(kJAN13Info, r, code);
    quox::setupBarcodePathInfo(&pi);
    quox::setupTextsInfo(&pi);
    formEanUpc(kJAN13Info, r, in, &pi, at);
    benchmark::DoNotOptimize(pi.paths);
    quox::releaseTextInfo(&pi);
    quox::releaseBarcodePathInfo(&pi);
  }, kBatch);
}
BENCHMARK(EAN13_makeupLayout)->UseManualTime();

// ---------------------------------------------------------------- Code 128

void Code128_quox(benchmark::State& state) {
  const quox::Code128Options options;
  timed(state, [&] {
    quox::CheckResult result;
    std::string dataOut;
    quox::makeupCode128Data(kCode128Data, options, result, dataOut);
    auto widths = quox::code128Widths(result.composedCodeStr);
    benchmark::DoNotOptimize(widths.data());
  }, kBatch);
}
void Code128_zint(benchmark::State& state) { zintEncode(state, BARCODE_CODE128, kCode128Data, -1, 0, kBatch); }
BENCHMARK(Code128_quox)->UseManualTime();
BENCHMARK(Code128_zint)->UseManualTime();

// The same data through the kind's make-up of a record (the data read from the record,
// the results published for the page and the layout) and its bar widths.
void Code128_makeup(benchmark::State& state) {
  madeUpJAN13();  // the global block the make-up publishes into
  quox::_Params_CODE128_ record;
  quox::setFactoryParms_CODE128(&record);
  quox::setPStr(record.data, kCode128Data);
  timed(state, [&] {
    char cd[8];
    const quox::ComposedCode code = quox::makeupCode_CODE128(&record, cd);
    auto widths = quox::code128Widths(code.composed);
    benchmark::DoNotOptimize(widths.data());
  }, kBatch);
}
BENCHMARK(Code128_makeup)->UseManualTime();

// ---------------------------------------------------------------- QR Code

void qrEncode(benchmark::State& state, const std::string& data, short level) {
  using namespace quox::qr;
  QRCheckOptions o;
  o.errorLevel = level;
  o.execMode = kExecMixed;
  o.linkCount = 1;
  const auto* msg = reinterpret_cast<const uint8_t*>(data.data());
  timed(state, [&] {
    QRCheckResult chk;
    if (!checkQRVersion_and_Data(msg, data.size(), o, chk)) state.SkipWithError("not encodable");
    std::vector<QRSymbol> syms;
    formQR(msg, data.size(), chk, {kModel2, level, chk.appliedMode, 0, -2}, syms);
    benchmark::DoNotOptimize(syms.data());
  });
}

// 100 bytes at level M: version 6. zint's option_1 counts levels from 1 (L).
void QRVersion6_quox(benchmark::State& state) { qrEncode(state, hundredBytes(), 1); }
void QRVersion6_zint(benchmark::State& state) { zintEncode(state, BARCODE_QRCODE, hundredBytes(), 2); }
// 2,953 bytes at level L fill version 40.
void QRVersion40_quox(benchmark::State& state) { qrEncode(state, std::string(2953, 'x'), 0); }
void QRVersion40_zint(benchmark::State& state) { zintEncode(state, BARCODE_QRCODE, std::string(2953, 'x'), 1); }
BENCHMARK(QRVersion6_quox)->UseManualTime();
BENCHMARK(QRVersion6_zint)->UseManualTime();
BENCHMARK(QRVersion40_quox)->UseManualTime();
BENCHMARK(QRVersion40_zint)->UseManualTime();

// Micro QR M4 at level L: 18 letters, digits and spaces, automatic modes and mask.
const char kMicroQRData[] = "MICRO QR CODE 2026";

// The check with its version choice, then the symbol; `version` -2 is the automatic one.
void microQREncode(benchmark::State& state, short version) {
  using namespace quox::microqr;
  MicroQROptions o;
  o.version = version;
  const auto* msg = reinterpret_cast<const uint8_t*>(kMicroQRData);
  const size_t n = sizeof kMicroQRData - 1;
  timed(state, [&] {
    MicroQRCheckResult chk;
    if (!checkMicroQRVersion_and_Data(msg, n, o, chk)) state.SkipWithError("not encodable");
    QRSymbol sym;
    formMicroQRSymbol(msg, n, o, chk.appliedVersion, sym);
    benchmark::DoNotOptimize(sym.grid);
  }, kBatch);
}

void MicroQRM4_quox(benchmark::State& state) { microQREncode(state, 3); }
void MicroQRM4_zint(benchmark::State& state) { zintEncode(state, BARCODE_MICROQR, kMicroQRData, 1, 4, kBatch); }
BENCHMARK(MicroQRM4_quox)->UseManualTime();
BENCHMARK(MicroQRM4_zint)->UseManualTime();

// The same data with the automatic version (the page's default), which finds M4 after
// passing over the versions that cannot hold it.
void MicroQRAuto_quox(benchmark::State& state) { microQREncode(state, -2); }
void MicroQRAuto_zint(benchmark::State& state) { zintEncode(state, BARCODE_MICROQR, kMicroQRData, 1, 0, kBatch); }
BENCHMARK(MicroQRAuto_quox)->UseManualTime();
BENCHMARK(MicroQRAuto_zint)->UseManualTime();

// ---------------------------------------------------------------- Code 39

// 20 characters of the standard set, no check character: the data check and the widths.
const char kCode39Data[] = "QUOX6-CODE39 $/+%.20";

void Code39_quox(benchmark::State& state) {
  const quox::Code39Options options;
  timed(state, [&] {
    quox::CheckResult r;
    quox::makeupCode39Data(kCode39Data, options, r);
    std::vector<int> widths = quox::code39Widths(r.composedCodeStr);
    benchmark::DoNotOptimize(widths.data());
  }, kBatch);
}
void Code39_zint(benchmark::State& state) { zintEncode(state, BARCODE_CODE39, kCode39Data, -1, 0, kBatch); }
BENCHMARK(Code39_quox)->UseManualTime();
BENCHMARK(Code39_zint)->UseManualTime();

// ---------------------------------------------------------------- GS1 DataBar Omnidirectional

// A GTIN of 13 digits: the check digit computed, the one row of widths.
void DataBarOmni_quox(benchmark::State& state) {
  timed(state, [] {
    std::string data = "(01)0490123456789";
    quox::RSSCheckOutput out;
    quox::checkRSS14Data(data, out);
    std::vector<quox::RSSWidthRow> rows;
    quox::buildRSS14Rows(out.composedCodeStr, 0, rows);
    benchmark::DoNotOptimize(rows.data());
  }, kBatch);
}
void DataBarOmni_zint(benchmark::State& state) { zintEncode(state, BARCODE_DBAR_OMN, "0490123456789", -1, 0, kBatch); }
BENCHMARK(DataBarOmni_quox)->UseManualTime();
BENCHMARK(DataBarOmni_zint)->UseManualTime();

// ---------------------------------------------------------------- Data Matrix, PDF417

void DataMatrix100_quox(benchmark::State& state) {
  const std::string data = hundredCharacters();
  const quox::DMEncodeOptions options;
  timed(state, [&] {
    quox::DMEncodeResult r;
    quox::checkDataMatrixSymbolSize_and_Data(reinterpret_cast<const uint8_t*>(data.data()), data.size(), options, r);
    quox::DMSymbol symbol;
    quox::makeSymbol_DataMatrix(r.codewords, r.lastEncodingMode, r.appliedSymbolSize, symbol);
    benchmark::DoNotOptimize(symbol);
  });
}
void DataMatrix100_zint(benchmark::State& state) { zintEncode(state, BARCODE_DATAMATRIX, hundredCharacters()); }
BENCHMARK(DataMatrix100_quox)->UseManualTime();
BENCHMARK(DataMatrix100_zint)->UseManualTime();

void PDF417_100_quox(benchmark::State& state) {
  const std::string data = hundredCharacters();
  const quox::PDF417EncodeOptions options;
  timed(state, [&] {
    quox::PDF417EncodeResult r;
    quox::checkPDF417SymbolSize_and_Data(reinterpret_cast<const uint8_t*>(data.data()), data.size(), options, r);
    std::vector<std::vector<int>> rows;
    quox::makeRows_PDF417(r.codewords, {false, r.appliedRowCount, r.appliedColumnCount, r.appliedErrorLevel}, rows);
    benchmark::DoNotOptimize(rows.data());
  });
}
void PDF417_100_zint(benchmark::State& state) { zintEncode(state, BARCODE_PDF417, hundredCharacters()); }
BENCHMARK(PDF417_100_quox)->UseManualTime();
BENCHMARK(PDF417_100_zint)->UseManualTime();

// ---------------------------------------------------------------- GS1 DataBar Expanded

// Five AIs, general-purpose encodation: 16 symbol characters, one row.
const char kDataBarExpData[] = "(01)04901234567894(3103)001750(11)070401(10)ABC123(21)xyz";

void DataBarExpanded_quox(benchmark::State& state) {
  timed(state, [] {
    std::string data = kDataBarExpData;
    uint8_t flag = 0;
    quox::RSSExpCheckOutput out;
    quox::checkRSSExpData(data, flag, false, false, "", out);
    std::vector<quox::RSSWidthRow> rows;
    quox::buildRSSExpRows(out.bitStr, out.allSymbolCharsNum, 0, 4, rows);
    benchmark::DoNotOptimize(rows.data());
  }, kBatch);
}
void DataBarExpanded_zint(benchmark::State& state) {
  std::string data = kDataBarExpData;
  for (char& c : data) c = c == '(' ? '[' : c == ')' ? ']' : c;
  zintEncode(state, BARCODE_DBAR_EXP, data, -1, 0, kBatch);
}
BENCHMARK(DataBarExpanded_quox)->UseManualTime();
BENCHMARK(DataBarExpanded_zint)->UseManualTime();

}  // namespace
