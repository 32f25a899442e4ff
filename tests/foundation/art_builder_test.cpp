// The art builder on a small test symbology: structure, paint, overprint, white per
// colour kind, caps, tags, in-place replacement and failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/art_builder.h"
#include "foundation/art_tags.h"
#include "foundation/bc_colors.h"
#include "foundation/symbology_table.h"
#include "foundation/quox_globals.h"
#include "tests/foundation/test_symbology.h"
#include "tests/host/doc_fixture.h"
#include "tests/support/global_art.h"

namespace quox {
namespace {

using test::setBar;
using test::setRect;

constexpr int16_t kLinearCode = 9;  // Codabar's code: linear path rules
constexpr int16_t kGridCode = 16;   // QR's code: module rules

// Travels through untyped pointers such as state.tagRecord and g->paramsSlots, so the cast in
// writeTestTags holds only while the tests put this very type there. The default data is the text
// the tests expect to read back.
struct TestRecord {
  _BARCODE_COMMON_DATA_ head;
  char data[32] = "A123B";
};

// Stops at the first error, so "X" is written only after the kind tag succeeded. The kind is the
// linear code's whatever symbology is being tagged; tests that use this writer for other codes
// compare only "X".
ASErr writeTestTags(AIArtHandle art, const void* record) {
  const auto* r = static_cast<const TestRecord*>(record);
  if (ASErr err = setKindTag(art, *symbologyByCode(kLinearCode))) return err;
  return setTagChar(art, "X", r->data);
}

// Returns a code of its own, so a test can tell that the builder passed on the writer's error and
// not some other failure.
ASErr failingTags(AIArtHandle, const void*) { return MakeFourCC("FAIL"); }

// Tests fill pi through linear() or grid(), adjust request or state, call build() and read the art
// back through the host's suites. The state lives across build() calls within a test, and that is
// how regeneration is exercised.
class ArtBuilder : public test::DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    SymbologyOps ops;
    ops.setTagParams = writeTestTags;
    // Writers are registered by panel kind, not by symbology code, hence the lookup through the
    // symbology table.
    setSymbologyOps(static_cast<BarcodeKind>(symbologyByCode(kLinearCode)->panelKind), ops);
    initBCColor(record.head.colors);
    request.text_f = 0;
    request.sameColor_f = 1;
    copyBCColor(record.head.colors, request.colors);
    state.currentSymbologyCode = kLinearCode;
    // The state only points at the record, so a test that changes the record before build()
    // changes what gets tagged.
    state.tagRecord = &record;
  }
  // The writer table and the copier outlive the fixture, so both go back to empty here; otherwise
  // the next test would inherit them.
  void TearDown() override {
    releaseBarcodePathInfo(&pi);
    setSymbologyOps(static_cast<BarcodeKind>(symbologyByCode(kLinearCode)->panelKind), SymbologyOps{});
    setAssignedTagsCopier(nullptr);
    DocTest::TearDown();
  }
  // Frame 0..100 x 0..-40, then bars at x = 10, 20, 30 (records 2 and 3 duplicated).
  void linear(int bars = 3) {
    // The count has to be set before the setup call, which prepares the records that the lines
    // below fill in: one for the frame plus one for each bar.
    pi.pathCount = 1 + bars;
    ASSERT_EQ(setupBarcodePathInfo(&pi), kNoErr);
    setRect(pi.paths[0], 0, 0, 100, -40);
    // Widths grow with the index, giving 2, 3 and 4 for three bars, so a copy that kept the width
    // of its source would show up.
    for (int i = 1; i <= bars; ++i) setBar(pi.paths[i], 10.0 * i, -5, -35, 1.0 + i);
    // Records 0 and 1 are built in full; each later one is made by duplicating the path made
    // before it.
    pi.lastFullPath = 1;
  }
  // Frame, then a sub-group of 2 x 2 square modules.
  void grid() {
    // Replaces the linear code chosen in SetUp, so that the module rules apply.
    state.currentSymbologyCode = kGridCode;
    pi.pathCount = 5;
    ASSERT_EQ(setupBarcodePathInfo(&pi), kNoErr);
    setRect(pi.paths[0], 0, 0, 40, -40);
    for (int i = 1; i < 5; ++i) {
      // Index 1 to 4 runs row by row: the corners are (10,-10), (20,-10), (10,-20) and (20,-20),
      // each module being 10 wide and 10 high.
      const double x = 10 + 10 * ((i - 1) % 2), y = -10 - 10 * ((i - 1) / 2);
      setRect(pi.paths[i], x, y, x + 10, y - 10);
      pi.paths[i].capCode = 1;
    }
    // Set on the first module only: one mark opens the sub-group, and the modules after it land in
    // the same one.
    pi.paths[1].grouping = 1;
  }
  // A successful run leaves its group in state.replaceBCArt, so a second call in the same document
  // replaces that group. Tests that want another barcode beside it clear the field first.
  ASErr build(int mergeFlag = 0) { return transAIObjectsWith(&request, &pi, mergeFlag, &state); }
  std::string marker(AIArtHandle art) {
    const char* t = nullptr;
    return sAITag->GetTag(art, kBarcodeMarkerTag, kTagString, &t) == kNoErr ? t : "<none>";
  }
  AIPathStyle style(AIArtHandle art) {
    AIPathStyle s;
    sAIPathStyle->GetPathStyle(art, &s, nullptr);
    return s;
  }
  bool selected(AIArtHandle art) {
    int32_t attr = 0;
    sAIArt->GetArtUserAttr(art, kArtSelected, &attr);
    return attr & kArtSelected;
  }
  // Setting colorSW makes the builder take the given colour; while it is clear the paint is a grey
  // taken from grayScale. The optional name lets a spot colour be found when its handle is null.
  void colour(const AIColor& c, bool spotName = false) {
    request.colors[0].colorSW = 1;
    request.colors[0].color.color = c;
    if (spotName) std::strcpy(request.colors[0].color.name, "Spot Red");
  }

