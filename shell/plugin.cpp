// The plug-in object: suite table, entry, start-up, notifications, shut-down.
#include "shell/plugin.h"

#include <new>
#include <utility>

#include "foundation/ocr_font.h"
#include "foundation/preset_file.h"
#include "host/sdk/AIDocument.h"
#include "host/sdk/AIDrawArt.h"
#include "host/sdk/AIFolders.h"
#include "host/sdk/AIMenu.h"
#include "host/sdk/AINotifier.h"
#include "host/sdk/AIPanel.h"
#include "host/sdk/AIPreference.h"
#include "host/sdk/AIRuntime.h"
#include "host/sdk/AIURL.h"
#include "host/sdk/AIUser.h"
#include "shell/error_report.h"
#include "shell/menus.h"
#include "shell/quox_globals.h"
#include "shell/ui_utils.h"

// Carries the plug-in from the host's entry call to shut-down. Start-up makes the global block g,
// the menus, the notifiers and the preference block in that order, and puts the rest off until the
// first use, which is why handlers test g->firstUseDone_f. Afterwards the notifiers drive the page
// updates; a barcode page may be marked and then refreshed once when the delivery ends. Shut-down
// first raises a flag that silences notifications, then removes controllers before panels and the
// global block after both.
QUOX4Plugin* gPlugin = nullptr;

namespace {

// Lets a typed suite pointer be filled through the untyped address that the suite table holds.
template <class T>
const void** slot(const T*& suite) {
  return reinterpret_cast<const void**>(&suite);
}

constexpr const char* kNotifierName = "ZoLM_QUOX4_Plugin";
constexpr ASErr kNoDocument = MakeFourCC("DOC?");

// The warnings whose don't-show-again choice lasts until the next start.
constexpr const char* kDontShowKeys[] = {
    "_ZoLM_BCQUOX6_PixelPerfectStatusWarning_", "_ZoLM_BCQUOX6_BeforeBatchProcessWarning_",
    "_ZoLM_BCQUOX6_TextAdjustNotAssignedWarning_", "_ZoLM_BCQUOX6_UsedUninstalledFontsWarning_",
    "_ZoLM_BCQUOX6_QRLogoGuideWarning_"};

}  // namespace

// Answers false while there is no plug-in object or no preference block, as before start-up and
// after shut-down.
bool oldOriginWithBearerbarPreference() {
  return gPlugin && gPlugin->prefsData && gPlugin->prefsData->oldOriginWithBearerbar_f != 0;
}

namespace {

Plugin* AllocatePlugin(SPPluginRef pluginRef) {
  auto* plugin = new (std::nothrow) QUOX4Plugin(pluginRef);
  if (plugin) plugin->SetPluginName("QUOX4");
  return plugin;
}

// Nothing to restore: the object keeps its virtual operations across a reload.
void FixupReload(Plugin*) {}

// No exception leaves a host callback: whatever escapes becomes 'EPN '.
template <class F>
ASErr guarded(F&& work) {
  try {
    return work();
  } catch (...) {
    return kPluginFailureErr;
  }
}

// Also given to the preset store as its alert function; it does nothing while the user suite is
// not acquired.
void messageAlert(const char* text) {
  if (sAIUser) sAIUser->MessageAlert(text);
}

}  // namespace

// Rows above the marker have a pointer to fill; those below it have none. The marker and the last
// row both have a null name, so the second field is what tells them apart.
const ImportSuite gImportSuites[] = {
    {kAIMenuSuite, kAIMenuSuiteVersion, slot(sAIMenu)},
    {kAICommandManagerSuite, kAICommandManagerSuiteVersion, slot(sAICommandManager)},
    {kAINotifierSuite, kAINotifierSuiteVersion, slot(sAINotifier)},
    {kAIPanelSuite, kAIPanelSuiteVersion, slot(sAIPanel)},
    {kAIPanelFlyoutMenuSuite, kAIPanelFlyoutMenuSuiteVersion, slot(sAIPanelFlyoutMenu)},
    {kAIPreferenceSuite, kAIPreferenceSuiteVersion, slot(sAIPreference)},
    {kAIUserSuite, kAIUserSuiteVersion, slot(sAIUser)},
    {kAIRuntimeSuite, kAIRuntimeSuiteVersion, slot(sAIRuntime)},
    {kAIFoldersSuite, kAIFoldersSuiteVersion, slot(sAIFolders)},
    {kAIURLSuite, kAIURLSuiteVersion, slot(sAIURL)},
    {"AI Document Suite", 1021, slot(sAIDocument)},
    {"AI Document List Suite", 1011, slot(sAIDocumentList)},
    {"AI Undo Suite", 1012, slot(sAIUndo)},
    {"SP Blocks Suite", 2, slot(sSPBlocks)},
    {kAIDrawArtSuite, kAIDrawArtSuiteVersion, slot(sAIDrawArt)},
    {nullptr, kOptionalSuitesMarker, nullptr},
    {"AI Paint Style Suite", 1010, nullptr},
    {"AI Swatch Libraries Suite", 1008, nullptr},
    {"AI File Format Suite", 1016, nullptr},
    {"AI Expand Suite", 1004, nullptr},
    {nullptr, 0, nullptr},
};

