// `quox merge` at its bounds: standard input that never ends, page limits in every
// run form, memory, serial counts, and data that cannot be taken whole.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "host/io/document_file.h"
#include "host/model/document.h"
#include "host/sdk/DocumentSuites.h"
#include "tests/cli/run_quox.h"
#include "tests/support/file_limits.h"

namespace {

namespace fs = std::filesystem;
using quox::cli_testing::runQuox;
using quox::cli_testing::runShell;

class QuoxMergeBounds : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("quox_mb_" + std::to_string(::getpid()) + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "tmp");
    setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    setenv("HOME", dir_.c_str(), 1);
    setenv("QUOX_PLUGIN_DIR", (fs::path(QUOX_TEST_DATA).parent_path().parent_path() / "resources").c_str(), 1);
  }
  void TearDown() override {
    quox::host::closeAllDocuments();
    fs::remove_all(dir_);
  }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  std::string fixture(const std::string& from) {
    const fs::path to = dir_ / fs::path(from).filename();
    fs::copy_file(fs::path(QUOX_TEST_DATA) / from, to, fs::copy_options::overwrite_existing);
    return to.string();
  }
  std::string example(const std::string& name) {
    const fs::path to = dir_ / name;
    fs::copy_file(fs::path(QUOX_TEST_DATA).parent_path().parent_path() / "examples" / name, to,
                  fs::copy_options::overwrite_existing);
    return to.string();
  }
  std::string write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
    return path(name);
  }
  static std::string bytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Records "Name1" .. "NameN", one a line.
  std::string names(const std::string& file, int n) {
    std::string text;
    for (int i = 1; i <= n; ++i) text += "Name" + std::to_string(i) + "\n";
    return write(file, text);
  }
  // The artboards of a written document.
  static size_t artboardsOf(const std::string& file) {
    registerDocumentSuites();
    quox::host::closeAllDocuments();
    quox::host::Document* d = nullptr;
    std::string message;
    EXPECT_EQ(quox::host::openDocument(file, &d, &message), kNoErr) << message;
    const size_t n = d ? d->artboards.size() : 0;
    quox::host::closeAllDocuments();
    return n;
  }
  // The program itself, run by the shell with its temporary folder inside the test's.
  int runProgram(const std::string& command, std::string* out) {
    return runShell("TMPDIR='" + path("tmp") + "' " + command, out);
  }
  // The program run in a child, its address space limited to `limitBytes` (0: no
  // limit); its exit code (128 + the signal that ended it), what it wrote on standard
  // error and its peak resident memory in KiB.
  int runChild(std::vector<std::string> args, rlim_t limitBytes, std::string* err, long* peakKiB = nullptr) {
    return quox::cli_testing::runLimited(QUOX_EXECUTABLE, std::move(args), limitBytes, path("child-stderr.txt"), err,
                                         peakKiB);
  }
  // `count` EAN-13 codes, one a line.
  std::string codes(const std::string& file, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "49123456789" + std::to_string(i % 10) + "\n";
    return write(file, text);
  }
  fs::path dir_;
};

using quox::cli_testing::underAddressSanitizer;

TEST_F(QuoxMergeBounds, StandardInputWithoutEndIsRefusedAtItsLimitAndLeavesNoCopy) {
  const std::string templ = example("merge_template.svg");
  const std::string merge = "'" QUOX_EXECUTABLE "' merge '" + templ + "' --data - -o '" + path("out.svg") + "'";
  for (const std::string& command : {merge + " < /dev/zero", "yes Name | " + merge}) {
    SCOPED_TRACE(command);
    std::string out;
    EXPECT_EQ(runProgram(command, &out), 1) << out;
    EXPECT_NE(out.find("standard input holds more than 268435456 bytes, the most --data - reads"), std::string::npos)
        << out;
    EXPECT_FALSE(fs::exists(path("out.svg")));
    EXPECT_TRUE(fs::is_empty(path("tmp")));
  }
  std::string out;
  runQuox({"merge", "--help"}, nullptr, &out);
  EXPECT_NE(out.find("--data - reads standard input up to 256 MiB"), std::string::npos) << out;
}

