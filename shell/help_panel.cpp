// The help panels: controller, page view, navigation, printing, the batch view
// and opening pages in the browser; the plug-in's ShowBCHelpPanel / ShowKHHelpPanel.
#include "shell/help_panel.h"

#include <fstream>
#include <new>
#include <sstream>

#include "foundation/global_fields.h"
#include "host/io/safe_write.h"
#include "host/sdk/AIDocument.h"
#include "host/sdk/AIFolders.h"
#include "host/sdk/AIPanel.h"
#include "host/sdk/AIPreference.h"
#include "host/sdk/AIRuntime.h"
#include "host/sdk/AIURL.h"
#include "host/sdk/AIUser.h"
#include "shell/error_report.h"
#include "shell/plugin.h"
#include "shell/shell_messages.h"
#include "shell/ui_utils.h"

using quox::shellMessage;
using quox::ShellMessage;

namespace {

// Second choice of launchBrowserAndOpenURL, used after the default browser has refused the URL.
constexpr const char* kFallbackBrowser = "/Applications/Safari.app";
// Reported by createBatchViewHtmlFile both for an empty settings folder and for a failed write.
constexpr ASErr kFileCreateErr = MakeFourCC("fCrt");
const ui::Color kDarkBackground{0.3, 0.3, 0.3, 1};

// Buttons share one row at y 8 and are 64 wide, so x positions 8, 80, 152 and 224 leave gaps of 8
// between them.
ui::Button* addButton(ui::View* parent, const char* id, const char* title, double x) {
  auto* b = parent->add<ui::Button>(ui::ButtonKind::Push, title);
  b->setFrame({x, 8, 64, 24});
  b->setIdentifier(id);
  return b;
}

// Appends to out instead of replacing it, which is how createBatchViewHtmlFile joins its pages in
// one buffer. An empty file counts as read and adds nothing; false means the file did not open or
// the stream broke while reading.
bool readFileBytes(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream ss;
  ss << in.rdbuf();
  out += ss.str();
  return !in.bad();
}

}  // namespace

// The -1 makes helpPageOfPosition answer page 0, so a panel that was given no position opens on
// the index page. A null record is accepted.
ASErr setupDefaultParms_Help(SPPluginRef, HelpParams* record) {
  if (record) record->titleIndex = -1;
  return kNoErr;
}

// ---- view controller ------------------------------------------------------------

BarcodeQUOX5_HelpViewController::~BarcodeQUOX5_HelpViewController() { viewWillDisappear(); }

// fHelp must be set before the first call, because awakeFromNib takes the panel, the help index
// and the system version from it and is not run again. The controls have to exist by then, so
// loadView goes first.
ui::View* BarcodeQUOX5_HelpViewController::view() {
  if (!root_) {
    loadView();
    awakeFromNib();
  }
  return root_.get();
}

// Both page views get the same frame under the button row; awakeFromNib then hides one of them.
// The actions capture this, so the controller must stay at its address while the controls live.
void BarcodeQUOX5_HelpViewController::loadView() {
  root_ = std::make_unique<ui::View>(ui::Rect{0, 0, 480, 600});
  indexPage = addButton(root_.get(), "indexPage", "目次", 8);
  goBack = addButton(root_.get(), "goBack", "戻る", 80);
  goForward = addButton(root_.get(), "goForward", "進む", 152);
  printPage = addButton(root_.get(), "printPage", "プリント", 224);
  batchView = addButton(root_.get(), "batchView", "", 408);
  wkWebView = root_->add<ui::WebView>();
  wkWebView->setIdentifier("wkWebView");
  webView = root_->add<ui::WebView>();
  webView->setIdentifier("webView");
  for (ui::WebView* web : {wkWebView, webView}) web->setFrame({0, 40, 480, 560});
  indexPage->setAction([this](ui::Control*) { indexPageAction(); });
  goBack->setAction([this](ui::Control*) { goBackAction(); });
  goForward->setAction([this](ui::Control*) { goForwardAction(); });
  printPage->setAction([this](ui::Control*) { printPageAction(); });
  batchView->setAction([this](ui::Control*) { batchViewAction(); });
}

