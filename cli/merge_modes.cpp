// The run forms of `quox merge` on the open template document.
#include "cli/merge_modes.h"

#include "cli/merge_host.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "foundation/art_tags.h"
#include "foundation/quox_globals.h"
#include "host/io/document_file.h"
#include "host/io/signal_cleanup.h"
#include "host/sdk/AIArt.h"
#include "host/sdk/AIDocument.h"
#include "host/sdk/AITag.h"
#include "host/sdk/DocumentSuites.h"
#include "merge/engine/arrangement.h"
#include "merge/engine/artboard_run.h"
#include "merge/engine/assign_tags.h"
#include "merge/engine/batch_names.h"
#include "merge/engine/batch_run.h"
#include "merge/engine/data_file.h"
#include "merge/engine/data_paths.h"
#include "merge/engine/layout_run.h"
#include "merge/engine/outline_guide.h"
#include "merge/engine/page_run.h"
#include "merge/engine/record_fill.h"
#include "merge/engine/scattered_run.h"
#include "merge/engine/serial_mode.h"
#include "merge/engine/template_art.h"
#include "shell/error_report.h"

namespace quox::cli {
namespace {

// The arrangement of the document's outline guide, when it has one.
bool guideArrangement(_Params_Lay_& lay) {
  std::vector<AIArtHandle> guides;
  if (outlineGuides(guides) != kNoErr) return false;
  for (AIArtHandle guide : guides)
    if (getTagParams_Guide(guide, &lay) == kNoErr) return true;
  return false;
}

// Calls fn on every top-level object of every layer.
template <class Fn>
void forEachTopLevel(Fn fn) {
  int32_t layers = 0;
  sAILayer->CountLayers(&layers);
  for (int32_t i = 0; i < layers; ++i) {
    AILayerHandle layer = nullptr;
    AIArtHandle group = nullptr, art = nullptr;
    if (sAILayer->GetNthLayer(i, &layer) || sAILayer->GetFirstArtOfLayer(layer, &group)) continue;
    for (sAIArt->GetArtFirstChild(group, &art); art; sAIArt->GetArtSibling(art, &art)) fn(art);
  }
}

// The union of the template objects' bounds; false when there is none.
bool templateBounds(AIRealRect& bounds) {
  bool any = false;
  forEachTopLevel([&](AIArtHandle art) {
    AIRealRect b;
    if (sAIArt->GetArtBounds(art, &b) != kNoErr || b.right <= b.left) return;
    if (!any) bounds = b;
    bounds.left = std::min(bounds.left, b.left), bounds.right = std::max(bounds.right, b.right);
    bounds.top = std::max(bounds.top, b.top), bounds.bottom = std::min(bounds.bottom, b.bottom);
    any = true;
  });
  return any;
}

}  // namespace

_Params_Lay_ arrangementFor(const MergeArgs& a, bool serial) {
  _Params_Lay_ lay;
  if (serial)
    setFactoryDefaults_SBC(lay);
  else
    setFactoryDefaults_Lay(lay);
  const bool guide = guideArrangement(lay);
  AIRealRect b{0, 0, 0, 0};
  // Without a guide or sizes, a cell is as large as the template, as the panel's
  // object-size button sets it.
  const bool fromBounds = !guide && templateBounds(b);
  if (a.columns > 0) lay.hrzCount = int16_t(a.columns);
  if (a.rows > 0) lay.vrtCount = int16_t(a.rows);
  if (a.cellWidth > 0) lay.hrzUSize = a.cellWidth;
  else if (fromBounds) lay.hrzUSize = b.right - b.left;
  if (a.cellHeight > 0) lay.vrtUSize = a.cellHeight;
  else if (fromBounds) lay.vrtUSize = b.top - b.bottom;
  if (a.gapX != 0 || a.cellWidth > 0 || fromBounds) lay.hrzGap = a.gapX;
  if (a.gapY != 0 || a.cellHeight > 0 || fromBounds) lay.vrtGap = a.gapY;
  if (a.order >= 0) lay.packStyle = int16_t(a.order);
  lay.hrzSpan = (lay.hrzUSize + lay.hrzGap) * lay.hrzCount - lay.hrzGap;
  lay.vrtSpan = (lay.vrtUSize + lay.vrtGap) * lay.vrtCount - lay.vrtGap;
  if (a.blocksX > 0 || a.blocksY > 0) {
    lay.multiLayout_f = 1;
    lay.hrzCount2 = int16_t(std::max(1, a.blocksX));
    lay.vrtCount2 = int16_t(std::max(1, a.blocksY));
    lay.hrzGap2 = a.blockGapX;
    lay.vrtGap2 = a.blockGapY;
    lay.packStyle2 = int16_t(a.blockOrder);
    lay.hrzSpan2 = (lay.hrzSpan + lay.hrzGap2) * lay.hrzCount2 - lay.hrzGap2;
    lay.vrtSpan2 = (lay.vrtSpan + lay.vrtGap2) * lay.vrtCount2 - lay.vrtGap2;
  }
  lay.skewers_f = a.skewers;
  lay.remainAssign_f = a.keepTags;
  return lay;
}

// Every object on the document's layers is part of the template, the guide aside.
void selectTemplate() {
  disposeOutlineWithTag();
  forEachTopLevel([](AIArtHandle art) { sAIArt->SetArtUserAttr(art, kArtSelected, kArtSelected); });
}

namespace {

// Objects of the document carrying the assignment key.
int64_t countAssigned(const char* key) {
  AIMatchingArtSpec wanted{kAnyArt, 0, 0};
  AIArtHandle** list = nullptr;
  int32_t n = 0;
  if (sAIMatchingArt->GetMatchingArt(&wanted, 1, &list, &n) != kNoErr) return 0;
  int64_t count = 0;
  for (int32_t i = 0; i < n; ++i) {
    AIBoolean has = false;
    sAITag->HasTag((*list)[i], key, &has);
    count += has ? 1 : 0;
  }
  sAIMdMemory->MdMemoryDisposeHandle(list);
  return count;
}

int16_t separatorSetting(const std::string& s) {
  return s == "tab" ? kSeparatorTab : s == "comma" ? kSeparatorComma : kSeparatorAuto;
}

// The data file's encoding, separator and record range on the global block; `why`
// names the record where a file mixing encodings changes.
ASErr prepareData(const MergeArgs& a, const std::string& path, std::string& why) {
  setDataFilePath(*g, path);
  ai_int32 encoding = 1;
  bool bom = false;
  const ASErr enc = getFileEncoding(path, false, g->foundationFields.textEncoding, nullptr, encoding, bom);
  if (enc == kDataOpenErr) return enc;
  if (a.encoding == "utf-8") encoding = 1;
  if (a.encoding == "shift_jis") encoding = g->foundationFields.textEncoding;
  g->dataFileEncoding = encoding;
  g->dataFileHasBOM_f = bom;
  if (ASErr st = checkDataFileHasRecord(path, bom)) return st;
  int64_t record = 0;
  if (checkDataFileEncodingMix(path, bom, record) == kDataMixedEncodingErr) {
    why = "the data file " + a.dataPath + " changes its encoding at record " + std::to_string(record) +
          ": some records are UTF-8 and others are not; save the whole file in one encoding";
    return kDataMixedEncodingErr;
  }
  g->separatorKind = separatorSetting(a.separator);
  int16_t kind = kSeparatorTab;
  checkDBFileSeparator(path, g->separatorKind, bom, kind);
  g->separator = kind;
  g->startRecNum = a.start;
  g->stopRecNum_f = a.stop > 0;
  g->stopRecNum = a.stop > 0 ? a.stop : 1;
  g->dataEnd_f = 0;
  g->ignoreTextAdjust_f = a.noFit;
  // Line ends after the last record make no empty records: the run stops there.
  int64_t last = 0;
  return readRecordCount_1toEnd(*g, true, &last);
}

bool usage(MergeOutcome& out, ASErr status, const std::string& why) {
  out.status = status;
  out.why = why;
  return false;
}

// False (with the reason) when the arrangement puts more than kMaxCellsPerPage cells
// on a page.
bool cellsWithinBound(const _Params_Lay_& lay, MergeOutcome& out) {
  int64_t cells = int64_t(lay.hrzCount) * lay.vrtCount;
  if (lay.multiLayout_f) cells *= int64_t(lay.hrzCount2) * lay.vrtCount2;
  if (cells <= kMaxCellsPerPage) return true;
  return usage(out, kTooManyCellsErr,
               "the arrangement has " + std::to_string(cells) + " cells on a page; at most " +
                   std::to_string(kMaxCellsPerPage) + " are made");
}

}  // namespace

bool cellsOnArtboard(const _Params_Lay_& lay, int64_t records, MergeOutcome& out) {
  AIRealRect templ{0, 0, 0, 0};
  AIArtboardProperties board;
  ArrangementGeometry geo;
  if (!templateBounds(templ) || sAIArtboard->GetArtboardProperties(0, &board) != kNoErr ||
      setupArrangement_Lay(lay, false, geo) != kNoErr)
    return true;
  // The cells the run fills on a page; every page lies on its artboard as the first does.
  const int64_t cells = std::min(cellCount_Lay(geo), std::max<int64_t>(1, records));
  int64_t outside = 0;
  for (int64_t k = 0; k < cells; ++k) {
    const CellOffset o = cellOffset_Lay(geo, k);
    // Rows go down the page: a cell's y offset counts downwards.
    const AIRealRect c{templ.left + o.x, templ.top - o.y, templ.right + o.x, templ.bottom - o.y};
    if (c.right <= board.rect.left || c.left >= board.rect.right || c.bottom >= board.rect.top ||
        c.top <= board.rect.bottom)
      ++outside;
  }
  if (outside == 0) return true;
  auto pt = [](double v) { return std::to_string(int64_t(std::lround(v))); };
  const std::string what = std::to_string(outside) + " of the " + std::to_string(cells) +
                           " cells of a page lie wholly outside the artboard (" +
                           pt(board.rect.right - board.rect.left) + " x " + pt(board.rect.top - board.rect.bottom) +
                           " pt), where PDF and PNG pages and SVG viewers do not show them. ";
  const std::string todo =
      "Lay the labels on a sheet: make the template's artboard the sheet (A4 is 595 x 842 pt) with the template at "
      "its first cell (see the README), or use fewer --columns and --rows (--artboards puts each page on its own "
      "artboard)";
  return usage(out, kCellsOffArtboardErr, what + "Nothing was made. " + todo);
}

void collectFillSkips(MergeOutcome& out) {
  out.barcodesRefused += gFillSkips.barcodesRefused;
  out.imagesMissing += gFillSkips.imagesMissing;
  out.fieldsBad += gFillSkips.fieldsBad;
  out.imageNotes.insert(out.imageNotes.end(), gFillSkips.fieldNotes.begin(), gFillSkips.fieldNotes.end());
  for (const FillSkips::MissingImage& m : gFillSkips.images)
    out.imageNotes.push_back((m.record > 0 ? "record " + std::to_string(m.record) + ": " : std::string()) + "image " +
                             m.name + " " + m.reason);
  if (gFillSkips.imagesMissing > int64_t(gFillSkips.images.size()))
    out.imageNotes.push_back("and " + std::to_string(gFillSkips.imagesMissing - int64_t(gFillSkips.images.size())) +
                             " more images skipped");
}

bool checkLayoutRunInput(const MergeArgs& a, MergeOutcome& out) {
  if (!cellsWithinBound(arrangementFor(a, false), out)) return false;
  std::string why;
  const ASErr st = prepareData(a, a.dataPath, why);
  if (st == kDataNoRecordErr || st == kDataMixedEncodingErr || st == kDataNulErr) return usage(out, st, why);
  // A NUL byte anywhere would cut a field short when its record is read.
  std::ifstream in(a.dataPath, std::ios::binary);
  char chunk[65536];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0)
    if (std::memchr(chunk, 0, size_t(in.gcount()))) return usage(out, kDataNulErr, "");
  return true;
}

