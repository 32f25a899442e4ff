// A record-layout run of 10,000 records (three texts and a JAN-13 a cell, 20 cells a
// page, on added artboards) made two ways in the same program on the same template
// and data: through the record-layout page as `quox merge` makes it (the mode's menu
// command, the arrangement typed, the data file chosen, the run button, the adding-
// artboards dialog's OK pressed by the driver), and by the engine alone. The page
// must add no work per record, so the two should stay within a few per cent.
// Compare them with bench/merge_panel_compare.sh, which runs each case in a process of
// its own: in one process the case that runs second takes its memory from the heap the
// first one left, and ran some 2 % faster for it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <sys/resource.h>

#include "cli/merge_modes.h"
#include "cli/merge_panel_layout.h"
#include "cli/quox_plugin.h"
#include "host/app/host.h"
#include "host/io/document_file.h"
#include "host/model/document.h"
#include "host/ui/responder.h"
#include "merge/engine/engine_records.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

namespace {

namespace fs = std::filesystem;
using quox::cli::MergeArgs;
using quox::cli::MergeOutcome;

fs::path scratch() {
  const fs::path dir = fs::temp_directory_path() / "quox_merge_panel_bench";
  fs::create_directories(dir);
  return dir;
}

// Records of a name, a company and a valid JAN-13 (with its check digit).
std::string makeData(int records) {
  const std::string path = (scratch() / "data.tsv").string();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  for (int r = 1; r <= records; ++r) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "49123%07d", r);
    int sum = 0;
    for (int i = 0; i < 12; ++i) sum += (digits[i] - '0') * (i % 2 ? 3 : 1);
    std::fprintf(f, "Name %d\tCompany %d\t%s%d\tG%s", r, r, digits, (10 - sum % 10) % 10, r < records ? "\n" : "");
  }
  std::fclose(f);
  return path;
}

// The options of `quox merge label_template.svg --artboards --columns 4 --rows 5
// --cell-width 40 --cell-height 28 --quiet --skip-bad` (bench/merge_process.sh).
MergeArgs runOptions(const std::string& data) {
  MergeArgs a;
  a.templatePath = std::string(QUOX_SOURCE_DIR) + "/tests/data/merge/label_template.svg";
  a.dataPath = data;
  a.artboards = true;
  a.columns = 4, a.rows = 5;
  a.cellWidth = 40, a.cellHeight = 28;
  a.quiet = true, a.skipBad = true;
  return a;
}

// A fresh host with the plug-in and the template open, as each `quox merge` starts.
std::unique_ptr<quox::host::Host> startHost(const MergeArgs& a, ui::QueuedResponder& responder) {
  quox::host::closeAllDocuments();
  quox::host::HostOptions o;
  o.homeFolder = (scratch() / "home").string();
  o.configHome = (scratch() / "config").string();
  o.pluginFolder = std::string(QUOX_SOURCE_DIR) + "/resources";
  fs::create_directories(o.homeFolder);
  auto host = std::make_unique<quox::host::Host>(o);
  ui::setResponder(&responder);  // a host takes its responder away when it goes
  if (host->load(quox::cli::pluginEntry())) return nullptr;
  std::string message;
  const ASErr opened = host->runEvent([&] {
    quox::host::Document* d = nullptr;
    return quox::host::openDocument(a.templatePath, &d, &message);
  });
  return opened ? nullptr : std::move(host);
}

void stopHost(std::unique_ptr<quox::host::Host>& host) {
  if (host) host->shutdown();
  host.reset();
  quox::host::closeAllDocuments();
}

template <class Run>
void layoutRun(benchmark::State& state, Run run) {
  const int records = int(state.range(0));
  const MergeArgs a = runOptions(makeData(records));
  ui::QueuedResponder responder;
  // One run first, untimed: the first run of a size in a process grows the heap (and
  // builds the font list in a fresh home), which the runs after it do not pay again.
  if (auto host = startHost(a, responder)) {
    MergeOutcome out;
    run(*host, responder, a, out);
    stopHost(host);
  }
  // Page faults and preemptions of the timed runs: a case that faults more is paying for
  // fresh memory, one preempted more shared its core.
  double faults = 0, switches = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto host = startHost(a, responder);
    if (!host) {
      state.SkipWithError("the plug-in or the template did not open");
      break;
    }
    MergeOutcome out;
    state.ResumeTiming();
    // Under `valgrind --tool=callgrind --collect-atstart=no` only the timed runs count.
    rusage r0{}, r1{};
    getrusage(RUSAGE_SELF, &r0);
    CALLGRIND_TOGGLE_COLLECT;
    run(*host, responder, a, out);
    CALLGRIND_TOGGLE_COLLECT;
    getrusage(RUSAGE_SELF, &r1);
    faults += double(r1.ru_minflt - r0.ru_minflt + r1.ru_majflt - r0.ru_majflt);
    switches += double(r1.ru_nivcsw - r0.ru_nivcsw);
    state.PauseTiming();
    stopHost(host);
    state.ResumeTiming();
    if ((out.status && out.status != quox::kDataEndErr) || out.records != records) {
      const std::string why = "the run placed " + std::to_string(out.records) + " records: " + out.why;
      state.SkipWithError(why.c_str());
      break;
    }
  }
  state.counters["faults"] = benchmark::Counter(faults, benchmark::Counter::kAvgIterations);
  state.counters["preempted"] = benchmark::Counter(switches, benchmark::Counter::kAvgIterations);
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  state.counters["peakMB"] = double(r.ru_maxrss) / 1024;
  ui::setResponder(nullptr);
  fs::remove_all(scratch());
}

// Through the record-layout page: GoKumihan behind the page's adding-artboards button.
void BM_PageAddedArtboards(benchmark::State& state) {
  layoutRun(state, [](quox::host::Host& host, ui::QueuedResponder& responder, const MergeArgs& a, MergeOutcome& out) {
    quox::cli::runLayoutThroughPanel(host, responder, a, out);
  });
}
BENCHMARK(BM_PageAddedArtboards)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The engine alone, as `quox merge` ran record layouts before the page.
void BM_EngineAddedArtboards(benchmark::State& state) {
  layoutRun(state, [](quox::host::Host& host, ui::QueuedResponder&, const MergeArgs& a, MergeOutcome& out) {
    host.runEvent([&] {
      quox::cli::runMergeForm(a, out);
      return kNoErr;
    });
  });
}
BENCHMARK(BM_EngineAddedArtboards)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
