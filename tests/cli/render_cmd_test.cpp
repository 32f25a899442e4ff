// `quox render`: a plain SVG drawn in another editor becomes PNG and PDF files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/quox_cli.h"
#include "tests/cli/run_quox.h"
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

// The README's example label: OCR-B (a CFF face) and IPA Gothic text, bars and a circle.
// Its PDF passes qpdf, poppler extracts both texts, and the page rendered by poppler
// shows the digits' ink where the PNG export has it.
TEST(QuoxRender, TheExampleLabelsPdfKeepsItsText) {
  const std::string label = std::string(QUOX_TEST_DATA) + "/../../examples/label.svg";
  const std::string pdf = ::testing::TempDir() + "/label.pdf";
  ASSERT_EQ(runQuox({"render", label, "-o", pdf}), 0);
  std::string out;
  EXPECT_EQ(cli_testing::runShell("qpdf --check '" + pdf + "'", &out), 0) << out;
  ASSERT_EQ(cli_testing::runShell("pdftotext '" + pdf + "' -", &out), 0) << out;
  EXPECT_EQ(out.find("Error"), std::string::npos) << out;
  EXPECT_NE(out.find("商品ラベル"), std::string::npos) << out;
  EXPECT_NE(out.find("4901234567894"), std::string::npos) << out;
  const std::string page = ::testing::TempDir() + "/label_page";
  ASSERT_EQ(cli_testing::runShell("pdftoppm -r 72 -png -singlefile '" + pdf + "' '" + page + "'", &out), 0) << out;
  GrayImage img;
  ASSERT_TRUE(readPng(page + ".png", img));
  // The digits' line (y 36..40 mm, x 6..40 mm) has ink.
  const double k = 72 / 25.4;
  int dark = 0;
  for (int y = int(36 * k); y < int(40 * k); ++y)
    for (int x = int(6 * k); x < int(40 * k); ++x) dark += img.at(x, y) < 128;
  EXPECT_GT(dark, 20);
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

// What the reader cannot keep is named; when nothing of the drawing is left, no blank
// file passes for the drawing: exit 1 and no file.
TEST(QuoxRender, NamesWhatItSkipsAndFailsWhenNothingIsLeft) {
  std::string manyPoints = "M0 0";
  for (int i = 1; i <= 2000000; ++i) manyPoints += " L" + std::to_string(i % 200) + " " + std::to_string(i * 7 % 200);
  // A square for the drawing to hold, and six levels of groups of ten clones of the one
  // below, the first holding a dot: a million dots, were they all made.
  const std::string square = R"(<rect x="10" y="10" width="50" height="50" fill="black"/>)";
  std::string cloneLevels = R"(<defs><circle id="c0" cx="100" cy="100" r="1"/>)";
  for (int level = 1; level <= 6; ++level) {
    cloneLevels += "<g id=\"c" + std::to_string(level) + "\">";
    for (int i = 0; i < 10; ++i) cloneLevels += "<use href=\"#c" + std::to_string(level - 1) + "\"/>";
    cloneLevels += "</g>";
  }
  cloneLevels += R"(</defs><use href="#c6"/>)";
  struct Case {
    const char* name;
    std::string body;  // inside <svg>
    int exit;
    const char* said;
  };
  const Case cases[] = {
      {"line 1e30 wide", R"(<path d="M10 10 L190 190" stroke="black" stroke-width="1e30"/>)", 1,
       "line wider than the canvas (7.5e+29 points)"},
      {"path of 2,000,001 points", "<path d=\"" + manyPoints + "\" stroke=\"black\" fill=\"none\"/>", 1,
       "path of more than 32767 points"},
      {"a filled square keeps its fill",
       R"(<rect x="10" y="10" width="50" height="50" fill="black" stroke="blue" stroke-width="1e30"/>)", 0,
       "line wider than the canvas"},
      {"a clone of itself", square + R"(<use href="#u" id="u"/><g id="g"><use href="#g"/></g>)", 0,
       "clone (<use>) of itself x2"},
      {"clones of clones in a ring", square + R"(<use href="#b" id="a"/><use href="#a" id="b"/>)", 0,
       "clone (<use>) of itself"},
      {"a clone of nothing", square + R"(<use href="#nobody"/>)", 0,
       "clone (<use>) of an element the file does not hold"},
      {"clones of clones a million shapes", square + cloneLevels, 0, "elements of clones past the first 100000"},
      {"a viewport of no size", square + R"(<svg width="10" height="10" viewBox="0 0 1e-320 1" preserveAspectRatio="none"><rect/></svg>)", 0,
       "<svg> of a viewport too large or too small to draw"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string in = ::testing::TempDir() + "/skipped.svg", out = ::testing::TempDir() + "/skipped.png";
    std::ofstream(in) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="200">)" << c.body << "</svg>";
    std::filesystem::remove(out);
    std::string err;
    EXPECT_EQ(cli_testing::runQuox({"render", in, "-o", out, "--dpi", "72"}, &err), c.exit) << err;
    EXPECT_NE(err.find(c.said), std::string::npos) << err;
    EXPECT_EQ(std::filesystem::exists(out), c.exit == 0);
    if (c.exit != 0) continue;
    GrayImage img;
    ASSERT_TRUE(readPng(out, img));
    EXPECT_LT(img.at(30, 30), 64);  // the square's fill
  }
}

// A document whose frame serials or image pixel counts lie past what the model holds is
// refused with the reader's reason, not read into whatever the conversion makes of them.
TEST(QuoxRender, RefusesNumbersPastWhatTheDocumentHolds) {
  const struct {
    const char *frames, *pixels;
    int exit;
    const char* said;
  } cases[] = {
      {"0", "40 20", 0, ""},
      {"1e300", "40 20", 1, "bad frame list"},
      {"-1", "40 20", 1, "bad frame list"},
      {"18446744073709551616", "40 20", 1, "bad frame list"},
      {"0", "1e10 20", 1, "bad image size"},
      {"0", "40 -3e9", 1, "bad image size"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.frames) + " / " + c.pixels);
    const std::string in = ::testing::TempDir() + "/numbers.svg", out = ::testing::TempDir() + "/numbers.png";
    std::ofstream(in) << R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:q="urn:quox:host-document:1" )"
                      << R"(width="150pt" height="75pt" viewBox="0 -75 150 75"><g q:layer="Layer 1" q:visible="1" )"
                      << R"(q:editable="1" q:current="1"><text q:type="text" q:kind="0" q:orient="0" )"
                      << R"(q:matrix="1 0 0 1 7.5 60" q:story="0" q:serial="0"><q:story text="Hi" para="0 " frames=")"
                      << c.frames << R"("><q:run len="2" size="7.5" tracking="0" scale="1 1" leading="auto" )"
                      << R"(fill="rgb 0 0 0" overprint="0"/></q:story></text><image q:type="raster" )"
                      << R"(q:matrix="15 0 0 15 37.5 52.5" q:file="" q:linked="0" q:pixels=")" << c.pixels
                      << R"(" width="1" height="1"/></g></svg>)";
    std::filesystem::remove(out);
    std::string err;
    EXPECT_EQ(cli_testing::runQuox({"render", in, "-o", out, "--dpi", "72"}, &err), c.exit) << err;
    EXPECT_NE(err.find(c.said), std::string::npos) << err;
    if (c.exit) EXPECT_NE(err.find("the document cannot be read"), std::string::npos) << err;
    EXPECT_EQ(std::filesystem::exists(out), c.exit == 0);
  }
}

}  // namespace quox::test
