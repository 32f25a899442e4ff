// The run forms of `quox merge` on the open template document.
#include "cli/merge_modes.h"

#include "cli/merge_host.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>

#include "foundation/art_tags.h"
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

// Turns the command's options into a MergeRequest, has the engine run it, and words the result for
// the user. In runMergeForm, requestFor builds the request, batchFolderOption adds a batch's
// folder and naming, runMergeRequest does the work, and takeResult copies the figures into the
// MergeOutcome and settles the reason for a stop. checkRunForm judges the options alone, and
// summaryLine reads the options and the finished outcome. Options refused along the way go through
// usage, which stores status and reason and returns false so that a caller can return its result
// directly.
bool usage(MergeOutcome& out, ASErr status, const std::string& why) {
  out.status = status;
  out.why = why;
  return false;
}

// A name that is neither of the two gives Auto and no error, so a misspelt option is not noticed
// here.
DataEncoding encodingOf(const std::string& e) {
  return e == "utf-8" ? DataEncoding::Utf8 : e == "shift_jis" ? DataEncoding::ShiftJis : DataEncoding::Auto;
}

DataSeparator separatorOf(const std::string& s) {
  return s == "tab"     ? DataSeparator::Tab
         : s == "comma" ? DataSeparator::Comma
         : s == "lines" ? DataSeparator::Lines
                        : DataSeparator::Auto;
}

ArrangementRequest arrangementOptions(const MergeArgs& a) {
  ArrangementRequest r;
  r.columns = a.columns, r.rows = a.rows;
  r.cellWidth = a.cellWidth, r.cellHeight = a.cellHeight, r.gapX = a.gapX, r.gapY = a.gapY;
  r.order = a.order;
  r.blocksX = a.blocksX, r.blocksY = a.blocksY, r.blockGapX = a.blockGapX, r.blockGapY = a.blockGapY;
  r.blockOrder = a.blockOrder;
  r.skewers = a.skewers, r.keepTags = a.keepTags;
  return r;
}

// The first match wins: with both duplicate and serial set the mode is Duplicate, and Layout is
// what remains when no option asks for another mode.
MergeMode modeOf(const MergeArgs& a) {
  return a.duplicate        ? MergeMode::Duplicate
         : a.serial         ? MergeMode::Serial
         : a.scattered      ? MergeMode::Scattered
         : !a.freeSpec.empty() ? MergeMode::Free
                            : MergeMode::Layout;
}

MergeForm formOf(const MergeArgs& a) {
  // Serial numbers without a document to write make only their data file.
  if (a.serial && !a.duplicate && a.output.empty() && a.batchDir.empty()) return MergeForm::DataOnly;
  // The order of these tests settles nothing for options that passed checkRunForm, which refuses
  // more than one of the four.
  if (a.artboards) return MergeForm::Artboards;
  if (!a.batchDir.empty()) return MergeForm::Batch;
  if (!a.printFile.empty()) return MergeForm::Print;
  if (a.oneRecord) return MergeForm::OneRecord;
  return MergeForm::OnePage;
}

// A private file for the serial data when the user names none, in a private folder;
// both are removed when the run ends, however it ends.
std::string privateSerialFile(host::TemporaryPath& folder, host::TemporaryPath& file) {
  // An empty name tells the caller that no folder could be made.
  if (!host::makeTemporaryFolder("quox-serial", folder)) return std::string();
  file.adopt(folder.path() + "/" + kSerialDataFileName, false);
  return file.path();
}