  TestRecord record;
  Params_MakeupBC request;
  ArtBuildState state;
  PI pi;
};

TEST_F(ArtBuilder, ALinearBarcodeIsOneTaggedGroupWithItsFrameSelected) {
  linear();
  ASSERT_EQ(build(), kNoErr);
  AIArtHandle g = state.replaceBCArt;
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(state.liveBCArt, g);
  EXPECT_EQ(children(layerGroup()), std::vector<AIArtHandle>{g});
  EXPECT_EQ(marker(g), "Parent");
  const char* name = nullptr;
  sAITag->GetNthTag(g, 0, &name);
  EXPECT_STREQ(name, kBarcodeMarkerTag);  // the marker comes first
  char data[32] = {};
  getTagChar(g, "X", data, sizeof data);
  EXPECT_STREQ(data, "A123B");
  int16_t code = -1;
  getBarcodeKind(g, &code);
  EXPECT_EQ(code, kLinearCode);
  // Stacking order, top first: each duplicate sits above the art it copies.
  const std::vector<AIArtHandle> kids = children(g);
  // One frame and three bars. The frame is made first and therefore lies at the bottom, at index
  // 3.
  ASSERT_EQ(kids.size(), 4u);
  AIArtHandle frame = kids[3];
  EXPECT_EQ(marker(frame), "Loc");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(marker(kids[size_t(i)]), "");
  EXPECT_TRUE(selected(frame));
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // Reads the bars in the order they were made: i = 0 takes kids[2], the bar at x = 10 of width
    // 2, and i = 2 takes kids[0], at x = 30 of width 4.
    const AIPathStyle s = style(kids[size_t(2 - i)]);
    EXPECT_TRUE(s.strokePaint);
    EXPECT_FALSE(s.fillPaint);
    EXPECT_EQ(s.stroke.width, 2.0 + i);
    EXPECT_EQ(s.stroke.cap, AILineCap::kAIRoundCap);
    EXPECT_TRUE(s.stroke.color == makeGray(1));  // colorSW clear: grey at grayScale
    AIPathSegment seg[2];
    sAIPath->GetPathSegments(kids[size_t(2 - i)], 0, 2, seg);
    EXPECT_EQ(seg[0].p, (AIRealPoint{10.0 * (i + 1), -5}));
  }
  const AIPathStyle fs = style(frame);
  EXPECT_TRUE(fs.fillPaint);
  EXPECT_FALSE(fs.strokePaint);
  EXPECT_TRUE(fs.fill.color == makeGray(0));  // white in the painted colour's own kind
  AIBoolean closed = false;
  sAIPath->GetPathClosed(frame, &closed);
  EXPECT_TRUE(closed);
}

