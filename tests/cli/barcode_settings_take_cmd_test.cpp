// `quox barcode --set` values that must take as given: a PDF417 error level given with
// the automatic level on, Micro QR's level with the automatic version, a QR Code of a
// fixed version, and numbers with units. Each symbol made is read back by zxing-cpp;
// its size in modules is measured on the PNG (2 pixels a module).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/cli/run_quox.h"
#include "tests/support/symbol_reader.h"

namespace {

namespace fs = std::filesystem;
using quox::test::Decoded;
using quox::test::GrayImage;

class QuoxSettingsTake : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("quox_take_" + std::to_string(::getpid()) + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    setenv("HOME", dir_.c_str(), 1);
    setenv("QUOX_PLUGIN_DIR", (fs::path(QUOX_TEST_DATA).parent_path().parent_path() / "resources").c_str(), 1);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // `quox barcode KIND --set S... -o NAME -- DATA`; the exit code, standard error in err.
  int make(const std::string& kind, const std::vector<std::string>& sets, const std::string& data,
           const std::string& name, std::string* err = nullptr) {
    std::vector<std::string> args = {"barcode", kind};
    for (const std::string& s : sets) args.insert(args.end(), {"--set", s});
    args.insert(args.end(), {"--dpi", "72", "-o", path(name), "--", data});
    std::string e;
    const int code = quox::cli_testing::runQuox(args, &e);
    if (err) *err = e;
    return code;
  }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  GrayImage image(const std::string& name) const {
    GrayImage img;
    quox::test::readPng(path(name), img);
    return img;
  }
  std::vector<Decoded> read(const std::string& name) const {
    return quox::test::readWithZXing(quox::test::inkedPart(image(name), 40));
  }
  // The inked width of the PNG in pixels.
  int inkWidth(const std::string& name) const {
    const GrayImage img = image(name);
    int x0 = img.width, x1 = -1;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x)
        if (img.at(x, y) < 128) x0 = std::min(x0, x), x1 = std::max(x1, x);
    return x1 < 0 ? 0 : x1 - x0 + 1;
  }
  static std::string shown(const std::vector<Decoded>& found) {
    std::string s;
    for (const Decoded& d : found) s += d.format + " [" + d.ecLevel + "] " + d.text + "\n";
    return s;
  }
  fs::path dir_;
};

std::string digits(size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += char('0' + i % 10);
  return s;
}

// PDF417: the error level given is the level used, wherever the automatic box and the
// other counts stand among the --set values. 480 digits hold in 2 columns at level 2 and
// not at the level 4 the automatic choice takes for them.
TEST_F(QuoxSettingsTake, APDF417ErrorLevelGivenIsUsedInAnyOrder) {
  const std::vector<std::vector<std::string>> orders = {
      {"symbolColumnCount=2", "errorLevel=2"},
      {"errorLevel=2", "symbolColumnCount=2"},
      {"errorLevelAuto_f=on", "errorLevel=2", "symbolColumnCount=2"},
      {"errorLevel=2", "symbolColumnCount=2", "errorLevelAuto_f=on"},
      {"errorLevelAuto_f=off", "symbolColumnCount=2", "errorLevel=2"},
  };
  const std::string data = digits(480);
  for (const auto& sets : orders) {
    std::string line;
    for (const auto& s : sets) line += s + " ";
    SCOPED_TRACE(line);
    std::string err;
    ASSERT_EQ(make("pdf417", sets, data, "p.png", &err), 0) << err;
    const auto found = read("p.png");
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found[0].format, "PDF417");
    EXPECT_EQ(found[0].text, data);
    EXPECT_EQ(found[0].ecLevel, "2") << shown(found);
  }
}

// Micro QR with the automatic version: the smallest version that has the level asked.
// Without a level asked, data that fit M1 stay in M1.
TEST_F(QuoxSettingsTake, MicroQRAutomaticVersionHasTheLevelAsked) {
  struct Row {
    std::vector<std::string> sets;
    std::string data;
    int version;        // M1 to M4
    std::string level;  // as zxing-cpp names it; empty for M1 (detection only)
  } rows[] = {
      {{}, "12345", 1, ""},
      {{"errorLevel=0"}, "12345", 2, "L"},
      {{"errorLevel=L (7%)"}, "12345", 2, "L"},
      {{"errorLevel=1"}, "12345", 2, "M"},
      {{"errorLevel=2"}, "12345", 4, "Q"},
      {{"errorLevel=2"}, "123456789012", 4, "Q"},
      {{"errorLevel=1"}, "ABCDEFGHIJ", 3, "M"},
      {{"errorLevel=0"}, "ABCDEFGHIJ", 3, "L"},
      {{"errorLevel=Q (25%)", "moduleShape=0"}, "MICRO", 4, "Q"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.data + (r.sets.empty() ? std::string() : " " + r.sets[0]));
    std::vector<std::string> sets = r.sets;
    sets.insert(sets.end(), {"moduleSize=2pt", "text_f=off"});
    std::string err;
    ASSERT_EQ(make("microqr", sets, r.data, "m.png", &err), 0) << err;
    const auto found = read("m.png");
    ASSERT_FALSE(found.empty()) << err;
    EXPECT_EQ(found[0].format, "MicroQRCode");
    EXPECT_EQ(found[0].text, r.data);
    if (!r.level.empty()) EXPECT_EQ(found[0].ecLevel, r.level) << shown(found);
    EXPECT_EQ(inkWidth("m.png"), 2 * (9 + 2 * r.version));  // 11, 13, 15 or 17 modules
  }
}

