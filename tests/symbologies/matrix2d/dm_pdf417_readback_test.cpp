// Data Matrix and PDF417 generated into a document through the art builder, rendered and
// read back by zxing-cpp: every module shape, square and rectangular, GS1; PDF417 at several
// levels and with forced rows and columns; regeneration in place; refused data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "foundation/art_tags.h"
#include "symbologies/matrix2d/dm_tables.h"
#include "tests/support/art_render.h"
#include "tests/symbologies/matrix2d/dm_pdf417_kind_fixture.h"
#include "tests/symbologies/matrix2d/dm_pdf417_test_util.h"
#include "tests/support/global_art.h"

namespace quox {
namespace {

class Readback2D : public test::Kind2DTest {
 protected:
  // zxing's texts of the given format in the art.
  std::vector<test::Decoded> read(AIArtHandle art, const std::string& format) {
    std::vector<test::Decoded> out;
    for (const test::Decoded& d : test::readArtSymbols(art))
      if (d.reader == "zxing" && d.format == format) out.push_back(d);
    return out;
  }
  std::vector<AIArtHandle> allPaths(AIArtHandle art) {
    std::vector<AIArtHandle> out;
    short type = 0;
    sAIArt->GetArtType(art, &type);
    if (type == kPathArt) out.push_back(art);
    for (AIArtHandle c : children(art)) {
      auto sub = allPaths(c);
      out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
  }
};

TEST_F(Readback2D, DataMatrixReadsInEveryModuleShapeSquareAndRectangular) {
  std::strcpy(dm->data, "Data Matrix 0123456789 abc<CR><LF>É");
  const std::string expected = test::latin1ToUtf8("Data Matrix 0123456789 abc\r\n\xC9");
  for (int16_t shape : {0, 1, 2, 3}) {
    for (int16_t form : {0, 1}) {
      SCOPED_TRACE(::testing::Message() << "shape " << shape << " rectangle " << form);
      dm->moduleShape = shape;
      dm->symbolShape = form;
      dm->widthAdjust = shape == 0 ? 20 : 0;
      AIArtHandle art = makeDM();
      ASSERT_NE(art, nullptr);
      EXPECT_EQ(dm->appliedSymbolSize >= kSquareSizeCount_DataMatrix, form == 1);
      const auto got = read(art, "DataMatrix");
      ASSERT_EQ(got.size(), 1u);
      EXPECT_EQ(got[0].text, expected);
    }
  }
}

TEST_F(Readback2D, Gs1DataMatrixReadsAsGs1WithFnc1BetweenVariableElements) {
  std::strcpy(dm->data, "(01)0490123456789(10)ABC123(21)XYZ");
  dm->GS1DataMatrix_f = 1;
  AIArtHandle art = makeDM();
  ASSERT_NE(art, nullptr);
  EXPECT_STREQ(dm->data, "(01)04901234567894(10)ABC123(21)XYZ");  // check digit added
  const auto got = read(art, "DataMatrix");
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].symbologyId, "]d2");
  std::string text = got[0].text;
  std::replace(text.begin(), text.end(), '\x1D', '|');
  EXPECT_EQ(text, "0104901234567894" "10ABC123|21XYZ");
}

TEST_F(Readback2D, DataMatrixTextAndTagsGoOnTheGroup) {
  dm->text_f = 1;
  AIArtHandle art = makeDM();
  ASSERT_NE(art, nullptr);
  EXPECT_EQ(read(art, "DataMatrix").size(), 1u);
  auto back = std::make_unique<_Params_DataMatrix_>();
  ASSERT_EQ(getTagParams_DataMatrix(art, back.get(), false), kNoErr);
  EXPECT_STREQ(back->data, dm->data);
  int16_t code = -1;
  getBarcodeKind(art, &code);
  EXPECT_EQ(code, kSymbologyCode_DataMatrix);
  bool hasText = false;
  std::vector<AIArtHandle> stack{art};
  while (!stack.empty()) {
    AIArtHandle a = stack.back();
    stack.pop_back();
    short type = 0;
    sAIArt->GetArtType(a, &type);
    hasText |= type == kTextFrameArt;
    for (AIArtHandle c : children(a)) stack.push_back(c);
  }
  EXPECT_TRUE(hasText);
}

TEST_F(Readback2D, PDF417ReadsAtSeveralLevelsAndForcedSizes) {
  const struct {
    int16_t rows, columns, level, scheme;
    const char* data;
  } cases[] = {
      {-1, 3, -1, -2, "PDF417 Symbology Standard"},
      {-1, 5, 0, -2, "Level 0, five columns: 12345678901234567890"},
      {10, -1, 5, -2, "Ten rows at level five"},
      {6, 8, 3, 1, "Byte mode <NUL><DEL>\xC3\xA9 fixed six by eight"},
      {-1, -1, -1, 2, "123456789012345678901234567890"},
      {30, 2, 4, 0, "TEXT only; mixed: a-b/c"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data);
    std::strcpy(pdf->data, c.data);
    pdf->symbolRowCount = c.rows;
    pdf->symbolColumnCount = c.columns;
    pdf->errorLevel = c.level;
    pdf->encodingScheme = c.scheme;
    AIArtHandle art = makePDF();
    ASSERT_NE(art, nullptr);
    if (c.rows > 0) {
      EXPECT_EQ(pdf->appliedRowCount, c.rows);
    }
    if (c.columns > 0) {
      EXPECT_EQ(pdf->appliedColumnCount, c.columns);
    }
    if (c.level >= 0) {
      EXPECT_EQ(pdf->appliedErrorLevel, c.level);
    }
    std::string raw;
    ASSERT_EQ(ctrlDescriptorToCode_AndUTF8ToLatin1_PDF417(pdf->data, nullptr, raw), kNoErr);
    const auto got = read(art, "PDF417");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].text, test::latin1ToUtf8(raw));
  }
}

