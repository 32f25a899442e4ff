// The page loop shared by the adding-artboards run and the batch: the templates,
// the data file read once forward, the cells of one page filled record after
// record (heading page breaks, the stop record, the end of the data), skewer
// imposition through saved file positions, artboard names and the run's end.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/sdk/AIDocument.h"
#include "merge/engine/arrangement.h"
#include "merge/engine/artboard_names.h"
#include "merge/engine/artboard_positions.h"
#include "merge/engine/batch_info.h"
#include "merge/engine/data_file.h"
#include "merge/engine/layout_run.h"
#include "merge/engine/record_step.h"
#include "merge/engine/run_support.h"

namespace quox {

// Refused before any change: skewer pages must all be placed, since a run that
// stops part-way has not placed consecutive records.
constexpr ASErr kSkewerPagesErr = MakeFourCC("!sKw");
// The host refused a further artboard.
constexpr ASErr kMaxArtboardsErr = MakeFourCC("oVMa");
constexpr ASErr kCanvasStopErr = MakeFourCC("Cncl");
// The run stopped between pages: one more would pass the memory the process may use.
constexpr ASErr kMemoryStopErr = MakeFourCC("!mEm");
constexpr char kCanvasQuestion[] =
    "現在のサイズまたは配置のアートボードでは指定の数をキャンバスに収めることができないかもしれません。"
    "処理を中止しますか？\n［組版QUOX6］";
// Asked at an artboard's start while Shift and Option are held; Yes stops the run.
constexpr char kStopQuestion[] = "処理を中止しますか？\n［組版QUOX6］";
constexpr char kMaxArtboardsMessage[] = "この Illustrator の最大アートボード数に達しました。\n［組版QUOX6］";

// The number of the batch file being made (-1 outside a batch).
extern int64_t gDocFileNumCounter;
// The adding-artboards dialog's remembered choice to raise the artboard maximum for a
// run, kept while the plug-in is loaded: the page copies it into the run record before
// the dialog opens and stores the user's choice back.
extern uint8_t gExtendMaxArtbordCount_f;

// Moves the file to the start of the next skewer unit (by its saved position, or
// forward from the record the file stands at) and saves a unit's end.
class SkewerFilePositions {
 public:
  void start(const SkewerPlan& plan, int64_t firstPos);
  // Positions the file at run record `record`, the first of its unit `unit`.
  ASErr seekUnit(DataFileReader& file, int64_t unit, int64_t record);
  // Called after run record `record` was read: saves the unit's next position at its end.
  void recordRead(DataFileReader& file, int64_t unit, int64_t record, bool unitEnd);

 private:
  std::vector<int64_t> skFilePos;  // per unit: where its next record starts, -1 unknown
  int64_t fileRecord = 1;          // the run record the file stands at
};

class PageRunner {
 public:
  // Collects the templates ('!nNo' when none), opens the data file at the run's
  // start record ('!eOF' when it lies past the end; nothing changed either way).
  ASErr open(const _Params_Lay_& params, const _BatchData_& data);
  // Records, field table, geometry, skewers and the progress display.
  ASErr prepare(int64_t progressPages);
  bool skewers() const { return skewers_; }
  int64_t skewerPages() const { return plan_.pages; }
  int64_t cellsPerPage() const { return cellsPerPage_; }

  // The data file standing at the first record of the page about to be filled.
  ASErr seekPageStart(DataFileReader*& file);
  // Names the artboard after the first record of the page about to be filled.
  ASErr pageName(ArtboardInfo_zlm& artboard, std::string& name);
  // Fills the cells of one page. firstOfSet: the page on the template artboard
  // (the run's first, or a batch file's first). 0, 'STOP' when cancelled, or an error.
  ASErr fillPage(ArtboardInfo_zlm& artboard, bool firstOfSet);
  // Advances the progress to the end of the page; 'STOP' when cancelled.
  ASErr pageDone();

  // The data ended, the stop record was reached or every skewer record was placed.
  bool finished() const;
  bool dataEnded() const { return end_; }
  bool stopReached() const { return stop_; }
  int64_t placed() const { return placed_; }
  // The first record not placed.
  int64_t nextRecord() const;
  // Deletes the templates when records were placed since `placedBefore`.
  ASErr disposeTemplatesIfPlaced(int64_t placedBefore);
  void resetTags();
  // 0 while data remains, '!eOF' at its end (dataEnd_f set), -1 on a read error.
  ASErr endStatus();

  AIArtHandle* list() const { return sel_.items(); }
  int32_t count() const { return sel_.count; }

 private:
  ASErr fillSkewerPage(RecordStep& step, bool firstOfSet);
  ASErr fillPlainPage(RecordStep& step, bool firstOfSet);
  ASErr afterRecord();

  _Params_Lay_ params_;
  _BatchData_ data_;
  ArtList sel_;
  std::vector<ArtInfo> info_;
  DataFileReader file_;
  FieldsPointer fields_;
  HeadingBuffers headings_;
  ArrangementGeometry geo_;
  int64_t cellsPerPage_ = 1;
  bool skewers_ = false;
  SkewerPlan plan_;
  SkewerFilePositions positions_;
  std::unique_ptr<Progress> progress_;
  int64_t page_ = 0;  // pages filled
  int64_t recNum_ = 1;
  int64_t placed_ = 0;
  int64_t cellsThisPage_ = 0;
  int64_t firstPageNumber_ = 1;
  double cellLeft_ = 0, cellWidth_ = 0;  // see RecordStep
  bool end_ = false, stop_ = false;
};

// The template artboard and the positions of one set of pages (the run, or one
// batch file).
struct ArtboardSet {
  AIArtboardProperties templ;  // artboard 0 as it was at the run's start
  const ArtboardPositions* positions = nullptr;
  int64_t firstNumber = 1;     // artboardNumber of the set's first page
  bool askAtFirstPage = false; // Shift+Option asks at the set's first artboard too (a batch file's)
  bool cancelledAtPageEnd = false;
};

// Reads artboard 0, the bleeds and the canvas and works out the positions.
ASErr readArtboardSpace(AIArtboardProperties& templ, ArtboardPositions& positions, int64_t target, bool batchMargin);

// The memory a run's pages take, and whether one more page fits: within the
// process's address-space and data limits (ulimit -v, -d) and three quarters of the
// machine's memory, with room for a page twice the largest so far.
class PageMemory {
 public:
  PageMemory();
  // Called after a page was filled.
  bool roomForAnother();

 private:
  struct Usage {
    uint64_t virt = 0, resident = 0, data = 0;
  };
  static Usage now();
  Usage last_, largest_;
};

// Fills page after page, one per position: each artboard placed, named and filled,
// a new artboard added while pages remain. While Shift and Option are held, each
// artboard's start (the set's first only with askAtFirstPage) asks whether to stop.
// 0 (set.cancelledAtPageEnd tells a cancel between pages), 'STOP' when cancelled
// within a page or at that question, 'oVMa' when the host refuses an artboard,
// '!mEm' when another page would not fit in memory, or an error.
ASErr fillArtboards(PageRunner& run, ArtboardInfo_zlm& artboard, ArtboardSet& set);

// Shows the run's cancel message and undoes its changes once; 'STOP'.
ASErr cancelRun_Lay();

}  // namespace quox
