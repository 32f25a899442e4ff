// The scattered-record engine on a document: objects filled in place from their own
// records, empty fields, a data file that cannot be read, and free import.
#include <gtest/gtest.h>

#include "merge/engine/scattered_run.h"
#include "tests/merge/engine/merge_doc_fixture.h"

namespace quox::test {
namespace {

class ScatteredRun : public MergeDocTest {
 protected:
  AIArtHandle tagged(const char* text, double y, const char* value) {
    AIArtHandle t = pointText(text, {20, y});
    EXPECT_EQ(sAITag->SetTag(t, kAssignTagKey_P, kTagString, value), kNoErr);
    select(t);
    return t;
  }
  static std::string textIfValid(AIArtHandle t) { return sAIArt->ValidArt(t, true) ? textOf(t) : "(deleted)"; }
};

TEST_F(ScatteredRun, EachObjectTakesItsOwnRecordAndField) {
  AIArtHandle a = tagged("A", 780, "2-3"), b = tagged("B", 760, "1-1"), c = tagged("C", 740, "3-2*"),
              d = tagged("D", 720, "3-2"), e = tagged("E", 700, "*1-1");
  setDataFilePath(*g, writeFile("d.tsv", "a1\ta2\ta3\nb1\tb2\tb3\nc1\t\tc3"));
  FillReport report;
  ASSERT_EQ(generateObject_Page(&report), kNoErr);
  EXPECT_EQ(textIfValid(a), "b3");
  EXPECT_EQ(textIfValid(b), "a1");
  EXPECT_EQ(textIfValid(c), "");           // "*": an empty field empties the text
  EXPECT_EQ(textIfValid(d), "(deleted)");  // without it the text goes
  EXPECT_EQ(textIfValid(e), "E");          // no assignment: unchanged
  EXPECT_EQ(report.filled, 3);
}

TEST_F(ScatteredRun, ADataFileThatCannotBeReadChangesNothing) {
  AIArtHandle a = tagged("A", 780, "1-1");
  setDataFilePath(*g, (folder_ / "missing.tsv").string());
  EXPECT_EQ(generateObject_Page(), kDataOpenErr);
  EXPECT_EQ(textIfValid(a), "A");
}

TEST_F(ScatteredRun, FreeImportMakesANewTextWhenNothingIsSelected) {
  setDataFilePath(*g, writeFile("d.csv", "a,b,c\nx,\"y,1\",z\n"));
  g->separator = kSeparatorComma;
  g->oneByOneRecNum = 2;
  EXPECT_EQ(generateObject_One(2), kNoErr);
  AIArtHandle made = nullptr;
  AIMatchingArtSpec wanted{kTextFrameArt, 0, 0};
  AIArtHandle** list = nullptr;
  int32_t n = 0;
  sAIMatchingArt->GetMatchingArt(&wanted, 1, &list, &n);
  ASSERT_EQ(n, 1);
  made = (*list)[0];
  sAIMdMemory->MdMemoryDisposeHandle(list);
  EXPECT_EQ(textOf(made), "y,1");
}

TEST_F(ScatteredRun, FreeImportOnALockedLayerMakesNothing) {
  setDataFilePath(*g, writeFile("d.tsv", "a\tb\n"));
  g->oneByOneRecNum = 1;
  AILayerHandle layer = nullptr;
  sAILayer->GetCurrentLayer(&layer);
  sAILayer->SetLayerEditable(layer, false);
  EXPECT_EQ(generateObject_One(1), MakeFourCC("NESS"));
}

}  // namespace
}  // namespace quox::test
