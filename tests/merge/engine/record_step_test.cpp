// The data side of record steps: field table, headings and page breaks.
#include "merge/engine/record_step.h"

#include <gtest/gtest.h>


#include "merge_test_util.h"

namespace quox {
namespace {

using test::TempDataFile;

ArtInfo entry(int16_t role, int16_t field) {
  ArtInfo a;
  a.artType = kTextFrameArt;
  a.layoutSpec.role = role;
  a.layoutSpec.fieldNum = field;
  return a;
}

TEST(RecordStep, FieldTableHoldsOnlyTheFieldsTemplatesUse) {
  const ArtInfo info[] = {entry(kRoleNone, -1), entry(kRoleData, 3), entry(kRolePageNum, 0),
                          entry(kRoleHeading, 1)};
  FieldsPointer fields;
  HeadingBuffers headings;
  setupFieldsPointer_Lay(info, 4, fields, headings);
  EXPECT_EQ(fields.fieldCount(), 3);
  EXPECT_TRUE(fields.isUsed(1));
  EXPECT_FALSE(fields.isUsed(2));
  EXPECT_TRUE(fields.isUsed(3));
  EXPECT_EQ(headings.size(), 3u);
}

// Plays a run of pages of `perPage` cells over the data: the records of each page.
std::vector<std::vector<std::string>> pagesOf(const std::string& data, int perPage, int16_t headingField = 1,
                                              int16_t dataField = 2) {
  TempDataFile f(data);
  QuoxGlobals g = test::mergeTestGlobals();
  g.separator = kSeparatorComma;
  const ArtInfo info[] = {entry(kRoleNone, -1), entry(kRoleHeading, headingField), entry(kRoleData, dataField)};
  FieldsPointer fields;
  HeadingBuffers headings;
  setupFieldsPointer_Lay(info, 3, fields, headings);
  DataFileReader file;
  EXPECT_EQ(file.open(f.path()), kNoErr);
  std::vector<std::vector<std::string>> pages;
  for (bool end = false; !end && pages.size() < 20;) {
    pages.emplace_back();
    for (int cell = 0; cell < perPage && !end; ++cell) {
      bool pageBreak = false;
      EXPECT_EQ(readRecordStep_Lay(file, g, info, 3, fields, headings, cell, end, pageBreak), kNoErr);
      if (pageBreak) break;
      pages.back().push_back(fields.text(dataField));
    }
  }
  return pages;
}

using Pages = std::vector<std::vector<std::string>>;

TEST(RecordStep, ChangedHeadingStartsANewPage) {
  EXPECT_EQ(pagesOf("A,1\nA,2\nA,3\nB,4\nB,5\nB,6\nB,7", 6), (Pages{{"1", "2", "3"}, {"4", "5", "6", "7"}}));
  EXPECT_EQ(pagesOf("A,1\nA,2\nA,3\nA,4\nA,5", 2), (Pages{{"1", "2"}, {"3", "4"}, {"5"}}));
}

TEST(RecordStep, HeadingChangeOnTheLastRecordKeepsThatRecord) {
  EXPECT_EQ(pagesOf("A,1\nA,2\nB,3", 6), (Pages{{"1", "2"}, {"3"}}));
}

TEST(RecordStep, EmptyLineIsARecordWithAnEmptyHeading) {
  EXPECT_EQ(pagesOf("A,1\nA,2\n\nA,4", 6), (Pages{{"1", "2"}, {""}, {"4"}}));
}

TEST(RecordStep, RecordWithoutTheHeadingFieldMakesNoBreak) {
  EXPECT_EQ(pagesOf("1,A\n2\n3,A\n4,B", 6, 2, 1), (Pages{{"1", "2", "3"}, {"4"}}));
}

}  // namespace
}  // namespace quox