// A QR Code of a fixed version that the data pass is refused with what that version
// holds of them and how many characters they have.
TEST_F(QuoxSettingsTake, AFixedQRVersionRefusalGivesItsCapacityAndTheCount) {
  struct Row {
    std::string version, level, data, holds;
  } rows[] = {
      {"1", "0", digits(42), "version 1 at level L holds 41 characters of this data, the data has 42 characters"},
      {"1", "0", std::string(26, 'A'), "version 1 at level L holds 25 characters of this data, the data has 26 characters"},
      {"1", "0", std::string(18, 'a'), "version 1 at level L holds 17 characters of this data, the data has 18 characters"},
      {"2", "3", std::string(15, 'a'), "version 2 at level H holds 14 characters of this data, the data has 15 characters"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.holds);
    std::string err;
    EXPECT_EQ(make("qr", {"version=" + r.version, "errorLevel=" + r.level, "linkCount=1"}, r.data, "q.png", &err), 1);
    EXPECT_NE(err.find(r.holds), std::string::npos) << err;
  }
}

// Data the usual segmentation overflows at a fixed version but the segmentation of
// fewest bits fits are made at that version, one symbol; what fits either way is made
// as before.
TEST_F(QuoxSettingsTake, AFixedQRVersionTakesTheSegmentationThatFits) {
  struct Row {
    std::vector<std::string> sets;
    std::string data;
    int modules;
  } rows[] = {
      {{"version=1", "errorLevel=0"}, "A1bcdefghijklmnop", 21},
      {{"version=1", "errorLevel=0", "linkCount=1"}, "A1bcdefghijklmnop", 21},
      {{}, "A1bcdefghijklmnop", 25},  // the automatic version as before
      {{"version=1", "errorLevel=0", "linkCount=1"}, "0123456789ab", 21},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.data + (r.sets.empty() ? std::string() : " " + r.sets[0]));
    std::vector<std::string> sets = r.sets;
    sets.insert(sets.end(), {"moduleSize=2pt", "moduleShape=0", "text_f=off"});
    std::string err;
    ASSERT_EQ(make("qr", sets, r.data, "q.png", &err), 0) << err;
    const auto found = read("q.png");
    ASSERT_EQ(found.size(), 1u) << shown(found);
    EXPECT_EQ(found[0].format, "QRCode");
    EXPECT_EQ(found[0].text, r.data);
    EXPECT_EQ(found[0].sequenceSize, -1);  // one symbol, no structured append
    EXPECT_EQ(inkWidth("q.png"), 2 * r.modules);
  }
}

// A number with a unit is converted to the control's unit, or refused when the control
// cannot take it; never taken without its unit. Each length below is 25.4 mm: the
// symbols' inked heights are those of the plain number in millimetres.
TEST_F(QuoxSettingsTake, UnitsInSetAreConvertedOrRefused) {
  auto inkHeight = [&](const std::string& name) {
    const GrayImage img = image(name);
    int y0 = img.height, y1 = -1;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x)
        if (img.at(x, y) < 128) y0 = std::min(y0, y), y1 = std::max(y1, y);
    return y1 - y0 + 1;
  };
  std::string err;
  // The heights of the plain numbers: 25.4 mm, and 1 (what a unit left out would give).
  std::map<std::string, int> plain;
  for (const char* set : {"dataBarHeight=25.4", "dataBarHeight=1", "height=25.4", "height=1"}) {
    ASSERT_EQ(make("code128", {"scale=400", set, "text_f=off"}, "QUOX6", "plain.png", &err), 0) << err;
    plain[set] = inkHeight("plain.png");
  }
  ASSERT_NE(plain["dataBarHeight=25.4"], plain["dataBarHeight=1"]);
  ASSERT_NE(plain["height=25.4"], plain["height=1"]);
  struct Row {
    std::string set;
    bool taken;
  } rows[] = {
      {"dataBarHeight=72pt", true},   {"dataBarHeight=1in", true},   {"dataBarHeight=25.4mm", true},
      {"dataBarHeight=2.54cm", true}, {"dataBarHeight=1 in", true},  {"dataBarHeight=6pc", true},
      {"dataBarHeight=72px", true},   {"dataBarHeight=101.6Q", true}, {"dataBarHeight=101.6H", true},
      {"height=1in", true},           {"height=72pt", true},         {"dataBarHeight=50%", false},
      {"scale=1in", false},           {"tracking=1mm", false},       {"errorLevel=2mm", false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.set);
    const bool pdf417 = r.set.rfind("errorLevel", 0) == 0;
    const int code = pdf417 ? make("pdf417", {r.set}, "QUOX6", "c.png", &err)
                            : make("code128", {"scale=400", r.set, "text_f=off"}, "QUOX6", "c.png", &err);
    if (!r.taken) {
      EXPECT_EQ(code, 2);
      EXPECT_NE(err.find("in a unit it cannot take"), std::string::npos) << err;
      continue;
    }
    ASSERT_EQ(code, 0) << err;
    const auto found = read("c.png");
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found[0].text, "QUOX6");
    const std::string control = r.set.substr(0, r.set.find('='));
    EXPECT_NEAR(inkHeight("c.png"), plain[control + "=25.4"], 1);
  }
}

}  // namespace
