// `quox merge TEMPLATE --data FILE -o OUT` runs one page of the record-layout mode on
// a template document: the template's objects are selected, the data file's
// encoding and separator detected, and the data-merge engine fills the cells of the
// arrangement (the document's outline guide, or the options) with records.
#include <iostream>
#include <memory>

#include "cli/command_registry.h"
#include "foundation/art_tags.h"
#include "host/app/host.h"
#include "host/io/document_file.h"
#include "host/io/safe_write.h"
#include "host/model/document.h"
#include "host/sdk/AIArt.h"
#include "host/sdk/AITag.h"
#include "host/sdk/DocumentSuites.h"
#include "host/ui/driver.h"
#include "merge/engine/assign_tags.h"
#include "merge/engine/data_file.h"
#include "merge/engine/layout_run.h"
#include "merge/engine/outline_guide.h"
#include "merge/engine/template_art.h"
#include "shell/error_report.h"
#include "shell/plugin_entry.h"
#include "foundation/quox_globals.h"
#include "symbologies/databar/databar_params.h"
#include "symbologies/ean_upc/register.h"
#include "symbologies/linear/linear_registry.h"
#include "symbologies/matrix2d/qr_params.h"

namespace quox::cli {
namespace {

struct MergeArgs {
  std::string templatePath, dataPath, output;
  int columns = 0, rows = 0;  // 0: from the document's guide, else 1
  double cellWidth = 0, cellHeight = 0, gapX = 0, gapY = 0;
  int order = -1;
  long long start = 1, stop = 0;
  std::string separator = "auto";
  double dpi = 300;
};

// Cells one page may hold: far more than any sheet of labels, and a bound on the
// memory a run takes (every cell is a copy of the template).
constexpr int kMaxColumnsOrRows = 1000;
constexpr int64_t kMaxCellsPerPage = 10000;

int64_t cellsPerPage(const _Params_Lay_& lay) {
  int64_t cells = int64_t(lay.hrzCount) * lay.vrtCount;
  if (lay.multiLayout_f) cells *= int64_t(lay.hrzCount2) * lay.vrtCount2;
  return cells;
}

int fail(const std::string& why, int code = 1) {
  std::cerr << "quox merge: " << why << "\n";
  return code;
}

// The arrangement of the document's outline guide, when it has one.
bool guideArrangement(_Params_Lay_& lay) {
  AIMatchingArtSpec match{kGroupArt, 0, 0};
  AIArtHandle** list = nullptr;
  int32_t n = 0;
  if (sAIMatchingArt->GetMatchingArt(&match, 1, &list, &n) != kNoErr) return false;
  bool found = false;
  for (int32_t i = 0; i < n && !found; ++i) {
    AIBoolean has = false;
    sAITag->HasTag((*list)[i], kOutlineGuideTag, &has);
    found = has && getTagParams_Guide((*list)[i], &lay) == kNoErr;
  }
  sAIMdMemory->MdMemoryDisposeHandle(list);
  return found;
}

_Params_Lay_ arrangementFor(const MergeArgs& a) {
  _Params_Lay_ lay;
  setFactoryDefaults_Lay(lay);
  guideArrangement(lay);
  if (a.columns > 0) lay.hrzCount = int16_t(a.columns);
  if (a.rows > 0) lay.vrtCount = int16_t(a.rows);
  if (a.cellWidth > 0) lay.hrzUSize = a.cellWidth;
  if (a.cellHeight > 0) lay.vrtUSize = a.cellHeight;
  if (a.gapX != 0 || a.cellWidth > 0) lay.hrzGap = a.gapX;
  if (a.gapY != 0 || a.cellHeight > 0) lay.vrtGap = a.gapY;
  if (a.order >= 0) lay.packStyle = int16_t(a.order);
  lay.hrzSpan = (lay.hrzUSize + lay.hrzGap) * lay.hrzCount - lay.hrzGap;
  lay.vrtSpan = (lay.vrtUSize + lay.vrtGap) * lay.vrtCount - lay.vrtGap;
  return lay;
}

// Every object on the document's layers is part of the template, the guide aside.
void selectTemplate() {
  disposeOutlineWithTag();
  int32_t layers = 0;
  sAILayer->CountLayers(&layers);
  for (int32_t i = 0; i < layers; ++i) {
    AILayerHandle layer = nullptr;
    AIArtHandle group = nullptr, art = nullptr;
    if (sAILayer->GetNthLayer(i, &layer) || sAILayer->GetFirstArtOfLayer(layer, &group)) continue;
    for (sAIArt->GetArtFirstChild(group, &art); art; sAIArt->GetArtSibling(art, &art))
      sAIArt->SetArtUserAttr(art, kArtSelected, kArtSelected);
  }
}

int16_t separatorSetting(const std::string& s) {
  return s == "tab" ? kSeparatorTab : s == "comma" ? kSeparatorComma : kSeparatorAuto;
}

ASErr prepareData(const MergeArgs& a) {
  setDataFilePath(*g, a.dataPath);
  ai_int32 encoding = 1;
  bool bom = false;
  const ASErr enc = getFileEncoding(a.dataPath, false, g->foundationFields.textEncoding, nullptr, encoding, bom);
  if (enc == kDataOpenErr) return enc;
  g->dataFileEncoding = encoding;
  g->dataFileHasBOM_f = bom;
  if (ASErr st = checkDataFileHasRecord(a.dataPath, bom)) return st;
  g->separatorKind = separatorSetting(a.separator);
  int16_t kind = kSeparatorTab;
  checkDBFileSeparator(a.dataPath, g->separatorKind, bom, kind);
  g->separator = kind;
  g->startRecNum = a.start;
  g->stopRecNum_f = a.stop > 0;
  g->stopRecNum = a.stop > 0 ? a.stop : 1;
  g->dataEnd_f = 0;
  std::snprintf(g->assignTagKey, sizeof g->assignTagKey, "%s", kAssignTagKey_L);
  return kNoErr;
}

// Inputs are regular files, and the output is neither of them (compared as files,
// so another name of the same file is caught too).
int checkFiles(const MergeArgs& a) {
  std::string why;
  if (!host::checkInputFile(a.templatePath, &why)) return fail("cannot open " + why);
  if (!host::checkInputFile(a.dataPath, &why)) {
    std::cerr << zlm::error_text(kDataOpenErr) << "\n";
    return fail("cannot read the data file " + why);
  }
  if (host::isSameFile(a.output, a.templatePath))
    return fail("the output " + a.output + " is the template document: choose another file");
  if (host::isSameFile(a.output, a.dataPath))
    return fail("the output " + a.output + " is the data file: choose another file");
  return 0;
}

int runMerge(const MergeArgs& a) {
  if (int code = checkFiles(a)) return code;
  ean_upc::registerEanUpcSymbologies();
  registerLinearSymbologies();
  registerDataBarSymbologies();
  registerQRSymbologies();
  registerMergeEngine();
  auto host = std::make_unique<host::Host>();
  if (std::string why; !host->checkHomeFolder(&why)) return fail(why);
  ui::QueuedResponder responder;
  ui::setResponder(&responder);
  int code = 0;
  if (ASErr err = host->load(shell::pluginEntry())) {
    code = fail("the plug-in failed to start (status " + host::statusText(err) + ")");
  } else {
    std::string message;
    ASErr opened = host->runEvent([&] {
      host::Document* d = nullptr;
      return host::openDocument(a.templatePath, &d, &message);
    });
    if (opened) code = fail("cannot open " + a.templatePath + (message.empty() ? "" : ": " + message));
    ASErr run = kNoErr;
    if (!code) {
      int64_t cells = 0;
      const ASErr err = host->runEvent([&] {
        if (ASErr e = prepareData(a)) return e;
        const _Params_Lay_ lay = arrangementFor(a);
        if ((cells = cellsPerPage(lay)) > kMaxCellsPerPage) return kNoErr;  // refused below, nothing made
        selectTemplate();
        run = generateObject_Lay(lay, false);
        return kNoErr;
      });
      if (err == kDataNoRecordErr)
        code = fail("the data file " + a.dataPath + " holds no record (it is empty or has only line ends)");
      else if (run == kDataNulErr)
        code = fail("the data file " + a.dataPath +
                    " holds a NUL byte in a field: a text cannot hold one (write <NUL> where a barcode takes control codes)");
      else if (cells > kMaxCellsPerPage)
        code = fail("the arrangement has " + std::to_string(cells) + " cells on a page; at most " +
                    std::to_string(kMaxCellsPerPage) + " are made");
      else if (err || (run && run != kDataEndErr)) code = fail(zlm::error_text(err ? err : run));
      if (!code && run == kDataEndErr) std::cerr << "quox merge: " << zlm::error_text(kDataEndErr) << "\n";
    }
    if (!code) {
      host::Document* d = host::currentDocument();
      const std::string& out = a.output;
      const bool svg = out.size() > 4 && out.compare(out.size() - 4, 4, ".svg") == 0;
      const ASErr w = svg ? host::saveDocument(*d, out, &message) : host::exportDocument(*d, out, a.dpi, &message);
      if (w) code = fail("writing " + out + " failed (status " + host::statusText(w) + ")");
    }
    host->shutdown();
  }
  host.reset();
  host::closeAllDocuments();
  ui::setResponder(nullptr);
  return code;
}

void setupMerge(CLI::App& app, int& exitCode) {
  auto a = std::make_shared<MergeArgs>();
  CLI::App* cmd = app.add_subcommand("merge", "Fill one page of the record-layout arrangement from a data file");
  cmd->add_option("template", a->templatePath, "Template document (SVG) with assigned objects")->required();
  cmd->add_option("--data", a->dataPath, "TAB- or comma-separated data file")->required();
  cmd->add_option("-o,--output", a->output, "Output: .svg (the document), .pdf or .png")->required();
  cmd->add_option("--columns", a->columns, "Cells per row, 1 to 1000 (default: the document's guide, else 1)")
      ->check(CLI::Range(1, kMaxColumnsOrRows));
  cmd->add_option("--rows", a->rows, "Cells per column, 1 to 1000")->check(CLI::Range(1, kMaxColumnsOrRows));
  cmd->add_option("--cell-width", a->cellWidth, "Cell width in points")->check(finiteNumber());
  cmd->add_option("--cell-height", a->cellHeight, "Cell height in points")->check(finiteNumber());
  cmd->add_option("--gap-x", a->gapX, "Horizontal gap between cells in points")->check(finiteNumber());
  cmd->add_option("--gap-y", a->gapY, "Vertical gap between cells in points")->check(finiteNumber());
  cmd->add_option("--order", a->order, "Fill order 0..3: rows, columns, rows mirrored, columns mirrored")
      ->check(CLI::Range(0, 3));
  cmd->add_option("--start", a->start, "First record (from 1)")->check(CLI::Range(1LL, 1LL << 62));
  cmd->add_option("--stop", a->stop, "Last record of the run")->check(CLI::Range(1LL, 1LL << 62));
  cmd->add_option("--separator", a->separator, "auto, tab or comma")->check(CLI::IsMember({"auto", "tab", "comma"}));
  cmd->add_option("--dpi", a->dpi, "Resolution of PNG output")->check(finiteNumber() & CLI::Range(1.0, 9600.0));
  cmd->footer("A page holds at most 10000 cells (columns x rows, times the blocks of a two-level arrangement);\n"
              "a larger arrangement, from the options or the document's guide, is refused before anything is made.");
  cmd->callback([a, &exitCode] { exitCode = runMerge(*a); });
}

CommandRegistrar reg(&setupMerge);

}  // namespace
}  // namespace quox::cli
