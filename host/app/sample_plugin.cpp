// The built-in sample plug-in.
#include "host/app/sample_plugin.h"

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
#include "host/sdk/Plugin.h"
#include "host/sdk/UIWidgets.h"

#include <memory>
#include <stdexcept>

namespace quox::host::sample {

namespace {

constexpr const char* kPrefix = "SamplePlugin_Prefs";
constexpr const char* kPanelId = "__Sample_Panel_Prefix__";

ASErr gFailStartup = kNoErr;

const ImportSuite gImportSuites[] = {
    {kAIMenuSuite, kAIMenuSuiteVersion, reinterpret_cast<const void**>(&sAIMenu)},
    {kAINotifierSuite, kAINotifierSuiteVersion, reinterpret_cast<const void**>(&sAINotifier)},
    {kAIPanelSuite, kAIPanelSuiteVersion, reinterpret_cast<const void**>(&sAIPanel)},
    {kAIPanelFlyoutMenuSuite, kAIPanelFlyoutMenuSuiteVersion, reinterpret_cast<const void**>(&sAIPanelFlyoutMenu)},
    {kAIPreferenceSuite, kAIPreferenceSuiteVersion, reinterpret_cast<const void**>(&sAIPreference)},
    {kAIUserSuite, kAIUserSuiteVersion, reinterpret_cast<const void**>(&sAIUser)},
    {kAIRuntimeSuite, kAIRuntimeSuiteVersion, reinterpret_cast<const void**>(&sAIRuntime)},
    {kAIFoldersSuite, kAIFoldersSuiteVersion, reinterpret_cast<const void**>(&sAIFolders)},
    {kAIURLSuite, kAIURLSuiteVersion, reinterpret_cast<const void**>(&sAIURL)},
    {"SP Blocks Suite", 2, reinterpret_cast<const void**>(&sSPBlocks)},
    {kAIDrawArtSuite, kAIDrawArtSuiteVersion, reinterpret_cast<const void**>(&sAIDrawArt)},
    {nullptr, kOptionalSuitesMarker, nullptr},
    {"AI Expand Suite", 1004, nullptr},
    {nullptr, 0, nullptr},
};

void note(std::string s) { log().push_back(std::move(s)); }

// The page shown in the sample panel.
struct Page {
  std::unique_ptr<ui::View> view;
  ui::TextField* data = nullptr;
  ui::Label* echo = nullptr;
  ui::TextField* scale = nullptr;
  ui::Stepper* scaleStepper = nullptr;
  ui::Button* live = nullptr;
  ui::PopUpButton* align = nullptr;
  ui::PopUpButton* unit = nullptr;
  ui::Button* create = nullptr;
  ui::TableView* presets = nullptr;
  std::vector<std::string> presetNames{"A", "B", "C"};
  int created = 0;

  void showScale(double v) {
    scale->setStringValue(std::to_string(static_cast<long>(v)));
    scaleStepper->setDoubleValue(v);
  }
  void build();
};

void Page::build() {
  view = std::make_unique<ui::View>(ui::Rect{0, 0, 240, 200});
  data = view->add<ui::TextField>();
  data->setIdentifier("data");
  echo = view->add<ui::Label>();
  echo->setIdentifier("echo");
  data->setAction([this](ui::Control* c) {
    echo->setStringValue(c->stringValue());
    create->setEnabled(!c->stringValue().empty());
    note("data:" + c->stringValue());
  });
  scale = view->add<ui::TextField>();
  scale->setIdentifier("scale");
  scaleStepper = view->add<ui::Stepper>();
  scaleStepper->setIdentifier("scaleStepper");
  scaleStepper->setMinValue(10);
  scaleStepper->setMaxValue(200);
  scaleStepper->setIncrement(10);
  auto setScale = [this](ui::Control* c) {
    double v = c->doubleValue();
    v = v < 10 ? 10 : v > 200 ? 200 : v;  // clamped and shown back
    showScale(v);
    note("scale:" + std::to_string(static_cast<long>(v)));
  };
  scale->setAction(setScale);
  scaleStepper->setAction(setScale);
  showScale(100);
  live = view->add<ui::Button>(ui::ButtonKind::CheckBox, "live");
  live->setIdentifier("live");
  live->setState(1);
  live->setAction([](ui::Control* c) { note("live:" + c->stringValue()); });
  align = view->add<ui::PopUpButton>();
  align->setIdentifier("align");
  align->addItems({"左", "中央", "右"});
  align->selectItemAtIndex(0);
  align->setAction([this](ui::Control*) { note("align:" + align->titleOfSelectedItem()); });
  // Grouped items, one of them not available, as a person meets them in menus.
  unit = view->add<ui::PopUpButton>();
  unit->setIdentifier("unit");
  unit->addItem("ミリ");
  unit->addSeparatorItem();
  unit->addItems({"ポイント", "インチ"});
  unit->setItemEnabled(3, false);
  unit->selectItemAtIndex(0);
  unit->setAction([this](ui::Control*) { note("unit:" + unit->titleOfSelectedItem()); });
  create = view->add<ui::Button>(ui::ButtonKind::Push, "作成");
  create->setIdentifier("create");
  create->setEnabled(false);
  create->setAction([this](ui::Control*) {
    ++created;
    std::string text = "作成: " + data->stringValue();
    sAIUser->MessageAlert(text.c_str());
    note("create:" + data->stringValue());
  });
  presets = view->add<ui::TableView>();
  presets->setIdentifier("presets");
  presets->addColumn("name", "名前");
  presets->numberOfRows = [this] { return static_cast<long>(presetNames.size()); };
  presets->cellText = [this](long row, const std::string&) { return presetNames[static_cast<size_t>(row)]; };
  presets->validateDrop = [this](const std::vector<long>& rows, long drop) {
    return rows.size() == 1 && drop != rows[0] && drop != rows[0] + 1 && drop <= static_cast<long>(presetNames.size());
  };
  presets->acceptDrop = [this](const std::vector<long>& rows, long drop) {
    std::string moved = presetNames[static_cast<size_t>(rows[0])];
    presetNames.erase(presetNames.begin() + rows[0]);
    if (drop > rows[0]) --drop;
    presetNames.insert(presetNames.begin() + drop, moved);
    return true;
  };
  presets->doubleAction = [this](ui::Control*) { note("load:" + presetNames[static_cast<size_t>(presets->clickedRow())]); };
}

class SamplePlugin : public Plugin {
 public:
  using Plugin::Plugin;

