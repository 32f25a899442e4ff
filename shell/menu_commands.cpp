// Menu command dispatch and the check marks of the plug-in's items.
#include "host/sdk/AIMenu.h"
#include "host/sdk/AIUser.h"
#include <algorithm>

#include "shell/error_report.h"
#include "shell/menus.h"
#include "shell/plugin.h"
#include "shell/prefs_dialogs.h"
#include "shell/shell_messages.h"

using quox::shellMessage;
using quox::ShellMessage;

namespace {

// Routes a chosen menu item to its action and keeps the check marks in step with the shown panels.
// A command comes in through the guarded entry, runs the first-use set-up instead if that is still
// due, and is then offered to the barcode dispatcher and, if not claimed there, to the data-merge
// one. Items are recognised by comparing handles kept in the global block g. The kind items are
// looked up through g->menuOrder, since their handles belong to menu positions and not to kinds.
constexpr ASErr kNoDocument = MakeFourCC("DOC?");

// A null controller counts as hidden, and so does a query that leaves the flag untouched.
bool isShown(const QUOX4PanelCtrlr* ctrlr) {
  bool shown = false;
  if (ctrlr) ctrlr->IsShownPanel(shown);
  return shown;
}

}  // namespace

ASErr QUOX4Plugin::GoMenuItem(AIMenuMessage* message) {
  if (!g || !message) return kNoErr;
  // Statuses pass as they are; only an exception becomes 'EPN ', so that none reaches the host.
  try {
    return goMenuItem(message);
  } catch (...) {
    return kPluginFailureErr;
  }
}

ASErr QUOX4Plugin::goMenuItem(AIMenuMessage* message) {
  if (!g->firstUseDone_f) return runFirstUse();  // the command itself waits for the next choice
  bool handled = false;
  ASErr err = dispatchBarcodeCommand(message->menuItem, handled);
  if (!handled) err = dispatchKumihanCommand(message->menuItem, handled);
  return err;
}

// handled is set at the start and cleared only when no item matched, so a command that stops
// early, for want of a document say, still counts as claimed and is not offered to the data-merge
// side.
ASErr QUOX4Plugin::dispatchBarcodeCommand(AIMenuItemHandle item, bool& handled) {
  handled = true;
  // Only the missing document is told to the user; another failure ends the command without a
  // message.
  auto needsDocument = [this]() {
    ASErr err = checkAIDocument(false);
    if (err == kNoDocument) sAIUser->MessageAlert(shellMessage(ShellMessage::NoDocument));
    return err == kNoErr;
  };
  if (item == g->editSelectedItem) {
    if (!needsDocument()) return kNoErr;
    ai::AppContext context(GetPluginRef());
    const ai_int16 kind = checkSelectedBarcode();
    if (kind < 0) return kNoErr;
    // With false, a page of this kind that is already shown stays open; true would hide it.
    ShowBarcodePanel(kind, false);
    if (!g->menuOrderFixed_f) reorderBarcodeMenuItems(kind);
    return kNoErr;
  }
  if (item == g->menuOrderItem) return toggleMenuOrder();
  if (item == g->bcPrefsItem || item == g->khPrefsItem) return showPrefsDialog(item == g->bcPrefsItem);
  if (item == g->bcHelpItem) {
    const bool shown = bcPanel && bcCtrlr && isShown(bcCtrlr);
    const int kind = g->currentBCKind;
    return ShowBCHelpPanel(false, shown && kind >= 0 && kind < kBarcodeKindCount ? BarcodeHelpIndex[kind] : -1);
  }
  if (item == g->bcSupportItem || item == g->khSupportItem) return ShowAboutWindow();
  if (item == g->bcTermsItem) return ShowBCHelpPanel(false, 29);
  for (ai_int16 k = 0; k < kBarcodeKindCount; ++k) {
    // kindItems is indexed by menu position and menuOrder gives the position of a kind: with
    // menuOrder[5] == 0 the first kind item opens kind 5.
    if (item != g->kindItems[g->menuOrder[k]]) continue;
    if (!needsDocument()) return kNoErr;
    ShowBarcodePanel(k, true);
    return g->menuOrderFixed_f ? kNoErr : reorderBarcodeMenuItems(k);
  }
  handled = false;
  return kNoErr;
}

