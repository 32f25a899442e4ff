// A one-page record-layout run of 10 to 100 cells, each with three texts and one
// JAN-13 barcode; the cost grows linearly with the cells.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "foundation/art_builder.h"
#include "foundation/symbology_table.h"
#include "host/model/document.h"
#include "host/sdk/AITag.h"
#include "host/sdk/AIText.h"
#include "host/sdk/AIUser.h"
#include "host/sdk/DocumentSuites.h"
#include "merge/engine/layout_run.h"
#include "merge/engine/template_art.h"
#include "foundation/quox_globals.h"
#include "symbologies/ean_upc/ean_upc_frame.h"
#include "symbologies/ean_upc/jan13.h"
#include "symbologies/ean_upc/register.h"
#include "barcode_panel/live_barcode.h"

namespace {

void noText(const char*) {}
void noUpdate(ai_int32, ai_int32) {}
AIBoolean noCancel() { return false; }
void noClose() {}

void setUp(QuoxGlobals& globals, AIUserSuite& user) {
  registerDocumentSuites();
  user.MessageAlert = noText;
  user.ErrorAlert = noText;
  user.SetProgressText = noText;
  user.UpdateProgress = noUpdate;
  user.Cancel = noCancel;
  user.CloseProgress = noClose;
  sAIUser = &user;
  g = &globals;
  quox::ean_upc::registerEanUpcSymbologies();
  quox::registerMergeEngine();
}

std::string makeData(int records) {
  const std::string path = (std::filesystem::temp_directory_path() / "quox_merge_layout_bench.txt").string();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  for (int r = 1; r <= records + 1; ++r) std::fprintf(f, "Name %d\tCompany %d\tCity %d\t4912345%05d\n", r, r, r, r);
  std::fclose(f);
  return path;
}

AIArtHandle text(const char* s, double x, double y, const char* tag) {
  AIArtHandle t = nullptr;
  sAITextFrame->NewPointText(kPlaceAboveAll, nullptr, kHorizontalTextOrientation, {x, y}, &t);
  ATE::ITextRange r;
  sAITextFrame->GetATETextRange(t, &r);
  r.InsertAfter(ai::UnicodeString::FromUTF8(s).as_UTF16());
  sAITag->SetTag(t, "ZLM_kvrpd_Assign_L", kTagString, tag);
  sAIArt->SetArtUserAttr(t, kArtSelected, kArtSelected);
  return t;
}

void makeTemplate() {
  quox::host::closeAllDocuments();
  quox::host::newDocument("bench", kDocCMYKColor, 2400, 2400);
  text("Name", 20, 2380, "1");
  text("Company", 20, 2365, "2");
  text("City", 20, 2350, "3");
  quox::_Params_EANUPC_ r;
  quox::ean_upc::setFactoryValuesEanUpc(quox::ean_upc::kJAN13Info, &r);
  r.text_f = 0;
  const quox::SymbologyKind* jan = quox::symbologyByCode(0);
  const quox::MadeCode code = jan->ops.makeupCode(&r);
  AIRealMatrix m;
  m.tx = 20, m.ty = 2340;
  g->replaceBCArt = nullptr;
  g->paramsSlots[0] = &r;  // new barcodes are tagged from the kind's panel record
  quox::genBarcodeInArea(quox::pageArtArea(), *jan, jan->symbologyCode, &r, code, m, 0);
  g->paramsSlots[0] = nullptr;
  sAITag->SetTag(g->replaceBCArt, "ZLM_kvrpd_Assign_L", kTagString, "4");
  sAIArt->SetArtUserAttr(g->replaceBCArt, kArtSelected, kArtSelected);
}

void BM_OnePageRun(benchmark::State& state) {
  QuoxGlobals globals;
  AIUserSuite user{};
  setUp(globals, user);
  const int cells = int(state.range(0));
  quox::resetMergeState_Lay(globals);
  globals.dataFileEncoding = 1;
  globals.separator = quox::kSeparatorTab;
  quox::setDataFilePath(globals, makeData(cells));
  quox::_Params_Lay_ lay;
  quox::setFactoryDefaults_Lay(lay);
  lay.hrzUSize = 150, lay.vrtUSize = 110;
  lay.hrzCount = 10, lay.vrtCount = int16_t(cells / 10);
  lay.hrzGap = lay.vrtGap = 10;
  lay.hrzSpan = 10 * 160 - 10;
  lay.vrtSpan = lay.vrtCount * 120 - 10;
  for (auto _ : state) {
    state.PauseTiming();
    makeTemplate();
    globals.startRecNum = 1;
    state.ResumeTiming();
    if (quox::generateObject_Lay(lay, false) != kNoErr || globals.startRecNum != cells + 1) {
      state.SkipWithError("the run did not fill the page");
      break;
    }
  }
  state.SetComplexityN(cells);
  quox::host::closeAllDocuments();
  g = nullptr;
}
BENCHMARK(BM_OnePageRun)->Arg(10)->Arg(20)->Arg(50)->Arg(100)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

}  // namespace
