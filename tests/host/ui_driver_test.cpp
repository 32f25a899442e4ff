// A person's actions on the sample panel through the widget driver.
#include "host/sdk/AIPanel.h"
#include "host_fixture.h"

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace quox::host::testing {
namespace {

class SamplePanel : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    ASSERT_EQ(loadSample(), kNoErr);
    ASSERT_EQ(host_->chooseMenuItem("Sample_ShowPanel"), kNoErr);
    sample::log().clear();
  }
  template <class T>
  T* control(const std::string& id) {
    auto* c = dynamic_cast<T*>(ui::drive::find(id));
    EXPECT_NE(c, nullptr) << id;
    return c;
  }
};

TEST_F(SamplePanel, TypingAndReturnFireTheFieldActionAndEnableCreate) {
  ASSERT_TRUE(ui::drive::type(ui::drive::find("data"), "4901234567894"));
  EXPECT_EQ(control<ui::Label>("echo")->stringValue(), "4901234567894");
  EXPECT_TRUE(control<ui::Button>("create")->isEnabled());
  ASSERT_TRUE(ui::drive::click(ui::drive::find("create")));
  ASSERT_FALSE(host_->alerts().empty());
  EXPECT_EQ(host_->alerts().back().text, "作成: 4901234567894");
}

TEST_F(SamplePanel, ReturnAppliesAnUnchangedEntryButLeavingAnUnchangedFieldDoesNot) {
  ASSERT_TRUE(ui::drive::type(ui::drive::find("data"), "12"));
  ASSERT_TRUE(ui::drive::pressReturn(ui::drive::find("data")));
  ASSERT_TRUE(ui::drive::typeWithoutReturn(ui::drive::find("data"), "12"));
  ASSERT_TRUE(ui::drive::click(ui::drive::find("live")));  // focus leaves the field
  EXPECT_EQ(sample::log(), (std::vector<std::string>{"data:12", "data:12", "live:0"}));
}

TEST_F(SamplePanel, LeavingAnEditedFieldAppliesItBeforeTheClick) {
  ASSERT_TRUE(ui::drive::typeWithoutReturn(ui::drive::find("scale"), "150"));
  ASSERT_TRUE(ui::drive::click(ui::drive::find("live")));
  EXPECT_EQ(sample::log(), (std::vector<std::string>{"scale:150", "live:0"}));
}

