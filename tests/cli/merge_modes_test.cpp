// `quox merge` in every run form, read back the way a user opens the result: the
// written documents' artboards, names and texts, barcodes decoded with zxing-cpp and
// zbar, batch files counted and named, and the template never changed.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "host/io/document_file.h"
#include "host/io/render.h"
#include "host/model/document.h"
#include "host/sdk/AITag.h"
#include "host/sdk/AIText.h"
#include "host/sdk/DocumentSuites.h"
#include "cli/quox_cli.h"
#include "tests/cli/merge_run_fixture.h"
#include "tests/cli/run_quox.h"
#include "tests/support/file_limits.h"
#include "tests/support/symbol_reader.h"

namespace {

namespace fs = std::filesystem;
using quox::cli_testing::runQuox;

// Adds barcode reading to the merge fixture. A test runs the command on files in dir_, opens what
// was written, then compares artboards, texts and decoded symbols. Helpers such as example(),
// fixture(), write(), bytes() and open() are inherited.
class QuoxMergeModes : public quox::cli_testing::MergeRunTest {
 protected:
  // The symbols zxing-cpp and zbar read on artboard n.
  static std::set<std::string> barcodesOn(const quox::host::Document& d, size_t n, double dpi = 400) {
    // Rendering is limited to the one artboard's rectangle, so a symbol on a neighbouring artboard
    // cannot satisfy a check meant for this one.
    quox::host::RenderOptions opt;
    opt.dpi = dpi;
    opt.area = d.artboards[n].rect;
    quox::host::RenderedImage img;
    std::string message;
    // EXPECT rather than ASSERT, because a fatal gtest assertion cannot be used in a function that
    // returns a value.
    EXPECT_EQ(quox::host::renderToImage(d, opt, img, &message), kNoErr) << message;
    quox::test::GrayImage gray(img.width, img.height);
    for (size_t i = 0; i < img.argb.size(); ++i) {
      // Alpha is dropped and the three colour bytes are averaged with equal weight: pure red,
      // 0xFFFF0000, becomes 255 / 3 = 85.
      const uint32_t p = img.argb[i];
      gray.pixels[i] = uint8_t((((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255)) / 3);
    }
    std::set<std::string> texts;
    // Both readers share one set, told apart by a prefix such as "zxing:4901234000018" or
    // "zbar:4901234000018". A check thus names the reader it relies on, and a symbol read twice by
    // one reader counts once.
    for (const auto& r : quox::test::readSymbols(gray)) texts.insert(r.reader + ":" + r.text);
    return texts;
  }
};

TEST_F(QuoxMergeModes, ReadmeExampleRunsAsWritten) {
  // Three columns by four rows give 12 cells, which is why the 12 records have to fit on a single
  // page.
  const std::string templ = example("merge_template.svg");
  const std::string data = example("records.tsv");
  // The template's bytes are taken before the run so that the comparison afterwards catches any
  // write to it, even one that would still open correctly.
  const std::string before = bytes(templ);
  std::string err;
  ASSERT_EQ(runQuox({"merge", templ, "--data", data, "--columns", "3", "--rows", "4", "-o", (dir_ / "page.svg").string()},
                    &err),
            0)
      << err;
  EXPECT_NE(err.find("quox merge: 12 records placed on 1 page"), std::string::npos) << err;
  EXPECT_EQ(err.find("ファイルの終り"), std::string::npos) << err;  // the end of the data is no error
  quox::host::Document* d = open((dir_ / "page.svg").string());
  const auto texts = textsOn(*d, 0);
  for (const char* name : {"山田 太郎", "山本 葵", "株式会社サンプル"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), name), texts.end()) << name;
  // 250 dpi instead of the default 400, a harder reading condition. One code is looked up from
  // each reader, so both have to work on this page.
  const auto codes = barcodesOn(*d, 0, 250);
  EXPECT_TRUE(codes.count("zxing:4901234000018")) << codes.size();
  EXPECT_TRUE(codes.count("zbar:4901234000124"));
  EXPECT_EQ(bytes(templ), before);
  // The same run as a PDF, and from the Shift_JIS CSV.
  EXPECT_EQ(runQuox({"merge", templ, "--data", example("records_sjis.csv"), "--columns", "3", "--rows", "4", "-o",
                     (dir_ / "page.pdf").string()},
                    &err),
            0)
      << err;
  // rfind with start position 0 can match at the very beginning only, so 0 means the file starts
  // with the PDF signature and npos means it does not.
  EXPECT_EQ(bytes((dir_ / "page.pdf").string()).rfind("%PDF", 0), 0u);
}

// The README's QR example: each cell's QR Code reads its record's field 4.
TEST_F(QuoxMergeModes, ReadmeQrExampleFillsAQrCodePerRecord) {
  const std::string templ = example("qr_template.svg");
  const std::string data = example("records_qr.tsv");
  std::string err;
  // Two columns by four rows hold the eight records on one page, with one QR Code and one link
  // number per cell.
  ASSERT_EQ(runQuox({"merge", templ, "--data", data, "--columns", "2", "--rows", "4", "-o", (dir_ / "qr.svg").string()},
                    &err),
            0)
      << err;
  EXPECT_NE(err.find("quox merge: 8 records placed on 1 page"), std::string::npos) << err;
  quox::host::Document* d = open((dir_ / "qr.svg").string());
  const auto codes = barcodesOn(*d, 0, 250);
  for (int r = 1; r <= 8; ++r)
    EXPECT_TRUE(codes.count("zxing:https://example.com/item/" + std::to_string(r))) << r;
  // The cells carry a JAN-13 beside the QR Code, so filling the one must not have cost the other.
  EXPECT_TRUE(codes.count("zxing:4901234000018"));
}

TEST_F(QuoxMergeModes, AddedArtboardsAreNamedAndFilledRecordByRecord) {
  const std::string templ = fixture("merge/label_template.svg");
  const std::string data = fixture("merge/labels.tsv");
  // The returned paths are not used. These calls matter for the pictures they place in the test's
  // folder, where the run can find them.
  fixture("host/red.jpg");
  fixture("host/checker.png");
  const std::string before = bytes(templ);
  std::string err;
  ASSERT_EQ(runQuox({"merge", templ, "--data", data, "--artboards", "-o", (dir_ / "out.svg").string()}, &err), 0) << err;
  // The template's own artboard takes the first record, so nine pages need eight new artboards.
  EXPECT_NE(err.find("9 records placed on 9 pages, 8 artboards added"), std::string::npos) << err;
  quox::host::Document* d = open((dir_ / "out.svg").string());
  ASSERT_EQ(d->artboards.size(), 9u);
  EXPECT_EQ(d->artboards[0].name, "Label_山田 太郎");
  EXPECT_EQ(d->artboards[2].name, "Label_引用 名前");  // quotes released as in every field
  EXPECT_EQ(d->artboards[1].rect.left - d->artboards[0].rect.left, 260);  // 240-point labels, 20 apart
  const auto first = textsOn(*d, 0);
  EXPECT_EQ(first.front(), "山田 太郎");
  EXPECT_NE(std::find(first.begin(), first.end(), "A"), first.end());   // the heading
  EXPECT_NE(std::find(first.begin(), first.end(), "p1"), first.end());  // the page number
  // Artboard indexes count from 0 while page numbers count from 1: index 4 is the fifth record and
  // has to show "p5".
  const auto fifth = textsOn(*d, 4);
  EXPECT_NE(std::find(fifth.begin(), fifth.end(), "p5"), fifth.end());
  // "Company" would be the template's sample text showing through where the record has nothing to
  // put in its place.
  EXPECT_EQ(std::find(fifth.begin(), fifth.end(), "Company"), fifth.end());  // an empty field leaves no text
  EXPECT_TRUE(barcodesOn(*d, 0).count("zxing:4901234000018"));
  // Index 8 is the ninth and last record. Reading it with zbar, after zxing on the first, covers
  // both ends of the run and both readers.
  EXPECT_TRUE(barcodesOn(*d, 8).count("zbar:4901234000094"));
  EXPECT_EQ(bytes(templ), before);
}

// Skewer order runs through the pages before it moves to the next cell, so that a cut stack of
// sheets stays in sequence. Ten records at four cells a page need three pages, and record i lands
// on page (i - 1) % 3, counted from 0.
TEST_F(QuoxMergeModes, SkewersOnArtboards) {
  const std::string templ = fixture("merge/label_template.svg");
  std::string rows;
  // Five tab-separated fields a row, with the second, third and fifth empty. The leading "n" is
  // what the names lambda later uses to pick these texts out.
  for (int i = 1; i <= 10; ++i) rows += "n" + std::to_string(i) + "\t\t\tG\t\n";
  const std::string data = write("ten.tsv", rows);
  std::string err;
  ASSERT_EQ(runQuox({"merge", templ, "--data", data, "--artboards", "--skewers", "--columns", "2", "--rows", "2",
                     "--cell-width", "60", "--cell-height", "36", "-o", (dir_ / "out.svg").string()},
                    &err),
            0)
      << err;
  quox::host::Document* d = open((dir_ / "out.svg").string());
  ASSERT_EQ(d->artboards.size(), 3u);
  // Joins the texts starting with 'n' in the order textsOn returns them, so the comparison covers
  // the order of the cells as well as their contents. An empty text is harmless here, since t[0]
  // is then the terminating null.
  auto names = [&](size_t n) {
    std::string s;
    for (const std::string& t : textsOn(*d, n))
      if (t[0] == 'n') s += t + " ";
    return s;
  };
  // Successive cells of one page are three records apart, the page count: 1, 4, 7, 10. The tenth
  // record makes the first page the only full one.
  EXPECT_EQ(names(0), "n1 n4 n7 n10 ");
  EXPECT_EQ(names(1), "n2 n5 n8 ");
  EXPECT_EQ(names(2), "n3 n6 n9 ");
}

// 25 records at 2 x 2 cells make seven pages, the last with one record. At three pages a file that
// gives files of 3, 3 and 1 pages.
TEST_F(QuoxMergeModes, BatchWritesOneFilePerThreePagesInItsFolder) {
  const std::string templ = fixture("merge/label_template.svg", "card.svg");
  std::string rows;
  for (int i = 1; i <= 25; ++i) rows += "n" + std::to_string(i) + "\tc\t\tG\t\n";
  const std::string data = write("25.tsv", rows);
  fs::create_directories(dir_ / "out");
  const std::string before = bytes(templ);
  std::string err;
  // Kept in a variable because the same command runs three times: into an empty folder, over its
  // own results, and again with --overwrite.
  const std::vector<std::string> args{"merge",  templ, "--data", data, "--batch", (dir_ / "out").string(),
                                      "--pages-per-file", "3", "--columns", "2", "--rows", "2",
                                      "--cell-width", "60", "--cell-height", "36"};
  ASSERT_EQ(runQuox(args, &err), 0) << err;
  EXPECT_NE(err.find("3 files written"), std::string::npos) << err;
  EXPECT_EQ(filesIn(dir_ / "out"), (std::vector<std::string>{"1_card.svg", "2_card.svg", "3_card.svg"}));
  for (auto [file, boards] : {std::pair{"1_card.svg", 3u}, std::pair{"2_card.svg", 3u}, std::pair{"3_card.svg", 1u}})
    EXPECT_EQ(open((dir_ / "out" / file).string())->artboards.size(), boards) << file;
  // The second file opens with page four. Three pages of four records come before it, so its first
  // artboard is named after record 3 * 4 + 1 = 13.
  EXPECT_EQ(open((dir_ / "out" / "2_card.svg").string())->artboards[0].name, "Label_n13");
  EXPECT_EQ(bytes(templ), before);
  // Existing files are refused unless --overwrite; the refused ones are listed. Only
  // the template may be open for a batch: the documents read above are closed.
  quox::host::closeAllDocuments();
  // Same arguments, but now the three names are taken, so the run has to fail with code 1 rather
  // than replace them.
  EXPECT_EQ(runQuox(args, &err), 1);
  EXPECT_NE(err.find("not written: " + (dir_ / "out" / "1_card.svg").string()), std::string::npos) << err;
  EXPECT_NE(err.find("出力できなかったファイルがあります。"), std::string::npos) << err;
  auto again = args;
  again.push_back("--overwrite");
  EXPECT_EQ(runQuox(again, &err), 0) << err;
  // Overwriting reuses the three names. A higher count would mean the run had written copies under
  // new names instead.
  EXPECT_EQ(filesIn(dir_ / "out").size(), 3u);
}

// Field values become file names here, so each record tries one way of leaving the folder or of
// making a name that some system cannot hold. --number none removes the counter prefix that would
// otherwise keep the names distinct.
TEST_F(QuoxMergeModes, BatchNamesFromFieldsStayInTheFolder) {
  const std::string templ = fixture("merge/label_template.svg", "card.svg");
  // ../x, CON, "...", a Shift_JIS name whose trail byte is a backslash, and a repeat.
  const std::string data = write("names.csv", "../x\nCON\n...\n\x95\x5C\x8E\xA6\nCON\n");
  fs::create_directories(dir_ / "out");
  std::string err;
  ASSERT_EQ(runQuox({"merge", templ, "--data", data, "--separator", "comma", "--encoding", "shift_jis", "--batch",
                     (dir_ / "out").string(), "--name-from", "field:1", "--number", "none"},
                    &err),
            0)
      << err;
  // Five records give five files. "../x" becomes "-x", "..." shrinks to "_", CON is wrapped in
  // underscores, and the second CON gets a 2 so that it does not replace the first.
  EXPECT_EQ(filesIn(dir_ / "out"),
            (std::vector<std::string>{"-x.svg", "_.svg", "_CON_.svg", "_CON_2.svg", "表示.svg"}));
  // In the parent folder card.svg is the one name that may contain ".svg", at position 4. For any
  // other name the search has to come back with npos.
  for (const std::string& f : filesIn(dir_)) EXPECT_EQ(f.find(".svg"), f == "card.svg" ? 4u : std::string::npos) << f;
  // This is where "../x" would have landed if it had been joined to the output folder unchanged.
  EXPECT_FALSE(fs::exists(dir_ / "x.svg"));
}

// The batch folder is the template's own folder and the second record is called "card", so its
// output would be card.svg, the template. --overwrite is given on purpose: permission to replace
// files must not extend to the template.
TEST_F(QuoxMergeModes, ABatchNameHittingTheTemplateStopsBeforeThatFile) {
  const std::string templ = fixture("merge/label_template.svg", "card.svg");
  const std::string data = write("names.tsv", "first\ncard\nthird\n");
  const std::string before = bytes(templ);
  std::string err;
  EXPECT_EQ(runQuox({"merge", templ, "--data", data, "--batch", dir_.string(), "--name-from", "field:1", "--number",
                     "none", "--overwrite"},
                    &err),
            1);
  EXPECT_EQ(bytes(templ), before);
  // Files are made in record order and the run stops at the clash: the file before it stays, the
  // one after it is not started.
  EXPECT_TRUE(fs::exists(dir_ / "first.svg"));
  EXPECT_FALSE(fs::exists(dir_ / "third.svg"));
}

// The page count poppler reads in a PDF.
int pdfPages(const std::string& path) {
  // The path goes into single quotes for the shell, so it must not contain a single quote itself.
  // Error output is discarded, and a failure shows up as -1.
  std::FILE* p = ::popen(("pdfinfo '" + path + "' 2>/dev/null").c_str(), "r");
  if (!p) return -1;
  char line[256];
  // Stays -1 when pdfinfo prints no "Pages:" line, for example for a file it cannot read, so that
  // this cannot be mistaken for a real count.
  int pages = -1;
  while (std::fgets(line, sizeof line, p))
    if (std::strncmp(line, "Pages:", 6) == 0) pages = std::atoi(line + 6);
  ::pclose(p);
  return pages;
}

// Double-sided printing puts two pages into a job, so nine pages make five jobs, the last with one
// page. They still have to end up in one PDF of nine pages.
TEST_F(QuoxMergeModes, BatchPrintPutsEveryJobIntoOnePdf) {
  const std::string templ = fixture("merge/label_template.svg");
  const std::string data = fixture("merge/labels.tsv");
  fixture("host/red.jpg");
  fixture("host/checker.png");
  const std::string pdf = (dir_ / "print.pdf").string();
  std::string err;
  ASSERT_EQ(runQuox({"merge", templ, "--data", data, "--print", pdf, "--double-sided"}, &err), 0) << err;
  EXPECT_NE(err.find("9 records placed on 9 pages, 5 print jobs"), std::string::npos) << err;
  EXPECT_EQ(pdfPages(pdf), 9);
  // Prints to the same path again. Four pages afterwards show that the file was replaced;
  // appending would have given 13.
  ASSERT_EQ(runQuox({"merge", templ, "--data", data, "--print", pdf, "--stop", "4"}, &err), 0) << err;
  EXPECT_EQ(pdfPages(pdf), 4);
}

TEST_F(QuoxMergeModes, APrintFileThatCannotBeFinishedFailsAndKeepsTheOldOne) {
  const std::string templ = fixture("merge/label_template.svg");
  const std::string data = fixture("merge/labels.tsv");
  fixture("host/red.jpg");
  fixture("host/checker.png");
  const std::string pdf = (dir_ / "print.pdf").string();
  // The temporary stream closes at the end of this statement, so "old" is on disk before the run
  // begins.
  std::ofstream(pdf) << "old";
  // The size limit makes writing fail part-way, as a full disk would. The check sits inside the
  // callback and comes back as a number: 0 when the command exited with 1 and named the file,
  // otherwise 1.
  const int code = quox::testing_support::runWithFileSizeLimit(2000, [&] {
    std::string err;
    const int exit = runQuox({"merge", templ, "--data", data, "--print", pdf}, &err);
    return exit == 1 && err.find("writing " + pdf + " failed") != std::string::npos ? 0 : 1;
  });
  EXPECT_EQ(code, 0);
  std::ifstream in(pdf);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
  // Looks for an unfinished output left under a temporary name. The kept "print.pdf" does not
  // match, because its "print" has no dot in front.
  for (const std::string& name : quox::testing_support::folderNames(dir_.string()))
    EXPECT_EQ(name.find(".print"), std::string::npos) << name;
}

// Two objects count side by side, and the options pair up by position: the first --serial-start
// and --serial-step belong to the barcode, the second pair to the ticket number.
TEST_F(QuoxMergeModes, SerialNumbersCountUpAndTheSerialFileKeepsItsBytes) {
  const std::string templ = fixture("merge/serial_template.svg");
  const std::string serial = (dir_ / "serial.txt").string();
  std::string err;
  // The objects in stacking order from the top: the JAN-13, then the ticket number.
  ASSERT_EQ(runQuox({"merge", templ, "--serial", "--count", "3", "--serial-start", "490123400001", "--serial-step", "1",
                     "--serial-start", "A-0099", "--serial-step", "A-0001", "--serial-file", serial, "--artboards",
                     "-o", (dir_ / "out.svg").string()},
                    &err),
            0)
      << err;
  // The exact bytes matter: a UTF-8 byte order mark, a tab between the codes, a carriage return
  // between records and none after the last. The literal is split after \xBF because the digits
  // that follow would otherwise be read as part of the hex escape. A-0099 plus A-0001 carries to
  // A-0100.
  EXPECT_EQ(bytes(serial), "\xEF\xBB\xBF" "490123400001\tA-0099\r490123400002\tA-0100\r490123400003\tA-0101");
  quox::host::Document* d = open((dir_ / "out.svg").string());
  ASSERT_EQ(d->artboards.size(), 3u);
  const auto third = textsOn(*d, 2);
  EXPECT_NE(std::find(third.begin(), third.end(), "A-0101"), third.end());
  // The serial file holds 12 digits and the symbol 13. For 490123400002 the weighted sum is 55, so
  // the check digit is 5.
  EXPECT_TRUE(barcodesOn(*d, 1).count("zxing:4901234000025"));
  // Without -o only the serial file is written.
  ASSERT_EQ(runQuox({"merge", templ, "--serial", "--count", "2", "--serial-start", "99999999", "--serial-start", "A-9999",
                     "--serial-file", serial},
                    &err),
            0)
      << err;
  // What happens on overflow: 99999999 grows by a digit to 100000000, and the carry out of A-9999
  // goes to the front as 1A-0000. No step is given here, and both codes go up by one.
  EXPECT_EQ(bytes(serial), "\xEF\xBB\xBF" "99999999\tA-9999\r100000000\t1A-0000");
}

// A batch takes each record's changes back before the next file: a tag changed and then
// deleted within one record must come back without touching the freed tag (this run
// used to end in a segmentation fault after the first file).
TEST_F(QuoxMergeModes, SerialBatchWritesAFileARecordWithItsOwnNumber) {
  const std::string templ = fixture("merge/serial_template.svg");
  const fs::path out = dir_ / "batch";
  fs::create_directory(out);
  std::string err;
  ASSERT_EQ(runQuox({"merge", templ, "--serial", "--count", "8", "--serial-start", "490123400001", "--serial-start",
                     "A-0001", "--batch", out.string() + "/"},
                    &err),
            0)
      << err;
  EXPECT_NE(err.find("8 files written"), std::string::npos) << err;
  // The first and the last file are enough to show that the numbers moved on by one per file: 1
  // gives check digit 8, and 8 gives check digit 7.
  for (const auto& [n, code] : {std::pair{1, "zxing:4901234000018"}, std::pair{8, "zxing:4901234000087"}}) {
    SCOPED_TRACE(n);
    // The record number leads the file name, as in "8_serial_template.svg", since no --number or
    // --name-from option changes it.
    quox::host::Document* d = open((out / (std::to_string(n) + "_serial_template.svg")).string());
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(barcodesOn(*d, 0).count(code));
  }
}

// Without --serial-start each <SN> object starts from what it holds: the barcode from
// the data it was made with, the text from its text.
TEST_F(QuoxMergeModes, SerialStartCodesDefaultToTheTemplateObjectsOwnData) {
  const std::string templ = fixture("merge/serial_template.svg");
  const std::string serial = (dir_ / "serial.txt").string();
  std::string err;
  ASSERT_EQ(runQuox({"merge", templ, "--serial", "--count", "2", "--serial-file", serial, "--artboards", "-o",
                     (dir_ / "out.svg").string()},
                    &err),
            0)
      << err;
  // The first record repeats the template's own values and the second is one higher, so the
  // default start is used as it is and not stepped beforehand.
  EXPECT_EQ(bytes(serial), "\xEF\xBB\xBF" "490000000000\tA-0099\r490000000001\tA-0100");
  quox::host::Document* d = open((dir_ / "out.svg").string());
  ASSERT_EQ(d->artboards.size(), 2u);
  // 490000000001 has the weighted sum 4 + 27 + 3 = 34, hence the final 6.
  EXPECT_TRUE(barcodesOn(*d, 1).count("zxing:4900000000016"));
}

// Ctrl-C part-way through a long run: exit 130 and no partial output; a batch keeps
// the files it finished, whole, and leaves no temporary file.
TEST_F(QuoxMergeModes, CtrlCStopsALongRunWithoutPartialFiles) {
  const std::string templ = fixture("merge/label_template.svg");
  std::string records;
  // Enough records to keep the command busy: at 4 x 5 cells a page, 3000 of them come to 150
  // pages.
  for (int r = 1; r <= 3000; ++r) records += "Name " + std::to_string(r) + "\tCompany\t4901234567894\tG\t\n";
  const std::string data = write("many.tsv", records);
  const std::vector<std::string> common = {"merge", templ, "--data", data, "--columns", "4", "--rows", "5",
                                           "--cell-width", "40", "--cell-height", "28", "--progress", "--skip-bad"};
  const fs::path batch = dir_ / "batch";
  fs::create_directories(batch);
  // Three forms of output, since each has its own way to leave something half done. The first two
  // name the same out.svg, which must not exist after either.
  const struct {
    const char* name;
    std::vector<std::string> form;
  } runs[] = {
      {"artboards", {"--artboards", "-o", (dir_ / "out.svg").string()}},
      // Option held (no fitting) fills the page cell by cell, its progress in tenths.
      {"one page", {"--no-fit", "-o", (dir_ / "out.svg").string()}},
      {"batch", {"--batch", batch.string()}},
  };
  for (const auto& run : runs) {
    SCOPED_TRACE(run.name);
    std::vector<std::string> args = common;
    args.insert(args.end(), run.form.begin(), run.form.end());
    // run() takes an argument list like main's, so the program name has to come first.
    args.insert(args.begin(), "quox");
    // The command's errors go into a pipe filled so that the "0%" and "10%" lines
    // fill it exactly: the command then blocks writing "20%" until the signal has
    // been sent, however fast the run, so the interrupt always lands mid-run.
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    // The real capacity is asked for because it varies by system. With 65536 bytes, the two lines
    // take 15 + 16 = 31 bytes and the filler 65505.
    const int capacity = ::fcntl(pipeFds[1], F_GETPIPE_SZ);
    const std::string firstLines = "quox merge: 0%\nquox merge: 10%\n";
    ASSERT_GT(capacity, int(firstLines.size()));
    const std::string filler(size_t(capacity) - firstLines.size(), '#');
    ASSERT_EQ(::write(pipeFds[1], filler.data(), filler.size()), ssize_t(filler.size()));
    // Flushed before the fork, or the child would inherit a copy of the buffered output and could
    // print it a second time.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {  // the command in a process of its own, its errors into the pipe
      ::dup2(pipeFds[1], 2);
      ::close(pipeFds[0]);
      ::close(pipeFds[1]);
      // The pointers refer to the strings in args, which must stay alive and unchanged while the
      // command runs. The child then leaves through _exit, so it does not go on with the parent's
      // tests or run its exit handlers.
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      ::_exit(quox::cli::run(int(argv.size()), argv.data()));
    }
    ::close(pipeFds[1]);
    bool interrupted = false, ended = false;
    int status = 0;
    // Polls every 2 ms, for about a minute at most, so that a command that hangs does not hang the
    // test loop with it.
    for (int waited = 0; waited < 60000 && !interrupted; waited += 2) {
      // FIONREAD tells how many bytes are waiting without taking any out. Reading here would make
      // room in the pipe and let the command run on before the signal.
      int held = 0;
      ASSERT_EQ(::ioctl(pipeFds[0], FIONREAD, &held), 0);
      // A full pipe means that both expected lines have arrived and the next write has to wait,
      // which is the moment to interrupt.
      if (held == capacity) {
        ::kill(child, SIGINT);
        interrupted = true;
      } else if (::waitpid(child, &status, WNOHANG) == child) {
        // This waitpid has already collected the child. The flag keeps the code below from waiting
        // for it a second time, which would fail.
        ended = true;
        break;
      } else {
        ::usleep(2000);
      }
    }
    std::string err;
    char buf[512];
    // Draining the pipe is what frees the blocked command to notice the signal, so it has to come
    // before the blocking waitpid below. The loop ends when the child exits, because the parent
    // has closed its own write end.
    for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;) err.append(buf, size_t(n));
    // The filler went in first, so removing its length from the front leaves just what the command
    // wrote.
    err.erase(0, filler.size());
    EXPECT_EQ(err.substr(0, firstLines.size()), firstLines);
    ::close(pipeFds[0]);
    if (!interrupted && !ended) ::kill(child, SIGKILL);
    if (!ended) ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(interrupted) << err;
    // The command has to catch the signal and exit by itself. Death by the signal would fail here,
    // even though a shell reports both as 130, that is 128 + 2 for SIGINT.
    ASSERT_TRUE(WIFEXITED(status)) << err;
    EXPECT_EQ(WEXITSTATUS(status), 130) << err;
    EXPECT_NE(err.find("interrupted"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(dir_ / "out.svg"));
    for (const fs::path& folder : {dir_, batch})
      for (const std::string& name : filesIn(folder))  // the home's font-list cache aside
        if (name != ".cache") EXPECT_NE(name[0], '.') << "a temporary file stayed: " << name;
  }
  // The batch's finished files are whole documents.
  const std::vector<std::string> kept = filesIn(batch);
  // Guards the loop below, which would pass without checking anything if the batch had kept no
  // file.
  EXPECT_FALSE(kept.empty());
  for (const std::string& name : kept) {
    const std::string svg = bytes((batch / name).string());
    EXPECT_GE(svg.size(), 7u);
    // The closing tag and its newline are seven characters and the last thing in a complete file,
    // so a file cut short would not end with them.
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n") << name;
  }
}