// Without fHelp the page falls back to the barcode tables and the older page view. A system
// version of exactly 1100 already selects the newer one. Back and forward stay disabled until
// loadFinished learns from the page view whether there is history.
void BarcodeQUOX5_HelpViewController::awakeFromNib() {
  if (fHelp) thePanel = fHelp->panel;
  tables = helpTablesOf(fHelp ? fHelp->helpIndex : 0);
  const bool newer = fHelp && fHelp->osVersion >= kNewerWebViewSystemVersion;
  wkWebView->setHidden(!newer);
  webView->setHidden(newer);
  for (ui::WebView* web : {wkWebView, webView}) web->didFinishLoad = [this](ui::WebView& w) { loadFinished(w); };
  goBack->setEnabled(false);
  goForward->setEnabled(false);
  batchView->setTitle("ブラウザ");
}

// The hidden flag set in awakeFromNib is the only record of the choice, so navigation, printing
// and loading must all ask here. Before loadView has run the result is null.
ui::WebView* BarcodeQUOX5_HelpViewController::visibleWebView() const {
  return wkWebView && !wkWebView->isHidden() ? wkWebView : webView;
}

// Both views report here, so a load finishing in the hidden one must not change the buttons.
void BarcodeQUOX5_HelpViewController::loadFinished(ui::WebView& web) {
  if (&web != visibleWebView()) return;
  goBack->setEnabled(web.canGoBack());
  goForward->setEnabled(web.canGoForward());
}

// The position is read from the parameter record at the time of the call, so set_titleIndex has to
// come first. A missing controller or record gives -1, the index page.
void BarcodeQUOX5_HelpViewController::sendParameters() {
  const int position = fHelp && fHelp->helpParams ? fHelp->helpParams->titleIndex : -1;
  displayContentsAtIndex(position, false);
  killFocus();
}

// pathFailed tells the two kinds of false apart: it stays true while no path could be made, and is
// false when the path is good but the file is missing. For a plug-in at /X/Q.plugin, barcode page
// 0 becomes /X/QUOX6_Help/barcode_index.html.
bool BarcodeQUOX5_HelpViewController::locatePage(int page, ai::FilePath& path, bool& pathFailed) const {
  pathFailed = true;
  const char* name = helpPageName(tables, page);
  if (!name || !gPlugin) return false;
  ai::FilePath plugin;
  if (sAIFolders->GetPluginFile(gPlugin->GetPluginRef(), plugin) || plugin.IsEmpty()) return false;
  path = plugin.GetParent();
  path.AddComponent(kHelpFolderName).AddComponent(name).AddExtension(kHelpPageExtension);
  pathFailed = false;
  if (path.Exists()) return true;
  sAIUser->ErrorAlert(shellMessage(ShellMessage::HelpFileMissing));
  return false;
}

// A position past the end of the contents gives page -1 and leaves the panel as it is. A missing
// file has already been reported by locatePage, so the return needs no alert of its own.
void BarcodeQUOX5_HelpViewController::displayContentsAtIndex(int position, bool onBrowser) {
  const int16_t page = helpPageOfPosition(tables, position);
  if (page < 0) return;
  ai::FilePath path;
  bool pathFailed = false;
  if (!locatePage(page, path, pathFailed)) return;
  // Older hosts take the URL made from the path's text, newer ones the path's
  // file URL; both come to the same file URL here.
  const std::string url = path.GetAsURL(false);
  if (onBrowser) launchBrowserAndOpenURL(url);
  else visibleWebView()->loadURL(url);
}

