// Merge runs of 1,000 to 10,000 records, 20 cells a page (three texts and a JAN-13 a
// cell): pages on added artboards, a batch of one file per page, and a scattered page
// whose objects each take their own record; and the run on added artboards written out
// as the host's SVG and as a PDF of a page per artboard. Each should grow linearly with
// the records. The SVG such a run writes is read back, its time and memory beside the
// run's that wrote it.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "foundation/art_builder.h"
#include "foundation/quox_globals.h"
#include "foundation/symbology_table.h"
#include "host/io/document_file.h"
#include "host/io/render.h"
#include "host/model/document.h"
#include "host/sdk/AIDocument.h"
#include "host/sdk/AITag.h"
#include "host/sdk/AIText.h"
#include "host/sdk/AIUser.h"
#include "host/sdk/DocumentSuites.h"
#include "merge/engine/artboard_run.h"
#include "merge/engine/assign_tags.h"
#include "merge/engine/batch_run.h"
#include "merge/engine/scattered_run.h"
#include "merge/engine/template_art.h"
#include "symbologies/ean_upc/ean_upc_frame.h"
#include "symbologies/ean_upc/jan13.h"
#include "symbologies/ean_upc/register.h"
#include "barcode_panel/live_barcode.h"

namespace {

namespace fs = std::filesystem;

void noText(const char*) {}
void noUpdate(ai_int32, ai_int32) {}
AIBoolean noCancel() { return false; }
AIBoolean yes(const char*) { return false; }  // the canvas question: fill what fits
AIBoolean ok(const char*, AIBoolean, const char*) { return true; }
void noClose() {}

void setUp(QuoxGlobals& globals, AIUserSuite& user) {
  registerDocumentSuites();
  user.MessageAlert = noText;
  user.ErrorAlert = noText;
  user.SetProgressText = noText;
  user.UpdateProgress = noUpdate;
  user.Cancel = noCancel;
  user.CloseProgress = noClose;
  user.YesNoAlert = yes;
  user.OKAlert = ok;
  sAIUser = &user;
  g = &globals;
  quox::ean_upc::registerEanUpcSymbologies();
  quox::registerMergeEngine();
  quox::resetMergeState_Lay(globals);
  globals.dataFileEncoding = 1;
  globals.separator = quox::kSeparatorTab;
}

fs::path scratch() {
  const fs::path dir = fs::temp_directory_path() / "quox_merge_pages_bench";
  fs::create_directories(dir);
  return dir;
}

std::string makeData(int records) {
  const std::string path = (scratch() / "data.txt").string();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  for (int r = 1; r <= records; ++r)
    std::fprintf(f, "Name %d\tCompany %d\tCity %d\t4912345%05d%s", r, r, r, r % 100000, r < records ? "\n" : "");
  std::fclose(f);
  return path;
}

AIArtHandle text(const char* s, double x, double y, const char* key, const char* tag) {
  AIArtHandle t = nullptr;
  sAITextFrame->NewPointText(kPlaceAboveAll, nullptr, kHorizontalTextOrientation, {x, y}, &t);
  ATE::ITextRange r;
  sAITextFrame->GetATETextRange(t, &r);
  r.InsertAfter(ai::UnicodeString::FromUTF8(s).as_UTF16());
  sAITag->SetTag(t, key, kTagString, tag);
  sAIArt->SetArtUserAttr(t, kArtSelected, kArtSelected);
  return t;
}

// A 5 x 4 page of 40 x 36-point cells on a 200 x 144-point artboard.
void makeTemplate() {
  quox::host::closeAllDocuments();
  quox::host::Document* d = quox::host::newDocument("bench", kDocCMYKColor, 200, 144);
  d->filePath = (scratch() / "bench.svg").string();
  d->format = quox::host::FileFormat::Svg;
  text("Name", 2, 140, quox::kAssignTagKey_L, "1");
  text("Company", 2, 134, quox::kAssignTagKey_L, "2");
  text("City", 2, 128, quox::kAssignTagKey_L, "3");
  quox::_Params_EANUPC_ r;
  quox::ean_upc::setFactoryValuesEanUpc(quox::ean_upc::kJAN13Info, &r);
  r.text_f = 0;
  r.scale = 0.8;
  const quox::SymbologyKind* jan = quox::symbologyByCode(0);
  const quox::MadeCode code = jan->ops.makeupCode(&r);
  AIRealMatrix m;
  m.tx = 2, m.ty = 124;
  g->replaceBCArt = nullptr;
  g->paramsSlots[0] = &r;
  quox::genBarcodeInArea(quox::pageArtArea(), *jan, jan->symbologyCode, &r, code, m, 0);
  g->paramsSlots[0] = nullptr;
  sAITag->SetTag(g->replaceBCArt, quox::kAssignTagKey_L, kTagString, "4");
  sAIArt->SetArtUserAttr(g->replaceBCArt, kArtSelected, kArtSelected);
}

quox::_Params_Lay_ page() {
  quox::_Params_Lay_ lay;
  quox::setFactoryDefaults_Lay(lay);
  lay.hrzUSize = 40, lay.vrtUSize = 36;
  lay.hrzCount = 5, lay.vrtCount = 4;
  lay.hrzSpan = 200, lay.vrtSpan = 144;
  lay.maxPageCount = 1;
  return lay;
}

template <class Run>
void pages(benchmark::State& state, Run run) {
  QuoxGlobals globals;
  AIUserSuite user{};
  setUp(globals, user);
  const int records = int(state.range(0));
  quox::setDataFilePath(globals, makeData(records));
  quox::_Params_Lay_ lay = page();
  for (auto _ : state) {
    state.PauseTiming();
    makeTemplate();
    globals.startRecNum = 1;
    quox::_BatchData_ data;
    quox::getBatchInfo_Lay(&lay, &data, false);
    state.ResumeTiming();
    const ASErr err = run(lay, data);
    if ((err && err != quox::kDataEndErr) || globals.startRecNum != records + 1) {
      state.SkipWithError("the run did not place every record");
      break;
    }
  }
  state.SetComplexityN(records);
  quox::host::closeAllDocuments();
  fs::remove_all(scratch());
  g = nullptr;
}

void BM_AddedArtboards(benchmark::State& state) {
  pages(state, [](quox::_Params_Lay_& lay, quox::_BatchData_& data) {
    data.extendMaxArtbordCount_f = 1;
    return quox::generateObject_addingArtboard(&lay, &data, false);
  });
}
BENCHMARK(BM_AddedArtboards)->RangeMultiplier(10)->Range(1000, 10000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

void BM_BatchFilePerPage(benchmark::State& state) {
  pages(state, [](quox::_Params_Lay_& lay, quox::_BatchData_& data) {
    data.templatePath = (scratch() / "bench.svg").string();
    data.outputFolder = (scratch() / "out").string();
    fs::remove_all(data.outputFolder);
    fs::create_directories(data.outputFolder);
    return quox::generateObject_addingFiles(&lay, &data, nullptr);
  });
}
BENCHMARK(BM_BatchFilePerPage)->RangeMultiplier(10)->Range(1000, 10000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

// The run on added artboards and the document it leaves written out as `quox merge -o FILE`
// encodes it, without the disk: the host's SVG streamed (into /dev/null), a PDF of a page
// per artboard (into memory), or a PNG a page at the merge's 300 dpi (each into memory in
// turn). `export_ms` is the writing alone. The PDF should cost at most twice the SVG; the
// PNG pages should grow linearly with the pages, 10,000 records within 3x the PDF.
enum class Written { Svg, Pdf, PngPages };

void writtenAs(benchmark::State& state, Written as) {
  double exportSeconds = 0;
  std::string bytes;
  size_t pngBytes = 0;
  pages(state, [&](quox::_Params_Lay_& lay, quox::_BatchData_& data) {
    data.extendMaxArtbordCount_f = 1;
    const ASErr err = quox::generateObject_addingArtboard(&lay, &data, false);
    const quox::host::Document& doc = *quox::host::currentDocument();
    const auto start = std::chrono::steady_clock::now();
    std::string message;
    if (as == Written::Pdf) {
      quox::host::encodePdf(doc, quox::host::RenderOptions{}, bytes, &message);
    } else if (as == Written::PngPages) {
      quox::host::RenderOptions opt;
      opt.dpi = 300;
      pngBytes = 0;
      const ASErr written = quox::host::encodePngPages(
          doc, opt,
          [&](size_t, const std::string& page, std::string*) {
            pngBytes += page.size();
            return ASErr(kNoErr);
          },
          &message);
      bytes = written || pngBytes == 0 ? "" : "png";
    } else {
      std::FILE* sink = std::fopen("/dev/null", "w");
      bytes = quox::host::writeDocumentSvg(doc, sink) ? "svg" : "";
      std::fclose(sink);
    }
    exportSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (bytes.empty()) state.SkipWithError("nothing was written");
    return err;
  });
  state.counters["export_ms"] = benchmark::Counter(exportSeconds * 1000, benchmark::Counter::kAvgIterations);
  if (as == Written::Pdf) state.counters["bytes"] = double(bytes.size());
  if (as == Written::PngPages) state.counters["bytes"] = double(pngBytes);
}

void BM_AddedArtboardsToSvg(benchmark::State& state) { writtenAs(state, Written::Svg); }
void BM_AddedArtboardsToPdf(benchmark::State& state) { writtenAs(state, Written::Pdf); }
void BM_AddedArtboardsToPngPages(benchmark::State& state) { writtenAs(state, Written::PngPages); }
BENCHMARK(BM_AddedArtboardsToSvg)->Arg(500)->Arg(2000)->Arg(10000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddedArtboardsToPdf)->Arg(500)->Arg(2000)->Arg(10000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddedArtboardsToPngPages)->Arg(500)->Arg(2000)->Arg(10000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

// What a piece of work cost in a process of its own: wall time and the peak resident
// memory it added to what the process held when it started.
struct ProcessCost {
  double seconds = -1;
  double peakMiB = 0;
  bool ok = false;
};

long residentKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

// A child starts with its parent's resident pages counted as its own; the peak counts
// from there. The work's time is measured in the child and handed back through a pipe.
ProcessCost inChild(const std::function<bool()>& work) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return {};
  const long before = residentKiB();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipeEnds[0]);
    const auto start = std::chrono::steady_clock::now();
    double seconds = work() ? std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() : -1;
    const bool told = ::write(pipeEnds[1], &seconds, sizeof seconds) == ssize_t(sizeof seconds);
    ::_exit(told && seconds >= 0 ? 0 : 1);  // the document is left to the exit, as quox leaves it
  }
  ::close(pipeEnds[1]);
  ProcessCost cost;
  if (::read(pipeEnds[0], &cost.seconds, sizeof cost.seconds) != ssize_t(sizeof cost.seconds)) cost.seconds = -1;
  ::close(pipeEnds[0]);
  int status = 0;
  struct rusage usage {};
  if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid) return {};
  cost.peakMiB = double(usage.ru_maxrss - before) / 1024;
  cost.ok = cost.seconds >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return cost;
}

