// The text-fit panel: its clamping setters as the page shows them, the read-back
// from the fit suffix of the one selected assigned text, the warning and its
// don't-show key, the apply button's fit and undo text, presets, and its records
// from first use to shut-down.
#include <gtest/gtest.h>

#include "foundation/quox_globals.h"
#include "host/sdk/AIArt.h"
#include "host/sdk/AIPanel.h"
#include "host/sdk/AITag.h"
#include "host/sdk/AIText.h"
#include "merge/engine/assign_tags.h"
#include "merge/engine/text_fit.h"
#include "merge/panel/panel_messages.h"
#include "merge/panel/text_adjust_ctrlr.h"
#include "merge/panel/text_adjust_view.h"
#include "tests/merge/panel/dialog_fixture.h"

using quox::panelMessage;
using quox::PanelMessage;

namespace quox::panel_testing {
namespace {

class TextFitPanel : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    openPanel();
  }
  static TextAdjustCtrlr* ctrlr() { return dynamic_cast<TextAdjustCtrlr*>(gPlugin->textAdjustCtrlr); }
  static Params_TextAdjust& rec() { return *ctrlr()->record(); }
  void openPanel() {
    event([] { return gPlugin->ShowTextAdjustPanel(true, nullptr); });
  }
  // The record set and shown: lowest and highest tracking, scale factor, shrink only.
  void settings(int16_t lo, int16_t hi, double scale, uint8_t shrink) {
    rec().trackingMin = lo, rec().trackingMax = hi, rec().trackingStart = 0;
    rec().hScalingStart = scale, rec().hScalingSmaller_f = shrink;
    ctrlr()->sendParamsToUI(false);
  }
  static void setText(AIArtHandle t, const std::string& utf8, double size) {
    ATE::ITextRange r;
    sAITextFrame->GetATETextRange(t, &r);
    r.InsertAfter(ai::UnicodeString::FromUTF8(utf8).as_UTF16());
    AIFontKey font = nullptr;
    sAIFont->FindFont("OCRB", &font);
    ATE::ICharFeatures cf;
    cf.SetFont(font);
    cf.SetFontSize(size);
    sAITextFrame->GetATETextRange(t, &r);
    r.SetLocalCharFeatures(cf);
  }
  // An area text of one 10 pt line, `width` points wide, with an assignment (none when key is null).
  AIArtHandle areaText(const std::string& text, double width, const char* key = nullptr, const char* value = "") {
    AIArtHandle frame = nullptr;
    event([&] {
      AIArtHandle box = nullptr;
      sAIArt->NewArt(kPathArt, kPlaceAboveAll, nullptr, &box);
      AIRealPoint p[4] = {{20, 700}, {20 + width, 700}, {20 + width, 686}, {20, 686}};
      AIPathSegment s[4];
      for (int i = 0; i < 4; ++i) s[i] = {p[i], p[i], p[i], true};
      sAIPath->SetPathSegmentCount(box, 4);
      sAIPath->SetPathSegments(box, 0, 4, s);
      sAIPath->SetPathClosed(box, true);
      EXPECT_EQ(sAITextFrame->NewInPathText(kPlaceAboveAll, nullptr, kHorizontalTextOrientation, box, &frame), kNoErr);
      sAIArt->DisposeArt(box);
      setText(frame, text, 10);
      if (key) sAITag->SetTag(frame, key, kTagString, value);
      return kNoErr;
    });
    return frame;
  }
  AIArtHandle pointText(const char* key, const char* value) {
    AIArtHandle t = nullptr;
    event([&] {
      EXPECT_EQ(sAITextFrame->NewPointText(kPlaceAboveAll, nullptr, kHorizontalTextOrientation, {20, 600}, &t), kNoErr);
      setText(t, "ABC", 10);
      sAITag->SetTag(t, key, kTagString, value);
      return kNoErr;
    });
    return t;
  }
  // A selection change as a person makes it: the plug-in hears of it when the event returns.
  void select(const std::vector<AIArtHandle>& arts) {
    event([&] {
      sAIMatchingArt->DeselectAll();
      for (AIArtHandle a : arts) sAIArt->SetArtUserAttr(a, kArtSelected, kArtSelected);
      return kNoErr;
    });
  }
  std::vector<std::string> panelValues() const {
    return {value("trackingMin"), value("trackingMax"), value("hScalingStart"), std::to_string(state("hScalingSmaller_f"))};
  }
  static int32_t tracking(AIArtHandle t) {
    ATE::ITextRange r;
    sAITextFrame->GetATETextRange(t, &r);
    return r.GetUniqueCharFeatures().GetTracking();
  }
};

TEST_F(TextFitPanel, PanelShowsTheSettingsWithItsTitle) {
  AIPanelRef panel = host_->findPanel(kTextAdjustPanelPrefix);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel, gPlugin->taPanel);
  std::string title;
  sAIPanel->GetTitle(panel, title);
  EXPECT_EQ(title, kTextAdjustPanelTitle);
  EXPECT_TRUE(hidden("trackingStart"));
  EXPECT_TRUE(hidden("trackingStartStepper"));
  settings(-30, 10, 0.9, 1);
  EXPECT_EQ(panelValues(), (std::vector<std::string>{"-30", "10", "90", "1"}));
}

