// `quox merge` on a template document saved by the host: one page of records laid
// into the arrangement given on the command line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "foundation/art_builder.h"
#include "host/io/images.h"
#include "cli/quox_cli.h"
#include "foundation/symbology_table.h"
#include "host/io/document_file.h"
#include "host/model/document.h"
#include "host/sdk/AITag.h"
#include "host/sdk/AIText.h"
#include "host/sdk/DocumentSuites.h"
#include "foundation/quox_globals.h"
#include "symbologies/ean_upc/ean_upc_frame.h"
#include "symbologies/ean_upc/jan13.h"
#include "symbologies/ean_upc/register.h"
#include "tests/cli/run_quox.h"
#include "tests/support/global_art.h"

namespace {

// Runs the merge command in-process on small templates and data files, then checks its exit code,
// its messages on standard error and the document it wrote. Most tests first build a template
// through the host's own document calls, save it, and merge it back from disk, so saving and
// loading are exercised too; the image tests start from a stored label template instead. SetUp
// must come first, since it makes the folder that holds every input and output and points the
// program's settings at it. The helper run() is the path into the command: it builds the arguments
// and hands back the exit code and captured messages.
class QuoxMerge : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name together keep tests apart when they run in parallel or share
    // one process.
    dir_ = std::filesystem::temp_directory_path() /
           ("quox_merge_" + std::to_string(::getpid()) + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    // With both the config folder and HOME inside dir_, settings in the user's real home cannot
    // change a result. The last argument, 1, overwrites a value left by an earlier test.
    setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    setenv("HOME", dir_.c_str(), 1);
    setenv("QUOX_PLUGIN_DIR", (std::filesystem::path(QUOX_TEST_DATA).parent_path().parent_path() / "resources").c_str(), 1);
  }
  // remove_all deletes symbolic links themselves and does not follow them, so the link loop one
  // test makes is no obstacle.
  void TearDown() override { std::filesystem::remove_all(dir_); }
  int run(std::vector<std::string> args, std::string* err = nullptr) {
    // The program name goes in before pointers are taken: inserting may move the strings, and argv
    // must point at their final storage.
    args.insert(args.begin(), "quox");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    std::stringstream e;
    // Messages are captured by swapping the stream buffer of std::cerr, so only text written
    // through std::cerr in this process is seen. The old buffer goes back before e is destroyed;
    // otherwise std::cerr would write into a dead buffer.
    auto* oldErr = std::cerr.rdbuf(e.rdbuf());
    const int code = quox::cli::run(static_cast<int>(argv.size()), argv.data());
    std::cerr.rdbuf(oldErr);
    if (err) *err = e.str();
    return code;
  }
  // The value is the number of the data field that fills the art: the template's name text gets 1
  // and its barcode 2, matching rows such as "Alice,491234567890".
  static void tag(AIArtHandle art, const char* value) { sAITag->SetTag(art, "ZLM_kvrpd_Assign_L", kTagString, value); }

