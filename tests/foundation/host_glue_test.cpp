// Selection bounds and normalisation, undo texts, decimal trimming and placement.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "foundation/host_glue.h"
#include "foundation/placement.h"
#include "tests/host/doc_fixture.h"

namespace quox {
namespace {

class HostGlue : public test::DocTest {
 protected:
  void select(AIArtHandle art) { sAIArt->SetArtUserAttr(art, kArtSelected, kArtSelected); }
  bool selected(AIArtHandle art) {
    int32_t attr = 0;
    sAIArt->GetArtUserAttr(art, kArtSelected, &attr);
    return attr & kArtSelected;
  }
};

TEST_F(HostGlue, SelectionBoundsSkipTheFirstEntryAndContainers) {
  AIDoubleRect b{1, 1, 1, 1};
  EXPECT_EQ(getSelectedArtBounds2(&b, false), kNothingSelectedErr);
  EXPECT_EQ(b.left, 0);
  AIArtHandle only = rect(0, 10, 10, 0);
  select(only);
  // The host lists the layer group first: the path is the second entry.
  EXPECT_EQ(getSelectedArtBounds2(&b, false), kNoErr);
  EXPECT_EQ(b.right, 10);
  sAIMatchingArt->DeselectAll();
  AIArtHandle g = group();
  AIArtHandle a = rect(20, 50, 30, 40, g, kPlaceInsideOnTop);
  AIArtHandle c = rect(-5, 45, 25, 30, g, kPlaceInsideOnTop);
  select(a);
  select(c);
  ASSERT_EQ(getSelectedArtBounds2(&b, false), kNoErr);
  EXPECT_EQ(b.left, -5);
  EXPECT_EQ(b.top, 50);
  EXPECT_EQ(b.right, 30);
  EXPECT_EQ(b.bottom, 30);
}

TEST_F(HostGlue, NormalisingASelectedGroupSelectsUnlocksAndShowsItsMembers) {
  AIArtHandle g = group();
  AIArtHandle sub = group(g, kPlaceInsideOnTop);
  AIArtHandle deep = rect(0, 1, 1, 0, sub, kPlaceInsideOnTop);
  AIArtHandle p = rect(0, 1, 1, 0, g, kPlaceInsideOnTop);
  sAIArt->SetArtUserAttr(deep, kArtLocked | kArtHidden, kArtLocked | kArtHidden);
  select(p);
  AIArtHandle** list = nullptr;
  int32_t count = 0;
  ASSERT_EQ(getSelectedObjectsAfterNormalize(&list, &count), kNoErr);
  EXPECT_TRUE(selected(deep));
  int32_t attr = 0;
  sAIArt->GetArtUserAttr(deep, kArtLocked | kArtHidden, &attr);
  EXPECT_EQ(attr, 0);
  EXPECT_GE(count, 3);
  sAIMdMemory->MdMemoryDisposeHandle(list);
  sAIMatchingArt->DeselectAll();
  EXPECT_EQ(getSelectedObjectsAfterNormalize(&list, &count), kNothingSelectedErr);
}

TEST_F(HostGlue, UndoTextsCarryTheToolsPrefix) {
  setUndoText_zlm("CODE128", true, true);
  EXPECT_EQ(doc->currentCommand().undoText, "バーコードQUOX6: CODE128");
  setUndoText_zlm("レコード順次取り込み配列", true, false);
  EXPECT_EQ(doc->currentCommand().undoText, "組版QUOX6: レコード順次取り込み配列");
  setUndoText_zlm("plain", false, true);
  EXPECT_EQ(doc->currentCommand().undoText, "plain");
  std::string longText(300, 'x');
  setUndoText_zlm(longText.c_str(), true, true);
  EXPECT_EQ(doc->currentCommand().undoText.size(), 255u);
  EXPECT_EQ(doc->currentCommand().redoText, doc->currentCommand().undoText);
}

TEST_F(HostGlue, TheDummyPathIsOnePointUnpainted) {
  AIArtHandle dot = nullptr;
  ASSERT_EQ(createDummyDotPath(&dot), kNoErr);
  int16_t n = 0;
  sAIPath->GetPathSegmentCount(dot, &n);
  EXPECT_EQ(n, 1);
  AIPathStyle s;
  sAIPathStyle->GetPathStyle(dot, &s, nullptr);
  EXPECT_FALSE(s.fillPaint);
  EXPECT_FALSE(s.strokePaint);
  EXPECT_EQ(minimizeUndoBuffer_forKumihan(), kNoErr);
  EXPECT_EQ(children(layerGroup()).size(), 1u);  // its own dummy is gone again
}

TEST(DecimalTrim, TrailingZerosAndABarePointGo) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"12.5000", "12.5"}, {"100.0000", "100"}, {"0.0000", "0"}, {"100", "100"}, {"3.14", "3.14"}};
  for (const auto& c : cases) {
    char t[16];
    std::snprintf(t, sizeof t, "%s", c.in);
    zeroSuplessAfterDecimalPoint(t);
    EXPECT_STREQ(t, c.out) << c.in;
  }
}

