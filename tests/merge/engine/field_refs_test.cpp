// Field references in names and reading one field of the current record.
#include "merge/engine/field_refs.h"

#include <gtest/gtest.h>


#include "merge_test_util.h"

namespace quox {
namespace {

using test::mergeFixture;
using test::TempDataFile;

TEST(FieldReferences, FindsTheFirstReference) {
  struct Case {
    const char* name;
    int result;
    const char* reference;
    int64_t number;
  };
  const Case cases[] = {
      {"Sheet [=2]-[=10]", 0, "[=2]", 2},
      {"Sheet {=A}-[=10]", 0, "[=10]", 10},
      {"[=A3]", 0, "[=A3]", 3},
      {"[=x]", -1, "", 0},
      {"[=x] then [=4]", 0, "[=4]", 4},
      {"[=3", -1, "", 0},
      {"no reference", -1, "", 0},
      {"[=12a34]", 0, "[=12a34]", 12},
      {"[=0]", 0, "[=0]", 0},
      {"[=99999]", -1, "", 0},  // no such field number
      {"[=00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000007]",
       0, "[=00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000007]",
       0},  // only 97 digits are taken
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string reference = "old";
    int64_t number = -5;
    EXPECT_EQ(_findFieldFormat(c.name, reference, number), c.result);
    EXPECT_EQ(reference, c.reference);
    EXPECT_EQ(number, c.number);
  }
}

struct FieldCase {
  int64_t field;
  bool last;
  ASErr status;
  const char* text;
  int64_t fieldAfter;
};

TEST(FieldReading, ReadsOneFieldAndPutsTheFileBack) {
  TempDataFile f("skip\na,b,c\nnext\n");
  QuoxGlobals g = test::mergeTestGlobals();
  g.separator = kSeparatorComma;
  const FieldCase cases[] = {
      {2, false, kNoErr, "b", 2},  {1, false, kNoErr, "a", 1},  {0, false, kNoErr, "a", 0},
      {3, false, kNoErr, "c", 3},  {7, false, kNoErr, "", 7},   {7, true, kNoErr, "c", 3},
      {-1, false, kNoErr, "", -1},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.field);
    DataFileReader file;
    ASSERT_EQ(file.open(f.path()), kNoErr);
    int64_t pos = 0;
    ASSERT_EQ(getFilePosOfStartRecNumber(file, 2, pos), kNoErr);
    int64_t field = c.field;
    std::string text = "old";
    EXPECT_EQ(getFieldDataFromSpecDBField(file, g, field, text, c.last), c.status);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(field, c.fieldAfter);
    EXPECT_EQ(file.tell(), pos);
  }
}

TEST(FieldReading, FileEndingRightAfterTheSeparatorIsTheEnd) {
  TempDataFile f("a,b,");
  QuoxGlobals g = test::mergeTestGlobals();
  g.separator = kSeparatorComma;
  DataFileReader file;
  ASSERT_EQ(file.open(f.path()), kNoErr);
  int64_t field = 3;
  std::string text;
  EXPECT_EQ(getFieldDataFromSpecDBField(file, g, field, text, false), kDataEndErr);
  EXPECT_EQ(text, "");
  EXPECT_EQ(file.tell(), 0);
}

TEST(FieldReading, LongFieldIsCutToWholeCharacters) {
  struct Case {
    std::string unit;
    ai_int32 encoding;
    size_t bytes;
  };
  // 300 ASCII bytes: 251; three-byte characters from one byte in: 1 + 83 * 3 = 250.
  for (const Case& c : {Case{"x", 1, 251}, Case{"\xE3\x81\x82", 1, 250}}) {
    std::string field = "a";
    while (field.size() < 300) field += c.unit;
    TempDataFile f(field + "\tz\n");
    QuoxGlobals g = test::mergeTestGlobals();
    g.dataFileEncoding = c.encoding;
    DataFileReader file;
    ASSERT_EQ(file.open(f.path()), kNoErr);
    int64_t n = 1;
    std::string text;
    EXPECT_EQ(getFieldDataFromSpecDBField(file, g, n, text, false), kNoErr);
    EXPECT_EQ(text.size(), c.bytes);
  }
}

TEST(FieldReading, ShiftJISFieldsComeAsUTF8) {
  QuoxGlobals g = test::mergeTestGlobals();
  g.separator = kSeparatorTab;
  g.dataFileEncoding = 256;
  DataFileReader file;
  ASSERT_EQ(file.open(mergeFixture("sjis.tsv")), kNoErr);
  for (auto [n, expected] : {std::pair<int64_t, const char*>{1, "あいう"}, {2, "表示"}, {3, "ｶﾅ"}}) {
    std::string text;
    EXPECT_EQ(getFieldDataFromSpecDBField(file, g, n, text, false), kNoErr);
    EXPECT_EQ(text, expected);
  }
}

TEST(FieldReading, InvalidShiftJISGivesAStatusNotACrash) {
  QuoxGlobals g = test::mergeTestGlobals();
  g.dataFileEncoding = 256;
  DataFileReader file;
  ASSERT_EQ(file.open(mergeFixture("bad_sjis.txt")), kNoErr);
  for (int64_t n : {1, 2, 3}) {
    SCOPED_TRACE(n);
    std::string text;
    EXPECT_EQ(getFieldDataFromSpecDBField(file, g, n, text, false), kNoErr);
    EXPECT_LE(text.size(), 255u);
    EXPECT_EQ(file.tell(), 0);
  }
}

TEST(FieldReading, ShiftJISFieldIsCutAtAWholeCharacter) {
  std::string field;
  field += 'a';
  while (field.size() < 300) field += "\x82\xA0";  // あ
  TempDataFile f(field + "\n");
  QuoxGlobals g = test::mergeTestGlobals();
  g.dataFileEncoding = 256;
  DataFileReader file;
  ASSERT_EQ(file.open(f.path()), kNoErr);
  int64_t n = 1;
  std::string text;
  EXPECT_EQ(getFieldDataFromSpecDBField(file, g, n, text, false), kNoErr);
  // 251 bytes hold "a" and 125 whole characters; as UTF-8 they stay whole.
  ASSERT_GE(text.size(), 1u);
  EXPECT_EQ(text[0], 'a');
  EXPECT_EQ((text.size() - 1) % 3, 0u);
  EXPECT_LE(text.size(), 255u);
}

}  // namespace
}  // namespace quox