// One page that cannot be located or read ends the whole run, so an incomplete batch is neither
// shown nor written.
void BarcodeQUOX5_HelpViewController::createBatchViewHtmlFile() {
  std::string buffer;
  ai::FilePath last;
  for (const int16_t* page = tables.batchViewIndex; page && *page >= 0; ++page) {
    bool pathFailed = false;
    if (!locatePage(*page, last, pathFailed)) return;
    if (!readFileBytes(last.GetFullPath(), buffer)) {
      sAIUser->ErrorAlert(shellMessage(ShellMessage::HelpFileMissing));
      return;
    }
  }
  // Still empty only if the table was null or had no entries before its end mark.
  if (last.IsEmpty()) return;
  // The joined text has no address of its own; the last page's URL serves as its base, so relative
  // links resolve in the help folder that holds the pages. The view is loaded before the write, so
  // a failed write still leaves the batch on screen.
  visibleWebView()->loadHTMLString(buffer, last.GetAsURL(false));
  const std::string& folder = quox::foundationGlobals().userSettingsPath;
  const int help = fHelp ? fHelp->helpIndex : 0;
  const std::string file = folder + BatchViewFileName[help] + "." + kHelpPageExtension;
  // Without a settings folder there is nowhere to write; say so rather than write beside the program.
  if (folder.empty() || !writeBatchViewHtml(buffer, file)) zlm::report_error(kFileCreateErr);
}

bool BarcodeQUOX5_HelpViewController::writeBatchViewHtml(const std::string& buffer, const std::string& filePath) {
  // The whole page replaces the old one or nothing does (a full disk keeps the old page).
  std::string message;
  // The message text is dropped; the caller reports kFileCreateErr on false.
  return quox::host::writeFileSafely(filePath, buffer, &message);
}

// Clearing the first responder takes keyboard focus away from the panel's controls. It does
// nothing without a panel or when the host gives no window.
void BarcodeQUOX5_HelpViewController::killFocus() {
  if (!thePanel) return;
  ui::Window* window = nullptr;
  if (sAIPanel->GetPlatformWindow(thePanel, window) == kNoErr && window) window->makeFirstResponder(nullptr);
}

// The token check keeps a second call from registering another observer. The direct call below
// applies the present appearance at once, without waiting for a change notice.
void BarcodeQUOX5_HelpViewController::viewWillAppear() {
  if (!appearanceToken_)
    appearanceToken_ = ui::NotificationCenter::shared().addObserver(
        ui::kAppearanceChangedNotification, [this](const std::string& name) { appearanceChanged(name); });
  appearanceChanged(ui::kAppearanceChangedNotification);
}

// Can be called repeatedly: HelpCtrlr's destructor calls it and the view controller's own
// destructor does so again. The observer captures this, so it must be removed before the object
// goes; token 0 means none is registered.
void BarcodeQUOX5_HelpViewController::viewWillDisappear() {
  if (appearanceToken_) ui::NotificationCenter::shared().removeObserver(appearanceToken_);
  appearanceToken_ = 0;
}

void BarcodeQUOX5_HelpViewController::appearanceChanged(const std::string& notification) {
  AIBoolean hostLight = 1;
  // The background is touched only when the host answers without error that its appearance is not
  // light.
  if (!root_ || !sAIRuntime || sAIRuntime->IsHostAppearanceLight(hostLight) || hostLight) return;
  if (notification != ui::kAppearanceChangedNotification) return;
  // The original colour is saved once, before the first change; saving it later could store the
  // dark colour as the one to restore.
  if (!hasLightCGColor1) {
    lightCGColor1 = root_->backgroundColor();
    hasLightCGColor1 = true;
  }
  root_->setBackgroundColor(cZLMUIUtils::isDarkMode() ? kDarkBackground : lightCGColor1);
}

// Position 0 maps to page 0 in both help tables.
void BarcodeQUOX5_HelpViewController::indexPageAction() {
  killFocus();
  displayContentsAtIndex(0, false);
}