// --max-pages stops every run form after that many pages, and the closing line says
// what was placed and that the limit stopped the run.
TEST_F(QuoxMergeBounds, MaxPagesStopsEveryRunFormAtItsLimit) {
  const std::string templ = example("merge_template.svg");
  const std::string serial = example("serial_template.svg");
  const std::string eight = names("eight.tsv", 8), many = names("many.tsv", 1000);
  fs::create_directories(path("batch"));
  struct Case {
    std::vector<std::string> args;
    std::string says;
    std::string made;  // the document (its artboards), the batch folder (its files) or the print file (its pages)
    size_t pages;
  };
  const std::vector<Case> cases = {
      {{"merge", templ, "--data", eight, "--artboards", "--max-pages", "3", "-o", path("a.svg")},
       "3 records placed on 3 pages, 2 artboards added; --max-pages 3 stopped the run: records from 4 on are left",
       path("a.svg"), 3},
      {{"merge", templ, "--data", many, "--artboards", "--columns", "10", "--rows", "10", "--cell-width", "50",
        "--cell-height", "70", "--max-pages", "2", "-o", path("b.svg")},
       "200 records placed on 2 pages, 1 artboard added; --max-pages 2 stopped the run: records from 201 on are left",
       path("b.svg"), 2},
      {{"merge", serial, "--serial", "--count", "8", "--artboards", "--max-pages", "3", "-o", path("s.svg")},
       "3 records placed on 3 pages, 2 artboards added; --max-pages 3 stopped the run", path("s.svg"), 3},
      {{"merge", templ, "--data", eight, "--batch", path("batch"), "--pages-per-file", "2", "--max-pages", "3"},
       "3 records placed on 3 pages, 2 files written; --max-pages 3 stopped the run: records from 4 on are left",
       path("batch"), 2},
      {{"merge", templ, "--data", eight, "--print", path("p.pdf"), "--max-pages", "2"},
       "2 records placed on 2 pages, 2 print jobs; --max-pages 2 stopped the run: records from 3 on are left",
       path("p.pdf"), 2},
      // A limit the data does not reach changes nothing.
      {{"merge", templ, "--data", eight, "--artboards", "--max-pages", "20", "-o", path("c.svg")},
       "8 records placed on 8 pages, 7 artboards added", path("c.svg"), 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    std::string err;
    ASSERT_EQ(runQuox(c.args, &err), 0) << err;
    EXPECT_NE(err.find("quox merge: " + c.says), std::string::npos) << err;
    EXPECT_EQ(err.find("canvas"), std::string::npos) << err;
    if (fs::is_directory(c.made)) {
      EXPECT_EQ(size_t(std::distance(fs::directory_iterator(c.made), fs::directory_iterator())), c.pages);
    } else if (c.made.ends_with(".pdf")) {
      std::string info;
      ASSERT_EQ(runShell("pdfinfo '" + c.made + "'", &info), 0) << info;
      EXPECT_TRUE(std::regex_search(info, std::regex("Pages:\\s+" + std::to_string(c.pages) + "\\n"))) << info;
    } else {
      EXPECT_EQ(artboardsOf(c.made), c.pages);
    }
  }
}

// A run whose pages need more memory than the process may use (ulimit -v) stops with
// the system's message and a line saying why, never with an abort; nothing is written.
TEST_F(QuoxMergeBounds, MemoryThatRunsOutStopsTheRunWithAMessage) {
  if (underAddressSanitizer()) GTEST_SKIP() << "address-space limits do not apply under AddressSanitizer";
  const std::string templ = example("template.svg");
  // Three pages of ten thousand barcode labels: more than a gigabyte of art.
  const std::string data = codes("codes.tsv", 30000);
  for (const rlim_t limit : {rlim_t(200) << 20, rlim_t(500) << 20}) {
    for (const std::vector<std::string>& form : {std::vector<std::string>{"--artboards", "-o", path("out.svg")},
                                                 std::vector<std::string>{"--batch", path("batch"), "--pages-per-file", "3"}}) {
      SCOPED_TRACE(std::to_string(limit >> 20) + " MiB " + form[0]);
      fs::create_directories(path("batch"));
      // Small cells keep all ten thousand on the artboard.
      std::vector<std::string> args = {"merge", templ,         "--data", data, "--columns", "100", "--rows", "100",
                                       "--cell-width", "3", "--cell-height", "7", "--quiet"};
      args.insert(args.end(), form.begin(), form.end());
      std::string err;
      EXPECT_EQ(runChild(args, limit, &err), 1) << err;
      EXPECT_NE(err.find("quox merge: 十分なメモリがないので実行できません。"), std::string::npos) << err;
      EXPECT_NE(err.find("--max-pages limits the pages, --batch writes them into files one at a time"), std::string::npos)
          << err;
      EXPECT_FALSE(fs::exists(path("out.svg")));
      EXPECT_TRUE(fs::is_empty(path("batch")));
    }
  }
}

// A batch makes and takes back file after file: its memory is that of one file, however
// many files it writes.
TEST_F(QuoxMergeBounds, ABatchHoldsTheMemoryOfOneFile) {
  if (underAddressSanitizer()) GTEST_SKIP() << "the sanitizer's quarantine keeps freed memory";
  const std::string templ = example("template.svg");
  long peak[2] = {};
  const int files[2] = {100, 800};
  for (int i = 0; i < 2; ++i) {
    const std::string folder = path("batch" + std::to_string(i));
    fs::create_directories(folder);
    std::string err;
    ASSERT_EQ(runChild({"merge", templ, "--data", codes("codes.tsv", files[i]), "--batch", folder, "--quiet"}, 0, &err,
                       &peak[i]),
              0)
        << err;
    EXPECT_NE(err.find(std::to_string(files[i]) + " files written"), std::string::npos) << err;
  }
  // A label's art is some 40 KB: 700 more files kept would be 27 MB more.
  EXPECT_LT(peak[1] - peak[0], 10 * 1024) << peak[0] << " KiB for " << files[0] << " files, " << peak[1] << " KiB for "
                                          << files[1];
}

// Serial numbers are made as the run places them: ten million copies of which one page
// takes one make no file of ten million records (files here may not pass 1 MiB), and
// --count stops at what a run can place.
TEST_F(QuoxMergeBounds, SerialNumbersAreMadeAsTheRunPlacesThem) {
  const std::string templ = example("serial_template.svg");
  const int code = quox::testing_support::runWithFileSizeLimit(size_t(1) << 20, [&] {
    std::string err;
    const int c = runQuox({"merge", templ, "--serial", "--count", "10000000", "-o", path("one.svg")}, &err);
    return c == 0 && err.find("quox merge: 1 record placed on 1 page; records from 2 on are left") != std::string::npos
               ? 0
               : 1 + c;
  });
  EXPECT_EQ(code, 0);
  std::string err, help;
  EXPECT_EQ(runQuox({"merge", templ, "--serial", "--count", "10000001", "-o", path("one.svg")}, &err), 2);
  EXPECT_NE(err.find("not in range 1 to 10000000"), std::string::npos) << err;
  runQuox({"merge", "--help"}, nullptr, &help);
  EXPECT_NE(help.find("--serial --count takes 1 to 10000000 copies"), std::string::npos) << help;
}

// Records made block by block are those of the serial file written whole (--serial-file).
TEST_F(QuoxMergeBounds, SerialNumbersMadeAsTheRunGoesAreThoseOfTheWholeFile) {
  const std::string templ = example("serial_template.svg");
  std::vector<std::string> args = {"merge",  templ,    "--serial", "--count", "5000", "--columns", "100", "--rows", "50",
                                   "--cell-width", "2", "--cell-height", "2", "--serial-start", "490000000001",
                                   "--serial-start", "A-0001", "--quiet"};
  std::vector<std::string> made = args, whole = args;
  made.insert(made.end(), {"-o", path("made.svg")});
  whole.insert(whole.end(), {"-o", path("whole.svg"), "--serial-file", path("serial.txt")});
  // The run's own file goes into the temporary folder, and is gone after the run.
  const char* tmpdir = std::getenv("TMPDIR");
  const std::string savedTmp = tmpdir ? tmpdir : "";
  setenv("TMPDIR", path("tmp").c_str(), 1);
  std::string err;
  const int code = runQuox(made, &err);
  if (tmpdir) setenv("TMPDIR", savedTmp.c_str(), 1);
  else unsetenv("TMPDIR");
  ASSERT_EQ(code, 0) << err;
  EXPECT_NE(err.find("5000 records placed on 1 page"), std::string::npos) << err;
  EXPECT_TRUE(fs::is_empty(path("tmp")));
  ASSERT_EQ(runQuox(whole, &err), 0) << err;
  EXPECT_EQ(bytes(path("made.svg")), bytes(path("whole.svg")));
  EXPECT_NE(bytes(path("made.svg")).find("A-5000"), std::string::npos);
}

}  // namespace

