// The tool panels: creation with their flyouts, showing, hiding and switching
// the barcode and data-merge pages through the factory table.
#include "host/sdk/AIPanel.h"
#include "host/sdk/AIPreference.h"
#include "host/sdk/AIUser.h"
#include "shell/menus.h"
#include "shell/plugin.h"
#include "shell/shell_messages.h"
#include "shell/ui_utils.h"

#include <cstring>

using quox::shellMessage;
using quox::ShellMessage;

namespace {


}  // namespace

// Creates the tool panels and swaps the pages shown in them. A new panel gets its flyout, icons
// and stored place and is left hidden. Showing a barcode kind or merge mode keeps the page if the
// same one is already shown, and otherwise destroys the old controller and has a maker create the
// next. g->currentBCKind and g->currentKHMode name the page in use, so the old value is used for
// the destruction before the new one is set. A hide and show pair lets a caller put panels away
// and bring the same ones back.
ASErr QUOX4Plugin::startupAIPanel(AIPanelRef& panelOut, AIPanelFlyoutMenuRef& flyoutOut, bool withPresets,
                                  bool resizable, const char* prefix) {
  flyoutOut = nullptr;
  if (ASErr err = sAIPanelFlyoutMenu->Create(&flyoutOut)) return err;
  if (withPresets) {
    if (ASErr err = sAIPanelFlyoutMenu->AppendItem(flyoutOut, kFlyoutDefaultSettings, "初期設定")) return err;
    if (ASErr err = sAIPanelFlyoutMenu->AppendSeparator(flyoutOut, kFlyoutSeparator1)) return err;
    if (ASErr err = sAIPanelFlyoutMenu->AppendItem(flyoutOut, kFlyoutEditPresets, "プリセットを編集...")) return err;
    if (ASErr err = sAIPanelFlyoutMenu->AppendSeparator(flyoutOut, kFlyoutSeparator2)) return err;
    if (ASErr err = sAIPanelFlyoutMenu->AppendSeparator(flyoutOut, kFlyoutSeparator3)) return err;
  }
  if (ASErr err = sAIPanelFlyoutMenu->AppendItem(flyoutOut, kFlyoutAbout, "このプラグインについて...")) return err;
  if (ASErr err = sAIPanel->Create(GetPluginRef(), prefix, "QUOX6", 1, AISize{100, 2}, resizable, flyoutOut, nullptr,
                                   &panelOut))
    return err;
  // The barcode panel and its help share one pair of icons; other prefixes get the second pair.
  const bool barcodeIcons = std::strcmp(prefix, kBarcodePanelPrefix) == 0 || std::strcmp(prefix, kBCHelpPanelPrefix) == 0;
  sAIPanel->SetIcons(panelOut, barcodeIcons ? 19000 : 19001, barcodeIcons ? 19100 : 19101);
  cZLMUIUtils::setupDisplayScaling(panelOut, resizable);
  // The centre stands unless the preference supplies a place; destroyPanels stores one under the
  // same prefix and key.
  AIPoint where = cZLMUIUtils::getScreenCenterOfPanel(panelOut);
  sAIPreference->GetPointPreference(prefix, "Location", where);
  cZLMUIUtils::Move(panelOut, where);
  sAIPanel->Show(panelOut, true);
  return sAIPanel->Show(panelOut, false);
}

// A repeated menu choice of the shown kind hides the page, while other callers keep it shown. A
// hidden page is not reused, even for the same kind: it is destroyed and made anew.
ASErr QUOX4Plugin::ShowBarcodePanel(ai_int16 kind, bool fromMenu) {
  bool shown = false;
  if (bcCtrlr && !bcCtrlr->IsShownPanel(shown) && shown) {
    if (kind == g->currentBCKind) {
      if (fromMenu) bcCtrlr->showPanel(false);
      else bcCtrlr->showPanel(true);
      return kNoErr;
    }
  }
  if (bcCtrlr) {
    bcCtrlr->showPanel(false);
    // Needs the old kind, whose settings slot it clears, so the new kind is recorded afterwards.
    DestoryBarcodeCtrlr(g->currentBCKind);
  }
  g->currentBCKind = kind;
  bcCtrlr = CreateBarcodeCtrlr(kind);
  if (bcCtrlr) bcCtrlr->UpdateLiveBCUIItems(true);
  return kNoErr;
}

// Gives the panel kind of the selected barcode, or -1. The alert is for a query that succeeded but
// gave a negative code; a missing or failing query returns -1 without one.
ai_int16 QUOX4Plugin::checkSelectedBarcode() {
  ai_int16 code = -1;
  const SelectedBarcodeKindProc proc = ctrlrFactory().getSelectedBarcodeKind;
  if (!proc || proc(code)) return -1;
  if (code < 0) {
    sAIUser->MessageAlert(shellMessage(ShellMessage::SelectOneBarcode));
    return -1;
  }
  return panelKindOfSymbologyCode(code);
}

