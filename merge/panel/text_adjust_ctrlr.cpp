// The text-fit panel's controller: its records, panel, flyout and presets, the
// clamping setters, the read-back from an assignment's fit suffix and the apply.
#include "merge/panel/text_adjust_ctrlr.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "foundation/host_glue.h"
#include "foundation/preset_store.h"
#include "foundation/quox_globals.h"
#include "host/sdk/AIArt.h"
#include "host/sdk/AIDocument.h"
#include "host/sdk/AIPanel.h"
#include "host/sdk/AITag.h"
#include "host/sdk/AIText.h"
#include "host/sdk/AIUser.h"
#include "host/sdk/DocumentSuites.h"
#include "merge/engine/assign_tags.h"
#include "merge/engine/text_fit.h"
#include "merge/panel/panel_messages.h"
#include "merge/panel/text_adjust_view.h"
#include "shell/error_report.h"
#include "shell/plugin.h"
#include "shell/preset_ctrlr.h"
#include "shell/ui_utils.h"

using quox::panelMessage;
using quox::PanelMessage;

namespace {

// The controller and the preset controller the flyout handler serves.
TextAdjustCtrlr* gTxCtrlr = nullptr;
// Set by startupPanel together with gTxCtrlr. flyoutChosen prefers it to the controller's own
// presetCtrlr.
PresetCtrlr* gPstCtrlr = nullptr;

// SendAssignInfo turns this code into success, so a missing record does not reach its caller as an
// error.
constexpr ASErr kNoDBRecordErr = MakeFourCC("!rDB");
// The order is a priority: assignmentOf returns the first key that has a value, so a text carrying
// several tags is read by the earliest one here.
constexpr const char* kAssignKeysInOrder[] = {quox::kAssignTagKey_L, quox::kAssignTagKey_S, quox::kAssignTagKey_P};

// The host passes only the panel and the item, so the controller is found through the file-level
// pointer. A call for another panel, or after the controller has gone, is dropped.
void _panelFlyoutMenuProc(AIPanelRef panel, ai_uint32 itemId) {
  if (!panel || !gTxCtrlr || gTxCtrlr->panel != panel) return;
  gTxCtrlr->flyoutChosen(itemId);
}

SPPluginRef pluginRef() { return gPlugin ? gPlugin->GetPluginRef() : nullptr; }

// The first assignment value of a text frame, in the order of the record-layout,
// serial and scattered-record keys; empty when it has none.
std::string assignmentOf(AIArtHandle art) {
  // A key that fails to read is passed over like one that is absent, and the next key gets its
  // turn.
  for (const char* key : kAssignKeysInOrder) {
    AIBoolean has = false;
    if (sAITag->HasTag(art, key, &has) || !has) continue;
    const char* value = nullptr;
    if (sAITag->GetTag(art, key, kTagString, &value) == kNoErr && value) return value;
  }
  return {};
}

// Into the text engine's range, then between the other limits: a value past the
// engine's range is held by the other limit too, so the lowest never passes the highest.
long clampTracking(long value, long lo, long hi) {
  // The outer clamp needs lo no greater than hi, so callers must pass limits that are already in
  // order.
  return std::clamp(std::clamp(value, long(quox::kTrackingLowest), long(quox::kTrackingHighest)), lo, hi);
}

}  // namespace

// Allocates the two shared blocks. Either allocation may fail without stopping construction: the
// pointer then stays null, and the methods that use record_ test it first.
TextAdjustCtrlr::TextAdjustCtrlr() {
  if (g && !g->storeArray) {
    // Made only when the global slot is empty, so an existing array is kept. The size is 8193
    // doubles, or 65,544 bytes.
    void* work = nullptr;
    // The block comes cleared.
    if (sSPBlocks->AllocateBlock(kStoreArrayCount * sizeof(double), "StoreArray", &work) == kNoErr && work)
      g->storeArray = work;
  }
  void* block = nullptr;
  if (sSPBlocks->AllocateBlock(sizeof(quox::Params_TextAdjust), "Params_TextAdjust", &block) == kNoErr && block) {
    // The host's allocator returns raw memory, so the record is constructed in place. The
    // destructor must match this with an explicit destructor call and FreeBlock, not delete.
    record_ = new (block) quox::Params_TextAdjust{};
    // The last settings, else the factory values (the preset file is named here).
    quox::setupDefaultParms_TextAdjust(record_);
  }
  params = record_;
  if (g) g->textAdjustParams = record_;
}