ASErr QUOX4Plugin::dispatchKumihanCommand(AIMenuItemHandle item, bool& handled) {
  handled = true;
  if (item == g->khHelpItem) {
    // A shown merge page wins over the text-width panel: mode 2 gives position 3, the text-width
    // panel alone gives 5, and with neither shown -1 is passed.
    int position = -1;
    if (khCtrlr && isShown(khCtrlr) && g->currentKHMode >= 0 && g->currentKHMode < kKumihanModeCount)
      position = KumihanHelpIndex[g->currentKHMode];
    else if (isShown(textAdjustCtrlr))
      position = KumihanHelpIndex[4];
    return ShowKHHelpPanel(false, position);
  }
  if (item == g->khTermsItem) return ShowKHHelpPanel(false, 7);
  // Tested before the document check, so that an item belonging to neither dispatcher raises no
  // alert.
  const bool isMode = item == g->textAdjustItem ||
                      std::find(std::begin(g->khModeItems), std::end(g->khModeItems), item) != std::end(g->khModeItems);
  if (!isMode) {
    handled = false;
    return kNoErr;
  }
  ASErr err = checkAIDocument(false);
  if (err == kNoDocument) sAIUser->MessageAlert(shellMessage(ShellMessage::NoDocument));
  if (err) return kNoErr;
  if (item == g->textAdjustItem) {
    if (!textAdjustCtrlr) {
      reportNotAvailable("文字幅自動調整");
      return kNoErr;
    }
    bool shown = false;
    err = textAdjustCtrlr->IsShownPanel(shown);
    textAdjustCtrlr->showPanelBeside(!shown, nullptr);
    return err;
  }
  for (ai_int16 m = 0; m < kKumihanModeCount; ++m)
    if (item == g->khModeItems[m]) return ShowKumihanPanel(m, true);
  return kNoErr;
}

ASErr QUOX4Plugin::showPrefsDialog(bool barcode) {
  ai_int32 result = kPrefsCancelled;
  if (barcode) result = BCPrefsCtrlr(prefsData).ShowDialog();
  else result = KHPrefsCtrlr(prefsData).ShowDialog();
  if (result == kPrefsCancelled) return kNoErr;
  // A file that could not be written is told; the record and the panels stay as they were.
  if (result != kPrefsConfirmed) {
    zlm::report_error(result);
    return kNoErr;
  }
  // Both dialogs work on the same prefsData, so the open pages are refreshed whichever dialog was
  // confirmed.
  if (bcPanel && bcCtrlr) bcCtrlr->sendParamsToUI(false);
  if (khPanel && khCtrlr) {
    khCtrlr->sendParamsToUI(false);
    khCtrlr->readDBRecordsInTheList();
  }
  if (taPanel && textAdjustCtrlr) textAdjustCtrlr->sendParamsToUI(false);
  return kNoErr;
}

// Switches between a fixed order and the order of use. Leaving the fixed order moves the current
// kind, if there is one, to the top. Fixing it puts the items back in kind order on answer 0,
// changes nothing on answer 2, and otherwise keeps the order as it stands.
ASErr QUOX4Plugin::toggleMenuOrder() {
  if (g->menuOrderFixed_f) {
    if (!sAIUser->OKAlert(shellMessage(ShellMessage::UseOrderQuestion), true, nullptr)) return kNoErr;
    if (g->currentBCKind != -1)
      if (ASErr err = reorderBarcodeMenuItems(g->currentBCKind)) return err;
  } else {
    const ai_int32 answer = sAIUser->YesNoCancelAlert(shellMessage(ShellMessage::FixOrderQuestion));
    if (answer == 2) return kNoErr;
    if (answer == 0)
      if (ASErr err = resetBarcodeMenuOrder()) return err;
  }
  // Reached only when the titles were changed without error, so a failure leaves the flag and this
  // item's text as they were. Going from 0 to 1 selects text [0].
  g->menuOrderFixed_f = !g->menuOrderFixed_f;
  return sAIMenu->SetItemText(g->menuOrderItem, BarcodeMenuOrderOptItemStr[g->menuOrderFixed_f ? 0 : 1]);
}

ASErr QUOX4Plugin::UpdateMenuItem(AIMenuMessage* message) {
  if (!g) return kNoErr;
  // The host asks after each item that wants updating in turn: the item asked after is
  // checked or cleared alone (the host asks some thirty times as a menu opens); a message
  // for none of these items updates them all.
  const AIMenuItemHandle asked = message ? message->menuItem : nullptr;
  if (asked) {
    if (asked == g->textAdjustItem) {
      sAIMenu->CheckItem(asked, isShown(textAdjustCtrlr));
      return kNoErr;
    }
    for (ai_int16 k = 0; k < kBarcodeKindCount; ++k)
      if (asked == g->kindItems[g->menuOrder[k]]) {
        // The current kind alone is not enough: it keeps its value while its panel is hidden.
        sAIMenu->CheckItem(asked, k == g->currentBCKind && isShown(bcCtrlr));
        return kNoErr;
      }
    for (ai_int16 m = 0; m < kKumihanModeCount; ++m)
      if (asked == g->khModeItems[m]) {
        sAIMenu->CheckItem(asked, m == g->currentKHMode && isShown(khCtrlr));
        return kNoErr;
      }
  }
  const bool bcShown = isShown(bcCtrlr), khShown = isShown(khCtrlr);
  for (ai_int16 k = 0; k < kBarcodeKindCount; ++k)
    sAIMenu->CheckItem(g->kindItems[g->menuOrder[k]], bcShown && k == g->currentBCKind);
  for (ai_int16 m = 0; m < kKumihanModeCount; ++m) sAIMenu->CheckItem(g->khModeItems[m], khShown && m == g->currentKHMode);
  sAIMenu->CheckItem(g->textAdjustItem, isShown(textAdjustCtrlr));
  return kNoErr;
}
