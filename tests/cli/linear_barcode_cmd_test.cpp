// `quox barcode` for the linear kinds: each made through its page, exported, and
// read from the PNG by zxing-cpp or zbar where a reader knows the kind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "barcode_panel/linear_ctrlr.h"
#include "barcode_panel/linear_pages.h"
#include "tests/cli/run_quox.h"
#include "symbologies/linear/linear_registry.h"
#include "tests/support/symbol_reader.h"

namespace {

struct CliCase {
  const char* kind;
  const char* data;
  const char* zxing;  // what each reader gives; null where it does not know the kind
  const char* zbar;
  const char* kindTag;  // for the kinds no reader knows: the document's barcode tag
  const char* setting = "scale=100";
  const char* zxingId = nullptr;  // the symbology identifier zxing-cpp reports, where it tells kinds apart
};

const CliCase kLinearCases[] = {
    {"codabar", "40156", "40156", "A40156A", nullptr},
    {"code39", "QUOX-39", "QUOX-39", "QUOX-39", nullptr},
    {"code128", "Quox 128", "Quox 128", "Quox 128", nullptr, "scale=100", "]C0"},
    {"gs1-128", "(01)04912345123459", "0104912345123459", "0104912345123459", nullptr, "scale=100", "]C1"},
    {"gs1-128", "(01)04912345123459(10)ABC", "010491234512345910ABC", "010491234512345910ABC", nullptr, "scale=100",
     "]C1"},
    {"code93", "QUOX-93", "QUOX-93", "QUOX-93", nullptr},
    // zxing-cpp 1.4 asserts on bearer-barred ITF; at 100 % the ITF-14 placed at the
    // view's centre passes the A4 page's right edge, so it is made at half size.
    {"itf", "1491234567890", nullptr, "14912345678901", nullptr, "scale=50"},
    {"i2of5", "12345670", "12345670", "12345670", nullptr},
    {"code11", "123-45", nullptr, nullptr, "CODE11"},
    {"industrial2of5", "12345", nullptr, nullptr, "CodeTOF"},
    {"matrix2of5", "12345", nullptr, nullptr, "MtrxTOF"},
    {"nec2of5", "12345", nullptr, nullptr, "NecTOF"},
    {"msi", "12345", nullptr, nullptr, "MSIPlssy"},
    {"japanpost", "1234567", nullptr, nullptr, "POST"},
    {"postnet", "12345", nullptr, nullptr, "PostNet"},
};


class QuoxLinearBarcode : public ::testing::TestWithParam<CliCase> {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("quox_linear_cli_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    setenv("HOME", dir_.c_str(), 1);
    setenv("QUOX_PLUGIN_DIR", (std::filesystem::path(QUOX_TEST_DATA).parent_path().parent_path() / "resources").c_str(), 1);
    ASSERT_EQ(quox::registerLinearSymbologies(), kNoErr);
    registerLinearPages();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  int run(std::vector<std::string> args, std::string* err) { return quox::cli_testing::runQuox(std::move(args), err); }
  std::filesystem::path dir_;
};

TEST_P(QuoxLinearBarcode, MakesTheKindFromItsPage) {
  const CliCase& c = GetParam();
  std::string err;
  if (c.kindTag) {
    const auto out = dir_ / "b.svg";
    ASSERT_EQ(run({"barcode", c.kind, c.data, "-o", out.string()}, &err), 0) << err;
    std::ifstream in(out);
    const std::string svg((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(svg.find(std::string("ZLM_kvrpd_") + c.kindTag), std::string::npos);
    EXPECT_NE(svg.find(c.data), std::string::npos);
    return;
  }
  const auto out = dir_ / "b.png";
  ASSERT_EQ(run({"barcode", c.kind, c.data, "--set", c.setting, "-o", out.string(), "--dpi", "400"}, &err), 0)
      << err;
  quox::test::GrayImage page;
  ASSERT_TRUE(quox::test::readPng(out.string(), page));
  const quox::test::GrayImage img = quox::test::inkedPart(page, 40);
  const std::vector<quox::test::Decoded> zxing = quox::test::readWithZXing(img);
  if (c.zxing) EXPECT_EQ(quox::test::textsOf(zxing), std::vector<std::string>{c.zxing});
  if (c.zxingId && !zxing.empty()) EXPECT_EQ(zxing[0].symbologyId, c.zxingId);
  if (c.zbar) EXPECT_EQ(quox::test::textsOf(quox::test::readWithZbar(img)), std::vector<std::string>{c.zbar});
}

INSTANTIATE_TEST_SUITE_P(Kinds, QuoxLinearBarcode, ::testing::ValuesIn(kLinearCases), [](const auto& info) {
  std::string n;
  for (const char* p = info.param.kind; *p; ++p)
    if (std::isalnum(static_cast<unsigned char>(*p))) n.push_back(*p);
  // A kind's second case is told apart by its place in the table.
  for (size_t i = 0; i < info.index; ++i)
    if (std::string(kLinearCases[i].kind) == info.param.kind) return n + "_" + std::to_string(info.index);
  return n;
});

}  // namespace
