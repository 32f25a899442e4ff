// The host starts, drives and stops a plug-in through the framework.
#include "host/sdk/AIMenu.h"
#include "host/sdk/AINotifier.h"
#include "host/sdk/AIPanel.h"
#include "host/sdk/AIUser.h"
#include "host/sdk/Plugin.h"
#include "host_fixture.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace quox::host::testing {
namespace {

// A plug-in of the test's own, linked in beside the sample: one required and
// one optional suite that this host does not have.
const void* gExpandSuite = reinterpret_cast<const void*>(1);
const ImportSuite gMiniSuites[] = {
    {kAIMenuSuite, kAIMenuSuiteVersion, reinterpret_cast<const void**>(&sAIMenu)},
    {nullptr, kOptionalSuitesMarker, nullptr},
    {"AI Expand Suite", 1004, &gExpandSuite},
    {nullptr, 0, nullptr},
};
std::vector<std::string> gMiniLog;

class MiniPlugin : public Plugin {
 public:
  using Plugin::Plugin;
  ASErr StartupPlugin(SPInterfaceMessage* m) override {
    ASErr err = Plugin::StartupPlugin(m);
    gMiniLog.push_back("startup " + std::string(GetPluginName()) + (gExpandSuite ? " expand" : " no-expand"));
    return err;
  }
  ASErr ShutdownPlugin(SPInterfaceMessage* m) override {
    gMiniLog.push_back("shutdown");
    return Plugin::ShutdownPlugin(m);
  }
};

ASErr miniMain(const char* caller, const char* selector, void* message) {
  static const PluginHooks hooks{[](SPPluginRef ref) -> Plugin* {
                                   auto* p = new MiniPlugin(ref);
                                   p->SetPluginName("Mini");
                                   return p;
                                 },
                                 nullptr, gMiniSuites};
  return PluginMainWithHooks(hooks, caller, selector, message);
}

using PluginLifecycle = HostTest;

TEST_F(PluginLifecycle, SendsMessagesInDesktopOrderAndAcquiresSuites) {
  ASSERT_EQ(loadSample(), kNoErr);
  EXPECT_TRUE(host_->pluginLoaded());
  EXPECT_NE(sAIMenu, nullptr);
  EXPECT_NE(sAIUser, nullptr);
  ASSERT_EQ(host_->chooseMenuItem("Sample_Count"), kNoErr);
  host_->postNotification(kAIFontListChangedNotifier);
  EXPECT_EQ(host_->deliverNotifications(), kNoErr);
  EXPECT_EQ(host_->shutdown(), kNoErr);
  std::vector<std::string> expected = {"startup", "post-startup", "menu:Sample_Count",
                                       std::string("notify:") + kAIFontListChangedNotifier,
                                       std::string("notify:") + kAIApplicationShutdownNotifier, "shutdown"};
  EXPECT_EQ(sample::log(), expected);
  EXPECT_EQ(sAIMenu, nullptr) << "suites are released at shut-down";
  EXPECT_FALSE(host_->pluginLoaded());
}

TEST_F(PluginLifecycle, ReportsAFailedStartupAndWithdrawsWhatThePluginRegistered) {
  sample::failStartupWith(MakeFourCC("EPN "));
  EXPECT_EQ(loadSample(), MakeFourCC("EPN "));
  EXPECT_EQ(host_->startupStatus(), MakeFourCC("EPN "));
  EXPECT_FALSE(host_->pluginLoaded());
  EXPECT_EQ(host_->findMenuItem("Sample_Count"), nullptr);
  EXPECT_EQ(host_->chooseMenuItem("Sample_Count"), kNoSuchItemErr);
  EXPECT_FALSE(logged("post-startup"));
  EXPECT_EQ(sAIMenu, nullptr);
}

TEST_F(PluginLifecycle, AMissingRequiredSuiteFailsStartup) {
  host_->withdrawSuite(kAIPanelSuite);
  EXPECT_EQ(loadSample(), kSPSuiteNotFoundError);
  EXPECT_TRUE(logged("startup-failed"));
  EXPECT_FALSE(host_->pluginLoaded());
  EXPECT_EQ(sAIMenu, nullptr) << "suites acquired before the missing one are released";
}

TEST_F(PluginLifecycle, AnOlderSuiteVersionThanRequestedIsMissing) {
  host_->offerSuite(kAIUserSuite, kAIUserSuiteVersion - 1, nullptr);
  EXPECT_EQ(loadSample(), kSPSuiteNotFoundError);
}

TEST_F(PluginLifecycle, SelectionNoticesWaitUntilTheEventReturnsAndMergeIntoOne) {
  ASSERT_EQ(loadSample(), kNoErr);
  sample::log().clear();
  host_->runEvent([&] {
    host_->postNotification(kAIArtSelectionChangedNotifier);
    host_->postNotification(kAIArtSelectionChangedNotifier);
    EXPECT_EQ(host_->deliverNotifications(), kNoErr);  // too early: still inside the event
    EXPECT_TRUE(sample::log().empty());
    return kNoErr;
  });
  EXPECT_EQ(sample::log(), std::vector<std::string>{std::string("notify:") + kAIArtSelectionChangedNotifier});
}

TEST_F(PluginLifecycle, ANoticeAboutADocumentClosedMeanwhileIsDropped) {
  ASSERT_EQ(loadSample(), kNoErr);
  sample::log().clear();
  int documentA = 0, documentB = 0;
  host_->runEvent([&] {
    host_->postNotification(kAIDocumentChangedNotifier, &documentA);
    host_->postNotification(kAIDocumentChangedNotifier, &documentB);
    host_->documentClosed(&documentA);
    return kNoErr;
  });
  EXPECT_EQ(sample::log(), std::vector<std::string>{std::string("notify:") + kAIDocumentChangedNotifier});
}

TEST_F(PluginLifecycle, MenuItemsAreFoundByKeyOrTitleAndUpdatedBeforeUse) {
  ASSERT_EQ(loadSample(), kNoErr);
  EXPECT_EQ(host_->chooseMenuItem("サンプルパネル"), kNoErr);
  ASSERT_EQ(host_->updateMenus(), kNoErr);
  AIBoolean checked = false;
  ASSERT_EQ(sAIMenu->IsItemChecked(host_->findMenuItem("Sample_ShowPanel"), checked), kNoErr);
  EXPECT_TRUE(checked) << "the plug-in checks the item of its shown panel";
  EXPECT_EQ(host_->chooseMenuItem("-"), kNoSuchItemErr) << "separators cannot be chosen";
  EXPECT_EQ(host_->chooseMenuItem("no such item"), kNoSuchItemErr);
  auto lines = host_->describeMenus();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Sample_Gr\tSample_ShowPanel\tサンプルパネル\t[checked]"), lines.end());
}

TEST_F(PluginLifecycle, HostCommandsRunByName) {
  int undone = 0;
  host_->registerCommand("tidy", [&] {
    ++undone;
    return kNoErr;
  });
  ASSERT_EQ(loadSample(), kNoErr);
  EXPECT_EQ(sAICommandManager, nullptr) << "the sample does not import the command suite";
  EXPECT_EQ(host_->chooseMenuItem("tidy"), kNoErr);
  EXPECT_EQ(host_->performCommand("no such command"), kNoSuchItemErr);
  EXPECT_EQ(undone, 1);
}

TEST_F(PluginLifecycle, AnExceptionFromThePluginBecomesAStatus) {
  ASSERT_EQ(loadSample(), kNoErr);
  EXPECT_EQ(host_->chooseMenuItem("Sample_Throw"), kPluginThrewErr);
  EXPECT_TRUE(host_->pluginLoaded());
  EXPECT_EQ(host_->chooseMenuItem("Sample_Count"), kNoErr);
}

TEST_F(PluginLifecycle, PluginsAreRegisteredByNameAndAMissingOptionalSuiteStaysNull) {
  registerPlugin({"mini", miniMain});
  const PluginEntry* mini = findPlugin("mini");
  ASSERT_NE(mini, nullptr);
  EXPECT_EQ(findPlugin("nobody"), nullptr);
  gMiniLog.clear();
  ASSERT_EQ(host_->load(*mini), kNoErr);
  EXPECT_EQ(host_->load(sample::entry()), kCantHappenErr) << "one plug-in per host";
  EXPECT_NE(sAIMenu, nullptr);
  host_->shutdown();
  EXPECT_EQ(gMiniLog, (std::vector<std::string>{"startup Mini no-expand", "shutdown"}));
  EXPECT_TRUE(sample::log().empty());
}

TEST_F(PluginLifecycle, DestroyingTheHostShutsThePluginDown) {
  ASSERT_EQ(loadSample(), kNoErr);
  host_.reset();
  EXPECT_EQ(sample::log().back(), "shutdown");
}

}  // namespace
}  // namespace quox::host::testing

