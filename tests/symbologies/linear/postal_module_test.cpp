// Japan Post, POSTNET and Code 11 as kinds: make-up into the global strings, full
// sizes, the freely placed text, the mapping, generation and the "Default Setting".
#include <gtest/gtest.h>

#include "foundation/art_tags.h"
#include "foundation/preset_block.h"
#include "symbologies/linear/code11_module.h"
#include "symbologies/linear/postal_module.h"
#include "tests/symbologies/linear/linear_fixture.h"
#include "tests/support/global_art.h"

namespace quox {
namespace {

constexpr double kPostalPt = 72 / 25.4;

class PostalModule : public test::LinearDocTest {};

TEST_F(PostalModule, MakeupPublishesTheCodeAndRefusesWhatItCannotEncode) {
  _Params_POST_ r;
  setFactoryParms_POST(&r);
  char cd[kCDTextSize];
  ASSERT_TRUE(keep(makeupCode_POST(&r, cd)));
  EXPECT_STREQ(cd, "CC8");
  EXPECT_EQ(typed(), "1234567");
  EXPECT_EQ(composed().size(), 21u);
  setPStr(r.data, "123a");
  EXPECT_FALSE(keep(makeupCode_POST(&r, cd)));
  EXPECT_STREQ(cd, "?");
  EXPECT_TRUE(composed().empty());
  EXPECT_EQ(generateBarcode_POST(&r, nullptr, quox::test::shownCode(), quox::test::globalArtArea()), kNoErr);  // nothing ready: nothing drawn
  EXPECT_EQ(g->liveBCArt, nullptr);

  _Params_PostNet_ n;
  setFactoryParms_PostNet(&n);
  setPStr(n.data, "12345-6789");
  ASSERT_TRUE(keep(makeupCode_PostNet(&n, cd)));
  EXPECT_STREQ(cd, "5");
  EXPECT_EQ(typed(), "12345-67895");
  EXPECT_EQ(pStrView(n.data), "12345-6789") << "the record keeps the data as typed";
  setPStr(n.data, "123456");
  EXPECT_FALSE(keep(makeupCode_PostNet(&n, cd)));
}

TEST_F(PostalModule, FullSizesAtFactoryValues) {
  _Params_POST_ r;
  setFactoryParms_POST(&r);
  const PostalSize post = calcFullSize_POST(&r);
  EXPECT_NEAR(post.width, 83.8, 1e-9);
  EXPECT_NEAR(post.height, 7.6, 1e-9);
  _Params_PostNet_ n;
  setFactoryParms_PostNet(&n);
  char cd[kCDTextSize];
  ASSERT_TRUE(keep(makeupCode_PostNet(&n, cd)));
  EXPECT_EQ(pathCount_PostNet(made()), 33);
  EXPECT_NEAR(calcFullSize_PostNet(&n, made()).width, 43.0784, 1e-9);
  EXPECT_NEAR(calcFullSize_PostNet(&n, made()).height, 1.016 + 3.175 + 1.016, 1e-9);
  test::ScopedPI s(pathCount_PostNet(made()), 0);
  ASSERT_EQ(formPostNet(&n, made(), &s.pi, AIRealMatrix{}), kNoErr);
  EXPECT_NEAR(s.pi.paths[0].segments[2].p.h, 43.0784 * kPostalPt, 1e-9);
}

TEST_F(PostalModule, TextAtItsPositionScaledAndPlacedWithTheBars) {
  _Params_POST_ r;
  setFactoryParms_POST(&r);
  r.text_f = 1;
  r.textHrzPos = 30;
  r.textVrtPos = -25;
  r.scale = 2;
  r.widthAdjust = 100;
  r.tracking = 50;
  struct Case {
    int16_t align, justification;
  };
  for (Case c : {Case{0, 0}, Case{1, 2}, Case{2, 1}}) {
    SCOPED_TRACE(c.align);
    r.textAlign = c.align;
    char cd[kCDTextSize];
    ASSERT_TRUE(keep(makeupCode_POST(&r, cd)));
    test::ScopedPI s(kPOSTPathCount, 1);
    AIRealMatrix at;
    at.tx = 100;
    at.ty = 200;
    ASSERT_EQ(formPOST(&r, made(), &s.pi, at), kNoErr);
    ASSERT_EQ(s.pi.textCount, 1);
    const TextInfo& t = s.pi.texts[0];
    EXPECT_EQ(t.justification, c.justification);
    EXPECT_NEAR(t.position.h, 100 + 2 * 30, 1e-9);
    EXPECT_NEAR(t.position.v, 200 - 2 * 25, 1e-9);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(t.text + 1), t.text[0]), "1234567");
    EXPECT_DOUBLE_EQ(t.matrix.a, 2);
    EXPECT_DOUBLE_EQ(t.tracking, 50);
    EXPECT_EQ(s.pi.paths[0].grouping, 1);
    EXPECT_NEAR(s.pi.paths[1].strokeWidth, 2 * 0.6 * kPostalPt + 0.1 * kPostalPt, 1e-9);
    EXPECT_NEAR(s.pi.paths[1].segments[0].p.h, 100 + 2 * 2.3 * kPostalPt, 1e-9);
  }
}

