// The plug-in object QUOX4Plugin: start-up, first use, notifications, menu
// commands, the tool panels and their page controllers, shut-down.
#pragma once

#include "host/sdk/Plugin.h"
#include "shell/controllers.h"
#include "shell/prefs_record.h"

class QUOX4Plugin : public Plugin {
 public:
  explicit QUOX4Plugin(SPPluginRef pluginRef);
  ~QUOX4Plugin() override;

  ASErr StartupPlugin(SPInterfaceMessage* message) override;
  ASErr PostStartupPlugin() override;
  ASErr ShutdownPlugin(SPInterfaceMessage* message) override;
  ASErr SetGlobal(Plugin* plugin) override;
  ASErr Notify(AINotifierMessage* message) override;
  ASErr NotificationsDelivered() override;
  ASErr GoMenuItem(AIMenuMessage* message) override;
  ASErr UpdateMenuItem(AIMenuMessage* message) override;

  // First use: settings folders, installation, work buffers, controllers, preferences.
  ASErr firstUseInit(SPPluginRef pluginRef);
  ASErr checkAndNewPresetFolder(SPPluginRef pluginRef);
  void updatePanels();
  // 0, 'DOC?' without a document; other failures shown when report is set.
  ASErr checkAIDocument(bool report);
  ASErr resetDontShowKey();

  // Panels and page controllers.
  ASErr startupAIPanel(AIPanelRef& panelOut, AIPanelFlyoutMenuRef& flyoutOut, bool withPresets, bool resizable,
                       const char* prefix);
  ASErr ShowBarcodePanel(ai_int16 kind, bool fromMenu);
  ASErr ShowTheBarcodePanel();
  ai_int16 checkSelectedBarcode();
  ASErr ShowKumihanPanel(ai_int16 mode, bool fromMenu);
  ASErr ShowTextAdjustPanel(bool show, QUOX4PanelCtrlr* requester);
  ASErr ShowBCHelpPanel(bool toggle, int position);
  ASErr ShowKHHelpPanel(bool toggle, int position);
  ASErr hideQUOX4Panels(bool& bc, bool& kh, bool& ta);
  ASErr showQUOX4Panels(bool bc, bool kh, bool ta);
  QUOX4PanelCtrlr* CreateBarcodeCtrlr(ai_int16 kind);
  void DestoryBarcodeCtrlr(ai_int16 kind);
  QUOX4PanelCtrlr* CreateKumihanCtrlr(ai_int16 mode);
  void DestoryKumihanCtrlr(ai_int16 mode);

  // The about window.
  ASErr ShowAboutWindow();

  QUOXPrefsData* prefsData = nullptr;
  AINotifierHandle artSelectionNotifier = nullptr;
  AIPanelRef bcPanel = nullptr;
  AIPanelFlyoutMenuRef bcFlyout = nullptr;
  AIPanelRef khPanel = nullptr;
  AIPanelFlyoutMenuRef khFlyout = nullptr;
  AIPanelRef helpPanels[2] = {};  // barcode help, data-merge help
  AIPanelFlyoutMenuRef helpFlyouts[2] = {};
  AIPanelRef taPanel = nullptr;
  AIPanelFlyoutMenuRef taFlyout = nullptr;
  QUOX4PanelCtrlr* bcCtrlr = nullptr;
  QUOX4PanelCtrlr* khCtrlr = nullptr;
  PresetCtrlr* presetCtrlr = nullptr;
  QUOX4PanelCtrlr* textAdjustCtrlr = nullptr;
  QUOX4PanelCtrlr* helpCtrlrs[2] = {};
  AINotifierHandle rulerUnitsNotifier = nullptr, fontListNotifier = nullptr, docOpenedNotifier = nullptr,
                   docChangedNotifier = nullptr, colorModelNotifier = nullptr, appShutdownNotifier = nullptr;

 private:
  ASErr startup(SPInterfaceMessage* message);
  ASErr notify(AINotifierMessage* message);
  ASErr goMenuItem(AIMenuMessage* message);
  ASErr registerNotifiers();
  ASErr runFirstUse();
  void releaseFirstUse();
  ASErr notifyDocumentOpened();
  ASErr notifyArtSelection();
  ASErr notifyFontList();
  ASErr readRulerUnits();
  ASErr dispatchBarcodeCommand(AIMenuItemHandle item, bool& handled);
  ASErr dispatchKumihanCommand(AIMenuItemHandle item, bool& handled);
  ASErr toggleMenuOrder();
  // A preferences dialog; on OK the file is written and the open panels refreshed.
  ASErr showPrefsDialog(bool barcode);
  void destroyPanels();
  bool panelShown(AIPanelRef panel) const;
  void hidePanel(AIPanelRef panel);

  ASErr lastReportedFirstUseErr_ = kNoErr;
  bool shuttingDown_ = false;
};

extern QUOX4Plugin* gPlugin;
extern const ImportSuite gImportSuites[];

// The plug-in's exported entry.
ASErr PluginMain(const char* caller, const char* selector, void* message);
// Installation check and work buffers of the first use.
ASErr checkInstall_and_allocBuffers(SPPluginRef pluginRef);
// The factory settings were found, or Shift+Option overrode the check.
bool checkValidInstallFlag();
// Tells the user that a function of this build is not there yet.
void reportNotAvailable(const char* what);
// The preference "old origin with bearer bars" of the preferences record (off before
// the first use reads it): the page and the data merge hand it to the layouts in
// their art work areas.
bool oldOriginWithBearerbarPreference();

inline constexpr const char* kBarcodePanelPrefix = "__ZoLM_BCQUOX6_v6_PrefsPrefix__";
inline constexpr const char* kKumihanPanelPrefix = "__ZoLM_KHQUOX6_v6_PrefsPrefix__";
inline constexpr const char* kTextAdjustPanelPrefix = "__ZoLM_TXQUOX5_v5_PrefsPrefix__";
inline constexpr const char* kBCHelpPanelPrefix = "__ZoLM_QUOX5BCHelp_v5_PrefsPrefix__";
inline constexpr const char* kKHHelpPanelPrefix = "__ZoLM_QUOX5KHHelp_v5_PrefsPrefix__";
inline constexpr ASErr kPluginFailureErr = MakeFourCC("EPN ");
inline constexpr ASErr kInstallInvalidErr = MakeFourCC("InvI");
