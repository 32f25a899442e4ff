// KumihanCtrlr: construction, the shared panel, presets, refreshes, the outline
// guide hooks, the arrangement setters and the file-information line.
#include "merge/panel/kumihan_ctrlr.h"

#include <algorithm>
#include <cstring>

#include "foundation/host_glue.h"
#include "foundation/preset_names.h"
#include "host/sdk/AIDocument.h"
#include "host/sdk/AITag.h"
#include "host/sdk/AIUser.h"
#include "merge/engine/engine_presets.h"
#include "merge/engine/outline_guide.h"
#include "merge/panel/kumihan_view.h"
#include "merge/panel/panel_messages.h"
#include "shell/error_report.h"
#include "shell/plugin.h"
#include "shell/preset_ctrlr.h"
#include "shell/ui_utils.h"

using quox::panelMessage;
using quox::PanelMessage;

// Runs the panel of the current merge mode and keeps the arrangement it edits, a grid of cells
// with a second level of blocks. A controller gets its arrangement from setupArrangement and its
// page from attachPage, and startupPanel then puts the page on the plug-in's shared panel. From
// there the host callbacks find the controller through gKhCtrlr. Typed values go through the
// setters, which solve one direction with the arrangeNew rules and then settle level 2 from the
// level-1 span. drawOutlineGuide and UpdateLiveKHGuide carry the arrangement to the guide in the
// document and back.
KumihanCtrlr* gKhCtrlr = nullptr;

namespace {

// The preset controller the flyout callback loads through (set with gKhCtrlr).
PresetCtrlr* gKhPstCtrlr = nullptr;

constexpr char kPanelTitlePrefix[] = "組版QUOX6: ";

SPPluginRef pluginRef() { return gPlugin ? gPlugin->GetPluginRef() : nullptr; }

}  // namespace

// ---------------------------------------------------------------------------
// The arrangement's arithmetic, one direction at a time.

namespace quox {

// The cell size changed. Under a fixed span the gap gives way: span 110, unit 20 and 4 cells make
// (110 - 20) / 3 - 20 = 10. With a free span the gap stays and the span follows, 4 x 20 + 3 x 10 =
// 110. A single cell has gap 0.
void arrangeNewUnit(ArrangeAxis& a) {
  if (a.fixedSpan) {
    a.g = a.n >= 2 ? (a.s - a.u) / double(a.n - 1) - a.u : 0;
    if (a.u > a.s) {
      // The cells no longer fit into the span: they all sit at one place.
      a.s = a.u;
      // A gap of -u makes the step from cell to cell zero, and the span is then exactly one cell.
      a.g = a.n >= 2 ? -a.u : 0;
    }
  } else {
    a.s = a.n >= 2 ? a.u * double(a.n) + a.g * double(a.n - 1) : a.u;
  }
}

// The span was given, so the gap is solved whatever fixedSpan says: span 110, unit 20 and 4 cells
// leave 30 over, which is 10 for each of 3 gaps. With one cell the whole remainder is kept as the
// gap, and the division by n - 1 = 0 is avoided.
void arrangeNewSpan(ArrangeAxis& a) {
  if (a.s > a.u) {
    a.g = a.s - a.u * double(a.n);
    if (a.n >= 2) a.g /= double(a.n - 1);
  } else {
    // A span not larger than a cell is raised to the cell size. Typing 10 for 4 cells of 20 ends
    // with span 20 and gap -20.
    a.s = a.u;
    a.g = a.n >= 2 ? -a.u : 0;
  }
}

// The count changed. A free span grows with it: 5 cells of 20 with gap 10 need 140. A fixed span
// squeezes the gap instead, possibly below zero, and here the span is not widened. One cell under
// a fixed span gets the remainder s - u as its gap.
void arrangeNewCount(ArrangeAxis& a) {
  if (a.fixedSpan) a.g = a.n >= 2 ? (a.s - a.u) / double(a.n - 1) - a.u : a.s - a.u;
  else a.s = a.n >= 2 ? a.u * double(a.n) + a.g * double(a.n - 1) : a.u;
}

// n steps of cell plus gap, less the gap after the last cell: (20 + 10) x 4 - 10 = 110. With one
// cell the gap cancels out and the span is the unit.
void arrangeNewGap(ArrangeAxis& a) { a.s = (a.u + a.g) * double(a.n) - a.g; }

// The unit s is the level-1 span, so a change there must be carried through here. With s = 110,
// gap 15 and 2 blocks, a free span becomes (110 + 15) x 2 - 15 = 235. Under a fixed span of 235
// the gap is solved back to 15, and a span smaller than one block is raised to s.
void arrangeLevel2(double s, ArrangeAxis2& b) {
  if (b.fixedSpan) {
    ArrangeAxis a{s, b.G, b.S, b.N, true};
    arrangeNewSpan(a);
    b.G = a.g;
    b.S = a.s;
  } else {
    b.S = (s + b.G) * double(b.N) - b.G;
  }
}

}  // namespace quox

