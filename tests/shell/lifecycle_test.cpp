// Start-up, first use and shut-down of the plug-in in the headless host.
#include "host/app/preferences.h"
#include "host/sdk/AIUser.h"
#include "shell/menus.h"
#include "shell/prefs_record.h"
#include "foundation/quox_globals.h"
#include "shell/shell_messages.h"
#include "shell_fixture.h"

using quox::shellMessage;
using quox::ShellMessage;

namespace quox::shell::testing {
namespace {

using QUOX4Lifecycle = ShellTest;

// The six new blocks are the global block, four text buffers and the preferences record: 1 + 4 +
// 1. The count is taken before load(), so that blocks already alive do not matter.
TEST_F(QUOX4Lifecycle, StartupAllocatesTheBlockTextBuffersAndPreferencesOnly) {
  const size_t before = host::liveBlockCount();
  ASSERT_EQ(load(), kNoErr);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->firstUseDone_f, 0);
  // Kind 0 and mode 0 are real choices, so -1 stands for none.
  EXPECT_EQ(g->currentBCKind, -1);
  EXPECT_EQ(g->currentKHMode, -1);
  for (void* slot : g->paramsSlots) EXPECT_EQ(slot, nullptr);
  EXPECT_EQ(liveBlocksNamed("QuoxGlobals"), 1);
  EXPECT_EQ(liveBlocksNamed("TextBuffer3"), 2);  // the fourth buffer shares the third one's name
  EXPECT_EQ(liveBlocksNamed("QUOXPrefsData"), 1);
  // The large work buffers wait for the first use, so a session that never uses the plug-in does
  // not pay for them.
  EXPECT_EQ(liveBlocksNamed("g->longOCRText"), 0);
  EXPECT_EQ(host::liveBlockCount(), before + 6);
  EXPECT_FALSE(std::filesystem::exists(userFolder()));  // nothing on disk before the first use
}

// The three cases reach different depths: start-up blocks only, then the first-use buffers, then a
// page with its records. Each starts a new host and takes its own baseline, so a leak shows in the
// case that caused it. The message lists the blocks still alive.
TEST_F(QUOX4Lifecycle, ShutdownFreesEveryNamedBlock) {
  struct Case {
    const char* name;
    bool openDocument;
    bool showPage;
  } cases[] = {{"never used", false, false}, {"first use ran", true, false}, {"a page shown", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startHost();
    setBarcodePageMaker(BarcodeKind::JAN13, TestPageCtrlr::make);
    const size_t before = host::liveBlockCount();
    ASSERT_EQ(load(), kNoErr);
    if (c.openDocument) openDocument();
    if (c.showPage) {
      ASSERT_EQ(menu(kindKey(0)), kNoErr);
    }
    EXPECT_EQ(host_->shutdown(), kNoErr);
    EXPECT_EQ(g, nullptr);
    EXPECT_EQ(gPlugin, nullptr);
    EXPECT_EQ(host::liveBlockCount(), before) << ::testing::PrintToString(host::liveBlocks());
  }
}

TEST_F(QUOX4Lifecycle, DocumentOpenedFirstRunsTheFirstUseOnce) {
  ASSERT_EQ(load(), kNoErr);
  // Opening a document is one of the two triggers of the first use; a menu command is the other.
  // It allocates the work buffers and puts the preset and preference files into the user folder.
  openDocument();
  EXPECT_EQ(g->firstUseDone_f, 1);
  EXPECT_EQ(liveBlocksNamed("g->longOCRText"), 1);
  EXPECT_EQ(liveBlocksNamed("g->codewords_PDF417"), 1);
  EXPECT_TRUE(std::filesystem::exists(userFolder() + "/QUOX5_PST_JAN13_EAN13.txt"));
  EXPECT_TRUE(std::filesystem::exists(userFolder() + "/QUOX6_PST_Prefs.txt"));
  // A row holds a power of two as digits to base 928, the units in column 6 and the next higher
  // digit in column 5. Row 0 is 1, so its last digit is 1.
  EXPECT_EQ(g->ccPowerTable[0][6], 1u);
  EXPECT_EQ(g->ccPowerTable[10][5], 1u);   // 1024 = 1*928 + 96
  EXPECT_EQ(g->ccPowerTable[10][6], 96u);
  // A second run would allocate again and show as two blocks of the same name.
  openDocument();
  EXPECT_EQ(liveBlocksNamed("g->longOCRText"), 1);  // not run again
  EXPECT_TRUE(host_->alerts().empty());
}

// The command that triggers the first use is spent on it. That is why the first call raises no
// alert although no document is open, and the second, the same command, reports NoDocument.
TEST_F(QUOX4Lifecycle, MenuCommandFirstOnlyRunsTheFirstUse) {
  ASSERT_EQ(load(), kNoErr);
  ASSERT_EQ(menu(kindKey(0)), kNoErr);
  EXPECT_EQ(g->firstUseDone_f, 1);
  EXPECT_TRUE(host_->alerts().empty());  // the command itself was not carried out
  ASSERT_EQ(menu(kindKey(0)), kNoErr);   // now it is: no document is open
  ASSERT_EQ(host_->alerts().size(), 1u);
  EXPECT_EQ(host_->alerts()[0].text, shellMessage(ShellMessage::NoDocument));
  openDocument();
  EXPECT_EQ(liveBlocksNamed("g->longOCRText"), 1);
}

TEST_F(QUOX4Lifecycle, MissingFactorySettingsFailOnceWithInvIAndFreeTheWorkBuffers) {
  // The folder exists but is empty, so the first use finds no factory settings. It has to be set
  // before startHost() and load() for the plug-in to see it.
  pluginFolder_ = (root_ / "empty").string();
  std::filesystem::create_directories(pluginFolder_);
  startHost();
  ASSERT_EQ(load(), kNoErr);
  EXPECT_EQ(menu(kindKey(0)), kPluginFailureErr);
  EXPECT_EQ(g->firstUseDone_f, 0);
  // The failed first use must give back the work buffers, as firstUseDone_f stays 0 and a later
  // trigger goes through it again.
  EXPECT_EQ(liveBlocksNamed("g->longOCRText"), 0);
  // Two commands and one opened document make three triggers. Both commands return the failure,
  // but the alert comes up only for the first.
  EXPECT_EQ(menu(kindKey(0)), kPluginFailureErr);
  openDocument();
  ASSERT_EQ(host_->alerts().size(), 1u);  // reported once, not at every trigger
  EXPECT_EQ(host_->alerts()[0].text, "その他のエラーです。\nInvI");
}

TEST_F(QUOX4Lifecycle, ShiftOptionAtStartupOverridesTheInstallationCheck) {
  pluginFolder_ = (root_ / "empty").string();
  std::filesystem::create_directories(pluginFolder_);
  startHost();
  // The keys are read while load() runs and are released right after it, so that the later steps
  // do not see them held.
  ui::setModifierFlags(kModifierShift | kModifierOption);
  ASSERT_EQ(load(), kNoErr);
  ui::setModifierFlags(0);
  EXPECT_EQ(g->installOverride_f, 1);
  openDocument();
  EXPECT_EQ(g->firstUseDone_f, 1);
  // The check passes although the folder is still empty, which shows that the override decides and
  // not the files.
  EXPECT_TRUE(checkValidInstallFlag());
}

// The override needs both keys together; Shift alone leaves the flag at 0.
TEST_F(QUOX4Lifecycle, OnlyShiftAtStartupDoesNotOverride) {
  ui::setModifierFlags(kModifierShift);
  ASSERT_EQ(load(), kNoErr);
  ui::setModifierFlags(0);
  EXPECT_EQ(g->installOverride_f, 0);
}

TEST_F(QUOX4Lifecycle, HostVersion25_0_0ShowsTheUpdateNoticeAndGoesOn) {
  // Revision 0 raises one alert and revision 1 none. The first use completes in both cases, so the
  // notice does not block anything.
  for (int revision : {0, 1}) {
    SCOPED_TRACE(revision);
    startHost();
    host_->setVersion(25, 0, revision);
    ASSERT_EQ(load(), kNoErr);
    openDocument();
    EXPECT_EQ(g->firstUseDone_f, 1);
    EXPECT_EQ(host_->alerts().size(), revision == 0 ? 1u : 0u);
  }
}

TEST_F(QUOX4Lifecycle, MutedWarningsComeBackAtTheNextStart) {
  ASSERT_EQ(load(), kNoErr);
  // The value "1" marks the warning as muted. Shut-down sets it back to "0" and keeps the entry,
  // so it is read after shutdown(). The help panel's browser warning is left out of this reset.
  host_->preferences().put(kDontShowWarningAgainPrefix, "_ZoLM_BCQUOX6_QRLogoGuideWarning_", 'b', "1");
  host_->shutdown();
  const auto* v = host_->preferences().find(kDontShowWarningAgainPrefix, "_ZoLM_BCQUOX6_QRLogoGuideWarning_");
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->text, "0");
}

TEST_F(QUOX4Lifecycle, RulerUnitsFollowTheDocument) {
  ASSERT_EQ(load(), kNoErr);
  openDocument();
  // The unit is changed in the document first, then the notice is posted and delivered; the
  // handler copies the document's value into the global block.
  sAIDocument->SetDocumentRulerUnits(5);
  host_->postNotification(kAIDocumentRulerUnitChangedNotifier);
  host_->deliverNotifications();
  EXPECT_EQ(g->rulerUnits, 5);
}

TEST_F(QUOX4Lifecycle, NotificationsWithoutADocumentOrFirstUseDoNothing) {
  // A page maker is registered so that a page made by mistake would raise TestPageCtrlr::made
  // above 0. Delivery must also return kNoErr for each of the five notices.
  setBarcodePageMaker(BarcodeKind::JAN13, TestPageCtrlr::make);
  ASSERT_EQ(load(), kNoErr);
  for (const char* type : {kAIArtSelectionChangedNotifier, kAIFontListChangedNotifier, kAIDocumentChangedNotifier,
                           kAIDocumentColorModelChangedNotifier, kAIDocumentRulerUnitChangedNotifier}) {
    host_->postNotification(type);
    EXPECT_EQ(host_->deliverNotifications(), kNoErr) << type;
  }
  EXPECT_EQ(g->firstUseDone_f, 0);
  EXPECT_EQ(TestPageCtrlr::made, 0);
}

TEST_F(QUOX4Lifecycle, AFailedStartupLeavesNoBlockBehind) {
  const size_t before = host::liveBlockCount();
  // One allocation is made to fail, and the setting is put back to 0 before the next load. Both
  // globals have to be null again after the failure, as the second load() starts from them.
  host::failNextAllocations(1);  // the global block itself
  EXPECT_EQ(load(), kPluginFailureErr);
  host::failNextAllocations(0);
  EXPECT_EQ(g, nullptr);
  EXPECT_EQ(gPlugin, nullptr);
  EXPECT_EQ(host::liveBlockCount(), before);
  EXPECT_EQ(load(), kNoErr);  // the next load starts normally
}

TEST_F(QUOX4Lifecycle, NotificationsDuringShutdownAreIgnored) {
  setBarcodePageMaker(BarcodeKind::JAN13, [](ai_int16 kind, void** slot) -> QUOX4PanelCtrlr* {
    struct Noisy : TestPageCtrlr {
      using TestPageCtrlr::TestPageCtrlr;
      // The page's destructor runs during shut-down, when parts of the plug-in are already being
      // taken down. Posting and delivering from here puts the notices into the middle of it. The
      // host is reached through Host::current(), because this local type has no access to the
      // fixture's host_.
      ~Noisy() override {
        host::Host::current()->postNotification(kAIArtSelectionChangedNotifier);
        host::Host::current()->postNotification(kAIFontListChangedNotifier);
        host::Host::current()->deliverNotifications();
      }
    };
    return new Noisy(kind, slot);
  });
  const size_t before = host::liveBlockCount();
  ASSERT_EQ(load(), kNoErr);
  openDocument();
  ASSERT_EQ(menu(kindKey(0)), kNoErr);
  EXPECT_EQ(host_->shutdown(), kNoErr);
  EXPECT_EQ(TestPageCtrlr::made, 1);  // the font-list notice did not make a page again
  EXPECT_EQ(host::liveBlockCount(), before);
}

TEST_F(QUOX4Lifecycle, PreviousVersionPresetsAreOfferedOnce) {
  namespace fs = std::filesystem;
  const fs::path legacy = root_ / "home" / "QUOX5 User Settings";
  fs::create_directories(legacy);
  // One preset file in the older version's folder is enough for the offer to be made.
  fs::copy_file(fs::path(resources()) / "QUOX6_Default_Settings" / "QUOX5_PST_JAN13_EAN13.txt",
                legacy / "QUOX5_PST_JAN13_EAN13.txt");
  for (ui::Answer answer : {ui::Answer::No, ui::Answer::Yes}) {
    SCOPED_TRACE(answer == ui::Answer::No ? "no" : "yes");
    // The user folder left by the round before would stop the offer, so it is removed before the
    // host starts.
    fs::remove_all(userFolder());
    startHost();
    responder_.push(answer);
    ASSERT_EQ(load(), kNoErr);
    openDocument();
    ASSERT_GE(host_->alerts().size(), 1u);
    EXPECT_EQ(host_->alerts()[0].kind, ui::AlertKind::YesNo);
    // Yes gives two alerts, the question and the confirmation of the copy; No gives only the
    // question. The preset exists in the user folder either way.
    EXPECT_EQ(host_->alerts().size(), answer == ui::Answer::Yes ? 2u : 1u);  // the copy is confirmed
    EXPECT_TRUE(fs::exists(userFolder() + "/QUOX5_PST_JAN13_EAN13.txt"));
    host_->shutdown();
    startHost();
    ASSERT_EQ(load(), kNoErr);
    openDocument();
    EXPECT_TRUE(host_->alerts().empty());  // the next start finds the user folder ready
  }
}

TEST_F(QUOX4Lifecycle, AnInvalidFactoryPresetFileFailsTheInstallationCheck) {
  namespace fs = std::filesystem;
  pluginFolder_ = (root_ / "plugin").string();
  fs::create_directories(root_ / "plugin" / "QUOX6_Default_Settings");
  // The settings folder is there, but the text in this file is not a preset. The outcome is the
  // same as with an empty plug-in folder: the first use stays undone and one alert is shown.
  std::ofstream(root_ / "plugin" / "QUOX6_Default_Settings" / "QUOX5_PST_JAN13_EAN13.txt") << "damaged";
  startHost();
  ASSERT_EQ(load(), kNoErr);
  openDocument();
  EXPECT_EQ(g->firstUseDone_f, 0);
  ASSERT_EQ(host_->alerts().size(), 1u);
  EXPECT_EQ(host_->alerts()[0].text, "その他のエラーです。\nInvI");
}

}  // namespace
}  // namespace quox::shell::testing