// "1 column", "2 columns": a count and its noun in the number the count asks for.
std::string counted(int64_t n, const char* noun) {
  // Only an "s" is added, so the noun must have a regular plural; zero takes the plural too, as in
  // "0 files".
  return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

// A length in points as a person reads it off a ruler: whole, or to a tenth.
std::string rulerPoints(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  std::string s = text;
  // Only a zero tenth is dropped: 595.28 prints as "595.3", while 842.04 becomes "842.0" and then
  // "842".
  if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
  return s;
}

// Why cells off the artboard refuse the run, with what would fit instead.
std::string cellsOffArtboardWhy(const MergeResult& res) {
  auto pt = [](double v) { return std::to_string(int64_t(std::lround(v))); };
  const std::string board = "(" + pt(res.boardWidth) + " x " + pt(res.boardHeight) + " pt)";
  const char* crosses = res.cellsCrossing == 1 ? " crosses" : " cross";
  // Cells wholly outside lead the sentence and crossing ones are added to it; with none outside,
  // the crossing cells are the subject. With 4 outside and 2 crossing of 12 it reads "4 of the 12
  // cells of a page lie wholly outside the artboard (595 x 842 pt) and 2 cross its edge".
  std::string why = res.cellsOutside > 0
                        ? std::to_string(res.cellsOutside) + " of the " + std::to_string(res.cellsOnPage) +
                              " cells of a page lie wholly outside the artboard " + board +
                              (res.cellsCrossing > 0 ? " and " + std::to_string(res.cellsCrossing) + crosses + " its edge"
                                                     : std::string())
                        : std::to_string(res.cellsCrossing) + " of the " + std::to_string(res.cellsOnPage) +
                              " cells of a page" + crosses + " the edge of the artboard " + board;
  // The same text serves as the reason of a refusal and as a note on a run that goes ahead, so the
  // status chooses between "Nothing was made" and "Their labels are cut".
  return why + ", where PDF and PNG pages and SVG viewers do not show them whole. The cells are " +
         rulerPoints(res.cellWidth) + " x " + rulerPoints(res.cellHeight) + " pt: " + counted(res.columnsFit, "column") +
         " and " + counted(res.rowsFit, "row") + " of them fit on the artboard. " +
         (res.status == kCellsOffArtboardErr ? "Nothing was made. " : "Their labels are cut. ") +
         "Lay the labels on a sheet: make the template's artboard the sheet (A4 is 595 x 842 pt) with the template "
         "at its first cell (see the README), or use fewer --columns and --rows (--artboards puts each page on its "
         "own artboard)";
}

// The blank lines of the data among the run's records: each made a label of empty
// fields, as a record is a line.
std::string blankLinesNote(const MergeArgs& a, const MergeResult& res) {
  // The list may hold fewer lines than blankRecordCount, which is the full number; the wording
  // below depends on whether the two agree.
  const std::vector<int64_t>& lines = res.blankRecords;
  std::string list;
  for (size_t i = 0; i < lines.size(); ++i)
    list += (i == 0 ? "" : i + 1 == lines.size() && res.blankRecordCount == int64_t(lines.size()) ? " and " : ", ") +
            std::to_string(lines[i]);
  if (res.blankRecordCount > int64_t(lines.size())) list += ", ... (" + std::to_string(res.blankRecordCount) + " in all)";
  const bool one = res.blankRecordCount == 1;
  return std::string(one ? "line " : "lines ") + list + " of " + a.dataPath + (one ? " is" : " are") +
         " blank: a line is a record, so " + (one ? "it makes a label" : "each makes a label") +
         " whose fields are all empty";
}

// Where a data file changes its encoding, each record in the other encoding named
// with its field, as a field that does not read is.
std::string mixedEncodingWhy(const std::string& path, DataEncoding chosen, const MixedEncoding& mix) {
  std::string why = "the data file " + path + " changes its encoding at record " + std::to_string(mix.record) +
                    ": some records are UTF-8 and others are not; save the whole file in one encoding";
  // The records named are those not in the encoding given, or else the fewer (as many:
  // those not in the encoding the file was found in).
  const bool fewerUTF8 = mix.utf8.count != mix.notUTF8.count ? mix.utf8.count < mix.notUTF8.count
                                                             : g->dataFileEncoding != 1;
  // With Auto the minority is named: 98 UTF-8 records against 2 others make fewerUTF8 false, so
  // the 2 are listed as not UTF-8. With an encoding given the numbers do not matter: Shift_JIS
  // lists the UTF-8 records, and UTF-8 lists the rest.
  const bool oddAreUTF8 = chosen == DataEncoding::Auto ? fewerUTF8 : chosen == DataEncoding::ShiftJis;
  const MixedEncoding::Records& odd = oddAreUTF8 ? mix.utf8 : mix.notUTF8;
  const std::string other = oddAreUTF8 ? "is UTF-8 text, not Shift_JIS" : "is not UTF-8 text";
  // Each added line carries its own "quox merge: ", because fail puts that prefix only before the
  // first line of the text.
  for (const MixedEncoding::Place& p : odd.first)
    why += "\nquox merge: record " + std::to_string(p.record) + ": field " + std::to_string(p.field) + " of " + path +
           " " + other + " like the rest of the file";
  // count covers all the odd records while first holds only those to be named: a count of 12 with
  // 10 places ends in "and 2 more records".
  if (odd.count > int64_t(odd.first.size()))
    why += "\nquox merge: and " + std::to_string(odd.count - int64_t(odd.first.size())) + " more records";
  return why;
}

// The English reason of a refusal the run reported by its status and figures.
std::string refusalWhy(const MergeArgs& a, const MergeRequest& r, const MergeResult& res) {
  // The statuses that bring their own figures are tested before res.refused, so they are worded
  // whether or not that flag is set. An empty return means there is no wording here, and
  // takeResult then leaves the reason to explainOutcome.
  if (res.status == kTooManyCellsErr)
    return "the arrangement has " + std::to_string(res.cellsOnPage) + " cells on a page; at most " +
           std::to_string(kMaxCellsPerPage) + " are made";
  if (res.status == kCellsOffArtboardErr) return cellsOffArtboardWhy(res);
  if (res.status == kDataMixedEncodingErr) return mixedEncodingWhy(a.dataPath, r.encoding, res.mixedEncoding);
  // The encoding found is pasted into the iconv command as it stands; when none was found this
  // wording is passed over.
  if (res.status == kDataNulErr && !res.dataUTF16.empty())
    return "the data file " + a.dataPath + " is UTF-16 text, which a data file cannot be: save it as UTF-8 or " +
           "Shift_JIS, e.g. iconv -f " + res.dataUTF16 + " -t UTF-8 " + a.dataPath + " > data-utf8.txt";
  if (!res.refused) return "";
  if (res.status == kNoAssignedObjectErr)
    return r.mode == MergeMode::Serial ? "the template has no object assigned as serial data (<SN>)"
           : r.mode == MergeMode::Scattered
               ? "the template has no object assigned a record and field (ZLM_kvrpd_Assign_P)"
               : "the template has no assigned object: mark a text, image or barcode with a ZLM_kvrpd_Assign_L tag "
                 "holding its field number (see quox merge --help)";
  if (res.status == kBadParameterErr) return "--free takes RECORD:FIELD, both from 1";
  if (res.status == kObjectChoiceErr) return "no object of the template has the name given with --object";
  // This is the fallback for every refused status not tested above, so a new kind of refusal needs
  // its own test before this line or it will be reported as an unwritable serial file.
  return "the serial data file " + r.serialFile + " cannot be written (is its folder writable, the disk full?)";
}

}  // namespace