// Naming options into the run record; false with the reason on a bad combination.
bool namingOptions(const MergeArgs& a, _BatchData_& data, MergeOutcome& out) {
  if (a.nameFrom.rfind("field:", 0) == 0) {
    data.whichSaveName = kNameFromField;
    data.fieldNum = std::clamp<int64_t>(std::atoll(a.nameFrom.c_str() + 6), 1, kMaxFieldNum);
    if (a.number == "before") data.wayToNum2 = kFieldNumberBefore;
    else if (a.number == "none") data.wayToNum2 = kFieldValueAlone;
    else return usage(out, kBadParameterErr, "--number " + a.number + " needs --name-from template");
  } else {
    data.whichSaveName = kNameFromTemplate;
    if (a.number == "none") return usage(out, kBadParameterErr, "--number none needs --name-from field:N");
    data.wayToNum = a.number == "after" ? kNumberAfter
                    : a.number == "digits" ? kNumberInDigits
                    : a.number == "brackets" ? kNumberInBrackets
                                             : kNumberBefore;
  }
  data.startNum = a.firstNumber;
  data.digitNum = int16_t(std::clamp(a.numberWidth, 1, 255));
  if (!a.format.empty()) data.outputExtension = "." + a.format;
  data.replaceExisting_f = a.overwrite;
  return true;
}