TextAdjustCtrlr::~TextAdjustCtrlr() {
  if (record_) {
    // Saving comes first because it reads the record that is destroyed just below.
    quox::updatePresetData(record_, -1);  // the last settings; a failed write is not reported
    // The global pointer is cleared only if it still names this record, so one published by
    // another controller survives.
    if (g && g->textAdjustParams == record_) g->textAdjustParams = nullptr;
    record_->~Params_TextAdjust();
    sSPBlocks->FreeBlock(record_);
    record_ = nullptr;
    params = nullptr;
  }
  if (g && g->storeArray) {
    sSPBlocks->FreeBlock(g->storeArray);
    g->storeArray = nullptr;
  }
  if (page_) {
    // The page stops listening for appearance changes and its view leaves the host's view tree
    // before it is deleted. viewCtrlr is a plain pointer to the same page and must be cleared with
    // it.
    page_->viewWillDisappear();
    page_->view()->removeFromSuperview();
    page_.reset();
    viewCtrlr = nullptr;
  }
  if (gTxCtrlr == this) gTxCtrlr = nullptr;
}

void TextAdjustCtrlr::startupPanel() {
  // The existing page marks a finished start, which makes repeated calls harmless. If the host
  // panel could not be made, no page exists and a later call tries again.
  if (page_ || !gPlugin) return;
  if (!gPlugin->taPanel)
    gPlugin->startupAIPanel(gPlugin->taPanel, gPlugin->taFlyout, true, false, kTextAdjustPanelPrefix);
  panel = gPlugin->taPanel;
  flyout = gPlugin->taFlyout;
  if (!panel) return;
  page_ = std::make_unique<BarcodeQUOX5_TextAdjustViewController>();
  // The controller must be set before view() is called, because building the view runs
  // awakeFromNib, which takes the panel from it.
  page_->setTextAdjustCtrlr(this);
  viewCtrlr = page_.get();
  page_->view();
  sAIPanel->SetTitle(panel, kTextAdjustPanelTitle);
  if (presetCtrlr) {
    presetCtrlr->setParent(this);
    presetCtrlr->updateTheParentMenu_and_thePresetPanelTable(true, false);
  }
  // Both pointers are set before the flyout handler is installed, so the handler finds its
  // controller from the first call.
  gTxCtrlr = this;
  gPstCtrlr = presetCtrlr;
  sAIPanel->SetFlyoutMenuProc(panel, _panelFlyoutMenuProc);
  const AISize size = cZLMUIUtils::attachTheView(page_->view(), panel);
  sAIPanel->SetSize(panel, size);
  page_->viewWillAppear();
  page_->sendParameters();
  cZLMUIUtils::recalculateKeyViewLoopOfThePanel(panel);
}

void TextAdjustCtrlr::flyoutChosen(ai_uint32 itemId) {
  if (itemId == kFlyoutEditPresets) {
    ShowPreset(this);
    return;
  }
  if (itemId == kFlyoutAbout) {
    ShowAbout();
    return;
  }
  // Items below the first user preset are ignored, except for the default settings. This also
  // keeps the subtraction below from going negative.
  if (itemId != kFlyoutDefaultSettings && itemId < kFlyoutFirstUserPreset) return;
  // The factory settings have index -2. User presets count from 0: the item three after
  // kFlyoutFirstUserPreset loads preset 3.
  const ai_int16 index = itemId == kFlyoutDefaultSettings ? -2 : static_cast<ai_int16>(itemId - kFlyoutFirstUserPreset);
  // A preset that cannot be read is told by the preset controller; the page is refreshed anyway.
  if (PresetCtrlr* presets = gPstCtrlr ? gPstCtrlr : presetCtrlr) presets->LoadPresetData(index, record_, 1);
  else if (record_) quox::readPresetData(record_, index);
  if (page_) page_->sendParameters();
}

ASErr TextAdjustCtrlr::sendParamsToUI(bool) {
  if (page_) page_->sendParameters();
  return kNoErr;
}

ASErr TextAdjustCtrlr::showPanelBeside(bool show, QUOX4PanelCtrlr* requester) { return showPanel(show, requester); }

ASErr TextAdjustCtrlr::showPanel(bool show, QUOX4PanelCtrlr* other) {
  if (!show) {
    if (!panel) return kNoErr;
    AIBoolean shown = 0;
    // An error from the host ends the toggle, since the panel's present state is then unknown.
    if (ASErr err = sAIPanel->IsShown(panel, shown)) return err;
    return sAIPanel->Show(panel, !shown);
  }
  startupPanel();
  if (!panel) return kNoErr;
  // The panel is moved before it is shown, so it appears in its place beside the other one.
  if (other && other->panel) cZLMUIUtils::Move(panel, cZLMUIUtils::getLocationOfPanel(other->panel, nullptr));
  return sAIPanel->Show(panel, true);
}

void TextAdjustCtrlr::callbackLoadPresetData(ai_int16 index) {
  bool shown = false;
  // IsShownPanel returns an error code, so both a failed query and a hidden panel end the call
  // here. Presets are loaded only into a panel that is on screen.
  if (!panel || IsShownPanel(shown) || !shown || !record_) return;
  ai::AppContext context(pluginRef());
  const ASErr err = presetCtrlr ? presetCtrlr->LoadPresetData(index, record_, 1) : quox::readPresetData(record_, index);
  if (!err && page_) page_->sendParameters();
}

