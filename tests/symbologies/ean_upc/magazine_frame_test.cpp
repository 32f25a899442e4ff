// The periodical code's module operations: check and make-up, full width, layout texts, tags and
// preset round trips, and the symbol with its add-on read back.
#include <gtest/gtest.h>

#include "foundation/preset_block.h"
#include "foundation/bc_colors.h"
#include "symbologies/ean_upc/layout_common.h"
#include "symbologies/ean_upc/magazine_frame.h"
#include "tests/support/art_render.h"
#include "tests/symbologies/ean_upc/family_fixture.h"

namespace quox::ean_upc::test {
namespace {

using MagazineFrame = FamilyTest;

_Params_MAGZ_ factoryMagazine() {
  _Params_MAGZ_ r;
  setFactoryValuesMAGZ(&r);
  return r;
}

TEST_F(MagazineFrame, MakeupAcceptsDigitsOnly) {
  _Params_MAGZ_ r = factoryMagazine();
  char cd[2];
  ASSERT_TRUE(makeupCode_MAGZ(&r, cd));
  EXPECT_STREQ(cd, "2");
  EXPECT_EQ(r.addonKind, 3);
  EXPECT_EQ(pstr(g->composedCodeStr), "491012345074200680");
  EXPECT_EQ(pstr(r.data), "491012345074");  // never written back
  for (const char* bad : {"4910-12345074", "49101234507", "49101234507A"}) {
    SCOPED_TRACE(bad);
    setPField(r.data, 256, bad);
    EXPECT_FALSE(makeupCode_MAGZ(&r, cd));
    EXPECT_STREQ(cd, "?");
    EXPECT_EQ(r.addonKind, 0);
    EXPECT_EQ(pstr(g->composedCodeStr), "");
  }
  r.addonKind = 3;
  EXPECT_NEAR(calcFullWidth_MAGZ(&r), 5 + 3.63 + 31.35 + 2.31 + 15.51, 1e-9);
  r.heightKind = 1;
  EXPECT_NEAR(calcFullWidth_MAGZ(&r), 31.35 + 2.31 + 15.51, 1e-9);
}

TEST_F(MagazineFrame, LayoutMakesTheDigitAndMagazineCodeTexts) {
  _Params_MAGZ_ r = factoryMagazine();
  setCField(r.zasshiCodeSuffixText, sizeof r.zasshiCodeSuffixText, "14");
  char cd[2];
  ASSERT_TRUE(makeupCode_MAGZ(&r, cd));
  PI pi;
  pi.pathCount = 47;
  pi.textCount = textCountMAGZ(r);
  ASSERT_EQ(setupBarcodePathInfo(&pi), kNoErr);
  ASSERT_EQ(setupTextsInfo(&pi), kNoErr);
  const AIRealMatrix identity;
  ASSERT_EQ(formMAGZ(&r, &pi, &identity), kNoErr);
  EXPECT_EQ(pi.pathCount, 47);
  ASSERT_EQ(pi.textCount, 2);
  EXPECT_EQ(std::string(pField(pi.texts[0].text, 256)), "4910123450742\r00680");
  EXPECT_EQ(std::string(pField(pi.texts[1].text, 256)), "雑誌12345-7/14");
  EXPECT_EQ(pi.texts[1].colorIndex, 2);
  EXPECT_NEAR(pi.texts[0].position.h / kMmToPt, 5 + 31.35 + 2.31 + 15.51 + r.textHrzPos, 1e-6);
  EXPECT_NEAR(pi.paths[47 - 1].segments[1].p.v / kMmToPt, -16, 1e-6);  // add-on bars as tall as the others
  releaseTextInfo(&pi);
  releaseBarcodePathInfo(&pi);
}

TEST_F(MagazineFrame, TagsAndPresetsRoundTrip) {
  _Params_MAGZ_ r = factoryMagazine();
  r.textAlign = 0;
  r.textTwoLines_f = 0;
  r.zasshiCodeHrzPos = -3.5;
  r.addonKind = 3;
  setCField(r.zasshiCodeSuffixText, sizeof r.zasshiCodeSuffixText, "14");
  AIArtHandle art = group();
  ASSERT_EQ(setTagParams_MAGZ(art, &r), kNoErr);
  _Params_MAGZ_ back = factoryMagazine();
  ASSERT_EQ(getTagParams_MAGZ(art, &back, false), kNoErr);
  EXPECT_EQ(back.textAlign, 0);
  EXPECT_EQ(back.textTwoLines_f, 0);
  EXPECT_DOUBLE_EQ(back.zasshiCodeHrzPos, -3.5);
  EXPECT_STREQ(back.zasshiCodeSuffixText, "14");
  EXPECT_STREQ(back.zasshiCodePrefixText, "雑誌");
  std::string block(kPresetBlockDataSize, '\0');
  setPresetBlockData_MAGZ(block.data(), &r);
  _Params_MAGZ_ fromBlock = factoryMagazine();
  getPresetBlockData_MAGZ(block.c_str(), &fromBlock, 0);
  EXPECT_EQ(fromBlock.textTwoLines_f, 0);
  EXPECT_STREQ(fromBlock.zasshiCodePrefixText, "雑誌");
  EXPECT_DOUBLE_EQ(fromBlock.zasshiCodeHrzPos, -3.5);
  _Params_MAGZ_ reset = factoryMagazine();
  getPresetBlockData_MAGZ(block.c_str(), &reset, -2);
  EXPECT_EQ(reset.textTwoLines_f, 1);
  EXPECT_DOUBLE_EQ(reset.zasshiCodeHrzPos, -5.0);
}

TEST_F(MagazineFrame, SymbolAndAddonAreReadBesideTheirTexts) {
  for (uint8_t twoLines : {1, 0})
    for (const char* suffix : {"", "14"}) {
      SCOPED_TRACE(std::string("two lines ") + std::to_string(twoLines) + " suffix " + suffix);
      _Params_MAGZ_ r = factoryMagazine();
      publish(5, &r);
      r.textTwoLines_f = twoLines;
      setCField(r.zasshiCodeSuffixText, sizeof r.zasshiCodeSuffixText, suffix);
      ASSERT_EQ(r.zasshiCodeText_f, 1);
      char cd[2];
      ASSERT_TRUE(makeupCode_MAGZ(&r, cd));
      g->replaceBCArt = nullptr;
      ASSERT_EQ(generateBarcode_MAGZ(&r, nullptr), kNoErr);
      AIArtHandle art = g->replaceBCArt;
      ASSERT_NE(art, nullptr);
      EXPECT_EQ(quox::test::countTextArt(art), 2);
      expectBothReadersRead(art, "4910123450742", "00680");
      sAIArt->DisposeArt(art);
    }
}

}  // namespace
}  // namespace quox::ean_upc::test
