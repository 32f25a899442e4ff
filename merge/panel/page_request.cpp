// The request of a data-merge page's run, from the page's state.
#include "merge/panel/page_request.h"

#include "foundation/quox_globals.h"
#include "merge/engine/batch_info.h"
#include "merge/engine/data_file.h"
#include "merge/panel/kumihan_ctrlr.h"

namespace quox {
namespace {

DataEncoding encodingShown() {
  if (g->dataFileEncoding == 1) return DataEncoding::Utf8;
  if (g->dataFileEncoding == g->foundationFields.textEncoding) return DataEncoding::ShiftJis;
  return DataEncoding::Auto;
}

DataSeparator separatorChosen(int16_t setting) {
  return setting == kSeparatorTab     ? DataSeparator::Tab
         : setting == kSeparatorComma ? DataSeparator::Comma
         : setting == kSeparatorLine  ? DataSeparator::Lines
                                      : DataSeparator::Auto;
}

// The mode's separator setting: each mode that reads a data file keeps its own; the
// serial numbers are TAB-separated.
int16_t separatorSettingOf(MergeMode mode) {
  if (mode == MergeMode::Scattered) return g->separatorKindP;
  if (mode == MergeMode::Free) return g->separatorKindO;
  if (mode == MergeMode::Serial || mode == MergeMode::Duplicate) return kSeparatorTab;
  return g->separatorKind;
}

}  // namespace

MergeRequest requestFromPage(const KumihanCtrlr& page, MergeMode mode, MergeForm form) {
  MergeRequest r;
  r.mode = mode;
  r.form = form;
  r.templateObjects = TemplateObjects::Selection;
  r.dataPath = g->dataFilePath;
  r.encoding = encodingShown();
  r.separator = separatorChosen(separatorSettingOf(mode));
  r.start = g->startRecNum;
  // The stop record is the record layout's; the serial data holds the run's records only.
  r.stop = mode == MergeMode::Layout && g->stopRecNum_f ? g->stopRecNum : 0;
  r.trailingLineEndsEndData = prefIgnoreLineBreakEnd();
  r.noFit = g->ignoreTextAdjust_f != 0;
  r.cellsOnArtboardOnly = false;
  if (const _Params_Lay_* lay = page.arrangement()) r.pageArrangement = *lay;
  r.confirmedRecord = page.data;
  if (mode == MergeMode::Serial) {
    r.serialFile = r.dataPath;
    r.serialDataMade = true;
  }
  // The free import: the record shown, the field double-clicked, the lines of a record.
  r.freeRecord = g->oneByOneRecNum;
  r.freeField = g->oneByOneFieldIndex;
  r.linesPerRecord = g->rowCount;
  return r;
}

}  // namespace quox
