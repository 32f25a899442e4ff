// The record-layout page's runs played as a person plays them (`quox run`): a batch
// run again into the same folder, skewers over data files that end in a line end,
// and the alerts every run ends with, read from what the host showed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/merge_run_fixture.h"
#include "tests/cli/run_quox.h"

namespace {

namespace fs = std::filesystem;
using quox::cli_testing::runQuox;

class QuoxMergePage : public quox::cli_testing::MergeRunTest {
 protected:
  // Each script starts from the page's factory settings (a run keeps its last ones).
  void forgetSettings() {
    fs::remove_all(dir_ / "QUOX6 User Settings");
    fs::remove_all(dir_ / "config");
  }
  static fs::path examples() { return fs::path(QUOX_TEST_DATA).parent_path().parent_path() / "examples"; }
  // The example records without their final line end, then `ending`.
  static std::string records(const std::string& ending) {
    std::string text = bytes(examples() / "records.tsv");
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text + ending;
  }
  // Plays a script; what the host showed (alerts and their answers) in `shown`.
  int play(const std::string& script, std::string* shown = nullptr, const std::vector<std::string>& options = {}) {
    forgetSettings();
    std::vector<std::string> args{"run", write("script.txt", script)};
    args.insert(args.end(), options.begin(), options.end());
    std::string err;
    const int code = runQuox(args, &err);
    if (shown) *shown = err;
    return code;
  }
  // The record-layout page opened on `templ` with `data`, a 2 x 2 arrangement of the
  // template's own cell size and `pages` artboards at most.
  static std::string pageSetup(const std::string& templ, const std::string& data, int pages, bool skewers = false) {
    return "open " + templ + "\nmenu レコード順次取り込み配列\nselect all\nclick getBoundsBtn\n"
           "type hrzCount 2\ntype vrtCount 2\n" + (skewers ? "click skewers_f\n" : "") +
           "type maxPageCount " + std::to_string(pages) + "\nanswer-path " + data + "\nclick selectFileBtn\n";
  }
  // The names (field 1 of the example records, two words) on artboard n, in reading order.
  static std::vector<std::string> namesOn(const quox::host::Document& d, size_t n) {
    std::vector<std::string> names;
    for (const std::string& t : textsOn(d, n))
      if (t.find(' ') != std::string::npos) names.push_back(t);
    return names;
  }
  std::vector<std::string> filesIn(const fs::path& folder, const std::string& ext) {
    std::vector<std::string> names = MergeRunTest::filesIn(folder);
    names.erase(std::remove_if(names.begin(), names.end(),
                               [&](const std::string& n) { return fs::path(n).extension() != ext; }),
                names.end());
    return names;
  }
};

TEST_F(QuoxMergePage, ABatchRunAgainAfterACorrectionReplacesItsFilesOnceTheWarningIsAccepted) {
  const std::string templ = example("merge_template.svg", "card.svg");
  const std::string templBytes = bytes(templ);
  std::string corrected = records("\n");
  corrected.replace(0, corrected.find('\t'), "山田 次郎");
  const std::string script = "click savePagesBtn\nclick okBtn\nexpect-alert 処理を完了しました\n";
  std::string shown;
  ASSERT_EQ(play(pageSetup(templ, write("first.tsv", records("\n")), 1) + script, &shown), 0) << shown;
  ASSERT_EQ(filesIn(dir_, ".svg"), (std::vector<std::string>{"1_card.svg", "2_card.svg", "3_card.svg", "card.svg"}));
  EXPECT_EQ(namesOn(*open((dir_ / "1_card.svg").string()), 0)[0], "山田 太郎");
  const std::string second = bytes(dir_ / "2_card.svg");
  quox::host::closeAllDocuments();
  ASSERT_EQ(play(pageSetup(templ, write("corrected.tsv", corrected), 1) + script, &shown), 0) << shown;
  EXPECT_EQ(shown.find("エラー"), std::string::npos) << shown;
  EXPECT_EQ(namesOn(*open((dir_ / "1_card.svg").string()), 0)[0], "山田 次郎");
  EXPECT_EQ(bytes(dir_ / "2_card.svg"), second);
  // Replaced in place, no temporary file left; the template untouched.
  EXPECT_EQ(filesIn(dir_, ".svg").size(), 4u);
  EXPECT_EQ(bytes(templ), templBytes);
  // Declining the warning writes nothing.
  quox::host::closeAllDocuments();
  fs::remove(dir_ / "3_card.svg");
  ASSERT_EQ(play(pageSetup(templ, write("third.tsv", records("")), 1) + "answer cancel\nclick savePagesBtn\nclick okBtn\n",
                 &shown),
            0)
      << shown;
  EXPECT_FALSE(fs::exists(dir_ / "3_card.svg"));
}

TEST_F(QuoxMergePage, ADataFileEndingInALineEndMakesNoRecordOfItsEnd) {
  const std::string templ = example("merge_template.svg");
  std::vector<std::string> names;
  for (size_t at = 0, end; (end = records("").find('\t', at)) != std::string::npos;) {
    names.push_back(records("").substr(at, end - at));
    at = records("").find('\n', end);
    if (at == std::string::npos) break;
    ++at;
  }
  ASSERT_EQ(names.size(), 12u);
  for (const char* ending : {"", "\n", "\r\n", "\r"}) {
    SCOPED_TRACE(::testing::PrintToString(std::string(ending)));
    const std::string data = write("records.tsv", records(ending));
    // Skewers on added artboards: three pages for twelve records, one artboard a page.
    const fs::path out = dir_ / "skewers.svg";
    std::string shown;
    ASSERT_EQ(play(pageSetup(templ, data, 1, true) + "click addingPagesBtn\nclick okBtn\nexpect-alert 処理を完了しました\n"
                   "save " + out.string() + "\n",
                   &shown),
              0)
        << shown;
    quox::host::Document* d = open(out.string());
    ASSERT_EQ(d->artboards.size(), 3u);
    // Stacked, the pages keep the records in order: page n holds records n+1, n+4, ...
    for (size_t n = 0; n < 3; ++n)
      EXPECT_EQ(namesOn(*d, n), (std::vector<std::string>{names[n], names[n + 3], names[n + 6], names[n + 9]})) << n;
    // The batch dialog counts twelve records and the batch writes three files.
    quox::host::closeAllDocuments();
    for (const auto& f : filesIn(dir_, ".svg"))
      if (f != "merge_template.svg") fs::remove(dir_ / f);
    ASSERT_EQ(play(pageSetup(templ, data, 1) + "click savePagesBtn\nexpect-value endRecNum 12\nclick okBtn\n"
                   "expect-alert 処理を完了しました\n",
                   &shown),
              0)
        << shown;
    EXPECT_EQ(filesIn(dir_, ".svg"),
              (std::vector<std::string>{"1_merge_template.svg", "2_merge_template.svg", "3_merge_template.svg",
                                        "merge_template.svg"}));
  }
}

}  // namespace

