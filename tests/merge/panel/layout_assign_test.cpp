// Record-layout assignments written on the selection and read back for the page.
#include "merge/panel/layout_assign.h"

#include "merge/panel/panel_messages.h"
#include "tests/merge/engine/merge_doc_fixture.h"

using quox::panelMessage;
using quox::PanelMessage;

namespace quox::test {
namespace {

class LayoutAssignTest : public MergeDocTest {
 protected:
  // The base set-up runs first, so that the null set here is what every test starts from. The
  // suffix (-50~0,0,100)h expected below comes from those values.
  void SetUp() override {
    MergeDocTest::SetUp();
    g->textAdjustParams = nullptr;  // the text-fit panel's factory values
  }
  // Reads the assignment of the current selection. The call must succeed and report the result as
  // filled even when nothing is selected; emptiness shows in the valid field instead.
  static SelectionAssign shown() {
    SelectionAssign out;
    bool filled = false;
    EXPECT_EQ(readSelectionAssign_Lay(out, filled), kNoErr);
    EXPECT_TRUE(filled);
    return out;
  }
};

// The mapping is not symmetrical at its edges: indexes outside 0 to 4 give no role, while no role
// gives index 0, the entry for data.
TEST(AssignRoleOrder, PopUpIndexesAndRolesMapBothWays) {
  const int16_t roles[] = {kRoleData, kRoleHeading, kRoleHeadingData, kRolePageNum, kRolePageNumMirror};
  for (int16_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(getAssignRole(i), roles[i]);
    EXPECT_EQ(getAssignRoleUIIndex(roles[i]), i);
  }
  EXPECT_EQ(getAssignRole(5), kRoleNone);
  EXPECT_EQ(getAssignRole(-1), kRoleNone);
  EXPECT_EQ(getAssignRoleUIIndex(kRoleNone), 0);
}

TEST_F(LayoutAssignTest, HeadingWithEmptyFieldOptionAndTextFitSuffix) {
  AIArtHandle a = areaText("x", 0, 100, 100, 0);
  AIArtHandle b = areaText("y", 200, 100, 300, 0);
  select(a), select(b);
  // Field indexes are zero-based, so 2 is written as 3. The first flag asks for the text-fit
  // suffix T(...), the second for the star of the empty-field option; both are remembered in the
  // globals.
  writeAssignments_Lay(2, kRoleHeading, true, true);
  // Each object gets the whole value: the suffix does not pile up on the second.
  EXPECT_EQ(assignment(a), "<HD>3*T(-50~0,0,100)h");
  EXPECT_EQ(assignment(b), "<HD>3*T(-50~0,0,100)h");
  EXPECT_EQ(g->adjustTextL_f, 1);
  EXPECT_EQ(g->dupTemplateForNullField_f, 1);
}

TEST_F(LayoutAssignTest, PointTextGetsNoSuffixAndTheReason) {
  AIArtHandle t = pointText("x", {10, 10});
  select(t);
  // The text-fit request is dropped for point text, but the field number is still written and the
  // alert tells why the suffix is absent.
  writeAssignments_Lay(0, kRoleData, true, false);
  EXPECT_EQ(assignment(t), "1");
  EXPECT_EQ(lastAlert(), kAdjustTextTypeAlert);
}

TEST_F(LayoutAssignTest, PageNumbersGoOnTextsOnly) {
  AIArtHandle t = areaText("1", 0, 100, 100, 0);
  AIArtHandle img = placedImage(copyFixture("host/checker.png", "checker.png"), 120, 735);
  // Tagged directly, so that there is an earlier assignment for the page number to remove.
  sAITag->SetTag(img, "ZLM_kvrpd_Assign_L", kTagString, "4");
  select(t), select(img);
  // A page number has no field, hence index -1, and the empty-field option leaves no star in the
  // tag.
  writeAssignments_Lay(-1, kRolePageNumMirror, false, true);
  EXPECT_EQ(assignment(t), "<N2>");
  EXPECT_EQ(assignment(img), "");  // its earlier assignment went too
}

TEST_F(LayoutAssignTest, ImagesTakeDataWithoutSuffixOrStar) {
  AIArtHandle img = placedImage(copyFixture("host/checker.png", "checker.png"), 120, 735);
  select(img);
  writeAssignments_Lay(4, kRoleData, true, true);
  EXPECT_EQ(assignment(img), "5");
}

TEST_F(LayoutAssignTest, RemovingFromSeveralAsksOnce) {
  AIArtHandle a = areaText("x", 0, 100, 100, 0);
  AIArtHandle b = areaText("y", 200, 100, 300, 0);
  assign(a, "3"), assign(b, "4");
  select(a), select(b);
  // Answering no must leave both tags as they were.
  ScriptedUser::yes = false;
  writeAssignments_Lay(-1, kRoleNone, false, false);
  EXPECT_EQ(assignment(a), "3");
  EXPECT_EQ(assignment(b), "4");
  // Cleared so that the comparison below counts the second call alone: one question for two
  // objects.
  ScriptedUser::alerts.clear();
  ScriptedUser::yes = true;
  writeAssignments_Lay(-1, kRoleNone, false, false);
  EXPECT_EQ(ScriptedUser::alerts, std::vector<std::string>{panelMessage(PanelMessage::RemoveAssignQuestion)});
  EXPECT_EQ(assignment(a), "");
  EXPECT_EQ(assignment(b), "");
}

TEST_F(LayoutAssignTest, ShownAssignmentOfTheSelection) {
  // The expected index is zero-based, so tag 3 gives 2, and -2 marks a selection without a tag. In
  // the mixed cases the index is that of the last tagged entry: 3 then 4 gives 3, while 3 then
  // untagged stays at 2. A heading mixed with data leaves no common role.
  struct Case {
    const char* name;
    std::vector<std::string> tags;  // "-" untagged
    std::string text;
    int16_t role;
    int16_t fieldIndex;
  };
  const Case cases[] = {
      {"untagged text", {"-"}, "...", kRoleData, -2},
      {"one data field", {"3"}, "フィールド番号: 3", kRoleData, 2},
      {"same value twice", {"3", "3"}, "フィールド番号: 3", kRoleData, 2},
      {"two fields", {"3", "4"}, "?", kRoleData, 3},
      {"heading then data", {"<HD>3", "4"}, "フィールド番号: 4", kRoleNone, 3},
      {"heading with empty output", {"<HD>2*"}, "フィールド番号: 2（空文字出力）", kRoleHeading, 1},
      {"tagged and untagged", {"3", "-"}, "?", kRoleData, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Texts of earlier cases stay in the document, so they must be deselected before this case
    // selects its own.
    sAIMatchingArt->DeselectAll();
    // Made from the last to the first: the newest lies on top and is listed first.
    double x = 0;
    for (auto it = c.tags.rbegin(); it != c.tags.rend(); ++it) {
      const std::string& tag = *it;
      AIArtHandle t = areaText("t", x, 100, x + 50, 0);
      x += 60;
      if (tag != "-") assign(t, tag);
      select(t);
    }
    const SelectionAssign s = shown();
    EXPECT_EQ(s.text, c.text);
    EXPECT_EQ(s.parsedTag.role, c.role);
    EXPECT_EQ(s.fieldIndex, c.fieldIndex);
    // A question mark or dots still describe a selection, so these count as valid too.
    EXPECT_TRUE(s.valid);
  }
}

TEST_F(LayoutAssignTest, FitSuffixIsDescribed) {
  AIArtHandle t = areaText("t", 0, 100, 100, 0);
  assign(t, "<HD>3*T(-30~10,0,90)H");
  select(t);
  const SelectionAssign s = shown();
  // Read from the tag: the star gives the empty output, -30~10 the tracking range, 90 the starting
  // ratio, and the capital H scaling both ways, where a small h would only shrink.
  EXPECT_EQ(s.text,
            "フィールド番号: 3（空文字出力）, トラッキング: -30 から 10, 行方向比率: 拡大縮小（開始: 90 % ）");
  EXPECT_EQ(s.parsedTag.role, kRoleHeading);
  EXPECT_EQ(s.parsedTag.opt.adjustMode, 1);
}

TEST_F(LayoutAssignTest, NothingSelectedIsNotValid) {
  areaText("t", 0, 100, 100, 0);
  // The text remains in the document, so the result depends on the selection and not on whether
  // there is art.
  sAIMatchingArt->DeselectAll();
  const SelectionAssign s = shown();
  EXPECT_FALSE(s.valid);
  EXPECT_EQ(s.text, "");
}

}  // namespace
}  // namespace quox::test
