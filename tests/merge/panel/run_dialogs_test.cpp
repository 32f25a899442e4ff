// The batch-save, batch print and adding-artboards dialogs driven as a person
// would: the figures they show, the naming controls and their rules, the boxes,
// OK with Command or Option held, and Cancel.
#include <gtest/gtest.h>

#include <cstring>

#include "foundation/quox_globals.h"
#include "host/sdk/AIAppTypes.h"
#include "merge/engine/assign_tags.h"
#include "merge/engine/engine_records.h"
#include "merge/panel/add_artboard_dialog.h"
#include "merge/panel/batch_dialog.h"
#include "merge/panel/batch_print_dialog.h"
#include "merge/panel/panel_messages.h"
#include "tests/merge/panel/dialog_fixture.h"

using quox::panelMessage;
using quox::PanelMessage;

namespace quox::panel_testing {
namespace {

// Opens the batch-save, batch print and adding-artboards dialogs on one shared _BatchData_ and a
// data file of five records with two fields each. A test prepares batch and the globals, then
// run() installs its actions as the responder's modal handler and creates the dialog inside a host
// event. Labels and controls are checked within the actions, while the dialog is open; stored
// values are checked after it has closed. Since batch and g last for the whole test, a second
// dialog starts from what the first one left there.
constexpr const char* kTitle = "組版QUOX6: レコード順次取り込み配列";

class RunDialogs : public DialogTest {
 protected:
  // The base SetUp must come first, because the lines after it write into the test's folder and
  // through g.
  void SetUp() override {
    DialogTest::SetUp();
    // Five records; the template lies beside them.
    const std::string data = writeFile("labels.tsv", "Tanaka\tA\nSato\tB\nSuzuki\tC\nKato\tD\nIto\tE\n");
    setDataFilePath(*g, data);
    g->dataFileEncoding = 1;
    g->separator = kSeparatorTab;
    g->ignoreTextAdjust_f = 0;
    std::snprintf(g->assignTagKey, sizeof g->assignTagKey, "%s", kAssignTagKey_L);
    // Only the path matters: the expected output names are built from "label" and ".svg", and
    // nothing here creates the file.
    batch.templatePath = (root_ / "label.svg").string();
    batch.startRecNum = 1;
    batch.endRecNum = 5;
    batch.pageTotalNum = 5;
    batch.maxPageCount = 1;
  }
  // Runs a dialog with `actions` done by the person while it is open; the result code.
  template <class Dialog, class... Args>
  int run(const std::function<void()>& actions, Args&&... args) {
    // Neither OK (0) nor Cancel (1), so a dialog that never reports a result fails the comparison.
    int result = -1;
    // The handler runs while the dialog is open. With empty actions it returns without pressing a
    // button, which is how a dialog nobody answers is played.
    responder_.modalHandler = [&](ui::Window& w) {
      EXPECT_EQ(w.title(), kTitle);
      if (actions) actions();
    };
    event([&] {
      // batch arrives as an lvalue and is forwarded as a reference, so what the dialog stores can
      // be read from it afterwards.
      Dialog dialog(std::forward<Args>(args)..., kTitle, result);
      return kNoErr;
    });
    // The handler refers to this call's actions, so it must not outlive the call.
    responder_.modalHandler = nullptr;
    return result;
  }
  int runBatch(const std::function<void()>& actions) { return run<BatchDialog>(actions, batch); }
  int runPrint(const std::function<void()>& actions) { return run<BatchPrintDialog>(actions, batch); }
  int runAddArtboard(const std::function<void()>& actions, ArtboardNameSource source = nullptr) {
    return run<AddArtboardDialog>(actions, batch, std::move(source));
  }
  // Cuts off the test folder only when the path starts with it. A path elsewhere comes back whole,
  // so a wrong folder shows up in the comparison.
  std::string fileName(const std::string& path) const {
    const std::string folder = root_.string() + "/";
    return path.rfind(folder, 0) == 0 ? path.substr(folder.size()) : path;
  }

