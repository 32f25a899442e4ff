// What `quox barcode` writes, opened the way a user opens it: the PNG read by zxing-cpp
// and zbar (its size the barcode's bounds at the dpi, its resolution in pHYs) at the
// resolutions people print at, touching modules drawn without light seams between them,
// the PDF checked by qpdf and poppler, its text extracted and its page rendered and read back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "host/io/document_file.h"
#include "host/model/art_ops.h"
#include "tests/cli/run_quox.h"
#include "tests/support/symbol_reader.h"

namespace {

namespace fs = std::filesystem;

using quox::cli_testing::runShell;

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

std::string readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

uint32_t bigEndian(const std::string& b, size_t at) {
  return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8 |
         uint8_t(b[at + 3]);
}

// Pixels per metre of a PNG's pHYs chunk (x; 0 when it has none or another unit).
uint32_t physOf(const std::string& png) {
  for (size_t at = 8; at + 12 <= png.size();) {
    const uint32_t length = bigEndian(png, at);
    if (png.compare(at + 4, 4, "pHYs") == 0 && length == 9 && at + 17 <= png.size())
      return png[at + 16] == 1 && bigEndian(png, at + 8) == bigEndian(png, at + 12) ? bigEndian(png, at + 8) : 0;
    at += 12 + length;
  }
  return 0;
}

// The first page's size in points, as poppler reads it.
bool pdfPageSize(const fs::path& pdf, double& w, double& h) {
  std::string info;
  if (runShell("pdfinfo " + quoted(pdf), &info) != 0) return false;
  std::smatch m;
  if (!std::regex_search(info, m, std::regex(R"(Page size:\s+([0-9.]+) x ([0-9.]+) pts)"))) return false;
  w = std::stod(m[1]);
  h = std::stod(m[2]);
  return true;
}

// White around the image, as a sheet has around a printed label.
quox::test::GrayImage withMargin(const quox::test::GrayImage& img, int margin) {
  quox::test::GrayImage out(img.width + 2 * margin, img.height + 2 * margin);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) out.pixels[size_t(y + margin) * out.width + x + margin] = img.at(x, y);
  return out;
}

// The bounds of the pixels darker than `below`: x0, y0, x1, y1 (inclusive; x1 < x0 when none).
std::array<int, 4> darkBounds(const quox::test::GrayImage& img, uint8_t below) {
  std::array<int, 4> b{img.width, img.height, -1, -1};
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      if (img.at(x, y) < below)
        b = {std::min(b[0], x), std::min(b[1], y), std::max(b[2], x), std::max(b[3], y)};
  return b;
}

std::string withoutGroupSeparators(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), '\x1d'), s.end());
  return s;
}

// The readers that know the kind (Any: both of them).
enum class Readers { None, ZbarOnly, ZXingOnly, Any };

// Runs of touching dark modules every symbol of the kind has, from the top-left corner of
// its dark pixels: the top and left edges of a finder pattern (QR, Micro QR), the left
// column and the bottom row (Data Matrix), the start pattern's first bar down all rows
// (PDF417).
enum class DarkRuns { None, Finder, LeftAndBottom, LeftColumn };

struct OutputCase {
  const char* name;
  const char* kind;
  const char* data;
  std::vector<std::string> settings;
  Readers readers;
  std::vector<std::string> texts;  // what a reader may give (any of them), compared as contained
  std::vector<std::string> others = {};  // the same for another symbol of the file
  DarkRuns darkRuns = DarkRuns::None;
};

