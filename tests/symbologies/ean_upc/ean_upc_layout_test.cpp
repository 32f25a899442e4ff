// Geometry of the JAN-13, JAN-8, UPC-A and UPC-E layouts: frame, bearers, bar ends, texts and
// marks in points, apart from the bar patterns (tested against the number sets elsewhere).
#include <gtest/gtest.h>

#include <string>

#include "foundation/art_builder.h"
#include "foundation/art_tags.h"
#include "foundation/symbology_table.h"
#include "symbologies/ean_upc/ean_upc_frame.h"
#include "symbologies/ean_upc/ean_upc_layout.h"
#include "symbologies/ean_upc/family_art.h"
#include "symbologies/ean_upc/jan13.h"
#include "symbologies/ean_upc/jan8.h"
#include "symbologies/ean_upc/layout_common.h"
#include "symbologies/ean_upc/upca.h"
#include "symbologies/ean_upc/upce.h"
#include "tests/support/global_art.h"
#include "tests/symbologies/ean_upc/family_fixture.h"

namespace quox::ean_upc::test {
namespace {

// Runs the make-up and the layout for each symbology and checks the resulting PI against positions
// given in millimetres. The fixture's layOut fills pi and code, and the tests then read paths and
// texts by index, so they depend on the path order: background, bearers if drawn, then bars from
// left to right. The vertical axis points up, so everything below the symbol's top edge has a
// negative v. One test goes through generation instead and measures the location frame in the
// finished art. Most expected numbers are multiples of the 0.33 mm module.
constexpr double kTol = 1e-6;
double mm(double points) { return points / kMmToPt; }

class EanUpcLayout : public FamilyTest {
 protected:
  // The releases also run for a test that never called layOut, where pi is still in its default
  // state.
  void TearDown() override {
    releaseTextInfo(&pi);
    releaseBarcodePathInfo(&pi);
    FamilyTest::TearDown();
  }
  // Make-up, then the layout into a PI sized as generation sizes it.
  void layOut(const EanUpcKindInfo& info, _Params_EANUPC_& r, const std::string& data, const std::string& addon,
              bool oldOrigin = false, AIRealMatrix m = {}) {
    setPStr(std::span(r.data, 256), data);
    setPStr(std::span(r.addonData, 256), addon);
    char cd[2];
    code = makeupCodeEanUpc(info, &r, cd);
    ASSERT_TRUE(code);
    // The setup calls receive nothing but pi, so both counts must be in it first; the text count
    // also depends on the made-up code, which is why the make-up comes before it.
    pi.pathCount = pathCountEanUpc(info, r);
    pi.textCount = textCountEanUpc(info, r, code);
    ASSERT_EQ(setupBarcodePathInfo(&pi), kNoErr);
    ASSERT_EQ(setupTextsInfo(&pi), kNoErr);
    // The input refers to the strings in the member code, which therefore has to outlive the
    // layout call and must not be a local temporary.
    const EanUpcLayoutInput in{code.composed, code.typed, code.addon, oldOrigin};
    ASSERT_EQ(formEanUpc(info, r, in, &pi, m), kNoErr);
  }
  _Params_EANUPC_ factory(const EanUpcKindInfo& info) {
    _Params_EANUPC_ r;
    setFactoryValuesEanUpc(info, &r);
    return r;
  }
  std::string text(int64_t i) { return std::string(pStrView(std::span(pi.texts[i].text, 256))); }
  // A bar follows every text, the last included, so the result shows how the characters are split:
  // "4912345678904|12|" is two texts, "4|9|" is two of one digit.
  std::string texts() {
    std::string s;
    for (int64_t i = 0; i < pi.textCount; ++i) s += text(i) + "|";
    return s;
  }
  PI pi;
  ComposedCode code;  // the make-up's, which the layout input views
};

TEST_F(EanUpcLayout, Jan13FactoryFrameBarsAndTexts) {
  _Params_EANUPC_ r = factory(kJAN13Info);
  layOut(kJAN13Info, r, "491234567890", "");
  // One background and 30 bars: two for each of the 12 encoded digits and six in the three guards.
  ASSERT_EQ(pi.pathCount, 31);
  EXPECT_EQ(pi.lastFullPath, 1);
  const PathInfo& bg = pi.paths[0];
  // 113 modules of 0.33 mm: 11 of left quiet zone, 95 of symbol and 7 of right quiet zone.
  EXPECT_NEAR(mm(bg.segments[2].p.h), 37.29, kTol);
  // 0.33 top margin + 22.85 digit bars + 3.08 to the baseline + 0.33 below it = 26.59.
  EXPECT_NEAR(mm(bg.segments[2].p.v), -26.59, kTol);
  EXPECT_EQ(bg.grouping, 1);
  const PathInfo& guard = pi.paths[1];
  // A bar is a stroke along its centre line, so the left guard's edge at 3.63 gains half a module:
  // 3.63 + 0.165 = 3.795.
  EXPECT_NEAR(mm(guard.segments[0].p.h), 3.795, kTol);
  EXPECT_NEAR(mm(guard.strokeWidth), 0.33, kTol);
  EXPECT_NEAR(mm(guard.segments[0].p.v), -0.33, kTol);
  // Guard bars are 24.5 long against 22.85 for digit bars, five modules more: 0.33 + 24.5 = 24.83.
  EXPECT_NEAR(mm(guard.segments[1].p.v), -24.83, kTol);
  EXPECT_NEAR(mm(pi.paths[3].segments[1].p.v), -23.18, kTol);  // first digit bar
  ASSERT_EQ(pi.textCount, 13);
  EXPECT_EQ(texts(), "4|9|1|2|3|4|5|6|7|8|9|0|4|");
  EXPECT_NEAR(mm(pi.texts[0].position.h), 0, kTol);
  EXPECT_NEAR(mm(pi.texts[0].position.v), -26.26, kTol);
  EXPECT_EQ(pi.texts[0].justification, kJustifyLeft);
  EXPECT_EQ(pi.texts[0].grouping, 1);
  // The first left digit's cell ends 10 modules into the symbol and its text stands 3 modules
  // before that: 7 x 0.33 = 2.31. The first right digit's cell starts at module 50, so its text is
  // at 53 x 0.33 = 17.49.
  EXPECT_NEAR(mm(pi.texts[1].position.h), 3.63 + 2.31, kTol);
  EXPECT_NEAR(mm(pi.texts[7].position.h), 3.63 + 17.49, kTol);
}

TEST_F(EanUpcLayout, BoxBearerFollowsTheOriginPreference) {
  const struct {
    bool oldOrigin;
    // With the 1 mm bearer wholly inside the frame, each side grows by 1: 37.29 + 2 = 39.29, and
    // the guard moves to 3.63 + 1. The old origin measures from the bearer's centre line, so each
    // side grows by only 0.5: 37.29 + 1 = 38.29, guard at 3.63 + 0.5.
    double bgWidth, bgHeight, guardX, barTop;
  } cases[] = {{false, 39.29, 28.59, 4.63 + 0.165, -1.33}, {true, 38.29, 27.59, 4.13 + 0.165, -0.83}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.oldOrigin);
    _Params_EANUPC_ r = factory(kJAN13Info);
    r.bearerBarStyle = 0;
    r.bearerBarWidth = 1;
    // The previous case's arrays must be released before pi is reset, as the reset forgets them.
    releaseTextInfo(&pi);
    releaseBarcodePathInfo(&pi);
    pi = PI{};
    layOut(kJAN13Info, r, "491234567890", "", c.oldOrigin);
    ASSERT_EQ(pi.pathCount, 32);
    // The index moves by one for the box, and paths[2] is now the first guard bar.
    EXPECT_EQ(pi.lastFullPath, 2);
    EXPECT_NEAR(mm(pi.paths[0].segments[2].p.h), c.bgWidth, kTol);
    EXPECT_NEAR(mm(pi.paths[0].segments[2].p.v), -c.bgHeight, kTol);
    EXPECT_NEAR(mm(pi.paths[1].strokeWidth), 1, kTol);
    EXPECT_NEAR(mm(pi.paths[2].segments[0].p.h), c.guardX, kTol);
    EXPECT_NEAR(mm(pi.paths[2].segments[0].p.v), c.barTop, kTol);
  }
}

// The preference in the caller's art work area reaches the layout through the art state:
// generation places the location frame by it.
TEST_F(EanUpcLayout, TheWorkAreasPreferenceDecidesTheBearerOrigin) {
  for (bool preference : {false, true}) {
    SCOPED_TRACE(preference);
    _Params_EANUPC_ r = factory(kJAN13Info);
    r.bearerBarStyle = 0;
    r.bearerBarWidth = 1;
    setPStr(std::span(r.data, 256), "491234567890");
    publish(panelKindOf(kJAN13Info.panelKind), &r);
    char cd[2];
    const ComposedCode made = makeupCode_JAN13(&r, cd);
    ASSERT_TRUE(made);
    // The preference is set on a local copy of the work area, so the two passes differ in nothing
    // else.
    ArtWorkArea area = quox::test::globalArtArea();
    area.oldOriginWithBearerbar = preference;
    const AIRealMatrix identity;
    g->replaceBCArt = nullptr;
    ASSERT_EQ(genBarcode_JAN13(&r, made, &identity, 0, area), kNoErr);
    AIArtHandle location = nullptr;
    ASSERT_EQ(searchBCLocObject(g->liveBCArt, &location), kNoErr);
    AIRealRect frame{};
    ASSERT_EQ(sAIArt->GetArtBounds(location, &frame), kNoErr);
    EXPECT_NEAR(mm(frame.right - frame.left), preference ? 38.29 : 39.29, kTol);
    EXPECT_NEAR(mm(frame.top - frame.bottom), preference ? 27.59 : 28.59, kTol);
  }
}

TEST_F(EanUpcLayout, BearerLinesWithoutMarginsExtendTheBars) {
  _Params_EANUPC_ r = factory(kJAN13Info);
  r.bearerBarStyle = 1;
  r.bearerBarWidth = 1;
  r.topMargin = 0;
  r.bottomMargin = 0;
  layOut(kJAN13Info, r, "491234567890", "", true);
  // Two bearer lines come between the background and the 30 bars, so the guard starts at path 3
  // and the first digit at path 5.
  ASSERT_EQ(pi.pathCount, 33);
  EXPECT_EQ(pi.lastFullPath, 3);
  EXPECT_NEAR(pi.paths[3].segments[0].p.v, 0, kTol);  // bars start on the top bearer's centre line
  EXPECT_NEAR(mm(pi.paths[5].segments[1].p.v), -0.5 - 22.85 - 0.5, kTol);  // digit bars reach further
  EXPECT_NEAR(mm(pi.paths[3].segments[1].p.v), -0.5 - 24.5, kTol);        // longer guards do not
  // A bearer style of width 0 draws no bearer path.
  _Params_EANUPC_ z = factory(kJAN8Info);
  z.bearerBarStyle = 1;
  releaseTextInfo(&pi);
  releaseBarcodePathInfo(&pi);
  pi = PI{};
  layOut(kJAN8Info, z, "4912349", "");
  // JAN-8 has 22 bars, two for each of its 8 digits and six in the guards, plus the background.
  EXPECT_EQ(pi.pathCount, 23);
  EXPECT_EQ(pi.lastFullPath, 1);
}

TEST_F(EanUpcLayout, WidthAdjustScaleAndRoundCapsApplyToBarsOnly) {
  _Params_EANUPC_ r = factory(kJAN13Info);
  r.widthAdjust = -20;
  r.scale = 2;
  r.roundCap_f = 1;
  r.bearerBarStyle = 1;
  r.bearerBarWidth = 1;
  layOut(kJAN13Info, r, "491234567890", "", true);
  EXPECT_EQ(pi.paths[0].strokeWidth, 0);
  EXPECT_EQ(pi.paths[0].capCode, 0);
  EXPECT_NEAR(mm(pi.paths[1].strokeWidth), 2, kTol);  // bearer scaled, not adjusted
  EXPECT_EQ(pi.paths[1].capCode, 0);
  const PathInfo& bar = pi.paths[3];
  // The adjustment is in thousandths of a millimetre and comes off after scaling: 2 x 0.33 - 0.02
  // = 0.64.
  EXPECT_NEAR(mm(bar.strokeWidth), 0.64, kTol);
  EXPECT_EQ(bar.capCode, 1);
  // Shortened by half of (0.33 - 0.02) mm at each end before the scaling.
  EXPECT_NEAR(mm(bar.segments[0].p.v), 2 * (-0.83 - 0.155), kTol);
  EXPECT_NEAR(mm(bar.segments[1].p.v), 2 * (-0.83 - 24.5 + 0.155), kTol);
  EXPECT_NEAR(pi.texts[0].matrix.a, 2, kTol);
}

// Each row gives the complete text list in layout order. Marks appear only in the style 0 rows,
// and turning off adText removes the add-on digits but keeps its closing mark. Style 2 sets the
// main code and add-on as two texts, style 4 joins them into one. Six UPC-E digits gain number
// system 0 and a check digit: 078349 becomes 00783491.
TEST_F(EanUpcLayout, TextStylesMarksAndAddons) {
  const struct {
    const EanUpcKindInfo* info;
    const char* data;
    const char* addon;
    int16_t style;
    bool adText, mark;
    const char* texts;
  } cases[] = {
      {&kJAN8Info, "4912349", "", 0, true, true, "<|4|9|1|2|3|4|9|4|>|"},
      {&kJAN13Info, "491234567890", "52495", 0, true, true, "4|9|1|2|3|4|5|6|7|8|9|0|4|5|2|4|9|5|>|"},
      {&kJAN13Info, "491234567890", "52495", 0, false, true, "4|9|1|2|3|4|5|6|7|8|9|0|4|>|"},
      {&kJAN13Info, "491234567890", "12", 2, true, true, "4912345678904|12|"},
      {&kJAN13Info, "491234567890", "12", 4, true, false, "491234567890412|"},
      {&kUPCAInfo, "01234567890", "", 0, true, true, "0|1|2|3|4|5|6|7|8|9|0|5|"},
      {&kUPCAInfo, "0 12345 67890 5", "", 0, true, false, "0|1|2|3|4|5| |6|7|8|9|0|5|"},
      {&kUPCEInfo, "078349", "12345", 0, true, true, "0|0|7|8|3|4|9|1|1|2|3|4|5|>|"},
      {&kUPCEInfo, "078349", "12345", 0, false, true, "0|0|7|8|3|4|9|1|>|"},
      {&kUPCEInfo, "078349", "", 1, true, true, "00783491|"},
      {&kUPCEInfo, "078349", "", 0, true, true, "0|0|7|8|3|4|9|1|"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(kindName(*c.info)) + " " + c.data + " style " + std::to_string(c.style));
    _Params_EANUPC_ r = factory(*c.info);
    r.textAlign = c.style;
    r.adText_f = c.adText;
    r.quietZoneMark_f = c.mark;
    releaseTextInfo(&pi);
    releaseBarcodePathInfo(&pi);
    pi = PI{};
    layOut(*c.info, r, c.data, c.addon);
    EXPECT_EQ(texts(), c.texts);
  }
}

TEST_F(EanUpcLayout, UpcSmallDigitsAndAddonTextPositions) {
  _Params_EANUPC_ r = factory(kUPCAInfo);
  r.quietZoneMark_f = 1;
  layOut(kUPCAInfo, r, "01234567890", "12");
  const double x0 = 2.97;
  EXPECT_NEAR(mm(pi.texts[0].position.h), x0 - 2.97, kTol);
  EXPECT_NEAR(pi.texts[0].fontSize, 0.75 * r.font.fontSize, kTol);
  EXPECT_NEAR(mm(pi.texts[11].position.h), x0 + 34.32, kTol);
  EXPECT_EQ(pi.texts[11].justification, kJustifyRight);
  // The add-on starts 9 modules after the last guard: 2.97 + 31.35 + 2.97 = 37.29 mm.
  const double S = x0 + 31.35 + 2.97;
  EXPECT_NEAR(mm(pi.texts[12].position.h), S + 2.145, kTol);
  EXPECT_NEAR(mm(pi.texts[13].position.h), S + 4.455, kTol);
  EXPECT_NEAR(mm(pi.texts[12].position.v), -24.5 + 22.23, kTol);
  // Twelve main digits and two add-on digits precede the mark, so it is text 14. It stands 5
  // modules past the two-digit add-on, which is 20 modules (6.60 mm) wide.
  EXPECT_NEAR(mm(pi.texts[14].position.h), S + 6.60 + 1.65, kTol);
  // Number system and check digit bars reach the guard height.
  EXPECT_NEAR(mm(pi.paths[3].segments[1].p.v), -24.5, kTol);
  // Paths 1 and 2 are the guard and 3 and 4 the number system digit, so path 5 is the first bar of
  // ordinary length.
  EXPECT_NEAR(mm(pi.paths[5].segments[1].p.v), -22.85, kTol);
}

}  // namespace
}  // namespace quox::ean_upc::test