// Reads the fit settings of exactly one selected text frame and hands them to the page. No text,
// several texts, point text, or a text without a fit suffix all end in the optional warning and
// still return kNoErr; only a failed host query returns an error.
ASErr TextAdjustCtrlr::syncroUIReady(bool warn) {
  const auto warning = [warn] {
    if (warn)
      sAIUser->OKAlert(panelMessage(PanelMessage::TextAdjustNotAssigned), true, kTextAdjustNotAssignedWarningKey);
  };
  AIMatchingArtSpec selectedTexts{kTextFrameArt, kArtSelected, kArtSelected};
  AIArtHandle** list = nullptr;
  int32_t count = 0;
  if (ASErr err = sAIMatchingArt->GetMatchingArt(&selectedTexts, 1, &list, &count)) {
    if (list) sAIMdMemory->MdMemoryDisposeHandle(reinterpret_cast<AIMdMemoryHandle>(list));
    warning();
    return err;
  }
  // The art handle is copied out before the list is freed. Two or more selected texts count as
  // none, because their settings could differ.
  AIArtHandle text = list && count == 1 ? (*list)[0] : nullptr;
  if (list) sAIMdMemory->MdMemoryDisposeHandle(reinterpret_cast<AIMdMemoryHandle>(list));
  ai_int16 kind = -1;
  // Only area and path texts are fitted: point text does not count.
  if (text && getTextType_common(text, &kind) == kNoErr && (kind == kInPathTextType || kind == kOnPathTextType)) {
    const std::string value = assignmentOf(text);
    if (!value.empty()) {
      quox::LayoutSpec laySpec;
      laySpec.textType = kind;
      // The mode is preset before parsing, and it alone decides afterwards whether the text has
      // fit settings to show.
      laySpec.opt.adjustMode = -1;
      quox::parseTag_Lay(value, laySpec, false);
      if (laySpec.opt.adjustMode != quox::text_fit::kNone) {
        if (page_) page_->sendSelectedStatusToUI(true, laySpec);
        return kNoErr;
      }
    }
  }
  warning();
  return kNoErr;
}

ASErr TextAdjustCtrlr::SendAssignInfo(bool warn) {
  if (g && g->mergeBusy_f) return kNoErr;  // a run's own selection changes leave the panel alone
  ai::AppContext context(pluginRef());
  const ASErr err = syncroUIReady(warn);
  return err == kNoDBRecordErr ? kNoErr : err;
}

// Fits the selected texts with the settings in the record, not with those stored in their tags.
// The undo name is set only after success.
ASErr TextAdjustCtrlr::applyToSelectedText() {
  ai::AppContext context(pluginRef());
  if (!gPlugin) return kNoErr;
  if (ASErr err = gPlugin->checkAIDocument(true)) return err;
  if (!record_) return kOutOfMemoryErr;
  if (ASErr err = quox::adjustText(*record_)) {
    zlm::report_error(err);  // silent for a stop
    return err;
  }
  quox::setUndoText_zlm(kTextAdjustUndoText, true, false);
  return kNoErr;
}

void TextAdjustCtrlr::set_trackingMin(long& value) {
  if (!record_) return;
  // The lower limit may go up to the present maximum but not past it. With a maximum of 100,
  // typing 300 stores 100, and the same 100 goes back to the page through the reference.
  value = clampTracking(value, quox::kTrackingLowest, record_->trackingMax);
  record_->trackingMin = static_cast<int16_t>(value);
}

void TextAdjustCtrlr::set_trackingMax(long& value) {
  if (!record_) return;
  // Mirror of the minimum: the value is held at or above the present minimum. To move both limits
  // upward, the maximum has to be raised first.
  value = clampTracking(value, record_->trackingMin, quox::kTrackingHighest);
  record_->trackingMax = static_cast<int16_t>(value);
}

void TextAdjustCtrlr::set_trackingStart(long& value) {
  if (!record_) return;
  value = clampTracking(value, record_->trackingMin, record_->trackingMax);
  record_->trackingStart = static_cast<int16_t>(value);
}

void TextAdjustCtrlr::set_hScalingStart(double& percent) {
  if (!record_) return;
  // The page works in percent and the record in fractions. 80 is stored as 0.8; 1 is raised to 2
  // and stored as 0.02. The caller gets the clamped percent back, not the fraction.
  percent = std::clamp(percent, 2.0, 10000.0);
  record_->hScalingStart = percent / 100;
}

void TextAdjustCtrlr::set_hScalingSmaller_f(unsigned char on) {
  if (record_) record_->hScalingSmaller_f = on;
}

namespace {
// When there is no memory for the object, the maker returns null instead of throwing.
QUOX4PanelCtrlr* makeTextAdjustCtrlr() { return new (std::nothrow) TextAdjustCtrlr(); }
}  // namespace

void registerTextAdjustPanel() { ctrlrFactory().makeTextAdjustCtrlr = makeTextAdjustCtrlr; }
