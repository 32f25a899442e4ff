// The shared linear layout frame, on Codabar A1234B: frame, bearer paths, bar
// extents, origin rule, scale and width adjustment in one table, then the text
// placements.
#include <gtest/gtest.h>

#include "foundation/art_tags.h"
#include "symbologies/linear/codabar_module.h"
#include "tests/support/global_art.h"
#include "tests/symbologies/linear/linear_fixture.h"

namespace quox {
namespace {

constexpr double kPt = 72 / 25.4;
struct FrameCase {
  const char* name;
  int16_t style;
  double bearer, top, scale, adjust;
  bool oldOrigin;
  int64_t paths;          // with 6 characters of 4 bars
  double extraW, extraH;  // frame size beyond l + symbol + r and t + h + b, mm at scale 1
  double barTop;          // mm from the frame's top edge, at scale 1
  double barWidth;        // first bar's stroke, points
};

class LinearFrameTable : public test::LinearDocTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(LinearFrameTable, FrameBearersAndBarsFollowTheRecord) {
  const FrameCase& c = GetParam();
  _Params_NW7_ r;
  setFactoryParms_NW7(&r);
  setPStr(r.data, "1234");
  r.endChar = 2;
  r.bearerBarStyle = c.style;
  r.bearerBarWidth = c.bearer;
  r.topMargin = c.top;
  r.scale = c.scale;
  r.widthAdjust = c.adjust;
  r.text_f = 0;
  char cd[kCDTextSize];
  ASSERT_TRUE(keep(makeupCode_NW7(&r, cd)));
  ASSERT_EQ(composed(), "A1234B");
  ASSERT_EQ(pathCount_NW7(&r, made()), c.paths);
  test::ScopedPI s(c.paths, 0);
  ASSERT_EQ(formNW7(&r, made(), &s.pi, AIRealMatrix{}, c.oldOrigin), kNoErr);
  SCOPED_TRACE(test::describePaths(s.pi));
  const double symbolMM =
      calcFullWidth_NW7(&r, made()) - r.leftMargin - r.rightMargin - (c.style == 0 ? 2 * c.bearer : 0);
  const PathInfo& frame = s.pi.paths[0];
  EXPECT_NEAR(frame.segments[2].p.h, c.scale * (r.leftMargin + symbolMM + r.rightMargin + c.extraW) * kPt, 1e-9);
  EXPECT_NEAR(frame.segments[2].p.v, -c.scale * (c.top + r.dataBarHeight + r.bottomMargin + c.extraH) * kPt, 1e-9);
  const PathInfo& bar = s.pi.paths[s.pi.lastFullPath];
  EXPECT_EQ(bar.segCount, 2);
  EXPECT_NEAR(bar.segments[0].p.v, -c.scale * c.barTop * kPt, 1e-9);
  EXPECT_NEAR(bar.strokeWidth, c.barWidth, 1e-9);
  if (c.style == 0 && c.bearer > 0) EXPECT_NEAR(s.pi.paths[1].strokeWidth, c.scale * c.bearer * kPt, 1e-9);
}

const double kNarrow = 0.254 * kPt;
INSTANTIATE_TEST_SUITE_P(
    Cases, LinearFrameTable,
    ::testing::Values(FrameCase{"none", 2, 0, 0.254, 1, 0, false, 25, 0, 0, 0.254, kNarrow},
                      FrameCase{"box", 0, 1, 0.254, 1, 0, false, 26, 2, 2, 1.254, kNarrow},
                      FrameCase{"boxOldOrigin", 0, 1, 0.254, 1, 0, true, 26, 1, 1, 0.754, kNarrow},
                      FrameCase{"topBottom", 1, 1, 0.254, 1, 0, false, 27, 0, 2, 1.254, kNarrow},
                      FrameCase{"topBottomOldOrigin", 1, 1, 0.254, 1, 0, true, 27, 0, 1, 0.754, kNarrow},
                      FrameCase{"zeroTopReachesBearerMiddle", 1, 1, 0, 1, 0, false, 27, 0, 2, 0.5, kNarrow},
                      FrameCase{"zeroTopNoBearer", 2, 0, 0, 1, 0, false, 25, 0, 0, 0, kNarrow},
                      FrameCase{"boxOfZeroWidthDrawsNothing", 0, 0, 0.254, 1, 0, false, 25, 0, 0, 0.254, kNarrow},
                      FrameCase{"adjustBelowZero", 2, 0, 0.254, 1, -1000, false, 25, 0, 0, 0.254, 0},
                      FrameCase{"scaleTwoKeepsAdjust", 2, 0, 0.254, 2, 10, false, 25, 0, 0, 0.254,
                                2 * kNarrow + 0.010 * kPt}),
    [](const ::testing::TestParamInfo<FrameCase>& i) { return std::string(i.param.name); });

// The preference in the caller's art work area reaches the layout through the art state:
// with the older origin a box's location frame no longer takes in its bearer bars.
class LinearOrigin : public test::LinearDocTest {};

TEST_F(LinearOrigin, TheWorkAreasPreferenceDecidesTheBearerOrigin) {
  double frameMM[2][2] = {};  // by preference: width, height
  for (bool preference : {false, true}) {
    SCOPED_TRACE(preference);
    static _Params_NW7_ r;
    setFactoryParms_NW7(&r);
    setPStr(r.data, "1234");
    r.endChar = 2;
    r.text_f = 0;
    r.bearerBarStyle = 0;
    r.bearerBarWidth = 1;
    publish(6, &r);
    char cd[kCDTextSize];
    ASSERT_TRUE(keep(makeupCode_NW7(&r, cd)));
    ArtWorkArea area = quox::test::globalArtArea();
    area.oldOriginWithBearerbar = preference;
    const AIRealMatrix at;
    g->replaceBCArt = nullptr;
    ASSERT_EQ(genBarcode_NW7(&r, made(), &at, 0, area), kNoErr);
    AIArtHandle location = nullptr;
    ASSERT_EQ(searchBCLocObject(g->liveBCArt, &location), kNoErr);
    AIRealRect frame{};
    ASSERT_EQ(sAIArt->GetArtBounds(location, &frame), kNoErr);
    frameMM[preference][0] = (frame.right - frame.left) / kPt;
    frameMM[preference][1] = (frame.top - frame.bottom) / kPt;
  }
  EXPECT_NEAR(frameMM[0][0] - frameMM[1][0], 1, 1e-6);
  EXPECT_NEAR(frameMM[0][1] - frameMM[1][1], 1, 1e-6);
}

class LinearText : public test::LinearDocTest {
 protected:
  // Codabar A1234B laid out with the given alignment; returns the PI's texts.
  std::vector<TextInfo> texts(int16_t align, bool showStartStop, const char* except = "") {
    _Params_NW7_ r;
    setFactoryParms_NW7(&r);
    setPStr(r.data, except[0] ? "12-34" : "1234");
    setCStr(r.exceptChars, except);
    r.endChar = 2;
    r.textAlign = align;
    r.showStartStop_f = showStartStop;
    char cd[kCDTextSize];
    EXPECT_TRUE(keep(makeupCode_NW7(&r, cd)));
    test::ScopedPI s(pathCount_NW7(&r, made()), static_cast<int64_t>(typed().size()));
    EXPECT_EQ(formNW7(&r, made(), &s.pi, AIRealMatrix{}), kNoErr);
    frameWidth = s.pi.paths[0].segments[1].p.h;
    return std::vector<TextInfo>(s.pi.texts, s.pi.texts + s.pi.textCount);
  }
  static std::string textOf(const TextInfo& t) { return std::string(reinterpret_cast<const char*>(t.text + 1), t.text[0]); }
  double frameWidth = 0;
};

TEST_F(LinearText, PerCharacterTextsSitUnderTheirCharactersWithEndsOnRequest) {
  const std::vector<TextInfo> shown = texts(0, true);
  ASSERT_EQ(shown.size(), 6u);
  EXPECT_EQ(textOf(shown[0]), "A");
  EXPECT_EQ(shown[0].grouping, 1);
  EXPECT_EQ(shown[1].grouping, 2);
  for (size_t i = 1; i < shown.size(); ++i) EXPECT_GT(shown[i].position.h, shown[i - 1].position.h);
  const std::vector<TextInfo> hidden = texts(0, false);
  ASSERT_EQ(hidden.size(), 6u);
  EXPECT_EQ(textOf(hidden[0]), "");
  EXPECT_EQ(textOf(hidden[5]), "");
  EXPECT_EQ(textOf(hidden[1]), "1");
  EXPECT_EQ(hidden[1].grouping, 1);  // the first shown text opens the sub-group
}

TEST_F(LinearText, OneTextByAlignmentAndFallbackWhenCharactersAreNotAllEncoded) {
  struct Case {
    int16_t align;
    bool show;
    const char* except;
    const char* text;
    int16_t justification;
  };
  for (const Case& c : {Case{1, true, "", "A1234B", 0}, Case{4, false, "", "1234", 0}, Case{2, true, "", "A1234B", 2},
                        Case{3, true, "", "A1234B", 1}, Case{0, true, "-", "A12-34B", 2}}) {
    SCOPED_TRACE(c.align);
    const std::vector<TextInfo> t = texts(c.align, c.show, c.except);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(textOf(t[0]), c.text);
    EXPECT_EQ(t[0].justification, c.justification);
    EXPECT_EQ(t[0].grouping, 0);
  }
}

// The layout draws the code its make-up returned, whatever a later check of other
// data left in the global block for the page.
TEST_F(LinearText, TheLayoutDrawsTheCodeItIsGivenNotTheLastCheck) {
  _Params_NW7_ r;
  setFactoryParms_NW7(&r);
  setPStr(r.data, "1234");
  r.endChar = 2;
  r.textAlign = 1;
  char cd[kCDTextSize];
  const ComposedCode code = keep(makeupCode_NW7(&r, cd));
  ASSERT_TRUE(code);
  EXPECT_EQ(code.composed, "A1234B");
  EXPECT_EQ(code.typed, typed());
  const int64_t paths = pathCount_NW7(&r, made());
  const auto layOut = [&](const ComposedCode& c) {
    test::ScopedPI s(paths, 1);
    EXPECT_EQ(formNW7(&r, c, &s.pi, AIRealMatrix{}), kNoErr);
    return std::make_pair(test::elementWidths(s.pi, s.pi.lastFullPath), textOf(s.pi.texts[0]));
  };
  const auto first = layOut(code);
  _Params_NW7_ other = r;
  setPStr(other.data, "98765432109876");
  ASSERT_TRUE(keep(makeupCode_NW7(&other, cd)));
  ASSERT_NE(composed(), "A1234B");
  ASSERT_NE(pathCount_NW7(&r, made()), paths);
  const auto again = layOut(code);
  EXPECT_EQ(again, first);
  EXPECT_EQ(first.second, "A1234B");
}

}  // namespace
}  // namespace quox
