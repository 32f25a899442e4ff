// `quox barcode` for the GS1 DataBar kinds: made through the DataBar page with
// its variant menu and composite field, exported, and read back by zxing-cpp and
// zbar where they know the variant; the rest is checked in the saved document.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <map>
#include <regex>

#include "tests/cli/run_quox.h"
#include "tests/support/symbol_reader.h"
#include "tests/symbologies/databar/databar_test_util.h"

namespace {

namespace fs = std::filesystem;

// Thirteen digits after (01), with no check digit. The symbol holds fourteen: weights 3 and 1 in
// turn give a sum of 126, so the check digit is 4 and the rows below expect 0104901234567894.
constexpr const char* kGTIN = "(01)0490123456789";


// Which readers read a variant (zxing-cpp 1.4 reads no Expanded symbol of 14 or
// more characters in one row; zbar reads no stacked Expanded symbol).
enum class DataBarReaders { Both, ZXing, Zbar };

struct DataBarReadCase {
  const char* name;
  const char* kind;
  const char* version;
  const char* data;
  const char* encoded;  // the element string the symbol holds, brackets left out
  // A result from a decoder not named here is skipped, neither required nor held against the row.
  DataBarReaders readers;
  bool stacked;
  const char* extra = nullptr;  // one more --set
};

// The first field becomes part of the test's name, so it has to be unique and made of letters and
// digits only.
const DataBarReadCase kReadCases[] = {
    {"Omnidirectional", "databar", "標準型", kGTIN, "0104901234567894", DataBarReaders::Both, false},
    {"Truncated", "databar", "切詰型", kGTIN, "0104901234567894", DataBarReaders::Both, false},
    {"Stacked", "databar", "二層型", kGTIN, "0104901234567894", DataBarReaders::Both, true},
    {"StackedOmnidirectional", "databar", "標準二層型", kGTIN, "0104901234567894", DataBarReaders::Both, true},
    {"Expanded", "databar-expanded", "拡張型", "(01)04901234567894(10)AB12", "010490123456789410AB12",
     DataBarReaders::Zbar, false},
    {"ExpandedStacked", "databar-expanded", "拡張多層型", "(01)04901234567894(3103)001750(11)070401",
     "0104901234567894310300175011070401", DataBarReaders::ZXing, true, "symbPerRow=4"},
};

// The text without brackets and group separators; zxing gives type 1 as the GTIN alone.
std::string plain(const std::string& s) {
  std::string out;
  // The cast matters: isalnum is undefined for a negative char, which a byte of a non-ASCII
  // reading can be.
  for (char c : s)
    if (std::isalnum(static_cast<unsigned char>(c))) out.push_back(c);
  return out;
}


// Each test gets a scratch folder that also holds the settings a run keeps, so --last sees only
// what the same test stored. The folder's name has the process id alone: tests of one process use
// the same path in turn, and TearDown has to empty it between them.
class QuoxDataBar : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("quox_databar_cli_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    setenv("HOME", dir_.c_str(), 1);
    // Two parent steps go from the test data folder to the one that holds resources. A trailing
    // slash on QUOX_TEST_DATA would use up one of them.
    setenv("QUOX_PLUGIN_DIR", (fs::path(QUOX_TEST_DATA).parent_path().parent_path() / "resources").c_str(), 1);
  }
  void TearDown() override { fs::remove_all(dir_); }
  int run(std::vector<std::string> args, std::string* err = nullptr, std::string* out = nullptr) {
    return quox::cli_testing::runQuox(std::move(args), err, out);
  }
  // A tag's value on the saved barcode (the first one the file holds), and the number of paths drawn.
  static std::string tag(const std::string& svg, const std::string& name) {
    // The name goes into the pattern unescaped, so it must hold no regex characters. An empty
    // value comes back as "", which differs from the "(none)" of a missing tag.
    const std::regex re("<q:tag name=\"" + name + "\" type=\"[^\"]*\" value=\"([^\"]*)\"");
    std::smatch m;
    return std::regex_search(svg, m, re) ? m[1].str() : std::string("(none)");
  }
  static std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }
  static size_t pathCount(const std::string& svg) {
    size_t n = 0;
    for (size_t at = svg.find("<path"); at != std::string::npos; at = svg.find("<path", at + 1)) ++n;
    return n;
  }
  fs::path dir_;
};

