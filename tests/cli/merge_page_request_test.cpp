// A run made on a data-merge page as a person makes it (`quox run` with a script of
// clicks) and the same run asked of `quox merge` give the same document, byte for
// byte: the page's run button and the command's options fill the same request, which
// one run of the engine carries out. The page's record range, separator and encoding
// (Shift held while choosing the file) reach the run.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/merge_run_fixture.h"
#include "tests/cli/run_quox.h"

namespace {

namespace fs = std::filesystem;
using quox::cli_testing::runQuox;

struct PageCommandCase {
  const char* name;
  const char* templ;  // an example
  const char* data;   // an example, or null
  std::string page;   // the script after the template is opened (its data file is DATA)
  std::vector<std::string> options;
  size_t artboards;
  std::vector<std::string> present, absent;  // texts of the merged document
};

// The record-layout page on its menu command, a 2 x 2 arrangement of the template's own size.
const std::string kLayoutPage =
    "menu レコード順次取り込み配列\nselect all\nclick getBoundsBtn\ntype hrzCount 2\ntype vrtCount 2\n";
const std::string kSerialPage =
    "menu 連番／複製オブジェクト配列\nselect all\nclick getBoundsBtn\ntype hrzCount 2\ntype vrtCount 2\n";
const std::vector<std::string> kTwoByTwo{"--columns", "2", "--rows", "2", "--keep-tags"};

std::vector<std::string> with(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const PageCommandCase kPageCommandCases[] = {
    {"record layout on added artboards", "merge_template.svg", "records.tsv",
     kLayoutPage + "type maxPageCount 1\nanswer-path DATA\nclick selectFileBtn\nclick addingPagesBtn\nclick okBtn\n",
     with({"--artboards"}, kTwoByTwo), 3, {"山田 太郎", "加藤 愛", "山本 葵"}, {}},
    {"record layout, one page of records 3 to 5, Shift_JIS with commas", "merge_template.svg", "records_sjis.csv",
     kLayoutPage + "choose separatorKind #2\nhold shift\nanswer-path DATA\nclick selectFileBtn\nhold none\n"
                   "type pageNum 3\nclick stopRecNum_f\ntype stopRecNum 5\nclick onePageBtn\n",
     with({"--separator", "comma", "--encoding", "shift_jis", "--start", "3", "--stop", "5"}, kTwoByTwo), 1,
     {"鈴木 一郎", "高橋 美咲", "田中 健"}, {"佐藤 花子", "伊藤 さくら"}},
    {"record layout, one record from record 4", "merge_template.svg", "records.tsv",
     kLayoutPage + "answer-path DATA\nclick selectFileBtn\ntype pageNum 4\nclick oneRecordBtn\n",
     with({"--start", "4", "--one-record"}, kTwoByTwo), 1, {"高橋 美咲"}, {"田中 健"}},
    {"serial numbers on one page", "serial_template.svg", nullptr,
     kSerialPage + "type totalCount 4\ntype maxPageCount 1\nclick onePageBtn\n",
     with({"--serial", "--count", "4"}, kTwoByTwo), 1, {}, {}},
    {"serial numbers on added artboards", "serial_template.svg", nullptr,
     kSerialPage + "type totalCount 8\ntype maxPageCount 1\nclick addingPagesBtn\nclick okBtn\n",
     with({"--serial", "--count", "8", "--artboards"}, kTwoByTwo), 2, {}, {}},
    {"duplicates", "serial_template.svg", nullptr, kSerialPage + "choose modeSW #1\nclick onePageBtn\n",
     {"--duplicate", "--columns", "2", "--rows", "2"}, 1, {}, {}},
    {"scattered records", "scattered_template.svg", "records.tsv",
     "menu レコードちらし取り込み\nselect all\nanswer-path DATA\nclick selectFileBtn\nclick importPageBtn\n",
     {"--scattered"}, 1, {"山田 太郎"}, {}},
    {"free import of record 3, field 2", "free_template.svg", "records.tsv",
     "menu 任意取り込み\nanswer-path DATA\nclick selectFileBtn\ntype pageNum 3\nselect name\n"
     "double-click-row table 1\n",
     {"--free", "3:2", "--object", "name"}, 1, {"東京デザイン"}, {}},
};

class QuoxPageAndCommand : public quox::cli_testing::MergeRunTest,
                           public ::testing::WithParamInterface<PageCommandCase> {
 protected:
  // Each run starts from the pages' factory settings.
  void forgetSettings() {
    fs::remove_all(dir_ / "QUOX6 User Settings");
    fs::remove_all(dir_ / "config");
  }
};

TEST_P(QuoxPageAndCommand, ThePagesRunAndTheCommandsMakeTheSameDocument) {
  const PageCommandCase& c = GetParam();
  const std::string templ = example(c.templ);
  const std::string data = c.data ? example(c.data) : "";
  std::string script = "open " + templ + "\n" + c.page + "save " + (dir_ / "page.svg").string() + "\n";
  for (size_t at; (at = script.find("DATA")) != std::string::npos;) script.replace(at, 4, data);
  std::string err;
  forgetSettings();
  ASSERT_EQ(runQuox({"run", write("script.txt", script)}, &err), 0) << err;
  std::vector<std::string> args{"merge", templ};
  if (c.data) args.insert(args.end(), {"--data", data});
  args.insert(args.end(), c.options.begin(), c.options.end());
  args.insert(args.end(), {"-o", (dir_ / "command.svg").string()});
  forgetSettings();
  ASSERT_EQ(runQuox(args, &err), 0) << err;

  const std::string page = bytes((dir_ / "page.svg").string());
  EXPECT_TRUE(page == bytes((dir_ / "command.svg").string()));
  EXPECT_FALSE(page == bytes(templ));
  EXPECT_EQ(open((dir_ / "page.svg").string())->artboards.size(), c.artboards);
  for (const std::string& t : c.present) EXPECT_NE(page.find(t), std::string::npos) << t;
  for (const std::string& t : c.absent) EXPECT_EQ(page.find(t), std::string::npos) << t;
}

INSTANTIATE_TEST_SUITE_P(Runs, QuoxPageAndCommand, ::testing::ValuesIn(kPageCommandCases),
                         [](const ::testing::TestParamInfo<PageCommandCase>& info) {
                           std::string n;
                           for (const char* p = info.param.name; *p; ++p)
                             n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return n;
                         });

// --encoding as the record-layout page takes it: the file chosen with Shift held for
// Shift_JIS, the question whether bytes that read both ways are UTF-8 answered by the
// option; a file that does not read in the encoding given is refused, naming the one
// it reads in.
struct EncodingCase {
  const char* data;  // a file of tests/data/merge
  const char* encoding;
  int code;
  const char* text;  // in the merged document, or in the refusal
};

const EncodingCase kEncodingCases[] = {
    {"utf8_as_sjis_pairs.txt", "auto", 0, "ぁぁ"},
    {"utf8_as_sjis_pairs.txt", "utf-8", 0, "ぁぁ"},
    {"utf8_as_sjis_pairs.txt", "shift_jis", 0, "縺√＝"},
    {"sjis.tsv", "shift_jis", 0, "あいう"},
    {"sjis.tsv", "utf-8", 2, "does not read as utf-8 (it reads as shift_jis): give --encoding shift_jis or auto"},
};

class QuoxPageEncoding : public quox::cli_testing::MergeRunTest {};

TEST_F(QuoxPageEncoding, TheEncodingGivenIsTheOneThePageReadsIn) {
  const std::string templ = fixture("merge/label_template.svg");
  for (const EncodingCase& c : kEncodingCases) {
    SCOPED_TRACE(std::string(c.data) + " " + c.encoding);
    const std::string out = (dir_ / "out.svg").string();
    fs::remove(out);
    std::string err;
    EXPECT_EQ(runQuox({"merge", templ, "--data", fixture(std::string("merge/") + c.data), "--encoding", c.encoding,
                       "--one-record", "--skip-bad", "-o", out},
                      &err),
              c.code)
        << err;
    if (c.code == 0) EXPECT_NE(bytes(out).find(c.text), std::string::npos);
    else EXPECT_NE(err.find(c.text), std::string::npos) << err;
    EXPECT_EQ(fs::exists(out), c.code == 0);
  }
}

}  // namespace
