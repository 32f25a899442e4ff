// The help page holder: local pages, history and printing to PDF.
#include "host/sdk/AIFilePath.h"
#include "host/sdk/UIWidgets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

class WebViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("quox_web_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_ / "QUOX6_Help");
    for (const char* name : {"barcode_index", "barcode_JAN8_EAN8"})
      std::ofstream(dir_ / "QUOX6_Help" / (std::string(name) + ".html"))
          << "<html><style>p{}</style><body><h1>" << name << "</h1><p>日本語 &amp; text</p></body></html>";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string url(const char* page) {
    ai::FilePath p((dir_ / "QUOX6_Help").string());
    p.AddComponent(page);
    p.AddExtension("html");
    return p.GetAsURL();
  }
  std::filesystem::path dir_;
};

TEST_F(WebViewTest, LoadsLocalPagesAndWalksTheHistory) {
  ui::WebView web;
  int loads = 0;
  web.didFinishLoad = [&](ui::WebView&) { ++loads; };
  ASSERT_TRUE(web.loadURL(url("barcode_index")));
  ASSERT_TRUE(web.loadURL(url("barcode_JAN8_EAN8")));
  EXPECT_NE(web.html().find("barcode_JAN8_EAN8"), std::string::npos);
  EXPECT_TRUE(web.canGoBack());
  EXPECT_FALSE(web.canGoForward());
  ASSERT_TRUE(web.goBack());
  EXPECT_NE(web.html().find("<h1>barcode_index"), std::string::npos);
  EXPECT_TRUE(web.canGoForward());
  EXPECT_FALSE(web.loadURL(url("missing")));
  EXPECT_EQ(web.currentURL(), url("barcode_index")) << "a failed load keeps the page";
  EXPECT_EQ(loads, 3);
}

TEST_F(WebViewTest, PrintsThePageToPDF) {
  ui::WebView web;
  ASSERT_TRUE(web.loadURL(url("barcode_index")));
  std::string pdf = (dir_ / "page.pdf").string();
  ASSERT_EQ(web.printToPDF(pdf), kNoErr);
  std::ifstream in(pdf, std::ios::binary);
  char head[5] = {};
  in.read(head, 4);
  EXPECT_STREQ(head, "%PDF");
  EXPECT_NE(web.printToPDF((dir_ / "no" / "such" / "dir.pdf").string()), kNoErr);
  ui::setPrintFolder(dir_.string());
  std::string printed;
  ASSERT_EQ(web.print(&printed), kNoErr);
  EXPECT_EQ(std::filesystem::path(printed).parent_path(), dir_);
  EXPECT_TRUE(std::filesystem::exists(printed));
}

TEST(FilePathText, ComponentsExtensionsAndURLs) {
  ai::FilePath p("/home/u/QUOX6 User Settings/QUOX6_PST_Prefs.txt");
  EXPECT_EQ(p.GetFileName(), "QUOX6_PST_Prefs.txt");
  EXPECT_EQ(p.GetFileNameNoExt(), "QUOX6_PST_Prefs");
  EXPECT_EQ(p.GetFileExtension(), "txt");
  EXPECT_EQ(p.GetParent().GetFullPath(), "/home/u/QUOX6 User Settings");
  EXPECT_EQ(p.GetAsURL(), "file:///home/u/QUOX6%20User%20Settings/QUOX6_PST_Prefs.txt");
  ai::FilePath q("/a/.hidden");
  EXPECT_EQ(q.GetFileExtension(), "");
  q.RemoveExtension();
  EXPECT_EQ(q.GetFullPath(), "/a/.hidden");
  EXPECT_EQ(ai::FilePath("/").GetParent().GetFullPath(), "");
  EXPECT_EQ(ai::FilePath("/x").GetParent().GetFullPath(), "/");
}

}  // namespace
