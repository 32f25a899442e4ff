// BarcodeCtrlr: panel start-up, flyout and presets, create and regenerate, the
// re-synchronisation with the selection and the base bodies of the setters.
#include "barcode_panel/barcode_ctrlr.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "barcode_panel/barcode_view.h"
#include "barcode_panel/limit_tables.h"
#include "barcode_panel/live_barcode.h"
#include "foundation/global_fields.h"
#include "foundation/host_glue.h"
#include "foundation/preset_store.h"
#include "foundation/pstring.h"
#include "foundation/symbology_table.h"
#include "host/sdk/AIDocument.h"
#include "host/sdk/AIUser.h"
#include "shell/error_report.h"
#include "shell/menus.h"
#include "shell/plugin.h"
#include "shell/ui_utils.h"

BarcodeCtrlr* gBcCtrlr = nullptr;
PresetCtrlr* gPstCtrlr = nullptr;

namespace {

// The user preset names of a record's preset file, in file order.
std::vector<std::string> userPresetNames(const void* record) {
  std::vector<std::string> names;
  char path[1100] = {};
  if (quox::getPresetFileSpec(static_cast<const quox::PresetRecordHead*>(record)->presetFileName, path, sizeof path))
    return names;
  std::string joined;
  ai_int16 count = 0;
  if (quox::pickupPresetName(path, &joined, &count) || count <= 0) return names;
  size_t start = 0;
  for (ai_int16 i = 0; i < count; ++i) {
    size_t tab = joined.find('\t', start);
    names.push_back(joined.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  return names;
}

}  // namespace

ASErr loadBarcodePreset(ai_int16 index, void* record) {
  if (!record) return kBadParameterErr;
  // The preset store reports the files it cannot use itself; a missing block is ours to tell.
  const ASErr err = quox::readPresetData(record, index);
  if (err) zlm::report_error(err);
  return err;
}

QUOX4PanelCtrlr* pageOrNothing(BarcodeCtrlr* ctrlr) {
  if (ctrlr && ctrlr->params) return ctrlr;
  delete ctrlr;
  zlm::report_error(kOutOfMemoryErr);
  return nullptr;
}

void _panelFlyoutMenuProc(AIPanelRef panel, ai_uint32 itemId) {
  if (!panel || !gBcCtrlr || gBcCtrlr->panel != panel) return;
  gBcCtrlr->flyoutChosen(itemId);
}

BarcodeCtrlr::BarcodeCtrlr() {
  if (gPlugin && !gPlugin->bcPanel)
    gPlugin->startupAIPanel(gPlugin->bcPanel, gPlugin->bcFlyout, true, false, kBarcodePanelPrefix);
  if (gPlugin) {
    panel = gPlugin->bcPanel;
    flyout = gPlugin->bcFlyout;
  }
}

BarcodeCtrlr::~BarcodeCtrlr() {
  if (page_) {
    if (ui::View* v = page_->view()) v->removeFromSuperview();
    page_.reset();
    viewCtrlr = nullptr;
  }
  releaseRecord();
  if (gBcCtrlr == this) gBcCtrlr = nullptr;
}

ASErr BarcodeCtrlr::setupRecord(ai_int16 kind, void** slot) {
  const quox::SymbologyKind* row = quox::symbologyByPanelKind(kind);
  if (!row || row->ops.recordSize < sizeof(BarcodeRecordPrefix)) return kBadParameterErr;
  void* block = nullptr;
  if (ASErr err = sSPBlocks->AllocateBlock(row->ops.recordSize, row->pageBlockName, &block)) return err;
  if (!block) return -108;
  std::memset(block, 0, row->ops.recordSize);
  block_ = block;
  g->currentBCParams = block;
  auto* head = static_cast<quox::_BARCODE_COMMON_DATA_*>(block);
  quox::setCStr(head->presetFileName, row->presetFileName ? row->presetFileName : "");
  quox::setCStr(head->oldPresetFileName, row->oldPresetFileName ? row->oldPresetFileName : "");
  if (row->ops.setupDefaultParms) row->ops.setupDefaultParms(block);  // factory values when the file fails
  if (slot) *slot = block;
  params = block;
  commonParams = head;
  kind_ = kind;
  return kNoErr;
}

void BarcodeCtrlr::releaseRecord() {
  if (!block_) return;
  quox::updatePresetData(block_, -1);  // the last settings; a failed write is not reported
  if (g && g->currentBCParams == block_) g->currentBCParams = nullptr;
  sSPBlocks->FreeBlock(block_);
  block_ = nullptr;
  params = nullptr;
  commonParams = nullptr;
}

void BarcodeCtrlr::attachPage(std::unique_ptr<BarcodeQUOX5_BarcodeViewController> page) {
  page->setBarcodeCtrlr(this);
  page->view();  // loads the controls and turns live on
  const ui::View* advanced = page->advancedView;
  const double width = advanced ? std::ceil(advanced->frame().width) : 0;
  page_ = std::move(page);
  viewCtrlr = page_.get();
  startupPanel(width);
}

void BarcodeCtrlr::startupPanel(double advancedWidth) {
  if (!page_ || !panel) return;
  const std::string title = std::string("バーコードQUOX6: ") +
                            (g->currentBCKind >= 0 && g->currentBCKind < kBarcodeKindCount
                                 ? BarcodeMenuItemStr[g->currentBCKind] : "");
  sAIPanel->SetTitle(panel, title.c_str());
  // The kind's user presets in the flyout (without a preset controller, straight from the file).
  std::vector<std::string> names = params ? userPresetNames(params) : std::vector<std::string>{};
  std::vector<const char*> pointers;
  for (const std::string& n : names) pointers.push_back(n.c_str());
  insertUserPresetNames(pointers.data(), static_cast<unsigned>(pointers.size()));
  gBcCtrlr = this;
  gPstCtrlr = presetCtrlr;
  sAIPanel->SetFlyoutMenuProc(panel, _panelFlyoutMenuProc);
  const AISize size = cZLMUIUtils::attachTheView(page_->view(), panel);
  expandedSize = {size.width, size.height};
  collapsedSize = {size.width - advancedWidth / gDisplayScaling, size.height};
  sAIPanel->SetSize(panel, AISize{collapsedSize.width, collapsedSize.height});
  sAIPanel->Show(panel, true);
  cZLMUIUtils::recalculateKeyViewLoopOfThePanel(panel);
}

void BarcodeCtrlr::disclosurePanel(uint8_t expand) {
  if (!panel) return;
  const PanelSize& s = expand ? expandedSize : collapsedSize;
  sAIPanel->SetSize(panel, AISize{s.width, s.height});
}

void BarcodeCtrlr::flyoutChosen(ai_uint32 itemId) {
  if (itemId == kFlyoutEditPresets) {
    ShowPreset(this);
    return;
  }
  if (itemId == kFlyoutAbout) {
    ShowAbout();
    return;
  }
  if (itemId != kFlyoutDefaultSettings && itemId < kFlyoutFirstUserPreset) return;
  const ai_int16 index = itemId == kFlyoutDefaultSettings ? -2 : static_cast<ai_int16>(itemId - kFlyoutFirstUserPreset);
  loadBarcodePreset(index, g->currentBCParams);  // the page is refreshed even after a failed read
  if (!g->mergeBusy_f) refreshPage(), regenerateSelected();
}

void BarcodeCtrlr::callbackLoadPresetData(ai_int16 index) { loadPresetAndRefresh(index); }

ASErr BarcodeCtrlr::loadPresetAndRefresh(ai_int16 index) {
  bool shown = false;
  if (ASErr err = IsShownPanel(shown); err || !shown) return err;
  if (ASErr err = loadBarcodePreset(index, g->currentBCParams)) return err;
  if (!g->mergeBusy_f) refreshPage(), regenerateSelected();
  return kNoErr;
}

void BarcodeCtrlr::refreshPage() {
  sendParamsToUI();
  sendSelectedStatusToUI(selected_f);
}

ASErr BarcodeCtrlr::regenerateSelected() {
  if (g->composedCodeStr[0] == 0) return kNoErr;
  ASErr err = quox::updateLiveBarcode(kind_, 1, &selected_f);
  if (err == kNoDocumentErr) err = kNoErr;
  if (err) zlm::report_error(err);
  sendSelectedStatusToUI(selected_f);
  return err;
}

ASErr BarcodeCtrlr::CreateBarcode(uint8_t create) {
  quox::foundationGlobals().colorNotFoundName.clear();
  bool shown = false;
  IsShownPanel(shown);
  if (!shown || !gPlugin || gPlugin->checkAIDocument(true)) {
    g->textEdited_f = 0;  // nothing is regenerated, so no selection change is ours to skip
    return kNoErr;
  }
  if (!selected_f && create) {
    if (ASErr err = quox::updateBC(kind_, nullptr, nullptr)) {
      g->textEdited_f = 0;
      zlm::report_error(err);
      return err;
    }
    selected_f = 1;
  } else if (ASErr err = quox::updateLiveBarcode(kind_, create || live_f ? 1 : 0, &selected_f)) {
    // The barcode that could not be made again is still there and still selected.
    g->textEdited_f = 0;
    quox::updateLiveBarcode(kind_, 0, &selected_f);
    zlm::report_error(err);
    sendSelectedStatusToUI(selected_f);
    return err;
  }
  sendSelectedStatusToUI(selected_f);
  sAIDocument->RedrawDocument();
  return kNoErr;
}

ASErr BarcodeCtrlr::UpdateLiveBCUIItems(bool force) {
  if (g->mergeBusy_f) return kNoErr;
  AIDocumentHandle document = nullptr;
  if (ASErr err = sAIDocument->GetDocument(&document)) {
    selected_f = 0;
    if (force) sendParamsToUI();
    sendSelectedStatusToUI(0);
    return err;
  }
  if (g->textEdited_f) {
    g->textEdited_f = 0;
    return kNoErr;
  }
  selected_f = 0;
  ASErr err = quox::updateLiveBCDlgItems(kind_, live_f, &selected_f);
  if (err && err != kNoDocumentErr) return err;
  sAIDocument->RedrawDocument();
  if (selected_f || force) sendParamsToUI();
  sendSelectedStatusToUI(selected_f);
  return kNoErr;
}

ASErr BarcodeCtrlr::SendUIItemsIfSelectedThenUpdateObject() {
  if (g->mergeBusy_f) return kNoErr;
  refreshPage();
  // With live off no switch of a page regenerates the selected barcode.
  return live_f ? regenerateSelected() : kNoErr;
}

ASErr BarcodeCtrlr::getScaleByWidth(double* width, double widthAt100) {
  char at100[64], current[64];
  std::snprintf(at100, sizeof at100, "%.4lf", widthAt100);
  quox::zeroSuplessAfterDecimalPoint(at100);
  std::snprintf(current, sizeof current, "%.4lf", *width);
  quox::zeroSuplessAfterDecimalPoint(current);
  const std::string message =
      std::string("現在表示の幅を指定することでバーコードシンボルの拡大縮小率を設定します。\n拡大縮小率 100% 時の幅は ") +
      at100 + "mm";
  std::string answer;
  ASErr err = sAIUser->GetInputFromUser("バーコードQUOX6", message.c_str(), "幅(mm):", current, 255, answer);
  if (err) return err;
  // An entry that is not a number counts as a cancel: the width stays as it was.
  double value = 0;
  if (std::sscanf(answer.c_str(), "%lf", &value) != 1 || !std::isfinite(value)) return kCanceledErr;
  *width = value;
  return kNoErr;
}

// ---- the base bodies of the setters ------------------------------------------

ASErr BarcodeCtrlr::subDataReady(const char*, void**) { return kNoErr; }

ASErr BarcodeCtrlr::sendParamsToUI(bool) {
  paramsResetPending = false;
  if (page_) page_->sendParameters();
  return kNoErr;
}

ASErr BarcodeCtrlr::sendSelectedStatusToUI(uint8_t selected) {
  if (page_) page_->sendSelectedStatus(selected);
  return kNoErr;
}

void BarcodeCtrlr::set_heightKind(short) {}
void BarcodeCtrlr::getSymbolWidthInfo(char*) {}
double BarcodeCtrlr::getSymbolHeight() { return 0.0; }
ASErr BarcodeCtrlr::set_height(double*) { return kNoErr; }
void BarcodeCtrlr::set_bearerBarStyle(short) {}
double BarcodeCtrlr::calcFontSize() { return 0.0; }
void BarcodeCtrlr::set_outlineText_f(uint8_t) {}
void BarcodeCtrlr::set_frameOpaque_f(uint8_t) {}
ASErr BarcodeCtrlr::set_frameOpacity(double*) { return kNoErr; }
void BarcodeCtrlr::set_symbolReverse_f(uint8_t) {}
ASErr BarcodeCtrlr::set_scale(double*) { return kNoErr; }
ASErr BarcodeCtrlr::set_dataBarHeight(double*) { return kNoErr; }
ASErr BarcodeCtrlr::set_centerMargin(double*) { return kNoErr; }
ASErr BarcodeCtrlr::set_leftMargin(double*) { return kNoErr; }
ASErr BarcodeCtrlr::set_rightMargin(double*) { return kNoErr; }
ASErr BarcodeCtrlr::set_topMargin(double*) { return kNoErr; }
ASErr BarcodeCtrlr::set_bottomMargin(double*) { return kNoErr; }
ASErr BarcodeCtrlr::set_bearerBarWidth(double*) { return kNoErr; }
ASErr BarcodeCtrlr::set_widthAdjust(double*) { return kNoErr; }
short BarcodeCtrlr::set_font(short index) { return index; }
void BarcodeCtrlr::set_fontFace(const unsigned char*) {}
void BarcodeCtrlr::set_fontFormat(long) {}
ASErr BarcodeCtrlr::set_fontSize(double*) { return kNoErr; }
ASErr BarcodeCtrlr::set_baseLinePos(double*) { return kNoErr; }
void BarcodeCtrlr::set_textAlign(short) {}
ASErr BarcodeCtrlr::set_tracking(double*) { return kNoErr; }
ASErr BarcodeCtrlr::set_tHScale(double*) { return kNoErr; }
void BarcodeCtrlr::set_roundCap_f(uint8_t) {}
void BarcodeCtrlr::getSymbolWidth(double*, double*) {}

double BarcodeCtrlr::clampLength(double* shown, double lo, double hi, double scale) const {
  *shown = quox::clampValue(*shown, lo, hi);
  return scale != 0 ? *shown / scale : *shown;
}
