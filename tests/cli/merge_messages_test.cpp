// What `quox merge` tells of a run, read as a user reads it: labels the page would cut
// refused before any work with what fits, blank lines and skipped barcodes named,
// every `--assign*` form picking the same object, `--fit` never silently dropped, the
// listings of every mode, status codes at the end of their line and the same exit code
// for the same mistake in every subcommand.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/merge_run_fixture.h"
#include "tests/cli/run_quox.h"
#include "tests/support/symbol_reader.h"

namespace {

namespace fs = std::filesystem;
using quox::cli_testing::runQuox;
using quox::cli_testing::runShell;

class QuoxMergeMessages : public quox::cli_testing::MergeRunTest {
 protected:
  // The JAN-13s zxing-cpp reads on a PDF's first page drawn at 150 dpi.
  std::set<std::string> barcodesOnPdf(const fs::path& pdf) {
    // With -singlefile the picture is named exactly page.png, without a page number, which is the
    // name read below. Each call draws over the same picture.
    std::string out;
    EXPECT_EQ(runShell("pdftoppm -r 150 -png -singlefile '" + pdf.string() + "' '" + (dir_ / "page").string() + "'", &out),
              0)
        << out;
    quox::test::GrayImage img;
    EXPECT_TRUE(quox::test::readPng((dir_ / "page.png").string(), img));
    const std::vector<std::string> texts = quox::test::textsOf(quox::test::readSymbols(img), "zxing");
    // A set keeps a number once however many labels carry it, so a caller that compares the size
    // with a count of labels needs data whose barcodes all differ.
    return {texts.begin(), texts.end()};
  }
  // The lines of a command's message.
  static std::vector<std::string> lines(const std::string& text) {
    // A newline at the end adds no empty last line, while text without one keeps its last line:
    // "a\nb\n" and "a\nb" both give two lines. Blank lines in between are kept and counted.
    std::vector<std::string> all;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) all.push_back(line);
    return all;
  }
};

// The example template is a label at the top-left of an A4 artboard: 4 columns run off
// its right edge, which cuts the fourth label, and rows past the sixth leave the page.
TEST_F(QuoxMergeMessages, CellsAcrossTheArtboardsEdgeAreToldWithWhatFits) {
  const std::string templ = example("merge_template.svg"), data = example("records.tsv");
  // With cells of 180 x 124 pt on 595 x 842 pt, 3 columns take 540 pt and 6 rows 744 pt. At 4
  // columns the 12 records fill 3 rows, and the fourth cell of each runs from about 540 to 720,
  // across the edge: 3 cut, 9 whole. In a single column the seventh cell spans about 744 to 868
  // and crosses, while cells 8 to 12 start below the page: 5 outside, so the run is refused.
  struct Case {
    const char *columns, *rows;
    int code;
    std::vector<const char*> says;
    size_t barcodes;  // read on the page
  } cases[] = {
      {"4", "8", 0,
       {"3 of the 12 cells of a page cross the edge of the artboard (595 x 842 pt)",
        "The cells are 180 x 124 pt: 3 columns and 6 rows of them fit on the artboard. Their labels are cut."},
       9},
      {"1", "12", 1,
       {"(!cOa)",
        "5 of the 12 cells of a page lie wholly outside the artboard (595 x 842 pt) and 1 crosses its edge",
        "3 columns and 6 rows of them fit on the artboard. Nothing was made."},
       0},
      {"3", "4", 0, {"12 records placed on 1 page"}, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.columns) + " x " + c.rows);
    const fs::path out = dir_ / "labels.pdf";
    // The cases write to one path. Without this, the PDF of the first case would still be there
    // when the second checks that nothing was made.
    fs::remove(out);
    std::string err;
    EXPECT_EQ(runQuox({"merge", templ, "--data", data, "--columns", c.columns, "--rows", c.rows, "-o", out.string()},
                      &err),
              c.code)
        << err;
    for (const char* s : c.says) EXPECT_NE(err.find(s), std::string::npos) << s << "\n" << err;
    // A refused run has no PDF to draw, so the case ends once the file is known to be absent.
    if (c.code) {
      EXPECT_FALSE(fs::exists(out));
      continue;
    }
    // When all 12 labels fit, the message must not speak of cutting at all; the first case, with 9
    // barcodes, does warn of it.
    if (c.barcodes == 12) EXPECT_EQ(err.find("cut"), std::string::npos) << err;
    EXPECT_EQ(barcodesOnPdf(out).size(), c.barcodes);
  }
}

