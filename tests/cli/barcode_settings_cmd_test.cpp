// `quox barcode` and the stored settings: a plain run starts from factory values and
// keeps nothing, --last and --preset start from what is stored and keep the run's
// settings, a refused run keeps nothing; --set values hold whatever their order.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <sstream>

#include "tests/cli/run_quox.h"
#include "tests/support/symbol_reader.h"

namespace {

namespace fs = std::filesystem;
using quox::test::Decoded;

class QuoxBarcodeSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("quox_bcset_" + std::to_string(::getpid()) + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    setenv("HOME", dir_.c_str(), 1);
    setenv("QUOX_PLUGIN_DIR", (fs::path(QUOX_TEST_DATA).parent_path().parent_path() / "resources").c_str(), 1);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // `quox barcode KIND -o NAME ARGS...` in the test's folder (the output before what
  // may follow --); the exit code.
  int make(std::vector<std::string> args, const std::string& name, std::string* err = nullptr) {
    args.insert(args.begin() + 1, {"-o", path(name)});
    args.insert(args.begin(), "barcode");
    std::string e;
    const int code = quox::cli_testing::runQuox(args, &e);
    if (err) *err = e;
    return code;
  }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  static std::string bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path settingsFolder() const { return dir_ / "QUOX6 User Settings"; }
  // Every file of the settings folder and the host's configuration, with its bytes.
  std::map<std::string, std::string> stored() const {
    std::map<std::string, std::string> files;
    for (const fs::path& root : {settingsFolder(), dir_ / "config"}) {
      if (!fs::exists(root)) continue;
      for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) files[e.path().string()] = bytes(e.path());
    }
    return files;
  }
  // The symbols both readers find in a PNG of the folder, cut to its ink.
  std::vector<Decoded> read(const std::string& name, bool addOns = false) const {
    quox::test::GrayImage img;
    if (!quox::test::readPng(path(name), img)) return {};
    return quox::test::readSymbols(quox::test::inkedPart(img, 40), addOns);
  }
  fs::path dir_;
};

// The runs that pollute: what a run before the line under test could have set.
TEST_F(QuoxBarcodeSettings, APlainRunGivesTheSameFileWhateverRanBefore) {
  struct {
    std::vector<std::string> before;  // a run of the same kind, made first
    std::vector<std::string> line;    // the line under test
  } rows[] = {
      {{"jan13", "490123456789", "--addon", "12"}, {"jan13", "490123456789"}},
      {{"jan13", "490123456789", "--addon", "12", "--last"}, {"jan13", "490123456789", "--page"}},
      {{"code128", "QUOX6", "--set", "scale=150", "--last"}, {"code128", "QUOX6"}},
      {{"qr", "x", "--set", "errorLevel=3", "--set", "moduleSize=1"}, {"qr", "QUOX6"}},
      {{"microqr", "--set", "mode=8", "--last", "--", "漢字"}, {"microqr", "12345"}},
      {{"datamatrix", "--set", "GS1DataMatrix_f=on", "--last", "(01)04912345123459"}, {"datamatrix", "DM"}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.line[0] + " after " + r.before.back());
    fs::remove_all(settingsFolder());
    std::string err;
    ASSERT_EQ(make(r.line, "alone.svg", &err), 0) << err;
    ASSERT_EQ(make(r.before, "before.svg", &err), 0) << err;
    const auto kept = stored();
    ASSERT_EQ(make(r.line, "after.svg", &err), 0) << err;
    EXPECT_EQ(bytes(path("after.svg")), bytes(path("alone.svg")));
    EXPECT_TRUE(stored() == kept) << "a plain run changed the stored settings";
  }
}