ASErr PluginMain(const char* caller, const char* selector, void* message) {
  static const PluginHooks hooks{AllocatePlugin, FixupReload, gImportSuites};
  return PluginMainWithHooks(hooks, caller, selector, message);
}

void reportNotAvailable(const char* what) {
  std::string text = std::string("「") + what + "」はこのバージョンではまだ使用できません。\n［QUOX6］";
  messageAlert(text.c_str());
}

QUOX4Plugin::QUOX4Plugin(SPPluginRef pluginRef) : Plugin(pluginRef) {}

QUOX4Plugin::~QUOX4Plugin() {
  // Compared first, so that destroying another object does not drop the pointer to the current
  // one.
  if (gPlugin == this) gPlugin = nullptr;
}

ASErr QUOX4Plugin::SetGlobal(Plugin* plugin) {
  gPlugin = static_cast<QUOX4Plugin*>(plugin);
  return kNoErr;
}

ASErr QUOX4Plugin::PostStartupPlugin() { return kNoErr; }

ASErr QUOX4Plugin::registerNotifiers() {
  // Pairs an event type with the member that receives its handle; notify tells events apart by
  // these handles alone.
  struct Row {
    const char* type;
    AINotifierHandle* handle;
  } rows[] = {{kAIApplicationShutdownNotifier, &appShutdownNotifier},
              {kAIArtSelectionChangedNotifier, &artSelectionNotifier},
              {kAIDocumentOpenedNotifier, &docOpenedNotifier},
              {kAIDocumentChangedNotifier, &docChangedNotifier},
              {kAIDocumentRulerUnitChangedNotifier, &rulerUnitsNotifier},
              {kAIDocumentColorModelChangedNotifier, &colorModelNotifier},
              {kAIFontListChangedNotifier, &fontListNotifier}};
  for (const Row& r : rows)
    if (ASErr err = sAINotifier->AddNotifier(GetPluginRef(), kNotifierName, r.type, r.handle)) return err;
  return kNoErr;
}

ASErr QUOX4Plugin::StartupPlugin(SPInterfaceMessage* message) {
  ASErr err = guarded([&] { return startup(message); });
  if (!err) return kNoErr;
  // A failed start-up leaves nothing allocated behind; the host withdraws menus and notifiers.
  if (prefsData) sSPBlocks->FreeBlock(prefsData);
  prefsData = nullptr;
  // g is tested because start-up may have failed before initGlobals made it.
  if (g) releaseGlobals();
  return kPluginFailureErr;
}

// Each step runs only if those before it succeeded. initGlobals must precede addMenu, which stores
// the item handles in g.
ASErr QUOX4Plugin::startup(SPInterfaceMessage* message) {
  ASErr err = Plugin::StartupPlugin(message);
  if (!err) quox::setPresetAlertProc(messageAlert);  // the preset store speaks through the host's alerts
  if (!err) err = initGlobals();
  if (!err) err = addMenu(GetPluginRef());
  if (!err) {
    // Puts off the rest of the set-up: a menu choice or an opened document calls runFirstUse while
    // this is 0.
    g->firstUseDone_f = 0;
    err = registerNotifiers();
  }
  if (!err) {
    void* block = nullptr;
    err = sSPBlocks->AllocateBlock(sizeof(QUOXPrefsData), "QUOXPrefsData", &block);
    // The host's block is raw memory, so the object is constructed in place; shut-down calls its
    // destructor by hand before freeing the block.
    if (!err) prefsData = new (block) QUOXPrefsData{};  // zeroed until the first use reads it
  }
  return err;
}

