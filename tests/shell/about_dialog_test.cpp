// The about window: its texts from every place that opens it, and its address buttons.
#include "host/app/preferences.h"
#include "shell/about_dialog.h"
#include "shell/menus.h"
#include "shell_fixture.h"

namespace quox::shell::testing {
namespace {

using ui::drive::click;
using ui::drive::find;

struct Shown {
  std::string window, title, version, url1, url2, url3;
  friend bool operator==(const Shown&, const Shown&) = default;
};

class AboutWindow : public ShellWithDocument {
 protected:
  // Reads the window, clicks the given address buttons, then OK.
  void driveAbout(std::vector<const char*> clicks = {}) {
    responder_.modalHandler = [this, clicks](ui::Window& w) {
      auto text = [](const char* id) { return static_cast<ui::Control*>(find(id))->stringValue(); };
      auto title = [](const char* id) { return static_cast<ui::Control*>(find(id))->title(); };
      shown_ = {w.title(), text("titleLabel"), text("versionLabel"), title("urlButton"), title("urlButton2"),
                title("urlButton3")};
      for (const char* id : clicks) ASSERT_TRUE(click(find(id)));
      ASSERT_TRUE(click(find("ok")));
      ++runs_;
    };
  }
  Shown shown_;
  int runs_ = 0;
};

TEST_F(AboutWindow, EveryWayInShowsTheSameWindow) {
  driveAbout();
  ASSERT_EQ(menu("BCQUOX6_Menu_Support"), kNoErr);
  const Shown first = shown_;
  EXPECT_EQ(first.title, "バーコードQUOX6（'組版QUOX6'を含むライセンス製品）");
  EXPECT_EQ(first.version.rfind("バージョン: 6.2.3", 0), 0u);
  EXPECT_EQ(first.url1, kProductPageURL);
  EXPECT_EQ(first.url2, kSupportPageURL);
  EXPECT_EQ(first.url3, kDownloadPageURL);
  ASSERT_EQ(menu("KHQUOX6_Menu_Support"), kNoErr);
  EXPECT_EQ(shown_, first);
  ASSERT_EQ(menu(kindKey(3)), kNoErr);
  ASSERT_EQ(gPlugin->bcCtrlr->ShowAbout(), kNoErr);  // what every panel flyout's last entry calls
  EXPECT_EQ(shown_, first);
  EXPECT_EQ(runs_, 3);
  EXPECT_TRUE(host_->alerts().empty());
  EXPECT_EQ(ui::currentModalWindow(), nullptr);
}

TEST_F(AboutWindow, AddressButtonsOpenTheirAddresses) {
  driveAbout({"urlButton", "urlButton2", "urlButton3"});
  ASSERT_EQ(menu("BCQUOX6_Menu_Support"), kNoErr);
  EXPECT_EQ(host_->openedURLs(), (std::vector<std::string>{kProductPageURL, kSupportPageURL, kDownloadPageURL}));
}

TEST_F(AboutWindow, WithoutABrowserTheButtonsDoNothing) {
  host_->setBrowserAvailable(false);
  driveAbout({"urlButton", "urlButton2"});
  ASSERT_EQ(menu("KHQUOX6_Menu_Support"), kNoErr);
  EXPECT_EQ(runs_, 1);
  EXPECT_TRUE(host_->openedURLs().empty());
}

}  // namespace
}  // namespace quox::shell::testing
