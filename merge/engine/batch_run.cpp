// The batch: output files written or printed one after another.
#include "merge/engine/batch_run.h"

#include <algorithm>
#include <filesystem>

#include "host/sdk/AIDocument.h"
#include "host/sdk/AIUser.h"
#include "host/sdk/DocumentSuites.h"
#include "merge/engine/batch_names.h"
#include "merge/engine/layout_run.h"
#include "merge/engine/merge_barcode.h"
#include "merge/engine/outline_guide.h"
#include "merge/engine/page_run.h"
#include "merge/engine/template_art.h"

namespace quox {
namespace {

// The number of pages the set filled.
int64_t pagesOf(const ArtboardInfo_zlm& artboard) { return int64_t(artboard.artboardIndex) + 1; }

ASErr undoFile(ASErr status) {
  sAIUndo->UndoChanges();
  return status;
}

// A question is asked at most this often for one file: the host answers a question
// nobody is there to answer with its default (Yes), and a write that keeps failing
// must not hold the run for ever.
constexpr int kMaxSaveQuestions = 3;

// Writes the finished file to its output path. Without writeCopy_f a failed write
// asks whether to try again: Yes tries again, No tries once more and asks no more
// for this and every later file (writeCopy_f), Cancel leaves the file unwritten.
// With writeCopy_f a failed write leaves the file unwritten without a question.
// Either way the file goes only to its own path: the template is never written.
ASErr writeOutputFile(_BatchData_& data) {
  // Outputs go directly into the output folder, never elsewhere.
  if (std::filesystem::path(data.outputPath).parent_path() != outputFolderOf(data)) return kCantWriteFileErr;
  ASErr written = writeDocumentAtomically(data.outputPath, data.replaceExisting_f);
  for (int asked = 0; written && !data.writeCopy_f && asked < kMaxSaveQuestions; ++asked) {
    const ai_int32 answer = sAIUser->YesNoCancelAlert(kSaveRetryQuestion);
    if (answer == 2) break;
    if (answer == 0) data.writeCopy_f = 1;
    written = writeDocumentAtomically(data.outputPath, data.replaceExisting_f);
  }
  return written;
}

// The next file's name, from the first record of its pages where the names come from a
// field (a name pattern made once, from the first file's).
ASErr nameFile(PageRunner& run, _BatchData_& data, bool firstFile) {
  DataFileReader* file = nullptr;
  if (ASErr err = run.seekPageStart(file)) return err;
  if (data.whichSaveName == kNameFromField) getFieldFPathFromField(*file, data, false, *g);
  if (data.whichSaveName != kNameFromField || data.outputBasePath.empty())
    makeAIFilePathForBatch(firstFile || data.namePattern.empty(), data, *file, *g);
  return kNoErr;
}

// The pages filled for one file printed, or written under the file's name (a file
// that cannot be written is listed); the document is back in the template state
// afterwards. A status that ends the batch.
ASErr outputPages(AIDocumentHandle doc, _BatchData_& data, FileNameBufferArray& names, BatchReport& rep) {
  if (data.print_f) {
    sAIDocument->SetDocumentModified(false);
    const ASErr printed = sAIDocument->PrintDocument(doc, data.printDialog_f ? 1 : 3);
    undoFile(kNoErr);
    if (printed) return printed;
    ++rep.printJobs;
    return kNoErr;
  }
  insertNumberToFileNameInSamePath(data, gDocFileNumCounter, &names);
  if (sameFilePath(data.outputPath, data.templatePath) || sameFilePath(data.outputPath, g->dataFilePath))
    return undoFile(kOutputIsInputErr);
  const ASErr written = writeOutputFile(data);
  if (written)
    rep.failed.push_back({data.outputPath, written});
  else
    rep.written.push_back(data.outputPath);
  undoFile(kNoErr);
  return kNoErr;
}

}  // namespace

bool sameFilePath(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  std::error_code e1, e2;
  if (std::filesystem::equivalent(a, b, e1)) return true;
  const auto ca = std::filesystem::weakly_canonical(a, e1), cb = std::filesystem::weakly_canonical(b, e2);
  return !e1 && !e2 && ca == cb;
}

ASErr writeDocumentAtomically(const std::string& path, bool replace) {
  // An existing name (a link too) stays unless replacing it was asked for: looked at
  // here to spare the drawing of a file that cannot be kept, and again by the host as
  // the finished file is put in place, since another run may take the name meanwhile.
  std::error_code ec;
  if (!replace && std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return kOutputExistsErr;
  // The host writes every document whole or not at all (a temporary file beside it,
  // synced and moved into place); a replaced name is replaced where it is, a link
  // by the file itself, so that the batch writes nothing outside its folder.
  const ASErr err = sAIDocument->WriteDocumentInFolder(ai::FilePath(path), replace);
  return err == kFileExistsErr ? kOutputExistsErr : err;
}

ASErr generateObject_addingFiles(const _Params_Lay_* params, _BatchData_* data, BatchReport* report) {
  if (!g || !params || !data) return kBadParameterErr;
  BatchReport scratch;
  BatchReport& rep = report ? *report : scratch;
  TemplateBarcodeReads templateReads;
  if (!sAIUser->OKAlert(kBatchWarning, true, kBatchWarningKey)) return kStopErr;
  if (data->whichSaveName == kNameFromField) data->outputBasePath.clear();
  int32_t boards = 1;
  sAIArtboard->GetCount(&boards);
  int64_t target = data->print_f ? (data->doubleSidedPrint_f ? 2 : 1) : std::max<int64_t>(1, params->maxPageCount);
  if (boards > 1) target = 1;
  ArtboardSet set;
  ArtboardPositions positions;
  if (ASErr err = readArtboardSpace(set.templ, positions, target, true)) return err;
  if (int64_t(positions.rects.size()) < target && sAIUser->YesNoAlert(kCanvasQuestion)) return kCanvasStopErr;
  disposeOutlineWithTag();
  PageRunner run;
  if (ASErr err = run.open(*params, *data)) return err == kNothingSelectedErr ? kNoErr : err;
  if (ASErr err = run.prepare(data->pageTotalNum)) return err;
  AIDocumentHandle doc = nullptr;
  if (ASErr err = sAIDocument->GetDocument(&doc)) return err;
  set.positions = &positions;
  ArtboardInfo_zlm artboard;
  artboard.pageNumberBase = 1;
  const int64_t perFile = int64_t(positions.rects.size());
  // The last file a page limit allows holds only the pages left.
  ArtboardPositions lastPositions = positions;
  FileNameBufferArray names;
  for (int64_t i = 0;; ++i) {
    const int64_t pagesLeft = data->runPageLimit > 0 ? data->runPageLimit - rep.pages : perFile;
    if (pagesLeft < perFile) {
      lastPositions.rects.resize(size_t(std::max<int64_t>(1, pagesLeft)));
      set.positions = &lastPositions;
    }
    // The undo of the previous file brought the guide and the assignment tags back.
    disposeOutlineWithTag();
    run.resetTags();
    if (ASErr err = nameFile(run, *data, i == 0)) return undoFile(err);
    set.firstNumber = perFile * i + 1;
    set.cancelledAtPageEnd = false;
    set.askAtFirstPage = true;
    gDocFileNumCounter = data->startNum + i;
    const int64_t before = run.placed();
    ASErr status = fillArtboards(run, artboard, set);
    if (status == kStopErr) return cancelRun_Lay();
    if (status) return undoFile(status);
    if (ASErr err = run.disposeTemplatesIfPlaced(before)) return undoFile(err);
    g->startRecNum = run.nextRecord();
    sAIMatchingArt->DeselectAll();
    sAIDocument->RedrawDocument();
    rep.pages += pagesOf(artboard);
    if (ASErr err = outputPages(doc, *data, names, rep)) return err;
    minimizeUndoBuffer_forKumihan();
    if (set.cancelledAtPageEnd) {
      sAIUser->MessageAlert(kRunCancelledMessage);
      return kStopErr;
    }
    const ASErr end = run.endStatus();
    if (end == kReadErr) return end;
    const bool limitReached = data->runPageLimit > 0 && rep.pages >= data->runPageLimit;
    if (end == kDataEndErr || run.finished() || limitReached) return rep.failed.empty() ? end : kBatchFilesFailedErr;
  }
}

}  // namespace quox
