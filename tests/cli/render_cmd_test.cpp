// `quox render`: a plain SVG drawn in another editor becomes PNG and PDF files.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "cli/quox_cli.h"
#include "tests/support/symbol_reader.h"

namespace quox::test {

namespace {
int runQuox(std::vector<std::string> args) {
  args.insert(args.begin(), "quox");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  return cli::run(int(argv.size()), argv.data());
}
std::string data() {
  const char* env = std::getenv("QUOX_TEST_DATA");
  return env ? env : QUOX_TEST_DATA;
}
}  // namespace

TEST(QuoxRender, DrawsAPlainSvgToPngAndPdf) {
  std::string png = ::testing::TempDir() + "/plain.png", pdf = ::testing::TempDir() + "/plain.pdf";
  ASSERT_EQ(runQuox({"render", data() + "/host/plain_drawing.svg", "-o", png, "--dpi", "72"}), 0);
  GrayImage img;
  ASSERT_TRUE(readPng(png, img));
  // 200 x 100 mm at 72 dpi (partial pixels count whole); the black rectangle at (15..45, 15..35) mm.
  EXPECT_EQ(img.width, 567);
  EXPECT_EQ(img.height, 284);  // 283.46 points, rounded up
  double k = 72 / 25.4;
  EXPECT_EQ(img.at(int(30 * k), int(25 * k)), 0);
  EXPECT_EQ(img.at(int(5 * k), int(5 * k)), 255);
  ASSERT_EQ(runQuox({"render", data() + "/host/plain_drawing.svg", "-o", pdf}), 0);
  std::ifstream f(pdf, std::ios::binary);
  std::string head(4, '\0');
  f.read(head.data(), 4);
  EXPECT_EQ(head, "%PDF");
}

TEST(QuoxRender, FailsWithAMessageOnBadInput) {
  std::string bad = ::testing::TempDir() + "/broken.svg";
  std::ofstream(bad) << "<svg><g></svg>";
  testing::internal::CaptureStderr();
  EXPECT_NE(runQuox({"render", bad, "-o", ::testing::TempDir() + "/x.png"}), 0);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("not well-formed"), std::string::npos) << err;
  EXPECT_NE(runQuox({"render", data() + "/host/plain_drawing.svg", "-o", ::testing::TempDir() + "/x.gif"}), 0);
}

}  // namespace quox::test