void BarcodeQUOX5_HelpViewController::goBackAction() {
  killFocus();
  visibleWebView()->goBack();
}

void BarcodeQUOX5_HelpViewController::goForwardAction() {
  killFocus();
  visibleWebView()->goForward();
}

void BarcodeQUOX5_HelpViewController::printPageAction() {
  killFocus();
  // The print panel's job: the page goes to the host's printer (a PDF here).
  visibleWebView()->print();
}

// Option+Command is tested before Shift, so holding all three still builds the batch view.
void BarcodeQUOX5_HelpViewController::batchViewAction() {
  if (cZLMUIUtils::isOptionKeyPressed() && cZLMUIUtils::isCommandKeyPressed()) {
    createBatchViewHtmlFile();
    return;
  }
  // Shift sends the page now on show to the browser, and does nothing while no URL is loaded.
  if (cZLMUIUtils::isShiftKeyPressed()) {
    const std::string url = visibleWebView()->currentURL();
    if (!url.empty()) launchBrowserAndOpenURL(url);
    return;
  }
  // With no modifier the ready-made batch page opens: position 28 for the barcode help, 6 for the
  // other.
  displayContentsAtIndex(BatchViewIndex[fHelp && fHelp->helpIndex == 1 ? 1 : 0], true);
}

// The stored mute counts only if the preference was read without error; otherwise the user is
// asked. False means the alert was declined.
bool BarcodeQUOX5_HelpViewController::displayOnBrowserWarning() {
  AIBoolean muted = 0;
  if (!sAIPreference->GetBooleanPreference(kDontShowWarningAgainPrefix, kHelpBrowserWarningKey, muted) && muted)
    return true;
  return sAIUser->OKAlert(shellMessage(ShellMessage::HelpBrowserWarning), true, kHelpBrowserWarningKey) != 0;
}

// False means only that the user declined the warning. True does not promise an open page: it is
// also returned when no browser is available, and the result of the last attempt is not looked at.
bool BarcodeQUOX5_HelpViewController::launchBrowserAndOpenURL(const std::string& url) {
  if (!displayOnBrowserWarning()) return false;
  if (!sAIURL->IsBrowserAvailable()) return true;
  if (sAIURL->OpenInDefaultBrowser(url.c_str()) == kNoErr) return true;
  if (sAIURL->OpenURLWithApplication(url.c_str(), kFallbackBrowser) == kNoErr) return true;
  sAIURL->OpenURL(url.c_str());
  return true;
}

// ---- controller -----------------------------------------------------------------

HelpCtrlr::HelpCtrlr(void** out, ai_int16 index) : helpIndex(index == 1 ? 1 : 0), out_(out) {
  // If the block cannot be had, helpParams stays null; set_titleIndex and sendParameters allow for
  // that, and the panel then shows the index page.
  void* block = nullptr;
  if (sSPBlocks->AllocateBlock(sizeof(HelpParams), "HelpParams", &block) == kNoErr && block) {
    helpParams = new (block) HelpParams{};
    setupDefaultParms_Help(gPlugin ? gPlugin->GetPluginRef() : nullptr, helpParams);
  }
  if (out_) *out_ = helpParams;
  if (gPlugin) {
    // The panel belongs to the plug-in's slot, so a controller made later takes over the existing
    // one.
    if (!gPlugin->helpPanels[helpIndex])
      gPlugin->startupAIPanel(gPlugin->helpPanels[helpIndex], gPlugin->helpFlyouts[helpIndex], false, true,
                              QUOX5HelpPrefsPrefixName[helpIndex]);
    panel = gPlugin->helpPanels[helpIndex];
    flyout = gPlugin->helpFlyouts[helpIndex];
  }
  // Must come before view(), which picks the page view by osVersion; without an answer it stays 0
  // and the older view is used.
  if (sAIRuntime) sAIRuntime->GetSystemVersion(osVersion);
  page_ = std::make_unique<BarcodeQUOX5_HelpViewController>();
  page_->fHelp = this;
  viewCtrlr = page_.get();
  page_->view();
  startupPanel();
}