namespace {

TEST_F(QuoxMergePage, ARunRefusedByTheMergeSaysWhyAndNamesTheFile) {
  const std::string templ = example("merge_template.svg", "card.svg");
  const std::string templBytes = bytes(templ);
  // Files named after field 1 alone: the first would be written over the template.
  std::string data = records("\n");
  data.replace(0, data.find('\t'), "card");
  std::string shown;
  EXPECT_EQ(play(pageSetup(templ, write("names.tsv", data), 1) +
                     "click savePagesBtn\nchoose whichSaveName #1\nchoose wayToNum2 #1\nclick okBtn\n"
                     "expect-alert 出力ファイル名がひな型ファイルまたはデータファイルと同じになるため\n"
                     "expect-alert " + templ + "\n",
                 &shown),
            0)
      << shown;
  EXPECT_EQ(bytes(templ), templBytes);
}

}  // namespace

namespace {

TEST_F(QuoxMergePage, ASerialRunThatFailsIsTakenBackWholeAndSaysWhy) {
  // A barcode that lost its location object cannot be filled: the run fails at its
  // first copy, after the ticket's text was copied.
  std::string svg = bytes((examples() / "serial_template.svg").string());
  const size_t loc = svg.find(R"(value="Loc")");
  ASSERT_NE(loc, std::string::npos);
  svg.replace(loc, 11, R"(value="")");
  const std::string templ = write("broken.svg", svg);
  const std::string open = "open " + templ + "\nmenu 連番／複製オブジェクト配列\nselect all\n";
  ASSERT_EQ(play(open + "save " + (dir_ / "before.svg").string() + "\n"), 0);
  for (const char* button : {"onePageBtn", "addingPagesBtn"}) {
    SCOPED_TRACE(button);
    std::string shown;
    EXPECT_EQ(play(open + "click getBoundsBtn\ntype hrzCount 1\ntype vrtCount 2\ntype totalCount 4\n"
                          "type maxPageCount 2\nclick " + button + "\n" +
                       (std::string(button) == "addingPagesBtn" ? "click okBtn\n" : "") +
                       "expect-alert この場合はグループ内のオブジェクトの一部だけを対象にすることはできません。\n"
                       "save " + (dir_ / "after.svg").string() + "\n",
                   &shown),
              0)
        << shown;
    EXPECT_TRUE(bytes(dir_ / "after.svg") == bytes(dir_ / "before.svg"));
  }
}

}  // namespace