// The run on added artboards written as the host's SVG file (as `quox merge -o x.svg`),
// then that file read back (as `quox render` and `quox run`'s open read it), each in a
// process of its own. Reading should cost at most twice the run that wrote it, in time
// and in memory (`read_over_write_time`, `read_over_write_memory`).
void BM_SvgWrittenThenRead(benchmark::State& state) {
  QuoxGlobals globals;
  AIUserSuite user{};
  setUp(globals, user);
  const int records = int(state.range(0));
  quox::setDataFilePath(globals, makeData(records));
  quox::_Params_Lay_ lay = page();
  const std::string file = (scratch() / "written.svg").string();
  ProcessCost written, read;
  for (auto _ : state) {
    written = inChild([&] {
      makeTemplate();
      globals.startRecNum = 1;
      quox::_BatchData_ data;
      quox::getBatchInfo_Lay(&lay, &data, false);
      data.extendMaxArtbordCount_f = 1;
      const ASErr err = quox::generateObject_addingArtboard(&lay, &data, false);
      std::string message;
      return (!err || err == quox::kDataEndErr) && globals.startRecNum == records + 1 &&
             quox::host::writeDocumentFile(*quox::host::currentDocument(), file, &message) == kNoErr;
    });
    read = inChild([&] {
      std::unique_ptr<quox::host::Document> doc;
      std::string message;
      return quox::host::readDocumentFile(file, &doc, &message) == kNoErr && doc->artboards.size() == size_t(records / 20);
    });
    if (!written.ok || !read.ok) {
      state.SkipWithError("the document was not written or not read back");
      break;
    }
  }
  state.counters["write_s"] = written.seconds;
  state.counters["read_s"] = read.seconds;
  state.counters["write_MiB"] = written.peakMiB;
  state.counters["read_MiB"] = read.peakMiB;
  state.counters["file_MiB"] = double(fs::file_size(file)) / (1 << 20);
  state.counters["read_over_write_time"] = read.seconds / written.seconds;
  state.counters["read_over_write_memory"] = read.peakMiB / written.peakMiB;
  quox::host::closeAllDocuments();
  fs::remove_all(scratch());
  g = nullptr;
}
BENCHMARK(BM_SvgWrittenThenRead)->Arg(2000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

// One text object per record, each assigned its own record's first field.
void BM_ScatteredPage(benchmark::State& state) {
  QuoxGlobals globals;
  AIUserSuite user{};
  setUp(globals, user);
  const int records = int(state.range(0));
  quox::setDataFilePath(globals, makeData(records));
  for (auto _ : state) {
    state.PauseTiming();
    quox::host::closeAllDocuments();
    quox::host::newDocument("bench", kDocCMYKColor, 2000, 2000);
    for (int r = 1; r <= records; ++r) {
      const std::string value = std::to_string(r) + "-1";
      text("x", 10 + (r % 50) * 39, 1990 - (r / 50) * 9.5, quox::kAssignTagKey_P, value.c_str());
    }
    quox::FillReport report;
    state.ResumeTiming();
    if (quox::generateObject_Page(&report) != kNoErr || report.filled != records) {
      state.SkipWithError("the run did not fill every object");
      break;
    }
  }
  state.SetComplexityN(records);
  quox::host::closeAllDocuments();
  fs::remove_all(scratch());
  g = nullptr;
}
BENCHMARK(BM_ScatteredPage)->RangeMultiplier(10)->Range(1000, 10000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

}  // namespace
