// A merge run from its request: the mode's set-up on the open template, then the form.
#include "merge/engine/merge_request.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/art_tags.h"
#include "foundation/quox_globals.h"
#include "host/sdk/AIArt.h"
#include "host/sdk/AIDocument.h"
#include "host/sdk/AITag.h"
#include "host/sdk/DocumentSuites.h"
#include "merge/engine/arrangement.h"
#include "merge/engine/artboard_run.h"
#include "merge/engine/assign_tags.h"
#include "merge/engine/data_file.h"
#include "merge/engine/data_paths.h"
#include "merge/engine/layout_run.h"
#include "merge/engine/outline_guide.h"
#include "merge/engine/page_run.h"
#include "merge/engine/record_fill.h"
#include "merge/engine/scattered_run.h"
#include "merge/engine/serial_mode.h"
#include "merge/engine/template_art.h"

namespace quox {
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

// Where the template's copies fall against the artboard: a copy moved by a cell's
// offset lies on it, outside it, or across its edge (a hair's breadth over, a
// rounding of the pitches, is on it).
struct CellPlacing {
  AIRealRect templ, board;
  static constexpr double kSlack = 0.01;
  // Rows go down the page: a cell's y offset counts downwards.
  bool fitsAcross(double dx) const {
    return templ.left + dx >= board.left - kSlack && templ.right + dx <= board.right + kSlack;
  }
  bool fitsDown(double dy) const {
    return templ.top - dy <= board.top + kSlack && templ.bottom - dy >= board.bottom - kSlack;
  }
  bool outside(const CellOffset& o) const {
    return templ.right + o.x <= board.left || templ.left + o.x >= board.right || templ.bottom - o.y >= board.top ||
           templ.top - o.y <= board.bottom;
  }
  // The columns and rows of cells the artboard holds whole: for one block of cells,
  // as many as fit going the arrangement's way from the template; with blocks, the
  // columns and rows of the arrangement's own cells that fit.
  void countFitting(const ArrangementGeometry& geo, int64_t& columns, int64_t& rows) const {
    columns = rows = 0;
    if (geo.blockColumns == 1 && geo.blockRows == 1) {
      const double dirX = cellOffset_Lay(geo, cellCount_Lay(geo) - 1).x < 0 ? -1 : 1;
      while (columns < kMaxColumnsOrRows && fitsAcross(dirX * double(columns) * geo.pitchX)) ++columns;
      while (rows < kMaxColumnsOrRows && fitsDown(double(rows) * geo.pitchY)) ++rows;
      return;
    }
    std::vector<double> xs, ys;
    for (int64_t k = 0; k < cellCount_Lay(geo); ++k) {
      const CellOffset o = cellOffset_Lay(geo, k);
      if (fitsAcross(o.x) && std::find(xs.begin(), xs.end(), o.x) == xs.end()) xs.push_back(o.x);
      if (fitsDown(o.y) && std::find(ys.begin(), ys.end(), o.y) == ys.end()) ys.push_back(o.y);
    }
    columns = int64_t(xs.size()), rows = int64_t(ys.size());
  }
};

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

int16_t separatorSetting(DataSeparator s) {
  return s == DataSeparator::Tab ? kSeparatorTab : s == DataSeparator::Comma ? kSeparatorComma : kSeparatorAuto;
}

// The last record of the data file, whatever stop record is set; 0 when it cannot be read.
int64_t lastRecordOfData(const MergeRequest& r) {
  const uint8_t stopFlag = g->stopRecNum_f;
  const int64_t stopRec = g->stopRecNum;
  g->stopRecNum_f = 0;
  int64_t last = 0;
  const ASErr err = readRecordCount_1toEnd(*g, r.trailingLineEndsEndData, &last);
  g->stopRecNum_f = stopFlag;
  g->stopRecNum = stopRec;
  return err == kNoErr ? last : 0;
}

// The records a layout run covers, from its start to the end of the data or its stop.
int64_t recordsOfRun(const MergeRequest& r) {
  int64_t last = lastRecordOfData(r);
  if (r.stop > 0) last = std::min(last, r.stop);
  return std::max<int64_t>(1, last - std::max<int64_t>(1, r.start) + 1);
}

// UTF-16 text, by its byte-order mark or by the NUL bytes that ASCII characters have in
// every other byte of it: the iconv name to convert it from, else "".
std::string utf16Form(const char* b, size_t n) {
  if (n >= 2 && b[0] == '\xFF' && b[1] == '\xFE') return "UTF-16";
  if (n >= 2 && b[0] == '\xFE' && b[1] == '\xFF') return "UTF-16";
  size_t even = 0, odd = 0;
  const size_t pairs = std::min<size_t>(n, 512) / 2;
  for (size_t i = 0; i < pairs; ++i) {
    even += b[2 * i] == 0;
    odd += b[2 * i + 1] == 0;
  }
  // Most characters of a data file are ASCII: their high bytes are NUL, their low ones not.
  if (pairs >= 2 && odd * 2 > pairs && even == 0) return "UTF-16LE";
  if (pairs >= 2 && even * 2 > pairs && odd == 0) return "UTF-16BE";
  return "";
}

// A NUL byte anywhere in the file would cut a field short when its record is read. The
// scan stops at the first one, before the file's other scans: a large file is refused
// at once. `utf16` tells a UTF-16 file apart.
bool holdsNul(const std::string& path, std::string& utf16) {
  std::ifstream in(path, std::ios::binary);
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  std::vector<char> chunk(size_t(1) << 20);
  int64_t done = 0;
  int nextTenth = 0;
  for (bool first = true; in.read(chunk.data(), std::streamsize(chunk.size())) || in.gcount() > 0; first = false) {
    const size_t n = size_t(in.gcount());
    done += int64_t(n);
    tellDataScan(path, done, ec ? 0 : int64_t(size), nextTenth);
    if (first) utf16 = utf16Form(chunk.data(), n);
    if (!utf16.empty() || std::memchr(chunk.data(), 0, n)) return true;
  }
  return false;
}

// The empty lines among records first..last of the data file into `out`: a record is
// a line, so each makes a cell with no field, which the user is told of by number.
void findBlankRecords(const std::string& path, bool bom, int64_t first, int64_t last, MergeResult& out) {
  out.blankRecords.clear();
  out.blankRecordCount = 0;
  DataFileReader file;
  if (last < first || file.open(path) != kNoErr) return;
  file.skipBOM(bom);
  for (int64_t record = 1; record <= last; ++record) {
    int c = file.get();
    if (c == DataFileReader::kEnd) break;
    const bool empty = c == '\r' || c == '\n';
    if (!empty) {
      file.skipToLineEnd();
      if ((c = file.get()) == DataFileReader::kEnd) break;
    }
    if (empty && record >= first && out.blankRecordCount++ < int64_t(MergeResult::kMaxBlankRecordsNamed))
      out.blankRecords.push_back(record);
    // CR LF is one line end.
    if (c == '\r' && file.probe() != DataFileReader::kEnd && file.get() != '\n') file.unget();
  }
}

int32_t artboardCount() {
  int32_t n = 1;
  sAIArtboard->GetCount(&n);
  return n;
}

void setAssignKey(const char* key) { std::snprintf(g->assignTagKey, sizeof g->assignTagKey, "%s", key); }

// The engine's run of a form whose data, arrangement and run record are set.
ASErr runFormOf(MergeForm form, const _Params_Lay_& lay, _BatchData_& data, BatchReport* report) {
  switch (form) {
    case MergeForm::OnePage:
    case MergeForm::OneRecord: return generateObject_Lay(lay, form == MergeForm::OneRecord);
    case MergeForm::TemplateArtboard:
    case MergeForm::Artboards:
      return generateObject_addingArtboard(&lay, &data, form == MergeForm::TemplateArtboard);
    case MergeForm::Batch:
    case MergeForm::Print: return generateObject_addingFiles(&lay, &data, report);
    case MergeForm::DataOnly: break;
  }
  return kNoErr;
}

void countPlaced(MergeResult& out, int64_t startRec) {
  out.records = std::max<int64_t>(0, g->startRecNum - startRec);
  out.nextRecord = g->startRecNum;
}

// One page (or one record) on the template artboard.
void runOnePage(const MergeRequest& r, const _Params_Lay_& lay, MergeResult& out) {
  const int64_t start = g->startRecNum;
  _BatchData_ none;
  out.status = runFormOf(r.form, lay, none, nullptr);
  countPlaced(out, start);
  out.pages = out.records > 0 ? 1 : 0;
}

void runArtboards(const MergeRequest& r, _Params_Lay_ lay, MergeResult& out) {
  _BatchData_& data = out.record;
  const int32_t before = artboardCount();
  const int64_t start = g->startRecNum;
  if (r.confirmedRecord) {
    data = *r.confirmedRecord;
  } else {
    data.artboardCount = std::max(1, before);
    lay.maxPageCount = int16_t(r.maxPages > 0 ? std::min(r.maxPages, 32767) : 1);
    data.extendMaxArtbordCount_f = r.maxPages == 0;
    if ((out.status = getBatchInfo_Lay(&lay, &data, false))) return;
  }
  out.status = runFormOf(r.form, lay, data, nullptr);
  countPlaced(out, start);
  out.artboards = artboardCount() - before;
  out.pages = out.records > 0 ? out.artboards + 1 : 0;
}

// The run record of a batch the request's choices make (a page's confirmations made
// it already).
ASErr batchRecordOf(const MergeRequest& r, _Params_Lay_& lay, _BatchData_& data) {
  data.artboardCount = std::max(1, artboardCount());
  lay.maxPageCount = int16_t(std::clamp(r.pagesPerFile, 1, 32767));
  data.runPageLimit = r.maxPages;
  if (r.form == MergeForm::Print) {
    data.print_f = 1;
    data.doubleSidedPrint_f = r.doubleSided;
  } else {
    applyBatchNaming(r.naming, data);
  }
  if (ASErr err = getBatchInfo_Lay(&lay, &data, true)) return err;
  // As the batch dialog's OK with Command held: a request asks nothing while it runs,
  // so a file that cannot be written is listed at the end instead of asked about.
  data.writeCopy_f = 1;
  return kNoErr;
}

void runBatch(const MergeRequest& r, _Params_Lay_ lay, MergeResult& out) {
  _BatchData_& data = out.record;
  const int64_t start = g->startRecNum;
  if (r.confirmedRecord) data = *r.confirmedRecord;
  else if ((out.status = batchRecordOf(r, lay, data))) return;
  out.status = runFormOf(r.form, lay, data, &out.batch);
  countPlaced(out, start);
  out.pages = out.batch.pages;
  out.batchRan = true;
}

// The form of a run on the template's arrangement.
void runForm(const MergeRequest& r, const _Params_Lay_& lay, MergeResult& out) {
  if (r.form == MergeForm::Artboards || r.form == MergeForm::TemplateArtboard) runArtboards(r, lay, out);
  else if (r.form == MergeForm::Batch || r.form == MergeForm::Print) runBatch(r, lay, out);
  else runOnePage(r, lay, out);
}

// The serial objects' starts and steps: the request's, else each object's own.
void serialCodes(const MergeRequest& r, const std::vector<SerialObject>& objects, std::vector<std::string>& codes,
                 std::vector<std::string>& steps) {
  for (size_t i = 0; i < objects.size(); ++i) {
    std::string code = i < r.serialStarts.size() ? r.serialStarts[i] : objects[i].start;
    const bool numeric = !code.empty() && code.find_first_not_of("0123456789") == std::string::npos;
    if (numeric && r.digits > 0 && int(code.size()) < r.digits) code.insert(0, size_t(r.digits) - code.size(), '0');
    codes.push_back(code);
    std::string step = i < r.serialSteps.size() ? r.serialSteps[i] : objects[i].step;
    steps.push_back(step.empty() ? "1" : step);
  }
}

// The serial numbers' data file as the data of the run.
void useSerialData(const MergeRequest& r) {
  setDataFilePath(*g, r.serialFile);
  g->dataFileEncoding = 1;
  g->dataFileHasBOM_f = 1;
  g->separator = kSeparatorTab;
  g->startRecNum = 1;
  g->stopRecNum_f = 0;
  g->dataEnd_f = 0;
  g->ignoreTextAdjust_f = r.noFit;
}

// Ends the run's use of a serial data file made as the run reads it.
struct GrowingEnd {
  ~GrowingEnd() { setGrowingDataFile(std::string(), nullptr); }
};

// The serial data file of the request: the template's <SN> objects with the request's
// starts and steps, written whole into a file the user keeps or made as the run reads
// it (held by `growing`), and the assignments numbered.
void makeSerialData(const MergeRequest& r, std::unique_ptr<SerialDataFile>& growing, MergeResult& out) {
  std::vector<SerialObject> objects;
  if ((out.status = collectSerialObjects(objects))) return;
  if (objects.empty()) {
    out.status = kNoAssignedObjectErr;
    out.refused = true;
    return;
  }
  std::vector<std::string> codes, steps;
  serialCodes(r, objects, codes, steps);
  if (r.serialFile.empty()) {
    out.status = kDataOpenErr;
    return;
  }
  if (r.serialFileGrowing) {
    growing = std::make_unique<SerialDataFile>(SerialRecords(codes, steps, r.count));
    out.status = growing->create(r.serialFile);
    if (!out.status) setGrowingDataFile(r.serialFile, growing.get());
  } else {
    out.status = updateSerialDataFile(codes, steps, r.count, r.serialFile);
  }
  out.refused = out.status == kDataOpenErr || out.status == kReadErr;
  if (!out.status) out.status = numberSerialAssignments(objects);
  if (!out.status) useSerialData(r);
}

// The arrangement of the run: the page's as it stands, else the request's over the document's.
_Params_Lay_ layoutOf(const MergeRequest& r, bool serial) {
  return r.pageArrangement ? *r.pageArrangement : arrangementFor(r.arrangement, serial);
}

bool wholeDocument(const MergeRequest& r) { return r.templateObjects == TemplateObjects::Document; }

void runSerial(const MergeRequest& r, MergeResult& out) {
  setAssignKey(kAssignTagKey_S);
  const _Params_Lay_ lay = layoutOf(r, true);
  if (!cellsWithinBound(lay, out)) return;
  if (wholeDocument(r)) selectTemplate();
  const bool duplicate = r.mode == MergeMode::Duplicate;
  if (r.cellsOnArtboardOnly && !cellsOnArtboard(lay, duplicate ? cellsPerPage_Lay(lay) : r.count, out)) return;
  if (duplicate) {
    out.status = duplicateObject_Lay(lay);
    return;
  }
  std::unique_ptr<SerialDataFile> growing;
  GrowingEnd growingEnd;
  if (r.serialDataMade) out.status = prepareMergeData(r, out);
  else makeSerialData(r, growing, out);
  if (out.status || r.form == MergeForm::DataOnly) return;
  runForm(r, lay, out);
}

void addSkips(MergeResult& out, const FillReport& report) {
  out.barcodesRefused += report.barcodesRefused;
  out.skipNotes.insert(out.skipNotes.end(), report.barcodeNotes.begin(), report.barcodeNotes.end());
  out.imagesMissing += int64_t(report.imagesMissing.size());
  for (const std::string& name : report.imagesMissing)
    out.skipNotes.push_back("image " + name + " " + imageFileProblem(name, g->dataFilePath));
  out.records += report.filled;
}

// The whole document as the template, where an object carries the mode's assignment.
bool documentTemplate(const char* key, MergeResult& out) {
  if (countAssigned(key) == 0) {
    out.status = kNoAssignedObjectErr;
    out.refused = true;
    return false;
  }
  selectTemplate();
  return true;
}

void runScattered(const MergeRequest& r, MergeResult& out) {
  setAssignKey(kAssignTagKey_P);
  if (wholeDocument(r) && !documentTemplate(kAssignTagKey_P, out)) return;
  FillReport report;
  out.status = generateObject_Page(&report);
  addSkips(out, report);
}

// The objects of the names given selected (none: nothing, for a new text); false with
// kObjectChoiceErr when names were given and no object has one.
bool selectNamed(const std::vector<std::string>& names, MergeResult& out) {
  disposeOutlineWithTag();
  sAIMatchingArt->DeselectAll();
  size_t found = 0;
  forEachTopLevel([&](AIArtHandle art) {
    ai::UnicodeString name;
    AIBoolean isDefault = true;
    if (sAIArt->GetArtName(art, name, &isDefault) != kNoErr || isDefault) return;
    if (std::find(names.begin(), names.end(), name.as_UTF8()) == names.end()) return;
    sAIArt->SetArtUserAttr(art, kArtSelected, kArtSelected);
    ++found;
  });
  if (names.empty() || found > 0) return true;
  out.status = kObjectChoiceErr;
  out.refused = true;
  return false;
}

void runFree(const MergeRequest& r, MergeResult& out) {
  if (r.freeRecord < 1 || r.freeField < 1) {
    out.status = kBadParameterErr;
    out.refused = true;
    return;
  }
  g->oneByOneRecNum = r.freeRecord;
  g->separatorKindO = r.separator == DataSeparator::Lines ? int16_t(kSeparatorLine) : separatorSetting(r.separator);
  g->rowCount = r.linesPerRecord;
  if (wholeDocument(r) && !selectNamed(r.objects, out)) return;
  FillReport report;
  out.status = generateObject_One(r.freeField, &report);
  addSkips(out, report);
  if (!out.status && report.filled == 0) out.records = 1;
}

void runLayout(const MergeRequest& r, MergeResult& out) {
  if (wholeDocument(r) && countAssigned(kAssignTagKey_L) == 0) {
    out.status = kNoAssignedObjectErr;
    out.refused = true;
    return;
  }
  const _Params_Lay_ lay = layoutOf(r, false);
  if (!cellsWithinBound(lay, out)) return;
  if (wholeDocument(r)) selectTemplate();
  if (r.cellsOnArtboardOnly && !cellsOnArtboard(lay, recordsOfRun(r), out)) return;
  runForm(r, lay, out);
}

// Records remain after the run: it stopped before the end of the data and its stop
// record (a layout run reads the data file once more for its last record).
bool dataLeftAfter(const MergeRequest& r, const MergeResult& out) {
  if (out.status == kDataEndErr || g->dataEnd_f || out.nextRecord <= 0) return false;
  if (g->stopRecNum_f && out.nextRecord > g->stopRecNum) return false;
  return r.mode != MergeMode::Layout || out.nextRecord <= lastRecordOfData(r);
}

void runMode(const MergeRequest& r, MergeResult& out) {
  if (r.mode == MergeMode::Serial || r.mode == MergeMode::Duplicate) {
    runSerial(r, out);
    return;
  }
  if ((out.status = prepareMergeData(r, out))) return;
  if (r.mode == MergeMode::Scattered) runScattered(r, out);
  else if (r.mode == MergeMode::Free) runFree(r, out);
  else runLayout(r, out);
}

}  // namespace

