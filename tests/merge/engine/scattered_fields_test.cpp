// Scattered-record values and the single-field readers of the scattered and
// free-import modes.
#include <gtest/gtest.h>

#include "merge/engine/scattered_run.h"
#include "tests/merge/engine/merge_test_util.h"

namespace quox::test {
namespace {

TEST(ScatteredValue, RecordAndFieldBeforeTheSuffix) {
  struct Case {
    const char* value;
    int32_t rec;
    int16_t field;
    bool dup;
    int16_t adjustMode;
  } cases[] = {
      {"12-3", 12, 3, false, -1},
      {"12-3*", 12, 3, true, -1},
      {"12-3T(-50~0,0,100)H", 12, 3, false, 1},
      {"12-3*T(-50~0,0,100)H", 12, 3, true, 1},
      {" 12-3", 12, 3, false, -1},
      {"*12-3", -1, 3, true, -1},
      {"12", -1, -1, false, -1},
      {"12*", -1, -1, true, -1},
      {"", -1, -1, false, -1},
      {"0-3", -1, 3, false, -1},
      {"12-0", 12, -1, false, -1},
      {"2147483647-32767", 2147483647, 32767, false, -1},
      {"2147483648-1", -1, 1, false, -1},
      {"1-32768", 1, -1, false, -1},
      {"-5-2", -1, 5, false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    LayoutSpec s;
    s.textType = 1;
    EXPECT_EQ(parseTag_Page(c.value, s), 0);
    EXPECT_EQ(s.recNum, c.rec);
    EXPECT_EQ(s.fieldNum, c.field);
    EXPECT_EQ(s.dupTemplateForNullField != 0, c.dup);
    EXPECT_EQ(s.opt.adjustMode, c.adjustMode);
  }
}

std::string field(const std::string& path, int32_t rec, int16_t fieldNum, char sep, ASErr* status = nullptr) {
  LayoutSpec s;
  s.recNum = rec;
  s.fieldNum = fieldNum;
  std::string text = "stale";
  const QuoxGlobals g = mergeTestGlobals();
  const ASErr err = seekRecordField(path, s, text, sep, g);
  if (status) *status = err;
  return text;
}

TEST(SeekRecordField, ReadsOneFieldAndNeverReachesIntoTheNextLine) {
  TempDataFile csv("a,\"b,c\",d\nx,y,z\n1,2,3");
  EXPECT_EQ(field(csv.path(), 1, 2, ','), "b,c");
  EXPECT_EQ(field(csv.path(), 1, 3, ','), "d");
  EXPECT_EQ(field(csv.path(), 3, 3, ','), "3");
  ASErr status = 0;
  EXPECT_EQ(field(csv.path(), 1, 5, ',', &status), "");
  EXPECT_EQ(status, kDataEndErr);
  EXPECT_EQ(field(csv.path(), 4, 1, ',', &status), "");
  EXPECT_EQ(status, kDataEndErr);
  EXPECT_EQ(field(csv.path() + ".none", 1, 1, ',', &status), "");
  EXPECT_EQ(status, kDataOpenErr);
  TempDataFile tsv("\"a\tb\"\tc\n");
  // With TAB separators quotes protect nothing: the TAB inside them ends field 1.
  EXPECT_EQ(field(tsv.path(), 1, 2, '\t'), "b");
}

TEST(SeekPageField, LinePerFieldRecords) {
  TempDataFile lines("l1\nl2\nl3\nl4\nl5\nl6\nl7\nl8\n");
  LayoutSpec s;
  s.recNum = 2;
  s.fieldNum = 3;
  std::string text;
  const QuoxGlobals g = mergeTestGlobals();
  EXPECT_EQ(seekPageField_One(lines.path(), s, text, 4, g), kNoErr);
  EXPECT_EQ(text, "l7");
  s.recNum = 3;
  EXPECT_EQ(seekPageField_One(lines.path(), s, text, 4, g), kNoErr);
  EXPECT_EQ(text, "");
  EXPECT_EQ(seekPageField_One(lines.path() + ".none", s, text, 4, g), kNoErr);
  EXPECT_EQ(text, "");
}

}  // namespace
}  // namespace quox::test