// Whatever a refused run had set or typed before it was refused stays unstored, and
// the next run is not refused for it.
TEST_F(QuoxBarcodeSettings, ARefusedRunKeepsTheStoredSettingsByteForByte) {
  std::string err;
  ASSERT_EQ(make({"jan13", "490123456789", "--last"}, "first.png", &err), 0) << err;
  ASSERT_EQ(make({"microqr", "12345", "--last"}, "first.png", &err), 0) << err;
  const std::vector<std::vector<std::string>> refused = {
      {"jan13", "490123456789", "--addon", "123"},
      {"jan13", "490123456789", "--addon", "123", "--last"},
      {"microqr", "--set", "mode=8", "--", "12345"},
      {"microqr", "--set", "mode=8", "--last", "--", "12345"},
      {"jan13", "490123456789", "--set", "scale=150", "--set", "nosuch=1", "--last"},
      {"qr", "QUOX6", "--set", "errorLevel=3", "--set", "moduleSize=0", "--last"},
      {"jan13", "490123456789", "--set", "scale=150", "--last", "--preset", "nosuch"},
  };
  const auto kept = stored();
  ASSERT_FALSE(kept.empty());
  for (const auto& args : refused) {
    SCOPED_TRACE(args[0] + " " + args[1] + " " + args[2]);
    EXPECT_NE(make(args, "refused.png"), 0);
    EXPECT_TRUE(stored() == kept) << "a refused run changed the stored settings";
  }
  // A file that cannot be written is a refused run too.
  EXPECT_EQ(quox::cli_testing::runQuox({"barcode", "jan13", "490123456789", "--set", "scale=150", "--last", "-o",
                                        path("no/such/folder/x.png")}),
            1);
  EXPECT_TRUE(stored() == kept);
  for (const auto& next : {std::vector<std::string>{"jan13", "490123456789"}, {"jan13", "490123456789", "--last"},
                           {"microqr", "12345"}, {"microqr", "12345", "--last"}}) {
    SCOPED_TRACE(next[0] + " " + next.back());
    ASSERT_EQ(make(next, "next.png", &err), 0) << err;
  }
}

// --last and --preset start from what is stored and keep what the run made; a person's
// page (quox run) starts from the last settings too.
TEST_F(QuoxBarcodeSettings, LastAndPresetStartFromTheStoredSettingsAndKeepTheRuns) {
  std::string err;
  ASSERT_EQ(make({"jan13", "490123456789", "--addon", "12", "--last"}, "kept.png", &err), 0) << err;
  ASSERT_EQ(make({"jan13", "490123456789", "--last"}, "last.png", &err), 0) << err;
  ASSERT_EQ(make({"jan13", "490123456789"}, "plain.png", &err), 0) << err;
  auto addOnRead = [&](const std::string& name) {
    for (const Decoded& d : read(name, true))
      if (d.text.size() > 13) return true;
    return false;
  };
  EXPECT_TRUE(addOnRead("last.png"));
  EXPECT_FALSE(addOnRead("plain.png"));

  // The page driven as a person drives it remembers the add-on.
  const std::string script = path("session.txt");
  std::ofstream(script) << "new\nmenu JAN13 (EAN13), アドオン\ntype data1 490123456789\nclick create\nexport "
                        << path("session.png") << "\n";
  ASSERT_EQ(quox::cli_testing::runQuox({"run", script, "--quiet"}, &err), 0) << err;
  EXPECT_TRUE(addOnRead("session.png"));

  // A preset of the kind: the last settings stored under a name of their own.
  ASSERT_EQ(make({"code128", "QUOX6", "--set", "scale=150", "--last"}, "wide.png", &err), 0) << err;
  const fs::path file = settingsFolder() / "QUOX5_PST_CODE128.txt";
  std::string text = bytes(file);
  const size_t last = text.find("$\tLast Setting\r");
  ASSERT_NE(last, std::string::npos);
  std::string block = text.substr(last);
  block.replace(0, std::string("$\tLast Setting").size(), "$\twide");
  std::ofstream(file, std::ios::binary) << text + block;
  ASSERT_EQ(make({"code128", "QUOX6"}, "plain128.png", &err), 0) << err;  // the preset is the scale's only source
  ASSERT_EQ(make({"code128", "QUOX6", "--preset", "wide"}, "preset.png", &err), 0) << err;
  EXPECT_EQ(bytes(path("preset.png")), bytes(path("wide.png")));
  EXPECT_NE(bytes(path("plain128.png")), bytes(path("wide.png")));
  ASSERT_EQ(make({"code128", "QUOX6", "--set", "scale=100", "--preset", "wide"}, "narrow.png", &err), 0) << err;
  ASSERT_EQ(make({"code128", "QUOX6", "--last"}, "after.png", &err), 0) << err;  // the preset run's settings kept
  EXPECT_EQ(bytes(path("after.png")), bytes(path("narrow.png")));
  EXPECT_EQ(make({"code128", "QUOX6", "--last", "--preset", "wide"}, "both.png", &err), 2);
}

