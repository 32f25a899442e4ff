// What `quox barcode` writes, opened the way a user opens it: the PNG read by zxing-cpp
// and zbar (its size the barcode's bounds at the dpi, its resolution in pHYs), the PDF
// checked by qpdf and poppler, its text extracted and its page rendered and read back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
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

std::string withoutGroupSeparators(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), '\x1d'), s.end());
  return s;
}

enum class Readers { None, ZbarOnly, Any };

struct OutputCase {
  const char* name;
  const char* kind;
  const char* data;
  std::vector<std::string> settings;
  Readers readers;
  std::vector<std::string> texts;  // what a reader may give (any of them), compared as contained
};

// Every kind with a page, the wide ones at 100 %. zxing-cpp 1.4 stops on an assertion for
// bearer-barred ITF, so ITF-14 is read by zbar alone.
const OutputCase kOutputCases[] = {
    {"Jan13", "jan13", "490123456789", {}, Readers::Any, {"4901234567894"}},
    {"Jan8", "jan8", "4912349", {}, Readers::Any, {"49123494"}},
    {"UpcA", "upca", "03600029145", {}, Readers::Any, {"036000291452"}},
    {"UpcE", "upce", "0783491", {}, Readers::Any, {"00783491", "0783491"}},
    {"Book", "book", "4-77777-123", {"scale=100"}, Readers::Any, {"9784777771233"}},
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

  void expectRead(const quox::test::GrayImage& img, const char* what) {
    const OutputCase& c = GetParam();
    if (c.readers == Readers::None) return;
    const auto found = c.readers == Readers::ZbarOnly ? quox::test::readWithZbar(withMargin(img, 20))
                                                      : quox::test::readSymbols(withMargin(img, 20));
    bool read = false;
    std::string seen;
    for (const auto& d : found) {
      seen += d.reader + ":" + d.text + " ";
      for (const std::string& t : c.texts) read = read || withoutGroupSeparators(d.text).find(t) != std::string::npos;
    }
    EXPECT_TRUE(read) << what << ": " << seen;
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

INSTANTIATE_TEST_SUITE_P(Kinds, QuoxBarcodeOutput, ::testing::ValuesIn(kOutputCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
