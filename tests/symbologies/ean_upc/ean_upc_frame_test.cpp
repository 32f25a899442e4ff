// Module operations of JAN-13, JAN-8, UPC-A and UPC-E: check and make-up through the global block,
// full width, default set-up with its preset file, tag and preset round trips with legacy keys.
#include <gtest/gtest.h>

#include <cstring>

#include "foundation/art_tags.h"
#include "foundation/preset_block.h"
#include "foundation/preset_store.h"
#include "symbologies/ean_upc/ean_upc_frame.h"
#include "symbologies/ean_upc/jan13.h"
#include "symbologies/ean_upc/jan8.h"
#include "symbologies/ean_upc/upca.h"
#include "symbologies/ean_upc/upce.h"
#include "tests/symbologies/ean_upc/family_fixture.h"
#include "tests/support/global_art.h"

namespace quox::ean_upc::test {
namespace {

using EanUpcFrame = FamilyTest;

_Params_EANUPC_ factoryRecord(const EanUpcKindInfo& info) {
  _Params_EANUPC_ r;
  setFactoryValuesEanUpc(info, &r);
  return r;
}

void setData(_Params_EANUPC_& r, const std::string& data, const std::string& addon) {
  setPStr(r.data, data);
  setPStr(r.addonData, addon);
}

// Every stored field of two records, compared one by one.
void expectSameStored(const _Params_EANUPC_& a, const _Params_EANUPC_& b) {
#define SAME(f) EXPECT_EQ(a.f, b.f) << #f
  SAME(barOverprint_f); SAME(textOverprint_f); SAME(frameOpaque_f); SAME(frameOpacity); SAME(text_f);
  SAME(heightKind); SAME(height); SAME(scale); SAME(outlineText_f); SAME(symbolReverse_f); SAME(roundCap_f);
  SAME(symbolStyle); SAME(widthAdjust); SAME(addonKind); SAME(dataBarHeight); SAME(guardBarHeight);
  SAME(addonBarHeight); SAME(leftMargin); SAME(rightMargin); SAME(topMargin); SAME(bottomMargin);
  SAME(centerMargin); SAME(bearerBarStyle); SAME(bearerBarWidth); SAME(font.fontIndex); SAME(font.fontFormat);
  SAME(font.fontSize); SAME(textAlign); SAME(baseLinePos); SAME(adText_f); SAME(quietZoneMark_f);
  SAME(adBaseLinePos); SAME(tracking); SAME(tHScale);
#undef SAME
  EXPECT_EQ(pStrView(std::span(a.data, 256)), pStrView(std::span(b.data, 256)));
  EXPECT_EQ(pStrView(std::span(a.addonData, 256)), pStrView(std::span(b.addonData, 256)));
  EXPECT_EQ(pStrView(std::span(a.font.fontFace, 256)), pStrView(std::span(b.font.fontFace, 256)));
}

// A record whose every field differs from the factory values.
_Params_EANUPC_ unusualRecord() {
  _Params_EANUPC_ r = factoryRecord(kJAN13Info);
  setData(r, "4912-345-678904", "12");
  r.barOverprint_f = r.textOverprint_f = r.frameOpaque_f = 1;
  r.frameOpacity = 0.25;
  r.text_f = 0;
  r.heightKind = 1;
  r.height = 30.5;
  r.scale = 1.75;
  r.outlineText_f = r.symbolReverse_f = r.roundCap_f = 1;
  r.symbolStyle = 1;
  r.widthAdjust = -12.5;
  r.addonKind = 2;
  r.dataBarHeight = 20;
  r.guardBarHeight = 21.5;
  r.addonBarHeight = 19.25;
  r.leftMargin = 4;
  r.rightMargin = 3;
  r.topMargin = 1;
  r.bottomMargin = 2;
  r.centerMargin = 2.5;
  r.bearerBarStyle = 1;
  r.bearerBarWidth = 0.75;
  r.font.fontIndex = 3;
  r.font.fontFormat = 1;
  r.font.fontSize = 9.5;
  setPStr(r.font.fontFace, "OCRB-OT");
  r.textAlign = 3;
  r.baseLinePos = 2.5;
  r.adText_f = 0;
  r.quietZoneMark_f = 1;
  r.adBaseLinePos = -20.5;
  r.tracking = 25;
  r.tHScale = 90;
  return r;
}

TEST_F(EanUpcFrame, CheckWritesTheGlobalStringsAndTheCheckDigitText) {
  unsigned char data[256], addon[256];
  setPStr(std::span(data, 256), "4912-345-67890");
  setPStr(std::span(addon, 256), "1-2");
  char cd[2] = {'x', 'x'};
  ComposedCode code;
  ASSERT_TRUE(checkJAN13Data(data, addon, cd, &code));
  onPage(code);
  EXPECT_STREQ(cd, "4");
  EXPECT_EQ(pstr(data), "4912-345-678904");
  EXPECT_EQ(pstr(g->typedDataStr), "4912-345-678904");
  EXPECT_EQ(pstr(g->typedAddonStr), "1-2");
  EXPECT_EQ(pstr(g->composedCodeStr), "491234567890412");
  // A failed check empties all three strings.
  setPStr(std::span(addon, 256), "123");
  EXPECT_FALSE(checkJAN13Data(data, addon, cd, &code));
  onPage(code);
  EXPECT_STREQ(cd, "?");
  EXPECT_EQ(pstr(g->typedDataStr), "");
  EXPECT_EQ(pstr(g->typedAddonStr), "");
  EXPECT_EQ(pstr(g->composedCodeStr), "");
}

TEST_F(EanUpcFrame, BadInputIsRefusedWithAQuestionMarkAndNoCode) {
  const std::string full(255, '1');
  const struct {
    const char* name;
    std::string data, addon;
  } cases[] = {
      {"letters only", "ABCDEFGHIJKL", ""},
      {"eleven digits", "49123456789", ""},
      {"fourteen digits", "49123456789012", ""},
      {"add-on of one", "491234567890", "1"},
      {"add-on of three", "491234567890", "123"},
      {"add-on of six", "491234567890", "123456"},
      {"255 digits", full, ""},
      {"twelve digits padded to 255 bytes", "491234567890" + std::string(243, '\xE3'), ""},
      {"non-ASCII bytes around a one-digit add-on", "491234567890", "\xFF" "1" "\xFE\x80"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    _Params_EANUPC_ r = factoryRecord(kJAN13Info);
    setData(r, c.data, c.addon);
    r.addonKind = 1;
    char cd[2];
    EXPECT_FALSE(onPage(makeupCode_JAN13(&r, cd)));
    EXPECT_STREQ(cd, "?");
    EXPECT_EQ(r.addonKind, 0);
    EXPECT_EQ(pstr(g->composedCodeStr), "");
    EXPECT_EQ(generateBarcode_JAN13(&r, nullptr, quox::test::shownCode(), quox::test::globalArtArea()), kNoErr);  // not ready: nothing drawn
    EXPECT_TRUE(children(layerGroup()).empty());
  }
}

TEST_F(EanUpcFrame, MakeupSetsTheAddonKindAndCorrectsATypedCheckDigit) {
  const struct {
    const EanUpcKindInfo* info;
    const char* data;
    const char* addon;
    short addonKind;
    const char* cd;
    const char* recordData;
  } cases[] = {
      {&kJAN13Info, "491234567890", "", 1, "4", "491234567890"},
      {&kJAN13Info, "4912345678905", "12", 2, "4", "4912345678904"},
      {&kJAN13Info, "491234567890", "52495", 3, "4", "491234567890"},
      {&kJAN8Info, "49123495", "", 1, "4", "49123494"},
      {&kUPCAInfo, "01234567890", "12", 2, "5", "01234567890"},
      {&kUPCEInfo, "0783490", "12345", 3, "1", "0783491"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(kindName(*c.info)) + " " + c.data);
    _Params_EANUPC_ r = factoryRecord(*c.info);
    setData(r, c.data, c.addon);
    char cd[2];
    ASSERT_TRUE(makeupCodeEanUpc(*c.info, &r, cd));
    EXPECT_STREQ(cd, c.cd);
    EXPECT_EQ(r.addonKind, c.addonKind);
    EXPECT_EQ(pstr(r.data), c.recordData);
  }
}

TEST_F(EanUpcFrame, FullWidthCoversMarginsBearersAndAddon) {
  _Params_EANUPC_ r = factoryRecord(kJAN13Info);
  r.addonKind = 1;
  EXPECT_NEAR(calcFullWidth_JAN13(&r), 37.29, 1e-9);
  r.addonKind = 3;
  EXPECT_NEAR(calcFullWidth_JAN13(&r), 55.11, 1e-9);
  r.addonKind = 1;
  r.heightKind = 2;
  EXPECT_NEAR(calcFullWidth_JAN13(&r), 31.35, 1e-9);
  r.heightKind = 0;
  r.bearerBarStyle = 0;
  r.bearerBarWidth = 1;
  EXPECT_NEAR(calcFullWidth_JAN13(&r), 39.29, 1e-9);
  _Params_EANUPC_ e = factoryRecord(kUPCEInfo);
  e.addonKind = 2;
  EXPECT_NEAR(calcFullWidth_UPCE(&e), 2.97 + 2.31 + 16.83 + 2.31 + 6.60, 1e-9);
}

TEST_F(EanUpcFrame, DefaultSetUpCreatesThePresetFileAndLaterReadsTheLastSettings) {
  _Params_EANUPC_ r;
  std::strcpy(r.head.presetFileName, "QUOX5_PST_JAN8_EAN8.txt");
  ASSERT_EQ(setupDefaultParms_JAN8(nullptr, &r), kNoErr);
  EXPECT_EQ(pstr(r.data), "4912349");
  EXPECT_DOUBLE_EQ(r.guardBarHeight, 19.88);
  EXPECT_DOUBLE_EQ(r.height, 0.33 + 18.23 + 3.41);
  EXPECT_TRUE(std::filesystem::exists(folder_ / "QUOX5_PST_JAN8_EAN8.txt"));
  setPStr(std::span(r.data, 256), "96385074");
  r.centerMargin = 4.5;
  ASSERT_EQ(updatePresetData(&r, -1), kNoErr);
  _Params_EANUPC_ again;
  std::strcpy(again.head.presetFileName, "QUOX5_PST_JAN8_EAN8.txt");
  ASSERT_EQ(setupDefaultParms_JAN8(nullptr, &again), kNoErr);
  EXPECT_EQ(pstr(again.data), "96385074");
  EXPECT_DOUBLE_EQ(again.centerMargin, 4.5);
}

TEST_F(EanUpcFrame, TagsRoundTripEveryStoredField) {
  const _Params_EANUPC_ r = unusualRecord();
  AIArtHandle art = group();
  ASSERT_EQ(setTagParams_JAN13(art, &r), kNoErr);
  _Params_EANUPC_ back = factoryRecord(kJAN13Info);
  ASSERT_EQ(getTagParams_JAN13(art, &back, false), kNoErr);
  expectSameStored(r, back);
  // The data-only read changes the data and nothing else.
  _Params_EANUPC_ dataOnly = factoryRecord(kJAN13Info);
  ASSERT_EQ(getTagParams_JAN13(art, &dataOnly, true), kNoErr);
  EXPECT_EQ(pstr(dataOnly.data), "4912-345-678904");
  EXPECT_DOUBLE_EQ(dataOnly.dataBarHeight, 22.85);
}

TEST_F(EanUpcFrame, AMissingDataTagGivesReadScanErrorAfterTheOtherFields) {
  const _Params_EANUPC_ r = unusualRecord();
  AIArtHandle art = group();
  ASSERT_EQ(setTagParams_JAN13(art, &r), kNoErr);
  ASSERT_EQ(sAITag->DeleteTag(art, "c"), kNoErr);
  _Params_EANUPC_ back = factoryRecord(kJAN13Info);
  EXPECT_EQ(getTagParams_JAN13(art, &back, false), kDataTagMissingErr);
  EXPECT_DOUBLE_EQ(back.dataBarHeight, 20);
  EXPECT_EQ(getTagParams_JAN13(art, &back, true), kDataTagMissingErr);
  // Without its kind tag the barcode is not read at all.
  AIArtHandle bare = group();
  EXPECT_NE(getTagParams_JAN8(bare, &back, false), kNoErr);
}

TEST_F(EanUpcFrame, OlderTagsUseKindPrefixedKeysAndAreConverted) {
  AIArtHandle art = group();
  const char* kind = "ZLM_kvrpd_JAN13__";
  auto key = [&](char letter) {
    std::string k = kind;
    k.back() = letter;
    return k;
  };
  ASSERT_EQ(sAITag->SetTag(art, kind, kTagString, "QUOX3"), kNoErr);
  const _Params_EANUPC_ r = unusualRecord();
  // Every field as the current writer stores it, renamed to the older keys.
  AIArtHandle current = group();
  ASSERT_EQ(setTagParams_JAN13(current, &r), kNoErr);
  for (const char* k : {"A", "B", "C", "D", "E", "F", "G", "H", "J", "K", "L", "M", "N", "P", "Q", "R", "S", "U",
                        "V", "W", "X", "b", "c"}) {
    const char* v = nullptr;
    ASSERT_EQ(sAITag->GetTag(current, k, kTagString, &v), kNoErr) << k;
    ASSERT_EQ(sAITag->SetTag(art, key(k[0]).c_str(), kTagString, v), kNoErr);
  }
  for (const char* k : {"Q0", "S0"}) {
    const char* v = nullptr;
    ASSERT_EQ(sAITag->GetTag(current, k, kTagString, &v), kNoErr);
    ASSERT_EQ(sAITag->SetTag(art, k, kTagString, v), kNoErr);
  }
  sAITag->SetTag(art, key('O').c_str(), kTagString, "1");         // box bearer as a boolean
  sAITag->SetTag(art, key('I').c_str(), kTagString, "17.750000");  // from the data bars: 17.75 + 1.5
  sAITag->SetTag(art, key('Y').c_str(), kTagString, "_19.000000"); // -19 - 1.5
  sAITag->SetTag(art, key('T').c_str(), kTagString, "9.5");        // 16.16 fixed values
  sAITag->SetTag(art, key('Z').c_str(), kTagString, "25");
  sAITag->SetTag(art, key('a').c_str(), kTagString, "90");
  _Params_EANUPC_ back = factoryRecord(kJAN13Info);
  ASSERT_EQ(getTagParams_JAN13(art, &back, false), kNoErr);
  EXPECT_EQ(back.bearerBarStyle, 0);
  EXPECT_NEAR(back.addonBarHeight, 19.25, 1e-9);
  EXPECT_NEAR(back.adBaseLinePos, -20.5, 1e-9);
  EXPECT_NEAR(back.font.fontSize, 9.5, 1e-4);
  EXPECT_NEAR(back.tracking, 25, 1e-4);
  EXPECT_NEAR(back.tHScale, 90, 1e-4);
  EXPECT_EQ(pstr(back.data), "4912-345-678904");
  // Keys added later are absent in older barcodes and take their defaults.
  EXPECT_EQ(back.symbolStyle, 2);
  EXPECT_EQ(back.roundCap_f, 0);
  EXPECT_EQ(back.outlineText_f, 0);
}

TEST_F(EanUpcFrame, PresetBlocksRoundTripAndConvertOlderKeys) {
  const _Params_EANUPC_ r = unusualRecord();
  std::string block(kPresetBlockDataSize, '\0');
  setPresetBlockData_UPCA(block.data(), &r);
  _Params_EANUPC_ back = factoryRecord(kUPCAInfo);
  getPresetBlockData_UPCA(block.c_str(), &back, 0);
  expectSameStored(r, back);

  // Older blocks: "I" and "Y" measured from the data bars, no "Q0", "d", "e", "f", "A2".."A4".
  const std::string older = "$\tolder\rG\t20.000000\rH\t21.500000\rI\t17.750000\rY\t-19.000000\r";
  _Params_EANUPC_ o = unusualRecord();
  getPresetBlockData_UPCA(older.c_str(), &o, 0);
  EXPECT_NEAR(o.addonBarHeight, 19.25, 1e-9);
  EXPECT_NEAR(o.adBaseLinePos, -20.5, 1e-9);
  EXPECT_EQ(o.frameOpacity, 0);
  EXPECT_EQ(o.symbolStyle, 2);
  EXPECT_EQ(o.symbolReverse_f, 0);
  // Neither "i" nor "I": the add-on height keeps its value.
  _Params_EANUPC_ keep = unusualRecord();
  getPresetBlockData_UPCA("$\tnone\rG\t20.000000\r", &keep, 0);
  EXPECT_DOUBLE_EQ(keep.addonBarHeight, 19.25);
}

TEST_F(EanUpcFrame, DefaultSettingBlockResetsTheKindsHeightsAndFont) {
  const _Params_EANUPC_ r = unusualRecord();
  std::string block(kPresetBlockDataSize, '\0');
  setPresetBlockData_JAN8(block.data(), &r);
  _Params_EANUPC_ j8 = factoryRecord(kJAN13Info);
  getPresetBlockData_JAN8(block.c_str(), &j8, -2);
  EXPECT_DOUBLE_EQ(j8.dataBarHeight, 20);  // JAN-8 keeps its data bar height
  EXPECT_DOUBLE_EQ(j8.guardBarHeight, 19.88);
  EXPECT_DOUBLE_EQ(j8.addonBarHeight, 17.28);
  EXPECT_DOUBLE_EQ(j8.adBaseLinePos, -17.61);
  EXPECT_DOUBLE_EQ(j8.leftMargin, 4);
  EXPECT_EQ(j8.frameOpacity, 0);
  EXPECT_NEAR(j8.font.fontSize, 10.83, 1e-9);
  _Params_EANUPC_ ua = factoryRecord(kJAN13Info);
  getPresetBlockData_UPCA(block.c_str(), &ua, -2);
  EXPECT_DOUBLE_EQ(ua.dataBarHeight, 22.85);
  EXPECT_DOUBLE_EQ(ua.leftMargin, 2.97);
  EXPECT_DOUBLE_EQ(ua.centerMargin, 2.97);
  EXPECT_DOUBLE_EQ(ua.topMargin, 1);  // not in the reset table
}

}  // namespace
}  // namespace quox::ean_upc::test
