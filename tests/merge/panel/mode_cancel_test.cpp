// A run cancelled in the progress bar on the serial and scattered-record pages: the
// run's changes undone once, the edit made before the run kept and still the one to
// undo, the run's status; and the free import, which has no progress to cancel,
// leaving exactly one undo entry that takes the field back out.
#include <algorithm>

#include "merge/engine/assign_tags.h"
#include "merge/engine/engine_records.h"
#include "merge/engine/layout_run.h"
#include "merge/panel/one_by_one_ctrlr.h"
#include "merge/panel/page_ctrlr.h"
#include "merge/panel/serial_bc_ctrlr.h"
#include "shell/menus.h"
#include "tests/merge/panel/mode_panel_fixture.h"

namespace quox::panel_testing {
namespace {

class ModeCancel : public ModePanelTest {
 protected:
  std::vector<std::string> sortedTexts() const {
    auto t = textContents();
    std::sort(t.begin(), t.end());
    return t;
  }
  size_t undoDepth() const { return host::currentDocument()->undoStack().size(); }
  // Cancels at the first progress update of whatever runs next.
  void cancelAtFirstProgress() {
    responder_.progressHandler = [](const std::string&, long, long) { return true; };
  }
  // The document as before the run, the earlier edit kept, and at most the run's own
  // (empty) entry on the undo stack above what was there.
  void expectUndoneOnce(const std::vector<std::string>& textsBefore, size_t depthBefore, AIArtHandle earlier) {
    EXPECT_EQ(sortedTexts(), textsBefore);
    EXPECT_TRUE(sAIArt->ValidArt(earlier, true));
    EXPECT_GE(undoDepth(), depthBefore) << "an entry made before the run was undone";
    EXPECT_LE(undoDepth(), depthBefore + 1);
  }
};

// ---------------------------------------------------------------------------
// Serial page: one page and added artboards.

class SerialCancel : public ModeCancel {
 protected:
  void SetUp() override {
    ModeCancel::SetUp();
    openMode(0);
    ASSERT_NE(ctrlr<SerialBCCtrlr>(), nullptr);
    // The adding-artboards dialog is accepted as it stands.
    responder_.modalHandler = [](ui::Window&) { ui::drive::click(ui::drive::find("okBtn")); };
    serial_ = pointText("No.0012", {20, 800});
    select({serial_});
    type("stepData", "No.0001");
    click("setAssignBtn");
    type("hrzCount", "3");
    type("vrtCount", "2");
    type("totalCount", "30");
    earlier_ = pointText("earlier", {300, 300});
    select({serial_});
    host_->clearAlerts();
  }
  AIArtHandle serial_ = nullptr;
  AIArtHandle earlier_ = nullptr;
};

TEST_F(SerialCancel, EachRunButtonUndoesTheRunOnceAndKeepsTheEarlierEdit) {
  for (const char* button : {"onePageBtn", "addingPagesBtn"}) {
    SCOPED_TRACE(button);
    const auto before = sortedTexts();
    const size_t depth = undoDepth();
    int32_t artboards = 0;
    sAIArtboard->GetCount(&artboards);
    cancelAtFirstProgress();
    click(button);
    responder_.progressHandler = nullptr;
    EXPECT_EQ(alertCount(kRunCancelledMessage), 1);
    expectUndoneOnce(before, depth, earlier_);
    int32_t after = 0;
    sAIArtboard->GetCount(&after);
    EXPECT_EQ(after, artboards);
    // The serial state is put back for the record layout, the template keeps its assignment.
    EXPECT_STREQ(g->assignTagKey, kAssignTagKey_L);
    EXPECT_EQ(tag(serial_, kAssignTagKey_S), "<SN>");
    host_->clearAlerts();
    select({serial_});
  }
}

TEST_F(SerialCancel, TheRunSequenceReportsTheCancelAsTheEngineReturnsIt) {
  // A one-page run ends a cancel with 0, a run on added artboards with 'STOP'.
  for (const auto& [kind, status] : {std::pair<ai_int16, ASErr>{1, kNoErr}, {2, kStopErr}}) {
    SCOPED_TRACE(kind);
    cancelAtFirstProgress();
    ASErr got = kNoErr;
    event([&] {
      quox::_Params_Lay_* lay = ctrlr<SerialBCCtrlr>()->arrangement();
      got = ctrlr<SerialBCCtrlr>()->GoKumihan(kind, false, kind == 2 ? &lay->maxPageCount : nullptr, false);
      return kNoErr;
    });
    EXPECT_EQ(got, status);
    EXPECT_TRUE(sAIArt->ValidArt(earlier_, true));
    select({serial_});
  }
}

// ---------------------------------------------------------------------------
// Scattered-record page: the import of the selected objects.

TEST_F(ModeCancel, ScatteredImportUndoesTheFilledObjectsAndKeepsTheEarlierEdit) {
  std::string data;
  for (int r = 1; r <= 5; ++r) data += "r" + std::to_string(r) + "\n";
  openMode(2);
  ASSERT_NE(ctrlr<PageCtrlr>(), nullptr);
  openDataFile(writeFile("records.tsv", data));
  std::vector<AIArtHandle> objects;
  for (int r = 1; r <= 4; ++r) {
    AIArtHandle t = pointText("x", {20, 800 - 20.0 * r});
    const std::string value = std::to_string(r) + "-1";
    event([&] { return sAITag->SetTag(t, kAssignTagKey_P, kTagString, value.c_str()); });
    objects.push_back(t);
  }
  AIArtHandle earlier = pointText("earlier", {300, 300});
  select(objects);
  host_->clearAlerts();
  const auto before = sortedTexts();
  const size_t depth = undoDepth();
  cancelAtFirstProgress();
  click("importPageBtn");
  expectUndoneOnce(before, depth, earlier);
  // A stop is no failure to report.
  EXPECT_EQ(alertTexts(), std::vector<std::string>{});

  responder_.progressHandler = nullptr;
  ASErr status = kNoErr;
  cancelAtFirstProgress();
  event([&] {
    status = ctrlr<PageCtrlr>()->GoKumihan(1, false, nullptr, false);
    return kNoErr;
  });
  EXPECT_EQ(status, kNoErr);
  EXPECT_EQ(sortedTexts(), before);
}

// ---------------------------------------------------------------------------
// Free import: one field, one undo entry.

TEST_F(ModeCancel, FreeImportIsOneUndoEntryThatTakesTheFieldBackOut) {
  openMode(3);
  ASSERT_NE(ctrlr<OneByOneCtrlr>(), nullptr);
  openDataFile(writeFile("people.csv", "山田,太郎,東京\n"));
  AIArtHandle earlier = pointText("earlier", {300, 300});
  AIArtHandle t = pointText("old", {20, 700});
  select({t});
  const size_t depth = undoDepth();
  doubleClickRow(1);
  ASSERT_EQ(textOf(t), "太郎");
  ASSERT_EQ(undoDepth(), depth + 1);
  EXPECT_EQ(host::currentDocument()->undoStack().back().undoText,
            std::string("組版QUOX6: ") + KumihanMenuItemStr[3]);
  event([] { return host::currentDocument()->undo() ? kNoErr : kBadParameterErr; });
  EXPECT_EQ(textOf(t), "old");
  EXPECT_TRUE(sAIArt->ValidArt(earlier, true));
}

}  // namespace
}  // namespace quox::panel_testing
