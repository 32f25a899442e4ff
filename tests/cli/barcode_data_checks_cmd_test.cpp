// `quox barcode` and what the kinds' data checks do to typed data: every change they make
// (characters left out of the bars, a check digit put right) is said in a notice, and
// every refusal names the rule that failed, with its limit and the count in characters.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/run_quox.h"
#include "tests/support/symbol_reader.h"

namespace {

namespace fs = std::filesystem;

class QuoxBarcodeDataChecks : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("quox_datachecks_" + std::to_string(::getpid()) +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    setenv("HOME", dir_.c_str(), 1);
    setenv("QUOX_PLUGIN_DIR", (fs::path(QUOX_TEST_DATA).parent_path().parent_path() / "resources").c_str(), 1);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // `quox barcode KIND [--set S]... -o FILE -- DATA`: its exit code and standard error.
  int make(const std::string& kind, const std::vector<std::string>& settings, const std::string& data,
           const std::string& file, std::string& err) {
    std::vector<std::string> args = {"barcode", kind};
    for (const std::string& s : settings) args.insert(args.end(), {"--set", s});
    args.insert(args.end(), {"-o", path(file), "--dpi", "400", "--", data});
    return quox::cli_testing::runQuox(std::move(args), &err);
  }
  // What zxing-cpp and zbar read in a PNG.
  std::vector<std::string> readBack(const std::string& file) {
    quox::test::GrayImage img;
    if (!quox::test::readPng(path(file), img)) return {};
    return quox::test::textsOf(quox::test::readSymbols(quox::test::inkedPart(img, 40)));
  }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

std::string shown(const std::vector<std::string>& texts) {
  std::string s;
  for (const std::string& t : texts) s += "[" + t + "] ";
  return s;
}

// Data the kind takes after changing it as its rules say: the barcode is made, the change
// is said on standard error, and what a reader finds is what the notice says.
TEST_F(QuoxBarcodeDataChecks, DataChangedByTheKindIsNoticed) {
  const struct {
    const char* kind;
    std::vector<std::string> settings;
    std::string data;
    std::vector<std::string> notices;
    const char* read;  // what a reader finds; null where no reader knows the kind
  } cases[] = {
      {"code11", {}, "12+", {"not encoded, kept in the text only (the bars take digits and '-'): '+'"}, nullptr},
      {"matrix2of5", {}, "1234A6", {"not encoded, kept in the text only (the bars take digits only): 'A'"}, nullptr},
      {"industrial2of5", {}, "12 34", {"not encoded, kept in the text only (the bars take digits only): ' '"}, nullptr},
      {"jan13",
       {},
       "1234567890123A",
       {"check digit corrected: the data ends in 3, its check digit is 8",
        "not encoded, kept in the text only (the bars take digits only): 'A'"},
       "1234567890128"},
      {"jan13", {}, "4912-345-67890", {"not encoded, kept in the text only (the bars take digits only): '-'"}, "4912345678904"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.data);
    std::string err;
    ASSERT_EQ(make(c.kind, c.settings, c.data, "n.png", err), 0) << err;
    for (const std::string& n : c.notices) EXPECT_NE(err.find("notice: " + n + "\n"), std::string::npos) << err;
    if (!c.read) continue;
    const std::vector<std::string> texts = readBack("n.png");
    EXPECT_NE(std::find(texts.begin(), texts.end(), c.read), texts.end()) << shown(texts);
  }
}

// Data the kind refuses: exit 1, no file, and the reason names the rule that failed.
TEST_F(QuoxBarcodeDataChecks, RefusalNamesTheRuleThatFailed) {
  const struct {
    const char* kind;
    std::vector<std::string> settings;
    std::string data;
    const char* why;
  } cases[] = {
      // digit counts, whatever the digits are
      {"jan13", {}, "12345678901234", "JAN-13 takes 12 digits, or 13 with the check digit; the data has 14 digits"},
      {"jan13", {}, "49012345678A", "JAN-13 takes 12 digits, or 13 with the check digit; the data has 11 digits"},
      {"upce", {}, "12345678", "UPC-E takes 6 digits, or 7 with the check digit; the data has 8 digits"},
      {"jan8", {}, "ABC", "no digit: JAN-8 encodes digits only"},
      // six digits that are not the zero-suppressed form of their UPC-A number
      {"upce", {}, "120453", "not a UPC-E number: 120453 stands for the UPC-A number 012000000454, whose UPC-E form is 120450"},
      {"upce", {}, "123405", "whose UPC-E form is 123454"},
      // a check value no digit can show
      {"msi", {"CDMethod=モジュラス11, モジュラス10"}, "2211", "gives this data a check value of 10, which no digit can show"},
      {"msi", {"CDMethod=モジュラス11"}, "6", "check value of 10"},
      // nothing the bars take
      {"code11", {}, "abc", "no digit or '-' to encode"},
      {"nec2of5", {}, "abc", "no digit to encode"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.data);
    std::string err;
    EXPECT_EQ(make(c.kind, c.settings, c.data, "r.svg", err), 1) << err;
    EXPECT_NE(err.find("the data is refused: "), std::string::npos) << err;
    EXPECT_NE(err.find(c.why), std::string::npos) << err;
    EXPECT_EQ(err.find("character not allowed"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(path("r.svg")));
  }
}

// Six digits already in their zero-suppressed form keep being taken as before.
TEST_F(QuoxBarcodeDataChecks, UpcENumbersInTheirSuppressedFormAreTaken) {
  for (const char* data : {"078349", "120450", "123454", "012345", "123455", "100902", "000000", "0783491"}) {
    SCOPED_TRACE(data);
    std::string err;
    EXPECT_EQ(make("upce", {}, data, "e.svg", err), 0) << err;
  }
}

}  // namespace