namespace quox::host::testing {
namespace {

using HomeFolder = HostTest;

TEST_F(HomeFolder, WithoutHomeTheAccountsFolderIsUsedNeverTmp) {
  const char* saved = std::getenv("HOME");
  const std::string kept = saved ? saved : "";
  ::unsetenv("HOME");
  HostOptions o = options();
  o.homeFolder.clear();
  host_.reset();
  host_ = std::make_unique<Host>(o);
  const passwd* pw = ::getpwuid(::getuid());
  ASSERT_NE(pw, nullptr);
  EXPECT_EQ(host_->options().homeFolder, pw->pw_dir);
  EXPECT_NE(host_->options().homeFolder, "/tmp");
  if (saved) ::setenv("HOME", kept.c_str(), 1);
}

TEST_F(HomeFolder, AHomeThatDoesNotExistIsNamedInTheMessage) {
  std::string message;
  EXPECT_TRUE(host_->checkHomeFolder(&message));
  HostOptions o = options();
  o.homeFolder = (root_ / "gone").string();
  host_.reset();
  host_ = std::make_unique<Host>(o);
  EXPECT_FALSE(host_->checkHomeFolder(&message));
  EXPECT_EQ(message, "the home folder " + o.homeFolder + " does not exist or is not a folder: set HOME to an existing folder");
}

}  // namespace
}  // namespace quox::host::testing