TEST_F(SamplePanel, SteppersAndFieldsClampThroughTheirActions) {
  struct Case {
    const char* what;
    std::function<ui::Outcome()> act;
    const char* shown;
  } cases[] = {
      {"step up", [] { return ui::drive::step(ui::drive::find("scaleStepper"), 1); }, "110"},
      {"type past the maximum", [] { return ui::drive::type(ui::drive::find("scale"), "500"); }, "200"},
      {"step past the maximum", [] { return ui::drive::step(ui::drive::find("scaleStepper"), 3); }, "200"},
      {"step down", [] { return ui::drive::step(ui::drive::find("scaleStepper"), -2); }, "180"},
      {"type below the minimum", [] { return ui::drive::type(ui::drive::find("scale"), "-3"); }, "10"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(c.act());
    EXPECT_EQ(control<ui::TextField>("scale")->stringValue(), c.shown);
  }
}

TEST_F(SamplePanel, WhatAPersonCannotDoIsRefusedWithAReason) {
  struct Case {
    const char* what;
    std::function<ui::Outcome()> act;
    const char* reason;
  } cases[] = {
      {"disabled button", [] { return ui::drive::click(ui::drive::find("create")); }, "disabled"},
      {"missing item", [] { return ui::drive::choose(ui::drive::find("align"), "上"); }, "no item"},
      {"index past the end", [] { return ui::drive::choose(ui::drive::find("align"), "#3"); }, "no item"},
      {"no control", [] { return ui::drive::click(ui::drive::find("nothing")); }, "no such control"},
      {"stepping a button", [] { return ui::drive::step(ui::drive::find("live"), 1); }, "cannot be stepped"},
      {"typing into a label", [] { return ui::drive::type(ui::drive::find("echo"), "x"); }, "cannot be typed"},
      {"row past the end", [] { return ui::drive::clickRow(ui::drive::find("presets"), 3); }, "no row 3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ui::Outcome o = c.act();
    EXPECT_FALSE(o.ok);
    EXPECT_NE(o.message.find(c.reason), std::string::npos) << o.message;
  }
  EXPECT_TRUE(sample::log().empty());
}

TEST_F(SamplePanel, ChoosingByTitleOrIndexRunsTheAction) {
  ASSERT_TRUE(ui::drive::choose(ui::drive::find("align"), "右"));
  ASSERT_TRUE(ui::drive::choose(ui::drive::find("align"), "#1"));
  EXPECT_EQ(sample::log(), (std::vector<std::string>{"align:右", "align:中央"}));
}

TEST_F(SamplePanel, SeparatorsAndDisabledItemsCannotBeChosenButEnabledOnesCan) {
  ui::View* unit = ui::drive::find("unit");
  struct Case {
    const char* item;
    const char* reason;
  } refused[] = {{"#1", "is a separator"}, {"", "is a separator"}, {"インチ", "is disabled"}, {"#3", "is disabled"}};
  for (const auto& c : refused) {
    SCOPED_TRACE(c.item);
    ui::Outcome o = ui::drive::choose(unit, c.item);
    EXPECT_FALSE(o.ok);
    EXPECT_NE(o.message.find(c.reason), std::string::npos) << o.message;
  }
  EXPECT_TRUE(sample::log().empty()) << "a refused choice runs no action";
  EXPECT_EQ(control<ui::PopUpButton>("unit")->indexOfSelectedItem(), 0) << "and leaves the selection";
  ASSERT_TRUE(ui::drive::choose(unit, "ポイント"));
  control<ui::PopUpButton>("unit")->setItemEnabled(3, true);
  ASSERT_TRUE(ui::drive::choose(unit, "インチ"));
  EXPECT_EQ(sample::log(), (std::vector<std::string>{"unit:ポイント", "unit:インチ"}));
}

TEST_F(SamplePanel, TableRowsReorderOnlyAtValidatedDropPositions) {
  ui::View* table = ui::drive::find("presets");
  auto* t = control<ui::TableView>("presets");
  ASSERT_TRUE(ui::drive::dragRows(table, {0}, 3));
  EXPECT_EQ(t->textAt(2, "name"), "A");
  EXPECT_EQ(t->textAt(0, "name"), "B");
  EXPECT_FALSE(ui::drive::dragRows(table, {1}, 2).ok) << "a drop onto its own place is refused";
  EXPECT_FALSE(ui::drive::dragRows(table, {1}, 4).ok) << "past the end";
  EXPECT_FALSE(ui::drive::dragRows(table, {5}, 0).ok) << "no such row";
  ASSERT_TRUE(ui::drive::doubleClickRow(table, 2));
  EXPECT_EQ(sample::log().back(), "load:A");
  EXPECT_EQ(t->selectedRow(), 2);
}

TEST_F(SamplePanel, AHiddenPanelHidesItsControls) {
  ASSERT_EQ(host_->chooseMenuItem("Sample_ShowPanel"), kNoErr);  // toggles it off
  EXPECT_EQ(ui::drive::find("data"), nullptr);
}

TEST_F(SamplePanel, FlyoutItemsReachThePluginsProcedure) {
  AIPanelRef panel = host_->findPanel("サンプル");
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(ui::drive::type(ui::drive::find("scale"), "50"));
  EXPECT_EQ(host_->chooseFlyoutItem(panel, "初期設定"), kNoErr);
  EXPECT_EQ(control<ui::TextField>("scale")->stringValue(), "100");
  EXPECT_EQ(host_->chooseFlyoutItem(panel, "#6"), kNoErr);
  EXPECT_EQ(host_->alerts().back().text, "サンプル 1.0");
  EXPECT_EQ(host_->chooseFlyoutItem(panel, "-"), kNoSuchItemErr);
  EXPECT_EQ(host_->chooseFlyoutItem(panel, "#5"), kNoSuchItemErr) << "separators are not chosen";
}

TEST(Widgets, ComboBoxIndexFollowsTheTextAndMissesGiveMinusOne) {
  ui::ComboBox c;
  c.addItem("Arial");
  c.addItem("OCRB");
  c.setStringValue("OCRB");
  EXPECT_EQ(c.indexOfSelectedItem(), 1);
  c.setStringValue("Nothing");
  EXPECT_EQ(c.indexOfSelectedItem(), -1);
  c.selectItemAtIndex(0);
  EXPECT_EQ(c.stringValue(), "Arial");
}

TEST(Widgets, ItemStatesTravelWithTheirItemsThroughInsertAndRemove) {
  ui::PopUpButton p;
  p.addItems({"a", "b"});
  p.addSeparatorItem();
  p.addItem("c");
  p.setItemEnabled(1, false);
  p.setItemEnabled(2, true);  // a separator stays unchoosable
  p.insertItem("first", 0);
  auto states = [&p] {
    std::string s;
    for (size_t i = 0; i < p.numberOfItems(); ++i) s += p.isSeparatorItem(i) ? '-' : p.isItemEnabled(i) ? 'E' : 'd';
    return s;
  };
  EXPECT_EQ(states(), "EEd-E");
  EXPECT_EQ(p.itemTitleAtIndex(3), "") << "separators have no title";
  p.removeItemAtIndex(1);
  EXPECT_EQ(states(), "Ed-E");
  EXPECT_FALSE(p.isItemEnabled(9)) << "an index past the end";
  p.setItemEnabled(9, true);  // ignored
  p.removeAllItems();
  p.addItem("x");
  EXPECT_EQ(states(), "E");
}

TEST(Widgets, TextFieldSelectionReplacementInsertsAtTheCaret) {
  ui::Window w;
  auto* f = w.contentView()->add<ui::TextField>();
  f->setStringValue("AB");
  ASSERT_TRUE(w.makeFirstResponder(f));
  f->setSelectedRange({1, 0});
  f->replaceSelection("<HT>");
  EXPECT_EQ(f->stringValue(), "A<HT>B");
  f->setSelectedRange({99, 5});  // clamped into the text
  f->replaceSelection("!");
  EXPECT_EQ(f->stringValue(), "A<HT>B!");
}

TEST(Widgets, TabSelectionShowsOnlyItsView) {
  ui::TabView tabs;
  ui::View* a = tabs.addTab("a", "基本");
  ui::View* b = tabs.addTab("b", "詳細");
  EXPECT_FALSE(a->isHidden());
  EXPECT_TRUE(b->isHidden());
  ASSERT_TRUE(ui::drive::choose(&tabs, "詳細"));
  EXPECT_TRUE(a->isHidden());
  EXPECT_FALSE(b->isHidden());
  EXPECT_EQ(tabs.indexOfSelectedTab(), 1);
}

TEST(Widgets, RemovingAViewDetachesItFromItsParentAndWindow) {
  ui::Window w;
  auto page = std::make_unique<ui::View>();
  auto* field = page->add<ui::TextField>();
  w.contentView()->addSubview(page.get());
  ASSERT_TRUE(w.makeFirstResponder(field));
  page.reset();
  EXPECT_TRUE(w.contentView()->subviews().empty());
  EXPECT_EQ(w.firstResponder(), nullptr);
}

TEST(Widgets, TableDragsCarryPasteboardTextAndTellWhereTheyBegan) {
  ui::Window w;
  auto* t = w.contentView()->add<ui::TableView>();
  t->numberOfRows = [] { return 3L; };
  t->writeRows = [](const std::vector<long>& rows) { return "row " + std::to_string(rows.front()); };
  std::vector<ui::TableView::TextDrop> drops;
  t->acceptTextDrop = [&drops](const ui::TableView::TextDrop& d) {
    drops.push_back(d);
    return d.fromThisTable;
  };
  ASSERT_TRUE(ui::drive::dragRows(t, {2}, 0));
  EXPECT_FALSE(ui::drive::dropText(t, "row 1", 0).ok) << "the table refuses text from elsewhere";
  ASSERT_EQ(drops.size(), 2u);
  EXPECT_EQ(drops[0].text, "row 2");
  EXPECT_TRUE(drops[0].fromThisTable);
  EXPECT_EQ(drops[1].text, "row 1");
  EXPECT_FALSE(drops[1].fromThisTable);
  t->validateTextDrop = [](const ui::TableView::TextDrop&) { return false; };
  EXPECT_FALSE(ui::drive::dragRows(t, {0}, 2).ok);
  EXPECT_EQ(drops.size(), 2u) << "a drop that fails validation is never taken";
}

TEST(Widgets, ModalRunWithoutAnyoneToAnswerIsAborted) {
  ui::QueuedResponder r;
  ui::setResponder(&r);
  ui::Window w;
  EXPECT_EQ(w.runModal(), ui::kModalResponseAbort);
  r.modalHandler = [](ui::Window& win) { win.stopModal(ui::kModalResponseOK); };
  EXPECT_EQ(w.runModal(), ui::kModalResponseOK);
  ui::setResponder(nullptr);
}

// A stepper takes the number its field's text starts with, as the C library reads it:
// plain decimals (the pages' own numbers) and every other form alike; no NaN or infinity.
TEST(Widgets, AStepperReadsItsTextAsTheCLibraryDoes) {
  std::vector<std::string> texts = {"12.5", "-0.25", "5.", ".5", "-.5", "0", "-0", "007", "1e3", " 7", "+3",
                                    "0x10", "12.5mm", "1.2.3", "-", ".", "", "abc", "99999999999999999999.5",
                                    "0.1000000000000000055511151231257827", "1.7976931348623157e309"};
  std::mt19937_64 random(31);
  for (int i = 0; i < 2000; ++i) {
    std::string t = random() % 3 == 0 ? "-" : "";
    for (int d = int(random() % 12); d >= 0; --d) t += char('0' + random() % 10);
    if (random() % 2) {
      t += '.';
      for (int d = int(random() % 18); d > 0; --d) t += char('0' + random() % 10);
    }
    texts.push_back(t);
  }
  for (const std::string& t : texts) {
    SCOPED_TRACE(t);
    ui::Stepper s;
    s.setStringValue("42");
    s.setStringValue(t);
    const double expected = std::strtod(t.c_str(), nullptr);
    EXPECT_EQ(s.doubleValue(), std::isfinite(expected) ? expected : 42.0);
  }
  ui::Stepper s;
  s.setStringValue("3");
  for (const char* notFinite : {"nan", "inf", "-infinity", "1e999"}) {
    s.setStringValue(notFinite);
    EXPECT_EQ(s.doubleValue(), 3.0) << notFinite;
  }
}

}  // namespace
}  // namespace quox::host::testing