TEST_F(QuoxMergeModes, DuplicatesCopyTheTemplateIntoEveryCell) {
  const std::string templ = fixture("merge/serial_template.svg");
  std::string err;
  ASSERT_EQ(runQuox({"merge", templ, "--duplicate", "--columns", "2", "--rows", "2", "--cell-width", "60", "--cell-height",
                     "40", "-o", (dir_ / "out.svg").string()},
                    &err),
            0)
      << err;
  // Counts every occurrence in the raw SVG. The code may appear more than once in the file for a
  // single object, so the test compares with the template's own count instead of expecting a fixed
  // number.
  auto count = [](const std::string& svg) {
    size_t n = 0;
    for (size_t at = svg.find("A-0099"); at != std::string::npos; at = svg.find("A-0099", at + 1)) ++n;
    return n;
  };
  // The template moves into the first cell: four cells hold what the template held once.
  EXPECT_EQ(count(bytes((dir_ / "out.svg").string())), 4 * count(bytes(templ)));
}

// Here the objects of one page belong to different records. The expected texts are field 1 of
// record one, field 1 of record two and field 2 of record three, and the barcode takes field 3 of
// record two.
TEST_F(QuoxMergeModes, ScatteredRecordsFillTheirObjectsInPlace) {
  const std::string templ = fixture("merge/scattered_template.svg");
  const std::string data = write("s.tsv", "a1\ta2\ta3\nb1\tb2\t4901234000025\nc1\tc2\tc3\n");
  std::string err;
  ASSERT_EQ(runQuox({"merge", templ, "--data", data, "--scattered", "-o", (dir_ / "out.svg").string()}, &err), 0)
      << err;
  quox::host::Document* d = open((dir_ / "out.svg").string());
  const auto texts = textsOn(*d, 0);
  ASSERT_GE(texts.size(), 3u);
  // Compares the first three texts and leaves the rest open, since further texts may follow on the
  // artboard.
  EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 3), (std::vector<std::string>{"a1", "b1", "c2"}));
  EXPECT_TRUE(barcodesOn(*d, 0).count("zxing:4901234000025"));
}