namespace {

using quox::_Params_Lay_;
using quox::ArrangeAxis;
using quox::ArrangeAxis2;

// The axis structs are working copies, so the rules are written once for both directions. Nothing
// reaches the arrangement until the matching store function writes the copy back.
ArrangeAxis hrzAxis(const _Params_Lay_& l) { return {l.hrzUSize, l.hrzGap, l.hrzSpan, l.hrzCount, l.fixedSpan_f != 0}; }
ArrangeAxis vrtAxis(const _Params_Lay_& l) { return {l.vrtUSize, l.vrtGap, l.vrtSpan, l.vrtCount, l.fixedSpan_f != 0}; }
void storeHrz(_Params_Lay_& l, const ArrangeAxis& a) {
  l.hrzUSize = a.u, l.hrzGap = a.g, l.hrzSpan = a.s, l.hrzCount = static_cast<int16_t>(a.n);
}
void storeVrt(_Params_Lay_& l, const ArrangeAxis& a) {
  l.vrtUSize = a.u, l.vrtGap = a.g, l.vrtSpan = a.s, l.vrtCount = static_cast<int16_t>(a.n);
}
ArrangeAxis2 hrzAxis2(const _Params_Lay_& l) { return {l.hrzGap2, l.hrzSpan2, l.hrzCount2, l.fixedSpan_f2 != 0}; }
ArrangeAxis2 vrtAxis2(const _Params_Lay_& l) { return {l.vrtGap2, l.vrtSpan2, l.vrtCount2, l.fixedSpan_f2 != 0}; }
void storeHrz2(_Params_Lay_& l, const ArrangeAxis2& b) {
  l.hrzGap2 = b.G, l.hrzSpan2 = b.S, l.hrzCount2 = static_cast<int16_t>(b.N);
}
void storeVrt2(_Params_Lay_& l, const ArrangeAxis2& b) {
  l.vrtGap2 = b.G, l.vrtSpan2 = b.S, l.vrtCount2 = static_cast<int16_t>(b.N);
}

long clampLong(long v, long lo, long hi) { return std::clamp(v, lo, hi); }

}  // namespace

// ---------------------------------------------------------------------------
// Construction.

KumihanCtrlr::KumihanCtrlr() {
  // The panel and its flyout belong to the plug-in object and are created once. Later controllers
  // take over the same references, and the destructor leaves them alone.
  if (gPlugin && !gPlugin->khPanel)
    gPlugin->startupAIPanel(gPlugin->khPanel, gPlugin->khFlyout, true, true, kKumihanPanelPrefix);
  if (gPlugin) {
    panel = gPlugin->khPanel;
    flyout = gPlugin->khFlyout;
  }
  // Starting values of the batch record that the batch dialogs edit.
  data.whichSaveName = quox::kNameFromTemplate;
  data.fieldNum = 1;
  data.wayToNum = 0;
  data.wayToNum2 = 0;
  data.startNum = 1;
  data.digitNum = 1;
}

KumihanCtrlr::~KumihanCtrlr() {
  // The page goes first, while the controller it points back to still has its arrangement. Its
  // view is taken out of the panel before the page object is destroyed.
  if (page_) {
    page_->viewWillDisappear();
    if (ui::View* v = page_->view()) v->removeFromSuperview();
    page_.reset();
    viewCtrlr = nullptr;
  }
  releaseArrangement();
  // Another controller may already have taken over the panel in startupPanel, and its registration
  // must survive. Once the pointer is null the host callbacks return at once.
  if (gKhCtrlr == this) {
    gKhCtrlr = nullptr;
    gKhPstCtrlr = nullptr;
  }
}

ASErr KumihanCtrlr::setupArrangement(const char* blockName, const char* presetFile, const char* oldPresetFile,
                                     ArrangementFiller fill) {
  void* block = nullptr;
  if (ASErr err = sSPBlocks->AllocateBlock(sizeof(_Params_Lay_), blockName, &block)) return err;
  // A call that reports success but yields no block still counts as a failure, since the placement
  // new below needs real memory.
  if (!block) return -108;
  // The arrangement is built in place in a host block, so releaseArrangement has to run the
  // destructor itself before freeing the block. The empty braces start the fields from their
  // defaults before the file names and the filler are applied.
  lay = new (block) _Params_Lay_{};
  layBlock_ = block;
  quox::copyTextCut(lay->presetFileName, sizeof lay->presetFileName, presetFile, std::strlen(presetFile));
  quox::copyTextCut(lay->oldPresetFileName, sizeof lay->oldPresetFileName, oldPresetFile,
                    std::strlen(oldPresetFile));
  // The globals, params and lay all refer to this one object, so an edit through one is seen
  // through the others. All three are set before the filler runs.
  g->currentKHParams = lay;
  params = lay;
  (fill ? fill : quox::setupDefaultParms_Lay)(lay, *g);  // defaults stay when the file cannot be had
  return kNoErr;
}