  _BatchData_ batch;
};

// One row of the figures test: setup changes a blank _BatchData_, key becomes the assign tag key,
// and labels holds only the outlets that matter to the case.
struct FigureCase {
  const char* what;
  std::function<void(_BatchData_&)> setup;
  const char* key;
  std::vector<std::pair<const char*, const char*>> labels;  // outlet, text
};

TEST_F(RunDialogs, BatchDialogShowsTheRunsFigures) {
  // The file total rounds up: 25 pages at 10 a file give 3 files, 20 pages give exactly 2. With
  // the document's 2 artboards, the 7 pages give 7 files and the page total reads "(2) x 7".
  const FigureCase cases[] = {
      {"25 pages, 10 a file", [](_BatchData_& d) { d.pageTotalNum = 25, d.maxPageCount = 10; }, kAssignTagKey_L,
       {{"pageTotalNum", "25"}, {"maxArtboardCount", "10"}, {"fileTotalNum", "3"}, {"imposition", "レコード順"}}},
      {"20 pages, 10 a file", [](_BatchData_& d) { d.pageTotalNum = 20, d.maxPageCount = 10; }, kAssignTagKey_L,
       {{"fileTotalNum", "2"}}},
      {"the document's 2 artboards, 7 pages",
       [](_BatchData_& d) { d.artboardCount = 2, d.pageTotalNum = 7, d.maxPageCount = 1; }, kAssignTagKey_L,
       {{"maxArtboardCount", "(2) 追加なし"}, {"pageTotalNum", "(2) x 7"}, {"fileTotalNum", "7"}}},
      {"two levels",
       [](_BatchData_& d) {
         // The inner grid is named first and the outer one second, so 3 x 4 repeated 2 x 1 reads
         // "3 x 4 を 2 x 1".
         d.multiLayout_f = 1, d.hrzCount = 3, d.vrtCount = 4, d.hrzCount2 = 2, d.vrtCount2 = 1;
       },
       kAssignTagKey_L, {{"hvNums", "3 x 4 を 2 x 1"}}},
      {"one level", [](_BatchData_& d) { d.hrzCount = 3, d.vrtCount = 4; }, kAssignTagKey_L, {{"hvNums", "3 x 4"}}},
      {"records", [](_BatchData_& d) { d.startRecNum = 12, d.endRecNum = 340; }, kAssignTagKey_L,
       {{"startRecNum", "12"}, {"endRecNum", "340"}}},
      {"record layout with skewers", [](_BatchData_& d) { d.skewers_f = 1, d.forcePageBreak_f = 1; },
       kAssignTagKey_L, {{"forcePageBreakInfo", "串刺し面付け時は無効"}, {"imposition", "串刺し"}}},
      {"serial with skewers", [](_BatchData_& d) { d.skewers_f = 1; }, kAssignTagKey_S,
       {{"forcePageBreakInfo", "なし"}}},
      {"heading breaks", [](_BatchData_& d) { d.forcePageBreak_f = 1; }, kAssignTagKey_L,
       {{"forcePageBreakInfo", "あり"}}},
  };
  for (const FigureCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A blank batch keeps flags such as skewers_f from reaching the next case. It also drops the
    // values from SetUp, so the template path is set again.
    batch = _BatchData_{};
    batch.templatePath = (root_ / "label.svg").string();
    c.setup(batch);
    std::snprintf(g->assignTagKey, sizeof g->assignTagKey, "%s", c.key);
    runBatch([&] {
      for (const auto& [outlet, text] : c.labels) EXPECT_EQ(value(outlet), text) << outlet;
      modalClick("okBtn");
    });
  }
}

TEST_F(RunDialogs, TypedNumbersAreBroughtIntoRange) {
  const struct {
    const char* field;
    const char* typed;
    const char* shown;
    // A pointer to member lets one loop check both fieldNum and startNum after OK.
    int64_t _BatchData_::*stored;
    int64_t expected;
  } cases[] = {
      {"fieldNum", "0", "1", &_BatchData_::fieldNum, 1},
      {"fieldNum", "-7", "1", &_BatchData_::fieldNum, 1},
      {"fieldNum", "40000", "32767", &_BatchData_::fieldNum, 32767},
      {"fieldNum", "1e300", "32767", &_BatchData_::fieldNum, 32767},
      {"fieldNum", "2", "2", &_BatchData_::fieldNum, 2},
      {"startNum", "-5", "0", &_BatchData_::startNum, 0},
      {"startNum", "3000000000", "2147483647", &_BatchData_::startNum, 2147483647},
      {"startNum", "1e300", "2147483647", &_BatchData_::startNum, 2147483647},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.typed);
    batch.whichSaveName = kNameFromField;  // the field number is enabled
    batch.startRecNum = 99;  // past the data: the name builder leaves the numbers alone
    runBatch([&] {
      // The field number is held to 1 to 32767 and the start number to 0 to 2147483647. A value
      // such as 1e300, far beyond any int64_t, must still end at the upper limit. The stepper has
      // to show the same figure as the field.
      modalType(c.field, c.typed);
      EXPECT_EQ(value(c.field), c.shown);
      EXPECT_EQ(value(std::string(c.field) + "Stepper"), c.shown);
      modalClick("okBtn");
    });
    EXPECT_EQ(batch.*c.stored, c.expected);
  }
}

TEST_F(RunDialogs, FieldPastTheRecordsLastNamesByTheLastField) {
  batch.whichSaveName = kNameFromField;
  batch.wayToNum2 = kFieldValueAlone;
  runBatch([&] {
    // The range alone would give 32767. Record 1 is "Tanaka, A", so the preview brings the number
    // down to 2 and takes the name from "A".
    modalType("fieldNum", "40000");
    EXPECT_EQ(value("fieldNum"), "2");
    EXPECT_EQ(fileName(value("filePath")), "A.svg");
    modalClick("okBtn");
  });
  EXPECT_EQ(batch.fieldNum, 2);
}

TEST_F(RunDialogs, NamingChoicesEnableTheirControls) {
  batch.wayToNum = kNumberInBrackets;
  runBatch([&] {
    // Template names: the field number is off, the four numbering rows are shown.
    EXPECT_FALSE(enabled("fieldNum"));
    EXPECT_FALSE(hidden("wayToNum"));
    EXPECT_TRUE(hidden("wayToNum2"));
    // Rows count from 0, so this is the fourth one, matching kNumberInBrackets set before the
    // dialog opened.
    EXPECT_EQ(selected("wayToNum"), 3);
    // A number in "[NNN]" or in the name's digits takes their width.
    EXPECT_TRUE(enabled("startNum"));
    EXPECT_FALSE(enabled("digitNum"));
    modalChoose("wayToNum", "#2");
    EXPECT_TRUE(enabled("startNum"));
    EXPECT_FALSE(enabled("digitNum"));
    modalChoose("wayToNum", "#1");
    EXPECT_TRUE(enabled("digitNum"));
    // The field value alone: no number at all.
    modalChoose("whichSaveName", "#1");
    EXPECT_TRUE(enabled("fieldNum"));
    EXPECT_TRUE(enabled("fieldNumStepper"));
    EXPECT_TRUE(hidden("wayToNum"));
    modalChoose("wayToNum2", "#1");
    EXPECT_FALSE(enabled("startNum"));
    EXPECT_FALSE(enabled("startNumStepper"));
    EXPECT_FALSE(enabled("digitNum"));
    EXPECT_FALSE(static_cast<ui::Label*>(find("digitNumLabel"))->isEnabled());
    // Back to the template's name: its matrix shows the row last chosen.
    modalChoose("whichSaveName", "#0");
    EXPECT_FALSE(hidden("wayToNum"));
    // Row 1 was chosen before the switch to the field value. Each matrix keeps its own row while
    // hidden, so returning does not reset it.
    EXPECT_EQ(selected("wayToNum"), 1);
    modalClick("okBtn");
  });
  EXPECT_EQ(batch.whichSaveName, kNameFromTemplate);
  // OK stores the rows of both matrices, including the one that was hidden at the time.
  EXPECT_EQ(batch.wayToNum, kNumberAfter);
  EXPECT_EQ(batch.wayToNum2, kFieldValueAlone);
}

TEST_F(RunDialogs, FilePathPreviewsTheFirstOutputName) {
  runBatch([&] {
    EXPECT_EQ(fileName(value("filePath")), "1_label.svg");
    modalChoose("wayToNum", "#1");
    EXPECT_EQ(fileName(value("filePath")), "label_1.svg");
    // This choice has to come before the typing, because the field number is disabled while the
    // template gives the name.
    modalChoose("whichSaveName", "#1");
    modalType("fieldNum", "2");
    // The second field of record 1 is "A", and the number still stands in front because wayToNum2
    // is at its first row.
    EXPECT_EQ(fileName(value("filePath")), "1_A.svg");
    modalChoose("wayToNum2", "#1");
    EXPECT_EQ(fileName(value("filePath")), "A.svg");
    modalClick("okBtn");
  });
}

TEST_F(RunDialogs, StartNumberWidensTheChosenWidth) {
  runBatch([&] {
    modalChoose("digitNum", "#1");  // width 2
    EXPECT_EQ(fileName(value("filePath")), "01_label.svg");
    modalType("startNum", "1000");
    // 1000 needs four digits, so the width grows from 2 to 4. Row n stands for width n + 1, hence
    // row 3.
    EXPECT_EQ(selected("digitNum"), 3);  // width 4
    EXPECT_EQ(fileName(value("filePath")), "1000_label.svg");
    modalClick("okBtn");
  });
  EXPECT_EQ(batch.digitNum, 4);
  EXPECT_EQ(batch.startNum, 1000);
}

TEST_F(RunDialogs, OkStoresTheCommandKeyAndCancelStopsTheRun) {
  // Both print flags start set, to show that OK in the batch-save dialog clears them.
  batch.print_f = 1;
  batch.printDialog_f = 1;
  EXPECT_EQ(runBatch([&] { modalClick("okBtn"); }), 0);
  EXPECT_EQ(batch.writeCopy_f, 0);
  EXPECT_EQ(batch.print_f, 0);
  EXPECT_EQ(batch.printDialog_f, 0);
  EXPECT_EQ(runBatch([&] {
              // The key is held only around the click and released before the handler returns, so
              // it cannot affect the next dialog.
              ui::setModifierFlags(kModifierCommand);
              modalClick("okBtn");
              ui::setModifierFlags(0);
            }),
            0);
  EXPECT_EQ(batch.writeCopy_f, 1);
  EXPECT_EQ(runBatch([&] { modalClick("cancelBtn"); }), 1);
  // Nobody answering the dialog is no consent to a batch.
  EXPECT_EQ(runBatch(nullptr), 1);
}

TEST_F(RunDialogs, TextFitBoxFollowsAndSetsTheRunsFlag) {
  // This flag lives in the globals, not in batch, so both dialogs work on the same one: the first
  // turns it from 1 to 0, the second shows 0 and turns it back to 1.
  g->ignoreTextAdjust_f = 1;
  runBatch([&] {
    EXPECT_EQ(state("ignoreTextAdjust_f"), 1);
    modalClick("ignoreTextAdjust_f");
    modalClick("okBtn");
  });
  EXPECT_EQ(g->ignoreTextAdjust_f, 0);
  runAddArtboard([&] {
    EXPECT_EQ(state("ignoreTextAdjust_f"), 0);
    modalClick("ignoreTextAdjust_f");
    modalClick("okBtn");
  });
  EXPECT_EQ(g->ignoreTextAdjust_f, 1);
}

TEST_F(RunDialogs, PrintDialogChoosesDoubleSidedAnew) {
  // Set to 1 on purpose: the box must still open unticked, so double-sided printing is chosen
  // again for each run.
  batch.doubleSidedPrint_f = 1;
  batch.printDialog_f = 1;
  batch.artboardCount = 2;
  batch.pageTotalNum = 7;
  EXPECT_EQ(runPrint([&] {
              EXPECT_EQ(value("pageTotalNum"), "(2) x 7");
              EXPECT_EQ(state("doubleSidedPrint_f"), 0);
              EXPECT_TRUE(enabled("doubleSidedPrint_f"));
              // Three clicks turn the box on, off and on again. It ends ticked, with two notices
              // for the two times it was turned on.
              modalClick("doubleSidedPrint_f");
              modalClick("doubleSidedPrint_f");
              modalClick("doubleSidedPrint_f");
              // Option held during OK is what leaves printDialog_f at 1.
              ui::setModifierFlags(kModifierOption);
              modalClick("okBtn");
              ui::setModifierFlags(0);
            }),
            0);
  EXPECT_EQ(batch.print_f, 1);
  EXPECT_EQ(batch.doubleSidedPrint_f, 1);
  EXPECT_EQ(batch.printDialog_f, 1);
  // The notice once for every turning on, nothing for turning off.
  EXPECT_EQ(alertTexts(), std::vector<std::string>(2, panelMessage(PanelMessage::DoubleSidedPrint)));

  // Without this, the two notices of the first run would still be counted in the check at the end.
  host_->clearAlerts();
  batch.skewers_f = 1;
  batch.artboardCount = 1;
  EXPECT_EQ(runPrint([&] {
              EXPECT_EQ(value("pageTotalNum"), "7");
              EXPECT_EQ(state("doubleSidedPrint_f"), 0);
              EXPECT_FALSE(enabled("doubleSidedPrint_f"));
              // The driver is called directly so that its refusal can be read as a result.
              EXPECT_FALSE(ui::drive::click(find("doubleSidedPrint_f")).ok);
              modalClick("cancelBtn");
            }),
            1);
  // The first run left both flags at 1, so these checks show that they are cleared even when the
  // dialog is cancelled.
  EXPECT_EQ(batch.doubleSidedPrint_f, 0);
  EXPECT_EQ(batch.printDialog_f, 0);
  EXPECT_TRUE(alertTexts().empty());
}

TEST_F(RunDialogs, AddArtboardBoxFollowsThePagesAndSkewers) {
  const struct {
    const char* what;
    uint8_t skewers, remembered;
    int64_t pages, maximum;
    const char* maxShown;
    int box;
    bool boxEnabled;
  } cases[] = {
      {"skewers", 1, 0, 12, 20, "串刺し面付け時は無効", 1, false},
      {"12 of 20, remembered on", 0, 1, 12, 20, "20", 1, false},
      {"12 of 20, remembered off", 0, 0, 12, 20, "20", 0, false},
      {"30 of 20", 0, 1, 30, 20, "20", 1, true},
  };
  // Skewers force the box on and lock it. Otherwise it shows the remembered value, and it can be
  // changed only when the pages exceed the maximum, as with 30 of 20. OK stores the state shown,
  // so the skewers case turns a remembered 0 into 1.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    batch.skewers_f = c.skewers;
    batch.extendMaxArtbordCount_f = c.remembered;
    batch.pageTotalNum = c.pages;
    batch.maxPageCount = c.maximum;
    runAddArtboard([&] {
      EXPECT_EQ(value("maxArtboardCount"), c.maxShown);
      EXPECT_EQ(value("pageTotalNum"), std::to_string(c.pages));
      EXPECT_EQ(state("extendMaxArtbordCount_f"), c.box);
      EXPECT_EQ(enabled("extendMaxArtbordCount_f"), c.boxEnabled);
      modalClick("okBtn");
    });
    EXPECT_EQ(batch.extendMaxArtbordCount_f, c.box);
  }
  // Enabled, the box sets the run's flag; Cancel leaves what the box changed.
  EXPECT_EQ(runAddArtboard([&] {
              modalClick("extendMaxArtbordCount_f");
              modalClick("cancelBtn");
            }),
            1);
  EXPECT_EQ(batch.extendMaxArtbordCount_f, 0);
}