_Params_Lay_ arrangementFor(const ArrangementRequest& a, bool serial) {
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

void selectTemplate() {
  disposeOutlineWithTag();
  forEachTopLevel([](AIArtHandle art) { sAIArt->SetArtUserAttr(art, kArtSelected, kArtSelected); });
}

bool cellsWithinBound(const _Params_Lay_& lay, MergeResult& out) {
  int64_t cells = int64_t(lay.hrzCount) * lay.vrtCount;
  if (lay.multiLayout_f) cells *= int64_t(lay.hrzCount2) * lay.vrtCount2;
  if (cells <= kMaxCellsPerPage) return true;
  out.status = kTooManyCellsErr;
  out.cellsOnPage = cells;
  return false;
}

bool cellsOnArtboard(const _Params_Lay_& lay, int64_t records, MergeResult& out) {
  AIRealRect templ{0, 0, 0, 0};
  AIArtboardProperties board;
  ArrangementGeometry geo;
  if (!templateBounds(templ) || sAIArtboard->GetArtboardProperties(0, &board) != kNoErr ||
      setupArrangement_Lay(lay, false, geo) != kNoErr)
    return true;
  const CellPlacing placing{templ, board.rect};
  // The cells the run fills on a page; every page lies on its artboard as the first does.
  const int64_t cells = std::min(cellCount_Lay(geo), std::max<int64_t>(1, records));
  int64_t outside = 0, crossing = 0;
  for (int64_t k = 0; k < cells; ++k) {
    const CellOffset o = cellOffset_Lay(geo, k);
    if (placing.outside(o)) ++outside;
    else if (!placing.fitsAcross(o.x) || !placing.fitsDown(o.y)) ++crossing;
  }
  if (outside == 0 && crossing == 0) return true;
  out.cellsOutside = outside;
  out.cellsCrossing = crossing;
  out.cellsOnPage = cells;
  out.boardWidth = board.rect.right - board.rect.left;
  out.boardHeight = board.rect.top - board.rect.bottom;
  out.cellWidth = lay.hrzUSize;
  out.cellHeight = lay.vrtUSize;
  placing.countFitting(geo, out.columnsFit, out.rowsFit);
  if (outside == 0) return true;
  out.status = kCellsOffArtboardErr;
  return false;
}

ASErr prepareMergeData(const MergeRequest& r, MergeResult& out) {
  const DataScanReport scanning;
  setDataFilePath(*g, r.dataPath);
  ai_int32 encoding = 1;
  bool bom = false;
  const ASErr enc = getFileEncoding(r.dataPath, false, g->foundationFields.textEncoding, nullptr, encoding, bom);
  if (enc == kDataOpenErr) return enc;
  if (r.encoding == DataEncoding::Utf8) encoding = 1;
  if (r.encoding == DataEncoding::ShiftJis) encoding = g->foundationFields.textEncoding;
  g->dataFileEncoding = encoding;
  g->dataFileHasBOM_f = bom;
  if (ASErr st = checkDataFileHasRecord(r.dataPath, bom)) return st;
  int16_t kind = kSeparatorTab;
  checkDBFileSeparator(r.dataPath, separatorSetting(r.separator), bom, kind);
  g->separator = kind;
  char separator = '\t';
  getSeparatorChar(kind, separator);
  if (checkDataFileEncodingMix(r.dataPath, bom, separator, out.mixedEncoding) == kDataMixedEncodingErr)
    return kDataMixedEncodingErr;
  g->dataEnd_f = 0;
  g->ignoreTextAdjust_f = r.noFit;
  // The free import and scattered records name their records themselves.
  if (r.mode == MergeMode::Free || r.mode == MergeMode::Scattered) return kNoErr;
  g->startRecNum = r.start;
  g->stopRecNum_f = r.stop > 0;
  g->stopRecNum = r.stop > 0 ? r.stop : 1;
  // Line ends after the last record, when they end the data, make no empty records:
  // the run stops there.
  int64_t last = 0;
  const ASErr counted = readRecordCount_1toEnd(*g, r.trailingLineEndsEndData, &last);
  if (!counted && r.mode == MergeMode::Layout)
    findBlankRecords(r.dataPath, bom, std::max<int64_t>(1, r.start), r.stop > 0 ? std::min(last, r.stop) : last, out);
  return counted;
}

bool checkMergeRequest(const MergeRequest& r, MergeResult& out) {
  const _Params_Lay_ lay = layoutOf(r, false);
  if (!cellsWithinBound(lay, out)) return false;
  {
    const DataScanReport scanning;
    out.status = holdsNul(r.dataPath, out.dataUTF16) ? kDataNulErr : prepareMergeData(r, out);
  }
  if (out.status) return false;
  if (!r.cellsOnArtboardOnly) return true;
  if (wholeDocument(r)) selectTemplate();
  return cellsOnArtboard(lay, recordsOfRun(r), out);
}

BatchNaming batchNamingOf(const _BatchData_& data) {
  BatchNaming n;
  n.whichSaveName = data.whichSaveName;
  n.fieldNum = data.fieldNum;
  n.wayToNum = data.wayToNum;
  n.wayToNum2 = data.wayToNum2;
  n.startNum = data.startNum;
  n.digitNum = data.digitNum;
  n.outputExtension = data.outputExtension;
  n.outputFolder = data.outputFolder;
  n.replaceExisting = data.replaceExisting_f != 0;
  return n;
}

void applyBatchNaming(const BatchNaming& n, _BatchData_& data) {
  data.whichSaveName = n.whichSaveName;
  data.fieldNum = n.fieldNum;
  data.wayToNum = n.wayToNum;
  data.wayToNum2 = n.wayToNum2;
  data.startNum = n.startNum;
  data.digitNum = n.digitNum;
  data.outputExtension = n.outputExtension;
  data.replaceExisting_f = n.replaceExisting;
  data.outputFolder = n.outputFolder;
}

void collectFillSkips(MergeResult& out) {
  out.barcodesRefused += gFillSkips.barcodesRefused;
  out.imagesMissing += gFillSkips.imagesMissing;
  out.fieldsBad += gFillSkips.fieldsBad;
  out.skipNotes.insert(out.skipNotes.end(), gFillSkips.fieldNotes.begin(), gFillSkips.fieldNotes.end());
  for (const FillSkips::MissingImage& m : gFillSkips.images)
    out.skipNotes.push_back((m.record > 0 ? "record " + std::to_string(m.record) + ": " : std::string()) + "image " +
                            m.name + " " + m.reason);
  if (gFillSkips.imagesMissing > int64_t(gFillSkips.images.size()))
    out.skipNotes.push_back("and " + std::to_string(gFillSkips.imagesMissing - int64_t(gFillSkips.images.size())) +
                            " more images skipped");
}

void runMergeRequest(const MergeRequest& r, MergeResult& out) {
  gFillSkips = FillSkips{};
  // The assignment key is the run's: what the pages show afterwards keeps theirs.
  const std::string keyBefore = g->assignTagKey;
  setAssignKey(kAssignTagKey_L);
  if (r.confirmedRecord) out.record = *r.confirmedRecord;
  runMode(r, out);
  collectFillSkips(out);
  out.dataLeft = dataLeftAfter(r, out);
  setAssignKey(keyBefore.c_str());
}

}  // namespace quox