void KumihanCtrlr::releaseArrangement() {
  // Makes a second call harmless, and covers controllers that never set up an arrangement.
  if (!layBlock_) return;
  quox::updatePresetData(lay, -1);  // the last settings; a failed write is not reported
  // The global pointer is cleared only while it still refers to this arrangement, so another
  // controller's entry is kept.
  if (g && g->currentKHParams == lay) g->currentKHParams = nullptr;
  lay->~_Params_Lay_();
  sSPBlocks->FreeBlock(layBlock_);
  layBlock_ = nullptr;
  lay = nullptr;
  params = nullptr;
}

void KumihanCtrlr::attachPage(std::unique_ptr<BarcodeQUOX5_KumihanViewController> page) {
  // The back pointer must be set before view() is called, because the controls are built and woken
  // there and may need their controller.
  page->setKumihanCtrlr(this);
  page_ = std::move(page);
  // viewCtrlr is a plain pointer to the page that page_ owns. The destructor clears it together
  // with page_.
  viewCtrlr = page_.get();
  page_->view();  // builds the controls and wakes them
}

// ---------------------------------------------------------------------------
// The virtual operations' base behaviour.

ASErr KumihanCtrlr::preProcess(uint8_t) { return kNoErr; }
// The base operations do nothing and report success, so a mode overrides just those it needs and
// callers need not ask which mode is running.
void KumihanCtrlr::postProcess() {}
ASErr KumihanCtrlr::generateObject(ai_int16) { return kNoErr; }
// Without an override the data file counts as ready.
bool KumihanCtrlr::checkReadyDBFile() { return true; }
ASErr KumihanCtrlr::set_stopRecNum_f(uint8_t) { return kNoErr; }
ASErr KumihanCtrlr::set_stopRecNum(long&) { return kNoErr; }
ASErr KumihanCtrlr::set_totalCount(long&) { return kNoErr; }
ASErr KumihanCtrlr::set_resetStartRecNum_f(uint8_t) { return kNoErr; }
ASErr KumihanCtrlr::set_remainAssign_f(uint8_t) { return kNoErr; }
ASErr KumihanCtrlr::set_separatorKind(ai_int16) { return kNoErr; }
ASErr KumihanCtrlr::set_adjustText_f(uint8_t) { return kNoErr; }
ASErr KumihanCtrlr::updateThePanelTable(long&, uint8_t&) { return kNoErr; }
bool KumihanCtrlr::updateImportFile(ai_int16, char*, uint8_t, uint8_t) { return true; }
void KumihanCtrlr::updateFilePaths(uint8_t) {}
ASErr KumihanCtrlr::set_rowCount(long&) { return kNoErr; }
void KumihanCtrlr::setAssignA(long, ai_int16, uint8_t, uint8_t) {}
void KumihanCtrlr::setAssignB(char*, ai_int16, uint8_t) {}

ASErr KumihanCtrlr::sendParamsToUI(bool) {
  quox::disposeOutlineWithTag();  // 'TGNF' (groups, no guide) is not a failure here
  return kNoErr;
}

ASErr KumihanCtrlr::syncroUIReady() { return kNoErr; }
ASErr KumihanCtrlr::redrawAssignState() { return kNoErr; }
ai_int16 KumihanCtrlr::getAssignRole(ai_int16) { return 0; }
ai_int16 KumihanCtrlr::getAssignRoleUIIndex(ai_int16) { return 0; }
bool KumihanCtrlr::updateImportFile(ai_int16) { return true; }
void KumihanCtrlr::set_modeSW(ai_int16) {}
ASErr KumihanCtrlr::readDBRecordsInTheList() { return kNoErr; }

// ---------------------------------------------------------------------------
// The panel.