// Copies and converts options without checking them. The naming stays at its defaults here, since
// it needs the batch folder examined first; runMergeForm fills it in.
MergeRequest requestFor(const MergeArgs& a) {
  MergeRequest r;
  r.mode = modeOf(a);
  r.form = formOf(a);
  r.dataPath = a.dataPath;
  r.encoding = encodingOf(a.encoding);
  r.separator = separatorOf(a.separator);
  r.start = a.start, r.stop = a.stop;
  r.noFit = a.noFit;
  r.arrangement = arrangementOptions(a);
  r.maxPages = a.maxPages;
  r.pagesPerFile = a.pagesPerFile;
  r.doubleSided = a.doubleSided;
  r.count = a.count;
  r.serialStarts = a.serialStarts, r.serialSteps = a.serialSteps;
  r.digits = a.digits;
  r.serialFile = a.serialFile;
  const size_t colon = a.freeSpec.find(':');
  // atoll stops at the colon, so "12:3" gives record 12 and field 3. "12" alone gives field 0, and
  // an empty option gives 0 for both, which is below the lowest number --free takes.
  r.freeRecord = std::atoll(a.freeSpec.c_str());
  r.freeField = colon == std::string::npos ? 0 : std::atoll(a.freeSpec.c_str() + colon + 1);
  r.objects = a.objects;
  r.linesPerRecord = a.linesPerRecord;
  return r;
}

