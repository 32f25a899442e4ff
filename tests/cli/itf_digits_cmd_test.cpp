// The spaced digits under ITF made by `quox barcode`: drawn as outlines, each digit
// stands clear of the bearer bar above it and of its neighbours, the factory size is
// the one the page's "Default Setting" gives, and the symbol still reads.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "host/io/document_file.h"
#include "host/model/art_ops.h"
#include "host/model/text.h"
#include "tests/cli/run_quox.h"
#include "tests/support/symbol_reader.h"

namespace quox_itf_digits_cmd {

namespace fs = std::filesystem;

using quox::cli_testing::runQuox;

struct ItfDigitsCase {
  const char* name;
  const char* data;
  std::vector<std::string> settings;
  std::string digits;  // the digits drawn, check digit included, as zbar reads them
};
void PrintTo(const ItfDigitsCase& c, std::ostream* os) { *os << c.name; }

// ITF-14 with the GS1 option (the factory settings, and at its smallest scale, which
// leaves the text as it is), ITF-16 and ITF-6 without it.
const ItfDigitsCase kItfDigitsCases[] = {
    {"Itf14Factory", "1490123456789", {}, "14901234567891"},
    {"Itf14AtHalfScale", "1490123456789", {"scale=50"}, "14901234567891"},
    {"Itf16", "149012345678901", {"gs1_f=off"}, "1490123456789018"},
    {"Itf6", "12345", {"gs1_f=off"}, "123457"},
};

// What a saved document holds of the barcode: the bounds of each digit's outline (one
// compound path a glyph, each text one digit), left to right, the lowest edge of the
// symbol's own paths (frame, bearer bar, bars; strokes included), and the sizes of its
// texts where they are texts.
struct DrawnItf {
  std::vector<AIRealRect> digits;
  double symbolBottom = 1e300;
  std::set<double> textSizes;
};

void walk(ArtObject* art, DrawnItf& d) {
  for (ArtObject* a = art->firstChild; a; a = a->below) {
    if (a->type == kCompoundPathArt) {
      d.digits.push_back(quox::host::artBounds(a, nullptr, kVisibleBounds));
      continue;
    }
    if (a->type == kPathArt) d.symbolBottom = std::min(d.symbolBottom, quox::host::artBounds(a, nullptr, kVisibleBounds).bottom);
    if (a->type == kTextFrameArt && a->text && a->text->story)
      for (const auto& run : a->text->story->runs) d.textSizes.insert(run.features.size);
    walk(a, d);
  }
}

bool readDrawn(const fs::path& svg, DrawnItf& d) {
  std::unique_ptr<quox::host::Document> doc;
  std::string message;
  if (quox::host::readDocumentFile(svg.string(), &doc, &message) != kNoErr || doc->layers.empty()) return false;
  walk(doc->layers.front()->group, d);
  std::sort(d.digits.begin(), d.digits.end(), [](const AIRealRect& a, const AIRealRect& b) { return a.left < b.left; });
  return true;
}

class QuoxItfDigits : public ::testing::TestWithParam<ItfDigitsCase> {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("quox_itf_digits_" + std::to_string(::getpid()) + "_" + GetParam().name);
    fs::create_directories(dir_);
    setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    setenv("HOME", dir_.c_str(), 1);
    setenv("QUOX_PLUGIN_DIR", (fs::path(QUOX_TEST_DATA).parent_path().parent_path() / "resources").c_str(), 1);
  }
  void TearDown() override { fs::remove_all(dir_); }

  void make(const fs::path& out, std::vector<std::string> extra) {
    const ItfDigitsCase& c = GetParam();
    std::vector<std::string> args = {"barcode", "itf", c.data, "-o", out.string()};
    for (const std::string& s : c.settings) args.insert(args.end(), {"--set", s});
    args.insert(args.end(), extra.begin(), extra.end());
    std::string err;
    ASSERT_EQ(runQuox(args, &err), 0) << err;
  }

  fs::path dir_;
};

TEST_P(QuoxItfDigits, DigitsStandClearOfTheBearerBarAndOfEachOtherAndTheSymbolReads) {
  const ItfDigitsCase& c = GetParam();
  const fs::path svg = dir_ / "outlined.svg", png = dir_ / "itf.png";
  ASSERT_NO_FATAL_FAILURE(make(svg, {"--set", "outlineText_f=on"}));
  DrawnItf d;
  ASSERT_TRUE(readDrawn(svg, d));
  ASSERT_EQ(d.digits.size(), c.digits.size());
  for (size_t i = 0; i < d.digits.size(); ++i) {
    SCOPED_TRACE("digit " + std::to_string(i + 1));
    EXPECT_LT(d.digits[i].top, d.symbolBottom) << "the digit reaches into the bearer bar";
    if (i + 1 < d.digits.size()) EXPECT_LT(d.digits[i].right, d.digits[i + 1].left) << "the digits touch";
  }

  ASSERT_NO_FATAL_FAILURE(make(png, {"--dpi", "300"}));
  quox::test::GrayImage img;
  ASSERT_TRUE(quox::test::readPng(png.string(), img));
  // zxing-cpp 1.4 stops on an assertion for bearer-barred ITF: zbar reads it.
  const std::vector<std::string> read = quox::test::textsOf(quox::test::readWithZbar(quox::test::inkedPart(img, 40)));
  EXPECT_NE(std::find(read.begin(), read.end(), c.digits), read.end());
}

INSTANTIATE_TEST_SUITE_P(Cases, QuoxItfDigits, ::testing::ValuesIn(kItfDigitsCases),
                         [](const ::testing::TestParamInfo<ItfDigitsCase>& i) { return std::string(i.param.name); });

// The factory ITF-14 sets its digits at the size the page's "Default Setting" (初期設定)
// and its standard size give them, whatever fonts the machine has.
TEST(QuoxItfDigitsSize, FactoryDigitsTakeTheDefaultSettingsSize) {
  const fs::path dir = fs::temp_directory_path() / ("quox_itf_size_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
  setenv("HOME", dir.c_str(), 1);
  setenv("QUOX_PLUGIN_DIR", (fs::path(QUOX_TEST_DATA).parent_path().parent_path() / "resources").c_str(), 1);
  std::map<std::string, std::set<double>> sizes;
  for (const std::vector<std::string>& from : {std::vector<std::string>{}, {"--preset", "初期設定"}}) {
    const fs::path svg = dir / (from.empty() ? "factory.svg" : "preset.svg");
    std::vector<std::string> args = {"barcode", "itf", "1490123456789", "-o", svg.string()};
    args.insert(args.end(), from.begin(), from.end());
    std::string err;
    ASSERT_EQ(runQuox(args, &err), 0) << err;
    DrawnItf d;
    ASSERT_TRUE(readDrawn(svg, d));
    sizes[svg.stem().string()] = d.textSizes;
  }
  EXPECT_EQ(sizes["factory"].size(), 1u);
  EXPECT_EQ(sizes["factory"], sizes["preset"]);
  EXPECT_EQ(sizes["factory"], (std::set<double>{22.53}));
  fs::remove_all(dir);
}

}  // namespace quox_itf_digits_cmd
