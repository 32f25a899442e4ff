// The record list's rows of one record, record numbers past the end, and the
// offsets that let browsing seek instead of reading the file again.
#include "merge/panel/record_list.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "foundation/quox_globals.h"
#include "merge/engine/data_file.h"
#include "merge/engine/engine_records.h"

namespace quox {
namespace {

// Loads single records of small data files through loadRecordRows and checks the row texts, the
// status and the record number left behind. A test first calls use(), which puts the path,
// separator kind, encoding and byte order mark into the globals, then load(), which sets
// startRecNum and collects the rows. startRecNum works in both directions: the loader reads the
// wanted number from it and may write back another. offsets_ lives as long as the test, so a later
// load can start from positions that an earlier one found. Two tests skip the files and give
// makeRecordRow a field directly, to check its length limit.
class RecordListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    globals_ = std::make_unique<QuoxGlobals>();
    folder_ = std::filesystem::temp_directory_path() /
              ("quox_reclist_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
    g().foundationFields.textEncoding = 256;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  QuoxGlobals& g() { return *globals_; }

  // Makes the file the data file as a file choice does.
  void use(const std::string& path, int16_t separatorKind = kSeparatorAuto) {
    // offsets_ is not cleared here, so noticing a different or changed file is left to
    // loadRecordRows.
    setDataFilePath(g(), path);
    g().separatorKind = separatorKind;
    ai_int32 enc = 1;
    bool bom = false;
    getFileEncoding(path, false, 256, nullptr, enc, bom);
    g().dataFileEncoding = enc;
    g().dataFileHasBOM_f = bom;
    g().startRecNum = 1;
  }
  std::string write(const std::string& name, const std::string& bytes) {
    const std::string path = (folder_ / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  static std::string fixture(const std::string& name) { return std::string(QUOX_TEST_DATA) + "/merge/" + name; }

  // toLast goes in and comes out. True on entry asks for the last record when the number lies past
  // the end; with false, such a number gives kDataEndErr and toLast comes back true.
  std::vector<std::string> load(int64_t rec, bool& toLast, ASErr* status = nullptr) {
    g().startRecNum = rec;
    std::vector<_DataField_> rows;
    const ASErr err = loadRecordRows(g(), offsets_, rows, toLast);
    if (status) *status = err;
    std::vector<std::string> out;
    for (const auto& r : rows) out.push_back(r.text);
    return out;
  }
  // For numbers expected to exist: the status is dropped, and a number past the end gives an empty
  // list instead of the last record.
  std::vector<std::string> load(int64_t rec) {
    bool toLast = false;
    return load(rec, toLast);
  }

  std::unique_ptr<QuoxGlobals> globals_;
  std::filesystem::path folder_;
  RecordOffsets offsets_;
};

TEST_F(RecordListTest, RowsNumberTheFieldsOfTheRecord) {
  use(fixture("utf8_quotes.csv"));
  EXPECT_EQ(load(1), (std::vector<std::string>{"1: 品名", "2: 説明", "3: 価格"}));
  // A comma between quotes stays in the field; the quotes are released in the row.
  EXPECT_EQ(load(2), (std::vector<std::string>{"1: りんご", "2: 赤い, 甘い", "3: 120"}));
  EXPECT_EQ(load(3), (std::vector<std::string>{"1: みかん", "2: He said \"yes\"", "3: "}));
}

TEST_F(RecordListTest, TabFilesKeepQuotesFromSplitting) {
  // The tab between the quotes still splits, so the fields are "a, b" and c, three rows. If quotes
  // grouped here as they do in the comma file, there would be two.
  use(write("q.txt", "\"a\tb\"\tc\n"));
  EXPECT_EQ(load(1).size(), 3u);
}

TEST_F(RecordListTest, ByteOrderMarkIsNotShown) {
  use(fixture("utf8_bom.tsv"));
  ASSERT_FALSE(load(1).empty());
  EXPECT_EQ(load(1)[0], "1: 名前");
}

TEST_F(RecordListTest, ShiftJISRowsAreConvertedToUTF8) {
  use(fixture("sjis.csv"));
  EXPECT_EQ(g().dataFileEncoding, 256);
  const auto rows = load(2);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], "1: 東京");
}

TEST_F(RecordListTest, EmptyLineIsOneEmptyField) {
  // Record 2 lies between the two line ends. It must give one row with empty text, not an empty
  // list.
  use(write("e.txt", "a\n\nb"));
  EXPECT_EQ(load(2), (std::vector<std::string>{"1: "}));
}

TEST_F(RecordListTest, LongFieldIsCutAtACharacterWithEllipsis) {
  struct Case {
    const char* name;
    std::string field;
    ai_int32 encoding;
  };
  const std::string kana = "あ";  // 3 bytes in UTF-8
  std::string utf8, sjis;
  for (int i = 0; i < 67; ++i) utf8 += kana;  // 201 bytes
  for (int i = 0; i < 100; ++i) sjis += "\x82\xa0";  // 200 bytes of Shift_JIS "あ"
  for (const Case& c : {Case{"utf8", utf8, 1}, Case{"sjis", sjis, 256}}) {
    SCOPED_TRACE(c.name);
    _DataField_ row;
    // The limit counts bytes in the file's encoding, before conversion. Of 121 bytes, whole
    // characters fill 120: 40 kana in UTF-8, or 60 in Shift_JIS, which become 180 bytes in the
    // row.
    makeRecordRow(1, c.field, c.encoding, 256, row);
    const std::string text = row.text;
    // Below 6 bytes, text.size() - 6 would wrap round, as the size is unsigned.
    ASSERT_GE(text.size(), 6u);
    EXPECT_EQ(text.substr(0, 3), "1: ");
    EXPECT_EQ(text.substr(text.size() - 3), "...");
    // 124 - 3 bytes at most before the ellipsis, whole characters only.
    const std::string body = text.substr(3, text.size() - 6);
    // The kana takes 3 bytes in UTF-8, so a remainder would mean a split character.
    EXPECT_EQ(body.size() % 3, 0u);
    EXPECT_LE(c.encoding == 1 ? body.size() : body.size() / 3 * 2, 121u);
    EXPECT_GE(c.encoding == 1 ? body.size() : body.size() / 3 * 2, 119u);
  }
}

TEST_F(RecordListTest, FieldThatFitsIsShownWhole) {
  _DataField_ row;
  // The prefix "12: " takes 4 bytes and the field 123, which fills 127 bytes exactly, so no
  // ellipsis appears.
  makeRecordRow(12, std::string(127 - 4, 'x'), 1, 256, row);
  EXPECT_EQ(std::string(row.text), "12: " + std::string(123, 'x'));
}

TEST_F(RecordListTest, NumberBeyondTheEndShowsTheLastRecordWhenAsked) {
  use(fixture("no_final_break.csv"));
  bool toLast = true;
  EXPECT_EQ(load(1000, toLast), (std::vector<std::string>{"1: d", "2: e", "3: f"}));
  EXPECT_TRUE(toLast);
  EXPECT_EQ(g().startRecNum, 2);
  // Set again because the load before may have changed it. A negative number is treated like one
  // past the end.
  toLast = true;
  load(-1, toLast);
  EXPECT_EQ(g().startRecNum, 2);
}

TEST_F(RecordListTest, FinalLineEndOpensAnEmptyLastRecord) {
  use(write("f.txt", "a\nb\n"));
  bool toLast = true;
  EXPECT_EQ(load(1000, toLast), (std::vector<std::string>{"1: "}));
  EXPECT_EQ(g().startRecNum, 3);
}

TEST_F(RecordListTest, NumberBeyondTheEndWithoutFlagIsTheEndOfData) {
  use(fixture("no_final_break.csv"));
  bool toLast = false;
  ASErr status = 0;
  EXPECT_TRUE(load(5, toLast, &status).empty());
  EXPECT_EQ(status, kDataEndErr);
  EXPECT_TRUE(toLast);
  // The file has two records, so the number left behind is one past the last.
  EXPECT_EQ(g().startRecNum, 3);
}

TEST_F(RecordListTest, EveryKindOfLineEndCountsOnce) {
  use(fixture("line_ends.txt"));
  const char* expected[] = {"1: r1", "1: r2", "1: r3", "1: r4", "1: ", "1: r6", "1: ", "1: r8"};
  // Going down from 8 makes the first load pass every line end, and each later one go back to an
  // earlier record.
  for (int r = 8; r >= 1; --r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(load(r), (std::vector<std::string>{expected[r - 1]}));
  }
}

TEST_F(RecordListTest, BrowsingSeeksToRecordsSeenBefore) {
  use(fixture("line_ends.txt"));
  load(8);
  EXPECT_EQ(offsets_.starts().size(), 8u);
  // The same offsets serve going back; the file is not read again from the top.
  const auto before = offsets_.starts();
  EXPECT_EQ(load(3), (std::vector<std::string>{"1: r3"}));
  EXPECT_EQ(offsets_.starts(), before);
}

TEST_F(RecordListTest, ChangedFileDropsTheOffsets) {
  const std::string path = write("c.txt", "a\nb\nc");
  use(path);
  EXPECT_EQ(load(3), (std::vector<std::string>{"1: c"}));
  // The path stays the same and use() is not called again. Record 2 began at byte 2 and now begins
  // at byte 16; a kept offset would show "ng first line".
  write("c.txt", "long first line\nx");
  EXPECT_EQ(load(2), (std::vector<std::string>{"1: x"}));
}

TEST_F(RecordListTest, MissingFileIsOpenErrorAndBackToRecordOne) {
  use(write("gone.txt", "a\nb"));
  // This load succeeds first, so the error must also appear when offsets for the file are already
  // held.
  load(2);
  std::filesystem::remove(folder_ / "gone.txt");
  bool toLast = false;
  ASErr status = 0;
  load(2, toLast, &status);
  EXPECT_EQ(status, kDataOpenErr);
  EXPECT_EQ(g().startRecNum, 1);
}

TEST_F(RecordListTest, SeparatorSettingComma) {
  use(write("s.txt", "a,b\tc"), kSeparatorComma);
  EXPECT_EQ(load(1), (std::vector<std::string>{"1: a", "2: b\tc"}));
}

}  // namespace
}  // namespace quox