// White has to be expressed in the colour model of the paint: all ones in RGB, but all zeros in
// CMYK and zero in grey, where the number measures ink.
TEST_F(ArtBuilder, AReversedBarcodeFillsTheFrameWithTheColourAndPaintsBarsWhite) {
  const struct {
    AIColor colour;
    AIColor white;
  } cases[] = {{makeRGB(0.2, 0.3, 0.4), makeRGB(1, 1, 1)},
               {makeCMYK(0.5, 0, 0, 1), makeCMYK(0, 0, 0, 0)},
               {makeGray(0.8), makeGray(0)}};
  request.symbolReverse_f = 1;
  for (const auto& c : cases) {
    linear(1);
    colour(c.colour);
    // Without this the second and third rounds would replace the group of the round before instead
    // of building a new one.
    state.replaceBCArt = nullptr;
    ASSERT_EQ(build(), kNoErr);
    const std::vector<AIArtHandle> kids = children(state.replaceBCArt);
    EXPECT_TRUE(style(kids[1]).fill.color == c.colour);
    EXPECT_TRUE(style(kids[0]).stroke.color == c.white);
    // linear() sets the records up afresh each round, so the old ones go first. TearDown releases
    // pi once more after the last round, so a repeated release has to be harmless.
    releaseBarcodePathInfo(&pi);
  }
}

TEST_F(ArtBuilder, OverprintFollowsTheDocumentModelAndThePaintedColour) {
  AICustomColorHandle spot = nullptr;
  AICustomColor def;
  sAICustomColor->NewCustomColor(&def, ai::UnicodeString("Spot Red"), &spot);
  const AIColor spotColour = makeCustom(spot, 0);
  // Process colours overprint only in CMYK and grey documents and only if they carry ink; a spot
  // colour does so in RGB as well. An unknown document model or a clear flag rules it out.
  EXPECT_TRUE(overprintFor(true, kDocCMYKColor, makeCMYK(0, 0, 0, 1)));
  EXPECT_FALSE(overprintFor(true, kDocCMYKColor, makeCMYK(0, 0, 0, 0)));
  EXPECT_FALSE(overprintFor(true, kDocGrayColor, makeGray(0)));
  EXPECT_TRUE(overprintFor(true, kDocGrayColor, spotColour));
  EXPECT_FALSE(overprintFor(true, kDocRGBColor, makeRGB(0, 0, 0)));
  EXPECT_TRUE(overprintFor(true, kDocRGBColor, spotColour));
  EXPECT_FALSE(overprintFor(true, kDocUnknownColor, makeCMYK(0, 0, 0, 1)));
  EXPECT_FALSE(overprintFor(false, kDocCMYKColor, makeCMYK(0, 0, 0, 1)));
  // Through the builder: bars overprint, the white frame does not.
  request.barOverprint_f = 1;
  linear(1);
  ASSERT_EQ(build(), kNoErr);
  const std::vector<AIArtHandle> kids = children(state.replaceBCArt);
  EXPECT_TRUE(style(kids[0]).stroke.overprint);
  EXPECT_FALSE(style(kids[1]).fill.overprint);
  // A spot colour found again by its name overprints in an RGB document too.
  host::closeAllDocuments();
  doc = host::newDocument("rgb", kDocRGBColor, 600, 800);
  // The first spot colour belonged to the closed document, so the new one needs its own under the
  // same name.
  sAICustomColor->NewCustomColor(&def, ai::UnicodeString("Spot Red"), &spot);
  // With a null handle only the name can lead to the spot colour; the check on the bar's colour
  // handle below proves that the lookup happened.
  colour(makeCustom(nullptr, 0), true);
  state.replaceBCArt = nullptr;
  ASSERT_EQ(build(), kNoErr);
  const AIPathStyle bar = style(children(state.replaceBCArt)[0]);
  EXPECT_EQ(bar.stroke.color.kind, kCustomColor);
  EXPECT_EQ(bar.stroke.color.c.c.color, spot);
  EXPECT_TRUE(bar.stroke.overprint);
}

