// The arrangement of the data-merge panel: the rules of cell size, gap, span and
// count, their clamping, and the page's fields that show and take them.
#include "merge/panel/panel_messages.h"
#include "tests/merge/panel/kumihan_fixture.h"

#include <cmath>

using quox::panelMessage;
using quox::PanelMessage;

namespace quox::kumihan_testing {
namespace {

// ---- the rules on their own -------------------------------------------------------

struct AxisCase {
  const char* what;
  // Listed in the cases as cell, gap, span, count and whether the span is fixed.
  ArrangeAxis before;
  // A rule changes the axis in place, so the test runs it on a copy.
  void (*rule)(ArrangeAxis&);
  // The cell, gap and span expected afterwards.
  double u, g, s;
};

// One relation holds between the values: span = cell × count + gap × (count - 1). With a fixed
// span the gap gives way, otherwise the span does; a newly entered span counts as given even when
// it is free. A single cell has no gap inside the span, so it needs rules of its own.
TEST(ArrangementRules, FollowTheChangedValue) {
  // Three cells of 20 in 100 leave (100 - 60) / 2 = 20 for the gap. A cell of 120 raises the span
  // to 120 and sets the gap to -120, which puts all cells in one place. For one cell in a given
  // span the gap is the rest, 50 - 10 = 40; with a free span the gap is kept and the span becomes
  // the cell. A negative gap is allowed: 30 - 2 × 2 = 26.
  const AxisCase cases[] = {
      {"fixed span, 3 cells in 100 pt, cell 20", {20, 0, 100, 3, true}, arrangeNewUnit, 20, 20, 100},
      {"fixed span, cell 120 no longer fits", {120, 0, 100, 3, true}, arrangeNewUnit, 120, -120, 120},
      {"fixed span, one cell of 120", {120, 5, 100, 1, true}, arrangeNewUnit, 120, 0, 120},
      {"free span, one cell: span is the cell, gap kept", {30, 7, 0, 1, false}, arrangeNewUnit, 30, 7, 30},
      {"free span, 4 cells of 10 with gap 2", {10, 2, 0, 4, false}, arrangeNewUnit, 10, 2, 46},
      {"span 50, 2 cells of 10", {10, 0, 50, 2, false}, arrangeNewSpan, 10, 30, 50},
      {"span 50, 1 cell of 10", {10, 0, 50, 1, false}, arrangeNewSpan, 10, 40, 50},
      {"span 100, 5 cells of 10", {10, 0, 100, 5, false}, arrangeNewSpan, 10, 12.5, 100},
      {"span below the cell", {10, 3, 6, 3, true}, arrangeNewSpan, 10, -10, 10},
      {"fixed span, count 5 in 100 of 10", {10, 0, 100, 5, true}, arrangeNewCount, 10, 12.5, 100},
      {"fixed span, count 1", {10, 4, 100, 1, true}, arrangeNewCount, 10, 90, 100},
      {"free span, count 1: span is the cell", {10, 4, 100, 1, false}, arrangeNewCount, 10, 4, 10},
      {"free span, count 3, gap 4", {10, 4, 0, 3, false}, arrangeNewCount, 10, 4, 38},
      {"gap -2 over 3 cells of 10", {10, -2, 0, 3, false}, arrangeNewGap, 10, -2, 26},
  };
  for (const AxisCase& c : cases) {
    SCOPED_TRACE(c.what);
    ArrangeAxis a = c.before;
    c.rule(a);
    EXPECT_DOUBLE_EQ(a.u, c.u);
    EXPECT_DOUBLE_EQ(a.g, c.g);
    EXPECT_DOUBLE_EQ(a.s, c.s);
  }
}

// Level two repeats the relation with the whole first-level span as its cell. Free: (46 + 10) × 3
// - 10 = 158. Fixed: (200 - 3 × 46) / 2 = 31, and for one block 200 - 46 = 154. A fixed span of 30
// is less than one block, so it is raised to 46 with gap -46.
TEST(ArrangementRules, SecondLevelTakesTheFirstLevelSpanAsItsUnit) {
  struct Case {
    const char* what;
    double s;
    ArrangeAxis2 before;
    double G, S;
  } cases[] = {
      {"free: S = (s + G)·N − G", 46, {10, 0, 3, false}, 10, 158},
      {"fixed: G from S", 46, {0, 200, 3, true}, 31, 200},
      {"fixed, one block: G = S − s", 46, {0, 200, 1, true}, 154, 200},
      {"fixed, S below s: all at one place", 46, {0, 30, 2, true}, -46, 46},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ArrangeAxis2 b = c.before;
    arrangeLevel2(c.s, b);
    EXPECT_DOUBLE_EQ(b.G, c.G);
    EXPECT_DOUBLE_EQ(b.S, c.S);
  }
}

// ---- through the page ---------------------------------------------------------------

class KumihanArrangement : public KumihanTest {
 protected:
  void SetUp() override {
    // The base set-up has to come first, since a mode is opened on what it prepares.
    KumihanTest::SetUp();
    openMode(1);
  }
  // Reading stops at the first character that is not part of a number, so a unit after the value
  // does no harm; a text without a number gives 0.
  static double points(const std::string& shown) { return std::strtod(shown.c_str(), nullptr); }
};

TEST_F(KumihanArrangement, FixedSpanMovesTheGapAndTheSpanFollowsAnOversizedCell) {
  type("hrzCount", "3");
  type("hrzSpan", "100");
  // The span is typed while it is still free and fixed only then, so the 100 is in place when the
  // cell size changes.
  click("fixedSpan_f");
  type("hrzUSize", "20");
  EXPECT_DOUBLE_EQ(lay()->hrzGap, 20);
  EXPECT_DOUBLE_EQ(lay()->hrzSpan, 100);
  EXPECT_DOUBLE_EQ(points(value("hrzGap")), 20);
  // The cell is now larger than the fixed span, so the span yields after all: 3 × 120 - 2 × 120 =
  // 120.
  type("hrzUSize", "120");
  EXPECT_DOUBLE_EQ(lay()->hrzSpan, 120);
  EXPECT_DOUBLE_EQ(lay()->hrzGap, -120);
  EXPECT_DOUBLE_EQ(points(value("hrzSpan")), 120);
  EXPECT_DOUBLE_EQ(points(value("hrzGap")), -120);
  // The level-2 tab shows the new first-level span as its unit.
  EXPECT_DOUBLE_EQ(points(value("hrzUSize2")), 120);
}

TEST_F(KumihanArrangement, SpanOfFiftyWithTwoAndOneCellsOfTen) {
  type("vrtUSize", "10");
  type("vrtCount", "2");
  type("vrtSpan", "50");
  // Two cells of 10 in 50 leave one gap of 30.
  EXPECT_DOUBLE_EQ(lay()->vrtGap, 30);
  type("vrtCount", "1");
  // With a free span, count 1 has just set the span to the cell, 10, so 50 must be typed again
  // before the gap can become 40.
  type("vrtSpan", "50");
  EXPECT_DOUBLE_EQ(lay()->vrtGap, 40);
  EXPECT_DOUBLE_EQ(lay()->vrtSpan, 50);
}

TEST_F(KumihanArrangement, CountsAreClampedAndShownClamped) {
  const struct {
    // 40000 is beyond what the 16-bit count can hold, so it must be clamped before it is stored or
    // it would wrap to a negative number.
    const char* typed;
    int16_t stored;
  } cases[] = {{"0", 1}, {"-5", 1}, {"40000", 32767}, {"12", 12}};
  click("multiLayout_f");  // shows the second level
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    for (const char* id : {"hrzCount", "vrtCount2"}) {
      // Index 8 is the closing zero of "hrzCount" and the 2 of "vrtCount2", so it tells the level
      // whose tab must be in front.
      choose("arrangeItemsTabView", id[8] == '2' ? "#1" : "#0");  // each level on its tab
      type(id, c.typed);
      EXPECT_EQ(value(id), std::to_string(c.stored)) << id;
    }
    EXPECT_EQ(lay()->hrzCount, c.stored);
    EXPECT_EQ(lay()->vrtCount2, c.stored);
  }
}

TEST_F(KumihanArrangement, PageMaximumFollowsTheHostVersion) {
  type("maxPageCount", "5000");
  EXPECT_EQ(value("maxPageCount"), "1000");
  EXPECT_EQ(lay()->maxPageCount, 1000);
  type("maxPageCount", "0");
  EXPECT_EQ(value("maxPageCount"), "1");
  // The limit depends on the host's major version, so the same entry of 5000 ends at 100 here
  // instead of 1000. The mode has to be opened again after a restart.
  restartHost(21);
  openMode(1);
  type("maxPageCount", "5000");
  EXPECT_EQ(value("maxPageCount"), "100");
  EXPECT_EQ(lay()->maxPageCount, 100);
}

TEST_F(KumihanArrangement, PackStyleOutOfRangeKeepsTheStoredOne) {
  choose("packStyle", "#2");
  EXPECT_EQ(lay()->packStyle, 2);
  // The setters are called directly because the menu offers no such items. An index out of range
  // still answers kNoErr; the stored style simply stays.
  EXPECT_EQ(ctrlr()->set_packStyle(7), kNoErr);
  EXPECT_EQ(ctrlr()->set_packStyle(-1), kNoErr);
  EXPECT_EQ(lay()->packStyle, 2);
  // 3 is taken and 4 is not, which marks the upper end for the second level.
  EXPECT_EQ(ctrlr()->set_packStyle2(3), kNoErr);
  EXPECT_EQ(ctrlr()->set_packStyle2(4), kNoErr);
  EXPECT_EQ(lay()->packStyle2, 3);
}

TEST_F(KumihanArrangement, GapFieldsAreGreyAndIgnoreInputWhileTheSpanIsFixed) {
  type("hrzUSize", "10");
  type("hrzCount", "3");
  type("hrzGap", "5");
  // The span is still free and follows the gap: 3 × 10 + 2 × 5 = 40. Fixing it afterwards keeps
  // the gap at 5.
  EXPECT_DOUBLE_EQ(lay()->hrzSpan, 40);
  click("fixedSpan_f");
  auto* gap = static_cast<ui::TextField*>(find("hrzGap"));
  EXPECT_FALSE(gap->isEditable());
  EXPECT_FALSE(enabled("hrzGapStepper"));
  EXPECT_NE(gap->backgroundColor(), (ui::Color{1, 1, 1, 1}));
  // A valid number changes nothing, even when the page is bypassed.
  ai::UnicodeString shown;
  EXPECT_EQ(ctrlr()->set_hrzGap(ai::UnicodeString("30"), 4, shown), kNoErr);
  EXPECT_DOUBLE_EQ(lay()->hrzGap, 5);
  // The driver refuses too, since the field cannot be edited while the span is fixed.
  EXPECT_FALSE(ui::drive::type(gap, "30").ok);
  click("fixedSpan_f");
  EXPECT_TRUE(gap->isEditable());
  EXPECT_EQ(gap->backgroundColor(), (ui::Color{1, 1, 1, 1}));
}

TEST_F(KumihanArrangement, EachLengthFieldSetsItsOwnDirectionAndItsRuleSettlesTheRest) {
  struct Case {
    const char* field;
    // A pointer to the record's member lets one loop check the six fields alike.
    double _Params_Lay_::*stored;
    bool horizontal;
  };
  // The order matters: the cell sizes become 7 before the spans do. A span of 7 then equals the
  // cell and is kept, with gap (7 - 21) / 2 = -7 for three columns; below a larger cell it would
  // be raised and the check for 7 would fail.
  const Case cases[] = {
      {"hrzUSize", &_Params_Lay_::hrzUSize, true}, {"vrtUSize", &_Params_Lay_::vrtUSize, false},
      {"hrzGap", &_Params_Lay_::hrzGap, true},     {"vrtGap", &_Params_Lay_::vrtGap, false},
      {"hrzSpan", &_Params_Lay_::hrzSpan, true},   {"vrtSpan", &_Params_Lay_::vrtSpan, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    type("hrzCount", "3");
    type("vrtCount", "2");
    // A copy taken after the counts are typed, because lay() gives the live record and only the
    // effect of the length is to be compared.
    const _Params_Lay_ before = *lay();
    type(c.field, "7");
    EXPECT_DOUBLE_EQ(lay()->*c.stored, 7);
    // The typed direction's span is unit and gaps again; the other direction is untouched.
    const _Params_Lay_& l = *lay();
    if (c.horizontal) {
      // Whichever of the three was typed, the relation must hold again afterwards.
      EXPECT_DOUBLE_EQ(l.hrzSpan, l.hrzUSize * l.hrzCount + l.hrzGap * (l.hrzCount - 1));
      EXPECT_DOUBLE_EQ(l.vrtUSize, before.vrtUSize);
      EXPECT_DOUBLE_EQ(l.vrtGap, before.vrtGap);
      EXPECT_DOUBLE_EQ(l.vrtSpan, before.vrtSpan);
    } else {
      EXPECT_DOUBLE_EQ(l.vrtSpan, l.vrtUSize * l.vrtCount + l.vrtGap * (l.vrtCount - 1));
      EXPECT_DOUBLE_EQ(l.hrzUSize, before.hrzUSize);
      EXPECT_DOUBLE_EQ(l.hrzGap, before.hrzGap);
      EXPECT_DOUBLE_EQ(l.hrzSpan, before.hrzSpan);
    }
  }
}

TEST_F(KumihanArrangement, AnEntryThatIsNoNumberLeavesTheRecordAndTheFields) {
  type("hrzUSize", "10");
  const _Params_Lay_ before = *lay();
  type("hrzUSize", "abc");
  EXPECT_DOUBLE_EQ(lay()->hrzUSize, before.hrzUSize);
  EXPECT_DOUBLE_EQ(lay()->hrzSpan, before.hrzSpan);
  // The field keeps the odd entry for the person to correct; it is not put back to the stored
  // number.
  EXPECT_EQ(value("hrzUSize"), "abc");
}

TEST_F(KumihanArrangement, ReturnCommitsTheFieldAndTheOtherValuesFollow) {
  type("hrzCount", "2");
  type("hrzGap", "4");
  const double unitBefore = lay()->hrzUSize, spanBefore = lay()->hrzSpan;
  // Typing and Return are driven apart so that the state between them can be checked.
  drive("hrzUSize", [](ui::View* v) { return ui::drive::typeWithoutReturn(v, "15"); });
  EXPECT_DOUBLE_EQ(lay()->hrzUSize, unitBefore);  // not taken while the edit is open
  drive("hrzUSize", [](ui::View* v) { return ui::drive::pressReturn(v); });
  EXPECT_DOUBLE_EQ(lay()->hrzUSize, 15);
  // Two cells of 15 and one gap of 4 make 34.
  EXPECT_DOUBLE_EQ(lay()->hrzSpan, 34);
  // Makes sure that the span really moved and was not 34 from the start.
  EXPECT_NE(spanBefore, 34);
  EXPECT_DOUBLE_EQ(points(value("hrzSpan")), 34);
  auto* field = static_cast<ui::TextField*>(find("hrzUSize"));
  EXPECT_FALSE(field->isBeingEdited());
}

TEST_F(KumihanArrangement, TheSecondTabFallsBackWhileTwoLevelsAreOff) {
  auto* tabs = static_cast<ui::TabView*>(find("arrangeItemsTabView"));
  choose("arrangeItemsTabView", "#1");
  // While the second level is off, choosing its tab leads straight back to the first.
  EXPECT_EQ(tabs->indexOfSelectedTab(), 0);
  click("multiLayout_f");
  // Switching the second level on brings its tab forward by itself and hides skewers_f; switching
  // it off undoes both.
  EXPECT_EQ(tabs->indexOfSelectedTab(), 1);
  EXPECT_TRUE(find("skewers_f")->isHidden());
  choose("arrangeItemsTabView", "#0");
  choose("arrangeItemsTabView", "#1");
  EXPECT_EQ(tabs->indexOfSelectedTab(), 1);
  click("multiLayout_f");
  EXPECT_EQ(tabs->indexOfSelectedTab(), 0);
  EXPECT_FALSE(find("skewers_f")->isHidden());
}

TEST_F(KumihanArrangement, OutlineBoxStaysOffWithNothingSelected) {
  click("drawOutline_f");
  // Without a selection the click is taken back in the box and in the record alike, and a message
  // says what to select.
  EXPECT_EQ(state("drawOutline_f"), 0);
  EXPECT_EQ(lay()->drawOutline_f, 0);
  EXPECT_EQ(alertTexts().back(), panelMessage(PanelMessage::SelectTemplate));
}

TEST_F(KumihanArrangement, CellSizeFromTheSelectionNeedsASelection) {
  // The same message as for the outline box, but this call also returns the error to its caller.
  EXPECT_EQ(ctrlr()->set_objectSize(), kNothingSelectedErr);
  EXPECT_EQ(alertTexts().back(), panelMessage(PanelMessage::SelectTemplate));
}

TEST_F(KumihanArrangement, FlyoutDefaultsShowTheFactoryArrangementWithoutAMessage) {
  type("hrzCount", "7");
  // Counted beforehand, because messages from earlier steps may already be in the host's list.
  const size_t alerts = host_->alerts().size();
  ASSERT_EQ(event([&] { return host_->chooseFlyoutItem(gPlugin->khPanel, "初期設定"); }), kNoErr);
  _Params_Lay_ factory;
  setFactoryDefaults_Lay(factory);
  EXPECT_EQ(lay()->hrzCount, factory.hrzCount);
  EXPECT_EQ(value("hrzCount"), std::to_string(factory.hrzCount));
  EXPECT_EQ(host_->alerts().size(), alerts);
}

TEST_F(KumihanArrangement, PanelIsTitledAfterTheModeAndStoresTheArrangementAtShutDown) {
  std::string title;
  sAIPanel->GetTitle(gPlugin->khPanel, title);
  EXPECT_EQ(title, "組版QUOX6: レコード順次取り込み配列");
  type("vrtCount", "9");
  // Shutting down stores the arrangement, and the newly opened mode must read the 9 back into both
  // record and field.
  restartHost();
  openMode(1);
  EXPECT_EQ(lay()->vrtCount, 9);
  EXPECT_EQ(value("vrtCount"), "9");
}

TEST_F(KumihanArrangement, ModesReplaceOneAnotherAndTheArrangementIsReleased) {
  EXPECT_NE(g->currentKHParams, nullptr);
  openMode(2);
  // Mode 2 has no arrangement, so the shared pointer must be cleared too; otherwise it would still
  // point at the record of the mode just left.
  EXPECT_EQ(g->currentKHParams, nullptr);
  EXPECT_EQ(ctrlr()->arrangement(), nullptr);
  std::string title;
  sAIPanel->GetTitle(gPlugin->khPanel, title);
  EXPECT_EQ(title, "組版QUOX6: レコードちらし取り込み");
  // The global has to name the controller of the mode now open, not the replaced one.
  EXPECT_EQ(gKhCtrlr, ctrlr());
}

TEST_F(KumihanArrangement, RefreshesReturnWhileARunIsUnderWay) {
  openMode(0);  // a mode with an arrangement whose refreshes are counted
  const int before = TestModeCtrlr::syncCount;
  // With this flag set both ways of refreshing must return before they touch the page, so the
  // counter stands still.
  g->mergeBusy_f = 1;
  EXPECT_EQ(ctrlr()->SendAssignInfo(false), kNoErr);
  ctrlr()->callbackLoadPresetData(-2);
  EXPECT_EQ(TestModeCtrlr::syncCount, before);
  g->mergeBusy_f = 0;
  // Without a data file the answer is '!rDB', which a refresh takes as 0.
  EXPECT_EQ(ctrlr()->SendAssignInfo(false), kNoErr);
  // Exactly one more: the refused calls were not saved up for later.
  EXPECT_EQ(TestModeCtrlr::syncCount, before + 1);
}

}  // namespace
}  // namespace quox::kumihan_testing