TEST_F(QuoxMergeMessages, BlankLinesAmongTheRecordsAreNamedAndKeepTheirLabel) {
  const std::string templ = example("merge_template.svg");
  struct Case {
    const char* bytes;
    const char* says;  // null: nothing is said of blank lines
    const char* placed;
  } cases[] = {
      {"A\tB\t4901234000018\n\nC\tD\t4901234000025\r\n\r\nE\tF\t4901234000032\n\n\n",
       "lines 2 and 4 of DATA are blank: a line is a record, so each makes a label whose fields are all empty",
       "5 records placed"},
      {"A\tB\t4901234000018\r\rC\tD\t4901234000025", "line 2 of DATA is blank: a line is a record, so it makes a label",
       "3 records placed"},
      {"A\tB\t4901234000018\nC\tD\t4901234000025\n\n", nullptr, "2 records placed"},
  };
  for (const Case& c : cases) {
    // PrintToString writes tabs and line ends as escapes, so the trace of a failure shows which
    // line endings the case uses.
    SCOPED_TRACE(::testing::PrintToString(std::string(c.bytes)));
    const std::string data = write("blank.tsv", c.bytes);
    std::string err;
    EXPECT_EQ(runQuox({"merge", templ, "--data", data, "--columns", "2", "--rows", "3", "-o", (dir_ / "b.pdf").string()},
                      &err),
              0)
        << err;
    EXPECT_NE(err.find(c.placed), std::string::npos) << err;
    if (!c.says) {
      EXPECT_EQ(err.find("blank"), std::string::npos) << err;
      continue;
    }
    std::string says = c.says;
    // DATA stands for the path, which is known only once the file is written. A text in says must
    // contain it: without it find() gives npos and replace() throws.
    says.replace(says.find("DATA"), 4, data);
    EXPECT_NE(err.find("quox merge: " + says), std::string::npos) << err;
  }
}