TEST_F(TextFitPanel, SettersClampWhatIsTyped) {
  const struct {
    const char* field;
    const char* typed;
    const char* shown;
    int16_t lo, hi;
    double scale;
  } cases[] = {
      {"trackingMin", "-2000", "-1000", -1000, 0, 1.0},
      {"trackingMin", "20", "0", 0, 0, 1.0},  // not above the highest
      {"trackingMin", "-30", "-30", -30, 0, 1.0},
      {"trackingMax", "20000", "10000", -50, 10000, 1.0},
      {"trackingMax", "-60", "-50", -50, -50, 1.0},  // not below the lowest
      {"trackingMax", "-3000", "-50", -50, -50, 1.0},  // past the engine's range, still not below the lowest
      {"trackingMin", "20000", "0", 0, 0, 1.0},
      {"hScalingStart", "1", "2", -50, 0, 0.02},
      {"hScalingStart", "250", "250", -50, 0, 2.5},
      {"hScalingStart", "20000", "10000", -50, 0, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.typed);
    settings(-50, 0, 1.0, 0);
    type(c.field, c.typed);
    EXPECT_EQ(value(c.field), c.shown);
    EXPECT_EQ(value(std::string(c.field) + "Stepper"), c.shown);
    EXPECT_EQ(rec().trackingMin, c.lo);
    EXPECT_EQ(rec().trackingMax, c.hi);
    EXPECT_DOUBLE_EQ(rec().hScalingStart, c.scale);
  }
  // The steppers step by 10 and clamp alike; the box sets the shrink-only switch.
  settings(-50, 0, 1.0, 0);
  act([] { return ui::drive::step(find("trackingMaxStepper"), 1); }, "step");
  EXPECT_EQ(value("trackingMax"), "10");
  EXPECT_EQ(rec().trackingMax, 10);
  click("hScalingSmaller_f");
  EXPECT_EQ(rec().hScalingSmaller_f, 1);
  // A lowest tracking past the highest written straight into the starting value's setter.
  long start = 500;
  ctrlr()->set_trackingStart(start);
  EXPECT_EQ(start, 10);
}