void KumihanCtrlr::startupPanel(uint8_t resizable_f, uint8_t presets_f) {
  // Needs attachPage first, and a panel that the plug-in managed to create. Otherwise nothing is
  // shown and no callback is registered.
  if (!page_ || !panel) return;
  const ai_int16 mode = g->currentKHMode;
  const std::string title =
      std::string(kPanelTitlePrefix) + (mode >= 0 && mode < kKumihanModeCount ? KumihanMenuItemStr[mode] : "");
  sAIPanel->SetTitle(panel, title.c_str());
  if (flyout) {
    sAIPanelFlyoutMenu->SetItemEnabled(flyout, kFlyoutDefaultSettings, presets_f != 0);
    sAIPanelFlyoutMenu->SetItemEnabled(flyout, kFlyoutEditPresets, presets_f != 0);
  }
  if (presets_f && presetCtrlr) {
    presetCtrlr->setParent(this);
    presetCtrlr->updateTheParentMenu_and_thePresetPanelTable(true, false);
  } else {
    // The menu is shared between modes, so a mode without presets passes an empty list here
    // instead of leaving the entries as they were.
    insertUserPresetMenuItems(nullptr, 0);
  }
  // Set before the menu and visibility callbacks are registered and the panel is shown, since both
  // callbacks reach the controller through this pointer.
  gKhCtrlr = this;
  gKhPstCtrlr = presetCtrlr;
  sAIPanel->SetFlyoutMenuProc(panel, _panelFlyoutMenuProc);
  const AISize size = cZLMUIUtils::attachTheView(page_->view(), panel);
  sAIPanel->SetMinimumSize(panel, size);
  sAIPanel->SetPreferredSizes(panel, size);
  // The view's own size is the minimum. A resizable panel may grow to 10 times its width and 3
  // times its height, so a 200 x 300 view allows 2000 x 900; otherwise maximum and minimum are
  // equal and the size is fixed.
  sAIPanel->SetMaximumSize(panel, resizable_f ? AISize{size.width * 10, size.height * 3} : size);
  sAIPanel->SetSize(panel, size);
  sAIPanel->Show(panel, true);
  page_->viewWillAppear();
  sAIPanel->SetVisibilityChangedNotifyProc(panel, _panelVisibilityChangedNotifyProc);
  cZLMUIUtils::recalculateKeyViewLoopOfThePanel(panel);
}

void KumihanCtrlr::_panelFlyoutMenuProc(AIPanelRef panel, ai_uint32 itemId) {
  // The host hands over just the panel. A call for another panel, or after the controller is gone,
  // is dropped.
  if (!panel || !gKhCtrlr || gKhCtrlr->panel != panel) return;
  gKhCtrlr->flyoutChosen(itemId);
}

void KumihanCtrlr::flyoutChosen(ai_uint32 itemId) {
  switch (itemId) {
    case kFlyoutEditPresets:
      ShowPreset(this);
      return;
    case kFlyoutAbout:
      ShowAbout();
      return;
    case kFlyoutDefaultSettings:
      loadPresetAndRefresh(-2, false);
      return;
    default:
      // User presets are numbered from kFlyoutFirstUserPreset, so that item loads index 0 and the
      // next one index 1. Smaller unknown numbers are ignored. Default settings use the special
      // index -2.
      if (itemId >= kFlyoutFirstUserPreset)
        loadPresetAndRefresh(static_cast<ai_int16>(itemId - kFlyoutFirstUserPreset), false);
      return;
  }
}

void KumihanCtrlr::_panelVisibilityChangedNotifyProc(AIPanelRef panel, AIBoolean shown) {
  // Hiding needs no work. When the panel is shown, the window's key loop is recalculated first and
  // the page links its views afterwards, so the page's order has the last word.
  if (!shown || !panel || !gKhCtrlr || gKhCtrlr->panel != panel) return;
  ui::Window* window = nullptr;
  if (!sAIPanel->GetPlatformWindow(panel, window) && window) window->recalculateKeyViewLoop();
  if (gKhCtrlr->page_) gKhCtrlr->page_->setNextLoopViews();
}

void KumihanCtrlr::loadPresetAndRefresh(ai_int16 index, bool stopOnFailure) {
  // Modes without an arrangement have no presets to load.
  PresetCtrlr* loader = presetCtrlr ? presetCtrlr : gKhPstCtrlr;
  if (params) {
    // Without a loader the current settings are simply shown again. After a failed load the flyout
    // path still refreshes the panel and guide, while callbackLoadPresetData asks to stop before
    // either is touched.
    const ASErr err = loader ? loader->LoadPresetData(index, params, 1) : kNoErr;
    if (err && stopOnFailure) return;
    sendParamsToUI(true);
    if (!g->mergeBusy_f && g->currentKHMode != quox::merge_mode::kFree) {
      // The context lasts for the assignment refresh alone; drawOutlineGuide opens its own.
      ai::AppContext context(pluginRef());
      syncroUIReady();
    }
  }
  drawOutlineGuide(false);
}

