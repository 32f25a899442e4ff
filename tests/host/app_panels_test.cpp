// Panels, flyout menus, runtime values and URLs as the plug-in sees them.
#include "host/sdk/AIDrawArt.h"
#include "host/sdk/AIPanel.h"
#include "host/sdk/AIRuntime.h"
#include "host/sdk/AIURL.h"
#include "host_fixture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace quox::host::testing {
namespace {

class Panels : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    ASSERT_EQ(loadSample(), kNoErr);
    ASSERT_EQ(sAIPanelFlyoutMenu->Create(&flyout_), kNoErr);
    ASSERT_EQ(sAIPanel->Create(nullptr, "__Test_Prefix__", "QUOX6", 1, AISize{100, 2}, true, flyout_, nullptr, &panel_),
              kNoErr);
  }
  std::vector<std::string> items() {
    ai_uint32 n = 0;
    sAIPanelFlyoutMenu->Size(flyout_, n);
    std::vector<std::string> out;
    for (ai_uint32 id = 1; id < 20; ++id) {
      std::string t;
      if (!sAIPanelFlyoutMenu->GetItemText(flyout_, id, t)) out.push_back(std::to_string(id) + ":" + t);
    }
    EXPECT_EQ(out.size(), n);
    return out;
  }
  AIPanelFlyoutMenuRef flyout_ = nullptr;
  AIPanelRef panel_ = nullptr;
};

TEST_F(Panels, FlyoutItemsAreAddedInsertedAndRemovedById) {
  ASSERT_EQ(sAIPanelFlyoutMenu->AppendItem(flyout_, 1, "初期設定"), kNoErr);
  ASSERT_EQ(sAIPanelFlyoutMenu->AppendSeparator(flyout_, 2), kNoErr);
  ASSERT_EQ(sAIPanelFlyoutMenu->AppendSeparator(flyout_, 5), kNoErr);
  ASSERT_EQ(sAIPanelFlyoutMenu->AppendItem(flyout_, 6, "このプラグインについて..."), kNoErr);
  ASSERT_EQ(sAIPanelFlyoutMenu->InsertItem(flyout_, 5, 7, "プリセット1"), kNoErr);
  ASSERT_EQ(sAIPanelFlyoutMenu->InsertItem(flyout_, 5, 8, "プリセット2"), kNoErr);
  EXPECT_EQ(items(), (std::vector<std::string>{"1:初期設定", "2:-", "5:-", "6:このプラグインについて...",
                                                "7:プリセット1", "8:プリセット2"}));
  ai_uint32 n = 0;
  ASSERT_EQ(sAIPanelFlyoutMenu->Size(flyout_, n), kNoErr);
  EXPECT_EQ(n, 6u);
  EXPECT_EQ(sAIPanelFlyoutMenu->RemoveItem(flyout_, 7), kNoErr);
  EXPECT_EQ(sAIPanelFlyoutMenu->RemoveItem(flyout_, 7), kNoSuchItemErr);
  EXPECT_EQ(sAIPanelFlyoutMenu->InsertItem(flyout_, 99, 9, "x"), kNoSuchItemErr);
  EXPECT_EQ(sAIPanelFlyoutMenu->AppendItem(flyout_, 8, "same id"), kBadParameterErr);
}

TEST_F(Panels, ShowTitleSizesAndLocationRoundTrip) {
  AIBoolean shown = true;
  ASSERT_EQ(sAIPanel->IsShown(panel_, shown), kNoErr);
  EXPECT_FALSE(shown) << "a new panel starts hidden";
  ASSERT_EQ(sAIPanel->Show(panel_, true), kNoErr);
  ASSERT_EQ(sAIPanel->IsShown(panel_, shown), kNoErr);
  EXPECT_TRUE(shown);
  ASSERT_EQ(sAIPanel->SetTitle(panel_, "バーコードQUOX6: CODE128"), kNoErr);
  EXPECT_EQ(host_->findPanel("バーコードQUOX6: CODE128"), panel_);
  EXPECT_EQ(host_->findPanel("__Test_Prefix__"), panel_);
  ASSERT_EQ(sAIPanel->SetSize(panel_, AISize{260, 410}), kNoErr);
  AISize size;
  ASSERT_EQ(sAIPanel->GetSize(panel_, size), kNoErr);
  EXPECT_EQ(size, (AISize{260, 410}));
  for (AIPoint p : {AIPoint{640, 360}, AIPoint{0, 0}, AIPoint{-30, 5}}) {
    ASSERT_EQ(sAIPanel->Move(panel_, p), kNoErr);
    AIPoint back;
    ASSERT_EQ(sAIPanel->GetPosition(panel_, back), kNoErr);
    EXPECT_EQ(back, p);
  }
  ui::Window* window = nullptr;
  ASSERT_EQ(sAIPanel->GetPlatformWindow(panel_, window), kNoErr);
  ui::View* view = nullptr;
  ASSERT_EQ(sAIPanel->GetPlatformViewOfPanel(panel_, view), kNoErr);
  EXPECT_EQ(view, window->contentView());
  EXPECT_EQ(window->frame().width, 260);
}