// WithParamInterface rather than TestWithParam: the fixture already derives from testing::Test,
// and a second Test base would be ambiguous.
class QuoxDataBarReads : public QuoxDataBar, public ::testing::WithParamInterface<DataBarReadCase> {};

TEST_P(QuoxDataBarReads, TheVariantIsReadFromThePng) {
  const DataBarReadCase& c = GetParam();
  const fs::path out = dir_ / "d.png";
  std::vector<std::string> args = {"barcode", c.kind, c.data, "--set", std::string("version=") + c.version,
                                   "-o", out.string(), "--dpi", "400"};
  if (c.extra) args.insert(args.end(), {"--set", c.extra});
  std::string err;
  ASSERT_EQ(run(args, &err), 0) << err;
  quox::test::GrayImage page;
  ASSERT_TRUE(quox::test::readPng(out.string(), page));
  const quox::test::GrayImage img = quox::test::inkedPart(page, 40);
  const auto reads = c.stacked ? quox::test::readStacked(img) : quox::test::readSymbols(img);
  const std::string expected = plain(c.encoded);
  int matches = 0;
  for (const auto& d : reads) {
    // With one reader named, the two comparisons must agree: ZXing takes results marked "zxing",
    // Zbar takes those marked anything else.
    const bool asked = c.readers == DataBarReaders::Both || (c.readers == DataBarReaders::ZXing) == (d.reader == "zxing");
    if (!asked) continue;
    // The second form covers a reader that leaves out the application identifier: 04901234567894
    // with "01" put before it equals the expected 0104901234567894.
    const bool same = plain(d.text) == expected || "01" + plain(d.text) == expected;
    EXPECT_TRUE(same) << d.reader << ": " << d.text;
    matches += same;
  }
  std::string who;
  for (const auto& d : reads) who += d.reader + ":" + d.text + " ";
  // The count is exact: Both needs one match from each reader, so a symbol reported twice fails as
  // surely as one missed. The message lists skipped results too.
  EXPECT_EQ(matches, c.readers == DataBarReaders::Both ? 2 : 1) << who;
}

INSTANTIATE_TEST_SUITE_P(Variants, QuoxDataBarReads, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Limited and the composite parts have no reader here: the saved document's tags
// give the variant and both data back, and a composite draws more than its linear symbol.
TEST_F(QuoxDataBar, LimitedAndCompositeVariantsAreSavedWithTheirParts) {
  // Order matters: a kind's plain row has to come before its composite rows, which are measured
  // against it. Only databar-limited has a plain row, so the other kinds are checked by their tags
  // alone.
  const struct {
    const char* kind;
    // Not passed to the command; it only selects the data below, where 22 gets the Expanded
    // element string and the rest the plain GTIN.
    int panelKind;
    const char* version;
    const char* composite;
    // The number expected in the saved tag "a". For databar it is the menu's own number: 標準型 CC-A
    // is 5 here and in the choices that --list-settings prints.
    int16_t stored;
  } cases[] = {
      {"databar-limited", 21, "限定型", nullptr, 0},
      {"databar-limited", 21, "限定型 CC-A", "(17)070401", 2},
      {"databar-limited", 21, "限定型 CC-B", "(10)LOT42(21)S1", 4},
      {"databar", 20, "標準型 CC-A", "(17)070401(10)A123", 5},
      {"databar", 20, "二層型 CC-B", "(21)98765", 12},
      {"databar-expanded", 22, "拡張型 CC-A", "(90)12BCZ41", 3},
  };
  std::map<std::string, size_t> plainPaths;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    const fs::path out = dir_ / "c.svg";
    const std::string data = c.panelKind == 22 ? "(01)04901234567894(10)AB12" : kGTIN;
    std::vector<std::string> args = {"barcode", c.kind, data, "--set", std::string("version=") + c.version, "-o",
                                     out.string()};
    if (c.composite) args.insert(args.end(), {"--composite", c.composite});
    std::string err;
    ASSERT_EQ(run(args, &err), 0) << err;
    const std::string svg = readFile(out);
    const size_t paths = pathCount(svg);
    EXPECT_EQ(tag(svg, "a"), std::to_string(c.stored));
    if (c.composite) EXPECT_EQ(tag(svg, "Y"), c.composite);
    if (!c.composite) plainPaths[c.kind] = paths;
    else if (plainPaths.count(c.kind)) EXPECT_GT(paths, plainPaths[c.kind]);
    // Every row writes the same path, so the file is removed to keep one row from reading
    // another's drawing.
    fs::remove(out);
  }
}