// Every kind, the wide ones at 100 %. zxing-cpp 1.4 stops on an assertion for
// bearer-barred ITF, so ITF-14 is read by zbar alone; neither reader knows DataBar Limited,
// Code 11, the 2 of 5 kinds but Interleaved, MSI and the postal codes, and zbar knows no
// Micro QR, Data Matrix or PDF417.
const OutputCase kOutputCases[] = {
    {"Jan13", "jan13", "490123456789", {}, Readers::Any, {"4901234567894"}},
    {"Jan8", "jan8", "4912349", {}, Readers::Any, {"49123494"}},
    {"UpcA", "upca", "03600029145", {}, Readers::Any, {"036000291452"}},
    {"UpcE", "upce", "0783491", {}, Readers::Any, {"00783491", "0783491"}},
    {"Book", "book", "4-77777-123", {"scale=100"}, Readers::Any, {"9784777771233"}, {"192"}},
    {"Magazine", "magazine", "491234567890", {}, Readers::Any, {"4912345678904"}},
    {"Codabar", "codabar", "40156", {}, Readers::Any, {"40156"}},
    {"Code39FullAscii",
     "code39",
     "Quox CODE 39 FULL ASCII 0123456789",
     {"extendedCode_f=on", "scale=100"},
     Readers::Any,
     {"Quox CODE 39 FULL ASCII 0123456789", "Q+U+O+X CODE 39 FULL ASCII 0123456789"}},
    {"Code128", "code128", "Quox 128", {}, Readers::Any, {"Quox 128"}},
    {"Gs1128Long",
     "gs1-128",
     "(01)04912345123459(3103)000123(10)ABCDEFGHIJKLMN",
     {"scale=100"},
     Readers::Any,
     {"0104912345123459310300012310ABCDEFGHIJKLMN"}},
    {"Code93", "code93", "QUOX-93", {}, Readers::Any, {"QUOX-93"}},
    {"Itf14", "itf", "1491234567890", {"scale=100"}, Readers::ZbarOnly, {"14912345678901"}},
    {"Interleaved2of5", "i2of5", "12345670", {}, Readers::Any, {"12345670"}},
    {"Code11", "code11", "123-45", {}, Readers::None, {}},
    {"Industrial2of5", "industrial2of5", "12345", {}, Readers::None, {}},
    {"Matrix2of5", "matrix2of5", "12345", {}, Readers::None, {}},
    {"Nec2of5", "nec2of5", "12345", {}, Readers::None, {}},
    {"Msi", "msi", "12345", {}, Readers::None, {}},
    {"JapanPost", "japanpost", "1234567", {}, Readers::None, {}},
    {"Postnet", "postnet", "12345", {}, Readers::None, {}},
    {"DataBar", "databar", "(01)04912345123459", {}, Readers::Any, {"04912345123459"}},
    {"DataBarLimited", "databar-limited", "(01)04912345123459", {}, Readers::None, {}},
    {"DataBarExpanded",
     "databar-expanded",
     "(01)04912345123459(3103)000123",
     {},
     Readers::Any,
     {"0104912345123459310300012", "(01)04912345123459(3103)000123"}},
    {"Qr", "qr", "https://example.com/quox", {}, Readers::Any, {"https://example.com/quox"}, {}, DarkRuns::Finder},
    {"QrReadmeExample", "qr", "漢字<CR><LF>QUOX", {"mode=2"}, Readers::Any, {"漢字\r\nQUOX"}},
    // zxing-cpp 1.4 finds no version 40 symbol at under 3 pixels a module (200 dpi).
    {"QrVersion40", "qr", "QUOX6 QR version 40", {"version=40"}, Readers::ZbarOnly, {"QUOX6 QR version 40"}},
    {"MicroQr", "microqr", "12345", {}, Readers::ZXingOnly, {"12345"}, {}, DarkRuns::Finder},
    {"DataMatrix",
     "datamatrix",
     "QUOX6 Data Matrix 0123456789",
     {},
     Readers::ZXingOnly,
     {"QUOX6 Data Matrix 0123456789"},
     {},
     DarkRuns::LeftAndBottom},
    {"Pdf417", "pdf417", "QUOX6 PDF417", {}, Readers::ZXingOnly, {"QUOX6 PDF417"}, {}, DarkRuns::LeftColumn},
};

