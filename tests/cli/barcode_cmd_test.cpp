// `quox barcode` and `quox kinds` on the path a person takes: the EAN/UPC, book and
// periodical codes made through their pages and read back from the PNG by both readers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/cli/run_quox.h"
#include "tests/barcode_panel/scan_check.h"
#include "tests/support/symbol_reader.h"

namespace {

class QuoxBarcode : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("quox_barcode_" + std::to_string(::getpid()) + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    setenv("HOME", dir_.c_str(), 1);
    setenv("QUOX_PLUGIN_DIR", (std::filesystem::path(QUOX_TEST_DATA).parent_path().parent_path() / "resources").c_str(), 1);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  int run(std::vector<std::string> args, std::string* err = nullptr, std::string* out = nullptr) {
    return quox::cli_testing::runQuox(std::move(args), err, out);
  }
  std::string read(const std::filesystem::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The barcode file with white around, as on a sheet it is printed on.
  static quox::test::GrayImage onSheet(const quox::test::GrayImage& img, int margin = 60) {
    quox::test::GrayImage out(img.width + 2 * margin, img.height + 2 * margin);
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) out.pixels[size_t(y + margin) * out.width + (x + margin)] = img.at(x, y);
    return out;
  }
  std::filesystem::path dir_;
};

TEST_F(QuoxBarcode, EveryEanUpcKindWithAndWithoutAddOnsScansFromThePng) {
  const struct {
    const char* kind;
    const char* data;
    const char* addon;  // null: no --addon
    const char* main;   // the main symbol's digits as readers give them (their end)
    const char* second; // a second symbol (the book code's price symbol), or null
  } cases[] = {
      {"jan13", "490123456789", nullptr, "4901234567894", nullptr},
      {"jan13", "4901234567894", "12", "4901234567894", nullptr},
      {"ean13", "4901234567894", "12345", "4901234567894", nullptr},
      {"jan8", "4912349", nullptr, "49123494", nullptr},
      {"jan8", "4912349", "13", "49123494", nullptr},
      {"upca", "03600029145", nullptr, "036000291452", nullptr},
      {"upca", "03600029145", "12345", "036000291452", nullptr},
      {"upce", "0783491", nullptr, "00783491", nullptr},
      {"upce", "0783491", "12", "00783491", nullptr},
      {"book", "4-77777-123", nullptr, "9784777771233", "1922000017507"},
      {"magazine", "491234567890", "12345", "4912345678904", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.data + " + " + (c.addon ? c.addon : "-"));
    const auto out = dir_ / (std::string(c.kind) + ".png");
    std::vector<std::string> args = {"barcode", c.kind, c.data, "-o", out.string()};
    if (c.addon) args.insert(args.end(), {"--addon", c.addon});
    std::string err;
    ASSERT_EQ(run(args, &err), 0) << err;
    quox::test::GrayImage img;
    ASSERT_TRUE(quox::test::readPng(out.string(), img));
    const auto found = quox::test::readSymbols(onSheet(img), c.addon != nullptr);
    const std::string addon = c.addon ? c.addon : "";
    EXPECT_TRUE(quox::panel_testing::bothReadersRead(found, c.main, addon)) << quox::panel_testing::describe(found);
    if (c.second)
      EXPECT_TRUE(quox::panel_testing::bothReadersRead(found, c.second, "")) << quox::panel_testing::describe(found);
  }
}

TEST_F(QuoxBarcode, SettingsGoThroughThePageAndTheDocumentIsSaved) {
  const auto out = dir_ / "b.svg";
  std::string err;
  ASSERT_EQ(run({"barcode", "jan13", "490123456789", "--set", "scale=200", "--set", "leftMargin=4", "-o", out.string()},
                &err),
            0)
      << err;
  const std::string svg = read(out);
  EXPECT_NE(svg.find("ZLM_kvrpd_JAN13__"), std::string::npos);
  EXPECT_NE(svg.find("490123456789"), std::string::npos);
  EXPECT_NE(svg.find("name=\"D\" type=\"string\" value=\"2.000000\""), std::string::npos);
}

TEST_F(QuoxBarcode, ControlsOnATabAreReachedBySelectingTheirTab) {
  const auto out = dir_ / "b.svg";
  std::string err;
  ASSERT_EQ(run({"barcode", "book", "4-77777-123", "--set", "dPriceTTax=8", "--set", "isbnTracking=50", "-o",
                 out.string()},
                &err),
            0)
      << err;
  const std::string svg = read(out);
  EXPECT_NE(svg.find("name=\"a5\" type=\"string\" value=\"8.000000\""), std::string::npos);
}

TEST_F(QuoxBarcode, InvalidDataExitsNonZeroWithThePagesMessage) {
  const struct {
    const char* kind;
    const char* data;
    const char* addon;
  } cases[] = {{"jan13", "4901", nullptr}, {"jan8", "4912349", "123"}, {"upca", "0360", nullptr},
               {"book", "4-77", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    std::vector<std::string> args = {"barcode", c.kind, c.data, "-o", (dir_ / "b.svg").string()};
    if (c.addon) args.insert(args.end(), {"--addon", c.addon});
    std::string err;
    EXPECT_NE(run(args, &err), 0);
    EXPECT_NE(err.find("入力データが正しくありません。"), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists(dir_ / "b.svg"));
  }
}

TEST_F(QuoxBarcode, ListsThePagesSettingsAndRefusesUnknownOnes) {
  std::string err, out;
  ASSERT_EQ(run({"barcode", "jan13", "--list-settings"}, &err, &out), 0) << err;
  EXPECT_NE(out.find("scale\t"), std::string::npos);
  EXPECT_NE(out.find("data1\t"), std::string::npos);
  EXPECT_NE(out.find("barOverprint_f\toff\ton|off"), std::string::npos);
  EXPECT_NE(run({"barcode", "jan13", "490123456789", "--set", "nothing=1", "-o", (dir_ / "b.svg").string()}, &err), 0);
  EXPECT_NE(err.find("nothing"), std::string::npos);
  EXPECT_NE(run({"barcode", "book", "4-77777-123", "--addon", "12", "-o", (dir_ / "b.svg").string()}, &err), 0);
  EXPECT_NE(err.find("no add-on"), std::string::npos);
}

TEST_F(QuoxBarcode, KindsWithoutAPageSaySoAndKindsListsAvailability) {
  std::string err, out;
  EXPECT_EQ(run({"barcode", "nosuch", "x", "-o", (dir_ / "q.svg").string()}, &err), 2);
  ASSERT_EQ(run({"kinds"}, &err, &out), 0);
  // A kind whose page is not built yet, while there is one, says so.
  const size_t unbuilt = out.find("not built yet");
  if (unbuilt != std::string::npos) {
    const size_t start = out.rfind('\n', unbuilt) + 1;
    const std::string number = out.substr(start, out.find('\t', start) - start);
    EXPECT_EQ(run({"barcode", number, "x", "-o", (dir_ / "q.svg").string()}, &err), 3);
    EXPECT_NE(err.find("not built yet"), std::string::npos);
  }
  EXPECT_NE(out.find("23\tqr\tQRコード, GS1QRコード\tavailable"), std::string::npos) << out;
  for (const char* line : {"0\tjan13 (ean13)\t", "4\tbook\t書籍JAN, 日本図書コード\tavailable",
                           "5\tmagazine\t定期刊行物コード（雑誌）\tavailable"})
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  EXPECT_NE(out.find("23\tqr\t"), std::string::npos);
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 27);
}

}  // namespace
