// Colours: conversion between grey, RGB and CMYK, custom colours, swatches, colour books.
#include "host/model/color.h"
#include "tests/host/doc_fixture.h"

namespace quox::test {

struct ConversionCase {
  AIColorSpace src;
  std::vector<float> in;
  AIColorSpace dst;
  std::vector<float> want;
};

TEST(ColorConversion, ConvertsBetweenGreyRGBAndCMYK) {
  using S = AIColorSpace;
  const ConversionCase cases[] = {
      {S::kAIGrayColorSpace, {0}, S::kAIRGBColorSpace, {0, 0, 0}},
      {S::kAIGrayColorSpace, {0.25f}, S::kAICMYKColorSpace, {0, 0, 0, 0.75f}},
      {S::kAIRGBColorSpace, {1, 0, 0}, S::kAICMYKColorSpace, {0, 1, 1, 0}},
      {S::kAIRGBColorSpace, {1, 1, 1}, S::kAIGrayColorSpace, {1}},
      {S::kAICMYKColorSpace, {0, 0, 0, 1}, S::kAIRGBColorSpace, {0, 0, 0}},
      {S::kAICMYKColorSpace, {0, 0, 0, 0.4f}, S::kAIGrayColorSpace, {0.6f}},
      {S::kAICMYKColorSpace, {1, 0, 0, 0}, S::kAIRGBColorSpace, {0, 1, 1}},
  };
  registerDocumentSuites();
  for (const auto& c : cases) {
    float out[4] = {-1, -1, -1, -1};
    ASSERT_EQ(sAIColorConversion->ConvertSampleColor(c.src, c.in.data(), c.dst, out), kNoErr);
    for (size_t i = 0; i < c.want.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(out[i], c.want[i], 1e-5);
    }
  }
}

using Colors = DocTest;

TEST_F(Colors, CustomColoursAreFoundByNameAndRenderAsTheirAlternate) {
  AICustomColor def;
  def.kind = AICustomColorKind::kCustomFourColor;
  def.v[0] = 1;  // cyan
  AICustomColorHandle h = nullptr;
  ASSERT_EQ(sAICustomColor->NewCustomColor(&def, ai::UnicodeString("DIC 1"), &h), kNoErr);
  AICustomColorHandle found = nullptr;
  EXPECT_EQ(sAICustomColor->GetCustomColorByName(ai::UnicodeString("DIC 1"), &found), kNoErr);
  EXPECT_EQ(found, h);
  EXPECT_EQ(sAICustomColor->GetCustomColorByName(ai::UnicodeString("none"), &found), kNameNotFoundErr);
  double rgb[3];
  host::colorToRGB(makeCustom(h, 0), rgb);
  EXPECT_NEAR(rgb[0], 0, 1e-6);
  EXPECT_NEAR(rgb[1], 1, 1e-6);
  host::colorToRGB(makeCustom(h, 1), rgb);  // tint 1: no ink
  EXPECT_NEAR(rgb[0], 1, 1e-6);
}

TEST_F(Colors, ColourBooksAndSwatches) {
  AICustomColor c;
  EXPECT_EQ(sAIColorBook->FindColorByName(ai::UnicodeString("Spot Red"), &c), kNoErr);
  EXPECT_EQ(c.v[1], 1);
  EXPECT_EQ(sAIColorBook->FindColorByName(ai::UnicodeString("No Such Ink"), &c), kNameNotFoundErr);
  AICustomColorHandle h = nullptr;
  sAICustomColor->NewCustomColor(&c, ai::UnicodeString("Spot Red"), &h);
  AIColor sw = makeCustom(h, 0);
  AISwatchRef ref = nullptr;
  ASSERT_EQ(sAISwatchList->InsertNthSwatch(&sw, ai::UnicodeString("Spot Red"), -1, &ref), kNoErr);
  int32_t n = 0;
  sAISwatchList->CountSwatches(&n);
  EXPECT_EQ(n, 1);
  AIColor got;
  sAISwatchList->GetSwatchColor(ref, &got);
  EXPECT_EQ(got, sw);
  AIPatternHandle p = nullptr;
  EXPECT_EQ(sAIPattern->GetPatternByName(ai::UnicodeString("P"), &p), kNameNotFoundErr);
  doc->undoCurrentChanges();
  sAISwatchList->CountSwatches(&n);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(sAICustomColor->GetCustomColorByName(ai::UnicodeString("Spot Red"), &h), kNameNotFoundErr);
}

}  // namespace quox::test
