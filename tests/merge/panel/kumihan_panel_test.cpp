// The data-merge panel itself: one mode controller at a time, the panel's sizes and
// callbacks, the outline guide hooks, the cell size from the selection and the
// page's appearance.
#include "tests/merge/panel/kumihan_fixture.h"

#include "host/app/host_state.h"
#include "host/sdk/AIDocument.h"
#include "host/sdk/AITag.h"
#include "merge/engine/outline_guide.h"

namespace quox::kumihan_testing {
namespace {

using KumihanPanel = KumihanTest;

// Returns the first group in the current document that carries the outline-guide tag, or null when
// no group has it. The flag is reset for each group, so one group's answer is not carried over to
// the next.
AIArtHandle findGuide() {
  for (ArtObject* a : host::matchingArt(*host::currentDocument(), {host::MatchSpec{kGroupArt, 0, 0}})) {
    AIBoolean has = false;
    sAITag->HasTag(a, kOutlineGuideTag, &has);
    if (has) return a;
  }
  return nullptr;
}

// The counter goes up in the test controller's constructor and down in its destructor, so a 2
// would mean that the replaced controller outlived the switch. The sequence also comes back to
// modes 2 and 0 after another mode was open.
TEST_F(KumihanPanel, ExactlyOneModeControllerLivesAtATime) {
  for (ai_int16 mode : {0, 2, 3, 2, 0}) {
    SCOPED_TRACE(mode);
    openMode(mode);
    EXPECT_EQ(TestModeCtrlr::alive, 1);
    EXPECT_EQ(g->currentKHMode, mode);
    EXPECT_EQ(gKhCtrlr, ctrlr());
  }
  openMode(1);  // the product's record layout replaces the last test mode
  // Zero, although a panel is open: the counter sees test controllers only, and mode 1 is the
  // product's own.
  EXPECT_EQ(TestModeCtrlr::alive, 0);
  openMode(3);
  EXPECT_EQ(TestModeCtrlr::alive, 1);
  stopHost();
  EXPECT_EQ(TestModeCtrlr::alive, 0);
}

TEST_F(KumihanPanel, ResizableModesMayGrowAndTheSerialPanelMayNot) {
  openMode(0);
  AISize size{};
  sAIPanel->GetSize(gPlugin->khPanel, size);
  EXPECT_GT(size.width, 0);
  EXPECT_EQ(gPlugin->khPanel->maxSize.width, size.width);
  openMode(2);
  sAIPanel->GetSize(gPlugin->khPanel, size);
  // Growth limits are multiples of the opening size: a panel opening at 200 by 100 could reach
  // 2000 by 300, but not shrink below a width of 200.
  EXPECT_EQ(gPlugin->khPanel->maxSize.width, size.width * 10);
  EXPECT_EQ(gPlugin->khPanel->maxSize.height, size.height * 3);
  EXPECT_EQ(gPlugin->khPanel->minSize.width, size.width);
}

TEST_F(KumihanPanel, ShowingThePanelAgainRebuildsItsKeyLoop) {
  openMode(2);
  ui::Window* window = nullptr;
  sAIPanel->GetPlatformWindow(gPlugin->khPanel, window);
  ASSERT_NE(window, nullptr);
  sAIPanel->Show(gPlugin->khPanel, false);
  // Counted after hiding, so that only a rebuild made by the second Show can raise the number by
  // one.
  const int before = window->keyLoopRebuilds();
  sAIPanel->Show(gPlugin->khPanel, true);
  EXPECT_EQ(window->keyLoopRebuilds(), before + 1);
}

TEST_F(KumihanPanel, ModesWithoutPresetsGreyThePresetItems) {
  // The test controller sets up an arrangement with its preset files for modes 0 and 1 alone, so
  // mode 2 has no presets to restore.
  openMode(2);
  EXPECT_FALSE(gPlugin->khFlyout->items[size_t(gPlugin->khFlyout->find(kFlyoutDefaultSettings))].enabled);
  openMode(0);
  EXPECT_TRUE(gPlugin->khFlyout->items[size_t(gPlugin->khFlyout->find(kFlyoutDefaultSettings))].enabled);
}

TEST_F(KumihanPanel, OutlineGuideIsDrawnAtTheSelectionAndNamedAfterTheMode) {
  openMode(0);
  rect(100, 700, 150, 650, true);
  AIDocumentViewHandle view = nullptr;
  sAIDocumentView->GetNthDocumentView(0, &view);
  // Guides are hidden beforehand; otherwise the visibility check further down would hold without
  // the run doing anything.
  sAIDocumentView->SetShowGuides(view, false);
  click("drawOutline_f");
  EXPECT_EQ(state("drawOutline_f"), 1);
  EXPECT_EQ(lay()->drawOutline_f, 1);
  EXPECT_NE(findGuide(), nullptr);
  AIBoolean shown = false;
  sAIDocumentView->GetShowGuides(view, &shown);
  EXPECT_TRUE(shown) << "guides are made visible before the guide is drawn";
  EXPECT_EQ(host::currentDocument()->undoStack().back().undoText, "組版QUOX6: 連番／複製オブジェクト配列");
}

TEST_F(KumihanPanel, GuideInTheDocumentIsReadBackWithoutASelection) {
  openMode(0);
  rect(100, 700, 140, 680, true);
  type("hrzUSize", "40");
  type("hrzCount", "4");
  click("drawOutline_f");
  ASSERT_NE(findGuide(), nullptr);
  // With the selection gone, the guide is the one source left for the arrangement's values.
  event([] {
    host::deselectAll(*host::currentDocument());
    return kNoErr;
  });
  // The count is falsified on purpose: a 4 afterwards can only have been read back from the guide,
  // which was drawn with four columns.
  lay()->hrzCount = 1;
  EXPECT_EQ(ctrlr()->UpdateLiveKHGuide(), kNoErr);
  EXPECT_EQ(lay()->hrzCount, 4);
  EXPECT_EQ(value("hrzCount"), "4");
  // Without a guide the flag is cleared and the answer is still 0.
  event([] { return disposeOutlineWithTag(); });
  EXPECT_EQ(ctrlr()->UpdateLiveKHGuide(), kNoErr);
  EXPECT_EQ(lay()->drawOutline_f, 0);
  EXPECT_EQ(state("drawOutline_f"), 0);
}

TEST_F(KumihanPanel, CellSizeComesFromTheSelectedBoundsAndKeepsAFixedSpan) {
  openMode(0);
  type("hrzCount", "3");
  type("hrzSpan", "100");
  click("fixedSpan_f");
  // The bounds are taken from the second selected entry on: select two objects.
  AIArtHandle a = rect(10, 500, 40, 480, true);
  // Made unselected, because selecting through rect would first deselect the other object; both
  // are selected together in the event below.
  AIArtHandle b = rect(200, 300, 230, 280, false);
  event([&] {
    host::setUserAttributes(a, kArtSelected, kArtSelected);
    host::setUserAttributes(b, kArtSelected, kArtSelected);
    return kNoErr;
  });
  click("getBoundsBtn");
  const double u = lay()->hrzUSize;
  ASSERT_GT(u, 0);
  EXPECT_DOUBLE_EQ(lay()->hrzSpan, 100);
  // Three cells and two gaps must fill the span of 100, so the gap is what gives way. With a cell
  // of 30 it is (100 - 30) / 2 - 30 = 5, and 3 * 30 + 2 * 5 is 100 again.
  EXPECT_DOUBLE_EQ(lay()->hrzGap, (100 - u) / 2 - u);
  EXPECT_GT(lay()->vrtUSize, 0);
}

TEST_F(KumihanPanel, DarkAppearanceGreysThePageUnlessTheHostIsLight) {
  openMode(2);
  ui::View* root = page()->view();
  ui::View* table = find("table");
  const ui::Color light = root->backgroundColor(), lightTable = table->backgroundColor();
  host_->setDarkMode(true, true);  // the host's light appearance: nothing changes
  EXPECT_EQ(root->backgroundColor(), light);
  host_->setDarkMode(true, false);
  EXPECT_EQ(root->backgroundColor(), (ui::Color{0.3, 0.3, 0.3, 1}));
  EXPECT_EQ(table->backgroundColor(), (ui::Color{0.5, 0.5, 0.5, 1}));
  host_->setDarkMode(false, false);
  EXPECT_EQ(root->backgroundColor(), light);
  EXPECT_EQ(table->backgroundColor(), lightTable);
  // A page that went away hears no more of it.
  openMode(3);
  // One page is open at both counts, so equal numbers mean that the page replaced in between took
  // its observers with it.
  const size_t observers = ui::NotificationCenter::shared().observerCount();
  openMode(2);
  EXPECT_EQ(ui::NotificationCenter::shared().observerCount(), observers);
}

TEST_F(KumihanPanel, FileInformationLine) {
  openMode(2);
  const struct {
    int32_t encoding;
    uint8_t bom;
    bool noFile;
    const char* line;
  } cases[] = {{1, 0, false, "文字コード: UTF-8"},
               {1, 1, false, "文字コード: UTF-8 (BOM付き)"},
               {256, 0, false, "文字コード: Shift_JIS"},
               {7, 0, false, "文字コード: ?"},
               {256, 0, true, "文字コード: "}};
  // Encoding 7 stands for a value without a name and shows a question mark. Without a file the
  // label stays alone, even though an encoding is still set.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    g->dataFileEncoding = c.encoding;
    g->dataFileHasBOM_f = c.bom;
    EXPECT_EQ(ctrlr()->getFileInfo(c.noFile), c.line);
    // In UTF-8 the label's five characters take 15 bytes, which with the terminator fill these 16
    // exactly; the colon no longer fits.
    char small[16];
    ctrlr()->getFileInfo(small, sizeof small, c.noFile);
    EXPECT_LT(std::strlen(small), sizeof small);  // cut at a whole character
    // Searching backwards from position 0 can match at the start only, which makes this a prefix
    // test.
    EXPECT_EQ(std::string(c.line).rfind(small, 0), 0u);
  }
  ctrlr()->getFileInfo(nullptr, 10, false);  // nothing for a null buffer
}

TEST_F(KumihanPanel, HelpOpensTheModesPage) {
  openMode(3);
  click("helpBtn");
  ASSERT_NE(gPlugin->helpPanels[1], nullptr);
  // The pointer shows that the help panel was made; whether it is also visible has to be asked
  // separately.
  AIBoolean shown = false;
  sAIPanel->IsShown(gPlugin->helpPanels[1], shown);
  EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace quox::kumihan_testing
