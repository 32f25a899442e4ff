// The data file of the data-merge page: choosing it, its encoding line, the
// record list and its navigation, and the history of recent files.
#include "tests/merge/panel/kumihan_fixture.h"

#include <sys/stat.h>

#include <algorithm>

#include "host/sdk/AIPreference.h"

namespace quox::kumihan_testing {
namespace {

// Drives the data-file part of the page as a person would and checks what it shows against the
// controller's state. Opening a file puts its path at the top of the mode's history, sets
// g->dataFilePath and fills the table with the fields of one record, each as its number, a colon
// and its text. Choosing a history entry opens it, asks for its new place when it cannot be
// opened, or removes entries while Option is held. Answers to questions are queued in responder_
// before the action that asks, because the question comes up within that action.
class KumihanDataFile : public KumihanTest {
 protected:
  void SetUp() override {
    KumihanTest::SetUp();
    openMode(1);
  }
  // Returns a copy, so a result can be compared without following later changes of the table.
  std::vector<std::string> rows() const { return page()->_tableContents; }
  static std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  }
  static std::string name(const std::string& path) { return std::filesystem::path(path).filename().string(); }
  // Ten records "r1" .. "r10", with or without a line end after the last.
  std::string tenRecords(bool finalBreak) {
    std::string bytes;
    // The last record gets a line end only when asked for; that one byte decides between ten and
    // eleven records.
    for (int i = 1; i <= 10; ++i) bytes += "r" + std::to_string(i) + "\tx" + (i < 10 || finalBreak ? "\n" : "");
    return writeData(finalBreak ? "ten_break.tsv" : "ten.tsv", bytes);
  }
};

TEST_F(KumihanDataFile, EncodingLineNamesTheFilesEncoding) {
  EXPECT_EQ(value("fileFormatInfo"), "文字コード: ");
  EXPECT_EQ(value("dirInfo"), BarcodeQUOX5_KumihanViewController::kPathPlaceholder);
  // The button has nothing to show until a file is chosen.
  EXPECT_FALSE(enabled("showPathBtn"));
  const struct {
    const char* file;
    const char* line;
    // Null where only the form of the first row is checked, not its text.
    const char* firstRow;
  } cases[] = {{"utf8_bom.tsv", "文字コード: UTF-8 (BOM付き)", nullptr},
               {"sjis.csv", "文字コード: Shift_JIS", nullptr},
               {"labels.tsv", "文字コード: UTF-8", "1: 山田 太郎"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    openFile(fixture(c.file));
    EXPECT_EQ(value("fileFormatInfo"), c.line);
    EXPECT_EQ(value("dirInfo"), fixture(c.file));
    EXPECT_TRUE(enabled("showPathBtn"));
    EXPECT_EQ(historyItems().front(), c.file);
    ASSERT_FALSE(rows().empty());
    // A reverse search from position 0 can match only at the very start, so this asks whether the
    // row begins with its number.
    EXPECT_NE(rows()[0].rfind("1: ", 0), std::string::npos);
    EXPECT_EQ(rows()[0].find("\xEF\xBB\xBF"), std::string::npos) << "the byte-order mark is not shown";
    if (c.firstRow) EXPECT_EQ(rows()[0], c.firstRow);
  }
}

TEST_F(KumihanDataFile, LongFieldIsCutWithDotsAtAWholeCharacter) {
  // 67 three-byte characters in UTF-8, 100 two-byte characters in Shift_JIS: both
  // longer than a row, neither cut point on a character boundary.
  const struct {
    const char* what;
    std::string bytes;
    // Both kept parts are 120 bytes in the file's own encoding, 40 × 3 and 60 × 2. The length is
    // thus counted before conversion; in UTF-8 the second would be 180 bytes.
    std::string shown;
  } cases[] = {{"UTF-8", repeat("あ", 67) + "\tok\n", "1: " + repeat("あ", 40) + "..."},
               {"Shift_JIS", repeat("\x82\xa0", 100) + "\tok\n", "1: " + repeat("あ", 60) + "..."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The first letter of the label gives each case a file name of its own.
    openFile(writeData(std::string("long_") + (c.what[0] == 'U' ? "u" : "s") + ".tsv", c.bytes));
    ASSERT_EQ(rows().size(), 2u);
    EXPECT_EQ(rows()[0], c.shown);
    EXPECT_EQ(rows()[1], "2: ok");
  }
}

TEST_F(KumihanDataFile, QuotesProtectCommasOnlyInCommaFiles) {
  openFile(writeData("q.csv", "\"a,b\",c\n"));
  // The quoted comma belongs to the field, so the line has two fields and not three.
  EXPECT_EQ(rows(), (std::vector<std::string>{"1: a,b", "2: c"}));
  openFile(writeData("q.tsv", "\"a\tb\"\tc\n"));
  // In a TAB file the quotes split nothing (and, as in every row, are not shown).
  EXPECT_EQ(rows(), (std::vector<std::string>{"1: a", "2: b", "3: c"}));
}

TEST_F(KumihanDataFile, RecordBeyondTheEndShowsTheLast) {
  openFile(tenRecords(false));
  EXPECT_EQ(value("pageNum"), "1");
  EXPECT_FALSE(enabled("prevRecBtn"));
  EXPECT_TRUE(enabled("nextRecBtn"));
  type("pageNum", "1000");
  // A number beyond the end is clamped to 10, and field, table and g->startRecNum must agree on
  // it. The buttons for going on are then off.
  EXPECT_EQ(value("pageNum"), "10");
  EXPECT_EQ(rows().front(), "1: r10");
  EXPECT_EQ(g->startRecNum, 10);
  EXPECT_FALSE(enabled("nextRecBtn"));
  EXPECT_FALSE(enabled("lastRecBtn"));
  EXPECT_TRUE(enabled("prevRecBtn"));
  click("prevRecBtn");
  EXPECT_EQ(value("pageNum"), "9");
  EXPECT_EQ(rows().front(), "1: r9");
  EXPECT_TRUE(enabled("nextRecBtn"));
  click("firstRecBtn");
  EXPECT_EQ(rows().front(), "1: r1");
  click("lastRecBtn");
  EXPECT_EQ(value("pageNum"), "10");
}

TEST_F(KumihanDataFile, AfterAFinalLineEndTheLastRecordIsEmpty) {
  openFile(tenRecords(true));
  type("pageNum", "1000");
  EXPECT_EQ(value("pageNum"), "11");
  // The tenth line end opens an eleventh record, which has one empty field and so still shows a
  // row.
  EXPECT_EQ(rows(), (std::vector<std::string>{"1: "}));
}

TEST_F(KumihanDataFile, NavigationStaysOffWithoutRecords) {
  EXPECT_FALSE(enabled("pageNum"));
  EXPECT_FALSE(enabled("nextRecBtn"));
  // Called directly with a record number although no records are loaded; the number alone must not
  // switch the buttons on.
  page()->updateRecordItems(5);
  EXPECT_FALSE(enabled("nextRecBtn"));
  EXPECT_FALSE(enabled("firstRecBtn"));
}

TEST_F(KumihanDataFile, ThirtyThirdFileDropsTheOldest) {
  std::vector<std::string> paths;
  for (int i = 0; i < 33; ++i) paths.push_back(writeData("f" + std::to_string(i) + ".tsv", "a\tb\n"));
  for (const std::string& p : paths) openFile(p);
  // A reference to the controller's own list, so the checks after reopening a file see the changed
  // order.
  const auto& history = ctrlr()->fileHistory();
  ASSERT_EQ(history.size(), 32u);
  EXPECT_EQ(history.front(), paths[32]);
  // Newest first with room for 32: the 33rd file pushes out paths[0], and paths[1] becomes the
  // last.
  EXPECT_EQ(history.back(), paths[1]);
  EXPECT_EQ(historyItems().size(), 32u);
  EXPECT_EQ(historyItems().front(), "f32.tsv");
  // The same file again moves to the top without a second entry.
  openFile(paths[5]);
  EXPECT_EQ(history.size(), 32u);
  EXPECT_EQ(history.front(), paths[5]);
  EXPECT_EQ(std::count(history.begin(), history.end(), paths[5]), 1);
}

TEST_F(KumihanDataFile, MovedFileAsksWhereItIs) {
  const std::string a = writeData("a.tsv", "a1\n"), b = writeData("b.tsv", "b1\n"), c = writeData("c.tsv", "c1\n");
  openFile(a);
  openFile(b);
  std::filesystem::remove(a);
  responder_.pushPath(c);
  // The list is b, a at this point, so item 1 is the file just removed.
  choose("fileHistory", "#1");
  EXPECT_EQ(responder_.chooserTitles.back(), "指定のファイルはどこにありますか。［組版QUOX6］");
  // The file pointed out takes over: it goes to the top and the old path disappears.
  EXPECT_EQ(ctrlr()->fileHistory(), (std::vector<std::string>{c, b}));
  EXPECT_EQ(value("dirInfo"), c);
  EXPECT_EQ(rows().front(), "1: c1");
  // Cancelled: the missing entry leaves the list and no data file remains.
  std::filesystem::remove(b);
  // The list is now c, b and no path is queued, so the chooser is cancelled. The data file path
  // ends up empty although c is still in the list.
  choose("fileHistory", "#1");
  EXPECT_EQ(ctrlr()->fileHistory(), (std::vector<std::string>{c}));
  EXPECT_EQ(g->dataFilePath[0], 0);
  EXPECT_TRUE(rows().empty());
}

TEST_F(KumihanDataFile, FilesThatAreNotRegularAreRefused) {
  // A blocking open of a named pipe for reading waits until someone writes, so the page has to
  // refuse it without one or the test would hang.
  const std::string fifo = (root_ / "data" / "pipe.tsv").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  openFile(fifo);
  EXPECT_TRUE(ctrlr()->fileHistory().empty());
  EXPECT_EQ(g->dataFilePath[0], 0);
  EXPECT_NE(alertTexts().back().find("ファイルが存在しないかオープンできません。"), std::string::npos);
  // Remembered as a history entry, it is dropped as a file that cannot be opened.
  const std::string ok = writeData("ok.tsv", "x\n");
  openFile(ok);
  // Put into the list by hand, since opening it is refused. updateFilePaths then brings the menu
  // in line, where the pipe is item 1 after ok.tsv.
  ctrlr()->history.push_back(fifo);
  ctrlr()->updateFilePaths(false);
  choose("fileHistory", "#1");  // nobody locates it: cancelled
  EXPECT_EQ(ctrlr()->fileHistory(), (std::vector<std::string>{ok}));
}

TEST_F(KumihanDataFile, OptionRemovesOneEntryAndShiftOptionAllButTheNewest) {
  const std::string a = writeData("a.tsv", "1\n"), b = writeData("b.tsv", "2\n"), c = writeData("c.tsv", "3\n"),
                    d = writeData("d.tsv", "4\n");
  for (const std::string& p : {a, b, c, d}) openFile(p);
  ui::setModifierFlags(kModifierOption);
  // Newest first the list is d, c, b, a, so item 2 is b, the path named in the question.
  choose("fileHistory", "#2");
  EXPECT_EQ(alertTexts().back(), "次のエントリをリストから削除してもよろしいですか？\n［組版QUOX6］\n" + b);
  EXPECT_EQ(ctrlr()->fileHistory(), (std::vector<std::string>{d, c, a}));
  EXPECT_EQ(historyItems(), (std::vector<std::string>{"d.tsv", "c.tsv", "a.tsv"}));
  // Cancelled: nothing goes.
  responder_.push(ui::Answer::Cancel);
  // Item 1 is c; because of the queued Cancel all three entries remain.
  choose("fileHistory", "#1");
  EXPECT_EQ(ctrlr()->fileHistory().size(), 3u);
  // Option on the newest entry opens it.
  const size_t alerts = host_->alerts().size();
  choose("fileHistory", "#0");
  EXPECT_EQ(host_->alerts().size(), alerts);
  EXPECT_EQ(value("dirInfo"), d);
  ui::setModifierFlags(kModifierOption | kModifierShift);
  // With Shift held the chosen item does not matter: a was picked, yet c goes as well and only the
  // newest, d, stays.
  choose("fileHistory", "#2");
  EXPECT_EQ(alertTexts().back(), "全ての履歴項目（最新を除く）をリストから削除してもよろしいですか？\n［組版QUOX6］");
  EXPECT_EQ(ctrlr()->fileHistory(), (std::vector<std::string>{d}));
  EXPECT_EQ(historyItems(), (std::vector<std::string>{"d.tsv"}));
}

TEST_F(KumihanDataFile, HistorySurvivesARestartAndOpensTheNewest) {
  const std::string a = writeData("a.tsv", "first\tA\n"), b = writeData("b.csv", "second,B\n");
  openFile(a);
  openFile(b);
  restartHost();
  openMode(1);
  EXPECT_EQ(ctrlr()->fileHistory(), (std::vector<std::string>{b, a}));
  EXPECT_EQ(historyItems(), (std::vector<std::string>{"b.csv", "a.tsv"}));
  // No file was opened since the restart, so the mode itself must have loaded the newest entry.
  EXPECT_EQ(std::string(g->dataFilePath), b);
  EXPECT_EQ(value("dirInfo"), b);
  EXPECT_EQ(value("fileFormatInfo"), "文字コード: UTF-8");
  EXPECT_EQ(rows(), (std::vector<std::string>{"1: second", "2: B"}));
  // Each mode keeps its own list.
  openMode(2);
  EXPECT_TRUE(ctrlr()->fileHistory().empty());
}

TEST_F(KumihanDataFile, StoredListEndsAtTheFirstEmptyKey) {
  stopHost();  // the list is read when the mode is made
  startHost();
  for (int i = 0; i < 8; ++i) {
    const std::string key = "filePath_" + std::to_string(i);
    // Key 5 is empty, so keys 6 and 7 must not be read although they are filled. That leaves
    // entries 0 to 4, and dropping the newest, 0, makes four with 1 in front.
    sAIPreference->PutStringPreference(kHistorySectionLay, key.c_str(), i == 5 ? "" : ("/no/such/f" + key).c_str());
  }
  openMode(1);
  // Five entries; the newest could not be opened (nobody located it) and was dropped.
  EXPECT_EQ(ctrlr()->fileHistory().size(), 4u);
  EXPECT_EQ(ctrlr()->fileHistory().front(), "/no/such/ffilePath_1");
  EXPECT_EQ(g->dataFilePath[0], 0);
}

TEST_F(KumihanDataFile, ShowPathRevealsTheFileWithoutACommandLine) {
  EXPECT_FALSE(enabled("showPathBtn"));
  // The name holds a quote, blanks and a dollar sign with brackets, which a shell would interpret.
  // The host must receive it unchanged.
  const std::string odd = writeData("it's $(odd) name.tsv", "x\n");
  openFile(odd);
  click("showPathBtn");
  ASSERT_FALSE(host_->openedURLs().empty());
  EXPECT_EQ(host_->openedURLs().back(), "reveal:" + odd);
}

}  // namespace
}  // namespace quox::kumihan_testing
