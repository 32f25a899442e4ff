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
      {"code39", {}, "Quox", {"encoded and shown as capitals (Code 39 has no lower-case letters): 'u' 'o' 'x'"}, "QUOX"},
      // a control character is named, never taken for a check digit
      {"msi", {}, "1234\x7f", {"not encoded, kept in the text only (the bars take digits only): <DEL>"}, nullptr},
      {"i2of5", {}, "12\n34", {"not encoded, kept in the text only (the bars take digits only): <LF>"}, nullptr},
      // GS1: the first element's check digit put right, (02) taken as (01), a date that is none
      {"gs1-128",
       {},
       "(01)14912345678902(10)X",
       {"check digit corrected: the GTIN of (01) ends in 2, its check digit is 1"},
       "011491234567890110X"},
      {"gs1-128",
       {},
       "(00)123456789012345670",
       {"check digit corrected: the SSCC of (00) ends in 0, its check digit is 5"},
       "00123456789012345675"},
      {"gs1-128", {}, "(01)04912345123459(17)251310", {"(17)251310 is no date (month 13): kept as typed"},
       "010491234512345917251310"},
      {"databar",
       {},
       "(01)04912345123450",
       {"check digit corrected: the GTIN of (01) ends in 0, its check digit is 9"},
       "0104912345123459"},
      {"databar", {}, "(02)04912345123459", {"the identifier (02) became (01): GS1 DataBar carries (01) only"},
       "0104912345123459"},
      {"databar-limited",
       {},
       "(01)04912345123450",
       {"check digit corrected: the GTIN of (01) ends in 0, its check digit is 9"},
       nullptr},
      {"databar-expanded",
       {},
       "(01)04912345123450(17)251310",
       {"check digit corrected: the GTIN of (01) ends in 0, its check digit is 9",
        "(17)251310 is no date (month 13): kept as typed"},
       "010491234512345917251310"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.data);
    std::string err;
    ASSERT_EQ(make(c.kind, c.settings, c.data, "n.png", err), 0) << err;
    for (const std::string& n : c.notices) EXPECT_NE(err.find("notice: " + n + "\n"), std::string::npos) << err;
    EXPECT_EQ(err.find("the data ends in \x7f"), std::string::npos) << err;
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
      // control characters by their names
      {"code39", {}, "1234\x7f", "character not allowed: <DEL> (Code 39 encodes 0-9 A-Z"},
      {"codabar", {}, "12\n34", "character not allowed: <LF> (Codabar encodes"},
      {"postnet", {}, "12\n34", "character not allowed: <LF>"},
      {"itf", {}, "12345", "wrong length: GS1 ITF-14 takes 13 digits, or one more with the check digit; the data has 5 digits"},
      // GS1: later check digits nothing corrects, the 48 data characters of one symbol,
      // characters outside GS1's set
      {"gs1-128",
       {},
       "(00)123456789012345675(00)123456789012345670",
       "check digit wrong in the 2nd element (00): the SSCC ends in 0, its check digit is 5"},
      {"gs1-128", {}, "(90)" + std::string(60, 'A'), "one symbol holds 48 data characters, the data has 62"},
      {"gs1-128", {}, "(90)" + std::string(95, '1') + "(91)" + std::string(90, 'B'), "one symbol holds 48 data characters"},
      {"gs1-128", {}, "(01)04912345123459\n(10)X", "character not allowed: a line break"},
      {"code128", {}, "héllo€", "character not allowed: 'é' '€' (Code 128 encodes ASCII characters only)"},
      {"databar", {}, "(01)049012345678A", "a GTIN of 13 digits, or 14 with its check digit; the data has 12 digits"},
      {"databar-limited", {}, "(01)24912345123459", "takes GTINs whose first digit is 0 or 1; this one begins with 2"},
      {"databar-expanded", {}, "(01)04912345123459(10)AB€", "character not allowed in GS1 data: '€'"},
      {"databar-expanded", {}, "(01)04912345123459(10)" + std::string(60, 'Z'), "one symbol holds 21 data characters"},
      // capacity, with the limit and the count in characters
      {"qr",
       {"linkCount=1", "errorLevel=M (15%)"},
       std::string(5597, '1'),
       "too long for QR Code: one symbol of version 40 at level M holds 5,596 characters of this data, the data has "
       "5,597 characters"},
      {"qr", {"linkCount=1", "errorLevel=L (7%)"}, std::string(7090, '7'), "holds 7,089 characters of this data, the data has 7,090"},
      {"microqr", {}, std::string(36, '1'),
       "too long for Micro QR Code: version M4 at level L holds 35 characters of this data, the data has 36 characters"},
      {"datamatrix", {}, std::string(3117, '1'),
       "too long for Data Matrix: the largest square size 144x144 holds 1558 data codewords; the data has 3117 characters"},
      {"datamatrix", {"squareSymbolSize=14 x 14"}, "abcdefgh+",
       "too long for Data Matrix: the chosen size 14x14 holds 8 data codewords, it needs 9; the data has 9 characters"},
      {"pdf417", {}, std::string(500, 'a'), "too long for PDF417: 90 rows of 3 columns hold 270 codewords, the data needs 284"},
      {"pdf417", {}, "abc€", "character not allowed: '€' (PDF417 takes Latin-1 characters)"},
      {"datamatrix", {"squareSymbolSize=自動"}, "abc€", "character not allowed: '€' (Data Matrix takes Latin-1 characters)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.data);
    std::string err;
    EXPECT_EQ(make(c.kind, c.settings, c.data, "r.svg", err), 1) << err;
    EXPECT_NE(err.find("the data is refused: "), std::string::npos) << err;
    EXPECT_NE(err.find(c.why), std::string::npos) << err;
    if (std::string(c.why).find("character not allowed") == std::string::npos)
      EXPECT_EQ(err.find("character not allowed"), std::string::npos) << err;
    EXPECT_EQ(err.find("capacity: ?"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(path("r.svg")));
  }
}