// Returns the status of asking for the current document. With report set, failures other than a
// missing document are shown here; the missing one is left to the caller.
ASErr QUOX4Plugin::checkAIDocument(bool report) {
  ai::AppContext context(GetPluginRef());
  AIDocumentHandle document = nullptr;
  ASErr err = sAIDocument->GetDocument(&document);
  if (err && err != kNoDocument && report) zlm::report_error(err);
  return err;
}

ASErr QUOX4Plugin::readRulerUnits() {
  int16_t units = 3;
  if (sAIDocument->GetDocumentRulerUnits(&units)) units = 3;
  g->rulerUnits = units;
  return kNoErr;
}

// A shown merge page is refreshed at once, while a shown barcode page is only marked for
// NotificationsDelivered.
void QUOX4Plugin::updatePanels() {
  if (!g || g->mergeBusy_f) return;
  if (khPanel && khCtrlr) {
    if (panelShown(khPanel)) khCtrlr->sendParamsToUI(false);
    else hidePanel(khPanel);
  }
  if (bcPanel && bcCtrlr) {
    // A document change is mostly followed, in the same delivery, by a selection change
    // that reads the barcode's tags and shows the page again: the page is shown once,
    // then or when the delivery ends.
    if (panelShown(bcPanel)) bcCtrlr->paramsResetPending = true;
    else hidePanel(bcPanel);
  }
}

ASErr QUOX4Plugin::NotificationsDelivered() {
  if (shuttingDown_ || !g) return kNoErr;
  return guarded([&] {
    // exchange clears the mark as it reads it, before the page is refreshed, so one mark gives one
    // refresh.
    if (!bcCtrlr || !std::exchange(bcCtrlr->paramsResetPending, false)) return kNoErr;
    return bcCtrlr->sendParamsToUI(false);
  });
}

// A failed query counts as hidden, like a null panel.
bool QUOX4Plugin::panelShown(AIPanelRef panel) const {
  AIBoolean shown = 0;
  return panel && !sAIPanel->IsShown(panel, shown) && shown;
}

void QUOX4Plugin::hidePanel(AIPanelRef panel) {
  if (!panelShown(panel)) return;
  sAIPanel->Show(panel, true);
  sAIPanel->Show(panel, false);
}

ASErr QUOX4Plugin::Notify(AINotifierMessage* message) {
  // Nothing reacts once shut-down has begun, nor without the global block.
  if (shuttingDown_ || !g || !message) return kNoErr;
  return guarded([&] { return notify(message); });
}

ASErr QUOX4Plugin::notify(AINotifierMessage* message) {
  const AINotifierHandle n = message->notifier;
  ASErr err = kNoErr;
  if (n == rulerUnitsNotifier || n == docChangedNotifier) {
    err = checkAIDocument(false);
    if (!err) {
      readRulerUnits();
      updatePanels();
    }
  } else if (n == docOpenedNotifier) {
    err = notifyDocumentOpened();
  } else if (n == colorModelNotifier) {
    err = checkAIDocument(false);
    if (!err) updatePanels();
  } else if (n == artSelectionNotifier) {
    err = notifyArtSelection();
  } else if (n == fontListNotifier) {
    err = notifyFontList();
  }
  // Having no document is an ordinary state for these events and counts as success; other errors
  // go out as the one plug-in failure code.
  return err == kNoErr || err == kNoDocument ? kNoErr : kPluginFailureErr;
}

ASErr QUOX4Plugin::notifyDocumentOpened() {
  readRulerUnits();
  updatePanels();
  if (g->firstUseDone_f) return kNoErr;
  return runFirstUse();
}

// Passes the new selection to the pages. A missing document does not end it, so shown pages are
// still updated then; the first page that fails ends the round.
ASErr QUOX4Plugin::notifyArtSelection() {
  if (!g->firstUseDone_f) return kNoErr;
  ASErr err = checkAIDocument(false);
  if (err && err != kNoDocument) return err;
  if (bcCtrlr && panelShown(bcPanel))
    if (ASErr e = bcCtrlr->UpdateLiveBCUIItems(bcCtrlr->paramsResetPending)) return e;
  if (khCtrlr && panelShown(khPanel)) {
    if (ASErr e = khCtrlr->SendAssignInfo(false)) return e;
    if (g->currentKHMode == quox::merge_mode::kSerial || g->currentKHMode == quox::merge_mode::kRecords)
      if (ASErr e = khCtrlr->UpdateLiveKHGuide()) return e;
  }
  // Unlike the two pages above, this one is told even while its panel is hidden.
  if (textAdjustCtrlr) return textAdjustCtrlr->SendAssignInfo(false);
  return kNoErr;
}