// The frame is child 1, below the single bar. Opacity 0 is expressed by leaving out the paint,
// whereas 0.4 keeps the paint and is stored as the blend opacity of the frame.
TEST_F(ArtBuilder, AnOpaqueFrameOfOpacityZeroHasNeitherFillNorStroke) {
  request.frameOpaque_f = 1;
  request.frameOpacity = 0;
  linear(1);
  ASSERT_EQ(build(), kNoErr);
  const AIPathStyle s = style(children(state.replaceBCArt)[1]);
  EXPECT_FALSE(s.fillPaint);
  EXPECT_FALSE(s.strokePaint);
  request.frameOpacity = 0.4;
  state.replaceBCArt = nullptr;
  ASSERT_EQ(build(), kNoErr);
  EXPECT_DOUBLE_EQ(sAIBlendStyle->GetOpacity(children(state.replaceBCArt)[1]), 0.4);
}

TEST_F(ArtBuilder, ANewBarcodeOnALockedOrHiddenLayerIsRefusedWithNothingMade) {
  linear();
  AILayerHandle layer = nullptr;
  sAILayer->GetCurrentLayer(&layer);
  sAILayer->SetLayerEditable(layer, false);
  EXPECT_EQ(build(), kLayerNotEditableErr);
  // Made editable again before hiding, so the second refusal can come only from the visibility.
  sAILayer->SetLayerEditable(layer, true);
  sAILayer->SetLayerVisible(layer, false);
  EXPECT_EQ(build(), kLayerNotEditableErr);
  EXPECT_TRUE(children(layerGroup()).empty());
  EXPECT_EQ(state.replaceBCArt, nullptr);
}

TEST_F(ArtBuilder, RegeneratingOnALockedLayerIsRefusedAndTheOldBarcodeStaysAlone) {
  linear();
  ASSERT_EQ(build(), kNoErr);
  AIArtHandle old = state.replaceBCArt;
  AILayerHandle layer = nullptr;
  sAILayer->GetCurrentLayer(&layer);
  sAILayer->SetLayerEditable(layer, false);
  // The state still names the old group, so this is a replacement and not a new barcode; the
  // refusal must leave both the group and the reference as they were.
  EXPECT_EQ(build(), kLayerNotEditableErr);
  sAILayer->SetLayerEditable(layer, true);
  EXPECT_EQ(children(layerGroup()), std::vector<AIArtHandle>{old});
  EXPECT_EQ(state.replaceBCArt, old);
}

// The handle a run leaves is no target once its document is no longer the current
// one: the next run, in another document, makes a new barcode there without the
// caller clearing it, and the first document keeps its barcode.
TEST_F(ArtBuilder, AHandleLeftFromAnotherDocumentMakesANewBarcode) {
  linear();
  ASSERT_EQ(build(), kNoErr);
  const AIArtHandle first = state.replaceBCArt;
  doc = host::newDocument("second", kDocCMYKColor, 600, 800);
  // Same state and same path records, but another current document. The leftover handle must
  // neither be replaced nor fail the run.
  ASSERT_EQ(build(), kNoErr);
  EXPECT_NE(state.replaceBCArt, first);
  EXPECT_EQ(state.liveBCArt, state.replaceBCArt);
  EXPECT_EQ(children(layerGroup()), std::vector<AIArtHandle>{state.replaceBCArt});
  EXPECT_TRUE(sAIArt->ValidArt(first, true)) << "the first document's barcode stays";
  // Closed since: the handle dangles.
  host::closeAllDocuments();
  doc = host::newDocument("third", kDocCMYKColor, 600, 800);
  // The leftover handle now refers to art of a closed document, so the builder has to find out
  // that it is no target before using it as one.
  ASSERT_EQ(build(), kNoErr);
  EXPECT_EQ(children(layerGroup()), std::vector<AIArtHandle>{state.replaceBCArt});
}

TEST_F(ArtBuilder, ALockedOldBarcodeIsKeptAndTheNewOneRemoved) {
  linear();
  ASSERT_EQ(build(), kNoErr);
  AIArtHandle old = state.replaceBCArt;
  // Here the art itself is locked while its layer stays editable. The test accepts any error code,
  // but the old group must be the only one left and still be the one referred to.
  sAIArt->SetArtUserAttr(old, kArtLocked, kArtLocked);
  EXPECT_NE(build(), kNoErr);
  EXPECT_EQ(children(layerGroup()), std::vector<AIArtHandle>{old});
  EXPECT_EQ(state.replaceBCArt, old);
}

