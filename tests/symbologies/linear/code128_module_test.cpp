// Code 128 and GS1-128 as a kind: make-up into the global strings, layout
// geometry, tags and presets round trips, and barcodes drawn into a document and
// read back by zxing-cpp and zbar.
#include <gtest/gtest.h>

#include <cstring>

#include "foundation/art_tags.h"
#include "foundation/preset_block.h"
#include "foundation/preset_store.h"
#include "symbologies/linear/code128_module.h"
#include "tests/symbologies/linear/linear_fixture.h"
#include "tests/support/global_art.h"

namespace quox {
namespace {

using test::LinearDocTest;

class Code128Module : public LinearDocTest {
 protected:
  _Params_CODE128_ record(bool gs1, const char* data = nullptr) {
    _Params_CODE128_ r;
    r.gs1_f = gs1;
    setFactoryParms_CODE128(&r);
    if (data) setPStr(r.data, data);
    return r;
  }
  // With its human-readable text, which must not keep a reader from the bars.
  ASErr generate(_Params_CODE128_& r) {
    r.text_f = 1;
    publish(r.gs1_f ? 9 : 8, &r);
    char cd[kCDTextSize] = {};
    if (!keep(makeupCode_CODE128(&r, cd))) return kInvalidDataErr;
    return generateBarcode_CODE128(&r, nullptr, quox::test::shownCode(), quox::test::globalArtArea());
  }
};

TEST_F(Code128Module, MakeupPublishesTextValuesAndCheckValue) {
  _Params_CODE128_ r = record(false, "ABC123456");
  char cd[kCDTextSize] = {};
  ASSERT_TRUE(keep(makeupCode_CODE128(&r, cd)));
  EXPECT_STREQ(cd, " 23");
  EXPECT_EQ(typed(), "ABC123456");
  const std::string values = composed();
  ASSERT_EQ(values.size(), 9u);  // START B, A, B, C, CODE C, 12, 34, 56, check
  EXPECT_EQ(static_cast<unsigned char>(values[0]), 104);
  EXPECT_EQ(static_cast<unsigned char>(values.back()), 23);
}

TEST_F(Code128Module, InvalidDataEmptiesTheComposedCode) {
  _Params_CODE128_ r = record(false, "abc");
  r.codeSet = 1;  // set A first: lower case cannot start
  char cd[kCDTextSize] = {};
  EXPECT_FALSE(keep(makeupCode_CODE128(&r, cd)));
  EXPECT_STREQ(cd, "??");
  EXPECT_TRUE(composed().empty());
  EXPECT_EQ(generateBarcode_CODE128(&r, nullptr, quox::test::shownCode(), quox::test::globalArtArea()), kNoErr);  // nothing ready: nothing drawn
  EXPECT_EQ(g->liveBCArt, nullptr);
}

TEST_F(Code128Module, GS1MakeupRewritesTheDataWithItsGTINCheckDigit) {
  _Params_CODE128_ r = record(true, "(01)0490123456789(17)060721");
  char cd[kCDTextSize] = {};
  ASSERT_TRUE(keep(makeupCode_CODE128(&r, cd)));
  EXPECT_EQ(pStrView(r.data), "(01)04901234567894(17)060721");
  EXPECT_EQ(typed(), "(01)04901234567894(17)060721");
}

TEST_F(Code128Module, FullWidthCountsSymbolsStopAndQuietZones) {
  _Params_CODE128_ r = record(false);
  char cd[kCDTextSize] = {};
  ASSERT_TRUE(keep(makeupCode_CODE128(&r, cd)));
  ASSERT_EQ(composed().size(), 10u);  // START C, 8 pairs, check
  EXPECT_NEAR(calcFullWidth_CODE128(&r, made()), (11 * 10 + 13) * 0.254 + 2 * 2.54, 1e-9);
  r.heightKind = 2;
  EXPECT_NEAR(calcFullWidth_CODE128(&r, made()), (11 * 10 + 13) * 0.254, 1e-9);
  r.heightKind = 0;
  r.bearerBarStyle = 0;
  r.bearerBarWidth = 1;
  EXPECT_NEAR(calcFullWidth_CODE128(&r, made()), (11 * 10 + 13) * 0.254 + 2 * 2.54 + 2, 1e-9);
}

TEST_F(Code128Module, LayoutPlacesFrameBarsAndCentredText) {
  _Params_CODE128_ r = record(false);
  char cd[kCDTextSize] = {};
  ASSERT_TRUE(keep(makeupCode_CODE128(&r, cd)));
  const int64_t paths = pathCount_CODE128(&r, made());
  EXPECT_EQ(paths, 3 * 10 + 5);
  test::ScopedPI s(paths, static_cast<int64_t>(typed().size()));
  ASSERT_EQ(formCODE128(&r, made(), &s.pi, AIRealMatrix{}), kNoErr);
  SCOPED_TRACE(test::describePaths(s.pi));
  const double pt = 72 / 25.4;
  const PathInfo& frame = s.pi.paths[0];
  EXPECT_NEAR(frame.segments[2].p.h, ((11 * 10 + 13) * 0.254 + 2 * 2.54) * pt, 1e-9);
  EXPECT_NEAR(frame.segments[2].p.v, -(0.254 + 10.16 + 2.004) * pt, 1e-9);
  EXPECT_EQ(s.pi.lastFullPath, 1);
  // START C is 2 1 1 2 3 2 modules: its first bar is two modules wide.
  const PathInfo& bar = s.pi.paths[1];
  EXPECT_NEAR(bar.strokeWidth, 2 * 0.254 * pt, 1e-9);
  EXPECT_NEAR(bar.segments[0].p.h, (2.54 + 0.254) * pt, 1e-9);
  EXPECT_NEAR(bar.segments[0].p.v, -0.254 * pt, 1e-9);
  EXPECT_NEAR(bar.segments[1].p.v, -(0.254 + 10.16) * pt, 1e-9);
  ASSERT_EQ(s.pi.textCount, 1);
  EXPECT_EQ(s.pi.texts[0].justification, 2);
  EXPECT_NEAR(s.pi.texts[0].position.h, (2.54 + (11 * 10 + 13) * 0.254 / 2) * pt, 1e-9);
  EXPECT_NEAR(s.pi.texts[0].position.v, -(0.254 + 10.16 + 1.75) * pt, 1e-9);
}

TEST_F(Code128Module, PaymentTextBreaksAfterItsThirtiethDigit) {
  _Params_CODE128_ r = record(true);
  r.feeProxy_f = 1;
  getPresetBlockData_CODE128("$\tDefault Setting\r", &r, -2);  // the payment sample and sizes
  char cd[kCDTextSize] = {};
  ASSERT_TRUE(keep(makeupCode_CODE128(&r, cd)));
  test::ScopedPI s(pathCount_CODE128(&r, made()), static_cast<int64_t>(typed().size()));
  ASSERT_EQ(formCODE128(&r, made(), &s.pi, AIRealMatrix{}), kNoErr);
  ASSERT_EQ(s.pi.textCount, 1);
  const std::string text(reinterpret_cast<const char*>(s.pi.texts[0].text + 1), s.pi.texts[0].text[0]);
  const size_t cr = text.find('\r');
  ASSERT_NE(cr, std::string::npos);
  int digits = 0;
  for (size_t i = 0; i < cr; ++i) digits += text[i] >= '0' && text[i] <= '9';
  EXPECT_EQ(digits, 30);
  EXPECT_EQ(s.pi.texts[0].justification, 0);
  EXPECT_DOUBLE_EQ(s.pi.texts[0].leading, 8 * 1.2);
}

TEST_F(Code128Module, TagsRoundTripIntoAnEqualRecord) {
  _Params_CODE128_ r = record(true);
  r.codeSet = 0;
  r.bearerBarStyle = 1;
  r.bearerBarWidth = 0.5;
  r.textLeadingRatio = 1.5;
  std::strcpy(r.exceptChars, "-");
  ASSERT_EQ(generate(r), kNoErr);
  AIArtHandle art = g->liveBCArt;
  EXPECT_TRUE(isEAN128Complete(art));
  _Params_CODE128_ back = record(false, "x");
  ASSERT_EQ(getTagParams_CODE128(art, &back, false), kNoErr);
  EXPECT_EQ(pStrView(back.data), pStrView(r.data));
  EXPECT_STREQ(back.exceptChars, "-");
  EXPECT_EQ(back.gs1_f, 1);
  EXPECT_EQ(back.bearerBarStyle, 1);
  EXPECT_DOUBLE_EQ(back.bearerBarWidth, 0.5);
  EXPECT_DOUBLE_EQ(back.textLeadingRatio, 1.5);
  EXPECT_DOUBLE_EQ(back.minModWidth, r.minModWidth);
  EXPECT_EQ(back.font.fontFormat, r.font.fontFormat);
}

TEST_F(Code128Module, ManualGS1DataOpeningWithCodeCFnc1ReadsBackAsCode128) {
  _Params_CODE128_ r = record(true, "<CODE C><FNC 1>0104912345678904");
  r.codeSet = 4;
  r.gs1_f = 0;  // drawn as manual Code 128, then tagged as GS1 below
  ASSERT_EQ(generate(r), kNoErr);
  AIArtHandle art = g->liveBCArt;
  setTagBool(art, "a", true);
  EXPECT_FALSE(isEAN128Complete(art));
  _Params_CODE128_ back = record(true);
  ASSERT_EQ(getTagParams_CODE128(art, &back, false), kNoErr);
  EXPECT_EQ(back.gs1_f, 0);
  EXPECT_EQ(back.codeSet, 4);
}

TEST_F(Code128Module, MissingDataTagReadsTheRestAndReportsIt) {
  _Params_CODE128_ r = record(false);
  ASSERT_EQ(generate(r), kNoErr);
  AIArtHandle art = g->liveBCArt;
  sAITag->DeleteTag(art, "W");
  _Params_CODE128_ back = record(false);
  back.leftMargin = 9;
  EXPECT_EQ(getTagParams_CODE128(art, &back, false), kDataTagMissingErr);
  EXPECT_DOUBLE_EQ(back.leftMargin, 2.54);
}

TEST_F(Code128Module, PresetBlockRoundTripsAndLegacyModeKey) {
  _Params_CODE128_ r = record(false, "<CODE A><HT>AB");
  r.codeSet = 4;
  r.scale = 1.25;
  std::strcpy(r.head.presetName, "mine");
  std::vector<char> block(kPresetBlockDataSize, 0);
  setPresetBlockData_CODE128(block.data(), &r);
  _Params_CODE128_ back = record(false, "x");
  getPresetBlockData_CODE128(block.data(), &back, 0);
  EXPECT_EQ(pStrView(back.data), "<CODE A><HT>AB");
  EXPECT_EQ(back.codeSet, 4);
  EXPECT_DOUBLE_EQ(back.scale, 1.25);
  // Without "g" the mode comes from "b": set is automatic.
  getPresetBlockData_CODE128("$\tx\rb\t1\r", &back, 0);
  EXPECT_EQ(back.codeSet, 0);
  getPresetBlockData_CODE128("$\tx\r", &back, 0);
  EXPECT_EQ(back.codeSet, 4);
}

TEST_F(Code128Module, DefaultSetUpCreatesThePresetFileAndReadsItsLastSetting) {
  _Params_CODE128_ r;
  r.gs1_f = 1;
  std::strcpy(r.head.presetFileName, "QUOX5_PST_EAN128.txt");
  ASSERT_EQ(setupDefaultParms_CODE128(nullptr, &r), kNoErr);
  EXPECT_TRUE(std::filesystem::exists(settings_ / "QUOX5_PST_EAN128.txt"));
  EXPECT_EQ(pStrView(r.data), "(01)04901234567894(17)060721(30)05(10)XYZ");
  r.leftMargin = 4;
  ASSERT_EQ(updatePresetData(&r, -1), kNoErr);
  _Params_CODE128_ again;
  again.gs1_f = 1;
  std::strcpy(again.head.presetFileName, "QUOX5_PST_EAN128.txt");
  ASSERT_EQ(setupDefaultParms_CODE128(nullptr, &again), kNoErr);
  EXPECT_DOUBLE_EQ(again.leftMargin, 4);
}

struct ReadBackCase {
  const char* data;
  bool gs1;
  short codeSet;
  const char* expected;  // what the readers give
};

class Code128ArtReadBack : public Code128Module, public ::testing::WithParamInterface<ReadBackCase> {};

TEST_P(Code128ArtReadBack, GeneratedArtReadsAsTheData) {
  const ReadBackCase& c = GetParam();
  _Params_CODE128_ r = record(c.gs1, c.data);
  r.codeSet = c.codeSet;
  ASSERT_EQ(generate(r), kNoErr);
  const std::vector<test::Decoded> found = readBack();
  const std::vector<std::string> z = test::textsOf(found, "zxing"), b = test::textsOf(found, "zbar");
  ASSERT_FALSE(z.empty());
  EXPECT_EQ(z[0], c.expected);
  ASSERT_FALSE(b.empty());
  EXPECT_EQ(b[0], c.expected);
  if (c.gs1) {
    for (const test::Decoded& d : found)
      if (d.reader == "zxing") EXPECT_EQ(d.symbologyId, "]C1");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Code128ArtReadBack,
    ::testing::Values(ReadBackCase{"0104912345678904", false, 0, "0104912345678904"},
                      ReadBackCase{"ABC123456abc", false, 0, "ABC123456abc"},
                      ReadBackCase{"Hello, World 2024!", false, 2, "Hello, World 2024!"},
                      ReadBackCase{"CODE128", false, 1, "CODE128"},
                      ReadBackCase{"(01)04901234567894(17)060721(30)05(10)XYZ", true, 0,
                                   "0104901234567894170607213005\x1d" "10XYZ"}));

}  // namespace
}  // namespace quox
