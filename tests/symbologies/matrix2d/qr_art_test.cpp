// QR Code and Micro QR Code art: geometry of backgrounds, module shapes, the grid of
// linked symbols, texts and the logo guide; generation into a document read back
// by zxing-cpp and zbar.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/art_tags.h"
#include "foundation/composed_code.h"
#include "host/sdk/AIDocument.h"
#include "host/sdk/AIText.h"
#include "symbologies/matrix2d/qr_common.h"
#include "symbologies/matrix2d/qr_layout.h"
#include "tests/support/art_render.h"
#include "tests/symbologies/matrix2d/qr_kind_fixture.h"
#include "tests/support/global_art.h"

namespace quox::test {
namespace {

using QRArt = QRKindTest;

// Made-up and laid-out symbols of the record's current data.
struct Laid {
  // Filled by layOut and kept beside the paths, because the tests need the module grids to work
  // out which path belongs to which module.
  std::vector<qr::QRSymbol> symbols;
  PI pi;
  QRLogoGuide guide;
  // Frees the path and text arrays that layOut sets up, so a test needs no cleanup of its own and
  // each Laid should be laid out once.
  ~Laid() {
    releaseTextInfo(&pi);
    releaseBarcodePathInfo(&pi);
  }
};

// Takes a record through the drawing steps without touching a document: check, encode, size the
// arrays, then fill them. A failed ASSERT returns only from this function, so the calling test
// carries on with whatever is in the Laid.
void layOut(_Params_QR_& r, Laid& out, const AIRealMatrix& m = {}, QRTextMetrics metrics = {3, 1}) {
  const QRCode code = makeupCode_QR(&r);
  ASSERT_TRUE(code);
  ASSERT_EQ(encodeQRSymbols(r, code, &out.symbols), kNoErr);
  // The counts must be set before the setup calls below, which size the arrays from them; the path
  // count in turn needs the encoded symbols, as it depends on their dark modules.
  out.pi.pathCount = qrPathCount(out.symbols);
  out.pi.textCount = r.text_f ? 1 : 0;
  ASSERT_EQ(setupBarcodePathInfo(&out.pi), kNoErr);
  ASSERT_EQ(setupTextsInfo(&out.pi), kNoErr);
  formQR(r, out.symbols, metrics, m, &out.pi, &out.guide);
}

void expectPoint(AIRealPoint p, double h, double v) {
  EXPECT_NEAR(p.h, h, 1e-9);
  EXPECT_NEAR(p.v, v, 1e-9);
}

TEST_F(QRArt, BackgroundCoversTheSymbolAndItsQuietZone) {
  type(*qr, "HELLO");
  qr->moduleSize = 2;
  Laid laid;
  layOut(*qr, laid);
  // Version 1 has 21 modules and the quiet zone adds 4 on each side: 29 modules of 2 points make
  // 58.
  const double C = (21 + 8) * 2.0;
  const PathInfo& bg = laid.pi.paths[0];
  ASSERT_EQ(bg.segCount, 4);
  EXPECT_EQ(bg.closed, 1);
  EXPECT_EQ(bg.strokeWidth, 0);
  EXPECT_EQ(bg.grouping, 0);
  expectPoint(bg.segments[0].p, 0, 0);
  // Segment 2 is the corner opposite segment 0. Coordinates grow upwards, so the symbol runs into
  // negative v from its top-left corner.
  expectPoint(bg.segments[2].p, C, -C);
  // One path for the background and one for each dark module; light modules get none.
  EXPECT_EQ(laid.pi.pathCount, 1 + qr::darkModuleCount(laid.symbols[0]));
  EXPECT_EQ(laid.pi.lastFullPath, 1);
}

TEST_F(QRArt, ModuleShapesAndWidthAdjustment) {
  // Path 1 is the top-left finder module (row 0, column 0): a function module.
  // The first data module is found by its kind.
  const double m = 1.0, q = 4, g50 = 50 * 0.001 * 72 / 25.4;
  struct Case {
    short shape;
    double adjust;
    int finderPoints, dataPoints;
    double stroke;
    int finderCap, dataCap;
  };
  // Shape 0 draws each module as a filled four-point square without a stroke. The others draw a
  // two-point line stroked as wide as the module, and the adjustment thickens that stroke: 50
  // micrometres is about 0.142 points, so 1 becomes 1.142. Shape 2 gives round caps to data
  // modules only, shape 3 to finder modules too.
  const Case cases[] = {{0, 50, 4, 4, 0, 0, 0},       {1, 0, 2, 2, m, 0, 0},    {1, 50, 2, 2, m + g50, 0, 0},
                        {2, 0, 2, 2, m, 0, 1},        {3, 50, 2, 2, m + g50, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "shape " << c.shape << " adjust " << c.adjust);
    type(*qr, "HELLO");
    qr->moduleShape = c.shape;
    qr->widthAdjust = c.adjust;
    Laid laid;
    layOut(*qr, laid);
    const PathInfo& finder = laid.pi.paths[1];
    EXPECT_EQ(finder.segCount, c.finderPoints);
    EXPECT_NEAR(finder.strokeWidth, c.stroke, 1e-9);
    EXPECT_EQ(finder.capCode, c.finderCap);
    const double g = qr::widthAdjustPoints(c.adjust);
    if (c.shape == 0) {
      // A square grows by half the adjustment on each side. With g about 0.142 the module spanning
      // 4 to 5 spans about 3.929 to 5.071.
      expectPoint(finder.segments[0].p, q * m - g / 2, -q * m + g / 2);
      expectPoint(finder.segments[2].p, q * m + m + g / 2, -q * m - m - g / 2);
    } else if (c.shape == 1 || c.shape == 2) {
      // A vertical line through the middle of the module. Its stroke width already covers the
      // sideways growth, so only the two ends are moved by half the adjustment.
      expectPoint(finder.segments[0].p, q * m + m / 2, -q * m + g / 2);
      expectPoint(finder.segments[1].p, q * m + m / 2, -q * m - m - g / 2);
    } else {
      // Both ends lie on the module's centre: a line of no length with round caps is painted as a
      // dot as wide as the stroke.
      expectPoint(finder.segments[0].p, q * m + m / 2, -q * m - m / 2);
      expectPoint(finder.segments[1].p, q * m + m / 2, -q * m - m / 2);
    }
    // The first dark data module, in reading order.
    const qr::QRSymbol& s = laid.symbols[0];
    // Serves as index and as flag. It starts at 1, past the background, moves on by one for each
    // dark module that is not data, and becomes -1 once the first data module has been checked.
    // The check after the loops fails if none was met.
    int64_t path = 1;
    for (int r = 0; r < 21; ++r)
      for (int col = 0; col < 21; ++col) {
        // Light modules have no path, so they must not move the index on.
        if (!s.grid.get(col, r)) continue;
        // The kinds are stored row by row in one array, 21 to a row.
        if (s.kinds[size_t(r) * 21 + col] == qr::QRModuleKind::Data && path > 0) {
          const PathInfo& d = laid.pi.paths[path];
          EXPECT_EQ(d.segCount, c.dataPoints);
          EXPECT_EQ(d.capCode, c.dataCap);
          const double x = (col + q) * m, y = -(r + q) * m;
          if (c.shape >= 2) expectPoint(d.segments[0].p, x + m / 2, y - m / 2);
          if (c.shape >= 2) expectPoint(d.segments[1].p, x + m / 2, y - m / 2);
          path = -1;
        } else if (path > 0) {
          ++path;
        }
      }
    EXPECT_EQ(path, -1);
  }
}

TEST_F(QRArt, LinkedSymbolsFormAGridAndTheTextCentresUnderIt) {
  type(*qr, std::string(60, 'A'));
  qr->linkCount = 5;
  qr->linkMaxColumn = 17;
  qr->text_f = 1;
  qr->textAlign = 4;
  qr->font.fontSize = 8;
  Laid laid;
  layOut(*qr, laid);
  ASSERT_EQ(laid.symbols.size(), 5u);
  // Taken from the encoded symbol, because the version chosen for each part of the data sets its
  // width. The 8 is the quiet zone on both sides.
  const double C = (laid.symbols[0].grid.width() + 8) * 1.0;
  // Five symbols are laid three across and two down, and one background covers the whole block,
  // the empty sixth place included.
  expectPoint(laid.pi.paths[0].segments[2].p, 3 * C, -2 * C);
  EXPECT_EQ(laid.pi.paths[0].grouping, 1);
  // The text is centred on the block, 3C / 2, and its baseline lies one font size (8) below the
  // lower edge at 2C.
  EXPECT_NEAR(laid.pi.texts[0].position.h, 1.5 * C, 1e-9);
  EXPECT_NEAR(laid.pi.texts[0].position.v, -(2 * C + 8), 1e-9);
  EXPECT_EQ(laid.pi.texts[0].justification, 2);
  EXPECT_EQ(laid.pi.texts[0].text[0], kLongTextMark);
  // The fifth symbol's first finder module: column 1, row 1 of the grid.
  int64_t before = 1;
  // Paths follow the symbols in order after the background, so skipping the dark modules of the
  // first four leads to the fifth symbol's first path.
  for (int i = 0; i < 4; ++i) before += qr::darkModuleCount(laid.symbols[size_t(i)]);
  // Index 4 in three columns is column 1, row 1. From that cell's corner the module is 4 quiet
  // modules in, and the line runs down its middle, hence the extra 0.5.
  expectPoint(laid.pi.paths[before].segments[0].p, C + 4 + 0.5, -C - 4);

  for (short cols : {0, -3}) {  // a column count of 0 from an old tag is held at 1
    SCOPED_TRACE(cols);
    qr->linkMaxColumn = cols;
    Laid one;
    layOut(*qr, one);
    // One column stacks the five symbols: C wide and 5C deep.
    expectPoint(one.pi.paths[0].segments[2].p, C, -5 * C);
  }
}

TEST_F(QRArt, TextPositionsAroundTheBlock) {
  // W, H, Q, a, e and f all differ, so two arguments swapped inside textAnchor would change a
  // result.
  const double W = 100, H = 60, Q = 4, a = 7, e = 2, f = 9;
  struct Case {
    short align;
    double x, y;
    int16_t just;
  };
  // Positions 0 to 2 lie above the block, 3 to 5 below, 6 to 8 to its left and 9 to 11 to its
  // right; 12 gives the origin. Below, the baseline is at -(60 + 9) = -69. Half way down the sides
  // it is at -32.5, where 2.5 equals (a - e) / 2. Texts on the left are right-justified so that
  // they end at the block, and those on the right start from it.
  const Case cases[] = {{0, Q, e, 0},           {1, W / 2, e, 2},         {2, W - Q, e, 1},
                        {3, Q, -(H + f), 0},    {4, W / 2, -(H + f), 2},  {5, W - Q, -(H + f), 1},
                        {6, 0, -(Q + a), 1},    {7, 0, -(H / 2 + 2.5), 1}, {8, 0, -(H - Q - e), 1},
                        {9, W, -(Q + a), 0},    {10, W, -(H / 2 + 2.5), 0}, {11, W, -(H - Q - e), 0},
                        {12, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.align);
    const qr::TextAnchor t = qr::textAnchor(c.align, W, H, Q, a, e, f);
    expectPoint(t.position, c.x, c.y);
    EXPECT_EQ(t.justification, c.just);
  }
}

TEST_F(QRArt, LogoGuideOnlyAtLevelH) {
  EXPECT_EQ(qr::logoGuideModules(21, 26), 3);    // version 1-H: N - 18
  EXPECT_EQ(qr::logoGuideModules(57, 346), 20);  // version 10-H
  struct Case {
    short level;
    bool present;
  };
  for (const Case c : {Case{3, true}, Case{2, false}}) {
    SCOPED_TRACE(c.level);
    type(*qr, "HI");
    qr->errorLevel = c.level;
    qr->logoAreaGuide_f = 1;
    qr->moduleSize = 2;
    Laid laid;
    layOut(*qr, laid, at(100, 500));
    EXPECT_EQ(laid.guide.present, c.present);
    // Without a guide there are no corners to compare.
    if (!c.present) continue;
    // The guide is centred in the block with its quiet zone: C = 58, s = 6, so d = 26. From the
    // placement at (100, 500) its corners are (126, 474) and (132, 468).
    const double C = 29 * 2.0, s = 3 * 2.0, d = (C - s) / 2;
    expectPoint(laid.guide.corners[0], 100 + d, 500 - d);
    expectPoint(laid.guide.corners[2], 100 + d + s, 500 - d - s);
  }
}

TEST_F(QRArt, PlacementMatrixMovesEveryPointAndTheText) {
  type(*qr, "HELLO");
  qr->text_f = 1;
  Laid laid;
  AIRealMatrix turn;  // a quarter turn, then a move
  // A point (x, y) goes to (200 - y, 300 + x), so the top edge of the symbol runs upwards on the
  // page.
  turn.a = 0, turn.b = 1, turn.c = -1, turn.d = 0, turn.tx = 200, turn.ty = 300;
  layOut(*qr, laid, turn);
  expectPoint(laid.pi.paths[0].segments[0].p, 200, 300);
  // The top-right corner (29, 0) of a version 1 symbol with one-point modules lands at (200, 329).
  expectPoint(laid.pi.paths[0].segments[1].p, 200, 300 + 29);
  // The text's matrix takes the turn but not the move, so tx is 0 there while the paths have it
  // applied to their points.
  EXPECT_DOUBLE_EQ(laid.pi.texts[0].matrix.b, 1);
  EXPECT_DOUBLE_EQ(laid.pi.texts[0].matrix.tx, 0);
}

// Generation into the document, read back.

std::string printGrid(const std::vector<qr::QRSymbol>& symbols) {
  std::string s;
  for (const auto& sym : symbols) s += sym.grid.toString() + "\n";
  return s;
}

// Takes a record through generation into the document and reads the resulting art at 600 dpi with
// both readers. The symbol's top-left corner is always put at (50, 700), which tests calling this
// rely on when they check positions.
std::vector<Decoded> generateAndRead(_Params_QR_& r) {
  const QRCode code = makeupCode_QR(&r);
  EXPECT_TRUE(code);
  publishComposedCode("", "", code ? "?" : "");  // the ready mark, as the page publishes its check
  AIRealMatrix m;
  m.tx = 50;
  m.ty = 700;
  EXPECT_EQ(genBarcode_QR(&r, &m, 0, quox::test::globalArtArea()), kNoErr);
  // Generation reports no error even when it draws nothing, so the art itself has to be checked as
  // well.
  EXPECT_NE(g->liveBCArt, nullptr);
  ArtRenderOptions opt;
  opt.dpi = 600;
  return readArtSymbols(g->liveBCArt, opt);
}

// All-dots symbols are drawn with dots grown past the module (200 micrometres on a
// 0.7 mm module): the readers do not find finder patterns made of dots that only
// touch one another.
TEST_F(QRArt, EveryModuleShapeIsReadByBothReaders) {
  const std::string data = "https://www.example.com/?q=QUOX";
  for (short shape = 0; shape <= 3; ++shape) {
    SCOPED_TRACE(shape);
    type(*qr, data);
    qr->moduleShape = shape;
    qr->moduleSize = 2;
    // 200 micrometres is about 0.567 points, so dots of 2 points become about 2.567 wide and
    // overlap their neighbours.
    qr->widthAdjust = shape == 3 ? 200 : 0;
    const std::vector<Decoded> read = generateAndRead(*qr);
    std::vector<qr::QRSymbol> symbols;
    // Encoded once more only to print the module grid if a read below fails.
    encodeQRSymbols(*qr, makeupCode_QR(qr.get()), &symbols);
    SCOPED_TRACE(printGrid(symbols));
    for (const char* reader : {"zxing", "zbar"}) {
      SCOPED_TRACE(reader);
      // Comparing with a list of one also fails if a reader reports the symbol twice or finds
      // another.
      EXPECT_EQ(textsOf(read, reader), std::vector<std::string>{data});
    }
  }
}

TEST_F(QRArt, ReversedAndGrownModulesStillRead) {
  type(*qr, "12345678901234567890");
  qr->moduleShape = 0;
  // A negative adjustment shrinks the squares: -40 micrometres is about -0.113 points, leaving
  // 1.887 of each 2-point module and a thin gap between neighbours.
  qr->widthAdjust = -40;
  qr->moduleSize = 2;
  EXPECT_EQ(textsOf(generateAndRead(*qr), "zxing"), std::vector<std::string>{"12345678901234567890"});
}

TEST_F(QRArt, EverySymbolOfALinkedSetIsRead) {
  const std::string data = "STRUCTURED APPEND OVER THREE SYMBOLS 0123456789";
  type(*qr, data);
  qr->linkCount = 3;
  qr->linkMaxColumn = 17;
  qr->moduleSize = 2;
  const std::vector<Decoded> read = generateAndRead(*qr);
  std::vector<qr::QRSymbol> symbols;
  encodeQRSymbols(*qr, makeupCode_QR(qr.get()), &symbols);
  SCOPED_TRACE(printGrid(symbols));
  std::vector<std::pair<int, std::string>> parts;
  for (const Decoded& d : read)
    if (d.reader == "zxing") parts.emplace_back(d.sequenceIndex, d.text);
  // The order in which the reader reports the symbols isn't relied on; pairs sort by sequence
  // index first, so the parts can be joined in order.
  std::sort(parts.begin(), parts.end());
  // Fatal, because the loop below indexes three parts.
  ASSERT_EQ(parts.size(), 3u);
  std::string joined;
  for (int i = 0; i < 3; ++i) {
    // The sequence index counts from 0, and each index must occur once for the joined text to be
    // complete.
    EXPECT_EQ(parts[size_t(i)].first, i);
    joined += parts[size_t(i)].second;
  }
  EXPECT_EQ(joined, data);
  for (const Decoded& d : read)
    if (d.reader == "zxing") EXPECT_EQ(d.sequenceSize, 3);
  // zbar joins the symbols of a set into one text.
  EXPECT_EQ(textsOf(read, "zbar"), std::vector<std::string>{data});
}

TEST_F(QRArt, GS1QRCarriesFNC1AndItsElementStrings) {
  // Lower case keeps the literal percent sign in a byte segment: zxing-cpp 1.4 drops
  // what follows a "%%" in an alphanumeric one.
  type(*qr, "(01)04901234567894(10)ab%c(21)12");
  qr->GS1QR_f = 1;
  qr->moduleSize = 2;
  const std::vector<Decoded> read = generateAndRead(*qr);
  // Without this flag the test would pass when the reader finds nothing, as the loop would check
  // nothing.
  bool found = false;
  for (const Decoded& d : read) {
    if (d.reader != "zxing") continue;
    found = true;
    // The symbology identifier for a Model 2 symbol with FNC1 in first position, which marks GS1
    // data.
    EXPECT_EQ(d.symbologyId, "]Q3");
    // The brackets are not encoded. Element string 01 has a fixed length and needs no separator;
    // 10 varies in length, so a group separator (0x1d) ends it before 21, and the last one needs
    // none. The literal is split after the separator because the digits that follow would
    // otherwise be read as part of the hex escape.
    EXPECT_EQ(d.bytes, "0104901234567894" "10ab%c" "\x1d" "2112");
  }
  EXPECT_TRUE(found);
}

TEST_F(QRArt, MicroQRIsReadInEveryShape) {
  for (short shape = 0; shape <= 3; ++shape) {
    SCOPED_TRACE(shape);
    type(*mqr, "MICRO QR 42");
    mqr->moduleShape = shape;
    mqr->moduleSize = 3;
    mqr->widthAdjust = shape == 3 ? 500 : 0;  // dots grown to half a module again
    long capacity = 0, used = 0;
    // The check must come before generation: while the applied version is -1, generation draws
    // nothing and still returns kNoErr.
    ASSERT_TRUE(makeupCode_MicroQR(mqr.get(), &capacity, &used));
    AIRealMatrix m = at(40, 600);
    ASSERT_EQ(genBarcode_MicroQR(mqr.get(), &m, 0, quox::test::globalArtArea()), kNoErr);
    ArtRenderOptions opt;
    opt.dpi = 600;
    EXPECT_EQ(textsOf(readArtSymbols(g->liveBCArt, opt), "zxing"), std::vector<std::string>{"MICRO QR 42"});
  }
}

TEST_F(QRArt, MicroQRBackgroundAndTextPosition) {
  type(*mqr, "12345");
  mqr->text_f = 1;
  mqr->font.fontSize = 6;
  long capacity = 0, used = 0;
  ASSERT_TRUE(makeupCode_MicroQR(mqr.get(), &capacity, &used));
  EXPECT_EQ(mqr->appliedVersion, 1);
  qr::QRSymbol symbol;
  ASSERT_EQ(encodeMicroQRSymbol(*mqr, makeupCode_MicroQR(mqr.get()), &symbol), kNoErr);
  PI pi;
  // The same count as for one QR symbol: the background plus a path for each dark module.
  pi.pathCount = 1 + qr::darkModuleCount(symbol);
  pi.textCount = 1;
  ASSERT_EQ(setupBarcodePathInfo(&pi), kNoErr);
  ASSERT_EQ(setupTextsInfo(&pi), kNoErr);
  formMicroQR(*mqr, symbol, {5, 1.5}, AIRealMatrix{}, &pi);
  // Version M1 is 11 modules wide, and the Micro QR quiet zone is 2 modules on each side: 15 in
  // all.
  const double W = (11 + 4) * 1.0;
  expectPoint(pi.paths[0].segments[2].p, W, -W);
  EXPECT_EQ(pi.paths[0].grouping, 1);
  // The baseline is the quiet zone (2) plus the first text metric (5) below the top edge, so v is
  // -7.
  expectPoint(pi.texts[0].position, W, -(2 + 5));  // position 9: right side, top
  // This PI is not held in a Laid, so its arrays are released by hand.
  releaseTextInfo(&pi);
  releaseBarcodePathInfo(&pi);
}

TEST_F(QRArt, Model1SymbolIsDrawnModuleForModule) {
  type(*qr, "MODEL 1");
  qr->type = 0;
  qr->moduleShape = 0;
  long capacity = 0, used = 0;
  ASSERT_TRUE(makeupCode_QR(qr.get(), &capacity, &used));
  // Placed at the origin with one-point modules, so that a path's coordinates give its module's
  // column and row directly.
  AIRealMatrix m = at(0, 0);
  ASSERT_EQ(genBarcode_QR(qr.get(), &m, 0, quox::test::globalArtArea()), kNoErr);
  std::vector<qr::QRSymbol> symbols;
  ASSERT_EQ(encodeQRSymbols(*qr, makeupCode_QR(qr.get()), &symbols), kNoErr);
  const qr::QRSymbol& s = symbols[0];
  EXPECT_EQ(s.grid.width(), 21);
  // Every dark module is one filled square at its place; the background first.
  std::vector<AIArtHandle> arts = children(g->liveBCArt);
  ASSERT_EQ(int64_t(arts.size()), 1 + qr::darkModuleCount(s));
  ModuleGrid drawn(21, 21);
  for (AIArtHandle art : arts) {  // the background's corner at the origin falls outside the grid
    AIPathSegment seg[4];
    ASSERT_EQ(sAIPath->GetPathSegments(art, 0, 4, seg), kNoErr);
    // Segment 0 is the square's top-left corner. Taking off the 4 quiet modules turns (4, -4) into
    // column 0, row 0; rounding absorbs floating-point error before the conversion to int, which
    // would otherwise cut 3.999 to 3.
    drawn.set(int(std::lround(seg[0].p.h - 4)), int(std::lround(-seg[0].p.v - 4)), true);
  }
  EXPECT_EQ(drawn.toString(), s.grid.toString());
  // Model 1 has no alignment pattern at version 1, and its finder patterns are where Model 2's are.
  for (int i = 0; i < 7; ++i) EXPECT_TRUE(s.grid.get(i, 0) && s.grid.get(20 - i, 0) && s.grid.get(0, 20 - i));
}

TEST_F(QRArt, NothingIsDrawnBeforeAVersionIsChosen) {
  qr->appliedVersion = -1;
  AIRealMatrix m;
  // Having nothing to draw is not an error, so the missing art is what tells the two outcomes
  // apart.
  EXPECT_EQ(genBarcode_QR(qr.get(), &m, 0, quox::test::globalArtArea()), kNoErr);
  EXPECT_EQ(g->liveBCArt, nullptr);
  mqr->appliedVersion = -1;
  EXPECT_EQ(genBarcode_MicroQR(mqr.get(), &m, 0, quox::test::globalArtArea()), kNoErr);
  EXPECT_EQ(g->liveBCArt, nullptr);
}

}  // namespace
}  // namespace quox::test

