// Data Matrix and PDF417 geometry on its own: background, modules in their four shapes,
// bars and rows, quiet zones, width adjustment, the placement matrix and the text positions.
#include <gtest/gtest.h>

#include <cstring>

#include "symbologies/matrix2d/dm_layout.h"
#include "symbologies/matrix2d/dm_pdf417_layout.h"
#include "symbologies/matrix2d/dm_tables.h"
#include "symbologies/matrix2d/pdf417_layout.h"
#include "tests/symbologies/matrix2d/dm_pdf417_kind_fixture.h"

namespace quox {
namespace {

constexpr double kEps = 1e-9;
const double kAdjust100 = 100 * 0.001 * 72 / 25.4;  // 100 micrometres in points

void expectPoint(const PathInfo& p, int k, double x, double y) {
  SCOPED_TRACE(k);
  ASSERT_LT(k, p.segCount);
  EXPECT_NEAR(p.segments[k].p.h, x, 1e-9);
  EXPECT_NEAR(p.segments[k].p.v, y, 1e-9);
}

void expectRect(const PathInfo& p, double l, double t, double r, double b) {
  EXPECT_EQ(p.segCount, 4);
  EXPECT_EQ(p.closed, 1);
  EXPECT_LE(p.strokeWidth, 0);
  expectPoint(p, 0, l, t);
  expectPoint(p, 1, r, t);
  expectPoint(p, 2, r, b);
  expectPoint(p, 3, l, b);
}

TEST(TextPlace2D, TwelvePositionsAroundTheSymbolWithOffsets) {
  const TextFrame2D f{100, 40, 4, 6};
  const TextMetrics2D t{7, 3, 10};
  const struct {
    int16_t align;
    double x, y;
    int16_t just;  // 0 left, 1 right, 2 centred
  } cases[] = {
      {0, 4, 3, 0},    {1, 50, 3, 2},   {2, 96, 3, 1},   {3, 4, -50, 0},  {4, 50, -50, 2},  {5, 96, -50, 1},
      {6, 0, -13, 1},  {7, 0, -22, 1},  {8, 0, -31, 1},  {9, 100, -13, 0}, {10, 100, -22, 0}, {11, 100, -31, 0},
      {12, 0, 0, 0},   {-1, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.align);
    const TextPlace2D p = textPlace_2D(c.align, f, t, 1.5, -2);
    EXPECT_NEAR(p.position.h, c.x + 1.5, kEps);
    EXPECT_NEAR(p.position.v, c.y - 2, kEps);
    EXPECT_EQ(p.justification, c.just);
  }
}

class DataMatrixLayout : public test::Kind2DTest {
 protected:
  // "123456" in ASCII: a 10x10 symbol; module (0, 0) is the finder's corner.
  void SetUp() override {
    Kind2DTest::SetUp();
    std::strcpy(dm->data, "123456");
    dm->text_f = 0;
    ASSERT_TRUE(makeupCode_DataMatrix(dm.get(), nullptr));
    ASSERT_EQ(dm->appliedSymbolSize, 0);
  }
  void form(const AIRealMatrix& m = {}) {
    releaseBarcodePathInfo(&pi);
    releaseTextInfo(&pi);
    pi.pathCount = 101;
    pi.textCount = dm->text_f ? 1 : 0;
    ASSERT_EQ(setupBarcodePathInfo(&pi), kNoErr);
    ASSERT_EQ(setupTextsInfo(&pi), kNoErr);
    ASSERT_EQ(formDataMatrix(dm.get(), made(), &pi, &m), kNoErr);
  }
  // The code of the record's data as they stand.
  DataMatrixCode made() { return makeupCode_DataMatrix(dm.get()); }
  void TearDown() override {
    releaseBarcodePathInfo(&pi);
    releaseTextInfo(&pi);
    Kind2DTest::TearDown();
  }
  // The first dark module that belongs to no fixed pattern.
  int64_t firstDataModule() {
    const DataMatrixCode code = made();
    DMSymbol s;
    makeSymbol_DataMatrix(code.encoded.codewords, code.encoded.lastEncodingMode, 0, s);
    int64_t k = 0;
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x)
        if (s.modules.get(x, y)) {
          ++k;
          if (!s.fixed.get(x, y)) return k;
        }
    return -1;
  }
  PI pi;
};

TEST_F(DataMatrixLayout, BackgroundHoldsSymbolAndQuietZoneAndEveryDarkModuleHasAPath) {
  dm->moduleSize = 2;
  dm->quietModuleWidth = 3;
  form();
  expectRect(pi.paths[0], 0, 0, 32, -32);
  EXPECT_EQ(pi.paths[0].grouping, 0);
  EXPECT_EQ(pi.lastFullPath, 1);
  const DataMatrixCode code = made();
  DMSymbol s;
  ASSERT_EQ(makeSymbol_DataMatrix(code.encoded.codewords, code.encoded.lastEncodingMode, 0, s), kNoErr);
  int64_t dark = 0;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) dark += s.modules.get(x, y);
  EXPECT_EQ(pi.pathCount, 1 + dark);
  EXPECT_EQ(pi.textCount, 0);
}