// A field whose bytes are not text in the data file's encoding is named with its
// record and file, and fails the run unless --skip-bad accepts it; a good file is quiet.
TEST_F(QuoxMergeBounds, FieldsWithBytesOutsideTheEncodingAreNamedAndFailTheRun) {
  const std::string templ = example("merge_template.svg");
  struct Case {
    std::string name, bytes;
    std::string says;  // "" when the data is good
  };
  const std::vector<Case> cases = {
      {"utf8.tsv", "Name\nAl\xff" "ice\n", "record 2: field 1 of " + path("utf8.tsv") + " has bytes that are not"},
      {"bom.tsv", "\xef\xbb\xbfName\nAl\xff" "ice\n",
       "record 2: field 1 of " + path("bom.tsv") + " has bytes that are not UTF-8 text"},
      // A byte that cannot lead a Shift_JIS character after one that reads well.
      {"sjis.tsv", "\x93\xfa\x96\x7b\n\x80" "A\n",
       "record 2: field 1 of " + path("sjis.tsv") + " has bytes that are not Shift_JIS text"},
      {"good_sjis.tsv", "\x93\xfa\x96\x7b\n\xb1\xb2\x93\xfa\n", ""},
      {"good_utf8.tsv", "Zo\xc3\xab\n\xe6\x97\xa5\xe6\x9c\xac\n", ""},
  };
  for (const Case& c : cases) {
    const std::string data = write(c.name, c.bytes);
    for (const bool skipBad : {false, true}) {
      SCOPED_TRACE(c.name + (skipBad ? " --skip-bad" : ""));
      std::vector<std::string> args = {"merge", templ, "--data", data, "--artboards", "-o", path("out.svg")};
      if (skipBad) args.push_back("--skip-bad");
      std::string err;
      EXPECT_EQ(runQuox(args, &err), c.says.empty() || skipBad ? 0 : 1) << err;
      EXPECT_NE(err.find("quox merge: 2 records placed"), std::string::npos) << err;
      if (c.says.empty()) {
        EXPECT_EQ(err.find("has bytes"), std::string::npos) << err;
      } else {
        EXPECT_NE(err.find("quox merge: " + c.says), std::string::npos) << err;
        EXPECT_NE(err.find("1 field with bytes not in the data file's encoding"), std::string::npos) << err;
      }
    }
  }
}

