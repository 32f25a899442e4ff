// The periodical code's module operations: check and make-up, full width, layout texts, tags and
// preset round trips, and the symbol with its add-on read back.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <new>
#include <string>

#include "foundation/preset_block.h"
#include "foundation/bc_colors.h"
#include "host/sdk/AITag.h"
#include "symbologies/ean_upc/layout_common.h"
#include "symbologies/ean_upc/magazine_frame.h"
#include "tests/support/art_render.h"
#include "tests/symbologies/ean_upc/family_fixture.h"
#include "tests/support/global_art.h"

namespace quox::ean_upc::test {
namespace {

using MagazineFrame = FamilyTest;

_Params_MAGZ_ factoryMagazine() {
  _Params_MAGZ_ r;
  setFactoryValuesMAGZ(&r);
  return r;
}

// The barcode made up and generated from r into the current document; null when it fails.
AIArtHandle generated(_Params_MAGZ_& r) {
  char cd[2];
  g->replaceBCArt = nullptr;
  if (!onPage(makeupCode_MAGZ(&r, cd)) || generateBarcode_MAGZ(&r, nullptr, quox::test::shownCode(), quox::test::globalArtArea()) != kNoErr)
    return nullptr;
  return g->replaceBCArt;
}

TEST_F(MagazineFrame, MakeupAcceptsDigitsOnly) {
  _Params_MAGZ_ r = factoryMagazine();
  char cd[2];
  ASSERT_TRUE(onPage(makeupCode_MAGZ(&r, cd)));
  EXPECT_STREQ(cd, "2");
  EXPECT_EQ(r.addonKind, 3);
  EXPECT_EQ(pstr(g->composedCodeStr), "491012345074200680");
  EXPECT_EQ(pstr(r.data), "491012345074");  // never written back
  for (const char* bad : {"4910-12345074", "49101234507", "49101234507A"}) {
    SCOPED_TRACE(bad);
    setPStr(std::span(r.data, 256), bad);
    EXPECT_FALSE(onPage(makeupCode_MAGZ(&r, cd)));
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
  setCStr(r.zasshiCodeSuffixText, "14");
  char cd[2];
  const ComposedCode code = makeupCode_MAGZ(&r, cd);
  ASSERT_TRUE(code);
  PI pi;
  pi.pathCount = 47;
  pi.textCount = textCountMAGZ(r, code);
  ASSERT_EQ(setupBarcodePathInfo(&pi), kNoErr);
  ASSERT_EQ(setupTextsInfo(&pi), kNoErr);
  const AIRealMatrix identity;
  ASSERT_EQ(formMAGZ(&r, code, &pi, &identity), kNoErr);
  EXPECT_EQ(pi.pathCount, 47);
  ASSERT_EQ(pi.textCount, 2);
  EXPECT_EQ(std::string(pStrView(std::span(pi.texts[0].text, 256))), "4910123450742\r00680");
  EXPECT_EQ(std::string(pStrView(std::span(pi.texts[1].text, 256))), "雑誌12345-7/14");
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
  setCStr(r.zasshiCodeSuffixText, "14");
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

// The magazine-code pieces are tagged in UTF-8 ("j"-"m") and, for older readers, in Shift_JIS
// ("e"-"h"); a generated barcode keeps both through the document file, and the Shift_JIS
// pieces alone give the same record.
TEST_F(MagazineFrame, ShiftJISPiecesAreTaggedAndSurviveTheDocumentFile) {
  _Params_MAGZ_ r = factoryMagazine();  // the prefix "雑誌"
  publish(5, &r);
  setCStr(r.zasshiCodeSuffixText, "春号");
  AIArtHandle art = generated(r);
  ASSERT_NE(art, nullptr);
  // The record as far as its tags tell: written as tags, it gives the barcode's tags.
  auto expectSameTags = [&](const _Params_MAGZ_& a, const _Params_MAGZ_& b) {
    AIArtHandle ta = group(), tb = group();
    ASSERT_EQ(setTagParams_MAGZ(ta, &a), kNoErr);
    ASSERT_EQ(setTagParams_MAGZ(tb, &b), kNoErr);
    EXPECT_EQ(stringTags(ta), stringTags(tb));
  };
  const std::map<std::string, std::string> tags = stringTags(art);
  EXPECT_EQ(tags.at("e"), "\x8E\x47\x8E\x8F");  // 雑誌
  EXPECT_EQ(tags.at("h"), "\x8F\x74\x8D\x86");  // 春号
  EXPECT_EQ(tags.at("j"), "雑誌");

  _Params_MAGZ_ back = factoryMagazine();
  ASSERT_EQ(getTagParams_MAGZ(art, &back, false), kNoErr);
  expectSameTags(r, back);

  AIArtHandle reopened = reopenThroughFile(art);
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(stringTags(reopened), tags);
  _Params_MAGZ_ again = factoryMagazine();
  ASSERT_EQ(getTagParams_MAGZ(reopened, &again, false), kNoErr);
  expectSameTags(r, again);

  for (const char* utf8 : {"j", "k", "l", "m"}) ASSERT_EQ(sAITag->DeleteTag(reopened, utf8), kNoErr);
  _Params_MAGZ_ older = factoryMagazine();
  ASSERT_EQ(getTagParams_MAGZ(reopened, &older, false), kNoErr);
  EXPECT_STREQ(older.zasshiCodePrefixText, "雑誌");
  EXPECT_STREQ(older.zasshiCodeSuffixText, "春号");
  expectSameTags(r, older);
}

// Older periodical codes: the kind tag's value is not "QUOX4", one-letter keys carry the kind tag's
// name, sizes, tracking and horizontal scales are 16.16 fixed values, the magazine-code pieces
// may exist only in their Shift_JIS form, and keys added later are absent.
class MagazineOlderTags : public FamilyTest {
 protected:
  static std::string key(const std::string& k) { return k.size() == 1 ? "ZLM_kvrpd_MAGZ_" + k : k; }
  // Every tag the current writer makes for `r`, under its older name; the fixed-value keys,
  // the UTF-8 pieces and the later keys left out.
  AIArtHandle olderBarcode(const _Params_MAGZ_& r) {
    AIArtHandle current = group(), art = group();
    EXPECT_EQ(setTagParams_MAGZ(current, &r), kNoErr);
    EXPECT_EQ(sAITag->SetTag(art, "ZLM_kvrpd_MAGZ__", kTagString, "QUOX3"), kNoErr);
    for (const char* k : {"B", "C", "D", "E", "F", "G", "J", "K", "L", "M", "N", "Q", "Q0", "R", "r", "S", "S0", "s",
                          "s0", "U", "u", "V", "v", "Y", "y", "b", "c", "d", "e", "f", "g", "h", "A2", "A3", "A4"}) {
      const char* v = nullptr;
      if (sAITag->GetTag(current, k, kTagString, &v) != kNoErr) continue;  // a piece without Shift_JIS form
      EXPECT_EQ(sAITag->SetTag(art, key(k).c_str(), kTagString, v), kNoErr) << k;
    }
    for (auto [k, v] : {std::pair{"T", "9.5"}, {"t", "8.25"}, {"Z", "25"}, {"z", "-10"}, {"a", "90"}, {"p", "80"}})
      EXPECT_EQ(sAITag->SetTag(art, key(k).c_str(), kTagString, v), kNoErr);
    return art;
  }
};

TEST_F(MagazineOlderTags, AreReadWithTheirConversions) {
  const struct {
    const char* name;
    void (*change)(AIArtHandle art);
    ASErr result;
    const char* prefix;  // the prefix read back
    const char* suffix;
  } cases[] = {
      {"Shift_JIS pieces only", [](AIArtHandle) {}, kNoErr, "雑誌", "14"},
      {"UTF-8 pieces win",
       [](AIArtHandle art) {
         sAITag->SetTag(art, key("j").c_str(), kTagString, "月刊");
         sAITag->SetTag(art, key("m").c_str(), kTagString, "15");
       },
       kNoErr, "月刊", "15"},
      {"a piece in neither form", [](AIArtHandle art) { sAITag->DeleteTag(art, key("h").c_str()); },
       quox::kDataTagMissingErr, "雑誌", ""},
      {"a missing data tag", [](AIArtHandle art) { sAITag->DeleteTag(art, key("c").c_str()); },
       quox::kDataTagMissingErr, "雑誌", "14"},
  };
  _Params_MAGZ_ r = factoryMagazine();
  setCStr(r.zasshiCodeSuffixText, "14");
  r.textAlign = 0;
  r.textTwoLines_f = 0;
  r.outlineText_f = r.roundCap_f = 1;
  r.zasshiCodeHrzPos = -3.5;
  r.addonKind = 3;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AIArtHandle art = olderBarcode(r);
    c.change(art);
    _Params_MAGZ_ back = factoryMagazine();
    back.font.fontSize = back.zasshiCodeFont.fontSize = 1;
    EXPECT_EQ(getTagParams_MAGZ(art, &back, false), c.result);
    EXPECT_STREQ(back.zasshiCodePrefixText, c.prefix);
    EXPECT_STREQ(back.zasshiCodeSuffixText, c.suffix);
    EXPECT_STREQ(back.zasshiCodeSeparator1, "-");
    EXPECT_DOUBLE_EQ(back.zasshiCodeHrzPos, -3.5);
    EXPECT_EQ(back.addonKind, 3);
    EXPECT_NEAR(back.font.fontSize, 9.5, 1e-4);  // fixed values
    EXPECT_NEAR(back.zasshiCodeFont.fontSize, 8.25, 1e-4);
    EXPECT_NEAR(back.tracking, 25, 1e-4);
    EXPECT_NEAR(back.zasshiCodeTracking, -10, 1e-4);
    EXPECT_NEAR(back.tHScale, 90, 1e-4);
    EXPECT_NEAR(back.zasshiCodeTHScale, 80, 1e-4);
    EXPECT_EQ(back.outlineText_f, 0);  // later keys absent: their defaults
    EXPECT_EQ(back.textTwoLines_f, 1);
    EXPECT_EQ(back.textAlign, 2);
    EXPECT_EQ(back.roundCap_f, 0);
  }
  // A key under its current name alone does not stand in for the older one.
  AIArtHandle art = olderBarcode(r);
  sAITag->DeleteTag(art, key("T").c_str());
  sAITag->SetTag(art, "T", kTagString, "9.5");
  _Params_MAGZ_ back = factoryMagazine();
  const ASErr err = getTagParams_MAGZ(art, &back, false);
  EXPECT_NE(err, kNoErr);
  EXPECT_NE(err, quox::kDataTagMissingErr);
}

TEST_F(MagazineFrame, SymbolAndAddonAreReadBesideTheirTexts) {
  for (uint8_t twoLines : {1, 0})
    for (const char* suffix : {"", "14"}) {
      SCOPED_TRACE(std::string("two lines ") + std::to_string(twoLines) + " suffix " + suffix);
      _Params_MAGZ_ r = factoryMagazine();
      publish(5, &r);
      r.textTwoLines_f = twoLines;
      setCStr(r.zasshiCodeSuffixText, suffix);
      ASSERT_EQ(r.zasshiCodeText_f, 1);
      AIArtHandle art = generated(r);
      ASSERT_NE(art, nullptr);
      EXPECT_EQ(quox::test::countTextArt(art), 2);
      expectBothReadersRead(art, "4910123450742", "00680");
      sAIArt->DisposeArt(art);
    }
}

}  // namespace
}  // namespace quox::ean_upc::test

namespace quox::ean_upc::test {
namespace {

TEST_F(MagazineFrame, FactoryValuesOnARecordFreshFromTheAllocatorGiveAValidAddOnKind) {
  // Host blocks are not cleared: the factory set-up must not keep whatever the bytes held.
  alignas(_Params_MAGZ_) unsigned char raw[sizeof(_Params_MAGZ_)];
  std::memset(raw, 0xBE, sizeof raw);
  auto* r = new (raw) _Params_MAGZ_;
  r->addonKind = int16_t(0xBEBE);
  setFactoryValuesMAGZ(r);
  EXPECT_EQ(r->addonKind, kAddon5);
  _Params_MAGZ_ made;
  made.addonKind = kAddonNone;
  setFactoryValuesMAGZ(&made);
  EXPECT_EQ(made.addonKind, kAddonNone) << "a made-up add-on kind is kept";
  r->~_Params_MAGZ_();
}

}  // namespace
}  // namespace quox::ean_upc::test