namespace quox::test {
namespace {

// The top-left corner of a barcode group's background.
AIRealPoint backgroundCorner(AIArtHandle group) {
  AIArtHandle loc = nullptr;
  EXPECT_EQ(searchBCLocObject(group, &loc), kNoErr);
  AIPathSegment seg[4];
  EXPECT_EQ(sAIPath->GetPathSegments(loc, 0, 4, seg), kNoErr);
  // Segment 0 is the background's top-left corner, which is the point the placement matrix moves
  // the symbol's origin to.
  return seg[0].p;
}

TEST_F(QRArt, LiveRegenerationKeepsThePlaceAndTakesTheTypedData) {
  type(*qr, "FIRST");
  qr->moduleSize = 2;
  generateAndRead(*qr);
  AIArtHandle first = g->liveBCArt;
  AIArtHandle loc = nullptr;
  ASSERT_EQ(searchBCLocObject(first, &loc), kNoErr);
  // Names the existing barcode as the one the next generation replaces.
  g->replaceBCArt = first;
  // Only the typed field changes. Reading SECOND from the new art therefore shows that the call
  // converts and encodes the typed text by itself.
  std::strcpy(qr->dataUTF8, "SECOND");
  ASSERT_EQ(generateBarcode_QR(qr.get(), loc, quox::test::shownCode(), quox::test::globalArtArea()), kNoErr);
  ASSERT_NE(g->liveBCArt, first);
  // No matrix is passed, so the place (50, 700) can only come from the old barcode's location
  // object.
  const AIRealPoint p = backgroundCorner(g->liveBCArt);
  EXPECT_NEAR(p.h, 50, 1e-6);
  EXPECT_NEAR(p.v, 700, 1e-6);
  ArtRenderOptions opt;
  opt.dpi = 600;
  EXPECT_EQ(textsOf(readArtSymbols(g->liveBCArt, opt), "zxing"), std::vector<std::string>{"SECOND"});

  // Data that no longer encodes: '!EnC', and the data is no longer marked ready.
  std::strcpy(qr->dataUTF8, "12A");
  // Mode 2 cannot hold the letter in this data, so encoding has to fail.
  qr->mode = 2;
  EXPECT_EQ(generateBarcode_QR(qr.get(), nullptr, quox::test::shownCode(), quox::test::globalArtArea()), MakeFourCC("!EnC"));
  // The emptied string is what makes the same call return kNoErr next time instead of failing
  // again.
  EXPECT_EQ(composed(), "");
  EXPECT_EQ(generateBarcode_QR(qr.get(), nullptr, quox::test::shownCode(), quox::test::globalArtArea()), kNoErr);  // not ready: nothing to do
}

TEST_F(QRArt, ReplacementForTheDataMergeChoosesTheMaskAgain) {
  type(*qr, "MERGE");
  qr->maskPattern = 5;
  long capacity = 0, used = 0;
  ASSERT_TRUE(makeupCode_QR(qr.get(), &capacity, &used));
  AIRealMatrix m = at(10, 10);
  // The third argument is 1 here and 0 in the other tests. With it the record is left with mask -2
  // in place of the 5 set above, so the mask isn't carried over to the next data.
  ASSERT_EQ(genBarcode_QR(qr.get(), &m, 1, quox::test::globalArtArea()), kNoErr);
  EXPECT_EQ(qr->maskPattern, -2);
  mqr->maskPattern = 3;
  type(*mqr, "1");
  ASSERT_TRUE(makeupCode_MicroQR(mqr.get(), &capacity, &used));
  ASSERT_EQ(genBarcode_MicroQR(mqr.get(), &m, 1, quox::test::globalArtArea()), kNoErr);
  EXPECT_EQ(mqr->maskPattern, -2);
}

TEST_F(QRArt, TypedDataLongerThanTheConvertedFieldIsRefusedNotCut) {
  std::memset(qr->dataUTF8, 'a', 100000);
  qr->dataUTF8[100000] = 0;
  // Marks the data as ready. Without it the call would return kNoErr early and never reach the
  // length check.
  g->composedCodeStr[0] = 1;
  EXPECT_EQ(generateBarcode_QR(qr.get(), nullptr, quox::test::shownCode(), quox::test::globalArtArea()), MakeFourCC("!EnC"));
  EXPECT_EQ(composed(), "");
  EXPECT_EQ(qr->data[0], 0);  // unchanged
}

TEST_F(QRArt, ShiftJISDataReadBackIsConvertedWithinTheTypedField) {
  // 65536 half-width katakana bytes grow to three UTF-8 bytes each.
  std::memset(qr->data, '\xB1', 65536);
  qr->data[65536] = 0;
  // Fully converted, the data would need 65536 * 3 = 196608 bytes.
  for (short mode : {0, 5}) {
    SCOPED_TRACE(mode);
    qr::dataToUTF8(qr->data, qr->dataUTF8, sizeof qr->dataUTF8, mode);
    // The bounded length keeps the test from running past the field if the terminator were
    // missing.
    const size_t n = strnlen(qr->dataUTF8, sizeof qr->dataUTF8);
    // A length below the field's size proves that the terminator lies inside it; the next check
    // proves the text grew beyond one byte per character and was not dropped.
    EXPECT_LT(n, sizeof qr->dataUTF8);
    EXPECT_GT(n, 65536u);
  }
}

}  // namespace
}  // namespace quox::test