// A field longer than a text holds is placed cut, with a notice naming the record,
// the field and the limit; a field that fits says nothing.
TEST_F(QuoxMergeBounds, AFieldCutToWhatATextHoldsIsTold) {
  const std::string templ = example("merge_template.svg");
  const std::string data = write("long.tsv", "Short\n" + std::string(1000000, 'x') + "\n" +
                                                 std::string(100001, 'y') + "\n" + std::string(100000, 'z') + "\n");
  std::string err;
  ASSERT_EQ(runQuox({"merge", templ, "--data", data, "--artboards", "-o", path("out.svg")}, &err), 0) << err;
  EXPECT_NE(err.find("quox merge: 4 records placed"), std::string::npos) << err;
  for (const std::string record : {"2", "3"}) {
    SCOPED_TRACE(record);
    EXPECT_NE(err.find("quox merge: record " + record +
                       ": field 1 was cut to 100000 characters (a field is read up to 132095 bytes, a text holds at "
                       "most 100000 characters)"),
              std::string::npos)
        << err;
  }
  EXPECT_EQ(err.find("record 1:"), std::string::npos) << err;
  // Record 4 fits a text whole (its line runs past its label, which is told apart).
  EXPECT_EQ(err.find("record 4: field 1 was cut"), std::string::npos) << err;
  const std::string svg = bytes(path("out.svg"));
  EXPECT_NE(svg.find(std::string(100000, 'x')), std::string::npos);
  EXPECT_EQ(svg.find(std::string(100001, 'x')), std::string::npos);
}