// Each --set holds as given: before the data, whatever a later switch reloads, and the
// controls a kind enables only once it has data.
TEST_F(QuoxBarcodeSettings, SettingsHoldWhateverTheirOrderAcrossKinds) {
  struct {
    std::vector<std::string> args;
    const char* format;
    const char* text;        // what the readers read (its start)
    const char* ecLevel;     // zxing's name of the error level, or empty
    const char* identifier;  // the symbology identifier, or empty
  } rows[] = {
      {{"microqr", "--set", "errorLevel=1", "--", "123456"}, "MicroQRCode", "123456", "M", ""},
      {{"microqr", "--set", "errorLevel=M (15%)", "--set", "selectedVersion=M3", "--", "12345"}, "MicroQRCode", "12345",
       "M", ""},
      {{"qr", "--set", "errorLevel=3", "--set", "GS1QR_f=on", "(01)04912345123459"}, "QRCode", "0104912345123459", "H",
       "]Q3"},
      {{"qr", "--set", "maskPattern=5", "--set", "errorLevel=2", "--", "MASK"}, "QRCode", "MASK", "Q", ""},
      {{"datamatrix", "--set", "GS1TextLines_f=on", "--set", "GS1DataMatrix_f=on", "(01)04912345123459"},
       "DataMatrix", "0104912345123459", "", "]d2"},
      {{"code93", "--", "-"}, "Code93", "-", "", ""},
      {{"code128", "--set", "minModWidth=0.3", "--", "-"}, "Code128", "-", "", ""},
  };
  for (const auto& r : rows) {
    std::string shown;
    for (const std::string& a : r.args) shown += a + " ";
    SCOPED_TRACE(shown);
    std::string err;
    // A "-" after -- is the data itself: standard input is not read.
    std::istringstream in("stdin");
    auto* old = std::cin.rdbuf(in.rdbuf());
    std::vector<std::string> args = r.args;
    args.insert(args.begin() + 1, {"--dpi", "600"});  // many pixels a module
    const int code = make(args, "order.png", &err);
    std::cin.rdbuf(old);
    ASSERT_EQ(code, 0) << err;
    bool seen = false;
    for (const Decoded& d : read("order.png")) {
      if (d.format != r.format || d.text.rfind(r.text, 0) != 0) continue;
      if (d.reader == "zxing" && *r.ecLevel) EXPECT_EQ(d.ecLevel, r.ecLevel);
      if (d.reader == "zxing" && *r.identifier) EXPECT_EQ(d.symbologyId, r.identifier);
      seen = true;
    }
    EXPECT_TRUE(seen);
  }
}

// What the command line and standard input give is checked before it reaches the page.
using QuoxBarcodeInput = QuoxBarcodeSettings;

// Gives `size` zero bytes (standing for an endless device) and counts what was taken.
class ZeroBytes : public std::streambuf {
 public:
  explicit ZeroBytes(size_t size) : left_(size) {}
  size_t taken = 0;

 protected:
  int_type underflow() override {
    if (left_ == 0) return traits_type::eof();
    const size_t n = std::min(left_, sizeof buf_);
    std::fill(buf_, buf_ + n, '\0');
    setg(buf_, buf_, buf_ + n);
    left_ -= n;
    taken += n;
    return traits_type::to_int_type(buf_[0]);
  }