TEST_F(Readback2D, CompactPDF417IsBuiltWithItsShorterRows) {
  pdf->compactPDF417_f = 1;
  pdf->text_f = 0;
  AIArtHandle art = makePDF();
  ASSERT_NE(art, nullptr);
  EXPECT_EQ(allPaths(art).size(), size_t(1 + (4 * 3 + 9) * 8));
  AIRealRect b;
  sAIArt->GetArtBounds(art, &b);
  EXPECT_NEAR(b.right - b.left, 90, 1e-6);
}

TEST_F(Readback2D, RegenerationReplacesTheBarcodeInItsPlace) {
  AIArtHandle first = makeDM(at(200, 500));
  ASSERT_NE(first, nullptr);
  AIArtHandle location = nullptr;
  ASSERT_EQ(searchBCLocObject(first, &location), kNoErr);
  std::strcpy(dm->data, "REGENERATED");
  g->replaceBCArt = first;
  ASSERT_EQ(generateBarcode_DataMatrix(dm.get(), location, quox::test::shownCode(), quox::test::globalArtArea()), kNoErr);
  AIArtHandle second = g->liveBCArt;
  ASSERT_NE(second, first);
  EXPECT_FALSE(sAIArt->ValidArt(first, true));
  AIRealRect b;
  sAIArt->GetArtBounds(second, &b);
  EXPECT_NEAR(b.left, 200, 1e-6);
  EXPECT_NEAR(b.top, 500, 1e-6);
  const auto got = read(second, "DataMatrix");
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].text, "REGENERATED");
}

TEST_F(Readback2D, RegenerationKeepsTheAngleOfBothKinds) {
  AIRealMatrix turn;  // a quarter turn, then moved onto the page
  turn.a = 0, turn.b = 1, turn.c = -1, turn.d = 0, turn.tx = 300, turn.ty = 300;
  for (int kind : {kPanelKind_DataMatrix, kPanelKind_PDF417}) {
    SCOPED_TRACE(kind);
    const bool isDM = kind == kPanelKind_DataMatrix;
    AIArtHandle first = isDM ? makeDM(turn) : makePDF(turn);
    ASSERT_NE(first, nullptr);
    AIRealRect before;
    sAIArt->GetArtBounds(first, &before);
    AIArtHandle location = nullptr;
    ASSERT_EQ(searchBCLocObject(first, &location), kNoErr);
    g->replaceBCArt = first;
    const ASErr err = isDM ? generateBarcode_DataMatrix(dm.get(), location, quox::test::shownCode(), quox::test::globalArtArea()) : generateBarcode_PDF417(pdf.get(), location, quox::test::shownCode(), quox::test::globalArtArea());
    ASSERT_EQ(err, kNoErr);
    AIRealRect after;
    sAIArt->GetArtBounds(g->liveBCArt, &after);
    EXPECT_NEAR(after.left, before.left, 1e-6);
    EXPECT_NEAR(after.top, before.top, 1e-6);
    EXPECT_NEAR(after.right, before.right, 1e-6);
    EXPECT_NEAR(after.bottom, before.bottom, 1e-6);
    EXPECT_EQ(read(g->liveBCArt, isDM ? "DataMatrix" : "PDF417").size(), 1u);
    g->replaceBCArt = nullptr;
  }
}

TEST_F(Readback2D, TheDataMergeTagsItsOwnRecordOnTheTemplatesLayer) {
  AIArtHandle templateArt = rect(0, 100, 50, 50);
  g->mergeBCParams = pdf.get();
  pdf->art = templateArt;
  std::strcpy(pdf->data, "merged record 7");
  ASSERT_TRUE(makeupCode_PDF417(pdf.get(), nullptr));
  const AIRealMatrix m = at(100, 600);
  ASSERT_EQ(genBarcode_PDF417(pdf.get(), &m, 1, quox::test::globalArtArea()), kNoErr);
  auto back = std::make_unique<_Params_PDF417_>();
  ASSERT_EQ(getTagParams_PDF417(g->liveBCArt, back.get(), true), kNoErr);
  EXPECT_STREQ(back->data, "merged record 7");
  g->mergeBCParams = nullptr;
}

TEST_F(Readback2D, DataThatNoLongerFitsIsRefusedWithoutArt) {
  ASSERT_NE(makePDF(), nullptr);
  const size_t before = children(layerGroup()).size();
  std::memset(pdf->data, '~', 3000);  // far more than 928 codewords
  pdf->data[3000] = 0;
  EXPECT_EQ(generateBarcode_PDF417(pdf.get(), nullptr, quox::test::shownCode(), quox::test::globalArtArea()), -1);
  EXPECT_EQ(composed(), "");
  EXPECT_EQ(generateBarcode_PDF417(pdf.get(), nullptr, quox::test::shownCode(), quox::test::globalArtArea()), kNoErr);  // nothing ready: nothing drawn
  std::strcpy(dm->data, "<;open comment with bad GS1");
  dm->GS1DataMatrix_f = 1;
  EXPECT_FALSE(makeupCode_DataMatrix(dm.get(), nullptr));
  EXPECT_EQ(children(layerGroup()).size(), before);
}

}  // namespace
}  // namespace quox
