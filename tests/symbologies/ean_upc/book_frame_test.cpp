// The book code's module operations: make-up into the global block, full size, layout, tags and
// preset blocks with older keys, and both symbols generated and read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "foundation/preset_block.h"
#include "host/sdk/AITag.h"
#include "symbologies/ean_upc/book_frame.h"
#include "symbologies/ean_upc/layout_common.h"
#include "tests/support/art_render.h"
#include "tests/symbologies/ean_upc/family_fixture.h"
#include "tests/support/global_art.h"

namespace quox::ean_upc::test {
namespace {

using BookFrame = FamilyTest;

// The two stacked symbols read one at a time: the upper and the lower half of the rendered code.
// (zxing-cpp 1.4 trips an internal assertion when it merges several linear symbols of one image.)
std::vector<quox::test::Decoded> readEachSymbol(AIArtHandle art) {
  const quox::test::GrayImage whole = quox::test::renderArt(art);
  std::vector<quox::test::Decoded> found;
  for (int half = 0; half < 2; ++half) {
    quox::test::GrayImage part(whole.width, whole.height / 2);
    const int top = half * (whole.height - part.height);
    std::copy_n(whole.pixels.begin() + ptrdiff_t(top) * whole.width, part.pixels.size(), part.pixels.begin());
    for (auto& d : quox::test::readSymbols(part)) found.push_back(std::move(d));
  }
  return found;
}

_Params_BOOK_ factoryBook() {
  _Params_BOOK_ r;
  setFactoryValuesBOOK(&r);
  return r;
}

TEST_F(BookFrame, MakeupFillsTheGlobalStringsAndThePartTexts) {
  _Params_BOOK_ r = factoryBook();
  char cd[11], p1[11], p2[11];
  ASSERT_TRUE(onPage(makeupCode_BOOK(&r, cd, p1, p2)));  // isbnType -1: the 10-digit form
  EXPECT_STREQ(cd, "7");
  EXPECT_EQ(pstr(g->typedDataStr), "ISBN4-77777-123-7");
  r.isbnType = 1;
  ASSERT_TRUE(onPage(makeupCode_BOOK(&r, cd, p1, p2)));
  EXPECT_STREQ(cd, "3");
  EXPECT_STREQ(p1, "4777771233");
  EXPECT_STREQ(p2, "2000017507");
  EXPECT_EQ(pstr(g->typedDataStr), "ISBN978-4-77777-123-3");
  EXPECT_EQ(pstr(g->composedCodeStr), "97847777712331922000017507");
  // Bad prices: a five-digit classification, a six-digit price, an empty text.
  for (const char* cp : {"C20001 \xC2\xA5" "1750E", "C2000 \xC2\xA5" "175000E", ""}) {
    SCOPED_TRACE(cp);
    setPStr(r.CPCode, cp);
    EXPECT_FALSE(onPage(makeupCode_BOOK(&r, cd, p1, p2)));
    EXPECT_STREQ(p2, "?");
    EXPECT_EQ(pstr(g->composedCodeStr), "");
  }
  // The one-symbol check starts and extends the composed code.
  unsigned char s[256];
  setPStr(std::span(s, 256), "978477777123");
  std::string composed = "left from before";
  ASSERT_TRUE(checkBOOKData(s, false, composed));
  setPStr(std::span(s, 256), "192200017500");
  ASSERT_TRUE(checkBOOKData(s, true, composed));
  EXPECT_EQ(composed, "97847777712331922000175009");
}

TEST_F(BookFrame, FullSizeCountsTheSymbolsDrawn) {
  _Params_BOOK_ r = factoryBook();
  double w = -1, h = -1;
  calcFullSize_BOOK(&r, &w, &h);
  EXPECT_NEAR(w, 41.35, 1e-9);
  EXPECT_NEAR(h, 5 + 11 + 8.63 + 11 + 10, 1e-9);
  r.jan2Put_f = 0;
  calcFullSize_BOOK(&r, &w, &h);
  EXPECT_NEAR(h, 5 + 11 + 8.63, 1e-9);
  r.jan1Put_f = 0;
  calcFullSize_BOOK(&r, &w, &h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
}

TEST_F(BookFrame, LayoutStacksTheSymbolsAndPlacesTheTexts) {
  _Params_BOOK_ r = factoryBook();
  r.isbnType = 1;
  char cd[11], p1[11], p2[11];
  const ComposedCode code = makeupCode_BOOK(&r, cd, p1, p2);
  ASSERT_TRUE(code);
  const AIRealMatrix identity;
  PI pi;
  pi.pathCount = pathCountBOOK(r);
  pi.textCount = textCountBOOK(r);
  ASSERT_EQ(pi.pathCount, 61);
  ASSERT_EQ(pi.textCount, 28);
  ASSERT_EQ(setupBarcodePathInfo(&pi), kNoErr);
  ASSERT_EQ(setupTextsInfo(&pi), kNoErr);
  ASSERT_EQ(formBOOK(&r, code, &pi, &identity), kNoErr);
  auto mm = [](double p) { return p / kMmToPt; };
  EXPECT_NEAR(mm(pi.paths[0].segments[2].p.h), 41.35, 1e-6);
  EXPECT_NEAR(mm(pi.paths[0].segments[2].p.v), -(5 + 11 + 10 + 11 + 8.63), 1e-6);
  EXPECT_NEAR(mm(pi.paths[1].segments[0].p.v), -5, 1e-6);
  EXPECT_NEAR(mm(pi.paths[1].segments[1].p.v), -16, 1e-6);
  EXPECT_NEAR(mm(pi.paths[31].segments[0].p.v), -26, 1e-6);
  EXPECT_EQ(pi.textCount, 28);
  EXPECT_EQ(std::string(pStrView(std::span(pi.texts[26].text, 256))), "ISBN978-4-77777-123-3\rC2000 \xC2\xA5" "1750E");
  EXPECT_EQ(pi.texts[26].colorIndex, 2);
  EXPECT_EQ(pi.texts[27].colorIndex, 3);
  EXPECT_EQ(std::string(pStrView(std::span(pi.texts[27].text, 256))), "定価：1925円（本体1750円＋税10%）");
  releaseTextInfo(&pi);
  releaseBarcodePathInfo(&pi);
}

TEST_F(BookFrame, TagsAndPresetsRoundTripWithTheOlderAlignmentKeys) {
  _Params_BOOK_ r = factoryBook();
  r.isbnType = 1;
  r.textAlign = 3;
  r.isbnTextAlign = 2;
  r.isbnHrzPos = 100;
  r.isbnVrtPos = -20;
  r.leftMargin = 6;
  r.topMargin = 4;
  r.dPriceTTax = 8;
  r.symbolStyle = 1;
  setPStr(r.ISBNCode, "4-12345-678");
  AIArtHandle art = group();
  ASSERT_EQ(setTagParams_BOOK(art, &r), kNoErr);
  const char* old = nullptr;
  ASSERT_EQ(sAITag->GetTag(art, "O", kTagString, &old), kNoErr);
  EXPECT_STREQ(old, "3");
  _Params_BOOK_ back = factoryBook();
  ASSERT_EQ(getTagParams_BOOK(art, &back, false), kNoErr);
  EXPECT_EQ(back.textAlign, 3);
  EXPECT_EQ(back.isbnTextAlign, 2);
  EXPECT_NEAR(back.isbnHrzPos, 100, 1e-5);
  EXPECT_NEAR(back.isbnVrtPos, -20, 1e-5);
  EXPECT_EQ(back.symbolStyle, 1);
  EXPECT_EQ(back.dPriceTTax, 8);
  EXPECT_EQ(pStrView(std::span(back.ISBNCode, 64)), "4-12345-678");
  EXPECT_EQ(pStrView(std::span(back.CPCode, 64)), pStrView(std::span(r.CPCode, 64)));

  std::string block(kPresetBlockDataSize, '\0');
  setPresetBlockData_BOOK(block.data(), &r);
  _Params_BOOK_ fromBlock = factoryBook();
  getPresetBlockData_BOOK(block.c_str(), &fromBlock, 0);
  EXPECT_EQ(fromBlock.textAlign, 3);
  EXPECT_NEAR(fromBlock.isbnHrzPos, 100, 1e-5);
  EXPECT_EQ(fromBlock.isbnType, 1);
  EXPECT_STREQ(fromBlock.dPricePartT1, r.dPricePartT1);
  // An older block: "Y"/"O" only, "d" with a backslash for the yen sign, no display price.
  const std::string older = "$\told\rY\t2\rO\t3\rd\tC2000 \\1750E\r";
  _Params_BOOK_ o = factoryBook();
  o.dPricePut_f = 1;
  getPresetBlockData_BOOK(older.c_str(), &o, 0);
  EXPECT_EQ(o.textAlign, 3);
  EXPECT_EQ(o.isbnTextAlign, 2);
  EXPECT_EQ(pStrView(std::span(o.CPCode, 64)), "C2000 \xC2\xA5" "1750E");
  EXPECT_EQ(o.dPricePut_f, 0);
  EXPECT_EQ(o.isbnType, 1);
}

// The classification-and-price text is tagged in UTF-8 ("m") and, for older readers, in
// Shift_JIS ("d"); both survive the document file, and "d" alone gives the same text.
TEST_F(BookFrame, ShiftJISClassificationAndPriceSurvivesTheDocumentFile) {
  _Params_BOOK_ r = factoryBook();
  const std::string cp = "C2000 \xC2\xA5" "1750E 税別";
  setPStr(r.CPCode, cp.c_str());
  AIArtHandle art = group();
  ASSERT_EQ(setTagParams_BOOK(art, &r), kNoErr);
  EXPECT_EQ(stringTags(art).at("d"), "C2000 \\1750E \x90\xC5\x95\xCA");
  AIArtHandle reopened = reopenThroughFile(art);
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(stringTags(reopened), stringTags(art));
  ASSERT_EQ(sAITag->DeleteTag(reopened, "m"), kNoErr);
  _Params_BOOK_ back = factoryBook();
  ASSERT_EQ(getTagParams_BOOK(reopened, &back, false), kNoErr);
  EXPECT_EQ(pStrView(back.CPCode), cp);
}

// Older book codes: a kind tag whose value is not "QUOX4" (under the current or the older kind tag
// name), one-letter keys carrying the kind tag's name, 16.16 fixed values, the ISBN with its word,
// fixed margins, the leading in points, and the keys added later absent.
class BookOlderTags : public FamilyTest {
 protected:
  struct Older {
    const char* kindTag;
    std::string key(const std::string& k) const {
      std::string name = kindTag;
      if (k.size() == 1) name.back() = k[0];
      return k.size() == 1 ? name : k;
    }
  };
  // The tags an older version wrote for `r`: the current writer's values of the keys it knew,
  // renamed; fixed values for its real numbers; no margins, ISBN font, display price or later keys.
  AIArtHandle olderBarcode(const Older& o, const _Params_BOOK_& r) {
    AIArtHandle current = group(), art = group();
    EXPECT_EQ(setTagParams_BOOK(current, &r), kNoErr);
    EXPECT_EQ(sAITag->SetTag(art, o.kindTag, kTagString, "QUOX3"), kNoErr);
    for (const char* k : {"A", "B", "C", "F", "G", "L", "M", "O", "P", "V", "W", "Y", "Z", "d", "e", "f"}) {
      const char* v = nullptr;
      EXPECT_EQ(sAITag->GetTag(current, k, kTagString, &v), kNoErr) << k;
      EXPECT_EQ(sAITag->SetTag(art, o.key(k).c_str(), kTagString, v), kNoErr) << k;
    }
    for (auto [k, v] : {std::pair{"N", "12"}, {"Q", "18"}, {"R", "100"}, {"S", "-30"}, {"T", "5"}, {"U", "95"},
                        {"X", "11.5"}, {"a", "-5"}, {"b", "90"}, {"c", "ISBN4-77777-123"},
                        {"H", "9"}, {"I", "9"}, {"J", "9"}, {"K", "9"}})  // margins an older version did not read
      EXPECT_EQ(sAITag->SetTag(art, o.key(k).c_str(), kTagString, v), kNoErr) << k;
    return art;
  }
};

TEST_F(BookOlderTags, AreReadWithTheirConversions) {
  const Older tosho{"ZLM_kvrpd_TOSHO__"}, jtos{"ZLM_kvrpd_JTOS__"};
  struct Case {
    const char* name;
    const Older* kind;
    std::vector<std::pair<const char*, const char*>> set;  // tags set (null value: removed)
    ASErr result;
    void (*check)(const _Params_BOOK_& r);
  };
  const Case cases[] = {
      {"older kind tag", &tosho, {}, kNoErr,
       [](const _Params_BOOK_& r) {
         EXPECT_EQ(r.isbnType, 1);  // "g" absent under the older kind tag
         EXPECT_EQ(r.jan1Put_f, 1);
       }},
      {"current kind tag, older value", &jtos, {{"B", "0"}}, kNoErr,
       [](const _Params_BOOK_& r) {
         EXPECT_EQ(r.isbnType, 0);  // "g" absent under the current kind tag
         EXPECT_EQ(r.jan1Put_f, 0);  // "i" absent: drawn as the price symbol is
       }},
      {"ISBN type not chosen", &jtos, {{"g", "-1"}}, kNoErr,
       [](const _Params_BOOK_& r) { EXPECT_EQ(r.isbnType, 1); }},
      {"leading out of range", &tosho, {{"Q", "2000"}}, kNoErr,
       [](const _Params_BOOK_& r) { EXPECT_EQ(r.isbnTextLeading, 200); }},
      {"leading of nothing", &tosho, {{"Q", "0"}}, kNoErr,
       [](const _Params_BOOK_& r) { EXPECT_EQ(r.isbnTextLeading, 200); }},
      {"display price without its tax style", &tosho, {{"n", "1"}, {"o", "0"}, {"p", "IPAGothic"},
       {"q", "9"}, {"r", "1"}, {"s", "-2"}, {"t", "0"}, {"u", "100"}, {"v", "A"}, {"w", "B"}, {"x", "0"}},
       kNoErr,
       [](const _Params_BOOK_& r) {
         EXPECT_EQ(r.dPricePut_f, 1);
         EXPECT_EQ(r.dPriceDisplayStyle, 0);
         EXPECT_STREQ(r.dPricePart1, "A");
         EXPECT_EQ(r.dPriceTextLeading, 175);
         EXPECT_EQ(pStrView(std::span(r.dPriceFont.fontFace, 256)), "IPAGothic");
         EXPECT_EQ(r.dPriceFont.fontFormat, -1);  // "p0" absent
         EXPECT_EQ(r.dPriceDigitComma_f, 0);
       }},
      {"no ISBN tag", &tosho, {{"c", nullptr}}, quox::kDataTagMissingErr,
       [](const _Params_BOOK_& r) { EXPECT_EQ(pStrView(std::span(r.ISBNCode, 64)), "1-11111-111"); }},
      {"no classification-and-price tag", &tosho, {{"d", nullptr}}, quox::kDataTagMissingErr,
       [](const _Params_BOOK_& r) { EXPECT_EQ(pStrView(std::span(r.CPCode, 64)), "C9999"); }},
  };
  _Params_BOOK_ r = factoryBook();
  r.isbnType = 1;
  r.isbnPut_f = 1;
  r.cpPut_f = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AIArtHandle art = olderBarcode(*c.kind, r);
    for (auto [k, v] : c.set) {
      if (v) EXPECT_EQ(sAITag->SetTag(art, c.kind->key(k).c_str(), kTagString, v), kNoErr) << k;
      else EXPECT_EQ(sAITag->DeleteTag(art, c.kind->key(k).c_str()), kNoErr) << k;
    }
    _Params_BOOK_ back = factoryBook();
    setPStr(back.ISBNCode, "1-11111-111");
    setPStr(back.CPCode, "C9999");
    back.dPricePut_f = 1;
    back.outlineText_f = back.roundCap_f = back.symbolStyle = 1;
    back.isbnFont.fontIndex = -7;
    EXPECT_EQ(getTagParams_BOOK(art, &back, false), c.result);
    c.check(back);
    if (c.result != kNoErr) continue;
    EXPECT_EQ(pStrView(std::span(back.ISBNCode, 64)), "4-77777-123");  // the word ISBN dropped
    EXPECT_EQ(pStrView(std::span(back.CPCode, 64)), "C2000 \xC2\xA5" "1750E");
    EXPECT_DOUBLE_EQ(back.leftMargin, 5.0);  // fixed margins
    EXPECT_DOUBLE_EQ(back.rightMargin, 5.0);
    EXPECT_DOUBLE_EQ(back.topMargin, 5.0);
    EXPECT_DOUBLE_EQ(back.bottomMargin, 8.63);
    EXPECT_NEAR(back.isbnFont.fontSize, 12, 1e-4);  // fixed values
    EXPECT_NEAR(back.font.fontSize, 11.5, 1e-4);
    EXPECT_NEAR(back.isbnTracking, 5, 1e-4);
    EXPECT_NEAR(back.isbnTHScale, 95, 1e-4);
    EXPECT_NEAR(back.tracking, -5, 1e-4);
    EXPECT_NEAR(back.tHScale, 90, 1e-4);
    if (std::string(c.name).rfind("leading", 0) != 0) EXPECT_NEAR(back.isbnTextLeading, 150, 1e-3);  // 18 pt of 12
    // The ISBN line measured from another origin.
    EXPECT_NEAR(back.isbnHrzPos, 100 + 14.640944881889764 - 5.0 * kMmToPt, 1e-3);
    EXPECT_NEAR(back.isbnVrtPos, -30 - 14.173228346456694 + 5.0 * kMmToPt, 1e-3);
    EXPECT_EQ(back.isbnFont.fontIndex, back.font.fontIndex);  // the digits' font
    EXPECT_EQ(pStrView(std::span(back.isbnFont.fontFace, 256)), pStrView(std::span(back.font.fontFace, 256)));
    EXPECT_EQ(back.cpPut_f, back.isbnPut_f);  // "h" absent
    EXPECT_EQ(back.outlineText_f, 0);          // later keys absent
    EXPECT_EQ(back.roundCap_f, 0);
    EXPECT_EQ(back.symbolStyle, 0);
    if (std::string(c.name).rfind("display", 0) != 0) {
      EXPECT_EQ(back.dPricePut_f, 0);  // older than the display price: its factory values
      EXPECT_EQ(back.dPriceDisplayStyle, 1);
      EXPECT_STREQ(back.dPricePartT1, "定価：");
    }
  }
}

TEST_F(BookFrame, BothSymbolsAreReadWithTheISBNLineAndDisplayPrice) {
  // Digit styles 0 to 4 and the EAN-13 digit layout, ISBN forms and display-price styles.
  const struct {
    int16_t isbnType, symbolStyle, textAlign, dPriceDisplayStyle;
    uint8_t isbnTwoLines;
    const char* isbnSymbol;
  } cases[] = {
      {1, 0, 0, 1, 1, "9784777771233"}, {1, 0, 1, 0, 0, "9784777771233"}, {0, 0, 2, 1, 1, "9784777771233"},
      {1, 0, 3, 1, 0, "9784777771233"}, {0, 0, 4, 0, 1, "9784777771233"}, {1, 1, 0, 1, 1, "9784777771233"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("isbnType " + std::to_string(c.isbnType) + " symbolStyle " + std::to_string(c.symbolStyle) +
                 " textAlign " + std::to_string(c.textAlign));
    _Params_BOOK_ r = factoryBook();
    publish(4, &r);
    r.isbnType = c.isbnType;
    r.symbolStyle = c.symbolStyle;
    r.textAlign = c.textAlign;
    r.dPriceDisplayStyle = c.dPriceDisplayStyle;
    r.isbnTwoLines_f = c.isbnTwoLines;
    ASSERT_TRUE(r.isbnPut_f && r.cpPut_f && r.dPricePut_f);
    char cd[11], p1[11], p2[11];
    ASSERT_TRUE(onPage(makeupCode_BOOK(&r, cd, p1, p2)));
    g->replaceBCArt = nullptr;
    ASSERT_EQ(generateBarcode_BOOK(&r, nullptr, quox::test::shownCode(), quox::test::globalArtArea()), kNoErr);
    AIArtHandle art = g->replaceBCArt;
    ASSERT_NE(art, nullptr);
    const bool perDigit = c.symbolStyle == 1 || c.textAlign <= 1;
    EXPECT_EQ(quox::test::countTextArt(art), 2 + (perDigit ? 26 : 2));
    const auto found = readEachSymbol(art);
    for (const char* reader : {"zxing", "zbar"}) {
      std::set<std::string> texts;
      for (const auto& d : found)
        if (d.reader == reader) texts.insert(d.text);
      EXPECT_TRUE(texts.count(c.isbnSymbol)) << reader << " " << texts.size();
      EXPECT_TRUE(texts.count("1922000017507")) << reader << " " << texts.size();
    }
    sAIArt->DisposeArt(art);
  }
  // The price symbol is never drawn alone.
  _Params_BOOK_ r = factoryBook();
  publish(4, &r);
  r.isbnType = 1;
  char cd[11], p1[11], p2[11];
  ASSERT_TRUE(onPage(makeupCode_BOOK(&r, cd, p1, p2)));
  r.jan1Put_f = 0;
  g->replaceBCArt = nullptr;
  EXPECT_EQ(generateBarcode_BOOK(&r, nullptr, quox::test::shownCode(), quox::test::globalArtArea()), kNoErr);
  EXPECT_EQ(g->replaceBCArt, nullptr);
}

}  // namespace
}  // namespace quox::ean_upc::test
