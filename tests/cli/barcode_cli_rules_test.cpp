// `quox barcode` as a user and a script meet it: PDF text in every text style, the
// barcode's own size, standard output, data beginning with "-", exit codes, notices and
// the reasons given for refused data, checked settings.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "tests/cli/run_quox.h"

namespace {

namespace fs = std::filesystem;

using quox::cli_testing::runShell;

std::string digitsOf(const std::string& s) {
  std::string d;
  for (char c : s)
    if (c >= '0' && c <= '9') d.push_back(c);
  return d;
}

class QuoxBarcodeRules : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("quox_rules_" + std::to_string(::getpid()) + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    setenv("HOME", dir_.c_str(), 1);
    setenv("QUOX_PLUGIN_DIR", (fs::path(QUOX_TEST_DATA).parent_path().parent_path() / "resources").c_str(), 1);
  }
  void TearDown() override { fs::remove_all(dir_); }
  int run(std::vector<std::string> args, std::string* err = nullptr, std::string* out = nullptr) {
    std::string e;
    const int code = quox::cli_testing::runQuox(std::move(args), &e, out);
    if (err) *err = e;
    return code;
  }
  std::string path(const char* name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

// Every text style the barcode texts take (OCR-B, outlined text, another face) and the
// Japanese face of the book code's price line: the PDF passes qpdf, poppler finds no
// damaged font, and the text is extracted unless it was turned into outlines.
TEST_F(QuoxBarcodeRules, PdfTextIsEmbeddedInEveryTextStyle) {
  const struct {
    const char* kind;
    const char* data;
    std::vector<std::string> settings;
    const char* text;  // what pdftotext finds (digits compared when all digits); null: none
  } cases[] = {
      {"jan13", "490123456789", {}, "4901234567894"},
      {"jan13", "490123456789", {"outlineText_f=on"}, nullptr},
      {"code39", "QUOX39", {"font=DejaVuSans"}, "QUOX39"},
      {"code128", "Quox 128", {"font=IPAGothic"}, "Quox 128"},
      {"book", "4-77777-123", {}, "定価"},
      {"book", "4-77777-123", {}, "¥1750"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + (c.settings.empty() ? "" : c.settings[0]));
    std::vector<std::string> args = {"barcode", c.kind, c.data, "-o", path("t.pdf")};
    for (const std::string& s : c.settings) args.insert(args.end(), {"--set", s});
    std::string err, out;
    ASSERT_EQ(run(args, &err), 0) << err;
    EXPECT_EQ(runShell("qpdf --check '" + path("t.pdf") + "'", &out), 0) << out;
    EXPECT_EQ(runShell("pdffonts '" + path("t.pdf") + "'", &out), 0) << out;
    EXPECT_EQ(out.find("Error"), std::string::npos) << out;
    ASSERT_EQ(runShell("pdftotext '" + path("t.pdf") + "' -", &out), 0) << out;
    EXPECT_EQ(out.find("Error"), std::string::npos) << out;
    if (!c.text) continue;
    // Spacing between characters comes out as spaces; digits are compared alone.
    std::string want = c.text;
    want.erase(std::remove(want.begin(), want.end(), ' '), want.end());
    std::string got = digitsOf(want) == want ? digitsOf(out) : out;
    got.erase(std::remove(got.begin(), got.end(), ' '), got.end());
    EXPECT_NE(got.find(want), std::string::npos) << out;
  }
}

TEST_F(QuoxBarcodeRules, TheFileIsTheBarcodeAndItsQuietZonesAndPageKeepsTheArtboard) {
  std::string err;
  ASSERT_EQ(run({"barcode", "jan13", "490123456789", "-o", path("b.svg")}, &err), 0) << err;
  std::ifstream in(path("b.svg"));
  const std::string svg((std::istreambuf_iterator<char>(in)), {});
  std::smatch m;
  ASSERT_TRUE(std::regex_search(svg, m, std::regex(R"(<svg[^>]* width="([0-9.]+)pt")")));
  // 113 modules of 0.33 mm: 95 of the symbol, 11 and 7 of quiet zone.
  EXPECT_NEAR(std::stod(m[1]) / 72 * 25.4, 37.29, 0.01);
  // The saved document is still the host's: quox reads it back, tags and all.
  EXPECT_NE(svg.find("ZLM_kvrpd_JAN13__"), std::string::npos);
  EXPECT_EQ(run({"render", path("b.svg"), "-o", path("again.svg")}, &err), 0) << err;
  ASSERT_EQ(run({"barcode", "jan13", "490123456789", "--page", "-o", path("p.pdf")}, &err), 0) << err;
  std::string info;
  ASSERT_EQ(runShell("pdfinfo '" + path("p.pdf") + "'", &info), 0);
  EXPECT_NE(info.find("595.28 x 841.89 pts"), std::string::npos) << info;
}

TEST_F(QuoxBarcodeRules, WritesToStandardOutputInTheFormatAsked) {
  std::string err, out;
  ASSERT_EQ(run({"barcode", "code128", "QUOX", "-o", "-", "--format", "png"}, &err, &out), 0) << err;
  EXPECT_EQ(out.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0);
  ASSERT_EQ(run({"barcode", "code128", "QUOX", "-o", "-", "--format", "pdf"}, &err, &out), 0) << err;
  EXPECT_EQ(out.compare(0, 5, "%PDF-"), 0);
  ASSERT_EQ(run({"barcode", "code128", "QUOX", "-o", "-", "--format", "svg"}, &err, &out), 0) << err;
  EXPECT_NE(out.find("<svg"), std::string::npos);
  EXPECT_EQ(run({"barcode", "code128", "QUOX", "-o", "-"}, &err, &out), 2);
  EXPECT_NE(err.find("--format"), std::string::npos) << err;
}

TEST_F(QuoxBarcodeRules, DataBeginningWithAMinusIsData) {
  std::string err;
  EXPECT_EQ(run({"barcode", "codabar", "-$210", "-o", path("a.svg")}, &err), 0) << err;
  EXPECT_EQ(run({"barcode", "codabar", "-o", path("b.svg"), "--", "-$210"}, &err), 0) << err;
  std::ifstream in(path("b.svg"));
  const std::string svg((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(svg.find("value=\"-$210\""), std::string::npos);
  // The page adds the start and stop characters it is set to, and says so.
  EXPECT_NE(err.find("start and stop characters added"), std::string::npos) << err;
  EXPECT_EQ(run({"barcode", "codabar", "-$210", "--bogus", "-o", path("c.svg")}, &err), 2);
}

TEST_F(QuoxBarcodeRules, ExitCodesSayWhatWentWrong) {
  std::string err, out;
  const struct {
    std::vector<std::string> args;
    int code;
  } cases[] = {
      {{"barcode", "jan13", "4901", "-o", path("x.png")}, 1},                    // data refused
      {{"barcode", "jan13", "490123456789", "-o", "/no/such/dir/x.png"}, 1},     // not written
      {{"barcode", "jan13", "490123456789", "--dpi", "x", "-o", path("x.png")}, 2},  // CLI11: 105
      {{"barcode"}, 2},                                                          // CLI11: 106
      {{"barcode", "jan13", "1", "2", "3", "-o", path("x.png")}, 2},             // CLI11: 109
      {{"barcode", "jan13", "490123456789", "-o", path("x.gif")}, 2},
  };
  for (const auto& c : cases) {
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    EXPECT_EQ(run(c.args, &err), c.code) << err;
  }
  EXPECT_FALSE(fs::exists(path("x.png")));
  ASSERT_EQ(run({"-v"}, &err, &out), 0);
  EXPECT_NE(out.find("QUOX6"), std::string::npos);
  ASSERT_EQ(run({"barcode", "--help"}, &err, &out), 0);
  EXPECT_NE(out.find("Exit codes"), std::string::npos);
}

TEST_F(QuoxBarcodeRules, RefusedDataSaysWhichRuleFailed) {
  const struct {
    const char* kind;
    std::string data;
    const char* addon;
    const char* why;
  } cases[] = {
      {"jan13", "4901", nullptr, "length"},
      {"jan13", "49012345678A", nullptr, "the data has 11 digits"},
      {"jan8", "4912349", "123", "add-on"},
      {"code128", std::string(255, 'A'), nullptr, "too long for the field"},
      {"i2of5", std::string(260, '1'), nullptr, "too long for the field"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.data.substr(0, 20));
    std::vector<std::string> args = {"barcode", c.kind, c.data, "-o", path("r.svg")};
    if (c.addon) args.insert(args.end(), {"--addon", c.addon});
    std::string err;
    EXPECT_EQ(run(args, &err), 1);
    const size_t japanese = err.find("入力データが正しくありません。");
    const size_t why = err.find(c.why);
    EXPECT_NE(japanese, std::string::npos) << err;
    EXPECT_NE(why, std::string::npos) << err;
    EXPECT_LT(japanese, why) << err;
    EXPECT_EQ(err.find("check digit: ?"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(path("r.svg")));
  }
}

TEST_F(QuoxBarcodeRules, ACorrectedCheckDigitIsNoticed) {
  std::string err;
  ASSERT_EQ(run({"barcode", "jan13", "4901234567890", "-o", path("c.svg")}, &err), 0) << err;
  EXPECT_NE(err.find("check digit corrected: the data ends in 0, its check digit is 4"), std::string::npos) << err;
  ASSERT_EQ(run({"barcode", "jan13", "4901234567894", "-o", path("c.svg")}, &err), 0) << err;
  EXPECT_EQ(err.find("notice"), std::string::npos) << err;
}

TEST_F(QuoxBarcodeRules, SettingsAreCheckedAndListedWithValueUnitAndRange) {
  std::string err, out;
  EXPECT_EQ(run({"barcode", "jan13", "490123456789", "--set", "scale=abc", "-o", path("s.svg")}, &err), 2);
  EXPECT_NE(err.find("scale takes a number"), std::string::npos) << err;
  ASSERT_EQ(run({"barcode", "jan13", "490123456789", "--set", "scale=1", "--last", "-o", path("s.svg")}, &err), 0)
      << err;
  EXPECT_NE(err.find("scale=1 is outside 10..20000 (%): 10 used"), std::string::npos) << err;
  ASSERT_EQ(run({"barcode", "jan13", "--list-settings", "--last"}, &err, &out), 0) << err;
  EXPECT_NE(out.find("scale\t10\tnumber (%), 10..20000\n"), std::string::npos) << out;  // the last setting kept
  EXPECT_NE(out.find("bearerBarStyle\t2 なし\tchoices: 0 ボックス, 1 上下, 2 なし\n"), std::string::npos) << out;
  EXPECT_NE(out.find("barOverprint_f\toff\ton|off\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("Stepper"), std::string::npos) << out;
  // Finding the ranges changes no setting: a second listing is the same.
  std::string again;
  ASSERT_EQ(run({"barcode", "jan13", "--list-settings", "--last"}, &err, &again), 0) << err;
  EXPECT_EQ(again, out);
  // A choice goes in by its index as well as by its title.
  ASSERT_EQ(run({"barcode", "jan13", "490123456789", "--set", "bearerBarStyle=0", "--last", "-o", path("s.svg")}, &err),
            0)
      << err;
  ASSERT_EQ(run({"barcode", "jan13", "--list-settings", "--last"}, &err, &out), 0) << err;
  EXPECT_NE(out.find("bearerBarStyle\t0 ボックス\t"), std::string::npos) << out;
}

TEST_F(QuoxBarcodeRules, StandardInputKeepsItsLineBreaks) {
  // Only the break that ends the input is the shell's; the one inside is data (Code 128
  // encodes LF).
  std::istringstream in("QUOX\nSIX\n");
  auto* old = std::cin.rdbuf(in.rdbuf());
  std::string err;
  const int code = run({"barcode", "code128", "-", "-o", path("n.svg")}, &err);
  std::cin.rdbuf(old);
  ASSERT_EQ(code, 0) << err;
  std::ifstream f(path("n.svg"));
  const std::string svg((std::istreambuf_iterator<char>(f)), {});
  EXPECT_NE(svg.find("value=\"QUOX&#10;SIX\""), std::string::npos) << "the line break was lost";
  std::istringstream one("4-77777-123\n");
  old = std::cin.rdbuf(one.rdbuf());
  EXPECT_EQ(run({"barcode", "book", "-", "-o", path("b.svg")}, &err), 0) << err;
  std::cin.rdbuf(old);
}

}  // namespace
