// Text-width fitting after a fill: tracking within the tag's limits, then the
// horizontal scale, measured on the host's line layout with the real OCR-B face.
#include <gtest/gtest.h>

#include "merge/engine/engine_presets.h"
#include "merge/engine/layout_run.h"
#include "merge/engine/text_fit.h"
#include "tests/merge/engine/merge_doc_fixture.h"

namespace quox::test {
namespace {

// Checks how text is fitted to its frame, both after a merge fill and through the text-fit
// command. fillArea writes a one-record data file, tags a frame, runs the merge and hands back the
// filled frame; featuresOf then reads the resulting tracking and scale, and allVisible compares
// the bytes laid out in lines with the bytes the text should show. The tag's first two numbers
// limit the tracking, and its closing letter decides whether the scale may grow as well as shrink.
// The byte count itself is checked separately against a slower count made from each line's string.
struct Features {
  int32_t tracking;
  double hScale;
};

// Reads the features shared by the whole range, so the result describes the text only where it is
// set uniformly.
Features featuresOf(AIArtHandle t) {
  ATE::ITextRange r;
  sAITextFrame->GetATETextRange(t, &r);
  const ATE::ICharFeatures f = r.GetUniqueCharFeatures();
  return {f.GetTracking(), f.GetHorizontalScale()};
}

class TextFit : public MergeDocTest {
 protected:
  // One record into a 100 x 14 pt area text (one line of 10 pt OCR-B) assigned `tag`.
  AIArtHandle fillArea(const std::string& tag, const std::string& field, bool point = false) {
    setDataFilePath(*g, writeFile("fit.txt", field + "\n"));
    AIArtHandle t = point ? pointText("x", {20, 700}) : areaText("x", 20, 700, 120, 686);
    assign(t, tag);
    select(t);
    _Params_Lay_ lay;
    setFactoryDefaults_Lay(lay);
    EXPECT_EQ(generateObject_Lay(lay, true), kDataEndErr);  // the only record
    AIMatchingArtSpec layoutSpec{kTextFrameArt, 0, 0};
    AIArtHandle** list = nullptr;
    int32_t n = 0;
    sAIMatchingArt->GetMatchingArt(&layoutSpec, 1, &list, &n);
    // Exactly one text frame may exist after the run. None or several give null, so callers assert
    // the result before they use it.
    AIArtHandle found = n == 1 ? (*list)[0] : nullptr;
    sAIMdMemory->MdMemoryDisposeHandle(list);
    EXPECT_NE(found, nullptr);
    if (found) {
      EXPECT_EQ(textOf(found), field);
    }
    return found;
  }
  static bool allVisible(AIArtHandle t) {
    int64_t visible = 0;
    EXPECT_EQ(countVisibleTextBytes(t, visible), kNoErr);
    // Overflowing text has no line in the frame, so its bytes are absent from the count and the
    // two numbers differ.
    return visible == expectedTextBytes(textOf(t));
  }
};

TEST_F(TextFit, TooWideTextEndsAtLowestTrackingThenNarrowsUntilItFits) {
  // Tracking is in thousandths of an em: -50 at 10 pt takes 0.5 pt from each letter, about 10 pt
  // over these twenty. That is not enough for a 100 pt line, so the scale has to shrink too.
  AIArtHandle t = fillArea("1T(-50~0,0,100)H", "ABCDEFGHIJKLMNOPQRST");
  ASSERT_TRUE(t);
  EXPECT_TRUE(allVisible(t));
  const Features f = featuresOf(t);
  EXPECT_EQ(f.tracking, -50);
  EXPECT_LT(f.hScale, 1.0);
  EXPECT_GT(f.hScale, 0.5);
  // Just fitting: a little wider no longer fits.
  ATE::ITextRange r;
  sAITextFrame->GetATETextRange(t, &r);
  ATE::ICharFeatures wider;
  // Only the scale is set here, so the tracking stays at -50 and the check is about width alone.
  // The fit must therefore end less than 0.02 below the widest scale that still fits.
  wider.SetHorizontalScale(f.hScale + 0.02);
  r.SetLocalCharFeatures(wider);
  EXPECT_FALSE(allVisible(t));
}

TEST_F(TextFit, ShortTextKeepsHighestTrackingAndGrowsItsScale) {
  AIArtHandle t = fillArea("1T(-50~0,0,100)H", "ABC");
  ASSERT_TRUE(t);
  EXPECT_TRUE(allVisible(t));
  const Features f = featuresOf(t);
  EXPECT_EQ(f.tracking, 0);
  // The capital H allows growth, so three letters are stretched toward the frame's width instead
  // of stopping at 1.0.
  EXPECT_GT(f.hScale, 1.5);
}

TEST_F(TextFit, ShrinkOnlyLeavesTheScaleOfAFittingText) {
  // The small h, unlike H, permits narrowing only, so a text that already fits keeps scale 1.0.
  AIArtHandle t = fillArea("1T(-50~0,0,100)h", "ABC");
  ASSERT_TRUE(t);
  const Features f = featuresOf(t);
  EXPECT_EQ(f.tracking, 0);
  EXPECT_DOUBLE_EQ(f.hScale, 1.0);
}

TEST_F(TextFit, ShrinkOnlyNarrowsATextThatDoesNotFitAtLowestTracking) {
  // When the text is too wide, h acts like H: first the lowest tracking, then a smaller scale.
  AIArtHandle t = fillArea("1T(-50~0,0,100)h", "ABCDEFGHIJKLMNOPQRST");
  ASSERT_TRUE(t);
  EXPECT_TRUE(allVisible(t));
  const Features f = featuresOf(t);
  EXPECT_EQ(f.tracking, -50);
  EXPECT_LT(f.hScale, 1.0);
}

TEST_F(TextFit, PointTextIsLeftAsItIs) {
  // Point text has no frame edge to overflow, so the tag's limits have nothing to fit against and
  // both features keep their defaults.
  AIArtHandle t = fillArea("1T(-50~0,0,100)H", "ABCDEFGHIJKLMNOPQRST", true);
  ASSERT_TRUE(t);
  const Features f = featuresOf(t);
  EXPECT_EQ(f.tracking, 0);
  EXPECT_DOUBLE_EQ(f.hScale, 1.0);
}

TEST_F(TextFit, LinesAreMeasuredWithoutTheirLineBreaks) {
  // The frame is 50 pt high so that both lines show; of the five characters the return is not
  // counted, which leaves 4.
  AIArtHandle t = areaText("AB\rCD", 20, 700, 120, 650);
  int64_t visible = 0;
  ASSERT_EQ(countVisibleTextBytes(t, visible), kNoErr);
  EXPECT_EQ(visible, 4);
  EXPECT_EQ(expectedTextBytes("AB\rCD"), 4);
}

// The count comes from the lines' ranges without making their text: it must equal the
// length of each line's UTF-8 less its closing line ends, for every kind of line.
TEST_F(TextFit, VisibleBytesAreTheLinesUTF8LessTheirLineEnds) {
  // The reference count: it makes each line's string over all frames of the story and strips
  // closing returns and line feeds before adding the bytes.
  auto stringCount = [](AIArtHandle t) {
    int64_t n = 0;
    const ATE::IStory story = ATE::ITextFrame(t).GetStory();
    for (int32_t i = 0; i < story.CountFrames(); ++i)
      for (const ATE::ITextLine& line : story.GetFrame(i).GetTextLines()) {
        std::string s = line.GetTextRange().GetContentsUTF8();
        while (!s.empty() && (s.back() == '\r' || s.back() == '\n')) s.pop_back();
        n += int64_t(s.size());
      }
    return n;
  };
  // The rectangle serves only to make the frame and is disposed at once, so that no stray path
  // stays in the document.
  auto framed = [&](AITextOrientation o, double l, double t, double r, double b) {
    AIArtHandle box = rect(l, t, r, b), frame = nullptr;
    EXPECT_EQ(sAITextFrame->NewInPathText(kPlaceAboveAll, nullptr, o, box, &frame), kNoErr);
    sAIArt->DisposeArt(box);
    return frame;
  };
  const AITextOrientation across = kHorizontalTextOrientation, down = kVerticalTextOrientation;
  const struct {
    const char* what;
    AIArtHandle frame;
    std::u16string text;
    int64_t visible;  // -1: not all of it shows
  } cases[] = {
      {"one line", framed(across, 20, 700, 120, 686), u"ABC", 3},
      {"paragraphs", framed(across, 20, 700, 120, 600), u"AB\rCD\r", 4},
      {"a line feed inside a line", framed(across, 20, 700, 120, 600), u"AB\nCD\n", 5},
      {"wrapped and overflowing", framed(across, 20, 700, 60, 680), u"AAAA BBBB CCCC DDDD EEEE FFFF", -1},
      {"two-byte and three-byte characters", framed(across, 20, 700, 220, 600), u"\u00e9t\u00e9 \u6f22\u5b57\r", 12},
      {"surrogate pairs", framed(across, 20, 700, 220, 600), u"\U00020BB7\U0001F600A", 9},
      {"unpaired surrogates", framed(across, 20, 700, 220, 600), u"\xD842" u"A\xDFB7\r", 7},
      {"vertical columns overflowing", framed(down, 0, 50, 30, 0), u"一二三四五六七八九十十一十二", -1},
      {"a path", pathText("", {0, 0}, {60, 0}), u"0123456789 0123456789", -1},
      {"a point text's paragraphs", pointText("", {20, 700}), u"AB\r\u00e9\r\r", 4},
      {"an empty text", framed(across, 20, 700, 120, 686), u"", 0},
  };
  // The fixed numbers are UTF-8 bytes. Two accented letters, a t, a space and two kanji make 2 + 2
  // + 1 + 1 + 3 + 3 = 12; two surrogate pairs and a letter make 4 + 4 + 1 = 9; an unpaired
  // surrogate counts as 3, so two of them and a letter make 7. A line feed within a line counts, a
  // closing one does not, hence 5 for the third case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ATE::ITextRange r;
    sAITextFrame->GetATETextRange(c.frame, &r);
    // Inserted as UTF-16, which can carry the unpaired surrogates that well-formed UTF-8 cannot.
    r.InsertAfter(c.text);
    int64_t visible = 0;
    ASSERT_EQ(countVisibleTextBytes(c.frame, visible), kNoErr);
    EXPECT_EQ(visible, stringCount(c.frame));
    if (c.visible >= 0) {
      EXPECT_EQ(visible, c.visible);
    } else {
      // How much overflows depends on the face and the line breaking, so these cases ask only that
      // something is missing.
      EXPECT_LT(visible, expectedTextBytes(textOf(c.frame)));
    }
  }
}

// The text-fit command: every selected text frame is fitted with the panel's settings
// (factory: tracking -50 to 0, shrinking only); unselected frames are left alone.
TEST_F(TextFit, CommandFitsTheSelectedFramesOnly) {
  const std::string wide = "ABCDEFGHIJKLMNOPQRST";
  AIArtHandle tooWide = areaText(wide, 20, 700, 120, 686);
  AIArtHandle fitting = areaText("ABC", 20, 650, 120, 636);
  AIArtHandle unselected = areaText(wide, 20, 600, 120, 586);
  select(tooWide);
  select(fitting);
  Params_TextAdjust settings;
  setFactoryDefaults_TextAdjust(settings);
  ASSERT_EQ(adjustText(settings), kNoErr);
  EXPECT_TRUE(allVisible(tooWide));
  EXPECT_EQ(featuresOf(tooWide).tracking, -50);
  EXPECT_LT(featuresOf(tooWide).hScale, 1.0);
  EXPECT_EQ(featuresOf(fitting).tracking, 0);
  EXPECT_DOUBLE_EQ(featuresOf(fitting).hScale, 1.0);
  // The same text in a frame of the same size still overflows, which shows that it was the command
  // that made the first one fit.
  EXPECT_FALSE(allVisible(unselected));
  EXPECT_EQ(featuresOf(unselected).tracking, 0);
  EXPECT_DOUBLE_EQ(featuresOf(unselected).hScale, 1.0);
}

TEST_F(TextFit, CommandWithoutSelectedTextSaysSoAndCancelStops) {
  Params_TextAdjust settings;
  setFactoryDefaults_TextAdjust(settings);
  select(rect(20, 700, 120, 686));  // a selected path is not a text frame
  EXPECT_EQ(adjustText(settings), kNothingSelectedErr);
  select(areaText("ABCDEFGHIJKLMNOPQRST", 20, 650, 120, 636));
  select(areaText("ABCDEFGHIJKLMNOPQRST", 20, 600, 120, 586));
  cancelAfterProgressSteps(0);
  // A cancelled run answers kStopErr, distinct from the answer for an empty selection.
  EXPECT_EQ(adjustText(settings), kStopErr);
}

TEST(TextAdjustPreset, OlderShrinkKeyForcesShrinkOnlyAndZeroHighestTracking) {
  Params_TextAdjust p;
  // Here A is the lowest tracking and B the highest. The E key overrides B: 20 is dropped for 0,
  // the start value is 0 too, and -30 from A stays.
  getPresetBlockData_TextAdjust("$\tOld\rA\t-30\rB\t20\rE\t1\r", &p, 0);
  EXPECT_EQ(p.trackingMin, -30);
  EXPECT_EQ(p.trackingMax, 0);
  EXPECT_EQ(p.trackingStart, 0);
  EXPECT_EQ(p.hScalingSmaller_f, 1);
  // With index -2 the factory values win over the block, so A's -10 is ignored and -50 returns.
  getPresetBlockData_TextAdjust("$\tDefault Setting\rA\t-10\r", &p, -2);
  EXPECT_EQ(p.trackingMin, -50);
}

}  // namespace
}  // namespace quox::test