_Params_Lay_ arrangementFor(const MergeArgs& a, bool serial) {
  // The quox:: prefix picks the engine's function of the same name, which takes the converted
  // request instead of the command's arguments.
  return quox::arrangementFor(arrangementOptions(a), serial);
}

bool checkLayoutRun(const MergeArgs& a, MergeOutcome& out) {
  const MergeRequest r = requestFor(a);
  MergeResult res;
  // A request can pass and still leave a note: cells across the edge are reported in out.notes
  // while the result stays true. Only a failed check sets the status and the reason.
  if (checkMergeRequest(r, res)) {
    // The page's own run leaves the cells to the document: the check tells of those
    // across the artboard's edge.
    if (res.cellsCrossing > 0) out.notes.push_back(cellsOffArtboardWhy(res));
    return true;
  }
  return usage(out, res.status, refusalWhy(a, r, res));
}

// Naming options into the batch's naming; false with the reason on a bad combination.
bool namingOptions(const MergeArgs& a, BatchNaming& n, MergeOutcome& out) {
  // rfind with position 0 tests for a prefix only, and the 6 below is the length of "field:".
  if (a.nameFrom.rfind("field:", 0) == 0) {
    n.whichSaveName = kNameFromField;
    // The number is forced into range and never refused: "field:0" and "field:x" both give field
    // 1, and one above kMaxFieldNum gives kMaxFieldNum.
    n.fieldNum = std::clamp<int64_t>(std::atoll(a.nameFrom.c_str() + 6), 1, kMaxFieldNum);
    if (a.number == "before") n.wayToNum2 = kFieldNumberBefore;
    else if (a.number == "none") n.wayToNum2 = kFieldValueAlone;
    else return usage(out, kBadParameterErr, "--number " + a.number + " needs --name-from template");
  } else {
    n.whichSaveName = kNameFromTemplate;
    // A name from the template is the same for every file, so it cannot go without a number. A
    // --number value not listed below counts as "before".
    if (a.number == "none") return usage(out, kBadParameterErr, "--number none needs --name-from field:N");
    n.wayToNum = a.number == "after" ? kNumberAfter
                 : a.number == "digits" ? kNumberInDigits
                 : a.number == "brackets" ? kNumberInBrackets
                                          : kNumberBefore;
  }
  n.startNum = a.firstNumber;
  // The width is clamped before it is narrowed to 16 bits, so 0 becomes 1 and 300 becomes 255 and
  // no large value can wrap round.
  n.digitNum = int16_t(std::clamp(a.numberWidth, 1, 255));
  // Without a format the extension that BatchNaming starts with is kept.
  if (!a.format.empty()) n.outputExtension = "." + a.format;
  n.replaceExisting = a.overwrite;
  return true;
}

bool batchFolderOption(const MergeArgs& a, BatchNaming& n, MergeOutcome& out) {
  std::error_code ec;
  // The overload with an error code does not throw, so a path that is missing or cannot be read is
  // refused as not being a folder.
  if (!std::filesystem::is_directory(a.batchDir, ec)) return usage(out, kBadParameterErr, a.batchDir + " is not a folder");
  if (!namingOptions(a, n, out)) return false;
  // canonical needs a path that exists, which is why the folder test comes first. It gives an
  // absolute path with symbolic links resolved.
  n.outputFolder = std::filesystem::canonical(a.batchDir, ec).string();
  return true;
}