// The published pointer is cleared along with the block so that its holder is not left with freed
// memory. The root view is detached from the panel before page_, which owns it, is destroyed.
HelpCtrlr::~HelpCtrlr() {
  if (helpParams) sSPBlocks->FreeBlock(helpParams);
  helpParams = nullptr;
  if (out_) *out_ = nullptr;
  if (page_) {
    page_->viewWillDisappear();
    page_->view()->removeFromSuperview();
  }
  page_.reset();
  viewCtrlr = nullptr;
}

// Only stores the position; sendParamsToUI makes it visible.
void HelpCtrlr::set_titleIndex(int position) {
  if (helpParams) helpParams->titleIndex = position;
}

ASErr HelpCtrlr::sendParamsToUI(bool) {
  if (page_) page_->sendParameters();
  return kNoErr;
}

// The host passes just the panel, so the controller is found by comparing panels.
void HelpCtrlr::flyoutProc(AIPanelRef panel, ai_uint32 itemId) {
  if (!gPlugin || itemId != kFlyoutAbout) return;
  for (QUOX4PanelCtrlr* c : gPlugin->helpCtrlrs)
    if (c && c->panel == panel) {
      c->ShowAbout();
      return;
    }
}

void HelpCtrlr::startupPanel() {
  if (!panel || !page_) return;
  const std::string title = std::string(panelTitlePrefix[helpIndex]) + "ヘルプ";
  sAIPanel->SetTitle(panel, title.c_str());
  sAIPanel->SetFlyoutMenuProc(panel, flyoutProc);
  const AISize size = cZLMUIUtils::attachTheView(page_->view(), panel);
  sAIPanel->SetMinimumSize(panel, size);
  sAIPanel->SetPreferredSizes(panel, size);
  sAIPanel->SetConstrainedSizes(panel, size);
  // A 480 by 600 view could thus be enlarged to 2400 by 2400.
  sAIPanel->SetMaximumSize(panel, AISize{size.width * 5, size.height * 4});
  sAIPanel->SetSize(panel, size);
  sAIPanel->Show(panel, true);
  page_->viewWillAppear();
  cZLMUIUtils::recalculateKeyViewLoopOfThePanel(panel);
}

// ---- the plug-in's help commands --------------------------------------------------

namespace {

// ctrlr is a reference to the plug-in's slot, so the assignment below also stores the new
// controller. Its constructor shows the panel, which is why toggle has no effect on the first
// call.
ASErr showHelpPanel(QUOX4Plugin& plugin, int help, bool toggle, int position) {
  QUOX4PanelCtrlr*& ctrlr = plugin.helpCtrlrs[help];
  if (!ctrlr) {
    ctrlr = new (std::nothrow) HelpCtrlr(g ? &g->helpParams[help] : nullptr, static_cast<ai_int16>(help));
    if (!ctrlr) return kOutOfMemoryErr;
  } else {
    // A failed query counts as hidden, so the panel is shown. Toggling a visible panel off returns
    // early and leaves its position unchanged.
    bool shown = false;
    if (ctrlr->IsShownPanel(shown) == kNoErr && shown) {
      if (toggle) {
        ctrlr->showPanel(false);
        return kNoErr;
      }
    }
    ctrlr->showPanel(true);
  }
  auto* helpCtrlr = static_cast<HelpCtrlr*>(ctrlr);
  helpCtrlr->set_titleIndex(position);
  return helpCtrlr->sendParamsToUI();
}

}  // namespace

ASErr QUOX4Plugin::ShowBCHelpPanel(bool toggle, int position) { return showHelpPanel(*this, 0, toggle, position); }

ASErr QUOX4Plugin::ShowKHHelpPanel(bool toggle, int position) { return showHelpPanel(*this, 1, toggle, position); }
