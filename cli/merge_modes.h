// The run forms of `quox merge`: what the options ask for, and the runs themselves
// on the open template document (called inside a host event).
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
#include "merge/engine/merge_request.h"

namespace quox::cli {

struct MergeArgs {
  std::string templatePath, dataPath, output;
  int columns = 0, rows = 0;  // 0: from the document's guide, else 1
  double cellWidth = 0, cellHeight = 0, gapX = 0, gapY = 0;
  int order = -1;
  long long start = 1, stop = 0;
  std::string separator = "auto";
  std::string encoding = "auto";
  double dpi = 300;
  int blocksX = 0, blocksY = 0;
  double blockGapX = 0, blockGapY = 0;
  int blockOrder = 0;
  bool skewers = false, keepTags = false, noFit = false, oneRecord = false;
  bool artboards = false, fillAvailable = false;
  int maxPages = 0;
  std::string batchDir;
  int pagesPerFile = 1;
  std::string nameFrom = "template", number = "before";
  long long firstNumber = 1;
  int numberWidth = 1;
  std::string format;
  bool overwrite = false;
  std::string printFile;
  bool doubleSided = false;
  bool serial = false, duplicate = false;
  long long count = 0;
  std::vector<std::string> serialStarts, serialSteps;
  int digits = 0;
  std::string serialFile;
  bool scattered = false;
  std::string freeSpec;
  std::vector<std::string> objects;
  long long linesPerRecord = 32;
  bool quiet = false, progress = false, skipBad = false;
  // Serial and scattered-record assignments made on their pages.
  std::optional<std::string> assignSerial, assignRecord;
  bool unassign = false;
};

// What a run did, for the closing line.
struct MergeOutcome {
  ASErr status = 0;
  std::string why;            // English line for a failure
  int64_t records = 0;        // records placed
  int64_t pages = 0;
  int64_t artboards = 0;      // added artboards
  std::vector<std::string> files;  // batch files written
  std::vector<std::string> failedFiles;
  int64_t printJobs = 0;
  int64_t barcodesRefused = 0;
  int64_t imagesMissing = 0;
  int64_t fieldsBad = 0;                // fields with bytes not in the data file's encoding
  std::vector<std::string> imageNotes;  // one line for each image skipped or field bad or cut, as far as kept
  bool dataLeft = false;      // records remain after the run
  int64_t nextRecord = 0;
  bool writeDocument = true;  // the document goes to -o
  std::string serialFile;
  std::string summary;  // the closing line when the form has its own
  std::vector<std::string> notes;  // said after the closing line
};

// The options that choose a run form must not be mixed; "" when they are fine,
// else the usage message.
std::string checkRunForm(const MergeArgs& a);

// The run the options ask for, as the engine's request.
MergeRequest requestFor(const MergeArgs& a);
// The run asked for, on the current document (assignments made on the mode pages,
// `--assign-serial` and the like, are cli/merge_panel_modes.h's): the request run by
// the engine, its result told in the outcome.
void runMergeForm(const MergeArgs& a, MergeOutcome& out);

// The arrangement the options ask for (the engine's arrangementFor).
_Params_Lay_ arrangementFor(const MergeArgs& a, bool serial);
// What the engine refuses of the record-layout run the options ask for before
// anything changes (`checkMergeRequest`): false with the status and the English
// reason in `out`.
bool checkLayoutRun(const MergeArgs& a, MergeOutcome& out);
// What a run did, told in the outcome: the figures, the batch's files, what the fill
// skipped, the English reason of a refusal.
void takeResult(const MergeArgs& a, const MergeRequest& r, const MergeResult& res, MergeOutcome& out);
// The naming options into the batch's naming; false with the reason in `out`.
bool namingOptions(const MergeArgs& a, BatchNaming& n, MergeOutcome& out);
// --batch's folder (it must be one) and the naming options; false with the reason.
bool batchFolderOption(const MergeArgs& a, BatchNaming& n, MergeOutcome& out);

// The batch's written files, and the files it could not write, a line each naming the
// file and why (a name that exists says that --overwrite replaces it).
void takeBatchReport(const BatchReport& report, MergeOutcome& out);

// The English reason of a failing run status, when none is set yet.
void explainOutcome(MergeOutcome& out);

// The closing line of a run (of an assignment: `modeAssignmentSummary`).
std::string summaryLine(const MergeArgs& a, const MergeOutcome& out);

}  // namespace quox::cli
