// GS1 DataBar generated into a document through the art builder, rendered and read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "foundation/art_builder.h"
#include "foundation/art_tags.h"
#include "foundation/symbology_table.h"
#include "host/io/render.h"
#include "host/model/document.h"
#include "tests/host/doc_fixture.h"
#include "tests/support/art_render.h"
#include "tests/symbologies/databar/databar_fixture.h"
#include "tests/symbologies/databar/databar_test_util.h"
#include "tests/support/global_art.h"

namespace quox {
namespace {

std::string plainData(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != '(' && c != ')' && c != '\x1d') out += c;
  return out;
}

enum class GenerateReaders { Both, ZXing, Zbar };

// The art at 300 dpi with 10 points of white round it, the image's left edge 10 points left of
// `symbolLeft` whatever the texts' extent: the bars then keep the same pixel phase with any text.
test::GrayImage renderFromSymbolEdge(AIArtHandle art, double symbolLeft) {
  AIRealRect bounds{};
  if (sAIArt->GetArtBounds(art, &bounds)) return {};
  host::RenderOptions opt;
  opt.art = art;
  opt.dpi = 300;
  opt.area = AIRealRect{symbolLeft - 10, bounds.top + 10, std::max(bounds.right, symbolLeft) + 10, bounds.bottom - 10};
  host::RenderedImage img;
  std::string message;
  if (host::renderToImage(*art->doc, opt, img, &message)) return {};
  test::GrayImage grey(img.width, img.height);
  for (size_t i = 0; i < img.argb.size(); ++i) grey.pixels[i] = uint8_t(img.argb[i] & 0xFF);  // black and white only
  return grey;
}

struct GenCase {
  RSSKind kind;
  int16_t version;
  int16_t perRow;
  const char* data;
  GenerateReaders readers;
  int16_t textAlign;  // where the human-readable line stands (0 to 5: above or below)
};

class DataBarGeneration : public test::DocTest, public ::testing::WithParamInterface<GenCase> {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    globals = std::make_unique<test::DataBarGlobals>();
  }
  void TearDown() override {
    globals.reset();
    DocTest::TearDown();
  }
  std::unique_ptr<test::DataBarGlobals> globals;
};

