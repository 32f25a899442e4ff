// Barcode colours: defaults per colour model, colour keys in tags and preset blocks,
// named colours found again, conversions and the panel labels.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/art_tags.h"
#include "foundation/bc_colors.h"
#include "foundation/global_fields.h"
#include "foundation/preset_block.h"
#include "tests/host/doc_fixture.h"

namespace quox {
namespace {

class BarcodeColors : public test::DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    foundationGlobals().colorNotFoundName.clear();
  }
  void useModel(int16_t model) {
    host::closeAllDocuments();
    doc = host::newDocument("model", model, 600, 800);
  }
  std::string label(const _AIColor_zlm_& c) {
    char text[256];
    getColorInfoForDisplay(c, text, sizeof text);
    return text;
  }
  static _AIColor_zlm_ named(AIColorTag kind, const char* name, double tint = 0) {
    _AIColor_zlm_ c;
    c.color.kind = kind;
    c.color.c.c.tint = kind == kCustomColor ? tint : 0;
    std::snprintf(c.name, sizeof c.name, "%s", name);
    return c;
  }
};

TEST_F(BarcodeColors, DefaultsAreBlackInTheDocumentsModel) {
  const struct {
    int16_t model;
    AIColor black;
  } cases[] = {{kDocGrayColor, makeGray(1)}, {kDocRGBColor, makeRGB(0, 0, 0)}, {kDocCMYKColor, makeCMYK(0, 0, 0, 1)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    useModel(c.model);
    _BARCODE_COLOR_ set[4];
    set[2].colorSW = 1;
    set[2].grayScale = 0.3;
    initBCColor(set);
    for (const auto& s : set) {
      EXPECT_TRUE(s.color.color == c.black);
      EXPECT_EQ(s.colorSW, 0);
      EXPECT_EQ(s.grayScale, 1.0);
    }
  }
}

TEST_F(BarcodeColors, OneColourWritesSlotZeroOnlyAndReadsBackFourEqualSlots) {
  _BARCODE_COMMON_DATA_ head;
  initBCColor(head.colors);
  head.sameColor_f = 1;
  head.colors[0].color.color = makeCMYK(0.1, 0.2, 0.3, 0.4);
  head.colors[0].colorSW = 1;
  head.colors[0].grayScale = 0.5;
  head.colors[1].colorSW = 1;  // not written with one colour
  AIArtHandle a = group();
  ASSERT_EQ(setTagBCColorParams(a, &head), kNoErr);
  AIBoolean has = true;
  sAITag->HasTag(a, "B1", &has);
  EXPECT_FALSE(has);
  sAITag->HasTag(a, "E0", &has);
  EXPECT_FALSE(has);  // process colours have no name key
  _BARCODE_COMMON_DATA_ back;
  back.sameColor_f = 0;
  ASSERT_EQ(getTagBCColorParams(a, &back), kNoErr);
  EXPECT_EQ(back.sameColor_f, 1);
  for (const auto& s : back.colors) {
    EXPECT_TRUE(s.color.color == head.colors[0].color.color);
    EXPECT_EQ(s.colorSW, 1);
    EXPECT_EQ(s.grayScale, 0.5);
  }
}

TEST_F(BarcodeColors, WithoutTheOneColourKeyTheModelDefaultsAreRead) {
  useModel(kDocRGBColor);
  AIArtHandle a = group();
  setTagBool(a, "B0", true);
  setTagAIColor(a, "D0", makeGray(0.2));
  _BARCODE_COMMON_DATA_ head;
  head.sameColor_f = 0;
  head.colors[0].colorSW = 1;
  ASSERT_EQ(getTagBCColorParams(a, &head), kNoErr);
  EXPECT_EQ(head.sameColor_f, 1);
  for (const auto& s : head.colors) {
    EXPECT_TRUE(s.color.color == makeRGB(0, 0, 0));
    EXPECT_EQ(s.colorSW, 0);
  }
}

TEST_F(BarcodeColors, FourSlotsKeepTheirNamesAndAMissingColourClearsItsSwitch) {
  _BARCODE_COMMON_DATA_ head;
  initBCColor(head.colors);
  head.sameColor_f = 0;
  head.colors[1] = {named(kCustomColor, "Spot Red", 0.4), 1.0, 1};
  head.colors[2] = {named(kPattern, "Dots"), 0.7, 1};
  AIArtHandle a = group();
  ASSERT_EQ(setTagBCColorParams(a, &head), kNoErr);
  const char* t = nullptr;
  sAITag->GetTag(a, "D1", kTagString, &t);
  EXPECT_STREQ(t, "3,0.400000");
  sAITag->GetTag(a, "E1", kTagString, &t);
  EXPECT_STREQ(t, "Spot Red");
  sAITag->DeleteTag(a, "D3");
  sAITag->DeleteTag(a, "C3");
  setTagBool(a, "B3", true);
  _BARCODE_COMMON_DATA_ back;
  getTagBCColorParams(a, &back);
  EXPECT_EQ(back.sameColor_f, 0);
  EXPECT_EQ(back.colors[1].color.color.kind, kCustomColor);
  EXPECT_DOUBLE_EQ(back.colors[1].color.color.c.c.tint, 0.4);
  EXPECT_STREQ(back.colors[1].color.name, "Spot Red");
  EXPECT_STREQ(back.colors[2].color.name, "Dots");
  EXPECT_EQ(back.colors[2].grayScale, 0.7);
  EXPECT_EQ(back.colors[3].colorSW, 0);
  EXPECT_EQ(back.colors[3].grayScale, 1.0);
}

TEST_F(BarcodeColors, PresetBlocksUseTheSameKeysAndResetTakesTheDefaults) {
  _BARCODE_COMMON_DATA_ head;
  initBCColor(head.colors);
  head.sameColor_f = 0;
  head.colors[3] = {named(kGradient, "Fade"), 0.25, 1};
  std::vector<char> block(kPresetBlockDataSize, 0);
  setHeader_toBlockData(block.data(), "Last Setting");
  setPresetBlockDataBCColor(block.data(), &head);
  const std::string text = block.data();
  EXPECT_NE(text.find("A0\t0\r"), std::string::npos);
  EXPECT_NE(text.find("D3\t4\r"), std::string::npos);
  EXPECT_NE(text.find("E3\tFade\r"), std::string::npos);
  _BARCODE_COMMON_DATA_ back;
  getPresetBlockDataBCColor(block.data(), &back, false);
  EXPECT_EQ(back.sameColor_f, 0);
  EXPECT_EQ(back.colors[3].color.color.kind, kGradient);
  EXPECT_STREQ(back.colors[3].color.name, "Fade");
  EXPECT_EQ(back.colors[3].grayScale, 0.25);
  getPresetBlockDataBCColor(block.data(), &back, true);
  EXPECT_EQ(back.sameColor_f, 1);
  EXPECT_TRUE(back.colors[3].color.color == makeCMYK(0, 0, 0, 1));
}

TEST_F(BarcodeColors, NamedColoursAreFoundInTheDocumentThenInTheColourBooks) {
  AICustomColor def;
  def.kind = AICustomColorKind::kCustomFourColor;
  def.v[1] = 1;
  AICustomColorHandle mine = nullptr;
  ASSERT_EQ(sAICustomColor->NewCustomColor(&def, ai::UnicodeString("Mine"), &mine), kNoErr);
  _AIColor_zlm_ c = named(kCustomColor, "Mine", 0.2);
  EXPECT_EQ(attachAIColorHandleByName(c), 1);
  EXPECT_EQ(c.color.c.c.color, mine);
  EXPECT_DOUBLE_EQ(c.color.c.c.tint, 0.2);

  int32_t swatches = 0;
  sAISwatchList->CountSwatches(&swatches);
  _AIColor_zlm_ book = named(kCustomColor, "Spot Red", 0.5);
  EXPECT_EQ(attachAIColorHandleByName(book), 1);
  EXPECT_EQ(book.color.kind, kCustomColor);
  EXPECT_NE(book.color.c.c.color, nullptr);
  EXPECT_EQ(book.color.c.c.tint, 0);
  int32_t after = 0;
  sAISwatchList->CountSwatches(&after);
  EXPECT_EQ(after, swatches + 1);
  EXPECT_TRUE(foundationGlobals().colorNotFoundName.empty());
}

TEST_F(BarcodeColors, AColourFoundNowhereBecomesBlackAndItsLabelSaysSo) {
  _AIColor_zlm_ c = named(kPattern, "Y");
  EXPECT_EQ(attachAIColorHandleByName(c), 0);
  EXPECT_TRUE(c.color == makeGray(1));
  EXPECT_STREQ(c.name, "Y");
  EXPECT_EQ(foundationGlobals().colorNotFoundName, "Y");
  EXPECT_EQ(label(c), "K: 100% （指定色 \"Y\" は見つかりません）");
  // A spot colour's label clears the note.
  EXPECT_EQ(label(named(kCustomColor, "S", 0.25)), "\"S\", T: 75%");
  EXPECT_TRUE(foundationGlobals().colorNotFoundName.empty());
}

TEST_F(BarcodeColors, LabelsPerKind) {
  const struct {
    _AIColor_zlm_ color;
    const char* text;
  } cases[] = {
      {{makeGray(0.29), ""}, "K: 28%"},
      {{makeCMYK(0.125, 0.5, 0.005, 1), ""}, "C: 13%, M: 50%, Y: 1%, K: 100%"},
      {{makeRGB(1, 0.5, 0), ""}, "R: 255, G: 128, B: 0"},
      {named(kPattern, "Dots"), "パターン \"Dots\""},
      {named(kGradient, "Fade"), "グラデーション \"Fade\""},
      {{makeGray(0), ""}, "K: 0%"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(label(c.color), c.text);
  }
  _AIColor_zlm_ odd;
  odd.color.kind = kNoneColor;
  EXPECT_EQ(label(odd), "?");
}

TEST_F(BarcodeColors, ALabelOfALongNameIsCutAtAWholeCharacterWithinItsBuffer) {
  std::string longName;
  for (int i = 0; i < 85; ++i) longName += "色";  // 255 bytes
  _AIColor_zlm_ c = named(kPattern, longName.c_str());
  char text[64];
  std::memset(text, 'x', sizeof text);
  getColorInfoForDisplay(c, text, sizeof text);
  const std::string out = text;
  EXPECT_LT(out.size(), sizeof text);
  EXPECT_EQ(out.rfind("パターン \"", 0), 0u);
  EXPECT_EQ((out.size() - std::strlen("パターン \"")) % 3, 0u);  // whole characters only
}

TEST_F(BarcodeColors, ConversionKeepsGreyAsInkCoverage) {
  AIColor cmyk = makeCMYK(0, 0, 0, 0);
  ASSERT_EQ(convertAIColor(makeGray(1), &cmyk), kNoErr);
  EXPECT_EQ(cmyk.kind, kFourColor);
  EXPECT_NEAR(cmyk.c.f.black, 1, 1e-6);
  AIColor grey = makeGray(0);
  ASSERT_EQ(convertAIColor(makeRGB(1, 1, 1), &grey), kNoErr);
  EXPECT_NEAR(grey.c.g.gray, 0, 1e-6);
  AIColor pattern;
  pattern.kind = kPattern;
  AIColor before = pattern;
  EXPECT_EQ(convertAIColor(makeGray(1), &pattern), kNoErr);
  EXPECT_TRUE(pattern == before);
}

TEST_F(BarcodeColors, SpotColoursBecomeTheirProcessDefinition) {
  AICustomColor def;
  def.kind = AICustomColorKind::kCustomThreeColor;
  def.v[0] = 0.2, def.v[1] = 0.4, def.v[2] = 0.6;
  AICustomColorHandle h = nullptr;
  sAICustomColor->NewCustomColor(&def, ai::UnicodeString("RGBSpot"), &h);
  AIColor c = makeCustom(h, 0.5);
  ASSERT_EQ(convertAICustommColor2AIColor(c), kNoErr);
  EXPECT_TRUE(c == makeRGB(0.2, 0.4, 0.6));  // the tint is not applied
}

TEST_F(BarcodeColors, ActivationConvertsProcessColoursIntoTheDocumentsModel) {
  useModel(kDocRGBColor);
  _AIColor_zlm_ c;
  c.color = makeCMYK(0, 0, 0, 1);
  ASSERT_EQ(activateAIColor_zlm(c), kNoErr);
  EXPECT_EQ(c.color.kind, kThreeColor);
  _AIColor_zlm_ p = named(kGradient, "Fade");
  ASSERT_EQ(activateAIColor_zlm(p), kNoErr);
  EXPECT_TRUE(p.color == makeGray(1));
  EXPECT_STREQ(p.name, "");
}

}  // namespace
}  // namespace quox