TEST_F(DataMatrixLayout, ModuleShapesWithWidthAdjustment) {
  const double w = kAdjust100;
  dm->widthAdjust = 100;
  const struct {
    int16_t shape;
    bool closed;
    double stroke;
    int32_t cap;
    std::vector<AIRealPoint> corner;  // the finder's corner module (0, 0) at (2, -2)
  } cases[] = {
      {0, true, 0, 0, {{2 - w / 2, -2 + w / 2}, {3 + w / 2, -2 + w / 2}, {3 + w / 2, -3 - w / 2}, {2 - w / 2, -3 - w / 2}}},
      {1, false, 1 + w, 0, {{2.5, -2 + w / 2}, {2.5, -3 - w / 2}}},
      {2, false, 1 + w, 0, {{2.5, -2 + w / 2}, {2.5, -3 - w / 2}}},
      {3, false, 1 + w, 1, {{2.5, -2.5}, {2.5, -2.5}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shape);
    dm->moduleShape = c.shape;
    form();
    const PathInfo& p = pi.paths[1];
    EXPECT_EQ(p.closed != 0, c.closed);
    EXPECT_NEAR(p.strokeWidth, c.stroke, kEps);
    EXPECT_EQ(p.capCode, c.cap);
    ASSERT_EQ(p.segCount, int64_t(c.corner.size()));
    for (size_t k = 0; k < c.corner.size(); ++k) expectPoint(p, int(k), c.corner[k].h, c.corner[k].v);
  }
}

TEST_F(DataMatrixLayout, ShapeTwoDrawsDataModulesAsRoundDots) {
  dm->moduleShape = 2;
  form();
  const int64_t k = firstDataModule();
  ASSERT_GT(k, 0);
  const PathInfo& p = pi.paths[k];
  EXPECT_EQ(p.capCode, 1);
  EXPECT_EQ(p.segCount, 2);
  EXPECT_EQ(p.segments[0].p, p.segments[1].p);
  EXPECT_TRUE(makeupRequest_DataMatrix(*dm).roundCap_f);
  dm->moduleShape = 3;
  EXPECT_FALSE(makeupRequest_DataMatrix(*dm).roundCap_f);
}

TEST_F(DataMatrixLayout, TextStandsRightOfTheQuietZoneLevelWithTheSymbolTop) {
  dm->text_f = 1;
  form();
  ASSERT_EQ(pi.textCount, 1);
  const TextInfo& t = pi.texts[0];
  const double size = dm->font.fontSize, ascent = size * 0.7196;
  EXPECT_NEAR(t.position.h, 14, kEps);
  EXPECT_NEAR(t.position.v, -(2 + ascent), 1e-6);
  EXPECT_EQ(t.justification, 0);
  EXPECT_EQ(t.text[0], kLongTextMark);
  EXPECT_EQ(t.text[1], kLongTextMark);
  EXPECT_STREQ(pi.longText.c_str(), "123456");
  EXPECT_EQ(pi.paths[0].grouping, 1);  // background and modules in their own sub-group
}

TEST_F(DataMatrixLayout, Gs1TextLinesBreakBeforeEveryAIButTheFirstWithTheLeadingRatio) {
  std::strcpy(dm->data, "(01)04901234567894(10)AB");
  dm->GS1DataMatrix_f = 1;
  dm->GS1TextLines_f = 1;
  dm->text_f = 1;
  const DataMatrixCode code = makeupCode_DataMatrix(dm.get());
  ASSERT_TRUE(code);
  pi.pathCount = 0;
  releaseBarcodePathInfo(&pi);
  const ECC200Attr& a = ECC200_SymbolAttr[size_t(dm->appliedSymbolSize)];
  pi.pathCount = a.symbolRows * a.symbolCols + 1;
  pi.textCount = 1;
  ASSERT_EQ(setupBarcodePathInfo(&pi), kNoErr);
  ASSERT_EQ(setupTextsInfo(&pi), kNoErr);
  AIRealMatrix m;
  ASSERT_EQ(formDataMatrix(dm.get(), code, &pi, &m), kNoErr);
  EXPECT_STREQ(pi.longText.c_str(), "(01)04901234567894\r(10)AB");
  EXPECT_NEAR(pi.texts[0].leading, dm->font.fontSize * 1.2, kEps);
}

TEST_F(DataMatrixLayout, TextResolvesDescriptorsAndDropsComments) {
  std::strcpy(dm->data, "AB<;note>12<CR>3");
  dm->text_f = 1;
  ASSERT_TRUE(makeupCode_DataMatrix(dm.get(), nullptr));
  form();
  EXPECT_STREQ(pi.longText.c_str(), "AB12\r3");
  EXPECT_STREQ(dm->humanReadableText, "AB12\r3");
}

TEST_F(DataMatrixLayout, EveryPointAndTheTextGoThroughThePlacementMatrix) {
  dm->text_f = 1;
  AIRealMatrix m;  // a quarter turn, then moved
  m.a = 0, m.b = 1, m.c = -1, m.d = 0, m.tx = 100, m.ty = 200;
  form(m);
  expectPoint(pi.paths[0], 2, 14 + 100, 14 + 200);  // (14, -14)
  expectPoint(pi.paths[1], 0, 2 + 100, 2.5 + 200);  // (2.5, -2)
  EXPECT_EQ(pi.texts[0].matrix.b, 1);
  EXPECT_EQ(pi.texts[0].matrix.c, -1);
  EXPECT_EQ(pi.texts[0].matrix.tx, 0);
}

TEST_F(DataMatrixLayout, ACodeWithoutCodewordsDrawsNothing) {
  DataMatrixCode none;
  none.encoded.appliedSymbolSize = dm->appliedSymbolSize;
  pi.pathCount = 101;
  ASSERT_EQ(setupBarcodePathInfo(&pi), kNoErr);
  AIRealMatrix m;
  EXPECT_EQ(formDataMatrix(dm.get(), none, &pi, &m), kNoErr);
  EXPECT_EQ(pi.paths[0].segCount, 0);
}

TEST_F(DataMatrixLayout, TooSmallAPathRecordIsRefused) {
  pi.pathCount = 5;
  ASSERT_EQ(setupBarcodePathInfo(&pi), kNoErr);
  AIRealMatrix m;
  EXPECT_EQ(formDataMatrix(dm.get(), made(), &pi, &m), kBadParameterErr);
}

class PDF417Layout : public test::Kind2DTest {
 protected:
  void form(const AIRealMatrix& m = {}) {
    releaseBarcodePathInfo(&pi);
    releaseTextInfo(&pi);
    const PDF417Code code = makeupCode_PDF417(pdf.get());
    ASSERT_TRUE(code);
    pi.pathCount = (4 * pdf->appliedColumnCount + 17) * pdf->appliedRowCount + 1;
    pi.textCount = pdf->text_f ? 1 : 0;
    ASSERT_EQ(setupBarcodePathInfo(&pi), kNoErr);
    ASSERT_EQ(setupTextsInfo(&pi), kNoErr);
    ASSERT_EQ(formPDF417(pdf.get(), code, &pi, &m), kNoErr);
  }
  void TearDown() override {
    releaseBarcodePathInfo(&pi);
    releaseTextInfo(&pi);
    Kind2DTest::TearDown();
  }
  PI pi;
};

TEST_F(PDF417Layout, FactorySymbolAndRowsAndCompactForm) {
  const struct {
    uint8_t compact;
    double width;
    int64_t bars;
  } cases[] = {{0, 124, (4 * 3 + 17) * 8}, {1, 90, (4 * 3 + 9) * 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.compact));
    pdf->compactPDF417_f = c.compact;
    form();
    EXPECT_EQ(pdf->appliedRowCount, 8);
    expectRect(pi.paths[0], 0, 0, c.width, -28);
    EXPECT_EQ(pi.pathCount, 1 + c.bars);
    EXPECT_EQ(pi.lastFullPath, 1);
    // The start pattern's 8-module bar, centred, one row (3 points) high.
    EXPECT_NEAR(pi.paths[1].strokeWidth, 8, kEps);
    expectPoint(pi.paths[1], 0, 6, -2);
    expectPoint(pi.paths[1], 1, 6, -5);
    // The last bar of a row: the stop pattern's 1-module bar, or compact's closing bar.
    const PathInfo& last = pi.paths[c.bars / 8];
    EXPECT_NEAR(last.strokeWidth, 1, kEps);
    expectPoint(last, 0, c.width - 2 - 0.5, -2);
    // Row 3 starts three rows down.
    expectPoint(pi.paths[1 + 3 * c.bars / 8], 0, 6, -11);
  }
}