TEST_F(RunDialogs, AddArtboardShowsTheHostsArtboardMaximum) {
  for (int major : {21, 22, 29}) {
    SCOPED_TRACE(major);
    // The version must be set before startHost(), since it takes effect with the new host. 21 and
    // 22 lie on either side of the step from 100 to 1000 artboards.
    hostMajor_ = major;
    startHost();
    runAddArtboard([&] {
      EXPECT_EQ(value("aiMaxArtboard"), major >= 22 ? "1000" : "100");
      modalClick("okBtn");
    });
  }
}

TEST_F(RunDialogs, AddArtboardShowsTheFirstArtboardsName) {
  runAddArtboard(
      [&] {
        EXPECT_EQ(value("artboardName"), "Label_Tanaka");
        EXPECT_EQ(value("forcePageBreakInfo"), "なし");
        modalClick("okBtn");
      },
      [](char* buffer, long size) {
        // snprintf counts the terminating null in its limit, hence one more than the size given.
        std::snprintf(buffer, size_t(size) + 1, "%s", "Label_Tanaka");
        return kNoErr;
      });
  // A name the builder cannot make leaves the layout's text.
  std::string layoutText;
  // The source reports an error and writes nothing, so the label must keep some text of its own.
  runAddArtboard([&] { layoutText = value("artboardName"); modalClick("okBtn"); },
                 [](char*, long) { return ASErr(kDataOpenErr); });
  EXPECT_FALSE(layoutText.empty());
  // At most 1023 bytes, cut at a whole character.
  runAddArtboard(
      [&] {
        const std::string shown = value("artboardName");
        // One byte for "a" and 340 characters of 3 bytes make 1021. One more character would need
        // 1024, over the limit of 1023.
        EXPECT_EQ(shown.size(), 1021u);
        EXPECT_EQ(shown.substr(shown.size() - 3), "名");
        modalClick("okBtn");
      },
      [](char* buffer, long size) {
        // The single byte shifts the characters that follow. Without it, 341 of them would fill
        // 1023 bytes exactly and the cut would never fall inside one.
        std::string name = "a";
        while (name.size() < 1500) name += "名";  // 3 bytes each: byte 1023 falls inside one
        // snprintf cuts by bytes and can leave part of a character at the end of the buffer, which
        // must not reach the label.
        std::snprintf(buffer, size_t(size) + 1, "%s", name.c_str());
        return kNoErr;
      });
}

}  // namespace
}  // namespace quox::panel_testing