class QuoxBarcodeOutput : public ::testing::TestWithParam<OutputCase> {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("quox_output_" + std::to_string(::getpid()) + "_" + std::string(GetParam().name));
    fs::create_directories(dir_);
    setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    setenv("HOME", dir_.c_str(), 1);
    setenv("QUOX_PLUGIN_DIR", (fs::path(QUOX_TEST_DATA).parent_path().parent_path() / "resources").c_str(), 1);
  }
  void TearDown() override { fs::remove_all(dir_); }

  int make(const fs::path& out, std::vector<std::string> extra = {}) {
    const OutputCase& c = GetParam();
    std::vector<std::string> args = {"barcode", c.kind, c.data, "-o", out.string()};
    for (const std::string& s : c.settings) args.insert(args.end(), {"--set", s});
    args.insert(args.end(), extra.begin(), extra.end());
    std::string err;
    const int code = quox::cli_testing::runQuox(args, &err);
    EXPECT_EQ(code, 0) << err;
    return code;
  }

  // The PNG made at a resolution (with more arguments), decoded; empty when not made.
  quox::test::GrayImage pngAt(const char* dpi, std::vector<std::string> extra = {}) {
    const fs::path png = dir_ / (std::string(dpi) + ".png");
    extra.insert(extra.begin(), {"--dpi", dpi});
    quox::test::GrayImage img;
    if (make(png, extra) == 0) EXPECT_TRUE(quox::test::readPng(png.string(), img));
    return img;
  }

  // Some reader that knows the kind reads it.
  void expectRead(const quox::test::GrayImage& img, const char* what) {
    const OutputCase& c = GetParam();
    if (c.readers == Readers::None) return;
    const quox::test::GrayImage framed = withMargin(img, 20);
    const auto found = c.readers == Readers::ZbarOnly    ? quox::test::readWithZbar(framed)
                       : c.readers == Readers::ZXingOnly ? quox::test::readWithZXing(framed)
                                                         : quox::test::readSymbols(framed);
    std::string seen;
    EXPECT_TRUE(gives(found, c.texts, &seen)) << what << ": " << seen;
  }

  static bool gives(const std::vector<quox::test::Decoded>& found, const std::vector<std::string>& texts,
                    std::string* seen) {
    bool read = false;
    for (const auto& d : found) {
      *seen += d.reader + ":" + d.text + " ";
      for (const std::string& t : texts) read = read || withoutGroupSeparators(d.text).find(t) != std::string::npos;
    }
    return read;
  }

  fs::path dir_;
};

// The visible bounds of the barcode group in the saved document, read back by the host.
bool barcodeBounds(const fs::path& svg, AIRealRect& r) {
  std::unique_ptr<quox::host::Document> doc;
  std::string message;
  if (quox::host::readDocumentFile(svg.string(), &doc, &message) != kNoErr || doc->layers.empty()) return false;
  ArtObject* group = doc->layers.front()->group->firstChild;
  if (!group) return false;
  r = quox::host::artBounds(group, nullptr, kVisibleBounds);
  return true;
}

TEST_P(QuoxBarcodeOutput, PngIsTheBarcodeAtItsSizeWithItsResolutionAndReads) {
  constexpr double kDpi = 200;
  const fs::path png = dir_ / "b.png", pdf = dir_ / "b.pdf", svg = dir_ / "b.svg";
  ASSERT_EQ(make(png, {"--dpi", "200"}), 0);
  ASSERT_EQ(make(pdf), 0);
  ASSERT_EQ(make(svg), 0);
  AIRealRect bounds;
  ASSERT_TRUE(barcodeBounds(svg, bounds));
  const double w = bounds.right - bounds.left, h = bounds.top - bounds.bottom;
  EXPECT_LT(w, 595) << "not the A4 artboard";
  quox::test::GrayImage img;
  ASSERT_TRUE(quox::test::readPng(png.string(), img));
  EXPECT_NEAR(img.width, w / 72 * kDpi, 1.0);
  EXPECT_NEAR(img.height, h / 72 * kDpi, 1.0);
  double pw = 0, ph = 0;
  ASSERT_TRUE(pdfPageSize(pdf, pw, ph));
  EXPECT_NEAR(pw, w, 0.01);
  EXPECT_NEAR(ph, h, 0.01);
  EXPECT_EQ(physOf(readBytes(png)), uint32_t(std::lround(kDpi / 0.0254)));
  expectRead(img, "PNG");
}

TEST_P(QuoxBarcodeOutput, PdfIsWellFormedKeepsItsTextAndReadsWhenRendered) {
  const fs::path pdf = dir_ / "b.pdf";
  ASSERT_EQ(make(pdf), 0);
  std::string out;
  EXPECT_EQ(runShell("qpdf --check " + quoted(pdf), &out), 0) << out;
  EXPECT_EQ(runShell("pdffonts " + quoted(pdf), &out), 0) << out;
  EXPECT_EQ(out.find("Error"), std::string::npos) << out;
  ASSERT_EQ(runShell("pdftoppm -r 200 -png -singlefile " + quoted(pdf) + " " + quoted(dir_ / "page"), &out), 0) << out;
  EXPECT_EQ(out.find("Error"), std::string::npos) << out;
  quox::test::GrayImage img;
  ASSERT_TRUE(quox::test::readPng((dir_ / "page.png").string(), img));
  expectRead(img, "PDF rendered by poppler");
}

