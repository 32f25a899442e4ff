// `quox merge TEMPLATE --data FILE ...` runs a data-merge mode on a template
// document: one page or one record, pages on added artboards, a batch of files or a
// print run, serial numbers, scattered records or a free import. The template's
// objects are selected, the data file's encoding and separator detected, and the
// data-merge engine fills the cells of the arrangement (the document's outline
// guide, the options, or the template objects' bounds) with records.
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <new>
#include <sstream>
#include <vector>

#include "cli/command_registry.h"
#include "cli/merge_host.h"
#include "cli/merge_modes.h"
#include "cli/merge_panel_layout.h"
#include "cli/merge_panel_modes.h"
#include "cli/merge_output.h"
#include "cli/merge_panel_fit.h"
#include "cli/output_format.h"
#include "cli/quox_cli.h"
#include "cli/quox_plugin.h"
#include "merge/engine/batch_run.h"
#include "merge/engine/data_file.h"
#include "merge/engine/engine_records.h"
#include "merge/engine/page_run.h"
#include "host/app/host.h"
#include "host/io/document_file.h"
#include "host/io/render.h"
#include "host/io/safe_write.h"
#include "host/io/signal_cleanup.h"
#include "host/model/document.h"
#include "host/sdk/AITextLimits.h"
#include "host/sdk/DocumentSuites.h"
#include "host/ui/driver.h"
#include "merge/engine/template_art.h"
#include "shell/error_report.h"

