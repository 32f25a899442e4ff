// `quox barcode` and what the kinds' data checks do to typed data: every change they make
// (characters left out of the bars, a check digit put right) is said in a notice, and
// every refusal names the rule that failed, with its limit and the count in characters.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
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
  // What zxing-cpp and zbar read in a PNG (zbar alone with `zbarOnly`: zxing-cpp stops on
  // an assertion over two EAN-13 symbols side by side at this size).
  std::vector<std::string> readBack(const std::string& file, bool zbarOnly = false) {
    quox::test::GrayImage img;
    if (!quox::test::readPng(path(file), img)) return {};
    const quox::test::GrayImage inked = quox::test::inkedPart(img, 40);
    return quox::test::textsOf(zbarOnly ? quox::test::readWithZbar(inked) : quox::test::readSymbols(inked));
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
    bool zbarOnly = false;
  } cases[] = {
      {"code11", {}, "12+", {"not encoded, kept in the text only (the bars take digits and '-'): '+'"}, nullptr},
      {"matrix2of5", {}, "1234A6", {"not encoded, kept in the text only (the bars take digits only): 'A'"}, nullptr},
      {"industrial2of5", {}, "12 34", {"not encoded, kept in the text only (the bars take digits only): ' '"}, nullptr},
      // The text under JAN/UPC and ITF bars shows the digits alone: nothing is said of it.
      {"jan13",
       {},
       "1234567890123A",
       {"check digit corrected: the data ends in 3, its check digit is 8",
        "not encoded (the bars take digits only): 'A'"},
       "1234567890128"},
      {"jan13", {}, "4912-345-67890", {"not encoded (the bars take digits only): '-'"}, "4912345678904"},
      {"itf", {}, "4912345-123456", {"not encoded (the bars take digits only): '-'"}, "49123451234561", true},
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
      // GS1 QR Code and GS1 Data Matrix say the same as the other GS1 kinds.
      {"qr",
       {"GS1QR_f=on"},
       "(01)04912345123450(17)251310",
       {"check digit corrected: the GTIN of (01) ends in 0, its check digit is 9",
        "(17)251310 is no date (month 13): kept as typed"},
       "010491234512345917251310"},
      {"qr", {"GS1QR_f=on"}, "010491234512345082001",
       {"check digit corrected: the GTIN of (01) ends in 0, its check digit is 9"}, "010491234512345982001"},
      {"datamatrix",
       {"GS1DataMatrix_f=on"},
       "(01)04912345123450(17)251310",
       {"check digit corrected: the GTIN of (01) ends in 0, its check digit is 9",
        "(17)251310 is no date (month 13): kept as typed"},
       "010491234512345917251310"},
      // The customer barcode holds 20 characters: the rest is said to be left out.
      {"japanpost", {}, "12345678901234567890ABC",
       {"cut to the 20 characters the bars hold (a letter takes two): 'ABC' is not encoded"}, nullptr},
      {"japanpost", {}, "1234567890123456789AB",
       {"cut to the 20 characters the bars hold (a letter takes two): 'A' has its control code alone, 'B' is not encoded"},
       nullptr},
      // A typed ISBN check character put right is said, in both forms of the ISBN.
      {"book", {"isbnType=0"}, "4-77777-123-5", {"check digit corrected: the ISBN ends in 5, its check character is 7"},
       "9784777771233", true},
      {"book", {"isbnType=1"}, "4-77777-123-5", {"check digit corrected: the ISBN ends in 5, its check digit is 3"},
       "9784777771233", true},
      {"book", {"isbnType=0"}, "4-87311-336-X", {"check digit corrected: the ISBN ends in X, its check character is 9"},
       "9784873113364", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.data);
    std::string err;
    ASSERT_EQ(make(c.kind, c.settings, c.data, "n.png", err), 0) << err;
    for (const std::string& n : c.notices) EXPECT_NE(err.find("notice: " + n + "\n"), std::string::npos) << err;
    EXPECT_EQ(err.find("the data ends in \x7f"), std::string::npos) << err;
    if (!c.read) continue;
    const std::vector<std::string> texts = readBack("n.png", c.zbarOnly);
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
    const char* notSaid = nullptr;  // a wrong reason the message must not give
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
      // a wrong check digit in a later element, whatever the GS1 kind
      {"qr", {"GS1QR_f=on"}, "(01)04912345123459(00)123456789012345670",
       "check digit wrong in the 2nd element (00): the SSCC ends in 0, its check digit is 5"},
      {"datamatrix", {"GS1DataMatrix_f=on"}, "(01)04912345123459(00)123456789012345670",
       "check digit wrong in the 2nd element (00): the SSCC ends in 0, its check digit is 5"},
      // data the kind's fields would change into other data
      {"magazine", {}, "491-234567890", "character not allowed: '-' (the periodical code takes digits only)"},
      {"magazine", {}, "49123456789",
       "wrong length: the periodical code takes 12 digits, or 13 with the check digit; the data has 11 digits"},
      {"magazine", {}, "4912345678901234", "the data has 16 digits"},
      {"postnet", {}, "12a345", "character not allowed: 'a' (POSTNET encodes digits; a '-' or space between them is left out)"},
      {"databar-expanded", {}, "(01)04912345123459(10)A\x7f" "B", "character not allowed in GS1 data: <DEL>"},
      {"book", {"isbnType=1"}, "4-7777x7-123", "character not allowed: 'x' (an ISBN takes digits"},
      {"book", {"isbnType=0"}, "4-7777x7-123", "character not allowed: 'x' (an ISBN takes digits"},
      {"book", {"isbnType=1"}, "4-77777-12345",
       "wrong length: an ISBN takes 9 digits, or 10 with its check digit; the data has 11 digits"},
      {"book", {"isbnType=0"}, "4-77777-12", "wrong length: an ISBN takes 9 digits, or 10 with its check character; the data has 8 digits"},
      // a character of several bytes named whole
      {"code93", {}, "é", "character not allowed: 'é'", "\xC3'"},
      {"japanpost", {}, "1é", "character not allowed: 'é'", "\xC3'"},
      // M1 has no error correction level
      {"microqr", {"selectedVersion=M1"}, "123456",
       "too long for Micro QR Code: version M1 (error detection only) holds 5 characters of this data, the data has 6",
       "level"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.data);
    std::string err;
    EXPECT_EQ(make(c.kind, c.settings, c.data, "r.svg", err), 1) << err;
    if (c.notSaid) EXPECT_EQ(err.find(c.notSaid), std::string::npos) << err;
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

// An add-on is typed as 2 or 5 digits (5 for the periodical code): other characters in
// it are said to be left out of its bars, and a count the periodical code's fields would
// pad or cut is refused.
TEST_F(QuoxBarcodeDataChecks, AddOnsSayWhatTheirBarsLeaveOut) {
  const struct {
    const char* kind;
    const char* data;
    const char* addon;
    const char* said;  // a notice, or the reason of a refusal
    const char* read;  // the add-on zbar reads; null: refused
  } cases[] = {
      {"jan13", "490123456789", "1A2", "notice: not encoded in the add-on (the bars take digits only): 'A'", "12"},
      {"upca", "01234567890", "1-2", "notice: not encoded in the add-on (the bars take digits only): '-'", "12"},
      {"jan13", "490123456789", "AB", "notice: not encoded in the add-on (the bars take digits only): 'A' 'B'",
       "4901234567894"},
      {"magazine", "491234567890", "123", "wrong length: the periodical code's add-on takes 5 digits; it has 3 digits",
       nullptr},
      {"magazine", "491234567890", "12A45", "character not allowed in the add-on: 'A' (the periodical code takes digits only)",
       nullptr},
      {"magazine", "491234567890", "", "wrong length: the periodical code's add-on takes 5 digits; it has 0 digits", nullptr},
      {"magazine", "491234567890", "12345", nullptr, "12345"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.data + " --addon " + c.addon);
    fs::remove(path("a.png"));
    std::string err;
    const int code = quox::cli_testing::runQuox(
        {"barcode", c.kind, c.data, "--addon", c.addon, "-o", path("a.png"), "--dpi", "400"}, &err);
    if (c.said) EXPECT_NE(err.find(c.said), std::string::npos) << err;
    if (!c.read) {
      EXPECT_EQ(code, 1) << err;
      EXPECT_NE(err.find("the data is refused: "), std::string::npos) << err;
      EXPECT_FALSE(fs::exists(path("a.png")));
      continue;
    }
    ASSERT_EQ(code, 0) << err;
    // zbar reads add-ons always (zxing-cpp stops on an assertion over add-ons at this size).
    const std::vector<std::string> texts = readBack("a.png", true);
    const std::string addon = c.read;
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const std::string& t) {
      return t.size() >= addon.size() && t.compare(t.size() - addon.size(), std::string::npos, addon) == 0;
    })) << shown(texts);
  }
}

