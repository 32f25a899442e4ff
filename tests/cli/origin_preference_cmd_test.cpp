// The preference "old origin with bearer bars", set in the preferences dialog by a
// `quox run` script, moves a barcode with bearer bars that a later `quox barcode --page`
// places: its origin no longer takes in the bearers, so the ink moves up and left by half
// a bearer's width where the bearers stand.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/run_quox.h"
#include "tests/support/symbol_reader.h"

namespace {

namespace fs = std::filesystem;

constexpr double kDpi = 300;
constexpr double kPxPerMM = kDpi / 25.4;

// The ink's box in a PNG: first and last dark column and row.
struct InkBox {
  int left = -1, top = -1, right = -1, bottom = -1;
};

InkBox inkBox(const quox::test::GrayImage& img) {
  InkBox b;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      if (img.at(x, y) >= 128) continue;
      if (b.left < 0 || x < b.left) b.left = x;
      if (b.right < 0 || x > b.right) b.right = x;
      if (b.top < 0) b.top = y;
      b.bottom = y;
    }
  return b;
}

class OriginPreferenceCmd : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("quox_origin_" + std::to_string(::getpid()) + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    setenv("HOME", dir_.c_str(), 1);
    setenv("QUOX_PLUGIN_DIR", (fs::path(QUOX_TEST_DATA).parent_path().parent_path() / "resources").c_str(), 1);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The whole page of a barcode with bearer bars of 1 mm in a style, as a PNG; its ink box.
  InkBox page(const std::string& kind, const std::string& data, const std::string& style, const std::string& name) {
    const std::string out = (dir_ / name).string();
    std::string err;
    EXPECT_EQ(quox::cli_testing::runQuox({"barcode", kind, data, "--set", "bearerBarStyle=" + style, "--set",
                                          "bearerBarWidth=1", "--page", "--dpi", "300", "-o", out},
                                         &err),
              0)
        << err;
    quox::test::GrayImage img;
    EXPECT_TRUE(quox::test::readPng(out, img)) << out;
    return inkBox(img);
  }
  // The preferences dialog as a person uses it: the box ticked, OK.
  void preferOldOrigin() {
    const std::string script = (dir_ / "prefs.txt").string();
    std::ofstream(script) << "new\n"
                             "menu BCQUOX6_Menu_Prefs\n"
                             "click oldOriginWithBearerbar_f\n"
                             "click okBtn\n";
    std::string err;
    ASSERT_EQ(quox::cli_testing::runQuox({"run", script, "--quiet"}, &err), 0) << err;
    std::ifstream in(dir_ / "QUOX6 User Settings" / "QUOX6_PST_Prefs.txt", std::ios::binary);
    std::stringstream stored;
    stored << in.rdbuf();
    ASSERT_NE(stored.str().find("Last Setting\rA\t1\r"), std::string::npos) << stored.str();
  }
  fs::path dir_;
};

TEST_F(OriginPreferenceCmd, TheOlderOriginMovesTheInkByHalfABearerWhereBearersStand) {
  const struct {
    const char* name;
    const char* kind;
    const char* data;
    const char* style;  // 0 box, 1 top and bottom, 2 none
    double leftMM, upMM;  // how far the ink moves with the older origin
  } rows[] = {
      {"jan13Box", "jan13", "490123456789", "0", 0.5, 0.5},
      {"jan13NoBearer", "jan13", "490123456789", "2", 0, 0},
      {"codabarBox", "codabar", "A1234B", "0", 0.5, 0.5},
      {"codabarTopBottom", "codabar", "A1234B", "1", 0, 0.5},
      {"code128Box", "code128", "QUOX6", "0", 0.5, 0.5},
  };
  std::vector<InkBox> before;
  for (const auto& r : rows) before.push_back(page(r.kind, r.data, r.style, std::string(r.name) + "_off.png"));
  ASSERT_NO_FATAL_FAILURE(preferOldOrigin());
  for (size_t i = 0; i < std::size(rows); ++i) {
    const auto& r = rows[i];
    SCOPED_TRACE(r.name);
    const InkBox after = page(r.kind, r.data, r.style, std::string(r.name) + "_on.png");
    ASSERT_GE(before[i].left, 0) << "no ink";
    ASSERT_GE(after.left, 0) << "no ink";
    // A pixel either way: the edges fall on the pixel grid differently.
    EXPECT_NEAR(before[i].left - after.left, r.leftMM * kPxPerMM, 1.5);
    EXPECT_NEAR(before[i].right - after.right, r.leftMM * kPxPerMM, 1.5);
    EXPECT_NEAR(before[i].top - after.top, r.upMM * kPxPerMM, 1.5);
    EXPECT_NEAR(before[i].bottom - after.bottom, r.upMM * kPxPerMM, 1.5);
  }
}

}  // namespace