TEST_F(TextFitPanel, SelectingAnAssignedTextLoadsItsFitSilently) {
  const struct {
    const char* key;
    const char* value;
    std::vector<std::string> shown;
  } cases[] = {
      {kAssignTagKey_L, "3T(-30~10,0,90)h", {"-30", "10", "90", "1"}},
      {kAssignTagKey_P, "12-3T(-20~5,0,80)H", {"-20", "5", "80", "0"}},
      {kAssignTagKey_S, "<SN>t(-40~0)H", {"-40", "0", "100", "0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    settings(-50, 0, 1.0, 0);
    AIArtHandle t = areaText("ABC", 100, c.key, c.value);
    select({t});
    EXPECT_EQ(panelValues(), c.shown);
    EXPECT_EQ(rec().trackingStart, 0);
  }
  EXPECT_TRUE(alertTexts().empty());
}

TEST_F(TextFitPanel, NothingToLoadWarnsOnlyFromTheLoadButton) {
  settings(-50, 0, 1.0, 0);
  AIArtHandle plain = areaText("ABC", 100, kAssignTagKey_L, "3");
  AIArtHandle fitted = areaText("ABC", 100, kAssignTagKey_L, "3T(-30~10,0,90)h");
  AIArtHandle point = pointText(kAssignTagKey_L, "1T(-30~10,0,90)h");
  const std::vector<std::vector<AIArtHandle>> selections = {{plain}, {plain, fitted}, {point}, {}};
  for (const auto& selection : selections) {
    SCOPED_TRACE(selection.size());
    host_->clearAlerts();
    select(selection);
    EXPECT_TRUE(alertTexts().empty());
    click("loadFromTextBtn");
    EXPECT_EQ(alertTexts(), std::vector<std::string>{panelMessage(PanelMessage::TextAdjustNotAssigned)});
    EXPECT_EQ(panelValues(), (std::vector<std::string>{"-50", "0", "100", "0"}));
  }
  // "Don't show again": the next load is silent.
  host_->clearAlerts();
  responder_.push(ui::Answer::OK, true);
  click("loadFromTextBtn");
  click("loadFromTextBtn");
  ASSERT_EQ(host_->alerts().size(), 2u);
  EXPECT_EQ(host_->alerts()[1].answer, "skipped");
}

TEST_F(TextFitPanel, RunsSelectionChangesLeaveThePanelAlone) {
  settings(-50, 0, 1.0, 0);
  AIArtHandle t = areaText("ABC", 100, kAssignTagKey_L, "3T(-30~10,0,90)h");
  g->mergeBusy_f = 1;
  select({t});
  click("loadFromTextBtn");
  g->mergeBusy_f = 0;
  EXPECT_EQ(panelValues(), (std::vector<std::string>{"-50", "0", "100", "0"}));
  EXPECT_TRUE(alertTexts().empty());
}

TEST_F(TextFitPanel, ApplyFitsTheSelectedTextsAndNamesTheUndo) {
  AIArtHandle wide = areaText("ABCDEFGHIJKLMNOPQRST", 140);
  AIArtHandle other = areaText("ABC", 140);
  settings(-50, 0, 1.0, 1);
  select({wide});
  click("applySelectedTextBtn");
  EXPECT_TRUE(alertTexts().empty());
  EXPECT_LT(tracking(wide), 0);
  EXPECT_GE(tracking(wide), -50);
  EXPECT_EQ(tracking(other), 0);
  const auto& done = host::currentDocument()->undoStack();
  ASSERT_FALSE(done.empty());
  EXPECT_EQ(done.back().undoText, "組版QUOX6: 文字幅自動調整");
  // Nothing selected: the system's message, nothing changed.
  select({});
  click("applySelectedTextBtn");
  EXPECT_EQ(alertTexts().back().rfind("必要なオブジェクトが選択されていません。", 0), 0u) << alertTexts().back();
}

TEST_F(TextFitPanel, FlyoutLoadsTheDefaultSetting) {
  settings(-300, 200, 1.5, 0);
  ASSERT_EQ(host_->chooseFlyoutItem(gPlugin->taPanel, "初期設定"), kNoErr);
  EXPECT_EQ(rec().trackingMin, -50);
  EXPECT_EQ(value("trackingMin"), "-50");
}

TEST_F(TextFitPanel, SettingsOutliveTheHostAndLeaveNoBlocks) {
  EXPECT_EQ(liveBlocksNamed("Params_TextAdjust"), 1);
  EXPECT_EQ(liveBlocksNamed("StoreArray"), 1);
  EXPECT_EQ(g->textAdjustParams, ctrlr()->record());
  type("trackingMin", "-120");
  type("hScalingStart", "75");
  host_->shutdown();
  EXPECT_EQ(liveBlocksNamed("Params_TextAdjust"), 0);
  EXPECT_EQ(liveBlocksNamed("StoreArray"), 0);
  startHost();
  openPanel();
  EXPECT_EQ(rec().trackingMin, -120);
  EXPECT_DOUBLE_EQ(rec().hScalingStart, 0.75);
  EXPECT_EQ(value("hScalingStart"), "75");
}


TEST_F(TextFitPanel, MenuCommandTogglesThePanel) {
  auto shown = [&] {
    AIBoolean on = 0;
    sAIPanel->IsShown(gPlugin->taPanel, on);
    return on != 0;
  };
  ASSERT_TRUE(shown());
  ASSERT_EQ(host_->chooseMenuItem("KHQUOX6_Menu_04"), kNoErr);
  EXPECT_FALSE(shown());
  ASSERT_EQ(host_->chooseMenuItem("KHQUOX6_Menu_04"), kNoErr);
  EXPECT_TRUE(shown());
  // Hidden, the panel keeps its settings and its page.
  type("trackingMin", "-70");
  ASSERT_EQ(host_->chooseMenuItem("KHQUOX6_Menu_04"), kNoErr);
  ASSERT_EQ(host_->chooseMenuItem("KHQUOX6_Menu_04"), kNoErr);
  EXPECT_EQ(value("trackingMin"), "-70");
}

TEST_F(TextFitPanel, PresetDialogLoadsIntoTheShownPanel) {
  settings(-300, 200, 1.5, 0);
  event([] {
    ctrlr()->callbackLoadPresetData(-2);
    return kNoErr;
  });
  EXPECT_EQ(rec().trackingMin, -50);
  EXPECT_EQ(value("trackingMin"), "-50");
  // A hidden panel takes no preset.
  settings(-300, 200, 1.5, 0);
  ASSERT_EQ(host_->chooseMenuItem("KHQUOX6_Menu_04"), kNoErr);
  event([] {
    ctrlr()->callbackLoadPresetData(-2);
    return kNoErr;
  });
  EXPECT_EQ(rec().trackingMin, -300);
}

TEST_F(TextFitPanel, DarkAppearanceGreysThePageAndLightRestoresIt) {
  ui::View* page = ctrlr()->page()->view();
  const ui::Color light = page->backgroundColor();
  host_->setDarkMode(true, false);
  ui::NotificationCenter::shared().post(ui::kAppearanceChangedNotification);
  EXPECT_EQ(page->backgroundColor(), (ui::Color{0.3, 0.3, 0.3, 1}));
  host_->setDarkMode(false, false);
  ui::NotificationCenter::shared().post(ui::kAppearanceChangedNotification);
  EXPECT_EQ(page->backgroundColor(), light);
}

TEST_F(TextFitPanel, HelpButtonOpensTheTextFitHelp) {
  click("helpBtn");
  AIPanelRef help = gPlugin->helpPanels[1];
  ASSERT_NE(help, nullptr);
  AIBoolean on = 0;
  sAIPanel->IsShown(help, on);
  EXPECT_TRUE(on);
}

}  // namespace
}  // namespace quox::panel_testing
