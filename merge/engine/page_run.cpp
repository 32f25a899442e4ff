// The page loop of the adding-artboards run and the batch.
#include "merge/engine/page_run.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "host/sdk/AIDocument.h"
#include "host/sdk/AIRuntime.h"
#include "host/sdk/AIUser.h"
#include "host/sdk/DocumentSuites.h"
#include "merge/engine/layout_run.h"
#include "merge/engine/template_art.h"

namespace quox {

// Runs the pages of a merge: fillArtboards walks the artboard positions, names each artboard, has
// PageRunner fill it, and adds the next one while records, memory and the host allow. PageRunner
// has to be opened and then prepared before pages are filled; it carries the data file, the record
// counters and the end and stop flags from page to page. Plain pages read the file straight on,
// while skewer pages jump between units through SkewerFilePositions. pageDone must come between
// two pages, because it advances the page number from which skewer records are worked out.
int64_t gDocFileNumCounter = -1;
uint8_t gExtendMaxArtbordCount_f = 1;

// Only unit 0 has a known start; the others are found by reading ahead on the first page. The
// vector has at least one entry, so setting the first is valid even for a plan without units.
void SkewerFilePositions::start(const SkewerPlan& plan, int64_t firstPos) {
  skFilePos.assign(size_t(std::max<int64_t>(1, plan.units)), -1);
  skFilePos[0] = firstPos;
  fileRecord = 1;
}

ASErr SkewerFilePositions::seekUnit(DataFileReader& file, int64_t unit, int64_t record) {
  if (unit < 0 || size_t(unit) >= skFilePos.size()) return kReadErr;
  if (skFilePos[size_t(unit)] >= 0) {
    if (!file.seek(skFilePos[size_t(unit)])) return kReadErr;
    fileRecord = record;
    return kNoErr;
  }
  // On the first page the units' first records lie ahead in the file.
  if (record > fileRecord) {
    int64_t pos = 0;
    // The number passed counts from where the file stands, beginning with 1: standing at record 2
    // and wanting record 4 asks for 4 - 2 + 1, the third. Meeting the end of the data is not
    // treated as a failure.
    const ASErr err = getFilePosOfStartRecNumber(file, record - fileRecord + 1, pos);
    if (err != kNoErr && err != kDataEndErr) return err;
    fileRecord = record;
  }
  return kNoErr;
}

void SkewerFilePositions::recordRead(DataFileReader& file, int64_t unit, int64_t record, bool unitEnd) {
  fileRecord = record + 1;
  // After a unit's last cell on a page the file stands where that unit continues on the next page,
  // and seekUnit returns there.
  if (unitEnd && unit >= 0 && size_t(unit) < skFilePos.size()) skFilePos[size_t(unit)] = file.tell();
}

ASErr PageRunner::open(const _Params_Lay_& params, const _BatchData_& data) {
  params_ = params;
  data_ = data;
  if (ASErr err = collectTemplates(sel_, info_, params.skewers_f)) return err;
  g->mergeBCParams = nullptr;
  g->dataEnd_f = 0;  // the page count may have met the end; this run tells its own
  recNum_ = std::max<int64_t>(1, data.startRecNum);
  return openAtStart(file_, recNum_);
}

ASErr PageRunner::prepare(int64_t progressPages) {
  setupFieldsPointer_Lay(info_.data(), sel_.count, fields_, headings_);
  gDocFileNumCounter = -1;
  minimizeUndoBuffer();
  if (ASErr err = setupArrangement_Lay(params_, false, geo_)) return err;
  cellsPerPage_ = cellCount_Lay(geo_);
  // The template's cell, measured before any copy is made.
  RecordStep cell;
  setTextCell(cell, params_, sel_.items(), sel_.count);
  cellLeft_ = cell.cellLeft, cellWidth_ = cell.cellWidth;
  const int64_t records = std::max<int64_t>(1, data_.endRecNum - data_.startRecNum + 1);
  // The progress total is bounded by the records, not by the arrangement.
  const int64_t total = std::min(std::max<int64_t>(1, progressPages) * cellsPerPage_, records);
  progress_ = std::make_unique<Progress>(long(total));
  g->imageWarningShown_f = 0;
  // Skewers need more records than one page holds: with 8 cells, 9 records use them and 8 are
  // filled as a plain page.
  skewers_ = params_.skewers_f && data_.endRecNum - data_.startRecNum >= cellsPerPage_;
  if (skewers_) {
    plan_ = makeSkewerPlan(records, cellsPerPage_, geo_.blockColumns * geo_.blockRows);
    // The file must still stand at the run's first record, as open left it, since this position
    // becomes the start of unit 0.
    positions_.start(plan_, file_.tell());
  }
  return kNoErr;
}

void PageRunner::resetTags() {
  if (!params_.remainAssign_f) resetTagExceptNonSelRepeatObjs(sel_.items(), sel_.count, info_.data());
}

// A plain run reads on from page to page, so its file already stands at the right record. With
// skewers the file was left in a later unit and has to go back to unit 0.
ASErr PageRunner::seekPageStart(DataFileReader*& file) {
  file = &file_;
  if (!skewers_) return kNoErr;
  return positions_.seekUnit(file_, 0, skewerRecordAt(plan_, page_, 0));
}

ASErr PageRunner::pageName(ArtboardInfo_zlm& artboard, std::string& name) {
  DataFileReader* file = nullptr;
  if (ASErr err = seekPageStart(file)) return err;
  makeArtboardName(artboard, name, *file, *g);
  return kNoErr;
}

ASErr PageRunner::fillPage(ArtboardInfo_zlm& artboard, bool firstOfSet) {
  // The page number counts on from pageNumberBase: base 5 and artboard number 3 give 5 - 1 + 3 =
  // 7.
  RecordStep step{sel_.items(),
                  sel_.count,
                  info_.data(),
                  &fields_,
                  &headings_,
                  &artboard,
                  artboard.pageNumberBase - 1 + artboard.artboardNumber,
                  &firstPageNumber_};
  step.cellLeft = cellLeft_, step.cellWidth = cellWidth_;
  cellsThisPage_ = 0;
  return skewers_ ? fillSkewerPage(step, firstOfSet) : fillPlainPage(step, firstOfSet);
}

// The record is counted before the progress bar is asked, so on a cancel placed_ includes the one
// just imported.
ASErr PageRunner::afterRecord() {
  ++placed_;
  ++cellsThisPage_;
  return progressBar(false, nullptr, 1, 0) == kUserStopErr ? kStopErr : kNoErr;
}

ASErr PageRunner::fillPlainPage(RecordStep& step, bool firstOfSet) {
  for (int64_t k = 0; k < cellsPerPage_ && !end_; ++k) {
    const CellOffset cell = cellOffset_Lay(geo_, k);
    bool pageBreak = false;
    step.record = recNum_;
    if (ASErr err = importData(file_, step, cell.x, cell.y, k, end_, pageBreak, !firstOfSet && k == 0)) return err;
    // Neither recNum_ nor placed_ has moved yet, so the next page starts with this same record
    // number.
    if (pageBreak) break;
    // Compared before recNum_ moves on, so the stop record itself is placed: with stopRecNum 20,
    // record 20 gets its cell and then the page ends.
    stop_ = g->stopRecNum_f && recNum_ >= g->stopRecNum;
    ++recNum_;
    if (ASErr err = afterRecord()) return err;
    if (stop_) break;
  }
  return kNoErr;
}

ASErr PageRunner::fillSkewerPage(RecordStep& step, bool firstOfSet) {
  for (int64_t k = 0; k < cellsPerPage_; ++k) {
    const int64_t record = skewerRecordAt(plan_, page_, k);
    // A record number of 0 means the plan has nothing for this cell, and the page ends here.
    if (record == 0) break;
    const int64_t unit = k / plan_.cellsPerUnit;
    // Within a unit the records are read one after another, so only its first cell needs a seek.
    if (k % plan_.cellsPerUnit == 0)
      if (ASErr err = positions_.seekUnit(file_, unit, record)) return err;
    const CellOffset cell = cellOffset_Lay(geo_, k);
    bool pageBreak = false, ended = false;  // later units may still hold records after the file's end
    step.record = record;
    if (ASErr err = importData(file_, step, cell.x, cell.y, k, ended, pageBreak, !firstOfSet && k == 0)) return err;
    // With 3 cells per unit, k 2, 5 and 8 end one; the run's last record ends its unit even if
    // cells are left over.
    const bool unitEnd = (k + 1) % plan_.cellsPerUnit == 0 || record == plan_.records;
    positions_.recordRead(file_, unit, record, unitEnd);
    if (ASErr err = afterRecord()) return err;
  }
  return kNoErr;
}

ASErr PageRunner::pageDone() {
  // Cells left empty by a page break or the end still count towards the progress: 8 cells with 5
  // filled advance it by 3.
  const int64_t rest = std::max<int64_t>(0, cellsPerPage_ - cellsThisPage_);
  cellsThisPage_ = 0;
  ++page_;
  if (rest == 0) return kNoErr;
  return progressBar(false, nullptr, long(std::min<int64_t>(rest, 1L << 30)), 0) == kUserStopErr ? kStopErr : kNoErr;
}

// Skewer pages set neither end_ nor stop_, so for them the number of placed records decides.
bool PageRunner::finished() const { return end_ || stop_ || (skewers_ && placed_ >= plan_.records); }

// recNum_ does not move on skewer pages. Starting at record 5 with 8 placed gives 13, which is
// right only once all skewer pages are filled, as their records are not placed in order.
int64_t PageRunner::nextRecord() const { return skewers_ ? data_.startRecNum + placed_ : recNum_; }

ASErr PageRunner::disposeTemplatesIfPlaced(int64_t placedBefore) {
  if (placed_ <= placedBefore) return kNoErr;
  if (ASErr err = disposeTemplates(sel_.items(), info_.data(), sel_.count)) return err;
  sAIDocument->RedrawDocument();
  return kNoErr;
}

ASErr PageRunner::endStatus() {
  bool atEnd = end_;
  if (skewers_) {
    // Every record of the run is placed; the data goes on only past a stop record.
    atEnd = placed_ >= plan_.records && !(g->stopRecNum_f && data_.endRecNum >= g->stopRecNum);
  } else if (!atEnd && file_.probe() == DataFileReader::kEnd) {
    // The probe's kEnd can also come from a failed read, which must not pass for the end of the
    // data.
    if (file_.failed()) return kReadErr;
    atEnd = true;
  }
  if (!atEnd) return kNoErr;
  g->dataEnd_f = 1;
  return kDataEndErr;
}

}  // namespace quox

