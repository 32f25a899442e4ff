// The preferences dialogs driven through their widgets: cancel, OK, reset,
// the round-cap notice, and an OK whose file cannot be written.
#include "host/sdk/AIPreference.h"
#include "foundation/global_fields.h"
#include "host/app/preferences.h"
#include "shell/error_report.h"
#include "shell/menus.h"
#include "shell/prefs_dialogs.h"
#include "shell/shell_messages.h"
#include "shell_fixture.h"

using quox::shellMessage;
using quox::ShellMessage;

namespace quox::shell::testing {
namespace {

using ui::drive::click;
using ui::drive::find;

struct Flags {
  int A, B, C, a, b, c;
  friend bool operator==(const Flags&, const Flags&) = default;
};

Flags flagsOf(const QUOXPrefsData& r) {
  return {r.oldOriginWithBearerbar_f, r.textOverprint_f,    r.enableRoundCap_f,
          r.ignoreLineBreakEnd_f,     r.useShiftJISX0213_f, r.numberSameFieldNames_f};
}

std::ostream& operator<<(std::ostream& os, const Flags& f) {
  return os << "A" << f.A << " B" << f.B << " C" << f.C << " a" << f.a << " b" << f.b << " c" << f.c;
}

int state(const char* id) { return static_cast<ui::Button*>(find(id))->state(); }

// A data-merge mode's controller that counts the refreshes a confirmed dialog asks for.
class CountingModeCtrlr : public QUOX4PanelCtrlr {
 public:
  CountingModeCtrlr() {
    if (!gPlugin->khPanel)
      gPlugin->startupAIPanel(gPlugin->khPanel, gPlugin->khFlyout, true, true, kKumihanPanelPrefix);
    panel = gPlugin->khPanel;
    showPanel(true);
  }
  ASErr sendParamsToUI(bool) override { return calls += "send ", kNoErr; }
  ASErr readDBRecordsInTheList() override { return calls += "records ", kNoErr; }
  static QUOX4PanelCtrlr* make(ai_int16) { return new CountingModeCtrlr; }
  static inline std::string calls;
};

class PrefsDialogs : public ShellWithDocument {
 protected:
  Flags stored() {
    QUOXPrefsData r{};
    std::strcpy(r.head.presetFileName, kPrefsPresetFileName);
    EXPECT_EQ(readPresetData(&r, -1), kNoErr);
    return flagsOf(r);
  }
  Flags record() const { return flagsOf(*gPlugin->prefsData); }
  // Every option on, in the record and in the file.
  void allOn() {
    QUOXPrefsData& r = *gPlugin->prefsData;
    r.oldOriginWithBearerbar_f = r.textOverprint_f = r.enableRoundCap_f = r.ignoreLineBreakEnd_f =
        r.numberSameFieldNames_f = 1;
    ASSERT_EQ(updatePresetData(&r, -1), kNoErr);
  }
  // Runs a menu command whose dialog the handler drives; the window's title is kept.
  void runDialog(const char* item, std::function<void()> drive) {
    responder_.modalHandler = [this, drive](ui::Window& w) {
      title_ = w.title();
      drive();
    };
    ASSERT_EQ(menu(item), kNoErr);
    responder_.modalHandler = nullptr;
  }
  size_t alertsContaining(const std::string& text) const {
    size_t n = 0;
    for (const auto& t : alertTexts()) n += t.find(text) != std::string::npos;
    return n;
  }
  std::string title_;
};

TEST_F(PrefsDialogs, ChangesThenCancelLeaveTheRecordAndTheFile) {
  const Flags before = record();
  runDialog("BCQUOX6_Menu_Prefs", [] {
    ASSERT_TRUE(click(find("oldOriginWithBearerbar_f")));
    ASSERT_TRUE(click(find("enableRoundCap_f")));
    ASSERT_TRUE(click(find("cancelBtn")));
  });
  EXPECT_EQ(title_, kBCPrefsTitle);
  EXPECT_EQ(record(), before);
  EXPECT_EQ(stored(), before);
}

TEST_F(PrefsDialogs, OKWritesWhatTheDialogShowsIntoTheRecordAndTheFile) {
  ASSERT_EQ(menu(kindKey(0)), kNoErr);  // a page that the confirmed dialog refreshes
  const int refreshes = TestPageCtrlr::refreshes;
  quox::foundationGlobals().textEncoding = 1;
  Flags shown{};
  runDialog("BCQUOX6_Menu_Prefs", [&] {
    ASSERT_TRUE(click(find("oldOriginWithBearerbar_f")));
    ASSERT_TRUE(click(find("enableRoundCap_f")));
    EXPECT_FALSE(click(find("textOverprint_f"))) << "the overprint box is hidden";
    shown = record();
    shown.A = state("oldOriginWithBearerbar_f");
    shown.C = state("enableRoundCap_f");
    ASSERT_TRUE(click(find("okBtn")));
  });
  EXPECT_EQ(shown.A, 1);
  EXPECT_EQ(shown.C, 1);
  EXPECT_EQ(record(), shown);
  EXPECT_EQ(stored(), shown);
  EXPECT_EQ(quox::foundationGlobals().textEncoding, 256);
  EXPECT_EQ(TestPageCtrlr::refreshes, refreshes + 1);
}

TEST_F(PrefsDialogs, DataMergeDialogOffersTheLineBreakOptionOnly) {
  runDialog("KHQUOX6_Menu_Prefs", [] {
    EXPECT_FALSE(click(find("useShiftJISX0213_f")));
    EXPECT_TRUE(find("useShiftJISX0213Tips")->isHidden());
    EXPECT_EQ(state("useShiftJISX0213_f"), 1);
    ASSERT_TRUE(click(find("ignoreLineBreakEnd_f")));
    ASSERT_TRUE(click(find("okBtn")));
  });
  EXPECT_EQ(title_, kKHPrefsTitle);
  EXPECT_EQ(record().a, 1);
  EXPECT_EQ(record().b, 1);
  EXPECT_EQ(stored(), record());
}

TEST_F(PrefsDialogs, OKRefreshesTheDataMergePageAndReadsItsRecordsAgain) {
  ctrlrFactory().kumihan[1] = CountingModeCtrlr::make;
  ASSERT_EQ(menu("KHQUOX6_Menu_01"), kNoErr);
  CountingModeCtrlr::calls.clear();
  runDialog("KHQUOX6_Menu_Prefs", [] { ASSERT_TRUE(click(find("okBtn"))); });
  EXPECT_EQ(CountingModeCtrlr::calls, "send records ");
  CountingModeCtrlr::calls.clear();
  runDialog("KHQUOX6_Menu_Prefs", [] { ASSERT_TRUE(click(find("cancelBtn"))); });
  EXPECT_EQ(CountingModeCtrlr::calls, "");
}

TEST_F(PrefsDialogs, ResetClearsEveryOptionButTheEncodingOneAndOKStoresIt) {
  allOn();
  Flags afterReset{};
  runDialog("BCQUOX6_Menu_Prefs", [&] {
    EXPECT_EQ(state("oldOriginWithBearerbar_f"), 1);
    ASSERT_TRUE(click(find("initPrefsBtn")));  // the question is answered OK by default
    afterReset = {state("oldOriginWithBearerbar_f"), state("textOverprint_f"), state("enableRoundCap_f"), 0, 1, 0};
    ASSERT_TRUE(click(find("okBtn")));
  });
  EXPECT_EQ(alertsContaining(shellMessage(ShellMessage::ResetPrefsQuestion)), 1u);
  EXPECT_EQ(afterReset, (Flags{0, 0, 0, 0, 1, 0}));
  EXPECT_EQ(record(), (Flags{0, 0, 0, 0, 1, 0})) << "the defaults block clears the data-merge options too";
  EXPECT_EQ(stored(), record());
}

TEST_F(PrefsDialogs, CancelAfterResetKeepsRecordAndFile) {
  allOn();
  const Flags before = record();
  runDialog("KHQUOX6_Menu_Prefs", [] {
    ASSERT_TRUE(click(find("initPrefsBtn")));
    EXPECT_EQ(state("ignoreLineBreakEnd_f"), 0);
    ASSERT_TRUE(click(find("cancelBtn")));
  });
  EXPECT_EQ(record(), before);
  EXPECT_EQ(stored(), before);
}

TEST_F(PrefsDialogs, ResetAnsweredCancelChangesNothing) {
  allOn();
  responder_.push(ui::Answer::Cancel);
  runDialog("BCQUOX6_Menu_Prefs", [] {
    ASSERT_TRUE(click(find("initPrefsBtn")));
    EXPECT_EQ(state("enableRoundCap_f"), 1);
    ASSERT_TRUE(click(find("okBtn")));
  });
  EXPECT_EQ(record().C, 1);
  EXPECT_EQ(stored().C, 1);
}

TEST_F(PrefsDialogs, UnreadableDefaultsShowThePresetAlertAndKeepTheBoxes) {
  allOn();
  std::ofstream(userFolder() + "/QUOX6_PST_Prefs.txt") << "not a preset file\r";
  runDialog("BCQUOX6_Menu_Prefs", [] {
    ASSERT_TRUE(click(find("initPrefsBtn")));
    EXPECT_EQ(state("enableRoundCap_f"), 1);
    ASSERT_TRUE(click(find("cancelBtn")));
  });
  EXPECT_EQ(alertsContaining(kPresetFileAlertText), 1u);
  EXPECT_EQ(record().C, 1);
}

TEST_F(PrefsDialogs, RoundCapNoticeComesWithEveryTurnOnAndNeverWithTurnOff) {
  runDialog("BCQUOX6_Menu_Prefs", [] {
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(click(find("enableRoundCap_f")));  // on, off, on
    ASSERT_TRUE(click(find("cancelBtn")));
  });
  EXPECT_EQ(alertsContaining(shellMessage(ShellMessage::RoundCapNotice)), 2u);
}

TEST_F(PrefsDialogs, AFailedWriteAfterOKIsReportedAndChangesNothing) {
  ASSERT_EQ(menu(kindKey(0)), kNoErr);
  const int refreshes = TestPageCtrlr::refreshes;
  const Flags before = record();
  std::filesystem::remove(userFolder() + "/QUOX6_PST_Prefs.txt");
  runDialog("BCQUOX6_Menu_Prefs", [] {
    ASSERT_TRUE(click(find("enableRoundCap_f")));
    ASSERT_TRUE(click(find("okBtn")));
  });
  EXPECT_EQ(record(), before);
  EXPECT_EQ(TestPageCtrlr::refreshes, refreshes);
  ASSERT_FALSE(host_->alerts().empty());
  EXPECT_EQ(host_->alerts().back().kind, ui::AlertKind::Error);
  EXPECT_EQ(host_->alerts().back().text, zlm::error_text(MakeFourCC("!oPn")));
}

TEST_F(PrefsDialogs, AnUnansweredDialogCountsAsCancelled) {
  const Flags before = record();
  ASSERT_EQ(menu("BCQUOX6_Menu_Prefs"), kNoErr);  // nobody drives the window
  EXPECT_EQ(record(), before);
  EXPECT_EQ(liveBlocksNamed("p"), 0) << "the working copy goes with its controller";
}

}  // namespace
}  // namespace quox::shell::testing