TEST_F(Panels, ADestroyedPanelIsRefusedNotCrashedOn) {
  ASSERT_EQ(sAIPanel->Destroy(panel_), kNoErr);
  AIBoolean shown = false;
  EXPECT_EQ(sAIPanel->IsShown(panel_, shown), kBadParameterErr);
  EXPECT_EQ(sAIPanel->Show(panel_, true), kBadParameterErr);
  EXPECT_EQ(sAIPanelFlyoutMenu->Destroy(flyout_), kNoErr);
  EXPECT_EQ(sAIPanelFlyoutMenu->AppendItem(flyout_, 1, "x"), kBadParameterErr);
}

TEST_F(Panels, RuntimeReportsWhatTheTestSet) {
  host_->setVersion(25, 0, 0);
  host_->setMainScreenFrame({0, 0, 1440, 900});
  ui::setModifierFlags(kModifierShift | kModifierOption);
  ai_int32 major = 0, minor = -1, revision = -1;
  sAIRuntime->GetAppMajorVersion(major);
  sAIRuntime->GetAppMinorVersion(minor);
  sAIRuntime->GetAppRevisionVersion(revision);
  EXPECT_EQ(major * 10000 + minor * 100 + revision, 250000);
  ai_uint32 flags = 0;
  sAIRuntime->GetCurrentModifierFlags(flags);
  EXPECT_EQ(flags, kModifierShift | kModifierOption);
  EXPECT_TRUE(flags & (1u << 17));
  EXPECT_TRUE(flags & (1u << 19));
  UIRect screen;
  sAIRuntime->GetMainScreenFrame(screen);
  EXPECT_EQ(screen.width, 1440);
}

TEST_F(Panels, OpenedAddressesAreRecordedAndNoBrowserRefusesFileURLs) {
  EXPECT_EQ(sAIURL->OpenURL("https://example.com/"), kNoErr);
  host_->setBrowserAvailable(false);
  EXPECT_FALSE(sAIURL->IsBrowserAvailable());
  EXPECT_EQ(sAIURL->OpenInDefaultBrowser("file:///help/index.html"), kSPPluginNotFound);
  EXPECT_EQ(host_->openedURLs(), std::vector<std::string>{"https://example.com/"});
}

TEST_F(Panels, ColourSwatchesAreDrawnIntoBoundedBuffers) {
  AIDrawingBuffer buffer = nullptr;
  ASSERT_EQ(sAIDrawArt->CreateBuffer(4, 3, &buffer), kNoErr);
  AIColor red;
  red.kind = kThreeColor;
  red.c.rgb = {1, 0, 0};
  // A rectangle larger than the buffer is cut to it.
  ASSERT_EQ(sAIDrawArt->DrawColor(red, kAIDrawColorStyleSwatch, 0, AIRealRect{-5, -5, 40, 40}, buffer), kNoErr);
  const uint8_t* px = nullptr;
  ai_int32 w = 0, h = 0, row = 0;
  ASSERT_EQ(sAIDrawArt->GetBufferPixels(buffer, &px, &w, &h, &row), kNoErr);
  EXPECT_EQ(row, 16);
  EXPECT_EQ(std::vector<uint8_t>(px + row * 2 + 12, px + row * 2 + 16), (std::vector<uint8_t>{255, 255, 0, 0}));
  EXPECT_EQ(sAIDrawArt->DisposeBuffer(buffer), kNoErr);
  EXPECT_EQ(sAIDrawArt->DisposeBuffer(buffer), kBadParameterErr);
  for (auto [bw, bh] : {std::pair{0, 3}, std::pair{-2, -2}, std::pair{5000, 1}}) {
    SCOPED_TRACE(bw);
    EXPECT_EQ(sAIDrawArt->CreateBuffer(bw, bh, &buffer), kBadParameterErr);
  }
}

