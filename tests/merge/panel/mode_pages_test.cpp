// The serial, scattered-record and free-import pages as a person uses them:
// start data and steps shown, assignments made with the page's buttons, runs
// started from the page, and fields imported by a double click.
#include "foundation/symbology_table.h"
#include "host/sdk/AIDocument.h"
#include "merge/engine/assign_tags.h"
#include "merge/engine/engine_presets.h"
#include "host/io/render.h"
#include "host/sdk/AIPreference.h"
#include "merge/panel/panel_messages.h"
#include "tests/support/symbol_reader.h"
#include "merge/panel/one_by_one_ctrlr.h"
#include "merge/panel/one_by_one_view.h"
#include "merge/panel/page_view.h"
#include "merge/panel/page_ctrlr.h"
#include "merge/panel/serial_bc_ctrlr.h"
#include "merge/panel/serial_bc_logic.h"
#include "tests/merge/panel/jan13_template.h"
#include "tests/merge/panel/mode_panel_fixture.h"

using quox::panelMessage;
using quox::PanelMessage;

namespace quox::panel_testing {
namespace {

// Works the panel's pages through their named fields, buttons and table rows, then checks what the
// page shows, the tags on the art, the alerts and the text in the document. Each fixture opens its
// mode in SetUp, and the record pages load a data file after that. Tests select art before
// pressing a button, because assignments and imports act on the selection. Changes made straight
// to the document or a control are wrapped in event. The shared state g holds the record number,
// field index and line count that the pages and the tests both use.
class SerialPage : public ModePanelTest {
 protected:
  void SetUp() override {
    ModePanelTest::SetUp();
    openMode(0);
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without its
    // controller.
    ASSERT_NE(ctrlr<SerialBCCtrlr>(), nullptr);
  }
  AIArtHandle jan13(const std::string& data, const std::string& addon) {
    AIArtHandle made = nullptr;
    // The handle is filled through the reference capture, so event has to run the lambda before it
    // returns.
    event([&] { return test::drawJan13(data, addon, made); });
    return made;
  }
};

TEST_F(SerialPage, ATextShowsItsStartDataWithAZeroStepAndTheStepperCountsTheStep) {
  AIArtHandle t = pointText("No.0012", {20, 700});
  select({t});
  EXPECT_EQ(value("startData"), "No.0012");
  EXPECT_EQ(value("stepData"), "No.0000");
  EXPECT_EQ(value("assignInfo"), "...");
  EXPECT_TRUE(enabled("setAssignBtn"));
  type("stepData", "10");
  step("stepDataCounter", -1);
  // The stepper keeps the width of the typed step: 10 less 1 is 09, not 9.
  EXPECT_EQ(value("stepData"), "09");
  step("stepDataCounter", 1);
  EXPECT_EQ(value("stepData"), "10");
  type("stepData", "No.0001");
  // The typed step was never assigned, so this click brings back the zero step made from the start
  // data.
  click("templateBtn");
  EXPECT_EQ(value("stepData"), "No.0000");
}

TEST_F(SerialPage, JanStartDataShowsTheAddOnAndAThirteenDigitCodeRaisesTheCheckDigitNotice) {
  AIArtHandle withAddon = jan13("490123456789", "12");
  select({withAddon});
  EXPECT_EQ(value("startData"), "490123456789&12");
  AIArtHandle full = jan13("4901234567894", "");
  // Here select takes the whole new selection, so the barcode with the add-on drops out and the
  // start data is that of this one alone.
  select({full});
  EXPECT_EQ(value("startData"), "4901234567894");
  type("stepData", "1");
  click("setAssignBtn");
  EXPECT_EQ(tag(full, kAssignTagKey_S), "<SN>");
  EXPECT_EQ(tag(full, kAssignTagKey_Delta), "1");
  // Stops the test before back() is called on an empty list, which would be undefined.
  ASSERT_FALSE(alertTexts().empty());
  EXPECT_EQ(alertTexts().back(), panelMessage(PanelMessage::UserCheckDigit));
}

TEST_F(SerialPage, AssignedTextsRunAsASerialArrayOnOnePage) {
  AIArtHandle t = pointText("No.0012", {20, 700});
  select({t});
  type("stepData", "No.0001");
  click("setAssignBtn");
  EXPECT_EQ(tag(t, kAssignTagKey_S), "<SN>");
  EXPECT_EQ(value("assignInfo"), "連番");
  type("hrzCount", "3");
  // The total is held between 1 and 2147483647, the largest signed 32-bit number, so 0 and
  // 3000000000 land on the two ends.
  type("totalCount", "0");
  EXPECT_EQ(value("totalCount"), "1");
  type("totalCount", "3000000000");
  EXPECT_EQ(value("totalCount"), "2147483647");
  // The total still stands at its maximum here, so it is the size of the array, three across, that
  // limits the run to three copies.
  click("onePageBtn");
  std::vector<std::string> shown = textContents();
  // Sorted because the test is about which texts exist, not their order in the document.
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, (std::vector<std::string>{"No.0012", "No.0013", "No.0014"}));
  // The run read its own data file and put the record layout's state back.
  EXPECT_STREQ(g->assignTagKey, kAssignTagKey_L);
}

TEST_F(SerialPage, AJanBarcodeCountsUpAndEveryCopyReads) {
  AIArtHandle bc = jan13("490123456789", "");
  select({bc});
  EXPECT_EQ(value("startData"), "490123456789");
  type("stepData", "1");
  click("setAssignBtn");
  click("getBoundsBtn");
  type("hrzCount", "3");
  type("hrzGap", "20");
  type("totalCount", "3");
  click("onePageBtn");
  host::RenderOptions opt;
  opt.dpi = 200;
  // The row of copies only: the rest of the page holds nothing to read.
  opt.area = host::currentDocument()->artboards[0].rect;
  // Page coordinates grow upwards, so top is the larger number; left and right stay those of the
  // artboard.
  opt.area.top = 760;
  opt.area.bottom = 600;
  host::RenderedImage img;
  std::string message;
  ASSERT_EQ(host::renderToImage(*host::currentDocument(), opt, img, &message), kNoErr) << message;
  test::GrayImage gray(img.width, img.height);
  for (size_t i = 0; i < img.argb.size(); ++i) {
    const uint32_t p = img.argb[i];
    // The reader takes grey values: red, green and blue are averaged and alpha is ignored. The sum
    // is at most 765, and 765 / 3 = 255 fits the byte.
    gray.pixels[i] = uint8_t((((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255)) / 3);
  }
  std::set<std::string> read;
  for (const auto& r : test::readSymbols(gray)) read.insert(r.text);
  // The step counts the twelve data digits, and the check digit is worked out for each copy:
  // 490123456790 sums to 25 + 3 * 25 = 100 and ends in 0, 490123456791 to 25 + 3 * 26 = 103 and
  // ends in 7. A set drops repeats, so two equal copies would show up as a missing number.
  EXPECT_EQ(read, (std::set<std::string>{"4901234567894", "4901234567900", "4901234567917"}));
}

TEST_F(SerialPage, TheDuplicateArrayHidesTheSerialItems) {
  choose("modeSW", "#1");
  EXPECT_FALSE(enabled("setAssignBtn"));
  EXPECT_FALSE(enabled("totalCount"));
  EXPECT_TRUE(find("startData")->isHidden());
  // A duplicate array needs no assignment or total but can still be run from the page.
  EXPECT_TRUE(enabled("onePageBtn"));
  choose("modeSW", "#0");
  EXPECT_TRUE(enabled("totalCount"));
}

class ScatteredPage : public ModePanelTest {
 protected:
  void SetUp() override {
    ModePanelTest::SetUp();
    std::string data;
    // Each value names its own record and field, such as r20f3, so an import from the wrong place
    // shows in the text itself.
    for (int r = 1; r <= 25; ++r)
      data += "r" + std::to_string(r) + "f1\tr" + std::to_string(r) + "f2\tr" + std::to_string(r) + "f3\n";
    path_ = writeFile("records.tsv", data);
    openMode(2);
    ASSERT_NE(ctrlr<PageCtrlr>(), nullptr);
    openDataFile(path_);
  }
  std::string path_;
};

TEST_F(ScatteredPage, AssignsTheRowOfTheRecordShownAndMovesItToAnotherRecord) {
  AIArtHandle t = pointText("x", {20, 700});
  type("pageNum", "12");
  EXPECT_EQ(g->pageRecNum, 12);
  select({t});
  // Table rows count from 0, so row 2 is the third field and the tag ends in -3.
  clickRow(2);
  click("dupTemplateForNullField_f");
  click("setAssignBtn");
  EXPECT_EQ(tag(t, kAssignTagKey_P), "12-3*");
  EXPECT_EQ(value("assignInfo"), "フィールド番号: 12-3（空文字出力）");

  type("pageNum", "20");
  // The button carries the new record number into the existing tag; the import then follows the
  // tag to record 20, field 3.
  click("reassignRecNumBtn");
  EXPECT_EQ(tag(t, kAssignTagKey_P), "20-3*");
  click("importPageBtn");
  EXPECT_EQ(textOf(t), "r20f3");
}

TEST_F(ScatteredPage, ReassigningWithTextFitKeepsOneSuffix) {
  AIArtHandle t = nullptr;
  event([&] {
    AIArtHandle box = newRectPath(20, 700, 120, 680);
    return sAITextFrame->NewInPathText(kPlaceAboveAll, nullptr, kHorizontalTextOrientation, box, &t);
  });
  ASSERT_NE(t, nullptr);
  // The text-fit panel's settings: fitting may also widen the text.
  static Params_TextAdjust fit;
  // The settings are static and keep their values if the test runs again in the same process, so
  // the defaults are set each time before the one flag is changed. With that flag at 0 the suffix
  // is expected to end in a capital H.
  setFactoryDefaults_TextAdjust(fit);
  fit.hScalingSmaller_f = 0;
  // g outlives this test, so its former pointer is kept and put back at the end.
  void* saved = g->textAdjustParams;
  g->textAdjustParams = &fit;
  type("pageNum", "12");
  select({t});
  clickRow(2);
  click("dupTemplateForNullField_f");
  click("adjustText_f");
  click("setAssignBtn");
  EXPECT_EQ(tag(t, kAssignTagKey_P), "12-3*T(-50~0,0,100)H");
  type("pageNum", "20");
  click("reassignRecNumBtn");
  EXPECT_EQ(tag(t, kAssignTagKey_P), "20-3*T(-50~0,0,100)H");
  clickRow(2);
  // Assigning over a tag that already has the suffix must replace it; adding to it would leave
  // two.
  click("setAssignBtn");
  EXPECT_EQ(tag(t, kAssignTagKey_P), "20-3*T(-50~0,0,100)H");
  g->textAdjustParams = saved;
}

TEST_F(ScatteredPage, SelectingAnAssignedObjectMovesTheListToItsRecord) {
  AIArtHandle a = pointText("a", {20, 700});
  // The tag has to be there before the selection is made, since it is the selecting that moves the
  // page. 7-2 leads to record 7 and, counted from 0, row 1.
  event([&] { return sAITag->SetTag(a, kAssignTagKey_P, kTagString, "7-2"); });
  select({a});
  EXPECT_EQ(g->pageRecNum, 7);
  EXPECT_EQ(value("pageNum"), "7");
  auto* table = static_cast<ui::TableView*>(find("table"));
  EXPECT_EQ(table->selectedRow(), 1);
}

TEST_F(ScatteredPage, AssigningWithoutARowAsksForOne) {
  AIArtHandle t = pointText("x", {20, 700});
  select({t});
  event([&] {
    // Clears any row that is already chosen, so that the assignment really starts without a field.
    static_cast<ui::TableView*>(find("table"))->deselectAll();
    return kNoErr;
  });
  click("setAssignBtn");
  ASSERT_FALSE(alertTexts().empty());
  EXPECT_EQ(alertTexts().back(), panelMessage(PanelMessage::ChooseField));
  EXPECT_EQ(tag(t, kAssignTagKey_P), "");
}

class FreeImportPage : public ModePanelTest {
 protected:
  void SetUp() override {
    ModePanelTest::SetUp();
    openMode(3);
    ASSERT_NE(ctrlr<OneByOneCtrlr>(), nullptr);
    openDataFile(writeFile("people.csv", "山田,太郎,東京\n鈴木,花子,大阪\n"));
  }
};

TEST_F(FreeImportPage, ADoubleClickPutsTheFieldIntoTheSelectionTheFocusOrANewText) {
  AIArtHandle t = pointText("old", {20, 700});
  select({t});
  doubleClickRow(1);
  EXPECT_EQ(textOf(t), "太郎");
  // The stored index counts from 1, the clicked row from 0.
  EXPECT_EQ(g->oneByOneFieldIndex, 2);

  AIArtHandle focus = pointText("ab", {20, 600});
  select({});
  // A range from 1 to 1 is a caret between a and b, so the field is inserted there and replaces
  // nothing.
  event([&] { return sAITextFrame->SetTextFocus(focus, 1, 1); });
  doubleClickRow(2);
  EXPECT_EQ(textOf(focus), "a東京b");
  // With no selection and no focus left there is no text to fill, which is the case where a new
  // one is made.
  event([&] { return sAITextFrame->LoseTextFocus(); });

  select({});
  const size_t before = texts().size();
  doubleClickRow(0);
  EXPECT_EQ(texts().size(), before + 1);
  const auto shown = textContents();
  EXPECT_NE(std::find(shown.begin(), shown.end(), "山田"), shown.end());
}

TEST_F(FreeImportPage, ALockedLayerRefusesTheNewTextWithTheSystemsMessage) {
  select({});
  event([&] {
    AILayerHandle layer = nullptr;
    sAILayer->GetCurrentLayer(&layer);
    return sAILayer->SetLayerEditable(layer, false);
  });
  const size_t before = texts().size();
  doubleClickRow(0);
  EXPECT_EQ(texts().size(), before);
  ASSERT_FALSE(alertTexts().empty());
  // Searches within the alert, so other text around the system's message does not matter.
  EXPECT_NE(alertTexts().back().find("レイヤーがロックされているか不可視になっているので実行できません。"),
            std::string::npos);
}

TEST_F(FreeImportPage, LinesPerRecordAreClampedStoredAndReadBack) {
  choose("separatorKind", "#3");
  EXPECT_TRUE(enabled("rowCount"));
  EXPECT_EQ(value("recPageNumLabel"), BarcodeQUOX5_OneByOneViewController::kPageNumLabel);
  type("rowCount", "0");
  EXPECT_EQ(value("rowCount"), "1");
  // The line count is held between 1 and 32767, the largest signed 16-bit number.
  type("rowCount", "40000");
  EXPECT_EQ(value("rowCount"), "32767");
  // Leaving the page and coming back makes it read the stored count again, so the next check
  // covers the saved value and not just the field.
  openMode(2);
  openMode(3);
  EXPECT_EQ(g->rowCount, 32767);
  // The page is left before the preference is changed, so the next opening has to read the -5 and
  // raise it to 1.
  openMode(2);
  // A value written by someone else outside the range is clamped when read.
  event([&] { return sAIPreference->PutIntegerPreference("BCZDialog_OneByOne", "ListLineNum_OneByOne", -5); });
  openMode(3);
  EXPECT_EQ(g->rowCount, 1);
}

}  // namespace
}  // namespace quox::panel_testing