namespace {

TEST_F(QuoxMergePage, ExportingThePagesShowsTheWritingInTheProgressBar) {
  const std::string templ = example("merge_template.svg");
  std::string shown;
  ASSERT_EQ(play(pageSetup(templ, example("records.tsv"), 3) + "click addingPagesBtn\nclick okBtn\n"
                 "expect-alert 処理を完了しました\nexport " + (dir_ / "labels.pdf").string() + "\n",
                 &shown),
            0)
      << shown;
  // After the run's own count, the writing of each of the three pages.
  const size_t run = shown.find("[progress] 処理中... ［組版QUOX6］ 12/12");
  const size_t written = shown.find("[progress] 書き出し中... 3/3");
  ASSERT_NE(run, std::string::npos) << shown;
  ASSERT_NE(written, std::string::npos) << shown;
  EXPECT_LT(run, written);
}

}  // namespace

namespace {

// Shift and Option held through a run ask at each artboard whether to stop.
TEST_F(QuoxMergePage, ShiftOptionHeldAsksAtEachArtboardAndYesStopsTheRun) {
  const std::string templ = example("merge_template.svg", "card.svg");
  const std::string data = example("records.tsv");
  const std::string out = (dir_ / "pages.svg").string();
  struct Case {
    const char* answers;
    const char* last;   // the last alert
    size_t artboards;   // in the document after the run
  } adding[] = {
      // Three pages: the question comes at the second and the third artboard.
      {"answer no\nanswer no\n", "処理を完了しました", 3},
      {"answer no\nanswer yes\n", "処理を中止しました", 1},
  };
  for (const Case& c : adding) {
    SCOPED_TRACE(c.answers);
    std::string shown;
    ASSERT_EQ(play(pageSetup(templ, data, 3) + c.answers + "hold shift+option\nclick addingPagesBtn\nclick okBtn\n"
                   "hold none\nexpect-alert " + c.last + "\nsave " + out + "\n",
                   &shown),
              0)
        << shown;
    size_t asked = 0;
    for (size_t at = 0; (at = shown.find("処理を中止しますか？", at)) != std::string::npos; ++at) ++asked;
    EXPECT_EQ(asked, 2u) << shown;
    EXPECT_EQ(open(out)->artboards.size(), c.artboards);
    quox::host::closeAllDocuments();
  }
  // A batch asks at each file's artboard: the first file is written, the second stopped.
  std::string shown;
  ASSERT_EQ(play(pageSetup(templ, data, 1) + "answer ok\nanswer no\nanswer yes\nhold shift+option\n"
                 "click savePagesBtn\nclick okBtn\nhold none\nexpect-alert 処理を中止しました\n",
                 &shown),
            0)
      << shown;
  EXPECT_TRUE(fs::exists(dir_ / "1_card.svg"));
  EXPECT_FALSE(fs::exists(dir_ / "2_card.svg"));
  EXPECT_FALSE(fs::exists(dir_ / "3_card.svg"));
}

}  // namespace

namespace {

// A batch file that cannot be written (a folder holds its name) asks whether to try
// again, as often as the answers say; No stops the questions for the rest of the
// batch, Cancel leaves the file, and Command held at the dialog's OK asks nothing.
// Whatever the answers, the other files are written, the folder and the template
// are kept, and the end says which files are missing.
TEST_F(QuoxMergePage, AFileThatCannotBeWrittenAsksToTryAgainUnlessCommandWasHeldAtOk) {
  struct Case {
    const char* what;
    std::string answers;
    const char* hold;
    int asked;
  } cases[] = {
      {"yes tries again, cancel gives the file up", "answer yes\nanswer cancel\nanswer cancel\n", "none", 3},
      {"no asks no more in this batch", "answer no\n", "none", 1},
      {"nobody answering is asked three times a file", "", "none", 6},
      {"command held at OK asks nothing", "", "command", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    quox::host::closeAllDocuments();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const std::string templ = example("merge_template.svg", "card.svg");
    const std::string templBytes = bytes(templ);
    for (const char* name : {"2_card.svg", "3_card.svg"}) {
      fs::create_directories(dir_ / name);
      write(std::string(name) + "/kept.txt", "kept");
    }
    std::string shown;
    ASSERT_EQ(play(pageSetup(templ, write("records.tsv", records("\n")), 1) + "answer ok\n" + c.answers +
                   "click savePagesBtn\nhold " + c.hold + "\nclick okBtn\nhold none\n"
                   "expect-alert 出力できなかったファイルがあります。\n",
                   &shown),
              0)
        << shown;
    size_t asked = 0;
    for (size_t at = 0; (at = shown.find("保存処理を再試行しますか？", at)) != std::string::npos; ++at) ++asked;
    EXPECT_EQ(asked, size_t(c.asked)) << shown;
    EXPECT_EQ(namesOn(*open((dir_ / "1_card.svg").string()), 0)[0], "山田 太郎");
    for (const char* name : {"2_card.svg", "3_card.svg"}) {
      EXPECT_NE(shown.find(name), std::string::npos) << shown;
      EXPECT_EQ(bytes((dir_ / name / "kept.txt").string()), "kept");
    }
    EXPECT_EQ(bytes(templ), templBytes);
  }
}

}  // namespace