void takeBatchReport(const BatchReport& report, MergeOutcome& out) {
  out.files = report.written;
  for (const auto& f : report.failed) {
    if (f.status == kOutputExistsErr) {
      out.failedFiles.push_back(f.path + " exists (--overwrite replaces it)");
      continue;
    }
    const std::string why = host::folderWriteFailure(f.path), prefix = "cannot write " + f.path + ": ";
    out.failedFiles.push_back(why.rfind(prefix, 0) == 0 ? f.path + ": " + why.substr(prefix.size())
                              : !why.empty()          ? f.path + ": " + why
                                                      : f.path + " (" + zlm::status_code_text(f.status) + ")");
  }
  out.pages = report.pages;
  out.printJobs = report.printJobs;
  out.writeDocument = false;
}

namespace {

void countPlaced(MergeOutcome& out, int64_t startRec) {
  out.records = std::max<int64_t>(0, g->startRecNum - startRec);
  out.nextRecord = g->startRecNum;
}

// One page (or one record) on the template artboard.
void runOnePage(const MergeArgs& a, const _Params_Lay_& lay, MergeOutcome& out) {
  const int64_t start = g->startRecNum;
  out.status = generateObject_Lay(lay, a.oneRecord);
  countPlaced(out, start);
  out.pages = out.records > 0 ? 1 : 0;
}

void runArtboards(const MergeArgs& a, _Params_Lay_ lay, MergeOutcome& out) {
  _BatchData_ data;
  const int32_t before = artboardCount();
  data.artboardCount = std::max(1, before);
  lay.maxPageCount = int16_t(a.maxPages > 0 ? std::min(a.maxPages, 32767) : 1);
  data.extendMaxArtbordCount_f = a.maxPages == 0;
  const int64_t start = g->startRecNum;
  if ((out.status = getBatchInfo_Lay(&lay, &data, false))) return;
  out.status = generateObject_addingArtboard(&lay, &data, false);
  countPlaced(out, start);
  out.artboards = artboardCount() - before;
  out.pages = out.records > 0 ? out.artboards + 1 : 0;
}

void runBatch(const MergeArgs& a, _Params_Lay_ lay, MergeOutcome& out) {
  _BatchData_ data;
  data.artboardCount = std::max(1, artboardCount());
  lay.maxPageCount = int16_t(std::clamp(a.pagesPerFile, 1, 32767));
  data.runPageLimit = a.maxPages;
  if (!a.printFile.empty()) {
    data.print_f = 1;
    data.doubleSidedPrint_f = a.doubleSided;
  } else {
    std::error_code ec;
    if (!std::filesystem::is_directory(a.batchDir, ec)) {
      usage(out, kBadParameterErr, a.batchDir + " is not a folder");
      return;
    }
    if (!namingOptions(a, data, out)) return;
    data.outputFolder = std::filesystem::canonical(a.batchDir, ec).string();
  }
  const int64_t start = g->startRecNum;
  if ((out.status = getBatchInfo_Lay(&lay, &data, true))) return;
  // As the batch dialog's OK with Command held: a command asks nothing while it runs,
  // so a file that cannot be written is listed at the end instead of asked about.
  data.writeCopy_f = 1;
  BatchReport report;
  out.status = generateObject_addingFiles(&lay, &data, &report);
  countPlaced(out, start);
  takeBatchReport(report, out);
}

// A private file for the serial data when the user names none, in a private folder;
// both are removed when the run ends, however it ends.
std::string privateSerialFile(host::TemporaryPath& folder, host::TemporaryPath& file) {
  if (!host::makeTemporaryFolder("quox-serial", folder)) return std::string();
  file.adopt(folder.path() + "/" + kSerialDataFileName, false);
  return file.path();
}

void runSerial(const MergeArgs& a, MergeOutcome& out) {
  std::snprintf(g->assignTagKey, sizeof g->assignTagKey, "%s", kAssignTagKey_S);
  _Params_Lay_ lay = arrangementFor(a, true);
  if (!cellsWithinBound(lay, out)) return;
  selectTemplate();
  if (!cellsOnArtboard(lay, a.duplicate ? cellsPerPage_Lay(lay) : a.count, out)) return;
  if (a.duplicate) {
    out.status = duplicateObject_Lay(lay);
    return;
  }
  std::vector<SerialObject> objects;
  if ((out.status = collectSerialObjects(objects))) return;
  if (objects.empty()) {
    usage(out, MakeFourCC("!nNo"), "the template has no object assigned as serial data (<SN>)");
    return;
  }
  std::vector<std::string> codes, steps;
  for (size_t i = 0; i < objects.size(); ++i) {
    std::string code = i < a.serialStarts.size() ? a.serialStarts[i] : objects[i].start;
    const bool numeric = !code.empty() && code.find_first_not_of("0123456789") == std::string::npos;
    if (numeric && a.digits > 0 && int(code.size()) < a.digits) code.insert(0, size_t(a.digits) - code.size(), '0');
    codes.push_back(code);
    std::string step = i < a.serialSteps.size() ? a.serialSteps[i] : objects[i].step;
    steps.push_back(step.empty() ? "1" : step);
  }
  host::TemporaryPath privateFolder, privateFile;
  const std::string path = a.serialFile.empty() ? privateSerialFile(privateFolder, privateFile) : a.serialFile;
  out.serialFile = a.serialFile;
  if (path.empty()) {
    out.status = kDataOpenErr;
    return;
  }
  // A file the user keeps is written whole; the run's own is made as the run reads it.
  std::unique_ptr<SerialDataFile> growing;
  struct GrowingEnd {
    ~GrowingEnd() { setGrowingDataFile(std::string(), nullptr); }
  } growingEnd;
  if (a.serialFile.empty()) {
    growing = std::make_unique<SerialDataFile>(SerialRecords(codes, steps, a.count));
    out.status = growing->create(path);
    if (!out.status) setGrowingDataFile(path, growing.get());
  } else {
    out.status = updateSerialDataFile(codes, steps, a.count, path);
  }
  if (out.status == kDataOpenErr || out.status == kReadErr)
    out.why = "the serial data file " + path + " cannot be written (is its folder writable, the disk full?)";
  if (!out.status) out.status = numberSerialAssignments(objects);
  if (!out.status) {
    setDataFilePath(*g, path);
    g->dataFileEncoding = 1;
    g->dataFileHasBOM_f = 1;
    g->separator = kSeparatorTab;
    g->separatorKind = kSeparatorTab;
    g->startRecNum = 1;
    g->stopRecNum_f = 0;
    g->dataEnd_f = 0;
    g->ignoreTextAdjust_f = a.noFit;
  }
  if (out.status || (a.output.empty() && a.batchDir.empty())) {
    out.writeDocument = false;
    return;
  }
  if (a.artboards) runArtboards(a, lay, out);
  else if (!a.batchDir.empty()) runBatch(a, lay, out);
  else runOnePage(a, lay, out);
}

void addSkips(MergeOutcome& out, const FillReport& r) {
  out.barcodesRefused += r.barcodesRefused;
  out.imagesMissing += int64_t(r.imagesMissing.size());
  for (const std::string& name : r.imagesMissing)
    out.imageNotes.push_back("image " + name + " " + imageFileProblem(name, g->dataFilePath));
  out.records += r.filled;
}

void runScattered(MergeOutcome& out) {
  std::snprintf(g->assignTagKey, sizeof g->assignTagKey, "%s", kAssignTagKey_P);
  if (countAssigned(kAssignTagKey_P) == 0) {
    usage(out, MakeFourCC("!nNo"), "the template has no object assigned a record and field (ZLM_kvrpd_Assign_P)");
    return;
  }
  selectTemplate();
  FillReport report;
  out.status = generateObject_Page(&report);
  addSkips(out, report);
}

void runFree(const MergeArgs& a, MergeOutcome& out) {
  const size_t colon = a.freeSpec.find(':');
  const long long rec = std::atoll(a.freeSpec.c_str());
  const long long field = colon == std::string::npos ? 0 : std::atoll(a.freeSpec.c_str() + colon + 1);
  if (colon == std::string::npos || rec < 1 || field < 1) {
    usage(out, kBadParameterErr, "--free takes RECORD:FIELD, both from 1");
    return;
  }
  g->oneByOneRecNum = rec;
  g->separatorKindO = a.separator == "lines" ? int16_t(kSeparatorLine) : g->separatorKind;
  g->rowCount = a.linesPerRecord;
  disposeOutlineWithTag();
  sAIMatchingArt->DeselectAll();
  size_t found = 0;
  forEachTopLevel([&](AIArtHandle art) {
    ai::UnicodeString name;
    AIBoolean isDefault = true;
    if (sAIArt->GetArtName(art, name, &isDefault) != kNoErr || isDefault) return;
    if (std::find(a.objects.begin(), a.objects.end(), name.as_UTF8()) == a.objects.end()) return;
    sAIArt->SetArtUserAttr(art, kArtSelected, kArtSelected);
    ++found;
  });
  if (!a.objects.empty() && found == 0) {
    usage(out, kObjectChoiceErr, "no object of the template has the name given with --object");
    return;
  }
  FillReport report;
  out.status = generateObject_One(field, &report);
  addSkips(out, report);
  if (!out.status && report.filled == 0) out.records = 1;
}

}  // namespace