ASErr copyAssign(AIArtHandle from, AIArtHandle to) {
  const char* v = nullptr;
  // A missing assignment is no error: a barcode that never had one must still regenerate.
  if (sAITag->GetTag(from, "ZLM_kvrpd_Assign_L", kTagString, &v) != kNoErr) return kNoErr;
  return sAITag->SetTag(to, "ZLM_kvrpd_Assign_L", kTagString, v);
}

// Art is made from the bottom up, so the old group lies between two neighbours and the new one
// must take that same place, not the top. The assignment is read from the old group, so it has to
// be copied before that group is disposed of.
TEST_F(ArtBuilder, RegeneratingInPlaceReplacesTheOldGroupAndKeepsItsAssignment) {
  setAssignedTagsCopier(copyAssign);
  AIArtHandle below = rect(0, 1, 1, 0);
  AIArtHandle old = group();
  sAITag->SetTag(old, "ZLM_kvrpd_Assign_L", kTagString, "field2");
  AIArtHandle above = rect(0, 1, 1, 0);
  state.replaceBCArt = old;
  linear();
  ASSERT_EQ(build(), kNoErr);
  AIArtHandle g = state.replaceBCArt;
  EXPECT_FALSE(sAIArt->ValidArt(old, true));
  EXPECT_EQ(children(layerGroup()), (std::vector<AIArtHandle>{above, g, below}));
  const char* v = nullptr;
  ASSERT_EQ(sAITag->GetTag(g, "ZLM_kvrpd_Assign_L", kTagString, &v), kNoErr);
  EXPECT_STREQ(v, "field2");
}

TEST_F(ArtBuilder, TheDataMergeBuildsInTheTemplatesLayerAndKeepsOtherSelections) {
  AILayerHandle second = nullptr;
  sAILayer->InsertLayer(nullptr, kPlaceAboveAll, &second);
  AILayerHandle first = nullptr;
  // The inserted layer is on top at index 0, which puts the document's original layer at index 1.
  sAILayer->GetNthLayer(1, &first);
  sAILayer->SetCurrentLayer(second);
  AIArtHandle other = rect(0, 1, 1, 0);
  sAIArt->SetArtUserAttr(other, kArtSelected, kArtSelected);
  AIArtHandle templ = nullptr;
  AIArtHandle firstGroup = nullptr;
  sAILayer->GetFirstArtOfLayer(first, &firstGroup);
  sAIArt->NewArt(kGroupArt, kPlaceInsideOnTop, firstGroup, &templ);
  // The layer follows this art and not the current layer, which was deliberately set to the other
  // one.
  request.art = templ;
  state.replaceBCArt = templ;  // the merge's own reference is not replaced in place
  linear(1);
  ASSERT_EQ(build(1), kNoErr);
  AILayerHandle layer = nullptr;
  sAIArt->GetLayerOfArt(state.replaceBCArt, &layer);
  EXPECT_EQ(layer, first);
  EXPECT_TRUE(sAIArt->ValidArt(templ, true));
  EXPECT_TRUE(selected(other));
}

TEST_F(ArtBuilder, ADuplicateWithTooManyPointsIsSkippedAndThePreviousTaggedAgain) {
  linear();
  // A copy takes two points at most, so record 2 yields no path. Record 3 is then copied from bar
  // 1, the last path that was made, and bar 1 must still have its empty marker afterwards.
  pi.paths[2].segCount = 3;
  ASSERT_EQ(build(), kNoErr);
  const std::vector<AIArtHandle> kids = children(state.replaceBCArt);
  ASSERT_EQ(kids.size(), 3u);  // frame, bar 1 and the duplicate of record 3
  EXPECT_EQ(marker(kids[1]), "");
}

