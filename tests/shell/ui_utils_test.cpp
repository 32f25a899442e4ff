// The user-interface helpers on the headless widgets.
#include "foundation/quox_globals.h"
#include "shell_fixture.h"

namespace quox::shell::testing {
namespace {

using UIUtils = ShellTest;

TEST_F(UIUtils, StepperIncrementFollowsTheRulerUnits) {
  ui::Stepper s;
  const struct {
    ai_int16 units;
    double inc;
  } cases[] = {{0, 0.1}, {1, 0.01}, {2, 0.01}, {3, 0.1}, {4, 1}, {5, 0.1}, {6, 1}, {7, 0.1}, {8, 1}, {9, 0.1}, {-3, 0.1}};
  for (const auto& c : cases) {
    QUOX5_ZLMUIUtils::updateIncrementStepper(&s, c.units);
    EXPECT_NEAR(s.increment(), c.inc, 1e-6) << c.units;
  }
  QUOX5_ZLMUIUtils::updateIncrementStepper(nullptr, 3);  // a missing outlet is skipped
  QUOX5_ZLMUIUtils::validateStepper(&s, -1.7976931348623158e+307, 1.7976931348623158e+307, 0.5);
  EXPECT_EQ(s.increment(), 0.5);
  EXPECT_TRUE(s.autorepeat());
}

TEST_F(UIUtils, CodeDescriptorsGoIntoTheFieldBeingEdited) {
  ui::Window window({0, 0, 300, 100});
  auto* field = window.contentView()->add<ui::TextField>();
  struct Case {
    bool func;
    int index;
    const char* inserted;
  } cases[] = {{false, 9, "<HT>"}, {false, 40, "<DEL>"}, {false, -1, "<DEL>"}, {false, 0, "<NUL>"},
               {false, 32, "<DEL>"}, {true, 4, "<FNC 1>"}, {true, 10, "<FNC 4>"}, {true, 0, "<CODE A>"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    field->setStringValue("");
    window.makeFirstResponder(field);
    if (c.func) QUOX5_ZLMUIUtils::insertFuncCodeIndex(c.index, field);
    else QUOX5_ZLMUIUtils::insertCtrlCodeIndex(c.index, field);
    EXPECT_EQ(field->stringValue(), c.inserted);
    window.endEditing();
  }
  field->setStringValue("AB");
  QUOX5_ZLMUIUtils::insertCtrlCodeIndex(9, field);  // not being edited: nothing
  EXPECT_EQ(field->stringValue(), "AB");
  ui::TextView view;
  view.setString("QR");
  QUOX5_ZLMUIUtils::insertCtrlCodeIndex(13, &view);
  EXPECT_EQ(view.stringValue(), "QR<CR>");
}

TEST_F(UIUtils, DefaultPanelPositionsCascadeAndWrap) {
  ASSERT_EQ(load(), kNoErr);
  gPanelPosOffset = 0;
  host_->setMainScreenFrame({0, 0, 1920, 1080});
  std::vector<AIPoint> seen;
  for (int i = 0; i < 7; ++i) seen.push_back(cZLMUIUtils::getScreenCenterOfPanel(nullptr));
  const int steps[7] = {0, 64, 128, 192, 256, 320, 0};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(seen[i], (AIPoint{640 + steps[i], 360 + steps[i]})) << i;
}

TEST_F(UIUtils, PathsAreJoinedOntoTheirBaseWithoutChangingTheCurrentDirectory) {
  ASSERT_EQ(load(), kNoErr);
  namespace fs = std::filesystem;
  fs::create_directories(root_ / "home" / "data" / "img");
  std::ofstream(root_ / "home" / "data" / "img" / "a.png") << "x";
  const fs::path cwd = fs::current_path();
  char out[1024];
  const std::string folder = (root_ / "home" / "data").string();
  cZLMUIUtils::absoluteFilePathFromRelativeFilePathAndCurrentDirPath(out, "img/../img/a.png", folder.c_str());
  EXPECT_EQ(std::string(out), fs::canonical(root_ / "home" / "data" / "img" / "a.png").string());
  cZLMUIUtils::absoluteFilePathFromRelativeFilePathAndCurrentDirPath(out, "a.png", (root_ / "missing").c_str());
  EXPECT_EQ(out[0], '~');
  EXPECT_EQ(fs::current_path(), cwd);

  char path[1024] = "~/data/img/a.png";
  EXPECT_TRUE(cZLMUIUtils::readyAbsoluteFilePath(path));
  EXPECT_EQ(std::string(path), (root_ / "home").string() + "/data/img/a.png");
  char relative[1024] = "data/a.png";
  EXPECT_FALSE(cZLMUIUtils::readyAbsoluteFilePath(relative));
  char broken[1024] = "/tmp/\xff\xfe";
  EXPECT_FALSE(cZLMUIUtils::readyAbsoluteFilePath(broken));
}

TEST_F(UIUtils, CopyKeepsAnExistingTarget) {
  namespace fs = std::filesystem;
  std::ofstream(root_ / "src.txt") << "new";
  std::ofstream(root_ / "dst.txt") << "old";
  EXPECT_FALSE(cZLMUIUtils::copySrcFileToDstFile(ai::FilePath((root_ / "src.txt").string()),
                                                 ai::FilePath((root_ / "dst.txt").string())));
  EXPECT_TRUE(cZLMUIUtils::copySrcFileToDstFile(ai::FilePath((root_ / "src.txt").string()),
                                                ai::FilePath((root_ / "new.txt").string())));
  std::ifstream in(root_ / "dst.txt");
  std::string text;
  in >> text;
  EXPECT_EQ(text, "old");
}

TEST_F(UIUtils, ModifierKeysAndDarkModeComeFromTheHost) {
  ASSERT_EQ(load(), kNoErr);
  ui::setModifierFlags(kModifierCommand | kModifierShift);
  EXPECT_TRUE(cZLMUIUtils::isCommandKeyPressed());
  EXPECT_TRUE(cZLMUIUtils::isShiftKeyPressed());
  EXPECT_FALSE(cZLMUIUtils::isOptionKeyPressed());
  ui::setModifierFlags(0);
  EXPECT_FALSE(cZLMUIUtils::isDarkMode());  // off unless the host says so
  host_->setDarkMode(true, false);
  EXPECT_TRUE(cZLMUIUtils::isDarkMode());
}

TEST_F(UIUtils, AttachedViewSizeIsDividedByTheDisplayScaling) {
  ASSERT_EQ(load(), kNoErr);
  AIPanelRef panel = nullptr;
  AIPanelFlyoutMenuRef flyout = nullptr;
  ASSERT_EQ(gPlugin->startupAIPanel(panel, flyout, false, true, kBCHelpPanelPrefix), kNoErr);
  ai_uint32 items = 0;
  sAIPanelFlyoutMenu->Size(flyout, items);
  EXPECT_EQ(items, 1u);  // the about entry alone
  ui::View page(ui::Rect{0, 0, 200, 100});
  gDisplayScaling = 2.0;
  const AISize size = cZLMUIUtils::attachTheView(&page, panel);
  EXPECT_EQ(size, (AISize{100, 50}));
  EXPECT_TRUE(page.wantsLayer());
  EXPECT_EQ(page.backgroundColor(), (ui::Color{0.9, 0.9, 0.9, 1}));
  page.removeFromSuperview();
  gDisplayScaling = 1.0;
  EXPECT_EQ(QUOX5_ZLMUIUtils::getThisPluginPanelNSBundleIdentifier(), "quox.host.plugins.QUOX4");
  sAIPanel->Destroy(panel);
  sAIPanelFlyoutMenu->Destroy(flyout);
}

class OptionClicks : public ZoLMQX5TableViewDelegate {
 public:
  void tableViewDidOptionClick(ZoLMQX5TableView* table) override { rows.push_back(table->selectedRow()); }
  std::vector<long> rows;
};

TEST(ZoLMQX5TableViewTest, OptionClickSelectsTheRowThenTellsTheDelegate) {
  ZoLMQX5TableView table;
  table.numberOfRows = [] { return 3L; };
  OptionClicks delegate;
  table.delegate = &delegate;
  table.mouseDown(2, 1, kModifierOption);
  table.mouseDown(1, 2, kModifierOption);                      // a double click is never one
  table.mouseDown(1, 1, kModifierOption | kModifierControl);   // nor is Control+Option
  table.mouseDown(0, 1, kModifierOption | kModifierShift);     // Shift does not matter
  EXPECT_EQ(delegate.rows, (std::vector<long>{2, 0}));
}

TEST_F(UIUtils, ColourSwatchFillsTheFrameLessTwo) {
  ASSERT_EQ(load(), kNoErr);
  ZoLMQUOX5ColorImageView view;
  view.setFrame({0, 0, 22, 12});
  AIColor red;
  red.kind = kThreeColor;
  red.c.rgb = {1, 0, 0};
  ASSERT_EQ(view.displayAIColor(red), kNoErr);
  EXPECT_EQ(view.image().width, 20);
  EXPECT_EQ(view.image().height, 10);
  const size_t middle = (5 * 20 + 10) * 4;
  EXPECT_EQ(view.image().pixels[middle], 255);      // opaque
  EXPECT_EQ(view.image().pixels[middle + 1], 255);  // red
  EXPECT_EQ(view.image().pixels[middle + 2], 0);
  view.setFrame({0, 0, 1, 1});
  EXPECT_NE(view.displayAIColor(red), kNoErr);  // nothing to draw into: the host refuses
  EXPECT_EQ(view.frameColor(), (ui::Color{0, 0, 0, 1}));
  view.setEnabled(false);
  EXPECT_EQ(view.frameColor(), (ui::Color{0.5, 0.5, 0.5, 1}));
}

}  // namespace
}  // namespace quox::shell::testing
