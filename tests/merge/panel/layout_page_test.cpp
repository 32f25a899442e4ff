// The record-layout page driven as a person would: choosing the data file,
// assigning record-list rows to the selection, the assignment display, and the
// run buttons with their checks, confirmations, completion and cancel.
#include "merge/panel/panel_messages.h"
#include "tests/merge/panel/layout_fixture.h"

#include "merge/engine/batch_run.h"
#include "merge/engine/engine_records.h"
#include "merge/engine/layout_run.h"
#include "merge/engine/page_run.h"

using quox::panelMessage;
using quox::PanelMessage;

namespace quox::layout_testing {
namespace {

// Completion text after the runs that fill the open document; it recommends the host's revert
// command for taking the result back.
constexpr char kDoneAdding[] =
    "処理を完了しました。\n処理結果を取り消す場合はIllustratorの「ファイル＞復帰」メニューコマンドを使用することをお勧めします。"
    "\n［組版QUOX6］";
// Completion text without the advice on reverting, used below to check that a failed batch run
// does not claim to be done.
constexpr char kDone[] = "処理を完了しました。\n［組版QUOX6］";

using LayoutAssignPage = LayoutPageTest;

TEST_F(LayoutAssignPage, ChosenFileShowsItsFirstRecord) {
  chooseDataFile(writeFile("d.tsv", "name\tcode\tcity\nr1\t1\tx"));
  ASSERT_EQ(table()->rowCount(), 3);
  // Rows count from 0 but their labels from 1, so the third field stands in row 2 as 3.
  EXPECT_EQ(table()->textAt(2, "MainCell"), "3: city");
  EXPECT_EQ(value("pageNum"), "1");
  // The first line of the file counts as record 1, so one step forward shows r1 as the first field
  // of record 2.
  click("nextRecBtn");
  EXPECT_EQ(table()->textAt(0, "MainCell"), "1: r1");
  EXPECT_EQ(g->startRecNum, 2);
}

TEST_F(LayoutAssignPage, HeadingWithEmptyFieldOptionAndFitSuffix) {
  AIArtHandle t = areaText("x", 50, 800, 200, 700);
  chooseDataFile(writeFile("d.tsv", "a\tb\tc\td"));
  select({t});
  // Row 2 is the third field, which is why the tag below holds a 3.
  selectRow(2);
  choose("assignRolePop", "見出し");
  click("dupTemplateForNullField_f");
  click("adjustText_f");
  // The role and both options are read when the button is pressed, so they have to be set before
  // it.
  click("setAssignBtn");
  EXPECT_EQ(assignment(t), "<HD>3*T(-50~0,0,100)h");
  // The reminder not to group heading objects comes first.
  EXPECT_EQ(alertCount("見出しフィールド指定をしたオブジェクトはグループ化しないでください。"), 1);
  // The page shows the assignment of the selection again.
  EXPECT_EQ(value("assignInfo"),
            "フィールド番号: 3（空文字出力）, トラッキング: -50 から 0, 行方向比率: 縮小のみ（開始: 100 % ）");
  EXPECT_EQ(table()->selectedRows(), std::vector<long>{2});
  // The pop-up follows the role from the tag read back: index 1 is the heading entry, after data
  // at 0.
  EXPECT_EQ(static_cast<ui::PopUpButton*>(find("assignRolePop"))->indexOfSelectedItem(), 1);
}

TEST_F(LayoutAssignPage, PageNumbersNeedNoRowAndGoOnTextsOnly) {
  AIArtHandle t = areaText("x", 50, 800, 200, 700);
  AIArtHandle image = nullptr;
  event([&] {
    return sAIArt->NewArt(kRasterArt, kPlaceAboveAll, nullptr, &image);
  });
  chooseDataFile(writeFile("d.tsv", "a\tb"));
  select({t, image});
  choose("assignRolePop", "ページ番号2");
  // A page number takes no field, so the record list and the empty-field option are switched off
  // for this role.
  EXPECT_FALSE(enabled("table"));
  EXPECT_FALSE(enabled("dupTemplateForNullField_f"));
  click("setAssignBtn");
  EXPECT_EQ(assignment(t), "<N2>");
  EXPECT_EQ(assignment(image), "");
  EXPECT_EQ(alertCount("ノンブルを割り当てたオブジェクトはグループ化しないでください。"), 1);
}

TEST_F(LayoutAssignPage, DataRoleWithoutRowAsksForAField) {
  AIArtHandle t = areaText("x", 50, 800, 200, 700);
  chooseDataFile(writeFile("d.tsv", "a\tb"));
  select({t});
  // Makes sure that no row is left selected, so that the data role has no field to write.
  table()->deselectAll();
  click("setAssignBtn");
  EXPECT_EQ(alertCount(panelMessage(PanelMessage::ChooseField)), 1);
  // The alert ends the assignment before a tag is written.
  EXPECT_EQ(assignment(t), "");
}

TEST_F(LayoutAssignPage, DoubleClickAssignsTheRow) {
  AIArtHandle t = areaText("x", 50, 800, 200, 700);
  chooseDataFile(writeFile("d.tsv", "a\tb"));
  select({t});
  // A double click needs no button press: row 1 is assigned as field 2 under the role the page
  // starts with.
  drive("table", [](ui::View* v) { return ui::drive::doubleClickRow(v, 1); });
  EXPECT_EQ(assignment(t), "2");
}

TEST_F(LayoutAssignPage, SelectionShowsQuestionMarkOrDots) {
  chooseDataFile(writeFile("d.tsv", "a\tb\tc\td"));
  AIArtHandle three = areaText("x", 50, 800, 200, 700, "3");
  AIArtHandle four = areaText("y", 250, 800, 400, 700, "4");
  AIArtHandle plain = areaText("z", 50, 600, 200, 500);
  struct Case {
    const char* name;
    std::vector<AIArtHandle> selection;
    std::string shown;
    bool valid;
  };
  const Case cases[] = {
      {"two fields", {three, four}, "?", true},
      {"untagged", {plain}, "...", true},
      {"one field", {three}, "フィールド番号: 3", true},
      {"nothing", {}, "", false},
  };
  // The texts are shared by all cases; changing the selection is enough to refresh both the
  // display and the assign button.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    select(c.selection);
    EXPECT_EQ(value("assignInfo"), c.shown);
    EXPECT_EQ(enabled("setAssignBtn"), c.valid);
  }
}

TEST_F(LayoutAssignPage, RemovingAssignmentsOfSeveralAsksOnce) {
  chooseDataFile(writeFile("d.tsv", "a\tb\tc\td"));
  AIArtHandle a = areaText("x", 50, 800, 200, 700, "3");
  AIArtHandle b = areaText("y", 250, 800, 400, 700, "4");
  select({a, b});
  // One refusal is queued, for the first click. The second click gets the responder's default
  // answer, which lets the removal go on.
  responder_.push(ui::Answer::No);
  click("resetAssignBtn");
  EXPECT_EQ(assignment(a), "3");
  click("resetAssignBtn");
  EXPECT_EQ(assignment(a), "");
  EXPECT_EQ(assignment(b), "");
}

// ---------------------------------------------------------------------------
// Runs.

class LayoutRunPage : public LayoutPageTest {
 protected:
  // A template text for field 1 selected, its bounds the cell, `columns` cells a page.
  AIArtHandle prepare(int recordCount, int columns) {
    // The template must be selected before the bounds button is pressed, since the cell takes its
    // size from the selection. It stays selected for the run, and the alerts are cleared last so
    // that tests can compare the run's own alerts exactly.
    AIArtHandle t = areaText("template", 20, 820, 120, 780, "1");
    select({t});
    click("getBoundsBtn");
    type("hrzCount", std::to_string(columns));
    chooseDataFile(writeFile("d.tsv", records(recordCount)));
    host_->clearAlerts();
    return t;
  }
};

TEST_F(LayoutRunPage, OneRecordFillsTheTemplatesPlace) {
  prepare(5, 2);
  click("oneRecordBtn");
  // One text is left, holding the record: the template's place was filled rather than a copy put
  // beside it.
  EXPECT_EQ(texts(), std::vector<std::string>{"r1"});
  EXPECT_EQ(value("pageNum"), "2");
  EXPECT_EQ(alertTexts(), std::vector<std::string>{});
}

TEST_F(LayoutRunPage, OnePageFillsTheCellsAndTheListMovesOn) {
  prepare(5, 2);
  click("onePageBtn");
  auto t = texts();
  // The helper returns texts in stacking order, which does not matter here, so they are sorted
  // before comparing.
  std::sort(t.begin(), t.end());
  EXPECT_EQ(t, (std::vector<std::string>{"r1", "r2"}));
  EXPECT_EQ(value("pageNum"), "3");
  // Records 1 and 2 went into the two cells, so the list now shows record 3 with its field r3 in
  // the first row.
  EXPECT_EQ(table()->textAt(0, "MainCell"), "1: r3");
  EXPECT_EQ(alertTexts(), std::vector<std::string>{kDoneAdding});
}

// What each run button's run did is the engine's result of the page's request: the
// records from the page's record up to its stop record, the pages and artboards they
// took, the record after them and whether the data holds more.
TEST_F(LayoutRunPage, EachRunsResultTellsWhatItPlacedAndWhatIsLeft) {
  // The artboards expected are the added ones, one fewer than the pages because the first page
  // uses the template's artboard.
  struct ButtonCase {
    const char* button;
    int start, stop;  // stop 0: none
    int64_t records, pages, artboards, next;
    bool left;
  };
  // With two cells a page, all 7 records take 4 pages and 3 added artboards, and the next record
  // is 8. Records 2 to 4 take 2 pages and continue at 5; reaching the stop record reports nothing
  // left, although the file goes on to 7.
  for (const ButtonCase& c : {ButtonCase{"oneRecordBtn", 1, 0, 1, 1, 0, 2, true},
                              ButtonCase{"onePageBtn", 2, 0, 2, 1, 0, 4, true},
                              ButtonCase{"onePageBtn", 4, 5, 2, 1, 0, 6, false},
                              ButtonCase{"addingPagesBtn", 2, 4, 3, 2, 1, 5, false},
                              ButtonCase{"addingPagesBtn", 1, 0, 7, 4, 3, 8, false}}) {
    SCOPED_TRACE(std::string(c.button) + " from " + std::to_string(c.start));
    // Each case starts a new host, so that the template filled by the previous case is not in the
    // way.
    startHost(hostMajorVersion());
    event([] { return gPlugin->ShowKumihanPanel(1, true); });
    prepare(7, 2);
    type("pageNum", std::to_string(c.start));
    // The click toggles the box, so it is made only when the present state differs from the wanted
    // one. That works whatever state the restart brings back.
    if ((state("stopRecNum_f") == 1) != (c.stop > 0)) click("stopRecNum_f");
    if (c.stop > 0) type("stopRecNum", std::to_string(c.stop));
    click(c.button);
    const MergeResult& r = ctrlr()->lastRun;
    EXPECT_EQ(r.records, c.records);
    EXPECT_EQ(r.pages, c.pages);
    EXPECT_EQ(r.artboards, c.artboards);
    EXPECT_EQ(r.nextRecord, c.next);
    EXPECT_EQ(r.dataLeft, c.left);
    // The stop record stays the user's.
    EXPECT_EQ(g->stopRecNum_f, c.stop > 0 ? 1 : 0);
  }
}

TEST_F(LayoutRunPage, RestartOptionFillsTheSameRecordsAgain) {
  prepare(5, 2);
  // With this option on, the run ends by going back to record 1 instead of moving on to 2.
  click("resetStartRecNum_f");
  click("oneRecordBtn");
  EXPECT_EQ(value("pageNum"), "1");
  EXPECT_EQ(g->startRecNum, 1);
}

TEST_F(LayoutRunPage, AddedArtboardsTakeEveryPage) {
  prepare(5, 2);
  click("addingPagesBtn");
  // Five records at two a page need 3 pages; the existing artboard takes the first and two are
  // added.
  EXPECT_EQ(artboards(), 3);
  auto t = texts();
  std::sort(t.begin(), t.end());
  EXPECT_EQ(t, (std::vector<std::string>{"r1", "r2", "r3", "r4", "r5"}));
  // The end of the data, then the completion.
  EXPECT_EQ(alertTexts(), (std::vector<std::string>{panelMessage(PanelMessage::LastRecord), kDoneAdding}));
  // The page maximum the dialog raised holds for that run only.
  EXPECT_EQ(lay()->maxPageCount, 1);
}

TEST_F(LayoutRunPage, CancelAtTheArtboardsQuestionChangesNothing) {
  prepare(5, 2);
  // A second artboard beside the template's is what makes the run ask its question.
  event([] {
    AIArtboardProperties p;
    sAIArtboard->GetArtboardProperties(0, &p);
    int32_t index = 0;
    return sAIArtboard->AddNew(&p, &index);
  });
  const auto before = texts();
  responder_.push(ui::Answer::Cancel);
  click("addingPagesBtn");
  EXPECT_EQ(texts(), before);
  // Two is the number before the run: the one the test added and the original.
  EXPECT_EQ(artboards(), 2);
  EXPECT_EQ(g->startRecNum, 1);
  EXPECT_EQ(alertCount(kDoneAdding), 0);
}

TEST_F(LayoutRunPage, ProgressCancelUndoesTheRunOnceAndKeepsTheEarlierEdit) {
  prepare(40, 2);
  AIArtHandle earlier = areaText("earlier", 300, 300, 400, 200);
  // Returning true asks for a cancel, so the run stops at its first progress report.
  responder_.progressHandler = [](const std::string&, long, long) { return true; };
  // The template is recognised by its tag; the earlier text has none. Selecting it alone keeps
  // that text out of the run.
  AIArtHandle templ = nullptr;
  for (ArtObject* a : host::matchingArt(*doc_, {host::MatchSpec{kTextFrameArt, 0, 0}}))
    if (assignment(a) == "1") templ = a;
  select({templ});
  host_->clearAlerts();
  click("addingPagesBtn");
  EXPECT_EQ(alertCount(kRunCancelledMessage), 1);
  EXPECT_EQ(alertCount(kDoneAdding), 0);
  EXPECT_TRUE(sAIArt->ValidArt(earlier, true));
  auto t = texts();
  std::sort(t.begin(), t.end());
  // The template has its own wording back, so the record already filled in was undone, while the
  // earlier text is untouched.
  EXPECT_EQ(t, (std::vector<std::string>{"earlier", "template"}));
  EXPECT_EQ(artboards(), 1);
}

// Each run button cancelled at its first progress: the page keeps 'STOP' (both run on the
// artboard run, the one page without adding any), the stop record stays where the user
// left it, the earlier edit is still the entry below the run's.
TEST_F(LayoutRunPage, ProgressCancelOfEachRunLeavesItsStatusAndOneUndoEntryAtMost) {
  prepare(40, 2);
  AIArtHandle earlier = areaText("earlier", 300, 300, 400, 200);
  click("stopRecNum_f");
  type("stopRecNum", "30");
  for (const auto& [button, status] : {std::pair<const char*, ASErr>{"onePageBtn", kStopErr},
                                       {"addingPagesBtn", kStopErr}}) {
    SCOPED_TRACE(button);
    // The template is looked up anew in each round instead of keeping a handle across a cancelled
    // run.
    AIArtHandle templ = nullptr;
    for (ArtObject* a : host::matchingArt(*doc_, {host::MatchSpec{kTextFrameArt, 0, 0}}))
      if (assignment(a) == "1") templ = a;
    select({templ});
    host_->clearAlerts();
    // Taken after the selection is set and just before the click, so the difference is the run's
    // own: either no undo entry or a single one.
    const size_t depth = doc_->undoStack().size();
    responder_.progressHandler = [](const std::string&, long, long) { return true; };
    click(button);
    // Removed at once, so that the handler cannot cancel something outside the click being tested.
    responder_.progressHandler = nullptr;
    EXPECT_EQ(ctrlr()->layoutPage()->lastRunStatus, status);
    EXPECT_EQ(alertCount(kRunCancelledMessage), 1);
    EXPECT_GE(doc_->undoStack().size(), depth);
    EXPECT_LE(doc_->undoStack().size(), depth + 1);
    EXPECT_TRUE(sAIArt->ValidArt(earlier, true));
    auto t = texts();
    std::sort(t.begin(), t.end());
    EXPECT_EQ(t, (std::vector<std::string>{"earlier", "template"}));
    EXPECT_EQ(artboards(), 1);
    // A cancelled run must not move the record numbers on: the next one would otherwise skip
    // records that were not placed.
    EXPECT_EQ(g->startRecNum, 1);
    EXPECT_EQ(g->stopRecNum, 30);
  }
}

TEST_F(LayoutRunPage, StopRecordBelowTheStartRunsNothing) {
  prepare(10, 2);
  type("pageNum", "8");
  click("stopRecNum_f");
  // The start is record 8 and the stop record 5, so the range is empty.
  type("stopRecNum", "5");
  host_->clearAlerts();
  for (const char* button : {"oneRecordBtn", "onePageBtn", "addingPagesBtn", "savePagesBtn", "printPagesBtn"}) {
    SCOPED_TRACE(button);
    click(button);
  }
  // Five buttons, five alerts: each run makes this check itself and ends there, leaving the
  // template text as it was.
  EXPECT_EQ(alertCount(panelMessage(PanelMessage::CheckRecordNumbers)), 5);
  EXPECT_EQ(texts(), std::vector<std::string>{"template"});
}

TEST_F(LayoutRunPage, NothingSelectedAsksForTheTemplate) {
  prepare(3, 1);
  // The data file is already chosen, so the missing selection is the one thing the run can
  // complain about.
  select({});
  click("oneRecordBtn");
  EXPECT_EQ(alertTexts(), std::vector<std::string>{panelMessage(PanelMessage::SelectTemplate)});
}

TEST_F(LayoutRunPage, SkewersAskFirstAndDisableTheOnePageRun) {
  prepare(3, 2);
  // The refusal covers the first click; the second is answered by default and accepted. After the
  // refusal the box must go back to 0 together with the stored flag.
  responder_.push(ui::Answer::No);
  click("skewers_f");
  EXPECT_EQ(state("skewers_f"), 0);
  EXPECT_EQ(lay()->skewers_f, 0);
  EXPECT_TRUE(enabled("onePageBtn"));
  click("skewers_f");
  EXPECT_EQ(state("skewers_f"), 1);
  EXPECT_EQ(lay()->skewers_f, 1);
  EXPECT_FALSE(enabled("onePageBtn"));
  // The question is asked on both clicks, whether or not it was refused before.
  EXPECT_EQ(alertCount(panelMessage(PanelMessage::LayoutSkewerQuestion)), 2);
}

TEST_F(LayoutRunPage, RunWithoutDataFileAsksForOne) {
  // Set up by hand, because the usual preparation would choose a data file.
  AIArtHandle t = areaText("template", 20, 820, 120, 780, "1");
  select({t});
  click("oneRecordBtn");
  EXPECT_EQ(alertTexts(), std::vector<std::string>{"取り込むテキストファイルを指定してください。\n［組版QUOX6］"});
}

// A host before major version 22 holds 100 artboards.
class OldHostRunPage : public LayoutRunPage {
 protected:
  // The set-up asks for this version when it starts the host, so the limit already applies when a
  // test body begins.
  int hostMajorVersion() const override { return 21; }
};

TEST_F(OldHostRunPage, BatchPastTheHostsArtboardMaximumFailsWithoutCompletion) {
  prepare(150, 1);
  std::string message;
  // Gives the document a file of its own before the batch run; without it the test stops here,
  // with the host's message.
  ASSERT_EQ(host::saveDocument(*doc_, (root_ / "card.svg").string(), &message), kNoErr) << message;
  // A stored arrangement from a newer host asks for 150 pages a file.
  lay()->maxPageCount = 150;
  host_->clearAlerts();
  click("savePagesBtn");
  // One cell a page makes 150 records into 150 pages, more than the 100 artboards this host
  // allows. The run reports the limit and leaves out its completion text.
  EXPECT_EQ(alertCount(kMaxArtboardsMessage), 1);
  EXPECT_EQ(alertCount(kDone), 0);
}

TEST_F(OldHostRunPage, AddedArtboardsStopAtTheHostsMaximum) {
  prepare(150, 1);
  click("addingPagesBtn");
  EXPECT_EQ(artboards(), 100);
  // Records 1 to 100 fill the 100 artboards, so the next run would continue at 101.
  EXPECT_EQ(g->startRecNum, 101);
  // Records are still left, so the message about the last record is absent; stopping at the
  // maximum counts as a normal completion here.
  EXPECT_EQ(alertTexts(), std::vector<std::string>{kDoneAdding});
}

}  // namespace
}  // namespace quox::layout_testing