  // A template of a name text and a JAN-13 barcode, saved as the host's document.
  std::string writeTemplate() {
    registerDocumentSuites();
    quox::host::closeAllDocuments();
    quox::host::Document* d = quox::host::newDocument("template", kDocCMYKColor, 600, 800);
    // The barcode code works through the global g, so a local set of globals stands in while the
    // template is made. It dies with this function, which is why g is put back before returning.
    QuoxGlobals globals;
    QuoxGlobals* saved = g;
    g = &globals;
    quox::ean_upc::registerEanUpcSymbologies();
    AIArtHandle t = nullptr;
    sAITextFrame->NewPointText(kPlaceAboveAll, nullptr, kHorizontalTextOrientation, {30, 770}, &t);
    ATE::ITextRange r;
    sAITextFrame->GetATETextRange(t, &r);
    r.InsertAfter(u"Template");
    tag(t, "1");
    quox::_Params_EANUPC_ rec;
    quox::ean_upc::setFactoryValuesEanUpc(quox::ean_upc::kJAN13Info, &rec);
    rec.text_f = 0;
    // The lookup comes after registration, which fills the table it searches.
    const quox::SymbologyKind* jan = quox::symbologyByCode(0);
    const quox::MadeCode code = jan->ops.makeupCode(&rec);
    AIRealMatrix m;
    m.tx = 30, m.ty = 750;
    g->paramsSlots[0] = &rec;  // new barcodes are tagged from the kind's panel record
    quox::test::genBarcodeOnGlobalArt(*jan, jan->symbologyCode, &rec, code, m, 0);
    // The slot is cleared because rec is a local and the pointer would outlive it.
    g->paramsSlots[0] = nullptr;
    tag(g->replaceBCArt, "2");
    const std::string path = (dir_ / "template.svg").string();
    std::string message;
    // EXPECT rather than ASSERT: ASSERT returns without a value, which a function returning a
    // string cannot do, and the closing and restoring below must run even when the write fails.
    EXPECT_EQ(quox::host::writeDocumentFile(*d, path, &message), kNoErr) << message;
    // The documents are closed only after writing, as d points into one of them. The merge then
    // has to load the template from its file.
    quox::host::closeAllDocuments();
    g = saved;
    return path;
  }
  // A file that cannot be opened reads as an empty string, so a missing output shows up as failed
  // searches.
  std::string read(const std::filesystem::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::filesystem::path dir_;
};

// Two columns by two rows give four cells for five records. Without --artboards only one page is
// made, so the fifth, Eve, must not appear.
TEST_F(QuoxMerge, FillsOnePageOfTheArrangementAndSavesTheDocument) {
  const std::string templ = writeTemplate();
  const auto data = dir_ / "data.csv";
  std::ofstream(data) << "Alice,491234567890\nBob,491234567891\nCarol,491234567892\nDave,491234567893\nEve,4\n";
  const auto out = dir_ / "out.svg";
  std::string err;
  ASSERT_EQ(run({"merge", templ, "--data", data.string(), "--columns", "2", "--rows", "2", "--cell-width", "200",
                 "--cell-height", "150", "-o", out.string()},
                &err),
            0)
      << err;
  const std::string svg = read(out);
  for (const char* name : {"Alice", "Bob", "Carol", "Dave"}) EXPECT_NE(svg.find(name), std::string::npos) << name;
  EXPECT_EQ(svg.find("Eve"), std::string::npos);
  // The angle brackets match the word only as the whole text of an element, so the template's own
  // name text must have been replaced.
  EXPECT_EQ(svg.find(">Template<"), std::string::npos);
  // Each barcode is counted by one "Parent" tag value. Exactly four means one for each cell, with
  // the template's own barcode not left over as a fifth.
  size_t barcodes = 0;
  for (size_t at = svg.find("value=\"Parent\""); at != std::string::npos; at = svg.find("value=\"Parent\"", at + 1))
    ++barcodes;
  EXPECT_EQ(barcodes, 4u);
}

TEST_F(QuoxMerge, MissingDataFileExitsNonZeroWithTheSystemsMessage) {
  const std::string templ = writeTemplate();
  std::string err;
  EXPECT_NE(run({"merge", templ, "--data", (dir_ / "none.txt").string(), "-o", (dir_ / "o.svg").string()}, &err), 0);
  EXPECT_NE(err.find("ファイルが存在しないかオープンできません。"), std::string::npos) << err;
}

TEST_F(QuoxMerge, DataThatCannotBeMergedIsReportedAndNothingWritten) {
  const std::string templ = writeTemplate();
  // Rows with NUL bytes give their length, since a string made from a plain literal stops at the
  // first NUL. The UTF-16 rows hold nine characters, 18 bytes, or 20 with the byte order mark.
  // Literals are split after an escape where the next character, such as the b after \xE9, would
  // otherwise be read as part of it.
  const struct {
    std::string bytes;
    const char* says;
  } cases[] = {
      {"", "holds no record"},
      {"\xEF\xBB\xBF", "holds no record"},
      {"\n\r\n\n", "holds no record"},
      {std::string("Al\0ice,491234567890\n", sizeof "Al\0ice,491234567890\n" - 1), "NUL byte"},
      {"名前,491234567890\nB\xE9" "b,491234567891\n", "changes its encoding at record 2"},
      // UTF-16 is told as such, with the conversion to make, not as a NUL byte.
      {std::string("\xFF\xFE" "A\0l\0i\0c\0e\0,\0" "4\0" "9\0\n\0", 20), "is UTF-16 text"},
      {std::string("\xFE\xFF\0A\0l\0i\0c\0e\0,\0" "4\0" "9\0\n", 20), "iconv -f UTF-16 -t UTF-8"},
      {std::string("A\0l\0i\0c\0e\0,\0" "4\0" "9\0\n\0", 18), "iconv -f UTF-16LE -t UTF-8"},
      {std::string("\0A\0l\0i\0c\0e\0,\0" "4\0" "9\0\n", 18), "iconv -f UTF-16BE -t UTF-8"},
  };
  for (const auto& c : cases) {
    // PrintToString escapes NUL and other unprintable bytes, so a failing case can be recognised
    // in the log.
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    const auto data = dir_ / "data.csv";
    std::ofstream(data, std::ios::binary) << c.bytes;
    const auto out = dir_ / "out.svg";
    std::string err;
    EXPECT_EQ(run({"merge", templ, "--data", data.string(), "-o", out.string()}, &err), 1);
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    EXPECT_NE(err.find(data.string()), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists(out));
  }
}

TEST_F(QuoxMerge, ImagesThatCannotBePlacedAreReportedByRecord) {
  const std::filesystem::path data(QUOX_TEST_DATA);
  std::filesystem::copy_file(data / "host" / "red.jpg", dir_ / "red.jpg");
  std::filesystem::create_directory(dir_ / "afolder");
  // Each link names the other, so resolving either never reaches a file.
  std::filesystem::create_symlink("loop2", dir_ / "loop1");
  std::filesystem::create_symlink("loop1", dir_ / "loop2");
  const auto tsv = dir_ / "data.tsv";
  std::ofstream(tsv) << "A\tB\t4901234000018\tH\tred.jpg\n"
                        "C\tD\t4901234000025\tH\tafolder\n"
                        "E\tF\t4901234000032\tH\tnothere.png\n"
                        "G\tH\t4901234000049\tH\tloop1\n";
  const std::vector<std::string> args = {"merge", (data / "merge" / "label_template.svg").string(), "--data",
                                         tsv.string(), "--columns", "2", "--rows", "2", "--cell-width", "120",
                                         "--cell-height", "75", "-o", (dir_ / "out.svg").string()};
  // --skip-bad changes the exit code alone: the same lines and the same count of skipped images
  // are expected both ways.
  for (bool skipBad : {false, true}) {
    SCOPED_TRACE(skipBad);
    std::vector<std::string> a = args;
    if (skipBad) a.push_back("--skip-bad");
    std::string err;
    EXPECT_EQ(run(a, &err), skipBad ? 0 : 1) << err;
    EXPECT_NE(err.find("4 records placed on 1 page; 3 images skipped"), std::string::npos) << err;
    for (const char* line : {"quox merge: record 2: image afolder is a folder\n",
                             "quox merge: record 3: image nothere.png does not exist\n",
                             "quox merge: record 4: image loop1 is a symbolic link loop\n"})
      EXPECT_NE(err.find(line), std::string::npos) << line << err;
    EXPECT_EQ(err.find("record 1:"), std::string::npos) << err;
  }
}

// An image of the template that the PDF or PNG writer cannot draw (its header says
// 14000 x 14000 pixels, within what a template takes, but its data holds ten bytes)
// is named and fails the run, as a skipped barcode does; the rest is written: the
// record's own image is in the file.
TEST_F(QuoxMerge, AnImageTheWriterLeavesOutIsNamedAndFailsTheRun) {
  const std::filesystem::path data(QUOX_TEST_DATA);
  std::filesystem::copy_file(data / "host" / "red.jpg", dir_ / "red.jpg");
  // PNG stores its numbers with the highest byte first: 14000 is 0x36B0 and becomes 00 00 36 B0.
  const auto be32 = [](uint32_t v) {
    return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
  };
  // The length counts the body alone, while the checksum covers type and body. The checksum has to
  // be right here, so that the chunk itself is not the reason an image is turned down.
  const auto chunk = [&](const std::string& type, const std::string& body) {
    const std::string crcOver = type + body;
    uint32_t crc = 0xffffffffu;
    for (unsigned char c : crcOver) {
      crc ^= c;
      // The term 0u - (crc & 1) is all ones when the low bit is set and zero otherwise, so the
      // polynomial is applied only for a set bit, without a branch.
      for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1)));
    }
    return be32(uint32_t(body.size())) + crcOver + be32(~crc);
  };
  // Eight-bit gray, no interlace; the IDAT is a stored zlib block of ten zero bytes.
  const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) +
                          chunk("IHDR", be32(14000) + be32(14000) + std::string("\x08\0\0\0\0", 5)) +
                          chunk("IDAT", std::string("\x78\x01\x01\x0a\0\xf5\xff", 7) + std::string(10, '\0') +
                                            std::string("\0\0\0\x01", 4)) +
                          chunk("IEND", "");
  std::string templ = read(data / "merge" / "label_template.svg");
  // The last closing group tag is taken, so the image becomes the final child of that group.
  const size_t end = templ.rfind("</g>");
  ASSERT_NE(end, std::string::npos);
  templ.insert(end, "<image id='scan' x='150' y='-60' width='40' height='40' xlink:href='data:image/png;base64," +
                        quox::host::base64Encode(std::vector<unsigned char>(png.begin(), png.end())) + "'/>\n");
  std::ofstream(dir_ / "template.svg", std::ios::binary) << templ;
  std::ofstream(dir_ / "data.tsv") << "A\tB\t4901234000018\tH\tred.jpg\n";
  for (const std::string format : {"pdf", "png"}) {
    SCOPED_TRACE(format);
    const std::string out = (dir_ / ("out." + format)).string();
    std::string err;
    EXPECT_EQ(run({"merge", (dir_ / "template.svg").string(), "--data", (dir_ / "data.tsv").string(), "-o", out}, &err),
              1)
        << err;
    // The line must end right after "page": the merge itself skipped no image, and the loss is
    // reported separately when the file is written.
    EXPECT_NE(err.find("1 record placed on 1 page\n"), std::string::npos) << err;
    EXPECT_NE(err.find("quox merge: image \"scan\" left out: it cannot be decoded"), std::string::npos) << err;
    EXPECT_NE(err.find("quox merge: 1 image left out of " + out + "\n"), std::string::npos) << err;
    ASSERT_TRUE(std::filesystem::exists(out));
    if (format == "pdf") {
      std::string images;
      ASSERT_EQ(quox::cli_testing::runShell("pdfimages -list '" + out + "'", &images), 0) << images;
      // Two heading lines, then one line an image: the record's red.jpg alone.
      EXPECT_EQ(std::count(images.begin(), images.end(), '\n'), 3) << images;
      std::istringstream last(images.substr(images.rfind("---\n") + 4));
      std::string page, num, type;
      int width = 0, height = 0;
      last >> page >> num >> type >> width >> height;
      // Width and height are compared as one number, 30 by 10 giving 30010, which identifies
      // red.jpg.
      EXPECT_EQ(width * 1000 + height, 30 * 1000 + 10) << images;
    }
  }
}