TEST_F(PDF417Layout, RowHeightQuietZonesAndWidthAdjustment) {
  pdf->moduleWidth = 2;
  pdf->moduleHeight = 5;
  pdf->hQZModuleCount = 3;
  pdf->vQZModuleCount = 1;
  pdf->widthAdjust = 100;
  form();
  expectRect(pi.paths[0], 0, 0, 2 * 120 + 12, -(5 * 8 + 4));
  EXPECT_NEAR(pi.paths[1].strokeWidth, 16 + kAdjust100, kEps);
  expectPoint(pi.paths[1], 0, 6 + 8, -2);
  expectPoint(pi.paths[1], 1, 6 + 8, -7);
  pdf->widthAdjust = -3000;  // larger than a 1-module bar, smaller than the start bar
  form();
  EXPECT_NEAR(pi.paths[1].strokeWidth, 16 - 3000 * 0.001 * 72 / 25.4, kEps);
  EXPECT_EQ(pi.paths[pi.pathCount - 1].strokeWidth, 0);
  EXPECT_EQ(pi.paths[0].strokeWidth, 0);
}

TEST_F(PDF417Layout, TextBelowTheCentreWithDescriptorsResolved) {
  std::strcpy(pdf->data, "AB<CR>C<;x>D");
  form();
  ASSERT_EQ(pi.textCount, 1);
  EXPECT_NEAR(pi.texts[0].position.h, 62, kEps);
  EXPECT_NEAR(pi.texts[0].position.v, -(3.0 * pdf->appliedRowCount + 4 + pdf->font.fontSize), kEps);
  EXPECT_EQ(pi.texts[0].justification, 2);
  EXPECT_STREQ(pdf->dataText, "AB\rCD");
  EXPECT_STREQ(pi.longText.c_str(), "AB\rCD");
  EXPECT_EQ(pi.paths[0].grouping, 1);
}

TEST_F(PDF417Layout, PointsGoThroughThePlacementMatrix) {
  pdf->text_f = 0;
  form(test::Kind2DTest::at(10, 20));
  expectPoint(pi.paths[0], 2, 124 + 10, -28 + 20);
  expectPoint(pi.paths[1], 0, 6 + 10, -2 + 20);
  EXPECT_EQ(pi.paths[0].grouping, 0);
  EXPECT_EQ(pi.textCount, 0);
}

}  // namespace
}  // namespace quox