std::string checkRunForm(const MergeArgs& a) {
  const int forms = int(a.artboards) + int(!a.batchDir.empty()) + int(!a.printFile.empty()) + int(a.scattered) +
                    int(!a.freeSpec.empty()) + int(a.oneRecord);
  if (forms > 1) return "choose one of --artboards, --batch, --print, --scattered, --free and --one-record";
  if (a.serial && (a.scattered || !a.freeSpec.empty() || !a.printFile.empty()))
    return "--serial runs on one page, added artboards or a batch";
  if (a.serial && !a.duplicate && a.count < 1) return "--serial needs --count N (from 1)";
  if (!a.serial && !a.duplicate && a.dataPath.empty()) return "--data is required";
  const bool writesFiles = !a.batchDir.empty() || !a.printFile.empty();
  if (!writesFiles && a.output.empty() && !(a.serial && !a.serialFile.empty()))
    return "-o is required (a batch writes into its folder instead)";
  if (a.separator == "lines" && a.freeSpec.empty()) return "--separator lines is for --free";
  // A PNG file holds one page: more would be lost.
  if (!a.batchDir.empty() && a.format == "png" && a.pagesPerFile > 1)
    return "a PNG file holds one page: --format png needs --pages-per-file 1 (or choose --format pdf)";
  return "";
}