void KumihanCtrlr::callbackLoadPresetData(ai_int16 index) {
  bool shown = false;
  IsShownPanel(shown);
  // Presets are loaded into a visible panel only. While it is hidden the arrangement stays as it
  // is and just the guide is drawn again.
  if (shown) {
    loadPresetAndRefresh(index, true);
    return;
  }
  drawOutlineGuide(false);
}

// ---------------------------------------------------------------------------
// Refreshes and the outline guide.

ASErr KumihanCtrlr::SendAssignInfo(bool) {
  if (g->mergeBusy_f || g->currentKHMode == quox::merge_mode::kFree) return kNoErr;
  ai::AppContext context(pluginRef());
  const ASErr err = syncroUIReady();
  // Having no data file yet is a normal state for a panel refresh, so it is not passed on as an
  // error.
  return err == quox::kNoDataFileErr ? kNoErr : err;
}

ASErr KumihanCtrlr::drawOutlineGuide(uint8_t alert_f) {
  if (!lay) return kNoErr;
  ai::AppContext context(pluginRef());
  if (lay->drawOutline_f) {
    // Guides are made visible first, or the drawn guide would not be seen.
    AIDocumentViewHandle view = nullptr;
    AIBoolean show = false;
    // The suite calls return 0 on success. Guides are switched on only if a view was found, its
    // state could be read and they are hidden.
    if (!sAIDocumentView->GetNthDocumentView(0, &view) && !sAIDocumentView->GetShowGuides(view, &show) && !show)
      sAIDocumentView->SetShowGuides(view, true);
  }
  // The engine is also called with the outline switched off. That call is skipped when
  // UpdateLiveKHGuide has just searched the document and found no guide; the skip counts as
  // success.
  const ASErr err = guideAbsent_ && !lay->drawOutline_f ? kNoErr : quox::drawOutline(*lay);
  // The undo entry takes the name of the current mode. An empty selection is reported only if the
  // caller asked for alerts and an outline was wanted, so background refreshes stay silent.
  const ai_int16 mode = g->currentKHMode;
  if (!err && mode >= 0 && mode < kKumihanModeCount) quox::setUndoText_zlm(KumihanMenuItemStr[mode], true, false);
  else if (err == quox::kNothingSelectedErr && alert_f && lay->drawOutline_f)
    sAIUser->MessageAlert(panelMessage(PanelMessage::SelectTemplate));
  return err;
}

// Takes the settings back from the guide in the document, for example after the document has
// changed under the panel. The first guide's tag fills the arrangement, and sendParamsToUI shows
// it. If there is no guide, or its tag cannot be read, the outline option is switched off and the
// other settings are shown again. Scattered and free modes are left out.
ASErr KumihanCtrlr::UpdateLiveKHGuide() {
  const int16_t mode = g->currentKHMode;
  if (mode == quox::merge_mode::kScattered || mode == quox::merge_mode::kFree || !lay) return kNoErr;
  ai::AppContext context(pluginRef());
  std::vector<AIArtHandle> guides;
  if (ASErr err = quox::outlineGuides(guides)) {
    lay->drawOutline_f = 0;
    return err;
  }
  const ASErr err = guides.empty() ? kNoErr : quox::getTagParams_Guide(guides.front(), lay);
  if (!guides.empty() && !err) {
    sendParamsToUI(false);
    return kNoErr;
  }
  lay->drawOutline_f = 0;
  // Holds just for the sendParamsToUI call below, so that a drawOutlineGuide made from there does
  // not repeat the search. It must be reset afterwards, or a guide added later would be passed
  // over.
  guideAbsent_ = guides.empty();  // the whole document was searched
  sendParamsToUI(true);
  guideAbsent_ = false;
  return err;
}

// ---------------------------------------------------------------------------
// Arrangement setters.

ASErr KumihanCtrlr::evaluateLength(const ai::UnicodeString& text, ai_int16 precision, ai::UnicodeString& formatted,
                                   double min, double& value) {
  // The expression is evaluated into a copy, so a rejected entry leaves the caller's value as it
  // was.
  double v = value;
  if (ASErr err = evaluateExpression(text, precision, formatted, &v, min, quox::kArrangeLengthMax)) return err;
  value = v;
  return kNoErr;
}

// Must follow a change of the level-1 span, which is the size of one block. With 2 blocks and gap
// 15, a span going from 110 to 140 moves the free level-2 span from 235 to 295.
void KumihanCtrlr::_calcArrangeHrz2() {
  ArrangeAxis2 b = hrzAxis2(*lay);
  quox::arrangeLevel2(lay->hrzSpan, b);
  storeHrz2(*lay, b);
}