 private:
  char buf_[4096];
  size_t left_;
};

// Feeds `input` as standard input to one run.
int withStandardInput(std::streambuf* input, const std::function<int()>& run) {
  auto* old = std::cin.rdbuf(input);
  const int code = run();
  std::cin.rdbuf(old);
  std::cin.clear();
  return code;
}

TEST_F(QuoxBarcodeInput, StandardInputIsReadNoFurtherThanAPageTakes) {
  for (const auto& args : {std::vector<std::string>{"qr", "--data-file", "-"}, {"code128", "-"}, {"qr", "-"}}) {
    SCOPED_TRACE(args[0] + " " + args.back());
    ZeroBytes zeros(64 << 20);
    std::string err;
    EXPECT_EQ(withStandardInput(&zeros, [&] { return make(args, "zero.png", &err); }), 1);
    EXPECT_NE(err.find("standard input holds more than a page takes: at most 65,534 bytes"), std::string::npos) << err;
    EXPECT_LT(zeros.taken, size_t(1) << 20);
    EXPECT_FALSE(fs::exists(path("zero.png")));
  }
  // The longest data a page takes, with its final line end, is still read whole.
  std::istringstream longest(std::string(7089, '7') + "\r\n");
  std::string err;
  ASSERT_EQ(withStandardInput(longest.rdbuf(), [&] { return make({"qr", "--data-file", "-"}, "long.svg", &err); }), 0)
      << err;
}

// One final line end is the shell's: both ways of reading standard input drop it and
// keep the inner ones (the QR page writes a line break as CR LF).
TEST_F(QuoxBarcodeInput, BothWaysOfReadingStandardInputDropOneFinalLineEnd) {
  struct {
    const char* input;
    const char* read;
  } rows[] = {{"QUOX6 データ\n", "QUOX6 データ"}, {"QUOX6\r\n", "QUOX6"}, {"A\nB\r\n", "A\r\nB"},
              {"A\n\n", "A\r\n"}, {"no end", "no end"}};
  for (const auto& r : rows)
    for (const auto& args : {std::vector<std::string>{"qr", "--data-file", "-"}, {"qr", "-"}}) {
      SCOPED_TRACE(std::string(r.input) + " through " + args.back());
      std::istringstream in(r.input);
      std::string err;
      ASSERT_EQ(withStandardInput(in.rdbuf(), [&] { return make(args, "in.png", &err); }), 0) << err;
      bool seen = false;
      for (const Decoded& d : read("in.png")) seen = seen || d.text == r.read;
      EXPECT_TRUE(seen);
    }
}

TEST_F(QuoxBarcodeInput, NumbersSizesAndDataFilesAreCheckedBeforeThePage) {
  struct {
    std::vector<std::string> args;
    const char* says;
    int code = 2;
  } refused[] = {
      {{"qr", "x", "--set", "moduleSize=12abc"}, "moduleSize takes a number (mm), not '12abc'"},
      {{"qr", "x", "--set", "moduleSize=0x10"}, "moduleSize takes a number (mm), not '0x10'"},
      {{"qr", "x", "--set", "moduleSize=1e1"}, "moduleSize takes a number (mm), not '1e1'"},
      {{"code128", "x", "--set", "scale=15O"}, "scale takes a number (%), not '15O'"},
      {{"qr", "x", "--set", "moduleSize=0"}, "moduleSize=0 draws no symbol: a module or bar size must be above 0"},
      {{"pdf417", "x", "--set", "moduleHeight=0"}, "moduleHeight=0 draws no symbol"},
      {{"pdf417", "x", "--set", "moduleWidth=-1"}, "moduleWidth=-1 draws no symbol"},
      {{"code128", "x", "--set", "minModWidth=0 mm"}, "minModWidth=0 mm draws no symbol"},
      {{"qr", "--data-file", "/dev/zero"}, "the data file '/dev/zero' exists but is not a regular file", 1},
      {{"qr", "--data-file", "/"}, "the data file '/' is a folder", 1},
      {{"qr", "--data-file", "/no/such/file.txt"}, "no data file '/no/such/file.txt'", 1},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.args.back());
    std::string err;
    // A data file that cannot be read is a file not read (1), as in every subcommand;
    // the rest are usage errors.
    EXPECT_EQ(make(r.args, "bad.png", &err), r.code);
    EXPECT_NE(err.find(r.says), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(path("bad.png")));
  }
  for (const char* typed : {"moduleSize=1 mm", "moduleSize=.5", "moduleSize=+0.8", "moduleSize=2pt"}) {
    SCOPED_TRACE(typed);
    std::string err;
    EXPECT_EQ(make({"qr", "QUOX6", "--set", typed}, "good.png", &err), 0) << err;
    EXPECT_FALSE(read("good.png").empty());
  }
}