using Placement = HostGlue;

TEST_F(Placement, ANewBarcodeGoesFortyPercentAcrossAndFifteenDown) {
  AIRealRect view{100, 700, 500, 100};
  sAIDocumentView->SetDocumentViewBounds(nullptr, &view);
  AIRealMatrix m;
  ASSERT_EQ(getOutputLocation(nullptr, &m), kNoErr);
  EXPECT_DOUBLE_EQ(m.tx, 260);
  EXPECT_DOUBLE_EQ(m.ty, 610);
  EXPECT_EQ(m.a, 1);
  EXPECT_EQ(m.d, 1);
  ASSERT_EQ(getOutputLocation(rect(5, 30, 9, 2), &m), kNoErr);
  EXPECT_EQ(m.tx, 5);
  EXPECT_EQ(m.ty, 30);
  host::closeAllDocuments();
  EXPECT_NE(getOutputLocation(nullptr, &m), kNoErr);
}

AIRealPoint apply(const AIRealMatrix& m, AIRealPoint p) {
  return {m.a * p.h + m.c * p.v + m.tx, m.b * p.h + m.d * p.v + m.ty};
}

TEST_F(Placement, ARegeneratedBarcodeKeepsCornerAngleAndMirroring) {
  // The frame as a layout draws it: from its top-left corner right and down.
  const AIRealPoint local[4] = {{0, 0}, {80, 0}, {80, -30}, {0, -30}};
  const double pi = std::numbers::pi;
  const struct {
    double angle;
    double mirror;
  } cases[] = {{0, 1}, {pi / 2, 1}, {pi / 2, -1}, {-pi / 3, -1}, {pi, 1}, {0, -1}, {2.5, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.angle);
    SCOPED_TRACE(c.mirror);
    AIRealMatrix placed;
    placed.a = std::cos(c.angle);
    placed.b = std::sin(c.angle);
    placed.c = -c.mirror * std::sin(c.angle);
    placed.d = c.mirror * std::cos(c.angle);
    placed.tx = 120;
    placed.ty = 340;
    AIArtHandle path = nullptr;
    sAIArt->NewArt(kPathArt, kPlaceAboveAll, nullptr, &path);
    AIPathSegment s[4];
    for (int i = 0; i < 4; ++i) s[i].p = s[i].in = s[i].out = apply(placed, local[i]);
    sAIPath->SetPathSegmentCount(path, 4);
    sAIPath->SetPathSegments(path, 0, 4, s);
    AIRealMatrix m;
    ASSERT_EQ(getLocateAngleOfBarcodeFrame(path, &m, 0), kNoErr);
    EXPECT_NEAR(m.a, placed.a, 1e-9);
    EXPECT_NEAR(m.b, placed.b, 1e-9);
    EXPECT_NEAR(m.c, placed.c, 1e-9);
    EXPECT_NEAR(m.d, placed.d, 1e-9);
    EXPECT_NEAR(m.tx, 120, 1e-9);
    EXPECT_NEAR(m.ty, 340, 1e-9);
  }
}

TEST_F(Placement, AnUnrotatedFrameGivesThePathsTopLeftBound) {
  AIArtHandle p = rect(10, 50, 90, 20);
  AIRealMatrix m;
  ASSERT_EQ(getLocateAngleOfBarcodeFrame(p, &m, 0), kNoErr);
  EXPECT_EQ(m, (AIRealMatrix{1, 0, 0, 1, 10, 50}));
}

TEST_F(Placement, LocationPathsOutsideTwoToSixteenPointsAndOtherArtAreRefused) {
  AIRealMatrix m;
  EXPECT_EQ(getLocateAngleOfBarcodeFrame(group(), &m, 0), kWrongArtTypeErr);
  for (int16_t n : {0, 1, 17, 40}) {
    SCOPED_TRACE(n);
    AIArtHandle path = nullptr;
    sAIArt->NewArt(kPathArt, kPlaceAboveAll, nullptr, &path);
    std::vector<AIPathSegment> s(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) s[size_t(i)].p = {double(i), double(i % 3)};
    sAIPath->SetPathSegmentCount(path, n);
    if (n) sAIPath->SetPathSegments(path, 0, n, s.data());
    EXPECT_EQ(getLocateAngleOfBarcodeFrame(path, &m, 0), kBadParameterErr);
  }
}

}  // namespace
}  // namespace quox