void KumihanCtrlr::_calcArrangeVrt2() {
  ArrangeAxis2 b = vrtAxis2(*lay);
  quox::arrangeLevel2(lay->vrtSpan, b);
  storeVrt2(*lay, b);
}

// A level-1 length of one direction typed in: the length is taken, the direction's rule
// settles the other two, and the level-2 arrangement follows. Nothing changes while
// `locked` (a gap under a fixed span).
ASErr KumihanCtrlr::setLevel1Length(Direction d, double ArrangeAxis::*length, double min, bool locked,
                                    void (*rule)(ArrangeAxis&), const ai::UnicodeString& text, ai_int16 precision,
                                    ai::UnicodeString& formatted) {
  // A locked field reports success without evaluating the text, and formatted is left untouched.
  if (!lay || locked) return kNoErr;
  const bool hrz = d == Direction::Horizontal;
  ArrangeAxis a = hrz ? hrzAxis(*lay) : vrtAxis(*lay);
  // The member pointer picks the unit, gap or span of the copy, whose present value goes in with
  // the text. On an error the copy is dropped and the arrangement is unchanged.
  if (ASErr err = evaluateLength(text, precision, formatted, min, a.*length)) return err;
  rule(a);
  if (hrz) {
    storeHrz(*lay, a);
    _calcArrangeHrz2();
  } else {
    storeVrt(*lay, a);
    _calcArrangeVrt2();
  }
  return kNoErr;
}

ASErr KumihanCtrlr::set_hrzUSize(const ai::UnicodeString& text, ai_int16 precision, ai::UnicodeString& formatted) {
  return setLevel1Length(Direction::Horizontal, &ArrangeAxis::u, -quox::kArrangeLengthMax, false, quox::arrangeNewUnit,
                         text, precision, formatted);
}

ASErr KumihanCtrlr::set_vrtUSize(const ai::UnicodeString& text, ai_int16 precision, ai::UnicodeString& formatted) {
  return setLevel1Length(Direction::Vertical, &ArrangeAxis::u, -quox::kArrangeLengthMax, false, quox::arrangeNewUnit,
                         text, precision, formatted);
}

// The gap is a result under a fixed span, so typing it is locked then. The test of lay is needed
// here because this argument is evaluated before setLevel1Length makes its own check.
ASErr KumihanCtrlr::set_hrzGap(const ai::UnicodeString& text, ai_int16 precision, ai::UnicodeString& formatted) {
  return setLevel1Length(Direction::Horizontal, &ArrangeAxis::g, -quox::kArrangeLengthMax, lay && lay->fixedSpan_f,
                         quox::arrangeNewGap, text, precision, formatted);
}

ASErr KumihanCtrlr::set_vrtGap(const ai::UnicodeString& text, ai_int16 precision, ai::UnicodeString& formatted) {
  return setLevel1Length(Direction::Vertical, &ArrangeAxis::g, -quox::kArrangeLengthMax, lay && lay->fixedSpan_f,
                         quox::arrangeNewGap, text, precision, formatted);
}

// A span can be typed whether or not it is fixed, and the gap is solved from it. Entries start at
// 0, but arrangeNewSpan raises the result to at least one cell.
ASErr KumihanCtrlr::set_hrzSpan(const ai::UnicodeString& text, ai_int16 precision, ai::UnicodeString& formatted) {
  return setLevel1Length(Direction::Horizontal, &ArrangeAxis::s, 0, false, quox::arrangeNewSpan,
                         text, precision, formatted);
}

ASErr KumihanCtrlr::set_vrtSpan(const ai::UnicodeString& text, ai_int16 precision, ai::UnicodeString& formatted) {
  return setLevel1Length(Direction::Vertical, &ArrangeAxis::s, 0, false, quox::arrangeNewSpan,
                         text, precision, formatted);
}

ASErr KumihanCtrlr::set_hrzCount(long& count) {
  // The clamped count goes back through the reference even without an arrangement, so the caller
  // can show the number really used; 0 becomes 1.
  count = clampLong(count, 1, quox::kArrangeCountMax);
  if (!lay) return kNoErr;
  ArrangeAxis a = hrzAxis(*lay);
  a.n = count;
  quox::arrangeNewCount(a);
  storeHrz(*lay, a);
  _calcArrangeHrz2();
  return kNoErr;
}

ASErr KumihanCtrlr::set_vrtCount(long& count) {
  count = clampLong(count, 1, quox::kArrangeCountMax);
  if (!lay) return kNoErr;
  ArrangeAxis a = vrtAxis(*lay);
  a.n = count;
  quox::arrangeNewCount(a);
  storeVrt(*lay, a);
  _calcArrangeVrt2();
  return kNoErr;
}