TEST_F(QuoxMergeMessages, ABarcodeLeftOutIsNamedByRecordFieldKindAndReason) {
  // The third fields have 13, 10, 14 and 13 digits: record 2 is too short and record 3 too long,
  // while records 1 and 4 are good and must not be named below.
  const std::string data = write("codes.tsv",
                                 "A\tB\t4901234000018\nC\tD\t4901234000\nE\tF\t49012340000189\nG\tH\t4901234000049\n");
  // Both runs must give the same messages. With --skip-bad the exit code goes from 1 to 0, but the
  // barcodes left out are still counted and named.
  for (bool skipBad : {false, true}) {
    SCOPED_TRACE(skipBad);
    std::vector<std::string> args = {"merge", example("merge_template.svg"), "--data", data, "--columns", "2",
                                     "--rows", "2", "-o", (dir_ / "out.pdf").string()};
    if (skipBad) args.push_back("--skip-bad");
    std::string err;
    EXPECT_EQ(runQuox(args, &err), skipBad ? 0 : 1) << err;
    EXPECT_NE(err.find("2 barcodes skipped"), std::string::npos) << err;
    EXPECT_NE(err.find("quox merge: record 2: field 3: the jan13 barcode was left out: wrong length: JAN-13 takes 12 "
                       "digits, or 13 with the check digit; the data has 10 digits\n"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("quox merge: record 3: field 3: the jan13 barcode was left out: wrong length: JAN-13 takes 12 digits, or 13 with the check digit; the data has 14 digits\n"),
              std::string::npos)
        << err;
    EXPECT_EQ(err.find("record 1:"), std::string::npos) << err;
    EXPECT_EQ(err.find("record 4:"), std::string::npos) << err;
  }
}

// The Inkscape label's barcode is a group inside Inkscape's import wrapper, which is
// the object named "barcode": each form assigns the barcode group inside it.
TEST_F(QuoxMergeMessages, EveryAssignFormPicksTheBarcodeInsideTheImportWrapper) {
  const std::string label = fixture("merge/inkscape_label.svg"), data = fixture("merge/inkscape_records.tsv");
  // tag is the text expected in the written SVG, and listed what --show-assignments prints for it.
  // The record form is typed as 2:3 but stored and listed as 2-3.
  struct Case {
    std::vector<std::string> form;
    const char* tag;
    const char* listed;
  } cases[] = {
      {{"--assign", "3"}, R"(<q:tag name="ZLM_kvrpd_Assign_L" type="string" value="3" />)", "フィールド番号: 3"},
      {{"--assign-serial", "1"}, R"(<q:tag name="ZLM_kvrpd_Assign_Delta" type="string" value="1" />)", "連番, step 1"},
      {{"--assign-record", "2:3", "--data", data}, R"(<q:tag name="ZLM_kvrpd_Assign_P" type="string" value="2-3" />)",
       "フィールド番号: 2-3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form.front());
    const fs::path out = dir_ / "assigned.svg";
    // The three forms share one output path, so the file of the form before is removed and cannot
    // stand in for one that was not written.
    fs::remove(out);
    std::vector<std::string> args = {"merge", label, "--object", "barcode", "-o", out.string()};
    args.insert(args.end(), c.form.begin(), c.form.end());
    std::string err, listing;
    ASSERT_EQ(runQuox(args, &err), 0) << err;
    EXPECT_NE(err.find("1 object assigned"), std::string::npos) << err;
    const std::string svg = bytes(out.string());
    const size_t tag = svg.find(c.tag);
    ASSERT_NE(tag, std::string::npos);
    // The tag is the barcode group's, after its own tags, not the wrapper's.
    const size_t group = svg.rfind("<g", tag);
    // The search goes back from the new tag to the nearest group start before it. The Parent value
    // must then lie between the two, which puts the tag in the barcode's own group; on the wrapper
    // the tag would come before any Parent value.
    ASSERT_NE(group, std::string::npos);
    EXPECT_NE(svg.find(R"(value="Parent")", group), std::string::npos);
    EXPECT_LT(svg.find(R"(value="Parent")", group), tag);
    // The written file is read back by the command itself, so the assignment has to survive saving
    // and loading and not merely appear in the text of the SVG.
    EXPECT_EQ(runQuox({"merge", out.string(), "--show-assignments"}, &err, &listing), 0) << err;
    EXPECT_NE(listing.find(c.listed), std::string::npos) << listing;
  }
}

TEST_F(QuoxMergeMessages, FitOnAPointTextIsRefusedWithTheReasonAndNothingWritten) {
  const fs::path out = dir_ / "fit.svg";
  std::string err;
  EXPECT_EQ(runQuox({"merge", fixture("merge/inkscape_label.svg"), "--assign", "1", "--object", "name", "--fit",
                     "-50~0,0,100", "-o", out.string()},
                    &err),
            1);
  EXPECT_NE(err.find("name is a point text: --fit fits a text to the width of its frame, and a point text has none"),
            std::string::npos)
      << err;
  // This has to be checked before the next run, which writes to the same path and is expected to
  // succeed.
  EXPECT_FALSE(fs::exists(out));
  // Without --fit the same text takes the field.
  EXPECT_EQ(runQuox({"merge", fixture("merge/inkscape_label.svg"), "--assign", "1", "--object", "name", "-o", out.string()},
                    &err),
            0)
      << err;
}

// The example's name is a point text: one longer than its cell runs into the next
// label, which is told with the way to fit it.
TEST_F(QuoxMergeMessages, APointTextLongerThanItsCellIsToldWithTheWayToFitIt) {
  const std::string templ = example("merge_template.svg");
  // With 2 columns and 1 row both records share a page, so a long name has a label beside it to
  // run into. The second case moves the long name to record 2 and adds --artboards, to show that
  // the record number follows the data and that this mode warns as well. The third uses the
  // example's own records, where no warning may appear.
  struct Case {
    std::string data;
    std::vector<std::string> form;
    const char* says;  // null: nothing runs past its cell
  } cases[] = {
      {"A very long company name that runs on and on well past the label\tB\t4901234000018\nShort\tD\t4901234000025\n",
       {}, "quox merge: record 1: field 1 runs "},
      {"Short\tD\t4901234000025\nA very long company name that runs on and on well past the label\tB\t4901234000018\n",
       {"--artboards"}, "quox merge: record 2: field 1 runs "},
      {bytes(example("records.tsv")), {}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data.substr(0, 12));
    std::vector<std::string> args = {"merge", templ, "--data", write("long.tsv", c.data), "--columns", "2", "--rows",
                                     "1", "-o", (dir_ / "l.pdf").string()};
    args.insert(args.end(), c.form.begin(), c.form.end());
    std::string err;
    EXPECT_EQ(runQuox(args, &err), 0) << err;
    if (!c.says) {
      EXPECT_EQ(err.find("past its cell"), std::string::npos) << err;
      continue;
    }
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    EXPECT_NE(err.find(" pt past its cell into the next label: a point text is as wide as its text; make it a text in a "
                       "frame and assign it with --fit"),
              std::string::npos)
        << err;
    // says ends just after "runs ", so the search starts behind the first warning and any further
    // "runs" counts as a second one. The long name itself contains "runs on and on", so the check
    // also fails if a message after that point quotes the field's text.
    EXPECT_EQ(err.find("runs", err.find(c.says) + std::string(c.says).size()), std::string::npos) << "told once: " << err;
  }
}

TEST_F(QuoxMergeMessages, ShowAssignmentsListsEveryModesAssignments) {
  // lines is the exact number of lines on standard output, one for each assignment, so a heading
  // or a closing remark printed there would fail the case.
  struct Case {
    const char* templ;
    size_t lines;
    const char* listed;
  } cases[] = {
      {"merge_template.svg", 3, "(no name): フィールド番号: 3"},
      {"serial_template.svg", 2, "(no name): 連番, step "},
      {"scattered_template.svg", 4, "(no name): フィールド番号: 2-3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.templ);
    std::string err, listing;
    EXPECT_EQ(runQuox({"merge", example(c.templ), "--show-assignments"}, &err, &listing), 0) << err;
    EXPECT_EQ(lines(listing).size(), c.lines) << listing;
    EXPECT_NE(listing.find(c.listed), std::string::npos) << listing;
  }
}

TEST_F(QuoxMergeMessages, RecordPastTheEndListsTheLastRecord) {
  const std::string templ = example("merge_template.svg");
  // Asking for record 100 of two gives the last one, and the exit code stays 0. Blank lines at the
  // end are no records, so the last is still C with or without them, and a last line without a
  // newline counts too. A blank line between records is one: record 2 of the last case lists an
  // empty first field, "1: ".
  struct Case {
    const char* bytes;
    const char* record;
    const char* first;
  } cases[] = {
      {"A\tB\t1\nC\tD\t2\n", "100", "1: C"},
      {"A\tB\t1\nC\tD\t2\n\n\r\n", "100", "1: C"},
      {"A\tB\t1\nC\tD\t2", "100", "1: C"},
      {"A\tB\t1\nC\tD\t2\n", "1", "1: A"},
      {"A\tB\t1\n\nC\tD\t2\n", "2", "1: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.bytes)) + " " + c.record);
    std::string err, listing;
    EXPECT_EQ(runQuox({"merge", templ, "--data", write("r.tsv", c.bytes), "--record", c.record}, &err, &listing), 0)
        << err;
    // front() on an empty vector is undefined, so the test stops here when nothing was listed.
    ASSERT_FALSE(lines(listing).empty()) << listing;
    EXPECT_EQ(lines(listing).front(), c.first) << listing;
  }
}

// A status code, where one is shown, ends the line of the words it belongs to.
TEST_F(QuoxMergeMessages, StatusCodesEndTheLineOfTheirMessage) {
  const std::string templ = example("merge_template.svg"), data = example("records.tsv");
  const std::string plain = write("plain.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">)"
                                               R"(<rect width="10" height="10"/></svg>)");
  // line is compared with whole lines of the message, so nothing may follow the code. In the case
  // with 5 columns, the fifth cell would start at about 4 x 180 = 720 pt, past the 595 pt
  // artboard; that is wholly outside, which is refused where a merely cut label is only warned of.
  struct Case {
    std::vector<std::string> args;
    const char* line;
  } cases[] = {
      {{"merge", templ, "--data", (dir_ / "none.tsv").string(), "-o", (dir_ / "o.pdf").string()},
       "quox merge: ファイルが存在しないかオープンできません。 (!oPn)"},
      {{"merge", plain, "--data", data, "-o", (dir_ / "o.pdf").string()},
       "quox merge: 必要なオブジェクトが選択されていません。 (!nNo)"},
      {{"merge", templ, "--data", data, "--columns", "5", "-o", (dir_ / "o.pdf").string()},
       "quox merge: アートボードの外にある配列要素があります。アートボードを大きくするか、配列の数を減らしてください。 (!cOa)"},
      {{"barcode", "jan13", "12345", "-o", (dir_ / "o.png").string()}, "入力データが正しくありません。 (!dat)"},
  };
  // Matches a line that holds nothing but four characters without a space, such as !oPn, or a
  // whole number, such as -50. A code in parentheses after its words does not match.
  const std::regex codeAlone(R"(^\s*(\S{4}|-?[0-9]+)\s*$)");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front() + " " + c.line);
    std::string err;
    EXPECT_EQ(runQuox(c.args, &err), 1) << err;
    const std::vector<std::string> all = lines(err);
    EXPECT_NE(std::find(all.begin(), all.end(), c.line), all.end()) << err;
    for (const std::string& l : all) EXPECT_FALSE(std::regex_match(l, codeAlone)) << l;
  }
}

// A data file that is not there is a file not read (1); an output the commands do not
// write is a wrong command line (2), known before anything runs.
TEST_F(QuoxMergeMessages, TheSameMistakeGetsTheSameExitCodeInEverySubcommand) {
  const std::string templ = example("merge_template.svg"), data = example("records.tsv");
  const std::string missing = (dir_ / "none.txt").string();
  // The wrong outputs are paired with data that is good, so the output alone can be the reason for
  // code 2. The two files that do not exist come with a valid output name and get code 1.
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* says;
  } cases[] = {
      {{"barcode", "qr", "--data-file", missing, "-o", (dir_ / "q.png").string()}, 1, "no data file"},
      {{"merge", templ, "--data", missing, "-o", (dir_ / "m.pdf").string()}, 1, "cannot read the data file"},
      {{"barcode", "jan13", "490123456789", "-o", (dir_ / "x.jpg").string()}, 2, "the output must be .svg, .pdf or .png"},
      {{"merge", templ, "--data", data, "-o", (dir_ / "x.jpg").string()}, 2, "the output must be .svg, .pdf or .png"},
      {{"render", templ, "-o", (dir_ / "x.jpg").string()}, 2, "the output must be .svg, .pdf or .png"},
      {{"barcode", "jan13", "490123456789", "-o", "/dev/stdout"}, 2,
       "not '/dev/stdout': standard output is -o - with --format svg, pdf or png"},
      {{"merge", templ, "--data", data, "-o", "/dev/stdout"}, 2,
       "not '/dev/stdout': this command writes files, not standard output"},
      {{"render", templ, "-o", "/dev/stdout"}, 2, "not '/dev/stdout': this command writes files, not standard output"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front() + " " + c.says);
    std::string err, out;
    EXPECT_EQ(runQuox(c.args, &err, &out), c.code) << err;
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    // Standard output must stay empty even where /dev/stdout was asked for: the refusal goes to
    // the error text alone.
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(err.find("records placed"), std::string::npos) << "refused before the run: " << err;
  }
  // One check after the loop is enough: no case may write its file, so the three commands that
  // share x.jpg cannot hide one another's result.
  for (const char* name : {"q.png", "m.pdf", "x.jpg"}) EXPECT_FALSE(fs::exists(dir_ / name)) << name;
}