// Each kind's own module and bar sizes are refused at 0, whichever family's page holds them.
TEST_F(QuoxBarcodeInput, EachKindsSizesAreRefusedAtZero) {
  const struct {
    const char* kind;
    const char* data;
    std::vector<std::string> sizes;
  } kinds[] = {
      {"jan13", "490123456789", {"height", "dataBarHeight"}},
      {"book", "4-77777-123", {"dataBarHeight"}},
      {"i2of5", "12345670", {"height", "dataBarHeight"}},
      {"gs1-128", "(01)04912345123459", {"minModWidth"}},
      {"japanpost", "1234567", {"barWidth", "barPitch", "longBarHeight", "timingBarHeight"}},
      {"postnet", "12345", {"barWidth", "fullBarHeight", "halfBarHeight"}},
      {"databar-limited", "(01)04912345123459", {"dataBarHeight"}},
      {"microqr", "12345", {"moduleSize"}},
      {"datamatrix", "QUOX6", {"moduleSize"}},
  };
  for (const auto& k : kinds)
    for (const std::string& size : k.sizes) {
      SCOPED_TRACE(std::string(k.kind) + " " + size);
      fs::remove(path("zero.png"));
      std::string err;
      EXPECT_EQ(make({k.kind, k.data, "--set", size + "=0"}, "zero.png", &err), 2);
      EXPECT_NE(err.find(size + "=0 draws no symbol"), std::string::npos) << err;
      EXPECT_FALSE(fs::exists(path("zero.png")));
    }
}

TEST_F(QuoxBarcodeInput, AResolutionForAVectorFileIsNoticed) {
  struct {
    const char* name;
    bool dpi;
    bool noticed;
  } rows[] = {{"v.svg", true, true}, {"v.pdf", true, true}, {"v.png", true, false}, {"w.svg", false, false}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    std::vector<std::string> args = {"code128", "QUOX6"};
    if (r.dpi) args.insert(args.end(), {"--dpi", "300"});
    std::string err;
    ASSERT_EQ(make(args, r.name, &err), 0) << err;
    EXPECT_EQ(err.find("notice: --dpi is for PNG output") != std::string::npos, r.noticed) << err;
  }
}