void takeBatchReport(const BatchReport& report, MergeOutcome& out) {
  out.files = report.written;
  for (const auto& f : report.failed) {
    // An existing file has a plain cause and remedy, so the folder is not probed for a reason.
    if (f.status == kOutputExistsErr) {
      out.failedFiles.push_back(f.path + " exists (--overwrite replaces it)");
      continue;
    }
    // The path already opens the entry, so a reason that starts with "cannot write", the path and
    // a colon loses that part and the path is not printed twice. Another reason is kept whole, and
    // an empty one gives way to the text of the status code.
    const std::string why = host::folderWriteFailure(f.path), prefix = "cannot write " + f.path + ": ";
    out.failedFiles.push_back(why.rfind(prefix, 0) == 0 ? f.path + ": " + why.substr(prefix.size())
                              : !why.empty()          ? f.path + ": " + why
                                                      : f.path + " (" + zlm::status_code_text(f.status) + ")");
  }
  // Replaces the page count that takeResult has just stored from the result, so this call must
  // come after that assignment.
  out.pages = report.pages;
  out.printJobs = report.printJobs;
  // The batch or print run has made its own output, so the caller is told not to write the
  // document as well.
  out.writeDocument = false;
}

std::string checkRunForm(const MergeArgs& a) {
  // Each option counts as 1, so any two together exceed the limit; none at all is allowed and
  // means the plain one-page run.
  const int forms = int(a.artboards) + int(!a.batchDir.empty()) + int(!a.printFile.empty()) + int(a.scattered) +
                    int(!a.freeSpec.empty()) + int(a.oneRecord);
  if (forms > 1) return "choose one of --artboards, --batch, --print, --scattered, --free and --one-record";
  if (a.serial && (a.scattered || !a.freeSpec.empty() || !a.printFile.empty()))
    return "--serial runs on one page, added artboards or a batch";
  // With duplicate set the count is not asked for, as modeOf then chooses Duplicate over Serial.
  if (a.serial && !a.duplicate && a.count < 1) return "--serial needs --count N (from 1)";
  if (!a.serial && !a.duplicate && a.dataPath.empty()) return "--data is required";
  const bool writesFiles = !a.batchDir.empty() || !a.printFile.empty();
  // A serial run may go without -o when it names its serial file, since that file is then its
  // product; formOf makes such a run data only unless duplicate is set.
  if (!writesFiles && a.output.empty() && !(a.serial && !a.serialFile.empty()))
    return "-o is required (a batch writes into its folder instead)";
  if (a.separator == "lines" && a.freeSpec.empty()) return "--separator lines is for --free";
  // A PNG file holds one page: more would be lost.
  if (!a.batchDir.empty() && a.format == "png" && a.pagesPerFile > 1)
    return "a PNG file holds one page: --format png needs --pages-per-file 1 (or choose --format pdf)";
  return "";
}