// Each reader that knows the kind reads the PNG at 200, 300 and 600 dpi. zxing is asked for
// one symbol (the first it finds, of the file's symbols).
TEST_P(QuoxBarcodeOutput, PngReadsAtThePrintersResolutionsWithEachReaderThatKnowsTheKind) {
  const OutputCase& c = GetParam();
  if (c.readers == Readers::None) GTEST_SKIP() << "no reader knows the kind";
  for (const char* dpi : {"200", "300", "600"}) {
    SCOPED_TRACE(std::string(dpi) + " dpi");
    const quox::test::GrayImage img = withMargin(pngAt(dpi), 20);
    std::vector<std::string> anySymbol = c.texts;
    anySymbol.insert(anySymbol.end(), c.others.begin(), c.others.end());
    std::string seen;
    if (c.readers != Readers::ZbarOnly)
      EXPECT_TRUE(gives(quox::test::readWithZXing(img, false, 1), anySymbol, &seen)) << "zxing: " << seen;
    if (c.readers != Readers::ZXingOnly)
      EXPECT_TRUE(gives(quox::test::readWithZbar(img), c.texts, &seen)) << "zbar: " << seen;
  }
}

// Where dark modules touch, the PNG shows one dark area: no pixel along a run of touching
// dark modules is lighter than the run's darkest (a seam lets the light background through
// between two modules drawn each on its own). The run's two end pixels are left out: they
// lie on the symbol's own edge.
TEST_P(QuoxBarcodeOutput, TouchingDarkModulesLeaveNoLightSeamBetweenThem) {
  const OutputCase& c = GetParam();
  if (c.darkRuns == DarkRuns::None) GTEST_SKIP() << "no runs of touching modules known";
  for (const char* dpi : {"200", "300", "600"}) {
    SCOPED_TRACE(std::string(dpi) + " dpi");
    const quox::test::GrayImage img = pngAt(dpi, {"--set", "text_f=off"});
    const auto [x0, y0, x1, y1] = darkBounds(img, 128);
    ASSERT_GE(x1, x0 + 8);
    // Pixels from (x, y) `length` steps of (dx, dy): none lighter than the darkest.
    auto expectOneDark = [&](const char* what, int x, int y, int dx, int dy, int length) {
      uint8_t darkest = 255, lightest = 0;
      for (int i = 1; i + 1 < length; ++i) {
        const uint8_t v = img.at(x + i * dx, y + i * dy);
        darkest = std::min(darkest, v);
        lightest = std::max(lightest, v);
      }
      EXPECT_LE(lightest, darkest + 8) << what << ": " << length << " pixels, darkest " << int(darkest)
                                       << ", lightest " << int(lightest);
    };
    const int inner = 1;  // a pixel inside the first module row and column
    if (c.darkRuns == DarkRuns::Finder) {
      int edge = 0;  // the finder pattern's side: seven modules
      while (x0 + edge <= x1 && img.at(x0 + edge, y0 + inner) < 128) ++edge;
      ASSERT_GT(edge, 14);
      expectOneDark("finder's top edge", x0, y0 + inner, 1, 0, edge);
      expectOneDark("finder's left edge", x0 + inner, y0, 0, 1, edge);
    } else {
      expectOneDark("left column", x0 + inner, y0, 0, 1, y1 - y0 + 1);
      if (c.darkRuns == DarkRuns::LeftAndBottom) expectOneDark("bottom row", x0, y1 - inner, 1, 0, x1 - x0 + 1);
    }
  }
}

// Where the resolution makes a module a whole number of pixels (1-point modules at
// 144 dpi), the symbol covers whole pixels even where the page puts it between pixel
// edges: inside the symbol every pixel is dark or light, none grey.
TEST_P(QuoxBarcodeOutput, ModulesOfWholePixelsFallOnWholePixelsOnThePage) {
  const OutputCase& c = GetParam();
  if (c.darkRuns == DarkRuns::None) GTEST_SKIP() << "not a matrix of 1-point modules";
  const quox::test::GrayImage img = pngAt("144", {"--page", "--set", "text_f=off"});
  const auto [x0, y0, x1, y1] = darkBounds(img, 250);
  ASSERT_GE(x1, x0 + 8);
  int grey = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) grey += img.at(x, y) > 8 && img.at(x, y) < 247;
  EXPECT_EQ(grey, 0) << "of " << (x1 - x0 + 1) * (y1 - y0 + 1) << " pixels";
}

INSTANTIATE_TEST_SUITE_P(Kinds, QuoxBarcodeOutput, ::testing::ValuesIn(kOutputCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