namespace quox {

ASErr readArtboardSpace(AIArtboardProperties& templ, ArtboardPositions& positions, int64_t target, bool batchMargin) {
  if (ASErr err = sAIArtboard->GetArtboardProperties(0, &templ)) return err;
  AIRealRect bleeds{0, 0, 0, 0}, canvas{0, 0, 0, 0};
  if (ASErr err = sAIDocument->GetDocumentBleeds(&bleeds)) return err;
  if (ASErr err = sAIDocument->GetDocumentMaxArtboardBounds(&canvas)) return err;
  positions = computeArtboardPositions(templ.rect, bleeds, canvas, target, batchMargin);
  return kNoErr;
}

// The usage before the first page is the baseline from which that page's growth is measured.
PageMemory::PageMemory() : last_(now()) {}

PageMemory::Usage PageMemory::now() {
  Usage u;
  unsigned long long size = 0, resident = 0, shared = 0, text = 0, lib = 0, data = 0;
  // Linux reports these six figures in memory pages, hence the multiplication by the page size. If
  // they cannot be read, the usage stays zero.
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return u;
  const int got = std::fscanf(f, "%llu %llu %llu %llu %llu %llu", &size, &resident, &shared, &text, &lib, &data);
  std::fclose(f);
  if (got != 6) return u;
  const uint64_t page = uint64_t(::sysconf(_SC_PAGESIZE));
  u.virt = size * page;
  u.resident = resident * page;
  u.data = data * page;
  return u;
}

bool PageMemory::roomForAnother() {
  const Usage u = now();
  // Growth since the previous call is taken as one page's cost. The comparison comes first because
  // the values are unsigned and a drop in usage would wrap round to a huge number.
  largest_.virt = std::max(largest_.virt, u.virt > last_.virt ? u.virt - last_.virt : 0);
  largest_.resident = std::max(largest_.resident, u.resident > last_.resident ? u.resident - last_.resident : 0);
  largest_.data = std::max(largest_.data, u.data > last_.data ? u.data - last_.data : 0);
  last_ = u;
  // With 600 MB used and a largest page of 100 MB, the limit must be at least 800 MB.
  auto fits = [](uint64_t used, uint64_t page, uint64_t limit) { return used + 2 * page <= limit; };
  struct rlimit r;
  if (::getrlimit(RLIMIT_AS, &r) == 0 && r.rlim_cur != RLIM_INFINITY && !fits(u.virt, largest_.virt, r.rlim_cur))
    return false;
  if (::getrlimit(RLIMIT_DATA, &r) == 0 && r.rlim_cur != RLIM_INFINITY && !fits(u.data, largest_.data, r.rlim_cur))
    return false;
  const long pages = ::sysconf(_SC_PHYS_PAGES), size = ::sysconf(_SC_PAGESIZE);
  // Dividing by 4 before multiplying by 3 keeps the intermediate value from growing past the
  // total.
  if (pages > 0 && size > 0 && !fits(u.resident, largest_.resident, uint64_t(pages) * uint64_t(size) / 4 * 3))
    return false;
  return true;
}

namespace {

// Shift and Option held together: the user is asked whether to stop.
bool stopAsked() {
  ai_uint32 flags = 0;
  // If the modifier keys cannot be read, the run goes on without asking.
  if (!sAIRuntime || sAIRuntime->GetCurrentModifierFlags(flags)) return false;
  const ai_uint32 both = kModifierShift | kModifierOption;
  return (flags & both) == both && sAIUser->YesNoAlert(kStopQuestion);
}

}  // namespace

ASErr fillArtboards(PageRunner& run, ArtboardInfo_zlm& artboard, ArtboardSet& set) {
  const auto& rects = set.positions->rects;
  PageMemory memory;
  artboard.positionCount = int(rects.size());
  AIArtboardProperties props = set.templ;
  for (size_t k = 0; k < rects.size(); ++k) {
    sAIArtboard->SetActive(0);
    props.rect = rects[k];
    // Offsets are measured from the template artboard as saved in the set, not from the previous
    // page.
    artboard.artboardOffset = {rects[k].left - set.templ.rect.left, rects[k].top - set.templ.rect.top};
    artboard.artboardIndex = int(k);
    artboard.artboardNumber = set.firstNumber + int64_t(k);
    if (artboard.artboardNumber == 1) artboard.templateName = set.templ.name.as_UTF8();
    std::string name;
    if (ASErr err = run.pageName(artboard, name)) return err;
    props.name = ai::UnicodeString::FromUTF8(name);
    // For k 0 this is the template's own artboard; otherwise it is the one added in the previous
    // round, which was created with the previous page's rectangle and name. The indexes match only
    // if the document starts with artboard 0 alone.
    if (ASErr err = sAIArtboard->Update(int32_t(k), &props)) return err;
    if (sAIUser->AppIdle) sAIUser->AppIdle();
    if ((k > 0 || set.askAtFirstPage) && stopAsked()) return kStopErr;
    if (ASErr err = run.fillPage(artboard, k == 0)) return err;
    // Tested before adding, so the last page is not followed by an empty artboard.
    if (k + 1 >= rects.size() || run.finished()) break;
    if (!memory.roomForAnother()) return kMemoryStopErr;
    int32_t added = 0;
    if (ASErr err = sAIArtboard->AddNew(&props, &added)) return err == kTooManyArtboardsErr ? kMaxArtboardsErr : err;
    if (run.pageDone() == kStopErr) {
      set.cancelledAtPageEnd = true;
      return kNoErr;
    }
    sAIDocument->RedrawDocument();
  }
  return kNoErr;
}

// Returns kStopErr whatever the host calls report, so a caller can pass the result straight on.
ASErr cancelRun_Lay() {
  sAIUser->MessageAlert(kRunCancelledMessage);
  sAIUndo->UndoChanges();
  return kStopErr;
}

}  // namespace quox