// Level 2: the unit is the level-1 span.
ASErr KumihanCtrlr::set_hrzGap2(const ai::UnicodeString& text, ai_int16 precision, ai::UnicodeString& formatted) {
  if (!lay || lay->fixedSpan_f2) return kNoErr;
  // The gap is written straight into the arrangement, but only if the text evaluates. The span is
  // free at this point, so the recalculation keeps the new gap and adjusts the span.
  if (ASErr err = evaluateLength(text, precision, formatted, -quox::kArrangeLengthMax, lay->hrzGap2)) return err;
  _calcArrangeHrz2();
  return kNoErr;
}

ASErr KumihanCtrlr::set_vrtGap2(const ai::UnicodeString& text, ai_int16 precision, ai::UnicodeString& formatted) {
  if (!lay || lay->fixedSpan_f2) return kNoErr;
  if (ASErr err = evaluateLength(text, precision, formatted, -quox::kArrangeLengthMax, lay->vrtGap2)) return err;
  _calcArrangeVrt2();
  return kNoErr;
}

ASErr KumihanCtrlr::set_hrzSpan2(const ai::UnicodeString& text, ai_int16 precision, ai::UnicodeString& formatted) {
  if (!lay) return kNoErr;
  // Level 2 reuses the level-1 rule with a whole block as the unit. The count and the level-1
  // values are read but not changed.
  ArrangeAxis a{lay->hrzSpan, lay->hrzGap2, lay->hrzSpan2, lay->hrzCount2, true};
  if (ASErr err = evaluateLength(text, precision, formatted, 0, a.s)) return err;
  quox::arrangeNewSpan(a);
  lay->hrzGap2 = a.g, lay->hrzSpan2 = a.s;
  return kNoErr;
}

ASErr KumihanCtrlr::set_vrtSpan2(const ai::UnicodeString& text, ai_int16 precision, ai::UnicodeString& formatted) {
  if (!lay) return kNoErr;
  ArrangeAxis a{lay->vrtSpan, lay->vrtGap2, lay->vrtSpan2, lay->vrtCount2, true};
  if (ASErr err = evaluateLength(text, precision, formatted, 0, a.s)) return err;
  quox::arrangeNewSpan(a);
  lay->vrtGap2 = a.g, lay->vrtSpan2 = a.s;
  return kNoErr;
}

ASErr KumihanCtrlr::set_hrzCount2(long& count) {
  count = clampLong(count, 1, quox::kArrangeCountMax);
  if (!lay) return kNoErr;
  // Going from 2 to 3 blocks of 110 with gap 15 widens a free span from 235 to 360. A fixed 235
  // gives the gap (235 - 110) / 2 - 110 = -47.5, so the blocks overlap.
  ArrangeAxis a{lay->hrzSpan, lay->hrzGap2, lay->hrzSpan2, count, lay->fixedSpan_f2 != 0};
  quox::arrangeNewCount(a);
  lay->hrzGap2 = a.g, lay->hrzSpan2 = a.s, lay->hrzCount2 = static_cast<int16_t>(count);
  return kNoErr;
}

ASErr KumihanCtrlr::set_vrtCount2(long& count) {
  count = clampLong(count, 1, quox::kArrangeCountMax);
  if (!lay) return kNoErr;
  ArrangeAxis a{lay->vrtSpan, lay->vrtGap2, lay->vrtSpan2, count, lay->fixedSpan_f2 != 0};
  quox::arrangeNewCount(a);
  lay->vrtGap2 = a.g, lay->vrtSpan2 = a.s, lay->vrtCount2 = static_cast<int16_t>(count);
  return kNoErr;
}

long KumihanCtrlr::maxPageCountLimit() {
  // The older, general limit applies while the globals are not there yet.
  return g && g->hostMajorVersion >= quox::kMaxPageCountHostVersion ? quox::kMaxPageCountNew
                                                                     : quox::kMaxPageCountOld;
}

ASErr KumihanCtrlr::set_maxPageCount(long& count) {
  count = clampLong(count, 1, maxPageCountLimit());
  if (lay) lay->maxPageCount = static_cast<int16_t>(count);
  return kNoErr;
}

namespace {

// A stored option: pack styles outside 0..3 keep the stored one; flags are 0 or 1.
ASErr storePackStyle(_Params_Lay_* lay, int16_t _Params_Lay_::*field, ai_int16 style) {
  if (lay && style >= quox::pack_style::kRows && style <= quox::pack_style::kColumnsMirrored) lay->*field = style;
  return kNoErr;
}

ASErr storeFlag(_Params_Lay_* lay, uint8_t _Params_Lay_::*field, uint8_t on) {
  if (lay) lay->*field = on ? 1 : 0;
  return kNoErr;
}

}  // namespace