// Exit code 2 marks a command line that makes no sense as a whole, here composite data for a
// variant or a kind without a composite part. Data that the kind itself refuses ends with 1, as in
// the next test.
TEST_F(QuoxDataBar, CompositeDataWithoutACompositeVariantIsAUsageError) {
  const fs::path out = dir_ / "n.svg";
  std::string err;
  EXPECT_EQ(run({"barcode", "databar", kGTIN, "--composite", "(17)070401", "-o", out.string()}, &err), 2);
  EXPECT_NE(err.find("no composite part"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(out));
  EXPECT_EQ(run({"barcode", "code128", "ABC", "--composite", "(17)070401", "-o", out.string()}, &err), 2);
  EXPECT_FALSE(fs::exists(out));
}

// The 251-character rows are one byte over the limit of 250 that the message names, once for the
// linear data and once for the composite data.
TEST_F(QuoxDataBar, RefusedDataWritesNoFile) {
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"databar", "(01)049012345"}, "入力データが正しくありません。"},
      {{"databar", std::string(251, '1')}, "250 バイト"},
      {{"databar", kGTIN, "--set", "version=標準型 CC-A", "--composite", "ABC"}, "入力データが正しくありません。"},
      {{"databar", kGTIN, "--set", "version=標準型 CC-A", "--composite", std::string(251, 'A')}, "250 バイト"},
      {{"databar-expanded", "ABC"}, "入力データが正しくありません。"},
  };
  const fs::path out = dir_ / "x.png";
  for (const auto& c : cases) {
    // Cut to 20 characters so that the 251-character rows don't flood the trace.
    SCOPED_TRACE(c.args[1].substr(0, 20));
    std::vector<std::string> args = {"barcode"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.insert(args.end(), {"-o", out.string()});
    std::string err;
    EXPECT_EQ(run(args, &err), 1);
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(out));
  }
}