// A damaged stored block (a number cut short or "nan") is named with its file and never
// reaches a barcode or the last settings; a settings folder that cannot be used is named.
TEST_F(QuoxBarcodeSettings, DamagedOrUnusableStoredSettingsAreNamed) {
  std::string err;
  ASSERT_EQ(make({"jan13", "490123456789", "--last"}, "first.svg", &err), 0) << err;
  const fs::path file = settingsFolder() / "QUOX5_PST_JAN13_EAN13.txt";
  const std::string sound = bytes(file);
  const size_t last = sound.find("$\tLast Setting\r");
  ASSERT_NE(last, std::string::npos);
  // A key stored as a length ("D", the height), damaged as a run cut short or a bad editor leaves it.
  auto damaged = [&](const std::string& value) {
    std::string block = sound.substr(last);
    const size_t d = block.find("\rD\t");
    const size_t end = block.find('\r', d + 1);
    return block.substr(0, d) + "\rD\t" + value + block.substr(end);
  };
  struct {
    const char* value;
    const char* says;
  } rows[] = {{"nan", "these keys hold no number: D 'nan'"}, {"", "these keys hold no number: D ''"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string("D=") + r.value);
    std::string asPreset = damaged(r.value);
    asPreset.replace(0, std::string("$\tLast Setting").size(), "$\tmine");
    std::ofstream(file, std::ios::binary) << sound + asPreset;
    EXPECT_EQ(make({"jan13", "490123456789", "--preset", "mine"}, "preset.svg", &err), 1);
    EXPECT_NE(err.find("the block \"mine\" of the preset file " + file.string() + " is damaged: " + r.says),
              std::string::npos)
        << err;
    EXPECT_EQ(bytes(file), sound + asPreset) << "the damaged preset reached the last settings";
    std::ofstream(file, std::ios::binary) << sound.substr(0, last) + damaged(r.value);
    EXPECT_EQ(make({"jan13", "490123456789", "--last"}, "last.svg", &err), 1);
    EXPECT_NE(err.find("the block \"Last Setting\" of the preset file " + file.string() + " is damaged"),
              std::string::npos)
        << err;
    EXPECT_EQ(make({"jan13", "490123456789"}, "plain.svg", &err), 0) << err;  // factory settings read nothing stored
    EXPECT_EQ(make({"jan13", "490123456789", "--preset", "初期設定"}, "again.svg", &err), 0) << err;
    EXPECT_EQ(make({"jan13", "490123456789", "--last"}, "mended.svg", &err), 0) << err;
    std::ofstream(file, std::ios::binary) << sound;
  }

  // A settings folder that is a file, and a preset file that is a folder.
  struct {
    std::function<void()> spoil;
    std::string says;
  } unusable[] = {
      {[&] { fs::remove_all(settingsFolder()), std::ofstream(settingsFolder()) << "x"; },
       "the settings folder " + settingsFolder().string() + " is not a folder"},
      {[&] { fs::remove(file), fs::create_directory(file); }, "the preset file " + file.string() + " is not a regular file"},
  };
  for (const auto& u : unusable) {
    SCOPED_TRACE(u.says);
    fs::remove_all(settingsFolder());
    ASSERT_EQ(make({"jan13", "490123456789"}, "setup.svg", &err), 0) << err;
    u.spoil();
    ASSERT_EQ(make({"jan13", "490123456789", "--last"}, "last.svg", &err), 0) << err;
    EXPECT_NE(err.find("notice: " + u.says), std::string::npos) << err;
    EXPECT_NE(err.find("last settings are neither read nor kept"), std::string::npos) << err;
    EXPECT_EQ(bytes(path("last.svg")), bytes(path("setup.svg")));
    EXPECT_EQ(make({"jan13", "490123456789", "--preset", "初期設定"}, "preset.svg", &err), 1);
    EXPECT_NE(err.find("the preset '初期設定' cannot be read: " + u.says), std::string::npos) << err;
  }
}

// The book code's price is the user's when given; Codabar keeps typed start and stop
// characters.
TEST_F(QuoxBarcodeInput, TypedPriceAndCodabarStartStopReachTheSymbols) {
  struct {
    std::vector<std::string> args;
    const char* format;
    const char* text;
  } rows[] = {
      {{"book", "4-77777-123", "--set", "CPCode=C0093 ¥1500E"}, "EAN-13", "1920093015004"},
      {{"codabar", "A123456B"}, "Codabar", "123456"},
      {{"codabar", "c123456d"}, "Codabar", "123456"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.args.back());
    std::string err;
    ASSERT_EQ(make(r.args, "typed.png", &err), 0) << err;
    EXPECT_EQ(err.find("notice"), std::string::npos) << err;
    bool seen = false;
    for (const Decoded& d : read("typed.png")) seen = seen || (d.format == r.format && d.text.find(r.text) != std::string::npos);
    EXPECT_TRUE(seen);
  }
  std::string err;
  ASSERT_EQ(make({"codabar", "A123456B"}, "typed.svg", &err), 0) << err;
  ASSERT_EQ(make({"codabar", "--set", "startChar=A", "--set", "endChar=B", "123456"}, "chosen.svg", &err), 0) << err;
  EXPECT_EQ(bytes(path("typed.svg")), bytes(path("chosen.svg")));
}