// Eight lines at four per record make two records, l1 to l4 and l5 to l8. Finding "l7" shows that
// the second record was formed and its third field placed.
TEST_F(QuoxMergeModes, FreeImportOfOneLinePerField) {
  const std::string templ = fixture("merge/label_template.svg");
  const std::string data = write("lines.txt", "l1\nl2\nl3\nl4\nl5\nl6\nl7\nl8\n");
  std::string err;
  ASSERT_EQ(runQuox({"merge", templ, "--data", data, "--free", "2:3", "--separator", "lines", "--lines-per-record", "4",
                     "-o", (dir_ / "out.svg").string()},
                    &err),
            0)
      << err;
  EXPECT_NE(bytes((dir_ / "out.svg").string()).find("l7"), std::string::npos);
}

TEST_F(QuoxMergeModes, RefusalsNameTheirReason) {
  const std::string templ = fixture("merge/label_template.svg");
  const std::string data = fixture("merge/labels.tsv");
  // A valid drawing with no merge assignments, for the case in which there is nothing to fill.
  const std::string plain = write("plain.svg",
                                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
                                  "<text x=\"10\" y=\"20\">Hi</text></svg>");
  // Exit code 2 stands for a command line that cannot be carried out as given, such as two layouts
  // at once or a batch folder that is missing. The other refusals return 1.
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* says;
  } cases[] = {
      {{"merge", plain, "--data", data, "-o", (dir_ / "o.svg").string()}, 1, "no assigned object"},
      {{"merge", templ, "--data", data, "-o", templ}, 1, "is the template"},
      {{"merge", templ, "--data", data, "-o", data}, 1, "is the data file"},
      {{"merge", templ, "--data", data, "--artboards", "--scattered", "-o", (dir_ / "o.svg").string()}, 2, "choose one"},
      {{"merge", templ, "--data", (dir_ / "none.tsv").string(), "-o", (dir_ / "o.svg").string()}, 1,
       "ファイルが存在しないかオープンできません。"},
      {{"merge", templ, "--data", data, "--batch", (dir_ / "missing").string()}, 2, "is not a folder"},
  };
  const std::string before = bytes(templ);
  for (const Case& c : cases) {
    std::string err;
    EXPECT_EQ(runQuox(c.args, &err), c.code) << c.says << "\n" << err;
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
  }
  // One case names the template as its own output, so this comparison shows that the refusal came
  // before any writing.
  EXPECT_EQ(bytes(templ), before);
  EXPECT_FALSE(fs::exists(dir_ / "o.svg"));
}

