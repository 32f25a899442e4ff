// The run sequence every data-merge mode goes through (checks, preparation,
// confirmation dialogs, the mode's run, completion messages, clean-up, undo
// name), the duplicate run, the two confirmations and the artboard-name preview.
#include <algorithm>
#include <cstdio>

#include "foundation/host_glue.h"
#include "host/sdk/AIDocument.h"
#include "host/sdk/AIUser.h"
#include "host/sdk/DocumentSuites.h"
#include "merge/engine/artboard_names.h"
#include "merge/engine/assign_tags.h"
#include "merge/engine/batch_names.h"
#include "merge/engine/layout_run.h"
#include "merge/engine/page_run.h"
#include "merge/panel/kumihan_ctrlr.h"
#include "merge/panel/page_request.h"
#include "merge/panel/panel_messages.h"
#include "merge/panel/run_dialogs.h"
#include "shell/error_report.h"
#include "shell/plugin.h"
#include "shell/ui_utils.h"

using quox::panelMessage;
using quox::PanelMessage;

namespace {

using quox::kNoRecordLeftErr;

constexpr char kArtboardNamePrefix[] = "出力開始アートボード名：［組版QUOX6］\n\n";
constexpr char kTitlePrefix[] = "組版QUOX6: ";

void message(const char* text) { sAIUser->MessageAlert(text); }

// What GoKumihan puts back on every way out.
struct RunRestore {
  int16_t* maxPageCountRef = nullptr;
  int16_t maxPageCount = 0;
  // When false, the start record stays where the run moved it. The stop record and its flag are
  // put back regardless.
  bool restoreStart = false;
  int64_t startRecNum = 0;
  uint8_t stopRecNum_f = 0;
  int64_t stopRecNum = 0;
  bool pixelGridOff = false;  // pixel alignment was on and switched off

  ~RunRestore() {
    if (maxPageCountRef) *maxPageCountRef = maxPageCount;
    if (pixelGridOff) sAIDocument->SetAlignToPixelGrid(true);
    if (restoreStart) g->startRecNum = startRecNum;
    g->stopRecNum_f = stopRecNum_f;
    // The page count may lower the stop record; the user's setting stays.
    g->stopRecNum = stopRecNum;
  }
};

ASErr countArtboards(int32_t& count) {
  count = 1;
  return sAIArtboard->GetCount(&count);
}

// Several artboards: the run fills them instead of adding any, after the user agrees.
ASErr askAboutArtboards(quox::_BatchData_& data) {
  int32_t count = 1;
  if (ASErr err = countArtboards(count)) return err;
  // Set before the question, so declining leaves 1. With 3 artboards, agreeing stores 3; declining
  // returns the cancel status, which ends the confirmation.
  data.artboardCount = 1;
  if (count < 2) return kNoErr;
  if (!sAIUser->OKAlert(panelMessage(PanelMessage::SeveralArtboards), true, nullptr)) return quox::kCancelErr;
  data.artboardCount = count;
  return kNoErr;
}

// The dialog title; the run's key becomes the record layout's unless the serial
// mode's is in force.
std::string runTitleAndKey() {
  // Building a string compares the text of the keys rather than the addresses of the arrays. Any
  // key other than the serial one is overwritten, so calling this changes the global block as well
  // as giving a title.
  const bool serial = std::string(g->assignTagKey) == quox::kAssignTagKey_S;
  if (!serial) std::snprintf(g->assignTagKey, sizeof g->assignTagKey, "%s", quox::kAssignTagKey_L);
  return std::string(kTitlePrefix) + KumihanMenuItemStr[serial ? 0 : 1];
}

// getBatchInfo_Lay's failures as the confirmations show them.
ASErr batchInfo(quox::_Params_Lay_* lay, quox::_BatchData_& data, bool batch) {
  // Each failure is shown here and still returned, so the confirmations pass it on without
  // reporting it again.
  const ASErr err = quox::getBatchInfo_Lay(lay, &data, batch);
  if (err == kNoRecordLeftErr) message(quox::kNoRecordLeftMessage);
  else if (err) zlm::report_error(err);
  return err;
}

int32_t hostArtboardMaximum() {
  // A failed query leaves the default in place. The lower bound of 1 keeps the range valid for the
  // clamp in confirmAddingArtboard, whose lower end is also 1.
  int32_t max = kMaxArtboardCount;
  sAIArtboard->GetMaxArtboardCount(&max);
  return std::max<int32_t>(1, max);
}

}  // namespace