// At the end of the data the page's record list moves back onto the last record; the
// run's count must not follow it (a last record without a line end was left uncounted).
TEST_F(QuoxMerge, EveryRecordPlacedIsCountedAtTheEndOfTheData) {
  const std::string templ = writeTemplate();
  const auto data = dir_ / "data.csv";
  for (const char* ending : {"", "\n"}) {
    SCOPED_TRACE(ending);
    std::ofstream(data, std::ios::binary) << "Alice,491234567890\nBob,491234567891\nCarol,491234567892" << ending;
    // "--one-page" is only a label for the run without --artboards and is never passed on. Four
    // columns for three records make the data end before the page is full.
    for (const char* form : {"--one-page", "--artboards"}) {
      std::vector<std::string> args = {"merge", templ, "--data", data.string(), "--columns", "4", "-o",
                                       (dir_ / "o.svg").string()};
      if (std::string(form) == "--artboards") args.push_back(form);
      std::string err;
      EXPECT_EQ(run(args, &err), 0) << err;
      EXPECT_NE(err.find("3 records placed"), std::string::npos) << form << ": " << err;
    }
  }
}

TEST_F(QuoxMerge, AnArrangementOverTheCellLimitIsRefusedBeforeAnythingIsMade) {
  const std::string templ = writeTemplate();
  const auto data = dir_ / "data.csv";
  std::ofstream(data) << "Alice,491234567890\n";
  std::string err;
  // 1000 columns by 11 rows make 11000 cells, so it is the product that is refused here; the next
  // call goes one column higher and gives no rows.
  EXPECT_EQ(run({"merge", templ, "--data", data.string(), "--columns", "1000", "--rows", "11", "-o",
                 (dir_ / "o.svg").string()},
                &err),
            1);
  EXPECT_NE(err.find("11000 cells on a page; at most 10000"), std::string::npos) << err;
  EXPECT_NE(run({"merge", templ, "--data", data.string(), "--columns", "1001", "-o", (dir_ / "o.svg").string()}), 0);
  // C number parsing accepts "nan" as a number, so a check that the text is numeric would not stop
  // it.
  EXPECT_NE(run({"merge", templ, "--data", data.string(), "--cell-width", "nan", "-o", (dir_ / "o.svg").string()}), 0);
  // All three runs name the same output, so this one check covers them together.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "o.svg"));
}

}  // namespace