TEST_F(PostalModule, WidthAdjustmentDownToNothingLeavesTheFrame) {
  _Params_POST_ r;
  setFactoryParms_POST(&r);
  r.widthAdjust = -600;
  char cd[kCDTextSize];
  ASSERT_TRUE(keep(makeupCode_POST(&r, cd)));
  test::ScopedPI s(kPOSTPathCount, 0);
  ASSERT_EQ(formPOST(&r, made(), &s.pi, AIRealMatrix{}), kNoErr);
  EXPECT_EQ(s.pi.paths[0].strokeWidth, 0);
  EXPECT_NEAR(s.pi.paths[0].segments[2].p.h, 83.8 * kPostalPt, 1e-9);
  for (int64_t i = 1; i < kPOSTPathCount; ++i) EXPECT_NEAR(s.pi.paths[i].strokeWidth, 0, 1e-9);
}

TEST_F(PostalModule, GenerationDrawsSixtyEightPathsAndTheText) {
  static _Params_POST_ r;
  setFactoryParms_POST(&r);
  r.text_f = 1;
  publish(18, &r);
  char cd[kCDTextSize];
  ASSERT_TRUE(keep(makeupCode_POST(&r, cd)));
  ASSERT_EQ(generateBarcode_POST(&r, nullptr, quox::test::shownCode(), quox::test::globalArtArea()), kNoErr);
  ASSERT_NE(g->liveBCArt, nullptr);
  EXPECT_EQ(g->currentSymbologyCode, 15);
  int16_t code = -1;
  ASSERT_EQ(getBarcodeKind(g->liveBCArt, &code), kNoErr);
  EXPECT_EQ(code, 15);
  // The data fails its second check: -1 and nothing ready.
  setPStr(r.data, "12 34");
  EXPECT_EQ(generateBarcode_POST(&r, nullptr, quox::test::shownCode(), quox::test::globalArtArea()), kInvalidDataErr);
  EXPECT_TRUE(publishedComposedCode().composed.empty());
}

TEST_F(PostalModule, DefaultSettingResetsWhatEachKindResets) {
  _Params_POST_ r;
  setFactoryParms_POST(&r);
  r.textAlign = 2;
  setPStr(r.data, "9876543");
  std::vector<char> block(kPresetBlockDataSize, 0);
  r.frameOpacity = 0.5;
  setPresetBlockData_POST(block.data(), &r);
  _Params_POST_ back;
  setFactoryParms_POST(&back);
  getPresetBlockData_POST(block.data(), &back, -2);
  EXPECT_EQ(pStrView(back.data), "1234567");
  EXPECT_EQ(back.frameOpacity, 0);
  EXPECT_EQ(back.textAlign, 2) << "Japan Post resets only the font";

  _Params_PostNet_ n;
  setFactoryParms_PostNet(&n);
  n.textAlign = 2;
  n.textHrzPos = 9;
  setPStr(n.data, "55555");
  setPresetBlockData_PostNet(block.data(), &n);
  _Params_PostNet_ nback;
  setFactoryParms_PostNet(&nback);
  getPresetBlockData_PostNet(block.data(), &nback, -2);
  EXPECT_EQ(pStrView(nback.data), "55555");
  EXPECT_EQ(nback.textAlign, 0);
  EXPECT_EQ(nback.textHrzPos, 0);
  // A block without the font's key: the factory text.
  getPresetBlockData_PostNet("$\tx\rS\t12\r", &nback, 0);
  EXPECT_EQ(nback.textHrzPos, 0);
}

TEST_F(PostalModule, Code11WidthCountsBothWideWidthsAndTheGaps) {
  _Params_CODE11_ r;
  setFactoryParms_CODE11(&r);
  setPStr(r.data, "19");
  r.CDOption = 0;
  char cd[kCDTextSize];
  ASSERT_TRUE(keep(makeupCode_CODE11(&r, cd)));
  EXPECT_STREQ(cd, "");
  const double n = 0.254;
  // Start and stop: 3 narrow + 2 wide (2.24); "1": 3 narrow + 2 wide; "9": 4 narrow + 1 wide (3.5).
  const double symbol = 2 * (3 * n + 2 * 2.24 * n) + (3 * n + 2 * 2.24 * n) + (4 * n + 3.5 * n) + 3 * 0.254;
  EXPECT_NEAR(calcFullWidth_CODE11(&r, made()), symbol + 2 * 2.54, 1e-9);
  r.heightKind = 2;
  EXPECT_NEAR(calcFullWidth_CODE11(&r, made()), symbol, 1e-9);
  // One centred text, also for textAlign 0.
  test::ScopedPI s(pathCount_CODE11(&r, made()), 2);
  ASSERT_EQ(formCODE11(&r, made(), &s.pi, AIRealMatrix{}), kNoErr);
  ASSERT_EQ(s.pi.textCount, 1);
  EXPECT_EQ(s.pi.texts[0].justification, 2);
  EXPECT_NEAR(s.pi.texts[0].position.h, (2.54 + symbol / 2) * kPostalPt, 1e-9);
}

}  // namespace
}  // namespace quox
