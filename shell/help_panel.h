// The help panels: HelpParams, HelpCtrlr and its view controller with the
// page view, navigation, printing, the batch view and opening pages in the browser.
#pragma once

#include <memory>
#include <string>

#include "host/sdk/AIAppTypes.h"
#include "host/sdk/AIFilePath.h"
#include "host/sdk/UIWidgets.h"
#include "shell/controllers.h"
#include "shell/help_tables.h"

// The contents position to show (-1: the index page).
struct HelpParams {
  ai_int32 titleIndex;
};

ASErr setupDefaultParms_Help(SPPluginRef plugin, HelpParams* record);

// The don't-show-again key of the warning before a help page opens in the browser.
inline constexpr const char* kHelpBrowserWarningKey = "_ZoLM_BCHKQUOX5_DisplayHelpOnBrowserWarning_";
// From this system version on the newer page view is shown.
inline constexpr ai_int32 kNewerWebViewSystemVersion = 1100;

class HelpCtrlr;

class BarcodeQUOX5_HelpViewController {
 public:
  BarcodeQUOX5_HelpViewController() = default;
  ~BarcodeQUOX5_HelpViewController();
  BarcodeQUOX5_HelpViewController(const BarcodeQUOX5_HelpViewController&) = delete;
  BarcodeQUOX5_HelpViewController& operator=(const BarcodeQUOX5_HelpViewController&) = delete;

  // The root view; the first call builds the controls and wakes them.
  ui::View* view();
  // The page view shown for this system version.
  ui::WebView* visibleWebView() const;

  void sendParameters();
  // Shows a contents position in the panel, or opens it in the browser.
  void displayContentsAtIndex(int position, bool onBrowser);
  // Joins the pages of the batch-view table into one page, shows it and writes
  // it into the user settings folder; a failed write is reported.
  void createBatchViewHtmlFile();
  // Creates or replaces the file with the buffer; false when it cannot be written.
  static bool writeBatchViewHtml(const std::string& buffer, const std::string& filePath);
  void killFocus();
  void appearanceChanged(const std::string& notification);
  void viewWillAppear();
  void viewWillDisappear();

  void indexPageAction();
  void goBackAction();
  void goForwardAction();
  void printPageAction();
  void batchViewAction();

  HelpCtrlr* fHelp = nullptr;
  AIPanelRef thePanel = nullptr;
  ui::Button *indexPage = nullptr, *goBack = nullptr, *goForward = nullptr, *printPage = nullptr,
             *batchView = nullptr;
  ui::WebView* wkWebView = nullptr;  // the newer page view
  ui::WebView* webView = nullptr;    // the older page view
  HelpTables tables{};
  bool hasLightCGColor1 = false;
  ui::Color lightCGColor1;

 private:
  void loadView();
  void awakeFromNib();
  void loadFinished(ui::WebView& web);
  // The page file of a page index in the help folder beside the plug-in; false
  // when the path cannot be made or (after the installation alert) the file is missing.
  bool locatePage(int page, ai::FilePath& path, bool& pathFailed) const;
  bool displayOnBrowserWarning();
  bool launchBrowserAndOpenURL(const std::string& url);

  std::unique_ptr<ui::View> root_;
  long appearanceToken_ = 0;
};

class HelpCtrlr : public QUOX4PanelCtrlr {
 public:
  // Publishes its HelpParams through out and makes the help panel when the plug-in has none.
  HelpCtrlr(void** out, ai_int16 helpIndex);
  ~HelpCtrlr() override;

  void set_titleIndex(int position);
  ASErr sendParamsToUI(bool force = false) override;
  void startupPanel();

  ai_int16 helpIndex = 0;
  HelpParams* helpParams = nullptr;
  ai_int32 osVersion = 0;

  BarcodeQUOX5_HelpViewController* page() const { return page_.get(); }

 private:
  static void flyoutProc(AIPanelRef panel, ai_uint32 itemId);
  void** out_ = nullptr;
  std::unique_ptr<BarcodeQUOX5_HelpViewController> page_;
};