TEST_F(QuoxMergeModes, DataFromStandardInput) {
  const std::string templ = fixture("merge/label_template.svg");
  std::istringstream in("Sato\tX\t\tG\t\n");
  // The command runs inside this process, so exchanging std::cin's buffer is enough to feed it.
  // The old buffer is put back before the first ASSERT, because a failed ASSERT returns at once
  // and would leave std::cin pointing at a destroyed stream.
  auto* old = std::cin.rdbuf(in.rdbuf());
  std::string err;
  const int code = runQuox({"merge", templ, "--data", "-", "-o", (dir_ / "out.svg").string()}, &err);
  std::cin.rdbuf(old);
  ASSERT_EQ(code, 0) << err;
  EXPECT_NE(bytes((dir_ / "out.svg").string()).find("Sato"), std::string::npos);
}

TEST_F(QuoxMergeModes, RefusedBarcodeDataIsReportedAndFailsUnlessAccepted) {
  const std::string templ = fixture("merge/label_template.svg");
  // The third field feeds the barcode, and "12" is too short for it. The same data then runs with
  // --skip-bad, where the skipped barcode no longer makes the command fail.
  const std::string data = write("bad.tsv", "A\tB\t12\tG\t\n");
  std::string err;
  EXPECT_EQ(runQuox({"merge", templ, "--data", data, "-o", (dir_ / "out.svg").string()}, &err), 1);
  EXPECT_NE(err.find("1 barcode skipped (data refused by the kind)"), std::string::npos) << err;
  EXPECT_EQ(runQuox({"merge", templ, "--data", data, "--skip-bad", "-o", (dir_ / "out.svg").string()}, &err), 0);
}

}  // namespace