namespace quox::cli {
namespace {

constexpr char kMergeHelp[] = R"(Fill a template document from a data file (or serial numbers).

How a template marks its fields: an object of the template carries the string tag
"ZLM_kvrpd_Assign_L" whose value is the field number it takes (1 is the first
column of a record). In the host's SVG documents a tag is a child element of the
object: <q:tag name="ZLM_kvrpd_Assign_L" type="string" value="2"/>. A text gets the
field's text, a placed image the image file the field names, a barcode group its
data. "<HD>2" makes field 2 a heading (a changed value starts a new page), "<N1>"
a page number, "2*" keeps an empty text; a text whose whole text is "=IMAGE" is
replaced by the image the field names. Serial templates tag "ZLM_kvrpd_Assign_S"
= "<SN>" (step in "ZLM_kvrpd_Assign_Delta"); scattered templates tag
"ZLM_kvrpd_Assign_P" = "RECORD-FIELD" (e.g. "12-3"). See examples/.

Cells default to the template objects' bounds (the document's outline guide, or
--cell-width/--cell-height, replace them). Records run from --start to the end of
the data (or --stop); reaching the end of the data is the normal end.
Cells lie to the right of and below the template; PDF and PNG pages, and SVG
viewers (the SVG's view spans the artboards), show the artboards only, so cells
wholly outside it are refused (see the README for labels on an A4 sheet from a
template whose artboard is one label).
A page holds at most 10000 cells (columns x rows, times the blocks of a two-level
arrangement); a larger arrangement, from the options or the document's guide, is
refused before anything is made.
--serial --count takes 1 to 10000000 copies, the cells of 1000 artboards of 10000
cells; the serial numbers are made as the run places them.
--data - reads standard input up to 256 MiB (268435456 bytes) and refuses more;
a larger data file is given by its name.
Exit codes: 0 done, 1 refused or not written, 2 usage, 130 interrupted.)";

// Answers the canvas question by --fill-available; other questions take the defaults.
class MergeResponder : public ui::QueuedResponder {
 public:
  bool fillAvailable = false;
  ui::AlertAnswer answerAlert(const ui::Alert& alert) override {
    if (alert.text == kCanvasQuestion) return {fillAvailable ? ui::Answer::No : ui::Answer::Yes, false};
    return QueuedResponder::answerAlert(alert);
  }
};

volatile std::sig_atomic_t gInterrupted = 0;
// Set while the output is written: the run can no longer stop between records, so an
// interrupt then ends the program through the handler from before the run, which
// removes the hidden partial output; the old file stays whole.
volatile std::sig_atomic_t gWritingOutput = 0;
void (*gHandlerBeforeRun)(int) = SIG_DFL;
void onInterrupt(int sig) {
  if (!gWritingOutput) {
    gInterrupted = 1;
    return;
  }
  std::signal(sig, gHandlerBeforeRun);
  ::raise(sig);  // delivered to that handler once this one returns
}

// The most `--data -` takes from standard input: a data file of this size holds far
// more records than a run places, and input that goes on without end (a device, a
// pipe that never closes) must not fill the disk. A larger file is given by its name.
constexpr std::streamsize kMaxStdinDataBytes = std::streamsize(256) << 20;

// Reads standard input into a private file for `--data -`, in a private folder: its
// path, or "" with the reason in `why`. Both are removed when the run ends, however
// it ends.
std::string stdinToFile(host::TemporaryPath& dir, host::TemporaryPath& file, std::string& why) {
  if (!host::makeTemporaryFolder("quox-data", dir)) {
    why = "standard input could not be read: no private folder could be made in the temporary folder";
    return std::string();
  }
  file.adopt(dir.path() + "/stdin.txt", false);
  std::ofstream out(file.path(), std::ios::binary);
  std::streambuf* in = std::cin.rdbuf();
  std::vector<char> chunk(size_t(1) << 20);
  std::streamsize total = 0;
  for (std::streamsize n; out && (n = in->sgetn(chunk.data(), std::streamsize(chunk.size()))) > 0;) {
    total += n;
    if (total > kMaxStdinDataBytes) {
      why = "standard input holds more than " + std::to_string(kMaxStdinDataBytes) +
            " bytes, the most --data - reads: give a larger data file by its name";
      break;
    }
    out.write(chunk.data(), n);
  }
  out.close();
  if (why.empty() && !out) why = "standard input could not be copied into the temporary folder (is the disk full?)";
  if (why.empty()) return file.path();
  file.reset();
  dir.reset();
  return std::string();
}

// Shows the progress of long runs in tenths.
void watchProgress(host::Host& host, const MergeArgs& a) {
  host.onProgress = [&a, last = -1](const host::ProgressState& p) mutable {
    if (a.quiet || !p.open || p.maximum <= 0 || (!a.progress && p.maximum <= 1000)) return;
    const int tenth = int(std::min<long>(10, p.value * 10 / p.maximum));
    if (tenth == last) return;
    last = tenth;
    std::cerr << "quox merge: " << tenth * 10 << "%\n";
  };
}

// Shows how far the checks before a run have read a large data file, in tenths of each
// of their passes: a file of gigabytes takes minutes, which would look like a hang.
void watchDataScan(const MergeArgs& a) {
  constexpr int64_t kLongScan = int64_t(64) << 20;
  constexpr int64_t kLongScanWithProgress = int64_t(1) << 20;
  setDataScanWatcher([&a](const std::string& path, int64_t done, int64_t size) {
    if (a.quiet || size < (a.progress ? kLongScanWithProgress : kLongScan)) return;
    std::cerr << "quox merge: checking " << path << ": " << std::min<int64_t>(10, done * 10 / size) * 10 << "%\n";
  });
}

// Shows how far the writing of a document of many pages is, in tenths, where the
// run's progress shows.
host::PageProgress writingProgress(const MergeArgs& a) {
  return [&a, last = -1](size_t done, size_t total) mutable {
    if (a.quiet || total < 2 || (!a.progress && total < 100)) return;
    const int tenth = int(done * 10 / total);
    if (tenth == last) return;
    last = tenth;
    std::cerr << "quox merge: writing " << a.output << ": " << tenth * 10 << "%\n";
  };
}

// Inputs are regular files, and no output is one of them (compared as files, so
// another name of the same file is caught too).
std::string checkPaths(const MergeArgs& a) {
  std::string why;
  if (!host::checkInputFile(a.templatePath, &why)) return "cannot open " + why;
  if (!a.dataPath.empty() && a.dataPath != "-" && !host::checkInputFile(a.dataPath, &why))
    return zlm::error_line(kDataOpenErr) + "\nquox merge: cannot read the data file " + why;
  for (const std::string& out : {a.output, a.printFile}) {
    if (out.empty()) continue;
    if (host::isSameFile(out, a.templatePath))
      return "the output " + out + " is the template document: choose another file";
    if (a.dataPath != "-" && host::isSameFile(out, a.dataPath))
      return "the output " + out + " is the data file: choose another file";
  }
  if (!a.serialFile.empty() &&
      (host::isSameFile(a.serialFile, a.templatePath) || host::isSameFile(a.serialFile, a.output) ||
       (a.dataPath != "-" && host::isSameFile(a.serialFile, a.dataPath))))
    return a.serialFile + " is the template, the data file or the output: choose another file";
  return "";
}

// Why a run that met the memory it may use stopped, and what was kept.
std::string memoryStopLine(const MergeArgs& a, ASErr run, int64_t nextRecord) {
  std::string line = run == kMemoryStopErr
                         ? "the run stopped at record " + std::to_string(nextRecord) +
                               ": another page would pass the memory this process may use"
                         : "memory ran out during the run";
  line += a.batchDir.empty() ? "; nothing of the run was written" : "; the files finished before are kept";
  return line + ": --max-pages limits the pages, --batch writes them into files one at a time";
}

// Checks the options and the files they name before anything starts: "" when they
// are fine, else the message and its exit code.
std::string checkMergeOptions(const MergeArgs& a, const LayoutPanelArgs& p, int& code) {
  const bool panelForm = isLayoutPanelForm(p);
  code = 2;
  if (std::string why = checkLayoutPanelForm(a, p); !why.empty()) return why;
  if (panelForm && isModeAssignment(a))
    return "choose --assign (record layout) or --assign-serial, --assign-record, --unassign";
  if (std::string why = panelForm             ? std::string()
                        : isModeAssignment(a) ? checkModeAssignment(a)
                                              : checkRunForm(a);
      !why.empty())
    return why;
  code = 1;
  return checkPaths(a);
}

// The run the options ask for, on the open template; a host status or the outcome's.
ASErr runMergeEvent(host::Host& host, MergeResponder& responder, const MergeArgs& a, const LayoutPanelArgs& p,
                    MergeOutcome& outcome) {
  ASErr err = kNoErr;
  try {
    if (isLayoutPanelForm(p))
      runLayoutPanelForm(host, responder, a, p, outcome, std::cout);
    else if (runsThroughLayoutPanel(a) && !isModeAssignment(a))
      runLayoutThroughPanel(host, responder, a, outcome);
    else
      err = host.runEvent([&] {
        if (isModeAssignment(a))
          runModeAssignment(a, outcome);
        else
          runMergeForm(a, outcome);
        return kNoErr;
      });
  } catch (const std::bad_alloc&) {
    err = kOutOfMemoryErr;
  }
  return err ? err : outcome.status;
}

// The failure a run's status tells, printed: the exit code (0 when the run succeeded).
int reportRun(const MergeArgs& a, ASErr run, const MergeOutcome& outcome, bool& memoryOut) {
  if (gInterrupted || run == kStopErr) {
    const bool batch = !a.batchDir.empty();
    const int code = fail(std::string(gInterrupted ? "interrupted" : "stopped") +
                              (batch ? "; the files finished before are kept" : "; nothing of the run was written"),
                          gInterrupted ? 130 : 1);
    for (const std::string& f : outcome.files) std::cerr << "quox merge: kept " << f << "\n";
    return code;
  }
  if (run == kDataNoRecordErr)
    return fail("the data file " + a.dataPath + " holds no record (it is empty or has only line ends)");
  if (run == kDataNulErr && !outcome.why.empty()) return fail(outcome.why);
  if (run == kDataNulErr)
    return fail("the data file " + a.dataPath +
                " holds a NUL byte in a field: a text cannot hold one (write <NUL> where a barcode takes control codes)");
  if (run == kMemoryStopErr || run == kOutOfMemoryErr) {
    memoryOut = true;
    const int code = fail(zlm::error_line(run) + "\nquox merge: " + memoryStopLine(a, run, outcome.nextRecord));
    for (const std::string& f : outcome.files) std::cerr << "quox merge: kept " << f << "\n";
    return code;
  }
  if (run == kTooManyCellsErr || run == kDataMixedEncodingErr || run == kObjectChoiceErr) return fail(outcome.why);
  if (run == kCantWriteFileErr && !a.printFile.empty())
    return fail("writing " + a.printFile + " failed: the print jobs could not be written (is the disk full?)");
  if (run == kTextTooLongErr)
    return fail("a text of the run would hold more than " + std::to_string(kMaxStoryCharacters) +
                " characters, the most a text holds");
  if (run && run != kDataEndErr) {
    const int code =
        fail(zlm::error_line(run) + (outcome.why.empty() ? "" : "\nquox merge: " + outcome.why),
             run == kBadParameterErr ? 2 : 1);
    for (const std::string& f : outcome.failedFiles) std::cerr << "quox merge: not written: " << f << "\n";
    return code;
  }
  return 0;
}

// The print jobs' PDF kept when the run printed, else dropped; the exit code.
int finishPrintFile(const MergeArgs& a, host::PdfJobFile& jobs, const MergeOutcome& outcome, int code) {
  host::setPrintFile(nullptr);
  std::string message;
  if (code || outcome.printJobs == 0) {
    jobs.discard();
  } else if (jobs.close(&message)) {
    // A job file that could not be finished is a failure too, not a run without output.
    code = fail("writing " + a.printFile + " failed" + (message.empty() ? "" : ": " + message));
  }
  return code;
}

// The run's document written to -o (a PNG a page: their names in `pngPages`; images
// the writer left out in `report`, named in `notes`); the exit code.
int writeDocumentOutput(const MergeArgs& a, std::vector<std::string>& pngPages, bool& memoryOut,
                        host::DrawReport& report, std::string& notes) {
  host::Document* d = host::currentDocument();
  std::string& message = notes;
  ASErr w = kNoErr;
  gWritingOutput = 1;
  if (gInterrupted) {
    gWritingOutput = 0;
    return fail("interrupted; nothing of the run was written", 130);
  }
  try {
    w = writeMergeOutput(*d, a.output, a.dpi, message, writingProgress(a),
                         host::fileFormatOf(a.output) == "png" ? &pngPages : nullptr,
                         a.overwrite ? host::WriteMode::ReplaceReadOnly : host::WriteMode::Replace, &report);
  } catch (const std::bad_alloc&) {
    w = kOutOfMemoryErr;
  }
  gWritingOutput = 0;
  if (w) report = {};  // nothing was written to leave an image out of
  memoryOut = w == kOutOfMemoryErr;
  if (memoryOut)
    return fail(zlm::error_line(kOutOfMemoryErr) + "\nquox merge: memory ran out while writing " + a.output +
                "; nothing was written: --max-pages limits the pages, --batch writes them into files one at a time");
  if (w)
    return w == kStopErr ? fail("interrupted; nothing of the run was written", 130)
                         : fail(writeFailureLine(a.output, w, message));
  return 0;
}

// The closing line and its notes; the exit code (records skipped fail the run
// unless --skip-bad).
int printSummary(const MergeArgs& a, const MergeOutcome& outcome, const std::vector<std::string>& pngPages) {
  std::cerr << (isModeAssignment(a) ? modeAssignmentSummary(a, outcome) : summaryLine(a, outcome)) << "\n";
  for (const std::string& note : outcome.imageNotes) std::cerr << "quox merge: " << note << "\n";
  for (const std::string& note : outcome.notes) std::cerr << "quox merge: " << note << "\n";
  // A PNG holds one page: each page went into its own file.
  if (pngPages.size() > 1) {
    std::cerr << "quox merge: " << pngPages.size() << " PNG files written, one a page:";
    for (const std::string& f : pngPages) std::cerr << " " << f;
    std::cerr << "\n";
  }
  const bool skipped = outcome.barcodesRefused > 0 || outcome.imagesMissing > 0 || outcome.fieldsBad > 0;
  if (skipped && !a.skipBad) return fail("records were skipped (--skip-bad accepts that)");
  return 0;
}

// Print jobs go into one PDF, through the safe writer: it takes the print file's
// name only when the run ends with jobs printed. 0, or the exit code when it cannot
// be opened.
int openPrintFile(const MergeArgs& a, host::PdfJobFile& jobs) {
  std::string message;
  if (jobs.open(a.printFile, &message)) return fail(message.empty() ? "cannot write " + a.printFile : message);
  host::setPrintFile(&jobs);
  return 0;
}

// The template opened on the host, the run, its print file, document and closing
// line; the exit code.
int runOnHost(host::Host& host, MergeResponder& responder, const MergeArgs& a, const LayoutPanelArgs& p,
              bool& memoryOut) {
  if (const std::string started = startMergeHost(host, a.templatePath); !started.empty()) return fail(started);
  host::PdfJobFile jobs;
  if (!a.printFile.empty())
    if (const int code = openPrintFile(a, jobs)) return code;
  MergeOutcome outcome;
  int code = reportRun(a, runMergeEvent(host, responder, a, p, outcome), outcome, memoryOut);
  if (!a.printFile.empty()) code = finishPrintFile(a, jobs, outcome, code);
  std::vector<std::string> pngPages;
  host::DrawReport leftOut;
  std::string writerNotes;
  if (!code && outcome.writeDocument && !a.output.empty())
    code = writeDocumentOutput(a, pngPages, memoryOut, leftOut, writerNotes);
  if (!code && !(isLayoutPanelForm(p) && outcome.summary.empty())) code = printSummary(a, outcome, pngPages);
  // The file is written but shows fewer images than the template: they are named after
  // the closing line, and the run fails whatever else it told.
  if (reportImagesLeftOut(a.output, leftOut, writerNotes)) code = std::max(code, 1);
  return code;
}

// The host shut down and its documents freed (or left to the exit when everything is
// written and flushed: a document of ten thousand labels is freed at once there).
void closeHost(std::unique_ptr<host::Host> host, bool memoryOut) {
  // The plug-in's shutdown needs some of the memory the run's document holds.
  if (memoryOut) host::closeAllDocuments();
  host->shutdown();
  if (documentsLeftToExit()) host::leaveAllDocumentsToExit();
  host.reset();
  host::closeAllDocuments();
}

int runMerge(MergeArgs a, const LayoutPanelArgs& p) {
  int checkCode = 0;
  if (std::string why = checkMergeOptions(a, p, checkCode); !why.empty()) return fail(why, checkCode);
  host::TemporaryPath stdinDir, stdinFile;
  if (a.dataPath == "-") {
    std::string why;
    a.dataPath = stdinToFile(stdinDir, stdinFile, why);
    if (a.dataPath.empty()) return fail(why);
  }
  gInterrupted = 0;
  gWritingOutput = 0;
  auto previous = std::signal(SIGINT, onInterrupt);
  gHandlerBeforeRun = previous == SIG_ERR ? SIG_DFL : previous;
  auto host = std::make_unique<host::Host>();
  if (std::string why; !host->checkHomeFolder(&why)) {
    std::signal(SIGINT, previous);
    return fail(why);
  }
  MergeResponder responder;
  responder.fillAvailable = a.fillAvailable;
  responder.progressHandler = [](const std::string&, long, long) { return gInterrupted != 0; };
  ui::setResponder(&responder);
  watchProgress(*host, a);
  watchDataScan(a);
  bool memoryOut = false;
  const int code = runOnHost(*host, responder, a, p, memoryOut);
  setDataScanWatcher(nullptr);
  closeHost(std::move(host), memoryOut);
  ui::setResponder(nullptr);
  std::signal(SIGINT, previous);
  return code;
}

// The cells of a page and what the copies keep.
void addArrangementOptions(CLI::App* cmd, MergeArgs* a) {
  cmd->add_option("--columns", a->columns, "Cells per row, 1 to 1000 (default: the document's guide, else 1)")
      ->check(CLI::Range(1, kMaxColumnsOrRows));
  cmd->add_option("--rows", a->rows, "Cells per column, 1 to 1000")->check(CLI::Range(1, kMaxColumnsOrRows));
  cmd->add_option("--cell-width", a->cellWidth, "Cell width in points (default: the template objects' width)")
      ->check(finiteNumber());
  cmd->add_option("--cell-height", a->cellHeight, "Cell height in points (default: their height)")
      ->check(finiteNumber());
  cmd->add_option("--gap-x", a->gapX, "Horizontal gap between cells in points")->check(finiteNumber());
  cmd->add_option("--gap-y", a->gapY, "Vertical gap between cells in points")->check(finiteNumber());
  cmd->add_option("--order", a->order, "Fill order 0..3: rows, columns, rows mirrored, columns mirrored")
      ->check(CLI::Range(0, 3));
  cmd->add_option("--blocks-x", a->blocksX, "Blocks of cells across a page")->check(CLI::Range(1, 32767));
  cmd->add_option("--blocks-y", a->blocksY, "Blocks of cells down a page")->check(CLI::Range(1, 32767));
  cmd->add_option("--block-gap-x", a->blockGapX, "Horizontal gap between blocks in points")->check(finiteNumber());
  cmd->add_option("--block-gap-y", a->blockGapY, "Vertical gap between blocks in points")->check(finiteNumber());
  cmd->add_option("--block-order", a->blockOrder, "Fill order of the blocks 0..3")->check(CLI::Range(0, 3));
  cmd->add_flag("--skewers", a->skewers, "Skewer imposition: stacked pages keep the records in order");
  cmd->add_flag("--keep-tags", a->keepTags, "Filled copies keep their assignment tags");
  cmd->add_flag("--no-fit", a->noFit, "Do not fit texts to their frames");
}

// The data file's encoding, records and separator, and the PNG resolution.
void addDataOptions(CLI::App* cmd, MergeArgs* a) {
  cmd->add_option("--encoding", a->encoding, "Data encoding: auto, utf-8 or shift_jis")
      ->check(CLI::IsMember({"auto", "utf-8", "shift_jis"}));
  cmd->add_option("--start", a->start, "First record (from 1)")->check(CLI::Range(1LL, 1LL << 62));
  cmd->add_option("--stop", a->stop, "Last record of the run")->check(CLI::Range(1LL, 1LL << 62));
  cmd->add_option("--separator", a->separator, "auto, tab, comma, or lines (one field a line, with --free)")
      ->check(CLI::IsMember({"auto", "tab", "comma", "lines"}));
  cmd->add_option("--dpi", a->dpi, "Resolution of PNG output")->check(finiteNumber() & CLI::Range(1.0, 9600.0));
}

// One record, added artboards, a batch of files and its names, a print run.
void addFormOptions(CLI::App* cmd, MergeArgs* a) {
  cmd->add_flag("--one-record", a->oneRecord, "Fill only the template's own place with one record");
  cmd->add_flag("--artboards", a->artboards, "One page per artboard, artboards added as the records need");
  cmd->add_option("--max-pages", a->maxPages, "At most this many pages in the run (artboards, or a batch's pages in all)")->check(CLI::Range(1, 32767));
  cmd->add_flag("--fill-available", a->fillAvailable, "When the canvas cannot hold every page, fill what it holds");
  cmd->add_option("--batch", a->batchDir, "Write one file per --pages-per-file pages into this folder");
  cmd->add_option("--pages-per-file", a->pagesPerFile, "Pages (artboards) per batch file")->check(CLI::Range(1, 32767));
  cmd->add_option("--name-from", a->nameFrom, "Batch names from the template's name or field:N of each file's first record")
      ->check([](const std::string& v) {
        if (v == "template") return std::string();
        if (v.rfind("field:", 0) == 0) {
          const long long n = std::atoll(v.c_str() + 6);
          if (n >= 1 && n <= 32767 && v.find_first_not_of("0123456789", 6) == std::string::npos) return std::string();
        }
        return std::string("template or field:N (N from 1 to 32767)");
      });
  cmd->add_option("--number", a->number, "Numbering: before, after, digits, brackets ([NNN] in the name) or none")
      ->check(CLI::IsMember({"before", "after", "digits", "brackets", "none"}));
  cmd->add_option("--first-number", a->firstNumber, "Number of the first file")->check(CLI::Range(0LL, 2147483647LL));
  cmd->add_option("--number-width", a->numberWidth, "Least digits of the number")->check(CLI::Range(1, 255));
  cmd->add_option("--format", a->format, "Batch file format: svg, pdf or png (default: the template's)")
      ->check(CLI::IsMember({"svg", "pdf", "png"}));
  cmd->add_flag("--overwrite", a->overwrite, "Batch files may replace existing files, and -o a read-only file");
  cmd->add_option("--print", a->printFile, "Batch print: every print job goes into this PDF");
  cmd->add_flag("--double-sided", a->doubleSided, "Print jobs of two pages");
}

// Serial numbers, duplicates, scattered records, a free import, and the mode pages' assignments.
void addModeOptions(CLI::App* cmd, MergeArgs* a) {
  cmd->add_flag("--serial", a->serial, "Serial numbers: objects tagged <SN> count up copy after copy");
  cmd->add_option("--count", a->count,
                  "Serial copies, 1 to 10000000 (every cell of the 1000 artboards a document holds at most)")
      ->check(CLI::Range(int64_t(1), kMaxSerialCount));
  cmd->add_option("--serial-start", a->serialStarts,
                  "Start code of the next <SN> object in stacking order (default: its own text, barcode data or "
                  "image name)");
  cmd->add_option("--serial-step", a->serialSteps, "Step of the next <SN> object (its digits count)");
  cmd->add_option("--digits", a->digits, "Zero-fill a numeric start code to this width")->check(CLI::Range(1, 64));
  cmd->add_option("--serial-file", a->serialFile, "Keep the generated serial data file here");
  cmd->add_flag("--duplicate", a->duplicate, "Copy the template into every cell, without data");
  cmd->add_flag("--scattered", a->scattered, "Fill objects tagged RECORD-FIELD in place");
  cmd->add_option("--free", a->freeSpec, "REC:FIELD into the named objects, or into a new text");
  cmd->add_option("--object", a->objects, "Name of an object the free import fills");
  cmd->add_option("--lines-per-record", a->linesPerRecord, "Lines per record with --separator lines")
      ->check(CLI::Range(1LL, 2147483647LL));
  cmd->add_option("--assign-serial", a->assignSerial, "STEP: the --object objects take serial data counting by STEP");
  cmd->add_option("--assign-record", a->assignRecord, "REC:FIELD: the --object objects take that field of --data");
  cmd->add_flag("--unassign", a->unassign, "Remove the --serial or --scattered assignment of the --object objects");
}

void setupMerge(CLI::App& app, int& exitCode) {
  auto a = std::make_shared<MergeArgs>();
  auto p = std::make_shared<LayoutPanelArgs>();
  CLI::App* cmd = app.add_subcommand("merge", "Fill a template from a data file: one page, added artboards, a batch of "
                                              "files, a print run, serial numbers, scattered records or a free import");
  cmd->footer(kMergeHelp);
  cmd->add_option("template", a->templatePath, "Template document (SVG) with assigned objects")->required();
  cmd->add_option("--data", a->dataPath, "TAB- or comma-separated data file, UTF-8 or Shift_JIS; - reads standard input (at most 256 MiB)");
  cmd->add_option("-o,--output", a->output,
                  "Output: .svg (the document), .pdf (a page per artboard) or .png (a file per artboard: 1_NAME.png ...)");
  addArrangementOptions(cmd, a.get());
  addDataOptions(cmd, a.get());
  addFormOptions(cmd, a.get());
  addModeOptions(cmd, a.get());
  cmd->add_flag("--quiet", a->quiet, "No progress");
  cmd->add_flag("--progress", a->progress, "Progress also for short runs");
  cmd->add_flag("--skip-bad", a->skipBad, "Exit 0 although barcodes or images were skipped or data fields held bytes not in the file's encoding");
  addLayoutPanelOptions(cmd, *p);
  auto fit = std::make_shared<FitOnlyArgs>();
  addFitOnlyOptions(cmd, *fit);
  cmd->callback([a, p, fit, &exitCode] {
    std::string why = checkFitOnlyForm(*a, *fit);
    // An output the run could not write is known before the run (an output that is an
    // input is told as such, below).
    if (why.empty() && !a->output.empty() && !host::isSameFile(a->output, a->templatePath) &&
        !(a->dataPath != "-" && host::isSameFile(a->output, a->dataPath)))
      why = outputFormatRefusal(a->output, false);
    exitCode = !why.empty() ? (std::cerr << "quox merge: " << why << "\n", 2)
               : fit->fitOnly ? runFitOnly(*a, *fit)
                              : runMerge(*a, *p);
  });
}

CommandRegistrar regMerge("merge", &setupMerge);

}  // namespace
}  // namespace quox::cli