namespace quox::test {
namespace {

TEST_F(QRArt, HumanReadableTextOfTheSymbol) {
  struct Case {
    const char* name;
    std::string data;
    short gs1;
    uint8_t lines;
    std::string text;
    double leading;
  };
  // In the last case the 01 value has only 13 digits. Their weighted sum (3, 1, 3, ...) is 126, so
  // the check digit 4 is added to reach 130.
  const std::vector<Case> cases = {
      {"descriptors become line breaks", "AB<CR><LF>CD", 0, 0, "AB\r\nCD", 0},
      {"GS1 one line", "(01)04901234567894(10)AB", 1, 0, "(01)04901234567894(10)AB", 0},
      {"GS1 one element string a line", "(01)04901234567894(10)AB", 1, 1, "(01)04901234567894\r(10)AB", 6 * 1.2},
      {"GS1 check digit corrected", "(01)0490123456789(10)AB", 1, 0, "(01)04901234567894(10)AB", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    type(*qr, c.data);
    qr->GS1QR_f = c.gs1;
    qr->GS1TextLines_f = c.lines;
    qr->font.fontSize = 6;
    const QRCode code = makeupCode_QR(qr.get());
    ASSERT_TRUE(code);
    // Leading is set only when GS1 element strings go on separate lines: 1.2 times the 6-point
    // font, 7.2. The first case has a line break as well, yet keeps 0.
    EXPECT_NEAR(qrTextLeading(*qr), c.leading, 1e-9);
    EXPECT_EQ(code.text, c.text);
  }
}

}  // namespace
}  // namespace quox::test

namespace quox::test {
namespace {

// Texts of a barcode group, depth first.
void collectTexts(AIArtHandle art, std::vector<std::string>* texts) {
  int16_t type = 0;
  sAIArt->GetArtType(art, &type);
  if (type == kTextFrameArt) {
    ATE::ITextRange range;
    if (sAITextFrame->GetATETextRange(art, &range) == kNoErr) texts->push_back(range.GetContentsUTF8());
  }
  // Stays null for art without children, which ends the recursion.
  AIArtHandle child = nullptr;
  sAIArt->GetArtFirstChild(art, &child);
  for (; child; sAIArt->GetArtSibling(child, &child)) collectTexts(child, texts);
}

TEST_F(QRArt, GeneratedBarcodeCarriesItsTextAndTags) {
  type(*qr, "WITH TEXT");
  qr->text_f = 1;
  qr->textAlign = 4;
  qr->moduleSize = 2;
  // A font is set before the record is checked and drawn, since this test needs the text as real
  // text art.
  qr::setQRDefaultFont(&qr->font);
  const std::vector<Decoded> read = generateAndRead(*qr);
  EXPECT_EQ(textsOf(read, "zxing"), std::vector<std::string>{"WITH TEXT"});
  std::vector<std::string> texts;
  collectTexts(g->liveBCArt, &texts);
  EXPECT_EQ(texts, std::vector<std::string>{"WITH TEXT"});
  // On the heap, because the record holds its data fields inline and one of them alone takes more
  // than 100000 bytes.
  auto back = std::make_unique<_Params_QR_>();
  ASSERT_EQ(getTagParams_QR(g->liveBCArt, back.get(), false), kNoErr);
  EXPECT_STREQ(back->data, "WITH TEXT");
  EXPECT_EQ(back->textAlign, 4);

  type(*mqr, "12345");
  mqr->text_f = 1;
  qr::setQRDefaultFont(&mqr->font);
  long capacity = 0, used = 0;
  ASSERT_TRUE(makeupCode_MicroQR(mqr.get(), &capacity, &used));
  AIRealMatrix m = at(300, 300);
  ASSERT_EQ(genBarcode_MicroQR(mqr.get(), &m, 0, quox::test::globalArtArea()), kNoErr);
  // collectTexts appends, so the QR text must be removed before the Micro QR group is read.
  texts.clear();
  collectTexts(g->liveBCArt, &texts);
  EXPECT_EQ(texts, std::vector<std::string>{"12345"});
  auto mback = std::make_unique<_Params_MicroQR_>();
  ASSERT_EQ(getTagParams_MicroQR(g->liveBCArt, mback.get(), false), kNoErr);
  EXPECT_STREQ(mback->data, "12345");
}

// A code carries its own symbol and text: drawn after the same record was checked again
// with other data, it still shows the data it was made from, GS1 lines included.
TEST_F(QRArt, ACodeMadeEarlierDrawsItsOwnSymbolAndTextAfterTheRecordIsCheckedAgain) {
  struct Case {
    const char* name;
    bool micro;
    short gs1;
    std::string first, second;
    std::string readBytes;  // what zxing reads from the first code's symbol
    std::string text;       // the first code's text under the symbol
  };
  const std::vector<Case> cases = {
      {"QR Code", false, 0, "FIRST CODE", "SECOND CODE WITH MORE DATA", "FIRST CODE", "FIRST CODE"},
      {"GS1 QR, a line each", false, 1, "(01)04901234567894(10)AB", "(01)04901234567894(10)CDEF",
       "0104901234567894" "10AB", "(01)04901234567894\r(10)AB"},
      {"Micro QR Code", true, 0, "12345", "ABC", "12345", "12345"},
  };
  // The record checked with the first data, then again with the second; the first code drawn.
  const auto drawFirst = [&](auto& r, const Case& c, auto makeup, auto genWith, int16_t symbologyCode) {
    r.text_f = 1;
    qr::setQRDefaultFont(&r.font);
    type(r, c.first);
    // The code is kept while the same record is checked again below. After that the record
    // describes the second data, and only this object still holds the first.
    const QRCode first = makeup(&r);
    type(r, c.second);
    if (!first || !makeup(&r)) return kBadParameterErr;
    AIRealMatrix m = at(60, 600);
    // Each case draws a new barcode instead of replacing the one from the case before.
    g->replaceBCArt = nullptr;
    // Generation with a given code needs a build state, which this helper supplies around the
    // call.
    return quox::test::buildOnGlobalArt(symbologyCode, 0,
                            [&](ArtBuildState& state) { return genWith(&r, first, &m, 0, state); });
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    qr->moduleSize = 2;
    qr->GS1QR_f = c.gs1;
    qr->GS1TextLines_f = c.gs1 ? 1 : 0;
    mqr->moduleSize = 3;
    // The makeup functions are also called with three arguments elsewhere, so lambdas fix the
    // one-argument call; the generating functions are passed by name.
    const ASErr err =
        c.micro ? drawFirst(*mqr, c, [](_Params_MicroQR_* r) { return makeupCode_MicroQR(r); },
                            genBarcodeWith_MicroQR, kMicroQRSymbologyCode)
                : drawFirst(*qr, c, [](_Params_QR_* r) { return makeupCode_QR(r); }, genBarcodeWith_QR,
                            kQRSymbologyCode);
    ASSERT_EQ(err, kNoErr);
    ArtRenderOptions opt;
    opt.dpi = 600;
    // Bytes are compared rather than text, as the GS1 case expects the encoded data without
    // brackets.
    std::vector<std::string> read;
    for (const Decoded& d : readArtSymbols(g->liveBCArt, opt))
      if (d.reader == "zxing") read.push_back(d.bytes);
    EXPECT_EQ(read, std::vector<std::string>{c.readBytes});
    std::vector<std::string> texts;
    collectTexts(g->liveBCArt, &texts);
    EXPECT_EQ(texts, std::vector<std::string>{c.text});
  }
}

}  // namespace
}  // namespace quox::test

namespace quox::test {
namespace {

TEST_F(QRArt, LogoGuideIsAGuidePathAboveTheBarcode) {
  type(*qr, "LOGO");
  qr->errorLevel = 3;
  qr->logoAreaGuide_f = 1;
  qr->moduleSize = 2;
  // Guides are hidden first, so finding them shown later proves that generation switched them on.
  ASSERT_EQ(sAIDocumentView->SetShowGuides(nullptr, false), kNoErr);
  const std::vector<Decoded> read = generateAndRead(*qr);
  EXPECT_EQ(textsOf(read, "zxing"), std::vector<std::string>{"LOGO"});
  std::vector<AIArtHandle> top = children(layerGroup());
  // The guide lies beside the barcode group, not inside it, so rendering the group for the readers
  // leaves it out.
  ASSERT_EQ(top.size(), 2u);
  // Either order is accepted; the guide is whichever of the two is not the barcode.
  AIArtHandle guide = top[0] == g->liveBCArt ? top[1] : top[0];
  AIBoolean isGuide = false, center = false, shown = false;
  ASSERT_EQ(sAIPath->GetPathGuide(guide, &isGuide), kNoErr);
  EXPECT_TRUE(isGuide);
  ASSERT_EQ(sAIPath->GetCenterPointVisible(guide, &center), kNoErr);
  EXPECT_TRUE(center) << "the guide shows its centre point";
  ASSERT_EQ(sAIDocumentView->GetShowGuides(nullptr, &shown), kNoErr);
  EXPECT_TRUE(shown) << "the view is made to show guides";
  AIPathSegment seg[4];
  ASSERT_EQ(sAIPath->GetPathSegments(guide, 0, 4, seg), kNoErr);
  // With d = 26 and the placement at (50, 700), the guide runs from (76, 674) to (82, 668).
  const double C = 29 * 2.0, s = 3 * 2.0, d = (C - s) / 2;  // version 1-H
  expectPoint(seg[0].p, 50 + d, 700 - d);
  expectPoint(seg[2].p, 50 + d + s, 700 - d - s);
}

}  // namespace
}  // namespace quox::test

namespace quox::test {
namespace {

// The data tag of the Shift_JIS modes holds Shift_JIS bytes: the barcode keeps them in
// its tags and through the document file, and is read back as it was generated.
TEST_F(QRArt, KanjiDataOfTheShiftJISModesSurvivesTheTagsAndTheDocumentFile) {
  // Two characters of two bytes each, which differ from their UTF-8 form, so finding them shows
  // that the conversion took place.
  const std::string kanji = "\x8A\xBF\x8E\x9A";  // "漢字" in Shift_JIS
  struct Case {
    short mode;
    std::string data;
  };
  for (const Case& c : {Case{-1, "QR 漢字データ"}, Case{0, "自動 漢字"}, Case{6, "漢字データ"}}) {
    SCOPED_TRACE(c.mode);
    type(*qr, c.data);
    qr->mode = c.mode;
    qr->moduleSize = 2;
    EXPECT_EQ(textsOf(generateAndRead(*qr), "zxing"), std::vector<std::string>{c.data});
    ASSERT_NE(std::string(qr->data).find(kanji), std::string::npos);  // converted for encoding
    const char* tag = nullptr;
    ASSERT_EQ(sAITag->GetTag(g->liveBCArt, "H", kTagString, &tag), kNoErr);
    // The tag must match the record's converted bytes exactly, not the typed UTF-8 text.
    EXPECT_STREQ(tag, qr->data);

    auto back = std::make_unique<_Params_QR_>();
    ASSERT_EQ(getTagParams_QR(g->liveBCArt, back.get(), false), kNoErr);
    expectSameQR(*qr, *back);
    // Reading the tags also restores the typed text from the Shift_JIS bytes.
    EXPECT_STREQ(back->dataUTF8, c.data.c_str());

    AIArtHandle reopened = reopenThroughFile(g->liveBCArt);
    ASSERT_NE(reopened, nullptr);
    auto again = std::make_unique<_Params_QR_>();
    ASSERT_EQ(getTagParams_QR(reopened, again.get(), false), kNoErr);
    expectSameQR(*qr, *again);
    EXPECT_STREQ(again->dataUTF8, c.data.c_str());
    // Each pass opens a document through the file, so it closes one before the next mode.
    host::closeDocument(host::currentDocument());
  }
}

TEST_F(QRArt, MicroQRKanjiDataSurvivesTheDocumentFile) {
  const std::string data = "漢字";
  type(*mqr, data);
  mqr->mode = 6;
  long capacity = 0, used = 0;
  ASSERT_TRUE(makeupCode_MicroQR(mqr.get(), &capacity, &used));
  AIRealMatrix m = at(300, 300);
  ASSERT_EQ(genBarcode_MicroQR(mqr.get(), &m, 0, quox::test::globalArtArea()), kNoErr);
  // The check has replaced the record's data with its Shift_JIS form; the typed UTF-8 text stays
  // in its own field.
  EXPECT_STREQ(mqr->data, "\x8A\xBF\x8E\x9A");
  AIArtHandle reopened = reopenThroughFile(g->liveBCArt);
  ASSERT_NE(reopened, nullptr);
  auto back = std::make_unique<_Params_MicroQR_>();
  ASSERT_EQ(getTagParams_MicroQR(reopened, back.get(), false), kNoErr);
  EXPECT_STREQ(back->data, mqr->data);
  EXPECT_STREQ(back->dataUTF8, data.c_str());
  EXPECT_EQ(back->mode, 6);
  EXPECT_EQ(back->version, mqr->version);
}

}  // namespace
}  // namespace quox::test