ASErr QUOX4Plugin::ShowTheBarcodePanel() {
  ai::AppContext context(GetPluginRef());
  const ai_int16 kind = checkSelectedBarcode();
  if (kind < 0) return kNoErr;
  ShowBarcodePanel(kind, false);
  return g->menuOrderFixed_f ? kNoErr : reorderBarcodeMenuItems(kind);
}

ASErr QUOX4Plugin::ShowKumihanPanel(ai_int16 mode, bool fromMenu) {
  bool shown = false;
  if (khCtrlr && !khCtrlr->IsShownPanel(shown) && shown && mode == g->currentKHMode) {
    // Hides on a repeated menu choice and shows again for other callers.
    khCtrlr->showPanel(!fromMenu);
    return kNoErr;
  }
  if (khCtrlr) {
    khCtrlr->showPanel(false);
    DestoryKumihanCtrlr(g->currentKHMode);
  }
  g->currentKHMode = mode;
  khCtrlr = CreateKumihanCtrlr(mode);
  if (!khCtrlr) return kNoErr;
  if (mode == quox::merge_mode::kSerial || mode == quox::merge_mode::kRecords) khCtrlr->UpdateLiveKHGuide();
  else khCtrlr->sendParamsToUI(true);
  khCtrlr->SendAssignInfo(false);
  return kNoErr;
}

ASErr QUOX4Plugin::ShowTextAdjustPanel(bool show, QUOX4PanelCtrlr* requester) {
  if (textAdjustCtrlr) textAdjustCtrlr->showPanelBeside(show, requester);
  return kNoErr;
}

// Reports through the three flags which panels this call has hidden. A panel that was hidden
// before gives false, so handing the flags to showQUOX4Panels does not open it.
ASErr QUOX4Plugin::hideQUOX4Panels(bool& bc, bool& kh, bool& ta) {
  bc = kh = ta = false;
  struct Row {
    AIPanelRef panel;
    QUOX4PanelCtrlr* ctrlr;
    // A reference, so setting it in the loop writes the caller's flag.
    bool& hid;
  } rows[] = {{bcPanel, bcCtrlr, bc}, {khPanel, khCtrlr, kh}, {taPanel, textAdjustCtrlr, ta}};
  for (Row& r : rows)
    if (r.panel && r.ctrlr && panelShown(r.panel)) {
      hidePanel(r.panel);
      r.hid = true;
    }
  return kNoErr;
}

ASErr QUOX4Plugin::showQUOX4Panels(bool bc, bool kh, bool ta) {
  if (bc && bcPanel && bcCtrlr) sAIPanel->Show(bcPanel, true);
  if (kh && khPanel && khCtrlr) sAIPanel->Show(khPanel, true);
  if (ta && taPanel && textAdjustCtrlr) sAIPanel->Show(taPanel, true);
  return kNoErr;
}

QUOX4PanelCtrlr* QUOX4Plugin::CreateBarcodeCtrlr(ai_int16 kind) {
  g->textEdited_f = 0;
  if (kind < 0 || kind >= kBarcodeKindCount) return nullptr;
  const BarcodeCtrlrMaker make = quox::symbologyByPanelKind(kind)->pageMaker;
  if (!make) {
    reportNotAvailable(BarcodeMenuItemStr[kind]);
    return nullptr;
  }
  // The maker gets the address of this kind's slot; DestoryBarcodeCtrlr empties the slot when the
  // page goes.
  return make(kind, &g->paramsSlots[kind]);
}

void QUOX4Plugin::DestoryBarcodeCtrlr(ai_int16 kind) {
  if (!bcCtrlr) return;
  bcCtrlr->showPanel(false);
  delete bcCtrlr;  // its destructor stores the page's last settings
  // Cleared after the delete, so the slot is still as it was when the destructor starts.
  if (kind >= 0 && kind < kBarcodeKindCount) g->paramsSlots[kind] = nullptr;
  bcCtrlr = nullptr;
}

QUOX4PanelCtrlr* QUOX4Plugin::CreateKumihanCtrlr(ai_int16 mode) {
  if (mode < 0 || mode >= kKumihanModeCount) return nullptr;
  const KumihanCtrlrMaker make = ctrlrFactory().kumihan[mode];
  if (!make) {
    reportNotAvailable(KumihanMenuItemStr[mode]);
    return nullptr;
  }
  return make(mode);
}

// The mode is not needed, as the merge makers are given no settings slot that would have to be
// cleared.
void QUOX4Plugin::DestoryKumihanCtrlr(ai_int16) {
  if (!khCtrlr) return;
  khCtrlr->showPanel(false);
  delete khCtrlr;
  khCtrlr = nullptr;
}
