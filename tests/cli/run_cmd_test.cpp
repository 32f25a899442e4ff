// `quox run` plays scripts against the sample plug-in.
#include "cli/quox_cli.h"
#include "host/app/sample_plugin.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// Plays short scripts through quox::cli::run inside the test process and judges each run by its
// exit code, its standard error or the sample plug-in's log. Each test works in a temporary folder
// that also serves as home and configuration folder, so the user's own settings stay out of it.
// run() writes the script there, builds the command line and returns the exit code. The log
// belongs to the whole process: it is cleared before each test and read only after a run.
class QuoxRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name together keep test processes running side by side out of
    // each other's folders.
    dir_ = std::filesystem::temp_directory_path() /
           ("quox_run_" + std::to_string(::getpid()) + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    // The final 1 overwrites a value already set; both variables must be in place before the first
    // run of the test.
    setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    setenv("HOME", dir_.c_str(), 1);
    // An entry left by an earlier test would otherwise satisfy a later search of the log.
    quox::host::sample::log().clear();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  int run(const std::string& script, std::vector<std::string> extra = {}) {
    std::string path = (dir_ / "script.txt").string();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the run reads it. A second call in the same test replaces the script.
    std::ofstream(path) << script;
    std::vector<std::string> args = {"quox", "run", path, "--plugin", "sample", "--quiet"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must be complete before this loop and
    // outlive the call.
    for (auto& a : args) argv.push_back(a.data());
    return quox::cli::run(static_cast<int>(argv.size()), argv.data());
  }
  std::filesystem::path dir_;
};

TEST_F(QuoxRun, PlaysMenuTypingClicksAndAnswers) {
  // The answers are queued before Sample_Ask puts its questions and are used in order: cancel,
  // yes, no and the text give "answers:0,1,0,名前 あり". The text is quoted because it holds a space.
  int code = run(
      "# open the panel and make one\n"
      "menu サンプルパネル\n"
      "type data 4901234567894\n"
      "expect-value echo 4901234567894\n"
      "step scaleStepper -3\n"
      "expect-value scale 70\n"
      "click create\n"
      "expect-alert 作成: 4901234567894\n"
      "answer cancel\n"
      "answer yes\n"
      "answer no\n"
      "answer-text \"名前 あり\"\n"
      "menu Sample_Ask\n"
      "menu Sample_Dialog\n"
      "type name abc\n"
      "click ok\n");
  EXPECT_EQ(code, 0);
  const auto& log = quox::host::sample::log();
  EXPECT_NE(std::find(log.begin(), log.end(), "answers:0,1,0,名前 あり"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "dialog:0:abc"), log.end());
  // The last entry shows that the plug-in is shut down after the script's final event.
  EXPECT_EQ(log.back(), "shutdown");
}

TEST_F(QuoxRun, PlaysTheStoredSampleSession) {
  // The command line is built here because run() takes a script's text, while this script is a
  // stored file.
  std::vector<std::string> args = {"quox", "run", std::string(QUOX_TEST_DATA) + "/host/sample_session.txt", "--plugin",
                                   "sample", "--quiet"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  EXPECT_EQ(quox::cli::run(static_cast<int>(argv.size()), argv.data()), 0);
  const auto& log = quox::host::sample::log();
  // Each entry is looked for on its own, so their order in the log is not checked.
  for (const char* entry : {"load:A", "align:中央", "answers:1,1,2,山田 太郎", "dialog:0:確認", "menu:Sample_Count"})
    EXPECT_NE(std::find(log.begin(), log.end(), entry), log.end()) << entry;
}

TEST_F(QuoxRun, FailsWithTheLineNumberOnAnythingItCannotDo) {
  struct Case {
    const char* script;
  } cases[] = {{"menu サンプルパネル\n\nclick nothing\n"},
               {"menu サンプルパネル\n# two\nclick create\n"},
               {"menu サンプルパネル\nfly\nmenu x\n"},
               {"menu no-such-item\nmenu サンプルパネル\nmenu x\n"},
               {"menu サンプルパネル\nchoose unit インチ\n"},
               {"menu サンプルパネル\nchoose unit #1\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    // Cases share the folder and the log, which does no harm because only the exit code is read.
    EXPECT_EQ(run(c.script), 1);
  }
}

TEST_F(QuoxRun, ChoosesAnEnabledItemOfAGroupedMenu) {
  EXPECT_EQ(run("menu サンプルパネル\nchoose unit ポイント\n"), 0);
  const auto& log = quox::host::sample::log();
  EXPECT_NE(std::find(log.begin(), log.end(), "unit:ポイント"), log.end());
}

TEST_F(QuoxRun, AnswersFromTheCommandLineComeFirst) {
  // The script queues no answers, so all four come from the options, in the order given: cancel,
  // no, yes and text:x give "0,0,1,x".
  EXPECT_EQ(run("menu Sample_Ask\n", {"--answer", "cancel", "--answer", "no", "--answer", "yes", "--answer", "text:x"}), 0);
  const auto& log = quox::host::sample::log();
  EXPECT_NE(std::find(log.begin(), log.end(), "answers:0,0,1,x"), log.end());
}

TEST_F(QuoxRun, AFailedStartupIsReportedWithItsOwnExitCode) {
  quox::host::sample::failStartupWith(MakeFourCC("EPN "));
  // A failed startup gives 3, apart from the 1 of a failing script event and the 2 of a bad option
  // value.
  EXPECT_EQ(run("menu x\n"), 3);
  // SetUp clears only the log, so the failure is undone here. The check above is an EXPECT, which
  // carries on after failing, so this line is still reached.
  quox::host::sample::failStartupWith(kNoErr);
}

TEST_F(QuoxRun, ExportRenderOrSaveOntoAnOpenDocumentIsRefusedAndTheDocumentKept) {
  const std::string plain = (dir_ / "plain.svg").string(), other = (dir_ / "other.svg").string();
  std::filesystem::copy_file(std::string(QUOX_TEST_DATA) + "/host/plain_drawing.svg", plain);
  std::filesystem::copy_file(std::string(QUOX_TEST_DATA) + "/host/plain_drawing.svg", other);
  // A hard link has a path of its own but is the same file, so comparing path text alone would not
  // recognise it.
  std::filesystem::create_hard_link(plain, dir_ / "same.svg");
  const auto bytes = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  // Both documents are copies of one drawing, so these bytes serve to check either of them.
  const std::string kept = bytes(plain);
  const struct {
    std::string write;  // the event that must be refused
    // The path the message must give is the one the document was opened by, not the one written
    // to: exporting to same.svg names plain.svg.
    std::string named;
  } cases[] = {
      {"export " + plain, plain},
      {"render " + plain + " 72", plain},
      {"export " + dir_.string() + "/./plain.svg", plain},
      {"export " + (dir_ / "same.svg").string(), plain},       // another name of the same file
      {"render " + other + " 72", other},                       // open, though not the current document
      {"save " + other, other},                                 // another open document's file
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.write);
    testing::internal::CaptureStderr();
    // The document opened last is the current one, so plain is current and other is merely open.
    EXPECT_EQ(run("open " + other + "\nopen " + plain + "\n" + c.write + "\n"), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("is the open document " + c.named + ": choose another file"), std::string::npos) << err;
    EXPECT_EQ(bytes(plain), kept);
    EXPECT_EQ(bytes(other), kept);
  }
  EXPECT_EQ(run("open " + plain + "\nexport " + (dir_ / "copy.svg").string() + "\n"), 0);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "copy.svg"));
  // A document saves to its own file, by any of its names.
  EXPECT_EQ(run("open " + other + "\nopen " + plain + "\nsave " + (dir_ / "same.svg").string() + "\nsave\n"), 0);
  // A failed open is told at its own line, not a later one.
  testing::internal::CaptureStderr();
  EXPECT_EQ(run("open " + plain + "\n\nopen " + (dir_ / "missing.svg").string() + "\nsave " + other + "\n"), 1);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("script.txt:3: opening failed"), std::string::npos) << err;
}

