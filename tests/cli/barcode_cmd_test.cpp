// `quox barcode` and `quox kinds` on the path a person takes, with the panel's test kind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/cli/run_quox.h"
#include "tests/barcode_panel/test_kind.h"

namespace {

using quox::panel_testing::kTestKind;

class QuoxBarcode : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("quox_barcode_" + std::to_string(::getpid()) + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    setenv("HOME", dir_.c_str(), 1);
    setenv("QUOX_PLUGIN_DIR", (std::filesystem::path(QUOX_TEST_DATA).parent_path().parent_path() / "resources").c_str(), 1);
    quox::panel_testing::registerTestKind();
    registerBarcodePage(kTestKind, quox::panel_testing::TestKindCtrlr::make);
  }
  void TearDown() override {
    quox::setSymbologyOps(kTestKind, quox::SymbologyOps{});
    registerBarcodePage(kTestKind, nullptr);
    std::filesystem::remove_all(dir_);
  }
  int run(std::vector<std::string> args, std::string* err = nullptr, std::string* out = nullptr) {
    return quox::cli_testing::runQuox(std::move(args), err, out);
  }
  std::string read(const std::filesystem::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::filesystem::path dir_;
};

TEST_F(QuoxBarcode, MakesTheBarcodeThroughThePageAndSavesTheDocument) {
  const auto out = dir_ / "b.svg";
  std::string err;
  ASSERT_EQ(run({"barcode", "JapanPost", "4711", "--set", "scale=200", "-o", out.string()}, &err), 0) << err;
  const std::string svg = read(out);
  EXPECT_NE(svg.find("ZLM_kvrpd_POST__"), std::string::npos);
  EXPECT_NE(svg.find("4711"), std::string::npos);
}

TEST_F(QuoxBarcode, TakesTheKindByNumberAndExportsPng) {
  const auto out = dir_ / "b.png";
  std::string err;
  ASSERT_EQ(run({"barcode", "18", "12", "-o", out.string(), "--dpi", "72"}, &err), 0) << err;
  EXPECT_GT(std::filesystem::file_size(out), 0u);
}

TEST_F(QuoxBarcode, InvalidDataExitsNonZeroWithThePagesMessage) {
  std::string err;
  EXPECT_NE(run({"barcode", "japanpost", "12x", "-o", (dir_ / "b.svg").string()}, &err), 0);
  EXPECT_NE(err.find("入力データが正しくありません。"), std::string::npos) << err;
  EXPECT_NE(err.find("check digit: ?"), std::string::npos) << err;
  EXPECT_FALSE(std::filesystem::exists(dir_ / "b.svg"));
}

TEST_F(QuoxBarcode, ListsThePagesSettingsAndRefusesUnknownOnes) {
  std::string err, out;
  ASSERT_EQ(run({"barcode", "japanpost", "--list-settings"}, &err, &out), 0) << err;
  EXPECT_NE(out.find("scale\t"), std::string::npos);
  EXPECT_NE(out.find("data1\t"), std::string::npos);
  EXPECT_NE(out.find("barOverprint_f\ton|off"), std::string::npos);
  EXPECT_NE(run({"barcode", "japanpost", "1", "--set", "nothing=1", "-o", (dir_ / "b.svg").string()}, &err), 0);
  EXPECT_NE(err.find("nothing"), std::string::npos);
}

TEST_F(QuoxBarcode, KindsWithoutAPageSaySoAndKindsListsAvailability) {
  std::string err, out;
  EXPECT_EQ(run({"barcode", "qr", "x", "-o", (dir_ / "q.svg").string()}, &err), 3);
  EXPECT_NE(err.find("not built yet"), std::string::npos);
  EXPECT_EQ(run({"barcode", "nosuch", "x", "-o", (dir_ / "q.svg").string()}, &err), 2);
  ASSERT_EQ(run({"kinds"}, &err, &out), 0);
  EXPECT_NE(out.find("18\tjapanpost\t郵便カスタマ\tavailable"), std::string::npos) << out;
  EXPECT_NE(out.find("23\tqr\t"), std::string::npos);
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 27);
}

}  // namespace
