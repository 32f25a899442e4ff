// Generation of JAN-13, JAN-8, UPC-A and UPC-E through the art builder into a document, rendered
// to pixels and read back with zxing-cpp and zbar.
#include <gtest/gtest.h>

#include <string>

#include "foundation/art_tags.h"
#include "foundation/symbology_table.h"
#include "symbologies/ean_upc/ean_upc_frame.h"
#include "symbologies/ean_upc/jan13.h"
#include "symbologies/ean_upc/jan8.h"
#include "symbologies/ean_upc/upca.h"
#include "symbologies/ean_upc/upce.h"
#include "tests/support/art_render.h"
#include "tests/symbologies/ean_upc/family_fixture.h"

namespace quox::ean_upc::test {
namespace {

using EanUpcRender = FamilyTest;

// What a reader reports for the composed code: EAN readers join the add-on with or without a
// space, UPC-E may come back expanded; compare digits after the reader's own conventions.
bool readsAs(const std::vector<quox::test::Decoded>& found, const std::string& main, const std::string& addon) {
  for (const auto& d : found) {
    std::string digits;
    for (char c : d.text)
      if (c >= '0' && c <= '9') digits.push_back(c);
    if (digits == main + addon || (addon.empty() && digits == main)) return true;
  }
  return false;
}

std::string describe(const std::vector<quox::test::Decoded>& found) {
  std::string s;
  for (const auto& d : found) s += d.reader + ":" + d.format + ":" + d.text + " ";
  return s;
}

TEST_F(EanUpcRender, EveryKindWithAndWithoutAddonsScans) {
  const struct {
    const EanUpcKindInfo* info;
    const char* data;
    const char* addon;
    const char* main;  // the main symbol as readers report it
    int16_t style;
    int16_t bearer;
  } cases[] = {
      {&kJAN13Info, "491234567890", "", "4912345678904", 0, 2},
      {&kJAN13Info, "4912-345-67890", "52495", "4912345678904", 2, 0},
      {&kJAN13Info, "491234567890", "12", "4912345678904", 4, 1},
      {&kJAN8Info, "4912349", "", "49123494", 0, 2},
      {&kJAN8Info, "4912349", "13", "49123494", 1, 2},
      {&kUPCAInfo, "01234567890", "", "012345678905", 0, 2},
      {&kUPCAInfo, "0 12345 67890", "12345", "012345678905", 0, 0},
      {&kUPCEInfo, "078349", "", "00783491", 0, 2},
      {&kUPCEInfo, "078349", "12", "00783491", 3, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(kindName(*c.info)) + " " + c.data + " + " + c.addon);
    _Params_EANUPC_ r;
    setFactoryValuesEanUpc(*c.info, &r);
    setPField(r.data, 256, c.data);
    setPField(r.addonData, 256, c.addon);
    r.textAlign = c.style;
    r.bearerBarStyle = c.bearer;
    r.bearerBarWidth = 1;
    r.quietZoneMark_f = 1;
    r.text_f = 0;  // the human-readable text maker lands with the foundation's text helpers
    char cd[2];
    ASSERT_TRUE(makeupCodeEanUpc(*c.info, &r, cd));
    g->replaceBCArt = nullptr;
    ASSERT_EQ(generateBarcodeEanUpc(*c.info, &r, nullptr), kNoErr);
    AIArtHandle art = g->replaceBCArt;
    ASSERT_NE(art, nullptr);
    int16_t code = -1;
    ASSERT_EQ(getBarcodeKind(art, &code), kNoErr);
    EXPECT_EQ(code, symbologyByPanelKind(c.info->panelKind)->symbologyCode);
    const auto found = quox::test::readArtSymbols(art);
    std::string addonDigits;
    for (const char* p = c.addon; *p; ++p)
      if (*p >= '0' && *p <= '9') addonDigits.push_back(*p);
    EXPECT_TRUE(readsAs(found, c.main, addonDigits)) << describe(found);
    sAIArt->DisposeArt(art);
  }
}

TEST_F(EanUpcRender, RegeneratingInPlaceReplacesTheBarcodeAndReadsItsTagsBack) {
  _Params_EANUPC_ r;
  setFactoryValuesEanUpc(kJAN13Info, &r);
  r.text_f = 0;
  char cd[2];
  ASSERT_TRUE(makeupCode_JAN13(&r, cd));
  ASSERT_EQ(generateBarcode_JAN13(&r, nullptr), kNoErr);
  AIArtHandle first = g->replaceBCArt;
  _Params_EANUPC_ back;
  setFactoryValuesEanUpc(kJAN8Info, &back);
  ASSERT_EQ(getTagParams_JAN13(first, &back, false), kNoErr);
  EXPECT_EQ(pstr(back.data), "491234567890");
  setPField(back.data, 256, "490123456789");
  ASSERT_TRUE(makeupCode_JAN13(&back, cd));
  AIArtHandle location = nullptr;
  ASSERT_EQ(searchBCLocObject(first, &location), kNoErr);
  ASSERT_EQ(generateBarcode_JAN13(&back, location), kNoErr);
  EXPECT_EQ(children(layerGroup()).size(), 1u);
  const auto found = quox::test::readArtSymbols(g->replaceBCArt);
  EXPECT_TRUE(readsAs(found, "4901234567894", "")) << describe(found);
}

}  // namespace
}  // namespace quox::ean_upc::test