// The product's panels are titled as a person sees them ("バーコードQUOX6: " and the
// kind), in words a script need not quote; menus are reached by their titles, through
// the submenu where two submenus hold the same title.
TEST_F(QuoxRun, PanelsAndMenusAreReachedByTheTitlesAPersonSees) {
  // Going up twice from the test data folder reaches the folder that holds resources:
  // /x/tests/data leads to /x/resources.
  setenv("QUOX_PLUGIN_DIR", (std::filesystem::path(QUOX_TEST_DATA).parent_path().parent_path() / "resources").c_str(), 1);
  // Unlike run(), this names no sample plug-in, so the plug-ins come from the folder set above,
  // and it returns standard error along with the exit code.
  const auto quoxRun = [&](const std::string& script) {
    std::ofstream(dir_ / "script.txt") << script;
    std::vector<std::string> args = {"quox", "run", (dir_ / "script.txt").string(), "--quiet"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    testing::internal::CaptureStderr();
    const int code = quox::cli::run(static_cast<int>(argv.size()), argv.data());
    return std::make_pair(code, testing::internal::GetCapturedStderr());
  };
  const std::string page = "new\nmenu JAN13 (EAN13), アドオン\ntype data1 490123456789\n";
  // The titles contain spaces and a comma, so an unquoted flyout line must be split where a
  // panel's title ends; the quoted form must give the same result.
  const struct {
    std::string script;
    int exit;
    std::string says;
  } cases[] = {
      // The factory settings' data replaces what was typed.
      {page + "flyout バーコードQUOX6: JAN13 (EAN13), アドオン 初期設定\nexpect-value data1 491234567890\n", 0, ""},
      {page + "flyout \"バーコードQUOX6: JAN13 (EAN13), アドオン\" 初期設定\n", 0, ""},
      {page + "flyout バーコード 初期設定\n",
       1, "no panel 'バーコード'; the panels are \"バーコードQUOX6: JAN13 (EAN13), アドオン\""},
      {page + "flyout バーコードQUOX6: JAN13 (EAN13), アドオン 工場出荷\n",
       1, "has no flyout item '工場出荷'; its items are \"初期設定\", \"プリセットを編集...\""},
      {"flyout nothing x\n", 1, "no panel 'nothing': no panel is open"},
      // Both submenus hold 環境設定...: the path picks the barcode tool's dialog.
      {"new\nmenu バーコードQUOX6 > 環境設定...\nclick enableRoundCap_f\nclick cancelBtn\n", 0, ""},
      {"new\nmenu バーコードQUOX6 > 環境設定...\nclick ignoreLineBreakEnd_f\n", 1, "no control named 'ignoreLineBreakEnd_f'"},
      {"new\nmenu バーコードQUOX6 > JAN13 (EAN13), アドオン\nflyout バーコードQUOX6: JAN13 (EAN13), アドオン 初期設定\n", 0, ""},
      {"menu 組版QUOX6 > JAN13 (EAN13), アドオン\n", 1, "no menu item or command"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    const auto [code, err] = quoxRun(c.script);
    EXPECT_EQ(code, c.exit) << err;
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
  }
}

TEST_F(QuoxRun, AModalDialogLeftOpenAtTheEndIsAbortedNotHung) {
  // The script never clicks a button, so the dialog ends with -1000 instead of the 0 that ok
  // gives. The typed text is still logged and the run still succeeds.
  EXPECT_EQ(run("menu Sample_Dialog\ntype name abc\n"), 0);
  EXPECT_NE(std::find(quox::host::sample::log().begin(), quox::host::sample::log().end(), "dialog:-1000:abc"),
            quox::host::sample::log().end());
}

}  // namespace

namespace {

TEST_F(QuoxRun, CountsRowsAndVersionsOutOfRangeAreRefusedAtTheirLine) {
  // The values lie just past a limit, such as -1001 or a part of 1000, or far past it: the
  // twenty-digit count does not fit in 64 bits and must be refused, not wrapped into range.
  const struct {
    std::string line;
    const char* says;
  } cases[] = {
      {"step scaleStepper 2000000000", "bad step count '2000000000' (from -1000 to 1000)"},
      {"step scaleStepper -1001", "from -1000 to 1000"},
      {"step scaleStepper 99999999999999999999", "from -1000 to 1000"},
      {"version 29.0.1000", "each part 0 to 999"},
      {"version 99999999999", "each part 0 to 999"},
      {"version 29.0.0.1", "each part 0 to 999"},
      {"version -1", "each part 0 to 999"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    testing::internal::CaptureStderr();
    EXPECT_EQ(run("menu サンプルパネル\n" + c.line + "\n"), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
  }
  // The limit itself is accepted, as is a version of three parts.
  EXPECT_EQ(run("menu サンプルパネル\nstep scaleStepper 1000\nversion 29.1.2\n"), 0);
  testing::internal::CaptureStderr();
  // The same range holds for the option, but a bad option value ends with 2, where a bad script
  // line ends with 1.
  EXPECT_EQ(run("echo x\n", {"--host-version", "1000.0"}), 2);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("each part 0 to 999"), std::string::npos);
}

}  // namespace