// zxing-cpp 1.4 reads no Expanded symbol of 14 or more characters in one row;
// zbar reads no Expanded Stacked symbol with narrow rows. The quiet zones are 0, so
// that bars fall on whole pixels: zxing-cpp 1.4 loses DataBar finders whose edges
// are antialiased. The human-readable line is drawn above or below the symbol.
TEST_P(DataBarGeneration, GeneratedArtReadsBackAsTheData) {
  const GenCase& c = GetParam();
  _Params_RSS_ r = test::factoryRecord(c.kind, c.version, c.perRow);
  test::setPStr(r.data, c.data);
  ASSERT_EQ(r.text_f, 1);
  r.textAlign = c.textAlign;
  r.leftMargin = r.rightMargin = r.topMargin = r.bottomMargin = 0;
  const SymbologyKind* kind = symbologyByPanelKind(20 + int(c.kind));
  g->paramsSlots[kind->panelKind] = &r;  // the record the new barcode is tagged from
  const MadeCode made = kind->ops.makeupCode(&r);
  ASSERT_TRUE(made);
  const std::string typed = made.code.typed;
  AIRealMatrix m;
  m.tx = 100, m.ty = 700;
  ASSERT_EQ(quox::test::genBarcodeOnGlobalArt(*kind, kind->symbologyCode, &r, made, m, 0).err, kNoErr);
  ASSERT_NE(g->liveBCArt, nullptr);
  EXPECT_EQ(test::countTextArt(g->liveBCArt), 1);
  int16_t code = -1;
  ASSERT_EQ(getBarcodeKind(g->liveBCArt, &code), kNoErr);
  EXPECT_EQ(code, kind->symbologyCode);

  const test::GrayImage img = renderFromSymbolEdge(g->liveBCArt, m.tx);
  ASSERT_GT(img.width, 0);
  const bool stacked = (c.kind == RSSKind::Type1 && c.version >= 2) || (c.kind == RSSKind::Expanded && c.version == 1);
  const auto reads = stacked ? test::readStacked(img) : test::readSymbols(img);
  int matches = 0;
  for (const auto& d : reads) {
    const bool expected = c.readers == GenerateReaders::Both || (c.readers == GenerateReaders::ZXing) == (d.reader == "zxing");
    if (!expected) continue;
    // zxing-cpp gives type 1 as the bare GTIN, without its AI
    const bool same = plainData(d.text) == plainData(typed) || "01" + plainData(d.text) == plainData(typed);
    EXPECT_TRUE(same) << d.reader << ": " << d.text;
    matches += same;
  }
  std::string who;
  for (const auto& d : reads) who += d.reader + ":" + d.text + " ";
  EXPECT_EQ(matches, c.readers == GenerateReaders::Both ? 2 : 1) << who;

  // The tags on the group give the record back.
  _Params_RSS_ back = test::factoryRecord(c.kind, 0);
  ASSERT_EQ(kind->ops.getTagParams(g->liveBCArt, &back, false), kNoErr);
  EXPECT_EQ(test::pstr(back.data), test::pstr(r.data));
  EXPECT_EQ(back.version, r.version);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DataBarGeneration,
    ::testing::Values(GenCase{RSSKind::Type1, 0, 0, "(01)0490123456789", GenerateReaders::Both, 4},
                      GenCase{RSSKind::Type1, 1, 0, "(01)0490123456789", GenerateReaders::Both, 1},
                      GenCase{RSSKind::Type1, 2, 0, "(01)0490123456789", GenerateReaders::Both, 3},
                      GenCase{RSSKind::Type1, 3, 0, "(01)0490123456789", GenerateReaders::Both, 5},
                      GenCase{RSSKind::Expanded, 0, 4, "(01)04901234567894(10)AB12", GenerateReaders::Zbar, 4},
                      GenCase{RSSKind::Expanded, 1, 4, "(01)04901234567894(3103)001750(11)070401",
                              GenerateReaders::ZXing, 0}));

// With a composite component the linear symbol still reads (the readers ignore
// the component, whose rows are checked against the stages in the layout tests).
TEST_F(DataBarGeneration, CompositeVariantKeepsItsLinearSymbolReadable) {
  _Params_RSS_ r = test::factoryRecord(RSSKind::Type1, 5);
  g->paramsSlots[20] = &r;
  ASSERT_TRUE(r.text_f && r._2D_text_f);
  ASSERT_TRUE(makeupCode_RSS14(&r, nullptr));
  AIRealMatrix m;
  m.tx = 100, m.ty = 700;
  ASSERT_EQ(genBarcode_RSS14(&r, &m, 0, quox::test::globalArtArea()), kNoErr);
  EXPECT_EQ(test::countTextArt(g->liveBCArt), r.concatText_f ? 1 : 2);  // the linear and the composite text
  const auto reads = test::readSymbols(test::renderArt(g->liveBCArt, {300, 10}));
  bool found = false;
  for (const auto& d : reads) found |= plainData(d.text).find("0104901234567894") != std::string::npos;
  EXPECT_TRUE(found) << ::testing::PrintToString(test::textsOf(reads));
}

TEST_F(DataBarGeneration, LiveRegenerationNeedsReadyData) {
  _Params_RSS_ r = test::factoryRecord(RSSKind::Limited, 0);
  g->composedCodeStr[0] = 0;
  EXPECT_EQ(generateBarcode_RSSLim(&r, nullptr, quox::test::shownCode(), quox::test::globalArtArea()), kNoErr);  // nothing ready: nothing done
  EXPECT_EQ(g->liveBCArt, nullptr);
  ASSERT_TRUE(makeupCode_RSSLim(&r, nullptr));
  publishComposedCode(ComposedCode{"", "", "?"});  // ready, as the page publishes it
  test::setPStr(r.data, "(01)2490123456789");  // no longer valid
  EXPECT_EQ(generateBarcode_RSSLim(&r, nullptr, quox::test::shownCode(), quox::test::globalArtArea()), -1);
}

}  // namespace
}  // namespace quox
