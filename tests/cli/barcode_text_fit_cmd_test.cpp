// `quox barcode` with a human-readable text far wider or higher than its symbol: every
// format is written and opens the way a user opens it (the PNG decoded and read back,
// the PDF through poppler, the SVG through librsvg), the text is cut to the symbol's
// size with a notice, and a text that fits is drawn as typed without one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <regex>
#include <string>

#include "host/io/document_file.h"
#include "host/model/art_ops.h"
#include "host/model/text.h"
#include "host/model/utf.h"
#include "tests/cli/run_quox.h"
#include "tests/support/svg_view.h"
#include "tests/support/symbol_reader.h"

namespace quox_text_fit_cmd {

namespace fs = std::filesystem;

using quox::cli_testing::runQuox;
using quox::cli_testing::runShell;

std::string repeated(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

const std::string kDigits5596 = repeated("1234567890", 559) + "123456";
const std::string kDigits500 = repeated("1234567890", 50);

struct TextFitCase {
  const char* name;
  const char* kind;
  std::string data;
  const char* notice;  // how the notice begins; null: the text fits and stays as typed
  const char* reader;  // "zxing", "zbar", or empty for either
  std::string read;    // what the reader gives
};
void PrintTo(const TextFitCase& c, std::ostream* os) { *os << c.name; }

const char* const kWidthCut = "the human-readable text is cut to the barcode's width: a line of ";
const char* const kHeightCut = "the human-readable text is cut to the barcode's height: of its ";

const TextFitCase kTextFitCases[] = {
    {"QrOf5596Digits", "qr", kDigits5596, kWidthCut, "zxing", kDigits5596},
    {"Pdf417Of500Digits", "pdf417", kDigits500, kWidthCut, "zxing", kDigits500},
    // zbar gives its 1,400 line ends back as encoded.
    {"QrOf1400Lines", "qr", repeated("A<CR>", 1400), kHeightCut, "zbar", repeated("A\r", 1400)},
    // Beside a small QR a URL three times its width is ordinary: drawn whole.
    {"QrUrlBesideIt", "qr", "https://example.com/products/item?id=12345", nullptr, "",
     "https://example.com/products/item?id=12345"},
    {"Pdf417ThatFits", "pdf417", "QUOX6 PDF417", nullptr, "zxing", "QUOX6 PDF417"},
};

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

std::string fileBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The barcode group of a saved document, its symbol's background (the first path: the
// symbol with its quiet zones) and its texts.
struct SavedBarcode {
  AIRealRect group{}, symbol{};
  std::vector<std::string> texts;
};

void collect(ArtObject* art, SavedBarcode& b, bool& symbolFound) {
  for (ArtObject* a = art->firstChild; a; a = a->below) {
    if (a->type == kPathArt) {
      const AIRealRect r = quox::host::artBounds(a, nullptr, kVisibleBounds);
      b.symbol = symbolFound ? AIRealRect{std::min(r.left, b.symbol.left), std::max(r.top, b.symbol.top),
                                          std::max(r.right, b.symbol.right), std::min(r.bottom, b.symbol.bottom)}
                             : r;
      symbolFound = true;
    }
    if (a->type == kTextFrameArt && a->text && a->text->story) b.texts.push_back(quox::host::utf16ToUtf8(a->text->story->text));
    collect(a, b, symbolFound);
  }
}

bool readSaved(const fs::path& svg, SavedBarcode& b) {
  std::unique_ptr<quox::host::Document> doc;
  std::string message;
  if (quox::host::readDocumentFile(svg.string(), &doc, &message) != kNoErr || doc->layers.empty()) return false;
  ArtObject* group = doc->layers.front()->group->firstChild;
  if (!group) return false;
  b.group = quox::host::artBounds(group, nullptr, kVisibleBounds);
  bool symbolFound = false;
  collect(group, b, symbolFound);
  return symbolFound;
}

double widthOf(const AIRealRect& r) { return r.right - r.left; }
double heightOf(const AIRealRect& r) { return r.top - r.bottom; }

class QuoxBarcodeTextFit : public ::testing::TestWithParam<TextFitCase> {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("quox_text_fit_" + std::to_string(::getpid()) + "_" + GetParam().name);
    fs::create_directories(dir_);
    setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    setenv("HOME", dir_.c_str(), 1);
    setenv("QUOX_PLUGIN_DIR", (fs::path(QUOX_TEST_DATA).parent_path().parent_path() / "resources").c_str(), 1);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Makes the file; exit 0 and the notice as the case says.
  void make(const fs::path& out, std::vector<std::string> extra = {}) {
    const TextFitCase& c = GetParam();
    std::vector<std::string> args = {"barcode", c.kind, "-o", out.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    args.insert(args.end(), {"--", c.data});
    std::string err;
    ASSERT_EQ(runQuox(args, &err), 0) << err;
    if (c.notice)
      EXPECT_NE(err.find(std::string("quox barcode: notice: ") + c.notice), std::string::npos) << err;
    else
      EXPECT_EQ(err.find("human-readable text is cut"), std::string::npos) << err;
  }

  fs::path dir_;
};

TEST_P(QuoxBarcodeTextFit, EveryFormatIsWrittenAndOpensWithTheTextWithinTheSymbolsSize) {
  const TextFitCase& c = GetParam();
  const fs::path svg = dir_ / "b.svg", pdf = dir_ / "b.pdf", png = dir_ / "b.png";
  ASSERT_NO_FATAL_FAILURE(make(svg));
  ASSERT_NO_FATAL_FAILURE(make(pdf));
  ASSERT_NO_FATAL_FAILURE(make(png, {"--dpi", "300"}));

  SavedBarcode b;
  ASSERT_TRUE(readSaved(svg, b));
  ASSERT_EQ(b.texts.size(), 1u);
  const std::string& text = b.texts[0];
  if (c.notice) {
    // The text begins as the data does and ends in the ellipsis; the drawing is at most
    // about twice the symbol (a text beside it or under it).
    EXPECT_EQ(text.substr(0, 4), c.read.substr(0, 4));
    ASSERT_GE(text.size(), 3u);
    EXPECT_EQ(text.substr(text.size() - 3), "…");
    EXPECT_LT(text.size(), c.read.size());
    EXPECT_LE(widthOf(b.group), 2.2 * widthOf(b.symbol));
    EXPECT_LE(heightOf(b.group), 2.2 * heightOf(b.symbol));
  } else {
    EXPECT_EQ(text, c.read);
  }
  const std::string svgBytes = fileBytes(svg);
  const quox::test::SvgPixels drawn = quox::test::renderSvgWithLibrsvg(svgBytes, 400, 400);
  EXPECT_TRUE(drawn.error.empty()) << drawn.error;
  EXPECT_FALSE(drawn.argb.empty());

  // The PDF's page is the barcode's bounds, and poppler draws it.
  std::string info;
  ASSERT_EQ(runShell("pdfinfo " + quoted(pdf), &info), 0) << info;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(info, m, std::regex(R"(Page size:\s+([0-9.]+) x ([0-9.]+) pts)"))) << info;
  EXPECT_NEAR(std::stod(m[1]), widthOf(b.group), 0.01);
  EXPECT_NEAR(std::stod(m[2]), heightOf(b.group), 0.01);
  std::string out;
  EXPECT_EQ(runShell("pdftoppm -r 72 -png -singlefile " + quoted(pdf) + " " + quoted(dir_ / "page"), &out), 0) << out;
  EXPECT_EQ(out.find("Error"), std::string::npos) << out;
  EXPECT_TRUE(fs::exists(dir_ / "page.png"));

  // The PNG decodes at the barcode's size and its symbol reads back whole.
  quox::test::GrayImage img;
  ASSERT_TRUE(quox::test::readPng(png.string(), img));
  EXPECT_NEAR(img.width, widthOf(b.group) / 72 * 300, 1.0);
  EXPECT_NEAR(img.height, heightOf(b.group) / 72 * 300, 1.0);
  const quox::test::GrayImage symbolOnly = quox::test::inkedPart(img, 40);
  const std::string reader = c.reader;
  const auto found = reader == "zxing"  ? quox::test::readWithZXing(symbolOnly, false, 1)
                     : reader == "zbar" ? quox::test::readWithZbar(symbolOnly)
                                        : quox::test::readSymbols(symbolOnly);
  std::string seen;
  bool whole = false;
  for (const auto& d : found) {
    seen += d.reader + ": " + std::to_string(d.text.size()) + " characters, " + d.text.substr(0, 8) + " ";
    whole = whole || d.text == c.read;
  }
  EXPECT_TRUE(whole) << seen;
}

INSTANTIATE_TEST_SUITE_P(Cases, QuoxBarcodeTextFit, ::testing::ValuesIn(kTextFitCases),
                         [](const ::testing::TestParamInfo<TextFitCase>& i) { return std::string(i.param.name); });

}  // namespace quox_text_fit_cmd