ASErr QUOX4Plugin::notifyFontList() {
  // Dropped first, whether or not a page is open, so that a page built below does not start from
  // the old choices.
  quox::forgetFontChoices();
  if (!g->firstUseDone_f || !bcPanel || !bcCtrlr) return kNoErr;
  const ai_int16 kind = g->currentBCKind;
  if (panelShown(bcPanel)) {
    hidePanel(bcPanel);
    DestoryBarcodeCtrlr(kind);
    bcCtrlr = CreateBarcodeCtrlr(kind);
    return bcCtrlr ? bcCtrlr->UpdateLiveBCUIItems(true) : kNoErr;
  }
  // Hidden: the next opening makes a fresh page with the new font list.
  sAIPanel->Show(bcPanel, true);
  sAIPanel->Show(bcPanel, false);
  DestoryBarcodeCtrlr(kind);
  return kNoErr;
}

ASErr QUOX4Plugin::resetDontShowKey() {
  for (const char* key : kDontShowKeys) {
    AIBoolean muted = 0;
    // Writes only where the choice is set, so a key that was never stored is not created.
    if (!sAIPreference->GetBooleanPreference(kDontShowWarningAgainPrefix, key, muted) && muted)
      sAIPreference->PutBooleanPreference(kDontShowWarningAgainPrefix, key, false);
  }
  return kNoErr;
}

void QUOX4Plugin::destroyPanels() {
  // The rows point at the members themselves, so these can be nulled after destruction and a
  // second call finds nothing to do.
  struct Row {
    AIPanelRef* panel;
    AIPanelFlyoutMenuRef* flyout;
    const char* prefix;
  } rows[] = {{&bcPanel, &bcFlyout, kBarcodePanelPrefix},
              {&khPanel, &khFlyout, kKumihanPanelPrefix},
              {&helpPanels[0], &helpFlyouts[0], kBCHelpPanelPrefix},
              {&helpPanels[1], &helpFlyouts[1], kKHHelpPanelPrefix},
              {&taPanel, &taFlyout, kTextAdjustPanelPrefix}};
  for (const Row& r : rows) {
    if (!*r.panel) continue;
    // Read while the panel still exists; startupAIPanel looks for the place under the same prefix
    // and key.
    const AIPoint where = cZLMUIUtils::getLocationOfPanel(*r.panel, nullptr);
    sAIPreference->PutPointPreference(r.prefix, "Location", where);
    hidePanel(*r.panel);
    if (*r.flyout) sAIPanelFlyoutMenu->Destroy(*r.flyout);
    *r.flyout = nullptr;
    sAIPanel->Destroy(*r.panel);
    *r.panel = nullptr;
  }
}

ASErr QUOX4Plugin::ShutdownPlugin(SPInterfaceMessage* message) {
  // Set before the steps below, so that events delivered during them are dropped by Notify and
  // NotificationsDelivered.
  shuttingDown_ = true;
  if (prefsData) {
    prefsData->~QUOXPrefsData();
    sSPBlocks->FreeBlock(prefsData);
  }
  // Nulled before the pages are deleted, because oldOriginWithBearerbarPreference tests this
  // pointer before reading through it.
  prefsData = nullptr;
  for (int i = 0; i < 2; ++i) {
    if (!helpCtrlrs[i]) continue;
    helpCtrlrs[i]->showPanel(false);
    delete helpCtrlrs[i];
    helpCtrlrs[i] = nullptr;
  }
  // The controllers go while their panels still exist and before releaseGlobals, as this call
  // reads g and clears a slot in it.
  if (bcCtrlr && g) DestoryBarcodeCtrlr(g->currentBCKind);
  if (khCtrlr && g) DestoryKumihanCtrlr(g->currentKHMode);
  releaseFirstUse();
  destroyPanels();
  resetDontShowKey();
  releaseGlobals();
  quox::setPresetAlertProc(nullptr);
  return Plugin::ShutdownPlugin(message);
}