// Data that fits the symbol chosen in another segmentation or encodation than the one
// first tried is made in it, and reads back as typed.
TEST_F(QuoxBarcodeDataChecks, DataThatFitsAnotherEncodationIsMade) {
  const struct {
    const char* kind;
    std::vector<std::string> settings;
    std::string data;
  } cases[] = {
      {"microqr", {"selectedVersion=M4", "errorLevel=L (7%)"}, "A1abcdefghijklm"},
      {"datamatrix", {"squareSymbolSize=14 x 14"}, "#6W1-&+6m"},
      {"datamatrix", {"squareSymbolSize=16 x 16"}, "8 W>;MYM =L7k>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.data);
    std::string err;
    ASSERT_EQ(make(c.kind, c.settings, c.data, "f.png", err), 0) << err;
    const std::vector<std::string> texts = readBack("f.png");
    EXPECT_NE(std::find(texts.begin(), texts.end(), c.data), texts.end()) << shown(texts);
  }
}

// Refused over-capacity data is refused by its make-up alone: no trial variants of it
// are typed into the page (which took seconds for a QR Code of thousands of digits).
TEST_F(QuoxBarcodeDataChecks, OverCapacityIsRefusedByTheKindsOwnRule) {
  std::string err;
  EXPECT_EQ(make("qr", {"linkCount=1"}, std::string(7090, '1'), "q.png", err), 1);
  EXPECT_NE(err.find("too long for QR Code: one symbol of version 40"), std::string::npos) << err;
  EXPECT_EQ(err.find("the length ("), std::string::npos) << err;
}

// A QR data file past what the page reads is refused with the limit.
TEST_F(QuoxBarcodeDataChecks, AnOversizedDataFileIsRefusedWithTheLimit) {
  const std::string file = path("big.txt");
  std::FILE* f = std::fopen(file.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  const std::string digits(70000, '1');
  std::fwrite(digits.data(), 1, digits.size(), f);
  std::fclose(f);
  std::string err;
  EXPECT_EQ(quox::cli_testing::runQuox({"barcode", "qr", "--data-file", file, "-o", path("big.png")}, &err), 1);
  EXPECT_NE(err.find("the data file was not read: it has 70000 bytes, a data file holds at most 65535"),
            std::string::npos)
      << err;
}

// A line break is data where the kind encodes it: the reader finds it in the symbol.
TEST_F(QuoxBarcodeDataChecks, LineBreaksAreEncodedWhereTheKindHoldsThem) {
  for (const char* kind : {"code128", "code93"}) {
    for (const std::string data : {"AB\ncd", "AB\r\ncd"}) {
      SCOPED_TRACE(std::string(kind) + " " + data);
      std::string err;
      ASSERT_EQ(make(kind, {}, data, "l.png", err), 0) << err;
      const std::vector<std::string> texts = readBack("l.png");
      EXPECT_NE(std::find(texts.begin(), texts.end(), data), texts.end()) << shown(texts);
    }
  }
}

// The composite part of a DataBar symbol is named in what is said about it, not taken for
// the main data.
TEST_F(QuoxBarcodeDataChecks, CompositeDataIsNamedInNoticesAndRefusals) {
  const struct {
    std::string composite;
    int exit;
    const char* said;
  } cases[] = {
      {"(17)251310", 0, "notice: composite: (17)251310 is no date (month 13): kept as typed"},
      {"(10)AB€", 1, "the data is refused: composite: character not allowed in GS1 data: '€'"},
      {"(10)" + std::string(120, 'Q'), 1, "the data is refused: the composite data is too long for CC-A"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.composite);
    std::string err;
    EXPECT_EQ(quox::cli_testing::runQuox({"barcode", "databar", "(01)04912345123459", "--set", "version=5",
                                          "--composite", c.composite, "-o", path("c.svg")},
                                         &err),
              c.exit)
        << err;
    EXPECT_NE(err.find(c.said), std::string::npos) << err;
    EXPECT_EQ(err.find("length"), std::string::npos) << err;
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