using QuoxCommandLine = QuoxBarcodeSettings;

// A file that cannot be read is exit 1 for every subcommand; help lists the subcommands
// and a mistyped one is answered with the nearest.
TEST_F(QuoxCommandLine, MissingFilesHelpAndMistypedSubcommands) {
  struct {
    std::vector<std::string> args;
    int code;
    const char* says;  // on standard error, or on standard output for exit 0
  } rows[] = {
      {{"render", path("nosuch.svg"), "-o", path("x.png")}, 1, "nosuch.svg"},
      {{"run", path("nosuch.txt")}, 1, "cannot read"},
      {{"help"}, 0, "Make one barcode through its panel page"},
      {{"help", "barcode"}, 0, "--last"},
      {{"help", "barcod"}, 2, "no subcommand 'barcod'"},
      {{"barcod", "qr", "x"}, 2, "no subcommand 'barcod'; did you mean 'barcode'?"},
      {{"mege"}, 2, "did you mean 'merge'?"},
      {{"xyzzy"}, 2, "  kinds    List the 27"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.args[0] + " " + (r.args.size() > 1 ? r.args[1] : ""));
    std::string err, out;
    EXPECT_EQ(quox::cli_testing::runQuox(r.args, &err, &out), r.code) << err;
    EXPECT_NE((r.code == 0 ? out : err).find(r.says), std::string::npos) << err << out;
  }
  std::string err, out;
  EXPECT_EQ(quox::cli_testing::runQuox({"xyzzy"}, &err), 2);
  EXPECT_EQ(err.find("did you mean"), std::string::npos) << err;  // nothing near
  EXPECT_EQ(quox::cli_testing::runQuox({"run", "--help"}, &err, &out), 0);
  EXPECT_EQ(out.find("QUOX4"), std::string::npos) << out;
  EXPECT_NE(out.find("quox (barcodes and data merge, the default)"), std::string::npos) << out;
}

// Counts are listed as counts, not lengths.
TEST_F(QuoxCommandLine, ListedSettingsNameTheirUnits) {
  struct {
    const char* kind;
    const char* line;  // the start of the control's line
  } rows[] = {
      {"pdf417", "errorLevel\t2\tnumber (level), 0..8"},
      {"pdf417", "symbolRowCount\t8\tnumber (rows), "},
      {"pdf417", "symbolColumnCount\t3\tnumber (columns), "},
      {"pdf417", "hQZModuleCount\t2\tnumber (modules), "},
      {"qr", "quietModuleWidth\t4\tnumber (modules), "},
      {"qr", "moduleSize\t"},
      {"jan13", "widthAdjust\t0\tnumber (1/1000 mm), "},
      {"book", "isbnTextLeading\t200\tnumber (%), "},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.line);
    std::string err, out;
    ASSERT_EQ(quox::cli_testing::runQuox({"barcode", r.kind, "--list-settings"}, &err, &out), 0) << err;
    EXPECT_NE(out.find(std::string("\n") + r.line), std::string::npos) << out;
  }
  std::string err, out;
  ASSERT_EQ(quox::cli_testing::runQuox({"barcode", "qr", "--list-settings"}, &err, &out), 0) << err;
  EXPECT_NE(out.find("moduleSize\t0.3528 mm\tnumber (mm)"), std::string::npos) << out;  // lengths stay lengths
}

}  // namespace