// Every style on rectangles inside, across and outside a buffer: the pixels of the
// rectangle cut to the buffer take the colour (a frame only its edge pixels), the rest
// keep what they held.
TEST_F(Panels, ColourSwatchesFillOrFrameTheirRectangleCutToTheBuffer) {
  AIColor blue;
  blue.kind = kThreeColor;
  blue.c.rgb = {0, 0, 1};
  const std::vector<uint8_t> painted = {255, 0, 0, 255}, held = {0, 0, 0, 0};
  const struct {
    AIRealRect rect;
  } rects[] = {{{1, 1, 5, 4}}, {{-3, -2, 12, 9}}, {{2, 0, 3, 7}}, {{0, 3, 9, 4}}, {{6, 2, 3, 5}},
               {{4, 4, 4, 6}}, {{20, 20, 30, 30}}, {{0.4, 0.6, 2.5, 3.49}}};
  for (ai_int32 style : {kAIDrawColorStyleFill, kAIDrawColorStyleFrame, kAIDrawColorStyleSwatch})
    for (const auto& r : rects) {
      SCOPED_TRACE(std::to_string(style) + ": " + std::to_string(r.rect.left) + "," + std::to_string(r.rect.top) +
                   "," + std::to_string(r.rect.right) + "," + std::to_string(r.rect.bottom));
      AIDrawingBuffer buffer = nullptr;
      ASSERT_EQ(sAIDrawArt->CreateBuffer(9, 7, &buffer), kNoErr);
      ASSERT_EQ(sAIDrawArt->DrawColor(blue, style, 0, r.rect, buffer), kNoErr);
      const uint8_t* px = nullptr;
      ai_int32 w = 0, h = 0, row = 0;
      ASSERT_EQ(sAIDrawArt->GetBufferPixels(buffer, &px, &w, &h, &row), kNoErr);
      const long left = std::max(std::lround(std::min(r.rect.left, r.rect.right)), 0L);
      const long right = std::min(std::lround(std::max(r.rect.left, r.rect.right)), long(w));
      const long top = std::max(std::lround(std::min(r.rect.top, r.rect.bottom)), 0L);
      const long bottom = std::min(std::lround(std::max(r.rect.top, r.rect.bottom)), long(h));
      for (long y = 0; y < h; ++y)
        for (long x = 0; x < w; ++x) {
          const bool inside = x >= left && x < right && y >= top && y < bottom;
          const bool edge = x == left || x == right - 1 || y == top || y == bottom - 1;
          const bool paint = inside && (style != kAIDrawColorStyleFrame || edge);
          EXPECT_EQ(std::vector<uint8_t>(px + y * row + x * 4, px + y * row + x * 4 + 4), paint ? painted : held)
              << "at " << x << "," << y;
        }
      EXPECT_EQ(sAIDrawArt->DisposeBuffer(buffer), kNoErr);
    }
}

TEST_F(Panels, AnAppearanceChangeIsPostedToObservers) {
  int told = 0;
  long token = ui::NotificationCenter::shared().addObserver(ui::kAppearanceChangedNotification,
                                                             [&](const std::string&) { ++told; });
  host_->setDarkMode(true, false);
  host_->setDarkMode(true, false);  // no change, no notice
  AIBoolean dark = false, light = true;
  sAIRuntime->IsSystemDarkMode(dark);
  sAIRuntime->IsHostAppearanceLight(light);
  EXPECT_TRUE(dark);
  EXPECT_FALSE(light);
  ui::NotificationCenter::shared().removeObserver(token);
  host_->setDarkMode(false, true);
  EXPECT_EQ(told, 1);
}

}  // namespace
}  // namespace quox::host::testing