// The closing line says images were skipped; the reason is each image's own.
TEST_F(QuoxMergeMessages, SkippedImagesAreToldWithTheirOwnReason) {
  // The record's image field names this folder. Something by that name does exist, so the reason
  // has to be that it is a folder, and the message must not call the file missing.
  fs::create_directory(dir_ / "afolder");
  const std::string data = write("images.tsv", "A\tB\t4901234000018\tH\tafolder\n");
  std::string err;
  EXPECT_EQ(runQuox({"merge", fixture("merge/label_template.svg"), "--data", data, "--cell-width", "120",
                     "--cell-height", "75", "-o", (dir_ / "out.svg").string()},
                    &err),
            1);
  EXPECT_NE(err.find("1 image skipped (each named below with its reason)"), std::string::npos) << err;
  // The newline is part of the match, so the reason has to end the line with nothing after it.
  EXPECT_NE(err.find("quox merge: record 1: image afolder is a folder\n"), std::string::npos) << err;
  EXPECT_EQ(err.find("file missing"), std::string::npos) << err;
  EXPECT_NE(err.find("records were skipped (--skip-bad accepts that)"), std::string::npos) << err;
}

// quox run prints the host's error alerts with their code at the end of the line: a
// serial run on a barcode that lost its location object fails with one.
TEST_F(QuoxMergeMessages, ARunScriptShowsAnErrorAlertsCodeOnItsLine) {
  std::string svg = bytes(example("serial_template.svg"));
  const size_t loc = svg.find(R"(value="Loc")");
  ASSERT_NE(loc, std::string::npos);
  // 11 is the length of value="Loc" with its quotes, so exactly that text is exchanged and the SVG
  // around it stays well formed. Only the first such tag loses its value.
  svg.replace(loc, 11, R"(value="")");
  const std::string script =
      write("script.txt", "open " + write("broken.svg", svg) +
                              "\nmenu 連番／複製オブジェクト配列\nselect all\nclick getBoundsBtn\ntype hrzCount 1\n"
                              "type vrtCount 2\ntype totalCount 4\nclick onePageBtn\n");
  std::string err;
  // The script itself runs to its end, so the exit code is 0 although the click raised an error
  // alert; the failure shows in the printed lines alone.
  EXPECT_EQ(runQuox({"run", script}, &err), 0) << err;
  const std::vector<std::string> all = lines(err);
  const std::string line = "[error] この場合はグループ内のオブジェクトの一部だけを対象にすることはできません。 (!GsL) -> ok";
  EXPECT_NE(std::find(all.begin(), all.end(), line), all.end()) << err;
  // Unlike the pattern for merge messages, this one also allows the alert's answer after the code,
  // so a line such as "!GsL -> ok" without the words it belongs to is caught too.
  const std::regex codeAlone(R"(^\s*(\S{4}|-?[0-9]+)( -> \S+)?\s*$)");
  for (const std::string& l : all) EXPECT_FALSE(std::regex_match(l, codeAlone)) << l;
}

}  // namespace
