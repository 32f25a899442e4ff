// One merge run as a value: what to merge (mode), how the records go out (form), the
// data file and its range, the arrangement, the batch's naming and output, and the
// serial and free-import choices; `runMergeRequest` carries it out on the open
// template document and says what it did in a `MergeResult`. The command fills the
// request from its options; the run's rules live here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/sdk/AIDocument.h"
#include "host/sdk/AITypes.h"
#include "merge/engine/batch_info.h"
#include "merge/engine/batch_run.h"
#include "merge/engine/engine_records.h"

namespace quox {

// Cells one page may hold: far more than any sheet of labels, and a bound on the
// memory a run takes (every cell is a copy of the template).
constexpr int kMaxColumnsOrRows = 1000;
constexpr int64_t kMaxCellsPerPage = 10000;
// Serial copies a run takes at most: every cell of the most artboards a document holds.
constexpr int64_t kMaxSerialCount = kMaxCellsPerPage * kMaxArtboardCount;
// An arrangement over kMaxCellsPerPage: refused before anything is made.
constexpr ASErr kTooManyCellsErr = MakeFourCC("!cEl");
// Cells that would receive records lie wholly outside the artboard: refused before
// anything is made, since no page would show their labels.
constexpr ASErr kCellsOffArtboardErr = MakeFourCC("!cOa");
// An object named for the run is not in the template, or cannot take what is given.
constexpr ASErr kObjectChoiceErr = MakeFourCC("!oBj");
// The template has no object carrying the mode's assignment.
constexpr ASErr kNoAssignedObjectErr = MakeFourCC("!nNo");

enum class MergeMode { Layout, Serial, Duplicate, Scattered, Free };
// Where the records go: the template's page (all its cells, or one record), added
// artboards (TemplateArtboard: the first page only, on the template's artboard, as the
// page's one-page button makes it), a batch of files or print jobs. DataOnly makes
// the serial data file only.
enum class MergeForm { OnePage, OneRecord, TemplateArtboard, Artboards, Batch, Print, DataOnly };
enum class DataEncoding { Auto, Utf8, ShiftJis };
// Which objects are the template: every object of the document (the outline guide
// removed; at least one must carry the mode's assignment), or the objects the user
// selected before pressing a data-merge page's run button.
enum class TemplateObjects { Document, Selection };
enum class DataSeparator { Auto, Tab, Comma, Lines };

// The arrangement over the document's: 0 (or a negative order) keeps what the
// document's outline guide says, else the template objects' size.
struct ArrangementRequest {
  int columns = 0, rows = 0;
  double cellWidth = 0, cellHeight = 0, gapX = 0, gapY = 0;
  int order = -1;
  int blocksX = 0, blocksY = 0;
  double blockGapX = 0, blockGapY = 0;
  int blockOrder = 0;
  bool skewers = false, keepTags = false;
};

// The batch's output names and folder, as the batch dialog leaves them.
struct BatchNaming {
  int16_t whichSaveName = kNameFromTemplate;
  int64_t fieldNum = 1;
  int16_t wayToNum = kNumberBefore, wayToNum2 = kFieldNumberBefore;
  int64_t startNum = 1;
  int16_t digitNum = 1;
  std::string outputExtension;  // ".svg" ...; empty: the template's
  std::string outputFolder;
  bool replaceExisting = false;
};

struct MergeRequest {
  MergeMode mode = MergeMode::Layout;
  MergeForm form = MergeForm::OnePage;
  TemplateObjects templateObjects = TemplateObjects::Document;
  std::string dataPath;
  DataEncoding encoding = DataEncoding::Auto;
  DataSeparator separator = DataSeparator::Auto;
  int64_t start = 1, stop = 0;  // stop 0: to the end of the data
  // Line ends after the last record end the data; else each makes an empty record
  // (a page asks as the preferences say).
  bool trailingLineEndsEndData = true;
  bool noFit = false;
  ArrangementRequest arrangement;
  // The output shows the artboard alone (the files the command writes): cells that
  // would lie wholly outside it are refused, those across its edge told (`checkMergeRequest`). A page leaves the
  // document open, where they can be seen and moved.
  bool cellsOnArtboardOnly = true;
  int maxPages = 0;  // 0: as many as the data needs
  int pagesPerFile = 1;
  bool doubleSided = false;
  BatchNaming naming;
  // Serial numbers: the copies, each serial object's start and step (its own where
  // none is given), the digits a numeric start is widened to, and the data file the
  // numbers go into: written whole, or made as the run reads it (`serialFileGrowing`,
  // the run's own file).
  int64_t count = 0;
  std::vector<std::string> serialStarts, serialSteps;
  int digits = 0;
  std::string serialFile;
  bool serialFileGrowing = false;
  // Free import: the record and field, the objects by name (none: a new text), and
  // the lines of a record when each line is a field.
  int64_t freeRecord = 0, freeField = 0;
  std::vector<std::string> objects;
  int64_t linesPerRecord = 32;
  // What a data-merge page settles before its run, taken as it stands: the
  // arrangement as the page holds it (else `arrangement` over the document's), the
  // run record its confirmations and dialogs filled (figures counted, first
  // artboard, names, folder, the OK held with Command; else counted by the run from
  // the choices above), and the serial page's data file, written for the selection
  // before the confirmations count its pages (`serialFile`).
  std::optional<_Params_Lay_> pageArrangement;
  std::optional<_BatchData_> confirmedRecord;
  bool serialDataMade = false;
};

// What a run did, and what a refusal needs to be told.
struct MergeResult {
  ASErr status = 0;
  int64_t records = 0;  // records placed (objects filled: scattered and free)
  int64_t pages = 0;
  int64_t artboards = 0;  // added
  BatchReport batch;
  bool batchRan = false;  // the document itself is no output
  // The run record as the run left it (the file a batch was writing last).
  _BatchData_ record;
  int64_t nextRecord = 0;
  bool dataLeft = false;
  // Skipped by the fill, with a line each as far as kept.
  int64_t barcodesRefused = 0, imagesMissing = 0, fieldsBad = 0;
  std::vector<std::string> skipNotes;
  // kTooManyCellsErr: the cells asked for on a page.
  int64_t cellsOnPage = 0;
  // kCellsOffArtboardErr: the cells of a page wholly outside the artboard and those
  // crossing its edge, the artboard's size and the cells', and how many columns and
  // rows of cells the artboard holds whole.
  int64_t cellsOutside = 0, cellsCrossing = 0;
  double boardWidth = 0, boardHeight = 0, cellWidth = 0, cellHeight = 0;
  int64_t columnsFit = 0, rowsFit = 0;
  // kDataMixedEncodingErr: where the data file changes its encoding.
  MixedEncoding mixedEncoding;
  // kDataNulErr: the data file is UTF-16 text, read by iconv under this name ("" when not).
  std::string dataUTF16;
  // The empty lines among the records a layout run covers: each is a record whose
  // fields are all empty, laid out as any other (the first kMaxBlankRecordsNamed; the
  // count has them all).
  static constexpr size_t kMaxBlankRecordsNamed = 20;
  std::vector<int64_t> blankRecords;
  int64_t blankRecordCount = 0;
  // The request was refused before the run, for what the mode needs: no object with
  // its assignment ('!nNo'), no object of the names (kObjectChoiceErr), a free import's
  // record or field below 1 (kBadParameterErr), the serial data file not written.
  bool refused = false;
};

// Carries out `r` on the current document, the template; inside a host event.
void runMergeRequest(const MergeRequest& r, MergeResult& out);

// What a layout run of `r` refuses before it changes anything, on the current
// document: more cells than kMaxCellsPerPage, a data file without records, in two
// encodings or holding a NUL byte, and (when `r.cellsOnArtboardOnly`) cells of its
// first page wholly outside the artboard. True when the run may go; else false with
// the status and its figures in `out`. Sets the data file up as the run would.
bool checkMergeRequest(const MergeRequest& r, MergeResult& out);

// The arrangement `r` asks for: the document's outline guide, else cells of the
// template objects' size, then the request's choices over it.
_Params_Lay_ arrangementFor(const ArrangementRequest& r, bool serial);
// Whether the cells of a page that `records` records fill lie on the artboard (at
// least in part). Every output shows the artboard only (PDF and PNG pages, print
// jobs, and an SVG viewer, whose view is the first artboard), so a label outside it
// is lost: the run is refused, false with kCellsOffArtboardErr. Cells outside it or
// across its edge (a label the page cuts) are counted in `out` with the sizes and what
// fits, for the user to be told.
bool cellsOnArtboard(const _Params_Lay_& lay, int64_t records, MergeResult& out);
// False with kTooManyCellsErr when the arrangement puts more than kMaxCellsPerPage
// cells on a page.
bool cellsWithinBound(const _Params_Lay_& lay, MergeResult& out);
// The data file's encoding, the separator in force and (for the modes that take one)
// the record range on the global block, and its checks: it holds records, in one
// encoding. A status; kDataMixedEncodingErr with the record in `out`. The pages'
// separator settings stay theirs.
ASErr prepareMergeData(const MergeRequest& r, MergeResult& out);
// Every object on the document's layers is selected as the template (the guide removed).
void selectTemplate();
// The naming choices of the run record, and back into it.
BatchNaming batchNamingOf(const _BatchData_& data);
void applyBatchNaming(const BatchNaming& n, _BatchData_& data);
// What the fill skipped in this run (barcodes, images, bad fields), into `out`.
void collectFillSkips(MergeResult& out);

}  // namespace quox