// Once preProcess has succeeded there is no early return: a cancelled confirmation or a failed run
// only sets the status, and control still reaches postProcess. Kinds 0 and 1 run without a
// confirmation or a completion message.
ASErr KumihanCtrlr::GoKumihan(ai_int16 kind, uint8_t print_f, int16_t* maxPageCountRef, uint8_t restore_f) {
  lastRun = quox::MergeResult{};
  // Declared ahead of the first return, so its destructor covers every exit, and filled before any
  // step changes the values. A page maximum raised by confirmAddingArtboard goes back only if the
  // caller passed the address of that field as maxPageCountRef.
  RunRestore restore;
  restore.maxPageCountRef = maxPageCountRef;
  restore.maxPageCount = maxPageCountRef ? *maxPageCountRef : 0;
  restore.stopRecNum_f = g->stopRecNum_f;
  restore.stopRecNum = g->stopRecNum;
  restore.restoreStart = restore_f != 0;
  restore.startRecNum = g->startRecNum;
  data.print_f = print_f;
  // The key is sampled once, at the start, so releasing it during the dialogs does not change the
  // run.
  g->ignoreTextAdjust_f = cZLMUIUtils::isOptionKeyPressed();

  if (ASErr err = gPlugin ? gPlugin->checkAIDocument(true) : ASErr(kNoErr)) return err;
  // A cloud document would be asked about here; this host keeps every document on disk.
  if (!checkReadyDBFile()) {
    // The user has been told, so this counts as 0 and the caller has nothing left to report.
    message(panelMessage(PanelMessage::NoDataFile));
    return kNoErr;
  }
  AIBoolean pixelGrid = false;
  // With alignment on, the host can snap new art to whole pixels and so move it off the calculated
  // positions. It is switched back on only if it was on before.
  if (sAIDocument->GetAlignToPixelGrid(&pixelGrid) == kNoErr && pixelGrid) {
    sAIDocument->SetAlignToPixelGrid(false);
    restore.pixelGridOff = true;
  }
  // postProcess is not called after a failure here, so an override that fails must undo its own
  // partial preparation.
  if (ASErr err = preProcess(false)) {
    zlm::report_error(err);
    return err;
  }

  bool bcShown = false, khShown = false, taShown = false, panelsHidden = false;
  ASErr status = kNoErr;
  if (kind == 3) {
    status = confirmBatch(print_f);
    // Panels are hidden only after the user has confirmed. The flag records success, so the three
    // states are used for showing them again only when hiding filled them in.
    if (!status && gPlugin) panelsHidden = gPlugin->hideQUOX4Panels(bcShown, khShown, taShown) == kNoErr;
  } else if (kind == 2) {
    status = confirmAddingArtboard();
  }
  if (!status) {
    quox::setWaitCursor_zlm(true);
    // The flag is up only while objects are generated, not during the confirmations, and comes
    // down before the panels return and postProcess runs.
    g->mergeBusy_f = 1;
    quox::minimizeUndoBuffer_forKumihan();
    status = generateObject(kind);
    // Reaching the end of the data is a normal completion for the message, but the status is
    // returned unchanged, so callers must expect it as well as 0.
    if ((status == kNoErr || status == quox::kDataEndErr) && (kind == 2 || kind == 3))
      message(panelMessage(kind == 3 ? PanelMessage::Done : PanelMessage::DoneAdding));
  }
  g->mergeBusy_f = 0;
  quox::setWaitCursor_zlm(false);
  if (panelsHidden) gPlugin->showQUOX4Panels(bcShown, khShown, taShown);
  postProcess();
  // The range test guards the index into the name table. A print run sets no undo name.
  if (!print_f && g->currentKHMode >= 0 && g->currentKHMode < kKumihanModeCount)
    quox::setUndoText_zlm(KumihanMenuItemStr[g->currentKHMode], true, false);
  return status;
}

void KumihanCtrlr::reportRunError(ASErr status) const {
  std::string about;
  // Builds one line for each failed file, its path followed by the status text in brackets. The
  // list comes from lastRun, so this must be called before another run clears it. A status that
  // matches none of the cases is reported with no subject.
  if (status == quox::kBatchFilesFailedErr) {
    for (const auto& f : lastRun.batch.failed)
      about += (about.empty() ? "" : "\n") + f.path + " (" + zlm::status_code_text(f.status) + ")";
  } else if (status == quox::kOutputIsInputErr || status == quox::kOutputExistsErr) {
    about = data.outputPath;
  } else if (status == quox::kDataNulErr || status == quox::kDataMixedEncodingErr ||
             status == quox::kDataNoRecordErr || status == quox::kDataOpenErr || status == quox::kReadErr ||
             status == quox::kSkewerPagesErr) {
    about = g->dataFilePath;
  }
  zlm::report_error(status, about);
}

ASErr KumihanCtrlr::runRequest(quox::MergeMode mode, quox::MergeForm form) {
  const quox::MergeRequest r = quox::requestFromPage(*this, mode, form);
  lastRun = quox::MergeResult{};
  quox::runMergeRequest(r, lastRun);
  // The whole record is replaced, after a failed run too, so later reads of data, such as the
  // output path in reportRunError, see what the run left.
  data = lastRun.record;
  return lastRun.status;
}