// Each bar copies the one before: whatever it inherits (points, width, marker) must
// end as its own record says, whether the copy already had it or not.
TEST_F(ArtBuilder, DuplicatedBarsEndWithTheirOwnRecordsWidthAndPoints) {
  // Entry k of widths and points describes pi.paths[k + 1]. In "skipped records" the NaN entries 1
  // and 3 drop out, so made is {0, 2, 4, 5} and the group holds five children with the frame;
  // entry 2 is then copied from entry 0.
  const struct {
    const char* what;
    std::vector<double> widths;  // bar 1 is built, the rest copied; NaN: a record the maker skips
    std::vector<int> points;
  } cases[] = {
      {"repeated widths", {2, 2, 3, 3, 3, 1, 2}, {2, 2, 2, 2, 2, 2, 2}},
      {"points change", {2, 2, 2, 2}, {2, 1, 1, 2}},
      {"no points", {2, 2, 2}, {2, 0, 2}},
      {"zero widths", {1, 0.0, -0.0, -0.0, 0.0}, {2, 2, 2, 2, 2}},
      {"skipped records", {2, NAN, 2, NAN, 4, 4}, {2, 2, 2, 2, 1, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    releaseBarcodePathInfo(&pi);
    linear(int(c.widths.size()));
    std::vector<int> made;  // the records a path is made from, in order
    for (size_t i = 0; i < c.widths.size(); ++i) {
      PathInfo& r = pi.paths[i + 1];
      // Both ends move with the index, so no two bars share points: entry 2 stands at x = 12 and
      // runs from -7 to -33. A NaN never reaches the record as a width; 1.0 takes its place.
      setBar(r, 10.0 + double(i), -5 - double(i), -35 + double(i), std::isnan(c.widths[i]) ? 1.0 : c.widths[i]);
      r.segCount = std::isnan(c.widths[i]) ? 3 : c.points[i];  // a copy takes two points at most
      if (!std::isnan(c.widths[i])) made.push_back(int(i));
    }
    ASSERT_EQ(build(), kNoErr);
    std::vector<AIArtHandle> kids = children(state.replaceBCArt);
    std::reverse(kids.begin(), kids.end());  // bottom first: the frame, then bar after bar
    ASSERT_EQ(kids.size(), made.size() + 1);
    for (size_t k = 0; k < made.size(); ++k) {
      const int i = made[k];
      SCOPED_TRACE(i);
      AIArtHandle bar = kids[k + 1];
      EXPECT_EQ(marker(bar), "");
      EXPECT_EQ(style(bar).stroke.width, c.widths[size_t(i)]);
      int16_t count = -1;
      sAIPath->GetPathSegmentCount(bar, &count);
      // Must stop the test on a mismatch, because count is used below as the number of segments
      // read into an array of two.
      ASSERT_EQ(count, c.points[size_t(i)]);
      AIPathSegment seg[2];
      if (count) sAIPath->GetPathSegments(bar, 0, count, seg);
      for (int16_t n = 0; n < count; ++n) EXPECT_EQ(seg[n].p, pi.paths[i + 1].segments[n].p);
    }
    ASSERT_EQ(sAIArt->DisposeArt(state.replaceBCArt), kNoErr);
    // The group is gone, so both references are cleared and the next round starts as a new
    // barcode.
    state.replaceBCArt = state.liveBCArt = nullptr;
  }
}

TEST_F(ArtBuilder, GridModulesAreBuiltTwiceThenDuplicatedWithTheirCapsWhenRoundCapsAreOn) {
  grid();
  request.roundCap_f = 1;
  // Code 2 asks for a projecting cap and code 1 for a round one. Module 4 is copied from module 3,
  // so it must get its round cap back instead of keeping the inherited one.
  pi.paths[3].capCode = 2;
  ASSERT_EQ(build(), kNoErr);
  const std::vector<AIArtHandle> kids = children(state.replaceBCArt);
  ASSERT_EQ(kids.size(), 2u);  // the module sub-group above the frame
  AIArtHandle sub = kids[0];
  EXPECT_EQ(marker(sub), "");
  EXPECT_EQ(marker(kids[1]), "Loc");
  const std::vector<AIArtHandle> modules = children(sub);
  ASSERT_EQ(modules.size(), 4u);
  // The stroke is not painted on modules, yet its cap is still recorded in the style, which is
  // what the checks after this loop read.
  for (AIArtHandle m : modules) {
    const AIPathStyle s = style(m);
    EXPECT_TRUE(s.fillPaint);  // modules are filled with the colour
    EXPECT_TRUE(s.fill.color == makeGray(1));
    EXPECT_FALSE(s.strokePaint);
  }
  // Order top first: module 4 (dup of 3), module 3 (dup of 2), module 2, module 1.
  EXPECT_EQ(style(modules[1]).stroke.cap, AILineCap::kAIProjectingCap);
  EXPECT_EQ(style(modules[0]).stroke.cap, AILineCap::kAIRoundCap);
}

// Location marker and selection both belong to the art of record 0. If that record yields no path,
// the run still succeeds with a tagged group, and no module takes over either role.
TEST_F(ArtBuilder, AFirstRecordThatMakesNothingLeavesNoLocationAndNothingSelected) {
  grid();
  pi.paths[0].segCount = 9;  // more than a grid maker takes
  ASSERT_EQ(build(), kNoErr);
  AIArtHandle g = state.replaceBCArt;
  AIArtHandle found = nullptr;
  searchBCLocObject(g, &found);
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(marker(g), "Parent");
  // Starts as true, so the check cannot pass merely because the call left the variable alone.
  AIBoolean some = true;
  sAIMatchingArt->IsSomeArtSelected(&some);
  EXPECT_FALSE(some);
}

TEST_F(ArtBuilder, AFailureLeavesNoPartialGroupAndKeepsTheReferences) {
  AIArtHandle old = group();
  state.replaceBCArt = old;
  state.liveBCArt = old;
  linear();
  SymbologyOps ops;
  ops.setTagParams = failingTags;
  // Takes the place of the writer from SetUp for the same kind; TearDown clears the entry either
  // way.
  setSymbologyOps(static_cast<BarcodeKind>(symbologyByCode(kLinearCode)->panelKind), ops);
  EXPECT_EQ(build(), MakeFourCC("FAIL"));
  // Tagging fails during a replacement, so this shows both halves: the new group is removed and
  // the old one was not yet disposed of.
  EXPECT_EQ(children(layerGroup()), std::vector<AIArtHandle>{old});
  EXPECT_EQ(state.replaceBCArt, old);
  EXPECT_EQ(state.liveBCArt, old);
}

TEST_F(ArtBuilder, TextsAreLeftOutWhenTheTextFlagIsClear) {
  linear(1);
  pi.textCount = 1;
  ASSERT_EQ(setupTextsInfo(&pi), kNoErr);
  // The first byte holds the length, so this is a text of one character.
  pi.texts[0].text[0] = 1;
  pi.texts[0].text[1] = '1';
  request.text_f = 0;
  // Outlining is asked for as well, to show that the clear text flag wins: only the frame and the
  // bar are made.
  request.outlineText_f = 1;
  EXPECT_EQ(build(), kNoErr);
  EXPECT_EQ(children(state.replaceBCArt).size(), 2u);
  releaseTextInfo(&pi);
}

// A global block of the test's own, made current for its lifetime.
struct GlobalBlock {
  // The previous pointer is saved before the body replaces it. Restoring in the destructor also
  // covers a test that leaves early on a failed ASSERT.
  GlobalBlock() : saved(g) { g = &block; }
  ~GlobalBlock() { g = saved; }
  QuoxGlobals block;
  QuoxGlobals* saved;
};

TEST_F(ArtBuilder, OnTheGlobalBlockTheKindsPanelRecordIsTaggedAndTheNewGroupRemembered) {
  GlobalBlock globals;
  const int panelKind = symbologyByCode(kLinearCode)->panelKind;
  TestRecord other;
  // Differs from the panel record's "A123B", so the tag read back reveals which of the two records
  // was used.
  std::strcpy(other.data, "MERGE");
  g->paramsSlots[panelKind] = &record;
  g->mergeBCParams = &other;
  g->currentSymbologyCode = kLinearCode;
  linear(1);
  // Flag 0 takes the record from the slot of the code's panel kind, flag 1 takes mergeBCParams.
  for (int mergeFlag : {0, 1}) {
    SCOPED_TRACE(mergeFlag);
    ASSERT_EQ(test::transAIObjectsOnGlobalArt(&request, &pi, mergeFlag), kNoErr);
    EXPECT_NE(g->replaceBCArt, nullptr);
    EXPECT_EQ(g->liveBCArt, g->replaceBCArt);
    char data[32] = {};
    getTagChar(g->replaceBCArt, "X", data, sizeof data);
    EXPECT_STREQ(data, mergeFlag ? "MERGE" : "A123B");
  }
  // Regenerating in place through the block: the previous group is replaced.
  AIArtHandle previous = g->replaceBCArt;
  ASSERT_EQ(test::transAIObjectsOnGlobalArt(&request, &pi, 0), kNoErr);
  EXPECT_FALSE(sAIArt->ValidArt(previous, true));
}

// A generation run on the global block's state gets the art to replace and the
// code's panel record, and the group it made is kept in the block.
TEST_F(ArtBuilder, AGenerationOnTheGlobalStateGetsItsInputsAndKeepsTheGroupItMade) {
  GlobalBlock globals;
  g->paramsSlots[symbologyByCode(kLinearCode)->panelKind] = &record;
  linear(1);
  ASSERT_EQ(test::transAIObjectsOnGlobalArt(&request, &pi, 0), kNoErr);
  AIArtHandle previous = g->replaceBCArt;
  AIArtHandle made = nullptr;
  // The parameter hides the fixture's member of the same name, so the run works on the state
  // filled from the block. The group is noted inside the callback, to be compared with what the
  // block holds afterwards.
  const ASErr err = quox::test::buildOnGlobalArt(kLinearCode, 0, [&](ArtBuildState& state) {
    EXPECT_EQ(state.currentSymbologyCode, kLinearCode);
    EXPECT_EQ(state.replaceBCArt, previous);
    EXPECT_EQ(state.tagRecord, &record);
    const ASErr built = transAIObjectsWith(&request, &pi, 0, &state);
    made = state.liveBCArt;
    return built;
  });
  ASSERT_EQ(err, kNoErr);
  ASSERT_NE(made, nullptr);
  EXPECT_NE(made, previous);
  EXPECT_EQ(g->liveBCArt, made);
  EXPECT_EQ(g->replaceBCArt, made);
  EXPECT_EQ(g->currentSymbologyCode, kLinearCode);
  EXPECT_FALSE(sAIArt->ValidArt(previous, true));
}

TEST_F(ArtBuilder, WithoutAGlobalBlockNothingIsBuilt) {
  QuoxGlobals* saved = g;
  // Only EXPECT checks follow in this body: a failed ASSERT would return before the pointer is
  // restored and leave later tests without a block.
  g = nullptr;
  linear(1);
  EXPECT_EQ(test::transAIObjectsOnGlobalArt(&request, &pi, 0), kBadParameterErr);
  // Shows that the callback is not even entered, which the error code alone would not prove.
  bool ran = false;
  EXPECT_EQ(quox::test::buildOnGlobalArt(kLinearCode, 0, [&](ArtBuildState&) {
              ran = true;
              return kNoErr;
            }),
            kBadParameterErr);
  EXPECT_FALSE(ran);
  EXPECT_TRUE(children(layerGroup()).empty());
  g = saved;
}

TEST_F(ArtBuilder, TheSpecTagTakesTheSlotOfTheCodesPanelKind) {
  GlobalBlock globals;
  TestRecord gs1;
  std::strcpy(gs1.data, "GS1");
  SymbologyOps ops;
  ops.setTagParams = writeTestTags;
  // Both kinds get the same writer, so any difference in the tag comes from the slot that was
  // picked.
  const int code128 = symbologyByCode(11)->panelKind, gs1128 = symbologyByCode(12)->panelKind;
  setSymbologyOps(BarcodeKind::Code128, ops);
  setSymbologyOps(BarcodeKind::GS1_128, ops);
  g->paramsSlots[code128] = &record;
  g->paramsSlots[gs1128] = &gs1;
  // Code 4 has no record in the block, so it gets the marker but "X" reads as empty.
  const struct {
    int16_t code;
    const char* data;
  } cases[] = {{11, "A123B"}, {12, "GS1"}, {4, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    AIArtHandle art = group();
    ASSERT_EQ(setBarcodeSpecTagFromRecord(art, c.code, test::globalTagRecord(c.code, 0)), kNoErr);
    EXPECT_EQ(marker(art), "Parent");
    char data[32] = {};
    getTagChar(art, "X", data, sizeof data);
    EXPECT_STREQ(data, c.data);
  }
  // A merge without its record writes the marker alone.
  AIArtHandle art = group();
  // The merge flag is set but mergeBCParams was never filled. The slot for code 11 does hold a
  // record, yet it must not stand in for the absent one.
  ASSERT_EQ(setBarcodeSpecTagFromRecord(art, 11, test::globalTagRecord(11, 1)), kNoErr);
  int32_t count = 0;
  sAITag->CountTags(art, &count);
  EXPECT_EQ(count, 1);
  // TearDown clears only the linear code's kind, so the two entries added here are cleared by the
  // test itself.
  setSymbologyOps(BarcodeKind::Code128, SymbologyOps{});
  setSymbologyOps(BarcodeKind::GS1_128, SymbologyOps{});
}

}  // namespace
}  // namespace quox
