// Records and fields of real data files: separators, quotes, line ends, encodings,
// limits, positioning and counting.
#include "merge/engine/data_file.h"

#include <gtest/gtest.h>


#include "merge_test_util.h"

namespace quox {
namespace {

using test::mergeFixture;
using test::readAllRecords;
using test::Records;
using test::TempDataFile;

struct FixtureCase {
  const char* file;
  int16_t separator;
  ai_int32 encoding;
  bool bom;
  Records expected;
};

class DataFileRecords : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(DataFileRecords, ReadsEveryRecordAndField) {
  const FixtureCase& c = GetParam();
  EXPECT_EQ(readAllRecords(mergeFixture(c.file), c.separator, c.encoding, c.bom), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, DataFileRecords,
    ::testing::Values(
        FixtureCase{"utf8_bom.tsv", kSeparatorTab, 1, true,
                    {{"名前", "数量", "メモ"}, {"山田太郎", "3", ""}, {"佐藤花子", "", "引用なし"}, {""}}},
        FixtureCase{"utf8_quotes.csv", kSeparatorComma, 1, false,
                    {{"品名", "説明", "価格"},
                     {"りんご", "赤い, 甘い", "120"},
                     {"みかん", "He said \"yes\"", ""},
                     {"", "", ""},
                     {""}}},
        FixtureCase{"no_final_break.csv", kSeparatorComma, 1, false, {{"a", "b", "c"}, {"d", "e", "f"}}},
        // CR, LF, CR LF are one line end each; LF CR and CR CR are two.
        FixtureCase{"line_ends.txt", kSeparatorTab, 1, false,
                    {{"r1"}, {"r2"}, {"r3"}, {"r4"}, {""}, {"r6"}, {""}, {"r8"}}},
        FixtureCase{"sjis.tsv", kSeparatorTab, 256, false,
                    {{"あいう", "表示", "ｶﾅ"}, {"商品", "価格", ""}, {""}}},
        FixtureCase{"sjis.csv", kSeparatorComma, 256, false,
                    {{"ソフト,表", "能力", "予定"}, {"東京", "大阪", ""}, {""}}},
        // Bytes that are valid in neither encoding are kept as they are while reading.
        FixtureCase{"bad_utf8.txt", kSeparatorTab, 1, false, {{"ok", "bad\xC3("}, {""}}},
        FixtureCase{"bad_sjis.txt", kSeparatorTab, 1, false, {{"\x82 x", "\x80y"}, {""}}},
        // An unclosed quote ends at the line end: the next record stays whole.
        FixtureCase{"bad_quotes.csv", kSeparatorComma, 1, false,
                    {{"a", "b,c"}, {"d", "e"}, {"x\"y", ""}, {"\""}, {""}}}));

TEST(DataFileRecords, ThreeHundredFieldsKeepTheirPlaces) {
  const Records r = readAllRecords(mergeFixture("fields300.tsv"), kSeparatorTab, 1, false);
  ASSERT_EQ(r.size(), 3u);
  ASSERT_EQ(r[0].size(), 300u);
  ASSERT_EQ(r[1].size(), 300u);
  for (int i = 1; i <= 300; ++i) {
    SCOPED_TRACE(i);
    const std::string number = std::to_string(i);
    EXPECT_EQ(r[0][i - 1], 'f' + number);
    EXPECT_EQ(r[1][i - 1], i % 3 == 0 ? std::string() : 'v' + number);
  }
}

TEST(DataFileRecords, QuotesProtectCommasOnlyWithTheCommaSeparator) {
  TempDataFile f("a,\"b,c\",d\n");
  EXPECT_EQ(readAllRecords(f.path(), kSeparatorComma, 1, false)[0], (std::vector<std::string>{"a", "b,c", "d"}));
  EXPECT_EQ(readAllRecords(f.path(), kSeparatorTab, 1, false)[0], (std::vector<std::string>{"a,b,c,d"}));
}

TEST(DataFileRecords, QuoteReleaseRules) {
  TempDataFile f("x\"\"y\t\"\"\t\"\n");
  EXPECT_EQ(readAllRecords(f.path(), kSeparatorTab, 1, false)[0],
            (std::vector<std::string>{"x\"y", "", "\""}));
}

TEST(DataFileRecords, OnlyUsedFieldsAreStored) {
  TempDataFile f("a\tb\tc\td\n");
  DataFileReader file;
  ASSERT_EQ(file.open(f.path()), kNoErr);
  FieldsPointer fields;
  fields.setup(3);
  fields.markUsed(2);
  bool end = false;
  int count = 0;
  ASSERT_EQ(readRecordFields(file, '\t', 1, fields, end, &count), kNoErr);
  EXPECT_EQ(count, 4);
  EXPECT_FALSE(end);
  EXPECT_EQ(fields.text(1), "");
  EXPECT_EQ(fields.text(2), "b");
  EXPECT_EQ(fields.text(3), "");
  EXPECT_EQ(fields.text(4), "");
}

// A long field is cut at the storage limit, back to a whole character.
TEST(DataFileRecords, OverlongFieldIsCutAtAWholeCharacter) {
  struct Case {
    std::string unit;
    ai_int32 encoding;
  };
  for (const Case& c : {Case{"\xE3\x81\x82", 1}, Case{"\x82\xA0", 256}, Case{"ab", 1}}) {
    SCOPED_TRACE(c.encoding);
    std::string field = "x";  // shifts the multibyte units off the limit
    while (field.size() < kMaxFieldBytes + 10) field += c.unit;
    TempDataFile f(field + "\tnext\n");
    DataFileReader file;
    ASSERT_EQ(file.open(f.path()), kNoErr);
    FieldsPointer fields;
    fields.setup(2);
    fields.markUsed(1);
    fields.markUsed(2);
    bool end = false;
    ASSERT_EQ(readRecordFields(file, '\t', c.encoding, fields, end), kNoErr);
    const std::string& got = fields.text(1);
    EXPECT_LE(got.size(), kMaxFieldBytes);
    EXPECT_GT(got.size(), kMaxFieldBytes - c.unit.size());
    EXPECT_EQ((got.size() - 1) % c.unit.size(), 0u);
    EXPECT_EQ(fields.text(2), "next");
  }
}

TEST(DataFileRecords, RestOfAnOverlongRecordStaysInItsLastField) {
  std::string line;
  for (int i = 1; i <= kMaxFieldNum + 2; ++i) {
    if (i > 1) line += ',';
    line += std::to_string(i);
  }
  TempDataFile f(line + "\nnext,record\n");
  DataFileReader file;
  ASSERT_EQ(file.open(f.path()), kNoErr);
  FieldsPointer fields;
  fields.setup(kMaxFieldNum);
  fields.markUsed(1);
  fields.markUsed(kMaxFieldNum);
  bool end = false;
  int count = 0;
  ASSERT_EQ(readRecordFields(file, ',', 1, fields, end, &count), kNoErr);
  EXPECT_EQ(count, kMaxFieldNum);
  EXPECT_EQ(fields.text(kMaxFieldNum), "32767,32768,32769");
  ASSERT_EQ(readRecordFields(file, ',', 1, fields, end, &count), kNoErr);
  EXPECT_EQ(fields.text(1), "next");
}

TEST(DataFileRecords, FieldTableIsBoundedToValidFieldNumbers) {
  FieldsPointer fields;
  fields.setup(1'000'000);
  EXPECT_EQ(fields.fieldCount(), kMaxFieldNum);
  fields.markUsed(0);
  fields.markUsed(-5);
  fields.markUsed(kMaxFieldNum + 1);
  EXPECT_FALSE(fields.isUsed(0));
  EXPECT_EQ(fields.text(40000), "");
}

TEST(DataFileRecords, EndFlagIsSetByTheRecordThatMeetsTheEnd) {
  TempDataFile f("a\nb\n");
  DataFileReader file;
  ASSERT_EQ(file.open(f.path()), kNoErr);
  FieldsPointer fields;
  fields.setup(1);
  fields.markUsed(1);
  bool end = false;
  for (const char* expected : {"a", "b"}) {
    ASSERT_EQ(readRecordFields(file, '\t', 1, fields, end), kNoErr);
    EXPECT_EQ(fields.text(1), expected);
    EXPECT_FALSE(end);
  }
  ASSERT_EQ(readRecordFields(file, '\t', 1, fields, end), kNoErr);
  EXPECT_EQ(fields.text(1), "");
  EXPECT_TRUE(end);
}

TEST(DataFilePositions, MovesToTheStartOfRecordN) {
  TempDataFile f("r1\r\nr2\rr3\nr4");
  struct Case {
    int64_t n;
    ASErr status;
    int64_t pos;
  };
  for (const Case& c : {Case{2, kNoErr, 4}, Case{3, kNoErr, 7}, Case{4, kNoErr, 10}, Case{5, kDataEndErr, 12},
                        Case{9, kDataEndErr, 12}}) {
    SCOPED_TRACE(c.n);
    DataFileReader file;
    ASSERT_EQ(file.open(f.path()), kNoErr);
    int64_t pos = -1;
    EXPECT_EQ(getFilePosOfStartRecNumber(file, c.n, pos), c.status);
    EXPECT_EQ(pos, c.pos);
  }
}

TEST(DataFilePositions, FileEndingInALineEndEndsRightAtTheEmptyRecord) {
  TempDataFile f("a\nb\n");
  DataFileReader file;
  ASSERT_EQ(file.open(f.path()), kNoErr);
  int64_t pos = 0;
  EXPECT_EQ(getFilePosOfStartRecNumber(file, 3, pos), kDataEndErr);
  EXPECT_EQ(pos, 4);
}

TEST(DataFileRecordCount, CountsRecordsWithStopAndTrailingLineEnds) {
  struct Case {
    const char* bytes;
    bool stop_f;
    int64_t stop;
    bool ignore;
    int64_t count;
    bool stopAfter_f;
    int64_t stopAfter;
  };
  const Case cases[] = {
      {"", false, 1, false, 1, false, 1},
      {"a\nb\nc\n", false, 1, false, 3, false, 1},
      {"a\nb\nc\r\n", false, 1, false, 3, false, 1},
      {"a\nb\n\n", false, 1, false, 3, false, 1},
      {"\n\n", false, 1, false, 2, false, 1},
      {"a\nb\nc\n", false, 1, true, 3, true, 3},
      {"a\nb\nc\r\n\r\n\n", false, 1, true, 3, true, 3},
      {"a\nb\nc", false, 1, true, 3, false, 1},
      {"1\n2\n3\n4\n5\n6\n7\n8\n9\n10", true, 5, false, 5, true, 5},
      {"1\n2\n3\n4\n5\n6\n7\n8\n9\n10", true, 5, true, 5, true, 5},
      {"a\nb\n\n\n\n\nz", true, 5, true, 2, true, 2},
      {"a\nb\nc\n", true, 9, true, 3, true, 3},
      {"\n\n", false, 1, true, 1, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.bytes)) + (c.ignore ? " ignoring" : ""));
    TempDataFile f(c.bytes);
    QuoxGlobals g = test::mergeTestGlobals();
    setDataFilePath(g, f.path());
    g.stopRecNum_f = c.stop_f;
    g.stopRecNum = c.stop;
    int64_t last = 0;
    ASSERT_EQ(readRecordCount_1toEnd(g, c.ignore, &last), kNoErr);
    EXPECT_EQ(last, c.count);
    EXPECT_EQ(g.stopRecNum_f != 0, c.stopAfter_f);
    EXPECT_EQ(g.stopRecNum, c.stopAfter);
  }
}

TEST(DataFileRecordCount, SkipsTheByteOrderMarkAndReportsAMissingFile) {
  QuoxGlobals g = test::mergeTestGlobals();
  setDataFilePath(g, mergeFixture("utf8_bom.tsv"));
  g.dataFileHasBOM_f = 1;
  int64_t last = 0;
  EXPECT_EQ(readRecordCount_1toEnd(g, false, &last), kNoErr);
  EXPECT_EQ(last, 3);
  setDataFilePath(g, mergeFixture("no_such_file.txt"));
  EXPECT_EQ(readRecordCount_1toEnd(g, false, &last), kDataOpenErr);
}

TEST(DataFileReader, MissingFileAndFolderAreReported) {
  DataFileReader file;
  EXPECT_EQ(file.open(mergeFixture("no_such_file.txt")), kDataOpenErr);
  EXPECT_EQ(file.open(""), kDataOpenErr);
  // A folder opens on this platform but cannot be read: a read error, not a crash.
  if (file.open(std::string(QUOX_TEST_DATA) + "/merge") == kNoErr) {
    FieldsPointer fields;
    fields.setup(1);
    bool end = false;
    EXPECT_EQ(readRecordFields(file, '\t', 1, fields, end), kReadErr);
  }
}

// The bulk skips stop on the first byte they look for wherever it lies: at the start,
// around the eight-byte steps, at the ends of the 64 KB read buffer, or nowhere.
TEST(DataFileReader, SkipsStopAtTheFirstByteSoughtAcrossBufferEnds) {
  struct Skip {
    const char* what;
    void (DataFileReader::*skip)();
    std::vector<char> stops;  // each is sought in a file of its own
  };
  const Skip skips[] = {{"ASCII", &DataFileReader::skipASCII, {'\xC3', '\x80', '\xFF'}},
                        {"to line end", &DataFileReader::skipToLineEnd, {'\n', '\r'}}};
  constexpr size_t kNone = size_t(-1);
  for (const Skip& k : skips)
    for (char stop : k.stops)
      for (size_t at : {size_t(0), size_t(1), size_t(7), size_t(8), size_t(9), size_t(65535), size_t(65536),
                        size_t(65537), size_t(131079), kNone}) {
        SCOPED_TRACE(std::string(k.what) + " to byte " + std::to_string(uint8_t(stop)) + " at " +
                     (at == kNone ? "none" : std::to_string(at)));
        const size_t size = 140000;
        std::string bytes(size, 'a');
        if (at != kNone) bytes[at] = stop;
        if (at != kNone && at + 1 < size) bytes[at + 1] = stop;  // the first one is where the skip ends
        TempDataFile data(bytes);
        DataFileReader file;
        ASSERT_EQ(file.open(data.path()), kNoErr);
        (file.*k.skip)();
        EXPECT_EQ(file.tell(), int64_t(at == kNone ? size : at));
        EXPECT_EQ(file.get(), at == kNone ? DataFileReader::kEnd : int(uint8_t(stop)));
        EXPECT_FALSE(file.failed());
      }
}

}  // namespace
}  // namespace quox
