// Artboard names: running numbers, field references and the name preview.
#include "merge/engine/artboard_names.h"

#include <gtest/gtest.h>


#include "merge_test_util.h"

namespace quox {
namespace {

using test::TempDataFile;

// The names of the first `count` artboards, each receiving `perPage` records.
std::vector<std::string> namesOf(const std::string& templateName, const std::string& data, int count,
                                 int perPage = 1, int16_t separator = kSeparatorTab) {
  TempDataFile f(data);
  QuoxGlobals g = test::mergeTestGlobals();
  g.separator = separator;
  DataFileReader file;
  EXPECT_EQ(file.open(f.path()), kNoErr);
  ArtboardInfo_zlm info;
  info.templateName = templateName;
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) {
    info.artboardNumber = i;
    std::string name;
    makeArtboardName(info, name, file, g);
    names.push_back(name);
    int64_t pos = 0;
    getFilePosOfStartRecNumber(file, perPage + 1, pos);
  }
  return names;
}

using Names = std::vector<std::string>;

TEST(ArtboardNames, RunningNumbersAndFieldReferences) {
  const std::string data = "r1\tA\tx\nr2\tB\t\nr3\tC\tz\n";
  EXPECT_EQ(namesOf("アートボード 1", data, 3), (Names{"アートボード 1", "アートボード 2", "アートボード 3"}));
  EXPECT_EQ(namesOf("001_[=2]", data, 3), (Names{"001_A", "002_B", "003_C"}));
  EXPECT_EQ(namesOf("Sheet", data, 2), (Names{"Sheet 1", "Sheet 2"}));
  EXPECT_EQ(namesOf("[=3]", data, 2), (Names{"x", "________"}));
  EXPECT_EQ(namesOf("[=2]-[=1]", data, 2), (Names{"A-r1", "B-r2"}));
  EXPECT_EQ(namesOf("P98", data, 3), (Names{"P98", "P99", "P100"}));
  EXPECT_EQ(namesOf("[=2] [=2]", data, 1), (Names{"A A"}));
}

TEST(ArtboardNames, EachArtboardTakesItsFirstRecord) {
  EXPECT_EQ(namesOf("[=1]", "a\nb\nc\nd\n", 2, 2), (Names{"a", "c"}));
}

TEST(ArtboardNames, FieldValuesAreInsertedOnce) {
  // A value that looks like a placeholder or a number is text, not a pattern.
  EXPECT_EQ(namesOf("[=1]/[=2]", "{=B}7\tv\n", 1), (Names{"{=B}7/v"}));
  EXPECT_EQ(namesOf("[=1]", "12\n34\n", 2), (Names{"12", "34"}));
}

TEST(ArtboardNames, HugeDigitRunsCountWithoutOverflow) {
  EXPECT_EQ(namesOf("N99999999999999999999999", "a\nb\n", 2),
            (Names{"N99999999999999999999999", "N100000000000000000000000"}));
}

TEST(ArtboardNames, NamesAreCutToOneHundredCharacters) {
  std::string longName;
  for (int i = 0; i < 150; ++i) longName += "\xE5\x90\x8D";  // 名
  const Names names = namesOf(longName, "a\n", 1);
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0].size(), 100u * 3);  // " 1" falls past the cut
}

TEST(ArtboardNames, PreviewReadsTheStartRecord) {
  TempDataFile f("\xEF\xBB\xBF" "a\tone\nb\ttwo\nc\tthree\n");
  QuoxGlobals g = test::mergeTestGlobals();
  setDataFilePath(g, f.path());
  g.dataFileHasBOM_f = 1;
  char out[1024];
  EXPECT_EQ(justLookMakeArtboardName(g, "Card [=2]", 1, out, sizeof out), kNoErr);
  EXPECT_STREQ(out, "Card one");
  EXPECT_EQ(justLookMakeArtboardName(g, "Card [=2]", 3, out, sizeof out), kNoErr);
  EXPECT_STREQ(out, "Card three");
  EXPECT_EQ(justLookMakeArtboardName(g, "Card [=2]", 9, out, sizeof out), kDataEndErr);
  char small[6];
  EXPECT_EQ(justLookMakeArtboardName(g, "Card [=2]", 1, small, sizeof small), kNoErr);
  EXPECT_STREQ(small, "Card ");
  setDataFilePath(g, "/nonexistent/data.txt");
  EXPECT_EQ(justLookMakeArtboardName(g, "Card", 1, out, sizeof out), kDataOpenErr);
}

}  // namespace
}  // namespace quox