void explainOutcome(MergeOutcome& out) {
  if (out.why.empty()) {
    if (out.status == kCanvasStopErr)
      out.why = "the canvas cannot hold every page (--fill-available fills what it holds, --max-pages limits them)";
    else if (out.status == kMaxArtboardsErr)
      out.why = "the host's artboard maximum was reached; the run can go on with --start " + std::to_string(g->startRecNum);
    else if (out.status == kSkewerPagesErr)
      out.why = "with --skewers every page must fit on the canvas and within --max-pages";
    else if (out.status == kNoRecordLeftErr)
      out.why = "no record is left from --start on";
    else if (out.status == kOutputIsInputErr)
      out.why = "a file name of the batch is the template's or the data file's; nothing was written over them";
    else if (out.status == kBatchFilesFailedErr)
      out.why = "some batch files could not be written";
  }
}

void runMergeForm(const MergeArgs& a, MergeOutcome& out) {
  gFillSkips = FillSkips{};
  std::snprintf(g->assignTagKey, sizeof g->assignTagKey, "%s", kAssignTagKey_L);
  if (a.serial || a.duplicate) {
    runSerial(a, out);
  } else {
    if ((out.status = prepareData(a, a.dataPath, out.why))) return;
    if (a.scattered) {
      runScattered(out);
    } else if (!a.freeSpec.empty()) {
      runFree(a, out);
    } else {
      if (countAssigned(kAssignTagKey_L) == 0) {
        usage(out, MakeFourCC("!nNo"),
              "the template has no assigned object: mark a text, image or barcode with a ZLM_kvrpd_Assign_L tag "
              "holding its field number (see quox merge --help)");
        return;
      }
      const _Params_Lay_ lay = arrangementFor(a, false);
      if (!cellsWithinBound(lay, out)) return;
      selectTemplate();
      if (a.artboards) runArtboards(a, lay, out);
      else if (!a.batchDir.empty() || !a.printFile.empty()) runBatch(a, lay, out);
      else runOnePage(a, lay, out);
    }
  }
  explainOutcome(out);
  collectFillSkips(out);
  out.dataLeft = !g->dataEnd_f && out.nextRecord > 0 && !(g->stopRecNum_f && out.nextRecord > g->stopRecNum);
}

