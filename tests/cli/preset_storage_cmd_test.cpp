// Presets from the command (stored with --save-preset, listed and deleted with `quox
// presets`, chosen with --preset) and preset storage that cannot be used: each case told
// with its file and the reason, and nothing already stored lost.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/cli/run_quox.h"
#include "tests/support/file_limits.h"

namespace {

namespace fs = std::filesystem;
using quox::cli_testing::runQuox;

// Runs preset commands against a throwaway home and compares exit codes, messages and the bytes of
// the preset files before and after. The fixture gives each test a folder of its own and points
// the environment at it, and most tests begin with setUpFolder, so that there is a real preset
// file to read, damage or move. Tests then change files with spit, read them back with slurp and
// pick single presets out with blockNamed. Exit code 0 can still come with a notice, so the error
// text is checked along with the code.
constexpr char kJanFile[] = "QUOX5_PST_JAN13_EAN13.txt";
// Followed by a tab, the file's name and a carriage return, this makes a header that passes the
// signature check, so that a test can reach the faults looked for after it.
constexpr char kSignature[] = "<PQZ v4 Produced by ZOLMA barcode preset file format Rev2012>";

class QuoxPresets : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep runs at the same time out of each other's folders.
    dir_ = fs::temp_directory_path() / ("quox_presets_" + std::to_string(::getpid()) +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids come round again, so a folder left by a run that never reached TearDown is
    // cleared first.
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "home");
    setenv("HOME", (dir_ / "home").c_str(), 1);
    // Set along with HOME, since a value inherited from the caller's environment would lead out of
    // the test's folder.
    setenv("XDG_CONFIG_HOME", (dir_ / "home/.config").c_str(), 1);
    setenv("QUOX_PLUGIN_DIR", (fs::path(QUOX_TEST_DATA).parent_path().parent_path() / "resources").c_str(), 1);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string p(const std::string& name) const { return (dir_ / name).string(); }
  fs::path settings() const { return dir_ / "home" / "QUOX6 User Settings"; }
  std::string presetFile(const char* name = kJanFile) const { return (settings() / name).string(); }
  // The settings folder as the plug-in sets it up on a first run.
  void setUpFolder() {
    // Listing the presets is enough to make the settings folder and its files; no barcode has to
    // be drawn, so no last settings are changed on the way.
    std::string err;
    ASSERT_EQ(runQuox({"presets", "jan13"}, &err), 0) << err;
    ASSERT_TRUE(fs::exists(presetFile())) << err;
  }
  // Gives the bytes unchanged, and an empty string for a file that cannot be opened.
  static std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // Replaces the whole file. The stream is a temporary, closed at the end of the statement, so a
  // command run next sees all the bytes.
  static void spit(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
  // The block of a preset file that begins with "$" TAB NAME.
  static std::string blockNamed(const std::string& file, const std::string& name) {
    // The carriage return makes the name match whole: "p1" does not find the block of "p10". In
    // "$\tA\rx\r$\tB\r" the block of A starts at 0, the search from 2 steps over its own mark and
    // finds the next at 6, and the block is the six bytes before it. The last block runs to the
    // end of the file.
    const size_t at = file.find("$\t" + name + "\r");
    if (at == std::string::npos) return {};
    const size_t next = file.find("$\t", at + 2);
    return file.substr(at, next == std::string::npos ? std::string::npos : next - at);
  }
  fs::path dir_;
};

TEST_F(QuoxPresets, ASavedPresetIsListedChosenAndDeleted) {
  setUpFolder();
  // Taken before the save, to show afterwards that storing a preset leaves this block alone.
  const std::string last = blockNamed(slurp(presetFile()), "Last Setting");
  std::string err, out;
  // The add-on makes the drawing differ from one with the kind's own settings; without it the
  // comparisons below would prove nothing.
  ASSERT_EQ(runQuox({"barcode", "jan13", "490123456789", "--addon", "12", "--save-preset", "店頭用", "-o", p("a.svg")},
                    &err),
            0)
      << err;
  EXPECT_TRUE(err.empty()) << err;
  // Stored as a new preset only: the kind's last settings are as they were.
  EXPECT_EQ(blockNamed(slurp(presetFile()), "Last Setting"), last);
  ASSERT_EQ(runQuox({"presets", "jan13"}, &err, &out), 0) << err;
  // One line for each preset, its name, a tab and its origin, with the built-in one first.
  EXPECT_EQ(out, "初期設定\tfactory\n店頭用\tuser\n");
  // The preset gives the settings it was stored with: the add-on.
  ASSERT_EQ(runQuox({"barcode", "jan13", "490123456789", "--preset", "店頭用", "-o", p("b.svg")}, &err), 0) << err;
  EXPECT_EQ(slurp(p("b.svg")), slurp(p("a.svg")));
  ASSERT_EQ(runQuox({"barcode", "jan13", "490123456789", "-o", p("c.svg")}, &err), 0) << err;
  // The counterpart of the check above: if --preset were ignored, b.svg would look like this plain
  // run and not like a.svg.
  EXPECT_NE(slurp(p("c.svg")), slurp(p("a.svg")));

  ASSERT_EQ(runQuox({"presets", "jan13", "--delete-preset", "店頭用"}, &err), 0) << err;
  // Asked for as ean13 this time, which has to show the same list as jan13.
  ASSERT_EQ(runQuox({"presets", "ean13"}, &err, &out), 0) << err;
  EXPECT_EQ(out, "初期設定\tfactory\n");
  EXPECT_EQ(runQuox({"barcode", "jan13", "490123456789", "--preset", "店頭用", "-o", p("d.svg")}, &err), 2);
  EXPECT_NE(err.find("no preset named '店頭用'"), std::string::npos) << err;
  EXPECT_EQ(runQuox({"presets", "jan13", "--delete-preset", "店頭用"}, &err), 2);
  EXPECT_NE(err.find("no preset named '店頭用'"), std::string::npos) << err;
}

TEST_F(QuoxPresets, NamesAPresetCouldNotBeChosenByAreRefusedBeforeAnythingIsMade) {
  setUpFolder();
  std::string err;
  // This preset is what the last case collides with.
  ASSERT_EQ(runQuox({"barcode", "jan13", "490123456789", "--save-preset", "店頭用", "-o", p("a.svg")}, &err), 0) << err;
  const std::string stored = slurp(presetFile());
  // Exit 2 goes with names that can be refused by themselves, exit 1 with the one that is refused
  // because of what the file holds. The name of 256 letters is one byte past the limit.
  const struct {
    std::string name;
    int exit;
    const char* says;
  } cases[] = {
      {"", 2, "--save-preset needs a name"},
      {"two\tparts", 2, "one line of text"},
      {"line\nbreak", 2, "one line of text"},
      {std::string(256, 'x'), 2, "at most 255 bytes (this one has 256)"},
      {"初期設定", 2, "is an item of the kind's panel menu"},
      {"プリセットを編集...", 2, "is an item of the kind's panel menu"},
      {"店頭用", 1, "has a preset named '店頭用' already"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Removed before each run, so that the check below speaks of this run and not of an earlier
    // one.
    fs::remove(p("b.svg"));
    EXPECT_EQ(runQuox({"barcode", "jan13", "490123456789", "--save-preset", c.name, "-o", p("b.svg")}, &err), c.exit);
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(p("b.svg")));
    EXPECT_EQ(slurp(presetFile()), stored);
  }
}

// A preset file that cannot be used: `--last` says so and keeps nothing, `--preset`
// and `--save-preset` are refused, each naming the file and the reason; the file stays
// as it was.
TEST_F(QuoxPresets, APresetFileThatCannotBeUsedIsNamedWithItsReason) {
  setUpFolder();
  const std::string header = std::string(kSignature) + "\t" + kJanFile + "\r";
  // The binary case also lacks the signature, yet the NUL byte is the reason expected. Bytes are
  // counted from one: eight come before the first NUL, so it is byte 9.
  const struct {
    const char* what;
    std::string bytes;
    size_t size;  // grown to this size with zero bytes when not 0
    const char* reason;
  } cases[] = {
      {"garbage", "hello world\n", 0, "does not begin with the preset file's signature"},
      {"a header alone", header, 0, "holds no block"},
      {"a binary file", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), 0, "holds a NUL byte at byte 9"},
      {"a file over 64 MiB", header, (size_t(64) << 20) + 1, "is larger than 64 MiB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    spit(presetFile(), c.bytes);
    // Grows the file to 67,108,865 bytes, one past 64 MiB. The added bytes are NUL, but the size
    // has to be the reason given.
    if (c.size) fs::resize_file(presetFile(), c.size);
    const std::string named = "the preset file " + presetFile() + " ";
    std::string err;
    // With --last the barcode is still made and the exit code is 0; only the keeping of settings
    // is given up, with a notice.
    EXPECT_EQ(runQuox({"barcode", "jan13", "490123456789", "--last", "-o", p("a.svg")}, &err), 0) << err;
    EXPECT_NE(err.find("notice: " + named), std::string::npos) << err;
    EXPECT_NE(err.find(c.reason), std::string::npos) << err;
    EXPECT_NE(err.find("neither read nor kept"), std::string::npos) << err;
    EXPECT_EQ(runQuox({"barcode", "jan13", "490123456789", "--preset", "店頭用", "-o", p("b.svg")}, &err), 1);
    // A file that cannot be read must not be reported as a name that is not in it.
    EXPECT_EQ(err.find("no preset named"), std::string::npos) << err;
    EXPECT_NE(err.find(named), std::string::npos) << err;
    EXPECT_NE(err.find(c.reason), std::string::npos) << err;
    EXPECT_EQ(runQuox({"barcode", "jan13", "490123456789", "--save-preset", "new", "-o", p("b.svg")}, &err), 1);
    EXPECT_NE(err.find(named), std::string::npos) << err;
    EXPECT_EQ(runQuox({"presets", "jan13"}, &err), 1);
    EXPECT_NE(err.find(named), std::string::npos) << err;
    EXPECT_NE(err.find(c.reason), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(p("b.svg")));
    // The grown file is compared by its size alone, the small ones byte for byte as well.
    EXPECT_EQ(fs::file_size(presetFile()), c.size ? c.size : c.bytes.size());
    if (!c.size) EXPECT_EQ(slurp(presetFile()), c.bytes);
  }
}

TEST_F(QuoxPresets, AFullDiskIsToldAndTheFileKeptWhole) {
  setUpFolder();
  const std::string stored = slurp(presetFile());
  ASSERT_GT(stored.size(), 1000u);  // the file cannot be written again under the limit below
  const std::vector<std::string> lines[] = {
      {"barcode", "jan13", "490123456789", "--addon", "34", "--last", "-o", "-", "--format", "svg"},
      {"barcode", "jan13", "490123456789", "--save-preset", "new", "-o", "-", "--format", "svg"},
      {"presets", "jan13", "--delete-preset", "new"},
  };
  // The last line deletes the preset the second line stores, were it stored.
  for (const auto& line : lines) {
    // The fourth word differs in each line: "--addon", "--save-preset" and "new".
    SCOPED_TRACE(line[3]);
    const std::string errFile = p("err.txt");
    // The limit of 1000 bytes is less than the preset file needs but leaves room for a short
    // message. The error text leaves the callback through a file, which is read back once the
    // limited run is over.
    const int code = quox::testing_support::runWithFileSizeLimit(1000, [&] {
      std::string err;
      const int exit = runQuox(line, &err);
      std::ofstream(errFile) << err;
      return exit;
    });
    const std::string err = slurp(errFile);
    // The deletion ends with 2, the code for an unknown name, because the store before it failed
    // and "new" was never kept.
    EXPECT_EQ(code, line[0] == "presets" ? 2 : 1) << err;
    if (line[0] == "barcode") EXPECT_NE(err.find(presetFile() + ": cannot be written: File too large"), std::string::npos) << err;
    EXPECT_EQ(slurp(presetFile()), stored);
  }
  // The folder holds 29 names after a first run, so one leftover from a failed write would make it
  // 30.
  EXPECT_EQ(quox::testing_support::folderNames(settings().string()).size(), 29u) << "no temporary file is left";
}

TEST_F(QuoxPresets, AWholeNumberKeyLeftEmptyIsNamedAndTheDataNotBlamed) {
  setUpFolder();
  const std::string file = presetFile("QUOX5_PST_CODE39.txt");
  std::string bytes = slurp(file);
  // The key is searched for from this block on, as blocks before it can hold the same key.
  const size_t last = bytes.find("$\tLast Setting\r");
  ASSERT_NE(last, std::string::npos);
  const size_t key = bytes.find("\rF\t", last);
  ASSERT_NE(key, std::string::npos);
  // The match is three bytes long, so key + 3 is where the value starts. A line "F" TAB "12" would
  // become "F" TAB, with its carriage return kept.
  bytes.erase(key + 3, bytes.find('\r', key + 3) - (key + 3));  // "F" TAB, and nothing
  spit(file, bytes);
  std::string err;
  EXPECT_EQ(runQuox({"barcode", "code39", "HELLO", "--last", "-o", p("a.svg")}, &err), 1);
  EXPECT_NE(err.find("the block \"Last Setting\" of the preset file " + file + " is damaged"), std::string::npos) << err;
  EXPECT_NE(err.find("F ''"), std::string::npos) << err;
  // The fault lies in the stored settings, so the message must not send the user to look at HELLO.
  EXPECT_EQ(err.find("data is refused"), std::string::npos) << err;
  EXPECT_EQ(slurp(file), bytes);
  // Empty texts are no fault: a preset stored without an add-on keeps an empty one.
  ASSERT_EQ(runQuox({"barcode", "jan13", "490123456789", "--last", "-o", p("b.svg")}, &err), 0) << err;
  EXPECT_TRUE(err.empty()) << err;
}

TEST_F(QuoxPresets, PresetsPastTheMenusListAreNamedNotLost) {
  setUpFolder();
  std::string bytes = slurp(presetFile());
  const std::string block = blockNamed(bytes, "Default Setting");
  const size_t nameEnd = block.find('\r');
  // Each added block is a new name followed by the copied block from its first carriage return on.
  // 1025 presets are three more than the 1,022 the list takes.
  for (int i = 1; i <= 1025; ++i) bytes += "$\tp" + std::to_string(i) + block.substr(nameEnd);
  spit(presetFile(), bytes);
  std::string err, out;
  ASSERT_EQ(runQuox({"presets", "jan13"}, &err, &out), 0) << err;
  // The built-in preset and 1,022 stored ones make 1023 lines, so p1022 is the last one shown.
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1023);
  EXPECT_NE(out.find("p1022\tuser\n"), std::string::npos);
  EXPECT_EQ(out.find("p1023"), std::string::npos);
  EXPECT_NE(err.find("3 more presets in " + presetFile() + " past the 1,022"), std::string::npos) << err;
  EXPECT_EQ(runQuox({"barcode", "jan13", "490123456789", "--preset", "p1022", "-o", p("a.svg")}, &err), 0) << err;
  // The preset is in the file but past the list, so the exit code is 1 and its position is told,
  // unlike the 2 for a name that is not stored.
  EXPECT_EQ(runQuox({"barcode", "jan13", "490123456789", "--preset", "p1024", "-o", p("b.svg")}, &err), 1);
  EXPECT_NE(err.find("'p1024' is preset 1024 of " + presetFile() + ", past the 1,022"), std::string::npos) << err;
  EXPECT_EQ(runQuox({"barcode", "jan13", "490123456789", "--save-preset", "new", "-o", p("b.svg")}, &err), 1);
  EXPECT_NE(err.find("holds 1025 presets"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(p("b.svg")));
  // Only the "Last Setting" block may have changed its length. Taking its old size off and adding
  // its new one shows that the other blocks still take up as many bytes as before.
  EXPECT_EQ(slurp(presetFile()).size(), bytes.size() - blockNamed(bytes, "Last Setting").size() +
                                            blockNamed(slurp(presetFile()), "Last Setting").size());
}

TEST_F(QuoxPresets, APresetFileThatIsALinkIsReplacedNotWrittenThrough) {
  setUpFolder();
  fs::create_directories(dir_ / "elsewhere");
  fs::rename(presetFile(), p("elsewhere/jan.txt"));
  const std::string target = slurp(p("elsewhere/jan.txt"));
  // The link takes the place of the real file, which now lies outside the settings folder.
  fs::create_symlink(p("elsewhere/jan.txt"), presetFile());
  std::string err;
  ASSERT_EQ(runQuox({"barcode", "jan13", "490123456789", "--addon", "34", "--last", "-o", p("a.svg")}, &err), 0) << err;
  EXPECT_FALSE(fs::is_symlink(presetFile()));
  // The add-on is kept under the key c, so this shows that the run did store its settings, in the
  // new file.
  EXPECT_NE(blockNamed(slurp(presetFile()), "Last Setting").find("\rc\t34\r"), std::string::npos);
  EXPECT_EQ(slurp(p("elsewhere/jan.txt")), target);
}

// A home or settings folder that cannot be written: a plain run keeps nothing and makes
// its file as ever; a run that must store names the folder and the reason.
TEST_F(QuoxPresets, AReadOnlyHomeOrSettingsFolderStopsOnlyWhatMustStore) {
  std::string err;
  // Drawn while everything can be written, as the pattern for the runs under a lock.
  ASSERT_EQ(runQuox({"barcode", "jan13", "490123456789", "-o", p("plain.svg")}, &err), 0) << err;
  const std::string plain = slurp(p("plain.svg"));
  for (const bool settingsFolderMade : {false, true}) {
    SCOPED_TRACE(settingsFolderMade ? "the settings folder read-only" : "the home read-only");
    // Clears what the run above or the first pass made, so that the first pass starts with no
    // settings folder and the second with a fresh one.
    fs::remove_all(settings());
    if (settingsFolderMade) setUpFolder();
    const std::string locked = settingsFolderMade ? settings().string() : p("home");
    // Lies beside the home folder, not in it, so that it is outside the locked folder in both
    // passes.
    const std::string errFile = p("err.txt");
    const std::vector<std::string> lines[] = {
        {"barcode", "jan13", "490123456789", "-o", p("a.svg")},
        {"barcode", "jan13", "490123456789", "--last", "-o", p("b.svg")},
        {"barcode", "jan13", "490123456789", "--save-preset", "new", "-o", p("c.svg")},
    };
    std::vector<int> codes;
    std::vector<std::string> errs;
    for (const auto& line : lines) {
      // The last word of each line is its output file; a drawing from the first pass must not
      // stand in for one from the second.
      fs::remove(p(fs::path(line.back()).filename()));
      const int code = quox::testing_support::runWithoutWriteAccess(dir_.string(), locked, [&] {
        std::string text;
        const int exit = runQuox(line, &text);
        std::ofstream(errFile) << text;
        return exit;
      }, {fs::path(QUOX_TEST_DATA).parent_path().parent_path().string(), fs::read_symlink("/proc/self/exe").parent_path().string()});
      // This code says that the run could not be tried at all, so the test is skipped and not
      // failed.
      if (code == quox::testing_support::kNeedsUnreachable)
        GTEST_SKIP() << "the unprivileged account cannot read the checkout or the build";
      codes.push_back(code);
      errs.push_back(slurp(errFile));
    }
    const std::string folder = "the settings folder " + settings().string();
    EXPECT_EQ(codes[0], 0) << errs[0];
    EXPECT_EQ(slurp(p("a.svg")), plain);
    // The codes stand in the order of the lines above: a plain run, --last, --save-preset. Only
    // the last has to store something to succeed.
    EXPECT_EQ(codes[1], 0) << errs[1];
    EXPECT_NE(errs[1].find("notice: " + folder), std::string::npos) << errs[1];
    EXPECT_NE(errs[1].find("Permission denied"), std::string::npos) << errs[1];
    EXPECT_EQ(codes[2], 1) << errs[2];
    EXPECT_NE(errs[2].find("the preset 'new' cannot be stored: " + folder), std::string::npos) << errs[2];
    EXPECT_NE(errs[2].find("Permission denied"), std::string::npos) << errs[2];
    EXPECT_FALSE(fs::exists(p("c.svg")));
  }
}

TEST_F(QuoxPresets, AHugePreferencesFileIsReadInPartNamedAndLeftAsItIs) {
  const fs::path prefs = dir_ / "home/.config/quox/preferences.txt";
  fs::create_directories(prefs.parent_path());
  spit(prefs.string(), "# quox host preferences 1\n");
  fs::resize_file(prefs, size_t(1) << 30);  // a sparse gigabyte
  spit(p("script.txt"), "new\nmenu JAN13 (EAN13), アドオン\necho made\n");
  std::string err, out;
  ASSERT_EQ(runQuox({"run", p("script.txt")}, &err, &out), 0) << err;
  EXPECT_EQ(out, "made\n");
  EXPECT_NE(err.find("notice: the preferences file " + prefs.string() + " is larger than 16 MiB"), std::string::npos)
      << err;
  EXPECT_NE(err.find("the rest was not"), std::string::npos) << err;
  // The size is unchanged, so the part that was read has not been written back over the whole.
  EXPECT_EQ(fs::file_size(prefs), size_t(1) << 30);
  ASSERT_EQ(runQuox({"barcode", "jan13", "490123456789", "-o", p("a.svg")}, &err), 0) << err;
  EXPECT_NE(err.find("notice: the preferences file " + prefs.string()), std::string::npos) << err;
}

}  // namespace