ASErr KumihanCtrlr::set_packStyle(ai_int16 style) { return storePackStyle(lay, &_Params_Lay_::packStyle, style); }
ASErr KumihanCtrlr::set_packStyle2(ai_int16 style) { return storePackStyle(lay, &_Params_Lay_::packStyle2, style); }
ASErr KumihanCtrlr::set_drawOutline_f(uint8_t on) { return storeFlag(lay, &_Params_Lay_::drawOutline_f, on); }
// Storing a fixed-span flag recalculates nothing. The lengths stay as they are until the next
// length, count or object-size change applies the flag.
ASErr KumihanCtrlr::set_fixedSpan_f(uint8_t on) { return storeFlag(lay, &_Params_Lay_::fixedSpan_f, on); }
ASErr KumihanCtrlr::set_fixedSpan_f2(uint8_t on) { return storeFlag(lay, &_Params_Lay_::fixedSpan_f2, on); }
ASErr KumihanCtrlr::set_multiLayout_f(uint8_t on) { return storeFlag(lay, &_Params_Lay_::multiLayout_f, on); }
ASErr KumihanCtrlr::set_skewers_f(uint8_t on) { return storeFlag(lay, &_Params_Lay_::skewers_f, on); }

// Only brings the number into range for the caller; nothing is stored here.
ASErr KumihanCtrlr::set_pageNum(long& recNo) {
  recNo = clampLong(recNo, 1, 2147483647L);
  return kNoErr;
}

ASErr KumihanCtrlr::set_dupTemplateForNullField_f(uint8_t on) {
  // Kept in the globals and not in the arrangement, so it also works in modes that have none.
  g->dupTemplateForNullField_f = on ? 1 : 0;
  return kNoErr;
}

ASErr KumihanCtrlr::set_objectSize() {
  if (!lay) return kNoErr;
  quox::AIDoubleRect bounds;
  ASErr err = kNoErr;
  {
    // The context is closed before the alert below comes up.
    ai::AppContext context(pluginRef());
    err = quox::getSelectedArtBounds2(&bounds, false);
  }
  if (err) {
    sAIUser->MessageAlert(panelMessage(PanelMessage::SelectTemplate));
    return err;
  }
  // Differs from arrangeNewUnit in two cases. With span 50 and 3 cells of 60, the gap becomes (50
  // - 60) / 2 - 60 = -65 and the span stays 50, where arrangeNewUnit would widen it to 60. A
  // single cell under a fixed span sets the span to the cell size.
  auto apply = [](ArrangeAxis& a, double u) {
    a.u = u;
    if (a.fixedSpan) {
      // The span stays even when the cells no longer fit into it.
      if (a.n >= 2) a.g = (a.s - a.u) / double(a.n - 1) - a.u;
      else a.g = 0, a.s = a.u;
    } else {
      a.s = a.n >= 2 ? a.u * double(a.n) + a.g * double(a.n - 1) : a.u;
    }
  };
  ArrangeAxis h = hrzAxis(*lay), v = vrtAxis(*lay);
  apply(h, bounds.right - bounds.left);
  // Top minus bottom gives a positive height because the vertical axis points up.
  apply(v, bounds.top - bounds.bottom);
  storeHrz(*lay, h);
  storeVrt(*lay, v);
  // Both level-1 spans are stored by now, and the level-2 values are derived from them.
  _calcArrangeHrz2();
  _calcArrangeVrt2();
  return kNoErr;
}

// ---------------------------------------------------------------------------
// The file-information line.

std::string KumihanCtrlr::getFileInfo(bool noFile) const {
  std::string line = "文字コード: ";
  // Without a file the heading stands alone, while an encoding not listed below shows as "?".
  if (noFile) return line;
  if (g->dataFileEncoding == 256) line += "Shift_JIS";
  else if (g->dataFileEncoding == 1) line += g->dataFileHasBOM_f ? "UTF-8 (BOM付き)" : "UTF-8";
  else line += "?";
  return line;
}

void KumihanCtrlr::getFileInfo(char* out, size_t size, uint8_t noFile_f) const {
  if (!out || size == 0) return;
  // The comparison gives the one-argument overload its flag. The text is then cut to the caller's
  // buffer; a null or zero-sized buffer has already returned with nothing written.
  const std::string line = getFileInfo(noFile_f != 0);
  quox::copyTextCut(out, size, line.c_str(), line.size());
}