namespace {

// "1 page", "2 pages": a count and its noun in the number the count asks for.
std::string counted(int64_t n, const char* noun) {
  return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

}  // namespace

std::string summaryLine(const MergeArgs& a, const MergeOutcome& out) {
  if (!out.summary.empty()) return out.summary;
  std::ostringstream s;
  s << "quox merge: " << counted(out.records, "record") << " placed";
  if (a.scattered || !a.freeSpec.empty()) s.str(""), s << "quox merge: " << counted(out.records, "object") << " filled";
  if (out.pages > 0) s << " on " << counted(out.pages, "page");
  if (a.artboards) s << ", " << counted(out.artboards, "artboard") << " added";
  if (!a.batchDir.empty()) s << ", " << counted(out.files.size(), "file") << " written";
  if (!a.printFile.empty()) s << ", " << counted(out.printJobs, "print job");
  if (!out.failedFiles.empty()) s << ", " << counted(out.failedFiles.size(), "file") << " not written";
  if (out.barcodesRefused > 0) s << "; " << counted(out.barcodesRefused, "barcode") << " skipped (data refused by the kind)";
  if (out.imagesMissing > 0) s << "; " << counted(out.imagesMissing, "image") << " skipped (file missing)";
  if (out.fieldsBad > 0) s << "; " << counted(out.fieldsBad, "field") << " with bytes not in the data file's encoding";
  if (out.dataLeft && a.maxPages > 0 && out.pages >= a.maxPages && !a.oneRecord)
    s << "; --max-pages " << a.maxPages << " stopped the run: records from " << out.nextRecord << " on are left";
  else if (out.dataLeft)
    s << "; records from " << out.nextRecord << " on are left";
  if (!out.serialFile.empty()) s << "; serial data in " << out.serialFile;
  return s.str();
}

}  // namespace quox::cli