// The 2D kinds write a line break in one form: a break typed in another is said to have
// changed, naming the setting that chose the form, and the symbol holds what was said.
TEST_F(QuoxBarcodeDataChecks, LineBreaksChangedByTheKindAreNoticed) {
  const struct {
    const char* kind;
    std::vector<std::string> settings;
    std::string data;
    const char* notice;  // null: kept as typed, nothing said
    std::string read;
  } cases[] = {
      {"qr", {}, "AB\ncd",
       "line breaks changed: a lone LF became CR LF, as the line-break setting textBreakHandle (CR+LF) says; "
       "--set textBreakHandle=3 keeps them as typed",
       "AB\r\ncd"},
      {"qr", {}, "AB\rcd", "a lone CR became CR LF, as the line-break setting textBreakHandle (CR+LF) says", "AB\r\ncd"},
      {"qr", {"textBreakHandle=0"}, "AB\r\ncd\nef", "CR LF became CR, a lone LF became CR, as the line-break setting textBreakHandle (CR)",
       "AB\rcd\ref"},
      {"qr", {"textBreakHandle=3"}, "AB\ncd", nullptr, "AB\ncd"},
      {"qr", {}, "AB\r\ncd", nullptr, "AB\r\ncd"},
      {"microqr", {}, "AB\ncd", "a lone LF became CR LF, as the line-break setting textBreakHandle (CR+LF) says", "AB\r\ncd"},
      {"datamatrix", {}, "AB\ncd",
       "line breaks changed: a lone LF became CR LF, as this kind's page writes every line break (it has no line-break "
       "setting); write <LF> or <CR> in the data to encode one alone",
       "AB\r\ncd"},
      {"datamatrix", {}, "AB<LF>cd", nullptr, "AB\ncd"},
      {"pdf417", {}, "AB\rcd", "a lone CR became CR LF, as this kind's page writes every line break", "AB\r\ncd"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.data);
    std::string err;
    ASSERT_EQ(make(c.kind, c.settings, c.data, "b.png", err), 0) << err;
    if (c.notice) EXPECT_NE(err.find(c.notice), std::string::npos) << err;
    else EXPECT_EQ(err.find("line breaks"), std::string::npos) << err;
    const std::vector<std::string> texts = readBack("b.png");
    EXPECT_NE(std::find(texts.begin(), texts.end(), c.read), texts.end()) << shown(texts);
  }
}

