// The serial and scattered-record modes on their objects: start data and steps as
// the page shows them, assignments written, renumbered and removed, the serial data
// file of a selection; and line-per-field records of the free import.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "foundation/symbology_table.h"
#include "merge/engine/assign_tags.h"
#include "merge/engine/data_file.h"
#include "merge/engine/serial_mode.h"
#include "merge/panel/line_records.h"
#include "merge/panel/page_logic.h"
#include "merge/panel/panel_messages.h"
#include "merge/panel/serial_bc_logic.h"
#include "symbologies/ean_upc/ean_upc_records.h"
#include "tests/merge/panel/jan13_template.h"
#include "tests/merge/engine/merge_doc_fixture.h"

using quox::panelMessage;
using quox::PanelMessage;

namespace quox::test {
namespace {

// Calls the panel's serial and scattered-record functions directly on art drawn in a test
// document. A test selects objects, writes an assignment, then checks the tag strings on the art
// and the summary that readSerialSelection or readPageSelection gives for the selection. Calls to
// select add to what is already selected, so a test that needs a fresh selection deselects first.
// Alerts and yes/no answers pass through static members of ScriptedUser, which tests clear or set
// before the call they check. The later LineRecords tests use no art and read records of whole
// lines from a text file.
class ModeAssign : public MergeDocTest {
 protected:
  // A failed read and a null value both come back as "", so a check against "" can't tell a
  // missing tag from an empty one.
  static std::string tag(AIArtHandle art, const char* key) {
    const char* v = nullptr;
    if (sAITag->GetTag(art, key, kTagString, &v) != kNoErr || !v) return "";
    return v;
  }
  AIArtHandle jan13(const std::string& data, const std::string& addon) {
    AIArtHandle made = nullptr;
    EXPECT_EQ(drawJan13(data, addon, made), kNoErr);
    return made;
  }
  static SerialSelection serialShown() {
    SerialSelection s;
    // EXPECT is used because gtest's ASSERT macros return without a value and so need a void
    // function; after a failed read the caller still gets s and goes on.
    EXPECT_EQ(readSerialSelection(s), kNoErr);
    return s;
  }
};

TEST_F(ModeAssign, OneSerialTextShowsItsStartDataAndAZeroStepThenTakesTheStepTyped) {
  AIArtHandle t = pointText("No.0012", {20, 700});
  select(t);
  SerialSelection s = serialShown();
  EXPECT_EQ(s.start, "No.0012");
  // The zero step keeps the shape of the start data and turns its digits to 0: No.0012 gives
  // No.0000.
  EXPECT_EQ(s.step, "No.0000");
  EXPECT_EQ(s.assign, "...");
  EXPECT_TRUE(s.valid);
  EXPECT_EQ(s.parsedTag.role, kRoleData);

  writeSerialAssignment("No.0001", kRoleData, false);
  EXPECT_EQ(tag(t, kAssignTagKey_S), "<SN>");
  EXPECT_EQ(tag(t, kAssignTagKey_Delta), "No.0001");
  // The selection record is a snapshot, so it has to be read again before the new step and role
  // show.
  s = serialShown();
  EXPECT_EQ(s.step, "No.0001");
  EXPECT_EQ(s.assign, "連番");
  EXPECT_TRUE(ScriptedUser::alerts.empty());
}

TEST_F(ModeAssign, AnEmptyStepWritesNothing) {
  AIArtHandle t = pointText("A-1", {20, 700});
  select(t);
  // An empty step stops a kRoleData assignment; the page number test below passes an empty step
  // too, and there the tags are written.
  writeSerialAssignment("", kRoleData, false);
  EXPECT_EQ(tag(t, kAssignTagKey_S), "");
}

TEST_F(ModeAssign, JanStartDataJoinsTheAddOnAndAThirteenDigitDataRaisesTheCheckDigitNotice) {
  struct Case {
    const char* data;
    const char* addon;
    const char* start;
    // Twelve digits leave the check digit to be worked out; the second case already holds it as
    // its thirteenth digit, 4, and so expects the notice.
    bool notice;
  } cases[] = {{"490123456789", "12", "490123456789&12", false}, {"4901234567894", "", "4901234567894", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    // Both cases share one document. Without this the second barcode would join the first in the
    // selection, and its own start data would not be shown.
    sAIMatchingArt->DeselectAll();
    ScriptedUser::alerts.clear();
    AIArtHandle bc = jan13(c.data, c.addon);
    select(bc);
    SerialSelection s = serialShown();
    EXPECT_EQ(s.start, c.start);
    EXPECT_TRUE(s.valid);
    writeSerialAssignment("1", kRoleData, false);
    EXPECT_EQ(tag(bc, kAssignTagKey_S), "<SN>");
    EXPECT_EQ(gIncludeCD_f, c.notice);
    EXPECT_EQ(lastAlert(), c.notice ? panelMessage(PanelMessage::UserCheckDigit) : "");
  }
}

TEST_F(ModeAssign, SeveralObjectsShowTheirCommonAssignmentOrWhyNot) {
  AIArtHandle a = pointText("1", {20, 700}), b = pointText("2", {20, 650});
  select(a);
  select(b);
  SerialSelection s = serialShown();
  // With several objects the step field holds a fixed text instead of a step, and as neither
  // object has an assignment yet the role stays "..." and the selection is not valid.
  EXPECT_EQ(s.step, kSeveralSelected);
  EXPECT_EQ(s.assign, "...");
  EXPECT_FALSE(s.valid);

  writeSerialAssignment("1", kRoleData, false);
  s = serialShown();
  EXPECT_EQ(s.assign, "連番");
  EXPECT_EQ(s.parsedTag.role, kRoleData);

  // The object that differs gives the role shown (which one comes later in the
  // selection's list is the host's business), never none.
  ASSERT_EQ(sAITag->SetTag(b, kAssignTagKey_S, kTagString, "<N1>"), kNoErr);
  s = serialShown();
  // "?" means the objects disagree, while "..." above means that none is assigned.
  EXPECT_EQ(s.assign, "?");
  EXPECT_TRUE(s.parsedTag.role == kRoleData || s.parsedTag.role == kRolePageNum) << s.parsedTag.role;
}

TEST_F(ModeAssign, PageNumbersGoOnTextsOnlyWithOneSuffixEach) {
  AIArtHandle a = areaText("1", 20, 700, 120, 680), b = areaText("2", 20, 650, 120, 630);
  AIArtHandle bc = jan13("490123456789", "");
  for (AIArtHandle x : {a, b, bc}) select(x);
  // The last argument asks for the T(...) suffix. Each tag must hold it exactly once, so text
  // built for one object must not carry over to the next.
  writeSerialAssignment("", kRolePageNum, true);
  EXPECT_EQ(tag(a, kAssignTagKey_S), "<N1>T(-50~0,0,100)h");
  EXPECT_EQ(tag(b, kAssignTagKey_S), "<N1>T(-50~0,0,100)h");
  // The barcode is passed over without stopping the two texts from getting their tags.
  EXPECT_EQ(tag(bc, kAssignTagKey_S), "");
}

TEST_F(ModeAssign, RemovingFromSeveralAsksOnceAndNoKeepsThemAll) {
  AIArtHandle a = pointText("1", {20, 700}), b = pointText("2", {20, 650});
  select(a);
  select(b);
  writeSerialAssignment("1", kRoleData, false);
  ScriptedUser::alerts.clear();
  ScriptedUser::yes = false;
  // A null step with kRoleNone is the request to remove. Two objects are selected, yet the list of
  // alerts must hold a single question.
  writeSerialAssignment(nullptr, kRoleNone, false);
  EXPECT_EQ(ScriptedUser::alerts, std::vector<std::string>{panelMessage(PanelMessage::RemoveAssignQuestion)});
  EXPECT_EQ(tag(a, kAssignTagKey_S), "<SN>");
  EXPECT_EQ(tag(b, kAssignTagKey_S), "<SN>");
  ScriptedUser::yes = true;
  ScriptedUser::alerts.clear();
  writeSerialAssignment(nullptr, kRoleNone, false);
  EXPECT_EQ(ScriptedUser::alerts.size(), 1u);
  EXPECT_EQ(tag(a, kAssignTagKey_S), "");
  // Removal clears the step as well as the role; one key is checked on each object.
  EXPECT_EQ(tag(b, kAssignTagKey_Delta), "");
}

TEST_F(ModeAssign, TheSerialDataFileNumbersTheAssignmentsInListOrder) {
  AIArtHandle a = pointText("No.0012", {20, 700}), b = pointText("7", {20, 650});
  select(a);
  select(b);
  writeSerialAssignment("1", kRoleData, false);
  const std::string path = (folder_ / kSerialDataFileName).string();
  ASSERT_EQ(writeSerialDataFileForSelection(path, 3), kNoErr);
  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  // The list runs from the frontmost object.
  EXPECT_EQ(bytes, "\xEF\xBB\xBF" "7\tNo.0012\r8\tNo.0013\r9\tNo.0014");
  // Writing the file also rewrites the tags: b supplies the first column and becomes <SN>1, a the
  // second and becomes <SN>2.
  EXPECT_EQ(tag(b, kAssignTagKey_S), "<SN>1");
  EXPECT_EQ(tag(a, kAssignTagKey_S), "<SN>2");
  sAIMatchingArt->DeselectAll();
  EXPECT_EQ(writeSerialDataFileForSelection(path, 3), kNothingSelectedErr);
}

TEST_F(ModeAssign, ChangeDataZeroesEveryDigit) {
  for (auto [in, out] : {std::pair{"No.0012", "No.0000"}, std::pair{"", ""}, std::pair{"10", "00"}}) {
    std::string t = in;
    EXPECT_TRUE(changeData(t));
    EXPECT_EQ(t, out);
  }
}

TEST_F(ModeAssign, ScatteredAssignmentCarriesRecordAndFieldAndMovesToAnotherRecord) {
  g->pageRecNum = 12;
  AIArtHandle t = areaText("x", 20, 700, 120, 680);
  select(t);
  // The row is counted from 0 and the tag's field from 1, so row 2 of record 12 gives 12-3. The
  // third argument adds the asterisk, the second the text-fit suffix.
  assignPageField(2, false, true);
  EXPECT_EQ(tag(t, kAssignTagKey_P), "12-3*");
  PageSelection p;
  ASSERT_EQ(readPageSelection(p), kNoErr);
  EXPECT_EQ(p.showRecord, 12);
  EXPECT_EQ(p.parsedTag.fieldNum, 3);
  EXPECT_TRUE(p.valid);
  EXPECT_EQ(p.assign, "フィールド番号: 12-3（空文字出力）");

  // Only the record part changes; the field number and the asterisk stay.
  exchangeAssignedRecNum(20);
  EXPECT_EQ(tag(t, kAssignTagKey_P), "20-3*");
  assignPageField(2, true, true);
  EXPECT_EQ(tag(t, kAssignTagKey_P), "20-3*T(-50~0,0,100)h");
}

TEST_F(ModeAssign, ScatteredSelectionWithDifferentValuesShowsAQuestionMark) {
  g->pageRecNum = 1;
  AIArtHandle a = pointText("a", {20, 700}), b = pointText("b", {20, 650});
  select(a);
  assignPageField(0, false, false);
  // b joins the selection after the assignment and so has no tag. The mixed selection shows "?"
  // and 0 in place of a record number.
  select(b);
  PageSelection p;
  ASSERT_EQ(readPageSelection(p), kNoErr);
  EXPECT_EQ(p.assign, "?");
  EXPECT_EQ(p.showRecord, 0);
}

class LineRecords : public MergeDocTest {
 protected:
  // Opens the file anew on each call, so no call depends on where an earlier one stopped. The seek
  // sets the position that readLineRows reads from and may change recNum; when an error is
  // expected the result is empty.
  std::vector<std::string> record(const std::string& path, int64_t lines, int64_t& recNum, bool toLast,
                                  ASErr expected = kNoErr) {
    DataFileReader file;
    EXPECT_EQ(file.open(path), kNoErr);
    EXPECT_EQ(seekRecordOfLines(file, lines, recNum, toLast), expected);
    std::vector<_DataField_> rows;
    if (expected == kNoErr) {
      EXPECT_EQ(readLineRows(file, lines, 1, 256, rows), kNoErr);
    }
    std::vector<std::string> out;
    for (const auto& r : rows) out.push_back(r.text);
    return out;
  }
};

TEST_F(LineRecords, SevenLinesOfThreeMakeThreeRecordsAndLaterNumbersShowTheLast) {
  const std::string path = writeFile("lines.txt", "a\tb,c\r\nl2\nl3\rl4\nl5\nl6\nl7");
  int64_t rec = 1;
  EXPECT_EQ(record(path, 3, rec, false), (std::vector<std::string>{"1: a\tb,c", "2: l2", "3: l3"}));
  rec = 3;
  EXPECT_EQ(record(path, 3, rec, true), std::vector<std::string>{"1: l7"});
  // With toLast set, both a number past the end and -1 land on the last record, and rec is
  // rewritten to 3.
  rec = 5;
  EXPECT_EQ(record(path, 3, rec, true), std::vector<std::string>{"1: l7"});
  EXPECT_EQ(rec, 3);
  rec = -1;
  EXPECT_EQ(record(path, 3, rec, true), std::vector<std::string>{"1: l7"});
  EXPECT_EQ(rec, 3);
  rec = 5;
  // Without toLast the seek fails, but rec must still come back as the last record's number.
  record(path, 3, rec, false, kDataEndErr);
  EXPECT_EQ(rec, 3);
}

TEST_F(LineRecords, LongLinesAreCutAtAWholeCharacterWithDots) {
  std::string line;
  for (int i = 0; i < 60; ++i) line += "あ";
  const std::string path = writeFile("long.txt", line + "\n");
  int64_t rec = 1;
  const auto rows = record(path, 1, rec, false);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_LE(rows[0].size(), 127u);
  EXPECT_EQ(rows[0].substr(rows[0].size() - 3), "...");
  // Each character takes 3 bytes in UTF-8. The "1: " prefix, 40 characters and the dots make 3 +
  // 120 + 3 = 126 bytes; a 41st character would make 129 and pass the limit of 127.
  EXPECT_EQ(rows[0].substr(0, 3 + 3 * 40), "1: " + line.substr(0, 3 * 40));
}

}  // namespace
}  // namespace quox::test