namespace {

// Twelve records at 2 x 2 cells make three pages. A PNG holds one page, so the name given with -o
// becomes a pattern with the page number in front.
TEST_F(QuoxMergeModes, EveryPageOfAPngMergeGoesIntoItsOwnNumberedFile) {
  const std::string templ = example("merge_template.svg");
  const std::string data = example("records.tsv");
  std::string err;
  ASSERT_EQ(runQuox({"merge", templ, "--data", data, "--columns", "2", "--rows", "2", "--artboards", "--dpi", "300",
                     "-o", (dir_ / "labels.png").string()},
                    &err),
            0)
      << err;
  std::vector<std::string> pngs;
  // Keeps the PNG files only, as the folder may hold other files too.
  for (const std::string& f : filesIn(dir_))
    if (fs::path(f).extension() == ".png") pngs.push_back(f);
  EXPECT_EQ(pngs, (std::vector<std::string>{"1_labels.png", "2_labels.png", "3_labels.png"}));
  EXPECT_NE(err.find("3 PNG files written"), std::string::npos) << err;
  // The document was walked once for all the pages, not once a page: the writing of many
  // pages grows with the pages, not with their square.
  const size_t walks = quox::host::pageIndexesMade();
  ASSERT_EQ(runQuox({"merge", templ, "--data", data, "--columns", "2", "--rows", "2", "--artboards", "--dpi", "300",
                     "-o", (dir_ / "again.png").string()},
                    &err),
            0)
      << err;
  EXPECT_EQ(quox::host::pageIndexesMade() - walks, 1u);
  // Each page shows its own four labels: their JAN-13 codes read back.
  std::vector<std::string> codes;
  std::istringstream rows(bytes(data));
  // The code is the last field of each row. Without a tab, rfind gives npos and adding 1 wraps to
  // 0, so the whole line would be taken.
  for (std::string line; std::getline(rows, line);) codes.push_back(line.substr(line.rfind('\t') + 1));
  for (int page = 0; page < 3; ++page) {
    SCOPED_TRACE(page);
    quox::test::GrayImage img;
    ASSERT_TRUE(quox::test::readPng((dir_ / (std::to_string(page + 1) + "_labels.png")).string(), img));
    const auto read = quox::test::readSymbols(img);
    const std::vector<std::string> zbar = quox::test::textsOf(read, "zbar");
    // Four records a page in file order: page 2 with k = 3 looks up codes[11], the twelfth record.
    for (int k = 0; k < 4; ++k)
      EXPECT_NE(std::find(zbar.begin(), zbar.end(), codes[size_t(page * 4 + k)]), zbar.end()) << codes[size_t(page * 4 + k)];
  }
  // A batch file of several pages cannot be a PNG: refused before anything is made.
  fs::create_directories(dir_ / "out");
  EXPECT_EQ(runQuox({"merge", templ, "--data", data, "--batch", (dir_ / "out").string(), "--format", "png",
                     "--pages-per-file", "2"},
                    &err),
            2);
  EXPECT_NE(err.find("a PNG file holds one page"), std::string::npos) << err;
  // The folder exists but stays empty: the refusal comes before the first page is written, not
  // after it.
  EXPECT_TRUE(filesIn(dir_ / "out").empty());
}

TEST_F(QuoxMergeModes, CellsOutsideTheArtboardAreRefusedAndASheetArtboardShowsThemAll) {
  // The ticket template's artboard is one ticket (240 x 150 pt).
  const std::string ticket = example("serial_template.svg");
  std::string sheet = bytes(ticket);
  const std::string board = R"(<q:artboard rect="0 150 240 0")";
  // replace() throws when given npos as its position, so a template whose artboard line has
  // changed stops here with a clear failure.
  ASSERT_NE(sheet.find(board), std::string::npos);
  // The rectangle is left, top, right, bottom with y pointing up. The bottom at -691.89 makes the
  // height 150 + 691.89 = 841.89 pt, an A4 sheet, and the top left corner stays where the ticket
  // is.
  sheet.replace(sheet.find(board), board.size(), R"(<q:artboard rect="0 150 595.28 -691.89")");
  struct Case {
    std::string templ;
    const char* out;
    int code;
    const char* says;
  } cases[] = {
      // PDF pages and SVG viewers show the artboard only: refused before anything is made.
      {ticket, "tickets.pdf", 1, "18 of the 24 cells of a page lie wholly outside the artboard (240 x 150 pt)"},
      {ticket, "tickets.svg", 1, "18 of the 24 cells of a page lie wholly outside the artboard (240 x 150 pt)"},
      {write("sheet.svg", sheet), "tickets.pdf", 0, "24 records placed on 1 page"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.templ + " " + c.out);
    const fs::path out = dir_ / c.out;
    // Two cases write tickets.pdf, so a file left by an earlier one must not be taken for this
    // run's output.
    fs::remove(out);
    std::string err;
    EXPECT_EQ(runQuox({"merge", c.templ, "--serial", "--count", "24", "--serial-start", "490123400001",
                       "--serial-start", "A-0001", "--columns", "3", "--rows", "8", "-o", out.string()},
                      &err),
              c.code)
        << err;
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    if (c.code) {
      EXPECT_NE(err.find("アートボードの外にある配列要素があります。"), std::string::npos) << err;
      EXPECT_FALSE(fs::exists(out));
      continue;
    }
    // Every ticket is on the page.
    std::string text;
    ASSERT_EQ(quox::cli_testing::runShell("pdftotext " + out.string() + " -", &text), 0);
    // The first, a middle and the last ticket number stand in for all 24.
    for (const char* code : {"A-0001", "A-0012", "A-0024"}) EXPECT_NE(text.find(code), std::string::npos) << code;
  }
  // The record layout through the page is refused the same way, whatever the output.
  for (const char* name : {"labels.pdf", "labels.svg"}) {
    SCOPED_TRACE(name);
    std::string err;
    EXPECT_EQ(runQuox({"merge", fixture("merge/label_template.svg"), "--data", fixture("merge/labels.tsv"),
                       "--columns", "3", "--rows", "8", "-o", (dir_ / name).string()},
                      &err),
              1);
    EXPECT_NE(err.find("cells of a page lie wholly outside the artboard"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(dir_ / name));
  }
}

// The README's A4 sheet of tickets, run as its lines are written: every ticket's
// JAN-13 reads from the page printed at 200 dpi.
TEST_F(QuoxMergeModes, TheReadmesTicketSheetReadsAt200Dpi) {
  std::ifstream readme(fs::path(QUOX_TEST_DATA).parent_path().parent_path() / "README.md");
  std::string line, command;
  // Joins lines ending in a backslash, as a shell would: the text collects in held, without the
  // backslash, until a line ends normally. If several commands mention the PDF, the last one is
  // kept.
  for (std::string held; std::getline(readme, line);) {
    if (!line.empty() && line.back() == '\\') {
      held += line.substr(0, line.size() - 1);
      continue;
    }
    line = held + line;
    held.clear();
    if (line.find("build/tickets_a4.pdf") != std::string::npos) command = line;
  }
  ASSERT_FALSE(command.empty());
  // The command uses relative paths, so the test folder gets its own build folder and a link to
  // the examples, and the output stays out of the source tree.
  fs::create_directories(dir_ / "build");
  fs::create_symlink(fs::path(QUOX_TEST_DATA).parent_path().parent_path() / "examples", dir_ / "examples");
  // The folder of the program under test goes first in PATH, so the plain command name in the text
  // finds this build and not an installed one.
  const std::string script = write("sheet.sh", "PATH='" + fs::path(QUOX_EXECUTABLE).parent_path().string() +
                                                   "':\"$PATH\"\n" + command + "\n");
  std::string out;
  ASSERT_EQ(quox::cli_testing::runShell("cd '" + dir_.string() + "' && sh sheet.sh", &out), 0) << command << "\n" << out;
  // -singlefile makes pdftoppm write exactly page.png, without a page number added to the name.
  ASSERT_EQ(quox::cli_testing::runShell("pdftoppm -r 200 -png -singlefile '" + (dir_ / "build/tickets_a4.pdf").string() +
                                            "' '" + (dir_ / "page").string() + "'",
                                        &out),
            0)
      << out;
  quox::test::GrayImage page;
  ASSERT_TRUE(quox::test::readPng((dir_ / "page.png").string(), page));
  const auto read = quox::test::readSymbols(page);
  for (const char* reader : {"zxing", "zbar"}) {
    SCOPED_TRACE(reader);
    const auto texts = quox::test::textsOf(read, reader);
    const std::set<std::string> codes(texts.begin(), texts.end());
    std::set<std::string> want;
    // Builds the 24 expected codes independently of the program. The zeros pad to 12 digits:
    // "0000" before 1 to 9, "000" from 10 on.
    for (int n = 1; n <= 24; ++n) {
      std::string code = "4901234" + std::string(n < 10 ? "0000" : "000") + std::to_string(n);
      int sum = 0;
      // Index 0 weighs 1, index 1 weighs 3, and so on in turn. For n = 7 the sum is 70, and the
      // outer % 10 in the next step turns 10 - 0 into the digit 0 instead of 10.
      for (size_t i = 0; i < 12; ++i) sum += (code[i] - '0') * (i % 2 ? 3 : 1);
      want.insert(code + char('0' + (10 - sum % 10) % 10));
    }
    // Equality in both directions: no ticket may be missing, and no reader may report a wrong
    // extra code.
    EXPECT_EQ(codes, want);
  }
}

// One record a page gives the writing enough pages to report on. Placing and writing have separate
// percentages, and the first has to be complete before the second is.
TEST_F(QuoxMergeModes, ProgressGoesOnWhileTheDocumentIsWritten) {
  const std::string templ = example("merge_template.svg");
  std::string err;
  ASSERT_EQ(runQuox({"merge", templ, "--data", example("records.tsv"), "--columns", "1", "--rows", "1", "--artboards",
                     "--progress", "-o", (dir_ / "labels.pdf").string()},
                    &err),
            0)
      << err;
  // Cannot match a writing line by mistake, because those have "writing" and the path between the
  // colon and the percentage.
  const size_t placed = err.find("quox merge: 100%");
  const size_t written = err.find("quox merge: writing " + (dir_ / "labels.pdf").string() + ": 100%");
  ASSERT_NE(placed, std::string::npos) << err;
  ASSERT_NE(written, std::string::npos) << err;
  EXPECT_LT(placed, written);
  // A value half-way shows that progress is reported during the writing and not just at its end.
  EXPECT_NE(err.find("writing " + (dir_ / "labels.pdf").string() + ": 50%"), std::string::npos) << err;
}

}  // namespace

namespace {

// The examples users print from draw their JAN-13 at 100 % (37.29 mm wide with its
// quiet zones), not below GS1's 80 % minimum.
TEST_F(QuoxMergeModes, TheExamplesJan13IsDrawnAtFullSize) {
  for (const char* name : {"merge_template.svg", "scattered_template.svg", "serial_template.svg", "qr_template.svg"}) {
    SCOPED_TRACE(name);
    quox::host::Document* d = open(example(name));
    ASSERT_NE(d, nullptr);
    int found = 0;
    // Accepts art of any type with no attribute filter. The barcode frame is then picked out by
    // its tags in the loop.
    AIMatchingArtSpec any{kAnyArt, 0, 0};
    AIArtHandle** list = nullptr;
    int32_t count = 0;
    sAIMatchingArt->GetMatchingArt(&any, 1, &list, &count);
    for (int32_t i = 0; i < count; ++i) {
      const char* role = nullptr;
      // role is filled in only when GetTag succeeds, so the error test has to come first; the ||
      // keeps a null pointer from reaching std::string.
      if (sAITag->GetTag((*list)[i], "ZLM_kvrpd_Barcode", kTagString, &role) != kNoErr || std::string(role) != "Loc")
        continue;
      // The kind's tag is on the barcode's outer group, two levels above its frame.
      AIArtHandle inner = nullptr, outer = nullptr;
      const char* kind = nullptr;
      sAIArt->GetArtParent((*list)[i], &inner);
      // The second step up is taken only if the first found a parent. outer stays null for art
      // nearer the root, and such art is skipped.
      if (inner) sAIArt->GetArtParent(inner, &outer);
      if (!outer || sAITag->GetTag(outer, "ZLM_kvrpd_JAN13__", kTagString, &kind) != kNoErr) continue;
      AIRealRect b;
      sAIArt->GetArtBounds((*list)[i], &b);
      // Bounds are in points, 72 to the inch, hence the factor 25.4 / 72: 37.29 mm is about 105.7
      // pt. At 80 % the width would be 29.83 mm, far outside the tolerance.
      EXPECT_NEAR((b.right - b.left) * 25.4 / 72, 37.29, 0.05);
      ++found;
    }
    // The list returned by GetMatchingArt belongs to the caller and has to be released through the
    // suite's own memory functions.
    if (list) sAIMdMemory->MdMemoryDisposeHandle(list);
    // Exactly one per template. Without this count, a template in which no barcode was recognised
    // would pass with no width measured.
    EXPECT_EQ(found, 1);
  }
}

}  // namespace