void explainOutcome(MergeOutcome& out) {
  // A reason already given stands, because it is the more exact one. A status not listed here
  // leaves the text empty, and so does success.
  if (out.why.empty()) {
    if (out.status == kCanvasStopErr)
      out.why = "the canvas cannot hold every page (--fill-available fills what it holds, --max-pages limits them)";
    else if (out.status == kMaxArtboardsErr)
      out.why = "the host's artboard maximum was reached; the run can go on with --start " + std::to_string(out.nextRecord);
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
  MergeRequest r = requestFor(a);
  // A bad folder or naming option ends the call before the engine runs, with the status and reason
  // already in out.
  if (r.form == MergeForm::Batch && !batchFolderOption(a, r.naming, out)) return;
  // Both must outlive runMergeRequest, which uses the file. They are destroyed in reverse order,
  // the file before the folder that holds it.
  host::TemporaryPath privateFolder, privateFile;
  if (r.mode == MergeMode::Serial && r.serialFile.empty()) {
    r.serialFile = privateSerialFile(privateFolder, privateFile);
    // Set only for the private file; one named by the user leaves the flag at its default.
    r.serialFileGrowing = true;
  }
  MergeResult res;
  runMergeRequest(r, res);
  takeResult(a, r, res, out);
  // The user's own name is reported and not r.serialFile: a private file is gone once this
  // function returns, so the summary must not point to it. With no name given this stays empty and
  // the summary leaves it out.
  if (r.mode == MergeMode::Serial) out.serialFile = a.serialFile;
  if (r.form == MergeForm::DataOnly) out.writeDocument = false;
}

void takeResult(const MergeArgs& a, const MergeRequest& r, const MergeResult& res, MergeOutcome& out) {
  out.status = res.status;
  // Set before explainOutcome, which fills in only an empty reason.
  if (out.why.empty()) out.why = refusalWhy(a, r, res);
  out.records = res.records;
  out.pages = res.pages;
  out.artboards = res.artboards;
  out.nextRecord = res.nextRecord;
  if (res.batchRan) takeBatchReport(res.batch, out);
  out.barcodesRefused = res.barcodesRefused;
  out.imagesMissing = res.imagesMissing;
  out.fieldsBad = res.fieldsBad;
  out.imageNotes = res.skipNotes;
  out.dataLeft = res.dataLeft;
  if (res.blankRecordCount > 0) out.notes.push_back(blankLinesNote(a, res));
  // When the cells refused the run the same text is already the reason, so it is not repeated as a
  // note.
  if (res.status != kCellsOffArtboardErr && res.cellsCrossing > 0) out.notes.push_back(cellsOffArtboardWhy(res));
  // Comes last because the text for the artboard maximum quotes out.nextRecord, which must have
  // been copied by then.
  explainOutcome(out);
}

std::string summaryLine(const MergeArgs& a, const MergeOutcome& out) {
  // A summary already set elsewhere replaces the whole line.
  if (!out.summary.empty()) return out.summary;
  std::ostringstream s;
  s << "quox merge: " << counted(out.records, "record") << " placed";
  // These two modes fill objects that are already in the template, so the opening is cleared and
  // begun again: 3 records read as "3 objects filled" and not as "3 records placed".
  if (a.scattered || !a.freeSpec.empty()) s.str(""), s << "quox merge: " << counted(out.records, "object") << " filled";
  if (out.pages > 0) s << " on " << counted(out.pages, "page");
  if (a.artboards) s << ", " << counted(out.artboards, "artboard") << " added";
  // The count is given even when it is 0, so a batch that wrote nothing says so; the problem
  // counts below appear only when above zero.
  if (!a.batchDir.empty()) s << ", " << counted(out.files.size(), "file") << " written";
  if (!a.printFile.empty()) s << ", " << counted(out.printJobs, "print job");
  if (!out.failedFiles.empty()) s << ", " << counted(out.failedFiles.size(), "file") << " not written";
  if (out.barcodesRefused > 0) s << "; " << counted(out.barcodesRefused, "barcode") << " skipped (data refused by the kind)";
  if (out.imagesMissing > 0) s << "; " << counted(out.imagesMissing, "image") << " skipped (each named below with its reason)";
  if (out.fieldsBad > 0) s << "; " << counted(out.fieldsBad, "field") << " with bytes not in the data file's encoding";
  // The page limit is named as the cause only when it was really reached: with --max-pages 5, 5
  // pages made and data left, the line says which record to go on from. Data left with fewer
  // pages, or with --one-record, gets the plain wording.
  if (out.dataLeft && a.maxPages > 0 && out.pages >= a.maxPages && !a.oneRecord)
    s << "; --max-pages " << a.maxPages << " stopped the run: records from " << out.nextRecord << " on are left";
  else if (out.dataLeft)
    s << "; records from " << out.nextRecord << " on are left";
  if (!out.serialFile.empty()) s << "; serial data in " << out.serialFile;
  return s.str();
}

}  // namespace quox::cli