// What a cut human-readable text says counts the characters of the line, and says
// "cut to the barcode's width" only where the cut line is within it; a line whose
// cut would keep as many glyphs stays as typed.
TEST_F(QuoxBarcodeDataChecks, CutTextNoticesSayWhatWasDrawn) {
  const std::string ones(700, '1');
  const struct {
    std::vector<std::string> settings;
    std::string data;
    const char* said;     // null: no cut is said
    const char* notSaid;
  } cases[] = {
      {{}, "AB<CR><LF>" + ones, "a line of 700 characters is drawn up to '…'", "701"},
      {{}, ones, "notice: the human-readable text is cut to the barcode's width: a line of 700 characters", nullptr},
      {{"fontSize=1296"}, "ABCDEFGHIJ",
       "notice: the human-readable text is cut short: a line of 10 characters is drawn as its first 1 and '…', ",
       "cut to the barcode's width"},
      {{"fontSize=1296"}, "AB", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data.substr(0, 12));
    std::string err;
    ASSERT_EQ(make("qr", c.settings, c.data, "t.pdf", err), 0) << err;
    if (c.said) EXPECT_NE(err.find(c.said), std::string::npos) << err;
    else EXPECT_EQ(err.find("cut"), std::string::npos) << err;
    if (c.notSaid) EXPECT_EQ(err.find(c.notSaid), std::string::npos) << err;
    if (!c.said) {
      std::string text;
      ASSERT_EQ(quox::cli_testing::runShell("pdftotext " + path("t.pdf") + " -", &text), 0);
      EXPECT_NE(text.find(c.data), std::string::npos) << text;
    }
  }
}

// A character the text's font lacks is drawn from a face fontconfig finds, and that
// answer is kept beside the font list: the next run draws the same from it without
// starting fontconfig (most of a run that cut a text, whose "…" OCR-B lacks). U+10FFFD,
// a private character, is in no face: the answer "none" is kept too. Each run is a
// process of its own, as a person's runs are.
TEST_F(QuoxBarcodeDataChecks, SubstituteFacesAreKeptForTheNextRun) {
  const std::string data = "QUOX6 \U0010FFFD";
  const fs::path kept = dir_ / ".cache" / "quox" / "font-fallbacks";
  auto bytesOf = [](const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  auto run = [&](const std::string& file) {
    std::string out;
    const int code = quox::cli_testing::runShell("XDG_CACHE_HOME='" + (dir_ / ".cache").string() + "' " +
                                                     QUOX_EXECUTABLE + " barcode qr -o '" + path(file) +
                                                     "' --dpi 400 -- '" + data + "'",
                                                 &out);
    EXPECT_EQ(code, 0) << out;
    return code == 0;
  };
  ASSERT_TRUE(run("first.png"));
  const std::string found = bytesOf(kept);
  EXPECT_NE(found.find("\t1114109\t\n"), std::string::npos) << found;
  const auto written = fs::last_write_time(kept);
  const std::vector<std::string> texts = readBack("first.png");
  EXPECT_NE(std::find(texts.begin(), texts.end(), data), texts.end()) << shown(texts);
  // Taken from the file: the same drawing, and nothing written again.
  ASSERT_TRUE(run("second.png"));
  EXPECT_EQ(bytesOf(path("second.png")), bytesOf(path("first.png")));
  EXPECT_EQ(fs::last_write_time(kept), written);
  EXPECT_EQ(bytesOf(kept), found);
  // A damaged file is not used: fontconfig is asked again, and the file made sound.
  std::ofstream(kept, std::ios::trunc) << "quox font fallbacks 1\nlist\tjunk\n";
  ASSERT_TRUE(run("third.png"));
  EXPECT_EQ(bytesOf(path("third.png")), bytesOf(path("first.png")));
  EXPECT_EQ(bytesOf(kept), found);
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
