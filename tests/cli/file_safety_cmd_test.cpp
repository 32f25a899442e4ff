// What the commands read and write: outputs never replace an input, inputs are
// regular files, a failed write keeps the old file and fails the command, and a
// link named as the output is written through.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/io/document_file.h"
#include "host/model/document.h"
#include "tests/cli/run_quox.h"
#include "tests/support/file_limits.h"

namespace {

namespace fs = std::filesystem;
using quox::cli_testing::runQuox;

class QuoxFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("quox_files_" + std::to_string(::getpid()) + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    setenv("HOME", dir_.c_str(), 1);
    setenv("QUOX_PLUGIN_DIR", (fs::path(QUOX_TEST_DATA).parent_path().parent_path() / "resources").c_str(), 1);
    fs::copy_file(fs::path(QUOX_TEST_DATA) / "host/plain_drawing.svg", dir_ / "in.svg");
    // With the image it links, so that its renders leave nothing out.
    fs::copy_file(fs::path(QUOX_TEST_DATA) / "host/checker.png", dir_ / "checker.png");
    std::ofstream(dir_ / "data.txt") << "Alice\t4901234567894\n";
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string p(const std::string& name) const { return (dir_ / name).string(); }
  static std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  fs::path dir_;
};

TEST_F(QuoxFiles, AnOutputThatIsAnInputIsRefusedAndTheInputKept) {
  const std::string svg = slurp(p("in.svg")), data = slurp(p("data.txt"));
  fs::create_hard_link(p("in.svg"), p("same.svg"));
  const std::vector<std::vector<std::string>> lines = {
      {"render", p("in.svg"), "-o", p("in.svg")},
      {"render", p("in.svg"), "-o", p("same.svg")},                // another name, the same file
      {"render", p("in.svg"), "-o", dir_.string() + "/./in.svg"},
      {"merge", p("in.svg"), "--data", p("data.txt"), "-o", p("in.svg")},
      {"merge", p("in.svg"), "--data", p("data.txt"), "-o", p("data.txt")},
  };
  for (const auto& line : lines) {
    SCOPED_TRACE(line.back());
    std::string err;
    EXPECT_EQ(runQuox(line, &err), 1);
    EXPECT_NE(err.find("choose another file"), std::string::npos) << err;
  }
  EXPECT_EQ(slurp(p("in.svg")), svg);
  EXPECT_EQ(slurp(p("data.txt")), data);
}

TEST_F(QuoxFiles, InputsThatAreNotRegularFilesAreRefusedAtOnce) {
  ASSERT_EQ(::mkfifo(p("fifo").c_str(), 0600), 0);
  fs::create_directories(dir_ / "folder");
  const struct {
    std::vector<std::string> line;
    std::string named;
    const char* reason;
  } cases[] = {
      {{"render", p("fifo"), "-o", p("o.png")}, p("fifo"), "pipe"},
      {{"merge", p("fifo"), "--data", p("data.txt"), "-o", p("o.svg")}, p("fifo"), "pipe"},
      {{"merge", p("in.svg"), "--data", p("fifo"), "-o", p("o.svg")}, p("fifo"), "pipe"},
      {{"merge", p("in.svg"), "--data", "/dev/zero", "-o", p("o.svg")}, "/dev/zero", "device"},
      {{"merge", p("in.svg"), "--data", p("folder"), "-o", p("o.svg")}, p("folder"), "folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line[1] + " " + c.line[3]);
    std::string err;
    EXPECT_NE(runQuox(c.line, &err), 0);
    EXPECT_NE(err.find(c.named + ": "), std::string::npos) << err;
    EXPECT_NE(err.find(c.reason), std::string::npos) << err;
  }
  EXPECT_FALSE(fs::exists(p("o.svg")));
  EXPECT_FALSE(fs::exists(p("o.png")));
}

TEST_F(QuoxFiles, AFullDiskFailsTheCommandAndKeepsTheOldFile) {
  for (const char* name : {"o.pdf", "o.png", "o.svg"}) {
    SCOPED_TRACE(name);
    std::ofstream(p(name)) << "old";
    const int code = quox::testing_support::runWithFileSizeLimit(1000, [&] {
      std::string err;
      const int exit = runQuox({"render", p("in.svg"), "-o", p(name), "--dpi", "72"}, &err);
      return exit == 1 && err.find("File too large") != std::string::npos ? 0 : 1;
    });
    EXPECT_EQ(code, 0) << "non-zero exit with the reason";
    EXPECT_EQ(slurp(p(name)), "old");
  }
  // No temporary file stays beside the outputs (the font list's cache folder is the home's own).
  std::vector<std::string> names = quox::testing_support::folderNames(dir_.string());
  std::erase(names, ".cache");
  EXPECT_EQ(names, (std::vector<std::string>{"checker.png", "data.txt", "in.svg", "o.pdf", "o.png", "o.svg"}));
}

TEST_F(QuoxFiles, AnOutputLinkIsWrittenThroughAndKept) {
  fs::create_directories(dir_ / "real");
  std::ofstream(p("real/drawing.pdf")) << "old";
  fs::create_symlink("real/drawing.pdf", dir_ / "link.pdf");
  ASSERT_EQ(runQuox({"render", p("in.svg"), "-o", p("link.pdf")}), 0);
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.pdf"));
  EXPECT_EQ(slurp(p("real/drawing.pdf")).substr(0, 4), "%PDF");
}

TEST_F(QuoxFiles, AHomeThatDoesNotExistIsNamed) {
  setenv("HOME", p("gone").c_str(), 1);
  std::string err;
  EXPECT_EQ(runQuox({"barcode", "jan13", "490123456789", "-o", p("o.svg")}, &err), 1);
  EXPECT_NE(err.find("the home folder " + p("gone") + " does not exist"), std::string::npos) << err;
  EXPECT_EQ(runQuox({"merge", p("in.svg"), "--data", p("data.txt"), "-o", p("o.svg")}, &err), 1);
  EXPECT_NE(err.find("set HOME"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(p("o.svg")));
}

// A read-only file says it is to be kept: an output onto it is refused with why, and
// replaced only when --overwrite asks for it (the file keeps its mode).
TEST_F(QuoxFiles, AReadOnlyOutputIsReplacedOnlyWithOverwrite) {
  const struct {
    std::vector<std::string> line;
    std::string out;
  } cases[] = {
      {{"barcode", "jan13", "490123456789", "-o"}, "o.svg"},
      {{"barcode", "jan13", "490123456789", "-o"}, "o.png"},
      {{"render", p("in.svg"), "-o"}, "o.pdf"},
      {{"merge", std::string(QUOX_TEST_DATA) + "/merge/label_template.svg", "--data", p("data.txt"), "-o"}, "o.svg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line[0] + " " + c.out);
    std::ofstream(p(c.out)) << "old";
    fs::permissions(p(c.out), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    std::vector<std::string> line = c.line;
    line.push_back(p(c.out));
    std::string err;
    EXPECT_EQ(runQuox(line, &err), 1);
    EXPECT_NE(err.find("cannot write " + p(c.out) + ": the file is read-only (mode 0444): --overwrite replaces it"),
              std::string::npos)
        << err;
    EXPECT_EQ(slurp(p(c.out)), "old");
    line.push_back("--overwrite");
    EXPECT_EQ(runQuox(line, &err), 0) << err;
    EXPECT_NE(slurp(p(c.out)), "old");
    EXPECT_EQ(fs::status(p(c.out)).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::remove(p(c.out));
  }
  // A script has no --overwrite: its write is refused with why.
  std::ofstream(p("o.pdf")) << "old";
  fs::permissions(p("o.pdf"), fs::perms::owner_read);
  std::ofstream(p("script.txt")) << "open " << p("in.svg") << "\nexport " << p("o.pdf") << "\n";
  std::string err;
  EXPECT_EQ(runQuox({"run", p("script.txt"), "--plugin", "sample"}, &err), 1);
  EXPECT_NE(err.find("script.txt:2: exporting failed"), std::string::npos) << err;
  EXPECT_NE(err.find("the file is read-only (mode 0400)"), std::string::npos) << err;
  EXPECT_EQ(slurp(p("o.pdf")), "old");
}

TEST_F(QuoxFiles, NonFiniteSettingsAndNulDataAreUsageErrorsThatStoreNothing) {
  const struct {
    std::vector<std::string> line;
    const char* says;
  } cases[] = {
      {{"barcode", "code128", "1234", "--set", "scale=nan", "-o", p("o.svg")}, "scale: 'nan' is not a finite number"},
      {{"barcode", "code128", "1234", "--set", "leftMargin=inf", "-o", p("o.svg")}, "not a finite number"},
      {{"barcode", "code128", "1234", "--set", "widthAdjust=1e999", "-o", p("o.svg")}, "not a finite number"},
      {{"barcode", "code128", "1234", "--dpi", "nan", "-o", p("o.png")}, "not a finite number"},
      {{"render", p("in.svg"), "--dpi", "nan", "-o", p("o.png")}, "not a finite number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line[3] + " " + c.line[4]);
    std::string err;
    EXPECT_EQ(runQuox(c.line, &err), 2);
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
  }
  EXPECT_FALSE(fs::exists(p("o.svg")));
  EXPECT_FALSE(fs::exists(p("o.png")));
  // Nothing stored "nan" as a setting for later runs.
  for (const auto& e : fs::recursive_directory_iterator(dir_)) {
    if (!e.is_regular_file()) continue;
    EXPECT_EQ(slurp(e.path().string()).find("\tnan"), std::string::npos) << e.path();
  }
}

TEST_F(QuoxFiles, ANulByteInTypedOrPipedDataIsRefused) {
  std::string err;
  // An argument cannot hold a NUL; standard input can.
  std::istringstream in(std::string("12\0 34", 6));
  auto* old = std::cin.rdbuf(in.rdbuf());
  EXPECT_EQ(runQuox({"barcode", "code128", "-", "-o", p("o.svg")}, &err), 2);
  std::cin.rdbuf(old);
  EXPECT_NE(err.find("NUL byte (byte 3)"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(p("o.svg")));
  std::ofstream(p("script.txt"), std::ios::binary) << std::string("echo a\0b\n", 9);
  EXPECT_EQ(runQuox({"run", p("script.txt")}, &err), 2);
  EXPECT_NE(err.find("NUL byte"), std::string::npos) << err;
}

// Merge runs that write many files (a batch) or a data file of their own (the serial
// numbers): each file whole through the safe writer, like every other output.
class QuoxMergeFiles : public QuoxFiles {
 protected:
  void SetUp() override {
    QuoxFiles::SetUp();
    fs::copy_file(fs::path(QUOX_TEST_DATA) / "merge/label_template.svg", dir_ / "card.svg");
    fs::copy_file(fs::path(QUOX_TEST_DATA) / "merge/serial_template.svg", dir_ / "serial.svg");
    std::string rows;
    for (int i = 1; i <= 10; ++i) rows += "n" + std::to_string(i) + "\tc\t\tG\t\n";
    std::ofstream(p("ten.tsv")) << rows;
    fs::create_directories(dir_ / "out");
    fs::create_directories(dir_ / "real");
  }
  // Ten records, four a page, one page a file: three files in out/.
  std::vector<std::string> batch() const {
    return {"merge", p("card.svg"), "--data", p("ten.tsv"), "--batch", p("out"), "--pages-per-file", "1",
            "--columns", "2", "--rows", "2", "--cell-width", "60", "--cell-height", "36", "--overwrite"};
  }
  std::vector<std::string> serial(const std::string& file) const {
    return {"merge", p("serial.svg"), "--serial", "--count", "3", "--serial-start", "490123400001", "--serial-step",
            "1", "--serial-start", "A-0099", "--serial-step", "A-0001", "--serial-file", file, "--artboards", "-o",
            p("numbered.svg")};
  }
  // `line` run by a process that cannot write `folder`: its exit code, its error text in `err`.
  int runLocked(const std::string& folder, const std::vector<std::string>& line, std::string* err) {
    const std::string errFile = p("err.txt");
    const int code = quox::testing_support::runWithoutWriteAccess(dir_.string(), folder, [&] {
      std::string text;
      const int exit = runQuox(line, &text);
      std::ofstream(errFile) << text;
      return exit;
    }, {fs::path(QUOX_TEST_DATA).parent_path().parent_path().string(),
        fs::read_symlink("/proc/self/exe").parent_path().string()});
    *err = code == quox::testing_support::kNeedsUnreachable ? std::string() : slurp(errFile);
    return code;
  }
};

// A print run names its files after the template's document title; the title is the
// template's to say, where the files go is not: they stay in the print folder.
TEST_F(QuoxMergeFiles, APrintFileKeepsToThePrintFolderWhateverTheTitle) {
  const std::string label = slurp(p("card.svg"));
  const std::string marker = "<q:document title=\"label\"";
  ASSERT_NE(label.find(marker), std::string::npos);
  const struct {
    std::string title;  // as the template's metadata holds it
    std::string name;   // the print files' name before "-print-N.pdf"
  } cases[] = {
      {"../../../ESCAPED", "-..-..-ESCAPED"},
      {"..", "document"},
      {"sub/name", "sub-name"},
      {"/etc/passwd", "-etc-passwd"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    fs::remove_all(dir_ / "a");
    fs::create_directories(dir_ / "a/b/c/print");
    std::string svg = label;
    svg.replace(svg.find(marker), marker.size(), "<q:document title=\"" + c.title + "\"");
    std::ofstream(p("titled.svg")) << svg;
    std::ofstream(p("print.txt")) << "open " << p("titled.svg") << "\nmenu レコード順次取り込み配列\nselect all\n"
                                  << "click getBoundsBtn\ntype hrzCount 2\ntype vrtCount 2\nanswer-path " << p("ten.tsv")
                                  << "\nclick selectFileBtn\nclick printPagesBtn\nclick okBtn\n";
    std::string err;
    ASSERT_EQ(runQuox({"run", p("print.txt"), "--quiet", "--print-dir", p("a/b/c/print")}, &err), 0) << err;
    const std::vector<std::string> printed = quox::testing_support::folderNames(p("a/b/c/print"));
    ASSERT_EQ(printed.size(), 3u) << "ten records, four a page";
    for (const std::string& name : printed) {
      EXPECT_EQ(name.rfind(c.name + "-print-", 0), 0u) << name;
      std::string info;
      EXPECT_EQ(quox::cli_testing::runShell("pdfinfo '" + p("a/b/c/print/" + name) + "'", &info), 0) << info;
    }
    // Nothing beside or above the print folder.
    EXPECT_EQ(quox::testing_support::folderNames(p("a")), std::vector<std::string>{"b"});
    EXPECT_EQ(quox::testing_support::folderNames(p("a/b/c")), std::vector<std::string>{"print"});
    EXPECT_FALSE(fs::exists(p("ESCAPED-print-1.pdf")));
  }
}

TEST_F(QuoxMergeFiles, BatchFilesAreWholeAndALinkAmongThemIsReplacedNeverFollowed) {
  // A batch writes inside its folder only: a link there, to a file or to nothing yet,
  // is replaced by the batch's own file.
  std::ofstream(p("real/second.svg")) << "old";
  fs::create_symlink("../real/second.svg", dir_ / "out" / "2_card.svg");
  fs::create_symlink("../real/third.svg", dir_ / "out" / "3_card.svg");
  std::string err;
  ASSERT_EQ(runQuox(batch(), &err), 0) << err;
  EXPECT_EQ(quox::testing_support::folderNames(p("out")),
            (std::vector<std::string>{"1_card.svg", "2_card.svg", "3_card.svg"}));
  EXPECT_EQ(quox::testing_support::folderNames(p("real")), (std::vector<std::string>{"second.svg"}));
  EXPECT_EQ(slurp(p("real/second.svg")), "old");
  EXPECT_NE(slurp(p("out/2_card.svg")).find("Label_n5"), std::string::npos);
  // Each file opens whole, with its pages: 4 + 4 + 2 records, one page each.
  for (const char* f : {"out/1_card.svg", "out/2_card.svg", "out/3_card.svg"}) {
    SCOPED_TRACE(f);
    EXPECT_FALSE(fs::is_symlink(p(f)));
    quox::host::closeAllDocuments();
    quox::host::Document* d = nullptr;
    std::string message;
    ASSERT_EQ(quox::host::openDocument(p(f), &d, &message), kNoErr) << message;
    EXPECT_EQ(d->artboards.size(), 1u);
  }
  quox::host::closeAllDocuments();
}

TEST_F(QuoxMergeFiles, ABatchNameThatExistsIsKeptAndTheMessageSaysHowToReplaceIt) {
  std::ofstream(p("out/2_card.svg")) << "mine";
  fs::create_symlink("../real/third.svg", dir_ / "out" / "3_card.svg");
  std::vector<std::string> line = batch();
  std::erase(line, "--overwrite");
  std::string err;
  EXPECT_EQ(runQuox(line, &err), 1);
  for (const char* name : {"out/2_card.svg", "out/3_card.svg"})
    EXPECT_NE(err.find("not written: " + p(name) + " exists (--overwrite replaces it)"), std::string::npos) << err;
  EXPECT_EQ(err.find(p("out/1_card.svg") + " exists"), std::string::npos) << err;
  EXPECT_EQ(slurp(p("out/2_card.svg")), "mine");
  EXPECT_TRUE(fs::is_symlink(dir_ / "out" / "3_card.svg"));
  EXPECT_TRUE(quox::testing_support::folderNames(p("real")).empty());
}

TEST_F(QuoxMergeFiles, BatchesRunAtOnceIntoOneFolderNeverReplaceEachOthersFiles) {
  // Five runs, each with records of its own, all writing the same eight names without
  // --overwrite: every name is written by one run, whose records the file holds, and
  // every other run says it did not write it.
  constexpr int kRuns = 5, kFiles = 8;
  std::string command;
  for (int r = 0; r < kRuns; ++r) {
    const std::string run = std::to_string(r);
    std::string rows;
    for (int i = 1; i <= kFiles; ++i) rows += "r" + run + "n" + std::to_string(i) + "\tc\t\tG\t\n";
    std::ofstream(p("run" + run + ".tsv")) << rows;
    command += "'" QUOX_EXECUTABLE "' merge '" + p("card.svg") + "' --data '" + p("run" + run + ".tsv") +
               "' --batch '" + p("out") + "' --columns 1 --rows 1 --cell-width 60 --cell-height 36 2>'" +
               p("err" + run + ".txt") + "' & ";
  }
  ASSERT_EQ(quox::cli_testing::runShell(command + "wait"), 0);
  std::vector<std::string> errs;
  for (int r = 0; r < kRuns; ++r) errs.push_back(slurp(p("err" + std::to_string(r) + ".txt")));
  ASSERT_EQ(quox::testing_support::folderNames(p("out")).size(), size_t(kFiles));
  for (int i = 1; i <= kFiles; ++i) {
    const std::string name = p("out/" + std::to_string(i) + "_card.svg");
    SCOPED_TRACE(name);
    const std::string content = slurp(name);
    int owners = 0;
    for (int r = 0; r < kRuns; ++r) {
      const bool holds = content.find("Label_r" + std::to_string(r) + "n" + std::to_string(i) + "\"") != std::string::npos;
      const bool refused = errs[r].find("not written: " + name + " ") != std::string::npos;
      EXPECT_NE(holds, refused) << "run " << r << ":\n" << errs[r];
      owners += holds;
    }
    EXPECT_EQ(owners, 1);
  }
}

TEST_F(QuoxMergeFiles, ABatchIntoAFolderThatCannotBeWrittenFailsNamingTheFilesAndTheReason) {
  std::string err;
  const int code = runLocked(p("out"), batch(), &err);
  if (code == quox::testing_support::kNeedsUnreachable)
    GTEST_SKIP() << "the unprivileged account cannot read the checkout or the build";
  EXPECT_EQ(code, 1);
  EXPECT_NE(err.find("not written: " + p("out/1_card.svg") + ": Permission denied"), std::string::npos) << err;
  EXPECT_NE(err.find("not written: " + p("out/3_card.svg") + ": Permission denied"), std::string::npos) << err;
  EXPECT_EQ(err.find("FWRT"), std::string::npos) << err;
  EXPECT_TRUE(quox::testing_support::folderNames(p("out")).empty());
}

TEST_F(QuoxMergeFiles, AFullDiskNamesTheFileAndTheReasonAndKeepsNoPart) {
  // A disk that fills up: no file may grow past 1000 bytes.
  const struct {
    std::vector<std::string> line;
    std::string says;
  } cases[] = {
      {batch(), "not written: " + p("out/1_card.svg") + ": File too large"},
      {{"merge", p("card.svg"), "--data", p("ten.tsv"), "--columns", "2", "--rows", "2", "-o", p("page.svg")},
       "cannot write " + p("page.svg") + ": File too large"},
      {{"merge", p("card.svg"), "--data", p("ten.tsv"), "--artboards", "-o", p("pages.pdf")},
       "cannot write " + p("pages.pdf") + ": File too large"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    const std::string errFile = p("err.txt");
    const int code = quox::testing_support::runWithFileSizeLimit(1000, [&] {
      std::string text;
      const int exit = runQuox(c.line, &text);
      std::ofstream(errFile) << text;
      return exit;
    });
    const std::string err = slurp(errFile);
    EXPECT_EQ(code, 1) << err;
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    EXPECT_EQ(err.find("FWRT"), std::string::npos) << err;
  }
  EXPECT_TRUE(quox::testing_support::folderNames(p("out")).empty());
  EXPECT_FALSE(fs::exists(p("page.svg")));
  EXPECT_FALSE(fs::exists(p("pages.pdf")));
}

TEST_F(QuoxMergeFiles, NamesOfUpTo255BytesAreWrittenAndCutNamesKeepTheirExtension) {
  // The temporary file beside a long name is no longer than a name may be.
  for (size_t bytes : {248u, 251u, 255u}) {
    SCOPED_TRACE(bytes);
    const std::string png = std::string(bytes - 4, 'p') + ".png", svg = std::string(bytes - 4, 's') + ".svg";
    std::string err;
    EXPECT_EQ(runQuox({"render", p("in.svg"), "-o", p(png), "--dpi", "36"}, &err), 0) << err;
    EXPECT_EQ(runQuox({"barcode", "jan13", "490123456789", "-o", p(svg)}, &err), 0) << err;
    EXPECT_TRUE(fs::is_regular_file(p(png)));
    EXPECT_TRUE(fs::is_regular_file(p(svg)));
    fs::remove(p(png));
    fs::remove(p(svg));
  }
  // Names from fields longer than a name may be (one with a three-byte character at
  // the cut) are cut before the extension.
  std::ofstream(p("long.tsv")) << std::string(300, 'x') << "\tc\t\tG\t\n"
                               << std::string(250, 'y') << "\xE3\x81\x82" << std::string(50, 'z') << "\tc\t\tG\t\n";
  for (const char* number : {"none", "before"}) {
    SCOPED_TRACE(number);
    fs::remove_all(dir_ / "out");
    fs::create_directories(dir_ / "out");
    std::string err;
    ASSERT_EQ(runQuox({"merge", p("card.svg"), "--data", p("long.tsv"), "--batch", p("out"), "--columns", "1",
                       "--rows", "1", "--name-from", "field:1", "--number", number},
                      &err),
              0)
        << err;
    const std::vector<std::string> names = quox::testing_support::folderNames(p("out"));
    ASSERT_EQ(names.size(), 2u);
    for (const std::string& name : names) {
      SCOPED_TRACE(name);
      EXPECT_LE(name.size(), 255u);
      EXPECT_GT(name.size(), 240u);
      EXPECT_TRUE(name.ends_with(".svg"));
    }
  }
}

TEST_F(QuoxMergeFiles, BidirectionalControlsInNamesFromFieldsAreReplaced) {
  // Each would show the name in another order than its bytes ("A<RLO>gvs.exe" shows as
  // "Aexe.svg"); they are replaced as other unsafe characters are.
  const struct {
    const char* control;
    const char* name;
  } cases[] = {
      {"\xE2\x80\xAE", "RLO"}, {"\xE2\x80\xAA", "LRE"}, {"\xE2\x80\xAB", "RLE"}, {"\xE2\x80\xAC", "PDF"},
      {"\xE2\x80\xAD", "LRO"}, {"\xE2\x80\x8E", "LRM"}, {"\xE2\x80\x8F", "RLM"}, {"\xE2\x81\xA6", "LRI"},
      {"\xE2\x81\xA7", "RLI"}, {"\xE2\x81\xA8", "FSI"}, {"\xE2\x81\xA9", "PDI"}, {"\xD8\x9C", "ALM"},
  };
  std::string records;
  for (const auto& c : cases) records += std::string(c.name) + c.control + "exe\tc\t\tG\t\n";
  std::ofstream(p("bidi.tsv")) << records;
  fs::create_directories(dir_ / "out");
  std::string err;
  ASSERT_EQ(runQuox({"merge", p("card.svg"), "--data", p("bidi.tsv"), "--batch", p("out"), "--columns", "1", "--rows",
                     "1", "--name-from", "field:1", "--number", "none"},
                    &err),
            0)
      << err;
  std::vector<std::string> expected;
  for (const auto& c : cases) expected.push_back(std::string(c.name) + "-exe.svg");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(quox::testing_support::folderNames(p("out")), expected);
}

TEST_F(QuoxMergeFiles, ADataFileIsRefusedAtItsFirstNulByteNotReadThrough) {
  // A NUL byte in the first record of a data file of a terabyte (sparse: it takes no
  // room). Read through, it would take the run far past the CPU time it is given here;
  // refused at the NUL, it takes none of it.
  const std::string data = p("huge.tsv");
  {
    std::ofstream(data, std::ios::binary) << std::string("n\0\tc\t\tG\t\n", 9);
  }
  std::error_code ec;
  fs::resize_file(data, std::uintmax_t(1) << 40, ec);
  if (ec) GTEST_SKIP() << "the temporary folder cannot hold a sparse file of a terabyte: " << ec.message();
  std::fflush(nullptr);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const struct rlimit cpu{60, 60};
    ::setrlimit(RLIMIT_CPU, &cpu);
    std::string err;
    const int code = runQuox({"merge", p("card.svg"), "--data", data, "-o", p("o.svg")}, &err);
    std::ofstream(p("err.txt")) << err;
    ::_exit(code);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  const std::string err = slurp(p("err.txt"));
  fs::remove(data);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 1) << err;
  EXPECT_NE(err.find("NUL byte"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(p("o.svg")));
}

TEST_F(QuoxMergeFiles, ALongScanOfTheDataFileShowsHowFarItIs) {
  // The checks read a data file through several times before the first label: on a
  // file of gigabytes that takes minutes, so each pass tells its tenths. A small file
  // shows them with --progress; without it, only a file of 64 MiB or more does.
  const std::string data = p("long.tsv");
  {
    std::ofstream out(data, std::ios::binary);
    for (int i = 0; i < 100000; ++i) out << "n" << i << "\tc\t\tG\t\n";
  }
  ASSERT_GT(fs::file_size(data), std::uintmax_t(1) << 20);
  const std::string passStart = "quox merge: checking " + data + ": 0%\n";
  const std::string passEnd = "quox merge: checking " + data + ": 100%\n";
  for (const bool progress : {true, false}) {
    SCOPED_TRACE(progress ? "--progress" : "no --progress");
    std::vector<std::string> args = {"merge", p("card.svg"), "--data", data, "--stop", "1", "-o", p("o.svg")};
    if (progress) args.push_back("--progress");
    std::string err;
    ASSERT_EQ(runQuox(args, &err), 0) << err;
    EXPECT_EQ(err.find(passStart) != std::string::npos, progress) << err;
    EXPECT_EQ(err.find(passEnd) != std::string::npos, progress) << err;
    if (progress) EXPECT_NE(err.find("checking " + data + ": 50%"), std::string::npos) << err;
  }
}

TEST_F(QuoxMergeFiles, TheSerialFileIsWholeAndALinkIsWrittenThrough) {
  std::ofstream(p("real/numbers.txt")) << "old";
  fs::create_symlink("real/numbers.txt", dir_ / "numbers.txt");
  std::string err;
  ASSERT_EQ(runQuox(serial(p("numbers.txt")), &err), 0) << err;
  EXPECT_TRUE(fs::is_symlink(dir_ / "numbers.txt"));
  EXPECT_EQ(slurp(p("real/numbers.txt")),
            "\xEF\xBB\xBF" "490123400001\tA-0099\r490123400002\tA-0100\r490123400003\tA-0101");
  EXPECT_EQ(quox::testing_support::folderNames(p("real")), (std::vector<std::string>{"numbers.txt"}));
}

TEST_F(QuoxMergeFiles, ASerialFileInAFolderThatCannotBeWrittenFailsAndWritesNothing) {
  fs::create_directories(dir_ / "locked");
  std::string err;
  const int code = runLocked(p("locked"), serial(p("locked/numbers.txt")), &err);
  if (code == quox::testing_support::kNeedsUnreachable)
    GTEST_SKIP() << "the unprivileged account cannot read the checkout or the build";
  EXPECT_EQ(code, 1);
  EXPECT_NE(err.find("the serial data file " + p("locked/numbers.txt") + " cannot be written"), std::string::npos)
      << err;
  EXPECT_TRUE(quox::testing_support::folderNames(p("locked")).empty());
  EXPECT_FALSE(fs::exists(p("numbered.svg")));
}

}  // namespace