ASErr KumihanCtrlr::GoMatrixDup() {
  if (ASErr err = gPlugin ? gPlugin->checkAIDocument(true) : ASErr(kNoErr)) return err;
  g->mergeBusy_f = 1;
  quox::minimizeUndoBuffer_forKumihan();
  // Modes without an arrangement get a parameter error and the engine is not called. This run does
  // not pass through GoKumihan: it has no preparation step, no confirmation and no restoring of
  // the record range.
  const ASErr status = lay ? runRequest(quox::MergeMode::Duplicate, quox::MergeForm::OnePage) : ASErr(kBadParameterErr);
  // An arrangement past the cell bound is refused before anything is made: say so.
  if (status == quox::kTooManyCellsErr) zlm::report_error(status);
  if (g->currentKHMode >= 0 && g->currentKHMode < kKumihanModeCount)
    quox::setUndoText_zlm(KumihanMenuItemStr[g->currentKHMode], true, false);
  g->mergeBusy_f = 0;
  quox::setWaitCursor_zlm(false);
  return status;
}

ASErr KumihanCtrlr::confirmBatch(uint8_t print_f) {
  if (ASErr err = askAboutArtboards(data)) return err;
  // Starting from 1 makes a missing suite or a failed count pass as a single document. Two or more
  // are refused with the cancel status, as the message has already explained why.
  int32_t documents = 1;
  if (sAIDocumentList && sAIDocumentList->Count(&documents) == kNoErr && documents >= 2) {
    message(panelMessage(PanelMessage::SeveralDocuments));
    return quox::kCancelErr;
  }
  const std::string title = runTitleAndKey();
  if (ASErr err = batchInfo(lay, data, true)) return err;
  // Comes after batchInfo has filled the record and before the dialog opens, so the dialog starts
  // from the updated numbering.
  if (!print_f && data.whichSaveName == quox::kNameFromField) quox::UpdateFilePathNumbering_Batch(data, true);
  const bool ok = print_f ? quox::panel::runBatchPrintDialog(this, title) : quox::panel::runBatchDialog(this, title);
  return ok ? kNoErr : quox::kCancelErr;
}

ASErr KumihanCtrlr::confirmAddingArtboard() {
  int32_t count = 1;
  if (ASErr err = countArtboards(count)) return err;
  // With several artboards the agreement to fill them is the whole confirmation; the dialog for
  // adding is used only when there is one.
  if (count >= 2) return askAboutArtboards(data);
  data.artboardCount = 1;
  const std::string title = runTitleAndKey();
  if (ASErr err = batchInfo(lay, data, false)) return err;
  // The last accepted choice is offered again. It is stored below only after the dialog is
  // confirmed, so a cancel does not alter it.
  data.extendMaxArtbordCount_f = quox::gExtendMaxArtbordCount_f;
  if (!quox::panel::runAddArtboardDialog(this, title)) return quox::kCancelErr;
  // If the host holds 1000, a total of 250 pages gives 250, 1500 gives 1000 and 0 gives 1.
  if (data.extendMaxArtbordCount_f && lay) {
    // Raised for this run only (GoKumihan puts it back), never past what the host holds.
    lay->maxPageCount = int16_t(std::clamp<int64_t>(data.pageTotalNum, 1, hostArtboardMaximum()));
  }
  quox::gExtendMaxArtbordCount_f = data.extendMaxArtbordCount_f != 0 ? 1 : 0;
  return kNoErr;
}

ASErr KumihanCtrlr::checkSelectedObject() {
  AIBoolean selected = false;
  ASErr err = sAIMatchingArt->IsSomeArtSelected(&selected);
  // An empty selection is a successful answer from the host, so it is turned into an error here to
  // stop the caller. Every failure is shown before it is returned.
  if (!err && !selected) err = quox::kNothingSelectedErr;
  if (err == quox::kNothingSelectedErr) message(panelMessage(PanelMessage::SelectTemplate));
  else if (err) zlm::report_error(err);
  return err;
}

ASErr KumihanCtrlr::showArtboardName() {
  // The true argument asks for a look only, with no run to follow. A failure is reported here and
  // returned as 0, unlike a failure to make the name, whose status goes back to the caller.
  if (ASErr err = preProcess(true)) {
    zlm::report_error(err);
    return kNoErr;
  }
  char name[1024] = {};
  if (ASErr err = getArtboardName(name, sizeof name)) {
    message(panelMessage(PanelMessage::NoDataForName));
    return err;
  }
  message((std::string(kArtboardNamePrefix) + name).c_str());
  return kNoErr;
}

ASErr KumihanCtrlr::getArtboardName(char* out, long size) {
  // The size is signed, so it is tested before the cast below, where a negative value would become
  // a huge length.
  if (!out || size <= 0) return kBadParameterErr;
  AIArtboardProperties first;
  std::string firstName;
  // The name of the first artboard is the basis. If it cannot be read, the name stays empty and
  // the preview goes on with the record at the start position.
  if (sAIArtboard->GetArtboardProperties(0, &first) == kNoErr) firstName = first.name.as_UTF8();
  return quox::justLookMakeArtboardName(*g, firstName, g->startRecNum, out, size_t(size));
}
