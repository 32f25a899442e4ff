// Page count and the run record of adding-artboards, one-page and batch runs.
#include "merge/engine/batch_info.h"

#include <algorithm>
#include <vector>

#include "host/sdk/AIDocument.h"
#include "host/sdk/DocumentSuites.h"
#include "merge/engine/record_step.h"
#include "merge/engine/run_support.h"
#include "shell/plugin.h"

namespace quox {

// Works out how many pages and output files a run makes and fills its run record. getBatchInfo_Lay
// drives it: it reads the record range, gets the pages by plain division for the serial matrix
// preset or through calcPageNum otherwise, then copies the arrangement. calcPageNum opens the data
// at the start record and countPages_Lay walks it page by page, because a heading change can end a
// page early. Both work on the global block g, whose dataEnd_f the walk may set. Files are pages
// rounded up, so 10 pages at 4 per file make 3.
int64_t batchFileCount(const _BatchData_& data) {
  const int64_t per = std::max<int64_t>(1, data.maxPageCount);
  const int64_t pages = std::max<int64_t>(0, data.pageTotalNum);
  return std::max<int64_t>(1, (pages + per - 1) / per);
}

int64_t cellsPerPage_Lay(const _Params_Lay_& p) {
  int64_t cells = int64_t(std::max<int16_t>(1, p.hrzCount)) * std::max<int16_t>(1, p.vrtCount);
  // A second layout repeats the whole first grid: 2 x 3 cells laid out 2 x 2 times give 24.
  if (p.multiLayout_f) cells *= int64_t(std::max<int16_t>(1, p.hrzCount2)) * std::max<int16_t>(1, p.vrtCount2);
  return cells;
}

bool prefIgnoreLineBreakEnd() {
  return gPlugin && gPlugin->prefsData && gPlugin->prefsData->ignoreLineBreakEnd_f;
}

ASErr countPages_Lay(DataFileReader& file, QuoxGlobals& g, const ArtInfo* info, int32_t count, int64_t cellsPerPage,
                     int64_t startRec, int64_t& pages, bool& forced) {
  pages = 0;
  forced = false;
  FieldsPointer fields;
  HeadingBuffers headings;
  setupFieldsPointer_Lay(info, count, fields, headings);
  int64_t recNum = startRec;
  cellsPerPage = std::max<int64_t>(1, cellsPerPage);
  for (;;) {
    // Counted as the page begins, so a page that is only partly filled still counts.
    ++pages;
    bool end = false, stop = false;
    for (int64_t cell = 0; cell < cellsPerPage && !end && !stop;) {
      bool pageBreak = false;
      if (readRecordStep_Lay(file, g, info, count, fields, headings, cell, end, pageBreak)) return kReadErr;
      fields.clearTexts();
      if (pageBreak) {
        forced = true;
        // Neither recNum nor cell has moved on, so the record that caused the break is counted on
        // the next page.
        break;
      }
      // Tested before recNum grows, so the stop record itself is still placed: from record 1 with
      // stop record 6 and 4 cells, page 1 takes 1 to 4 and page 2 takes 5 and 6.
      stop = g.stopRecNum_f && recNum >= g.stopRecNum;
      ++recNum;
      ++cell;
    }
    if (end) g.dataEnd_f = 1;
    if (end || stop) return kNoErr;
    // A page can fill up exactly on the last record. Without this look ahead, 8 records on 4 cells
    // would open a third, empty page.
    if (file.probe() == DataFileReader::kEnd) {
      if (file.failed()) return kReadErr;
      g.dataEnd_f = 1;
      return kNoErr;
    }
  }
}

ASErr calcPageNum(const _Params_Lay_* params, int64_t* pages, uint8_t* forced) {
  *pages = -1;
  *forced = 0;
  ArtList sel;
  std::vector<ArtInfo> info;
  if (ASErr err = collectTemplates(sel, info, params->skewers_f)) return err;
  g->mergeBCParams = nullptr;
  DataFileReader file;
  const int64_t start = std::max<int64_t>(1, g->startRecNum);
  if (ASErr err = openAtStart(file, start)) {
    // A start record past the end of the data is no failure here: it gives 0 pages, which
    // getBatchInfo_Lay turns into kNoRecordLeftErr.
    if (err != kDataEndErr) return err;
    *pages = 0;
    return kNoErr;
  }
  int64_t n = 0;
  bool f = false;
  if (ASErr err = countPages_Lay(file, *g, info.data(), sel.count, cellsPerPage_Lay(*params), start, n, f))
    return err;
  *pages = n;
  *forced = f;
  return kNoErr;
}

namespace {

ASErr checkBatchDocument() {
  ai::UnicodeString format, extension;
  if (ASErr err = sAIDocument->GetDocumentFileFormat(format, extension)) return err;
  if (format.as_UTF8().empty()) return kUnknownDocFormatErr;
  std::string ext = extension.as_UTF8();
  // Lower case first, so that "AIT" is refused as well.
  for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
  return ext == "ait" ? kTemplateDocErr : kNoErr;
}

}  // namespace

ASErr getBatchInfo_Lay(const _Params_Lay_* params, _BatchData_* data, bool batch_f) {
  if (!g || !params || !data) return kBadParameterErr;
  if (batch_f)
    if (ASErr err = checkBatchDocument()) return err;
  g->mergeBCParams = nullptr;
  data->startRecNum = std::max<int64_t>(1, g->startRecNum);
  if (ASErr err = readRecordCount_1toEnd(*g, prefIgnoreLineBreakEnd(), &data->endRecNum)) return err;
  int64_t pages = 0;
  uint8_t forced = 0;
  ASErr status = kNoErr;
  if (std::string_view(params->presetFileName) == kSerialMatrixPresetFile) {
    // Both ends belong to the range: records 3 to 12 are 10 records, and on 4 cells they give (10
    // + 3) / 4 = 3 pages.
    const int64_t n = data->endRecNum - data->startRecNum + 1;
    const int64_t c = cellsPerPage_Lay(*params);
    pages = n > 0 ? (n + c - 1) / c : 0;
  } else {
    status = calcPageNum(params, &pages, &forced);
  }
  data->hrzCount = params->hrzCount;
  data->vrtCount = params->vrtCount;
  data->multiLayout_f = params->multiLayout_f;
  data->skewers_f = params->skewers_f;
  data->hrzCount2 = params->hrzCount2;
  data->vrtCount2 = params->vrtCount2;
  data->pageTotalNum = pages;
  data->forcePageBreak_f = forced;
  // With several artboards each file holds one page, so artboardCount must be set before this
  // call.
  data->maxPageCount = data->artboardCount > 1 ? 1 : std::max<int64_t>(1, params->maxPageCount);
  data->outputBasePath.clear();
  // Must come before the page test: a failed count leaves pages at -1, which would otherwise be
  // reported as no record left.
  if (status) return status;
  if (pages <= 0) return kNoRecordLeftErr;
  if (batch_f) {
    ai::FilePath file;
    if (ASErr err = sAIDocument->GetDocumentFileSpecification(file)) return err;
    data->templatePath = file.utf8();
    data->writeCopy_f = 0;
  }
  return kNoErr;
}

}  // namespace quox