  ASErr StartupPlugin(SPInterfaceMessage* message) override;
  ASErr PostStartupPlugin() override {
    note("post-startup");
    return kNoErr;
  }
  ASErr ShutdownPlugin(SPInterfaceMessage* message) override;
  ASErr Notify(AINotifierMessage* message) override {
    note(std::string("notify:") + message->type);
    return kNoErr;
  }
  ASErr GoMenuItem(AIMenuMessage* message) override;
  ASErr UpdateMenuItem(AIMenuMessage* message) override {
    AIBoolean shown = false;
    if (panel_) sAIPanel->IsShown(panel_, shown);
    if (message->menuItem == showItem_) sAIMenu->CheckItem(showItem_, shown);
    return kNoErr;
  }

 private:
  ASErr makePanel();
  ASErr askEverything();
  ASErr runDialog();
  static void flyoutProc(AIPanelRef panel, ai_uint32 id);

  void* block_ = nullptr;  // a named host block for the plug-in's life
  AIMenuItemHandle showItem_ = nullptr;
  AIPanelRef panel_ = nullptr;
  AIPanelFlyoutMenuRef flyout_ = nullptr;
  Page page_;
};

ASErr SamplePlugin::StartupPlugin(SPInterfaceMessage* message) {
  ASErr err = Plugin::StartupPlugin(message);
  note(err ? "startup-failed" : "startup");
  if (err) return err;
  if (gFailStartup) return gFailStartup;
  if ((err = sSPBlocks->AllocateBlock(256, "SampleGlobals", &block_))) return err;
  AIMenuGroup group = nullptr, sub = nullptr;
  AIMenuItemHandle parent = nullptr;
  if ((err = sAIMenu->AddMenuGroup("Sample_Plugins", 2, kWindowUtilsMenuGroup, &group))) return err;
  if ((err = sAIMenu->AddMenuItemZString(GetPluginRef(), "Sample_Gr", "Sample_Plugins", "サンプル", 0, &parent))) return err;
  if ((err = sAIMenu->AddMenuGroupAsSubMenu("Sample_Gr", 0, parent, &sub))) return err;
  const struct {
    const char* key;
    const char* title;
    ai_int32 options;
  } items[] = {{"Sample_ShowPanel", "サンプルパネル", kMenuItemWantsUpdateOption},
               {"Sample_Sep", "-", kMenuItemIsSeparator},
               {"Sample_Ask", "質問...", 0},
               {"Sample_Dialog", "ダイアログ...", 0},
               {"Sample_Count", "数える", 0},
               {"Sample_Throw", "例外", 0}};
  for (const auto& i : items) {
    AIMenuItemHandle h = nullptr;
    if ((err = sAIMenu->AddMenuItemZString(GetPluginRef(), i.key, "Sample_Gr", i.title, i.options, &h))) return err;
    if (i.options == kMenuItemWantsUpdateOption) showItem_ = h;
  }
  for (const char* type : {kAIApplicationShutdownNotifier, kAIArtSelectionChangedNotifier, kAIDocumentOpenedNotifier,
                           kAIDocumentChangedNotifier, kAIDocumentRulerUnitChangedNotifier,
                           kAIDocumentColorModelChangedNotifier, kAIFontListChangedNotifier}) {
    AINotifierHandle h = nullptr;
    if ((err = sAINotifier->AddNotifier(GetPluginRef(), "Sample", type, &h))) return err;
  }
  return kNoErr;
}

ASErr SamplePlugin::makePanel() {
  ASErr err = sAIPanelFlyoutMenu->Create(&flyout_);
  if (!err) err = sAIPanelFlyoutMenu->AppendItem(flyout_, 1, "初期設定");
  if (!err) err = sAIPanelFlyoutMenu->AppendSeparator(flyout_, 5);
  if (!err) err = sAIPanelFlyoutMenu->AppendItem(flyout_, 6, "このプラグインについて...");
  if (!err) err = sAIPanel->Create(GetPluginRef(), kPanelId, "サンプル", 1, AISize{100, 2}, false, flyout_, this, &panel_);
  if (err) return err;
  sAIPanel->SetFlyoutMenuProc(panel_, flyoutProc);
  page_.build();
  ui::View* host = nullptr;
  sAIPanel->GetPlatformViewOfPanel(panel_, host);
  host->addSubview(page_.view.get());
  AIPoint where{100, 100};
  sAIPreference->GetPointPreference(kPanelId, "Location", where);
  return sAIPanel->Move(panel_, where);
}

void SamplePlugin::flyoutProc(AIPanelRef panel, ai_uint32 id) {
  void* data = nullptr;
  sAIPanel->GetUserData(panel, data);
  auto* self = static_cast<SamplePlugin*>(data);
  note("flyout:" + std::to_string(id));
  if (id == 1 && self) self->page_.showScale(100);
  if (id == 6) sAIUser->MessageAlert("サンプル 1.0");
}

ASErr SamplePlugin::askEverything() {
  bool ok = sAIUser->OKAlert("続けますか？", true, "_Sample_Warning_");
  bool yes = sAIUser->YesNoAlert("はい？");
  ai_int32 ync = sAIUser->YesNoCancelAlert("どれ？");
  std::string name;
  ASErr err = sAIUser->GetInputFromUser("サンプル", "名前を入力してください。", "名前：", "既定", 8, name);
  note("answers:" + std::to_string(ok) + "," + std::to_string(yes) + "," + std::to_string(ync) + "," +
       (err ? "cancel" : name));
  return err == kCanceledErr ? kNoErr : err;
}

ASErr SamplePlugin::runDialog() {
  ui::Window window({0, 0, 300, 120}, "サンプル: ダイアログ");
  auto* name = window.contentView()->add<ui::TextField>();
  name->setIdentifier("name");
  auto* ok = window.contentView()->add<ui::Button>(ui::ButtonKind::Push, "OK");
  ok->setIdentifier("ok");
  ok->setAction([&window](ui::Control*) { window.stopModal(ui::kModalResponseOK); });
  auto* cancel = window.contentView()->add<ui::Button>(ui::ButtonKind::Push, "キャンセル");
  cancel->setIdentifier("cancel");
  cancel->setAction([&window](ui::Control*) { window.stopModal(ui::kModalResponseCancel); });
  int result = window.runModal();
  window.close();
  note("dialog:" + std::to_string(result) + ":" + name->stringValue());
  return kNoErr;
}

ASErr SamplePlugin::GoMenuItem(AIMenuMessage* message) {
  std::string key;
  sAIMenu->GetItemKey(message->menuItem, key);
  note("menu:" + key);
  if (key == "Sample_ShowPanel") {
    if (!panel_) {
      if (ASErr err = makePanel()) return err;
    }
    AIBoolean shown = false;
    sAIPanel->IsShown(panel_, shown);
    return sAIPanel->Show(panel_, !shown);
  }
  if (key == "Sample_Ask") return askEverything();
  if (key == "Sample_Dialog") return runDialog();
  if (key == "Sample_Throw") throw std::runtime_error("sample");  // the host must survive this
  if (key == "Sample_Count") {
    ai_int32 count = 0;
    sAIPreference->GetIntegerPreference(kPrefix, "Count", count);
    return sAIPreference->PutIntegerPreference(kPrefix, "Count", count + 1);
  }
  return kNoErr;
}

ASErr SamplePlugin::ShutdownPlugin(SPInterfaceMessage* message) {
  note("shutdown");
  if (panel_) {
    AIPoint where;
    if (!sAIPanel->GetPosition(panel_, where)) sAIPreference->PutPointPreference(kPanelId, "Location", where);
    sAIPanel->Destroy(panel_);
    panel_ = nullptr;
  }
  if (flyout_) sAIPanelFlyoutMenu->Destroy(flyout_);
  flyout_ = nullptr;
  page_.view.reset();
  if (block_) sSPBlocks->FreeBlock(block_);
  block_ = nullptr;
  return Plugin::ShutdownPlugin(message);
}

Plugin* allocate(SPPluginRef ref) {
  auto* p = new SamplePlugin(ref);
  p->SetPluginName("Sample");
  return p;
}

void fixup(Plugin*) {}

ASErr pluginMain(const char* caller, const char* selector, void* message) {
  static const PluginHooks hooks{allocate, fixup, gImportSuites};
  return PluginMainWithHooks(hooks, caller, selector, message);
}

}  // namespace

PluginEntry entry() { return {"sample", pluginMain}; }

std::vector<std::string>& log() {
  static std::vector<std::string> entries;
  return entries;
}

void failStartupWith(ASErr status) { gFailStartup = status; }

}  // namespace quox::host::sample