TEST_F(QuoxDataBar, SettingsListThePagesControlsWithoutSeparatorsOrHiddenOnes) {
  std::string out, err;
  ASSERT_EQ(run({"barcode", "databar", "--list-settings"}, &err, &out), 0) << err;
  // Number 4 is missing between 3 and 5 because that menu position is a separator; the others keep
  // their numbers.
  EXPECT_NE(out.find("choices: 0 標準型, 1 切詰型, 2 二層型, 3 標準二層型, 5 標準型 CC-A,"), std::string::npos) << out;
  EXPECT_EQ(out.find(", ,"), std::string::npos);
  for (const char* absent : {"symbPerRow\t", "checkDigitInData_f", "impFuncCode", "baseLinePos", "bearerBarWidth"})
    EXPECT_EQ(out.find(absent), std::string::npos) << absent;
  for (const char* present : {"_2D_data\t", "exceptChars2\t", "separatorBarHeight\t", "font2\t", "hrzOffset2\t"})
    EXPECT_NE(out.find(present), std::string::npos) << present;
  // The 2D text's tab opens with a composite variant only (the last one kept): its size
  // has no range before.
  EXPECT_NE(out.find("fontSize2\t5.6\tnumber (pt), hidden by the other settings now\n"), std::string::npos) << out;
  const fs::path made = dir_ / "cca.svg";
  // --last makes this run store its settings. The listing after it passes --last as well, and so
  // shows the 2D text's controls with their ranges.
  ASSERT_EQ(run({"barcode", "databar", kGTIN, "--composite", "(17)070401(10)A1", "--set", "version=5", "--last", "-o",
                 made.string()},
                &err),
            0)
      << err;
  ASSERT_EQ(run({"barcode", "databar", "--list-settings", "--last"}, &err, &out), 0) << err;
  EXPECT_NE(out.find("fontSize2\t5.6\tnumber (pt), 0.1..1296\n"), std::string::npos) << out;
  EXPECT_NE(out.find("tracking2\t0\tnumber (1/1000 em), -1000..10000\n"), std::string::npos) << out;
  ASSERT_EQ(run({"barcode", "databar-expanded", "--list-settings"}, &err, &out), 0) << err;
  // Each pair is the item's number and then its label, 2 × (number + 1): item 3 is 8.
  EXPECT_NE(out.find("choices: 0 2, 1 4, 2 6, 3 8, 4 10, 5 12, 6 14, 7 16, 8 18, 9 20"), std::string::npos) << out;
  // A separator or a control the page keeps hidden cannot be set either.
  const fs::path file = dir_ / "s.svg";
  // "#4" picks by position and hits the separator that the list skips.
  EXPECT_EQ(run({"barcode", "databar", kGTIN, "--set", "version=#4", "-o", file.string()}, &err), 2);
  EXPECT_NE(err.find("separator"), std::string::npos) << err;
  EXPECT_EQ(run({"barcode", "databar", kGTIN, "--set", "symbPerRow=4", "-o", file.string()}, &err), 2);
  EXPECT_FALSE(fs::exists(file));
}

// The height-kind menu offers what a DataBar height can measure, with or without the top
// and bottom quiet zones; the chosen item is what the height the page shows measures.
TEST_F(QuoxDataBar, HeightKindMenuItemsMeasureWhatTheySay) {
  struct Case {
    const char* kind;
    const char* data;
    const char* item;
    // 3 is topMargin 1 plus bottomMargin 2. The two differ so that counting only one of them, or
    // one twice, gives 1, 2 or 4 and fails.
    double margins;  // top + bottom margins counted into the shown height
  };
  const Case cases[] = {
      {"databar", kGTIN, "余白を含む", 3},
      {"databar", kGTIN, "バーのみ", 0},
      {"databar-limited", kGTIN, "余白を含む", 3},
      {"databar-limited", kGTIN, "バーのみ", 0},
      {"databar-expanded", "(01)04901234567894(10)AB12", "余白を含む", 3},
      {"databar-expanded", "(01)04901234567894(10)AB12", "バーのみ", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.item);
    std::string out, err;
    ASSERT_EQ(run({"barcode", c.kind, "--list-settings"}, &err, &out), 0) << err;
    EXPECT_NE(out.find("heightKind\t0 余白を含む\tchoices: 0 余白を含む, 1 バーのみ\n"), std::string::npos) << out;
    const fs::path file = dir_ / "h.svg";
    // The listing below reads the height back from the settings this run stores, so both need
    // --last.
    ASSERT_EQ(run({"barcode", c.kind, c.data, "--set", "topMargin=1", "--set", "bottomMargin=2", "--set",
                   std::string("heightKind=") + c.item, "--last", "-o", file.string()},
                  &err),
              0)
        << err;
    ASSERT_EQ(run({"barcode", c.kind, "--list-settings", "--last"}, &err, &out), 0) << err;
    auto number = [&out](const std::string& control) {
      // The newline and the tab make the whole name match, so "height" doesn't stop at
      // "heightKind". They are also the 2 added to reach the value, and stod ends at the tab after
      // it.
      const size_t at = out.find("\n" + control + "\t");
      return at == std::string::npos ? -1.0 : std::stod(out.substr(at + control.size() + 2));
    };
    // Has to come first: with both controls missing, number gives -1 twice, and the comparison
    // below would pass for a row with margins 0.
    ASSERT_GT(number("dataBarHeight"), 0) << out;
    EXPECT_NEAR(number("height"), number("dataBarHeight") + c.margins, 1e-6) << out;
  }
}

}  // namespace
