// Generation of JAN-13, JAN-8, UPC-A and UPC-E with their human-readable texts through the art
// builder into a document, rendered to pixels and read back with zxing-cpp and zbar.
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
#include "tests/support/global_art.h"

namespace quox::ean_upc::test {
namespace {

using EanUpcRender = FamilyTest;

// Each of the four kinds is generated in six settings, and the art left in g->replaceBCArt is
// checked for text, for its symbology tag and by both readers. The typed hyphens and spaces must
// not reach the symbol: "4912-345-67890" reads as 4912345678904, with check digit 4 added.
TEST_F(EanUpcRender, EveryKindAndTextStyleScansWithItsTexts) {
  const struct {
    const EanUpcKindInfo* info;
    const char* data;
    const char* main;  // the main symbol as readers report it
  } kinds[] = {
      {&kJAN13Info, "4912-345-67890", "4912345678904"},
      {&kJAN8Info, "4912349", "49123494"},
      {&kUPCAInfo, "0 12345 67890", "012345678905"},
      {&kUPCEInfo, "078349", "00783491"},
  };
  // Each style with an add-on of its own and, for some, bearers and quiet-zone marks.
  const struct {
    int16_t style;
    const char* addon;
    int16_t bearer;
    uint8_t marks;
  } styles[] = {{0, "", 2, 1}, {0, "52495", 1, 1}, {1, "", 0, 0}, {2, "12", 2, 0}, {3, "5-2495", 1, 0}, {4, "13", 2, 0}};
  for (const auto& k : kinds)
    for (const auto& st : styles) {
      SCOPED_TRACE(std::string(kindName(*k.info)) + " style " + std::to_string(st.style) + " add-on " + st.addon);
      _Params_EANUPC_ r;
      setFactoryValuesEanUpc(*k.info, &r);
      publish(panelKindOf(k.info->panelKind), &r);
      setPStr(std::span(r.data, 256), k.data);
      setPStr(std::span(r.addonData, 256), st.addon);
      r.textAlign = st.style;
      r.bearerBarStyle = st.bearer;
      r.bearerBarWidth = 1;
      r.quietZoneMark_f = st.marks;
      // The later count of text art means something only if the factory values have the texts
      // switched on.
      ASSERT_EQ(r.text_f, 1);
      char cd[2];
      // generateBarcodeEanUpc is not handed the composed code, so the make-up has to run, through
      // onPage, before it.
      ASSERT_TRUE(onPage(makeupCodeEanUpc(*k.info, &r, cd)));
      // Cleared so that a handle found here after generation must come from this pass and not from
      // the one before.
      g->replaceBCArt = nullptr;
      ASSERT_EQ(generateBarcodeEanUpc(*k.info, &r, nullptr, quox::test::shownCode(), quox::test::globalArtArea()), kNoErr);
      AIArtHandle art = g->replaceBCArt;
      ASSERT_NE(art, nullptr);
      EXPECT_GT(quox::test::countTextArt(art), 0);
      int16_t code = -1;
      ASSERT_EQ(getBarcodeKind(art, &code), kNoErr);
      EXPECT_EQ(code, symbologyOf(k.info->panelKind).symbologyCode);
      // The add-on may be typed with a hyphen, so "5-2495" is compared by its digits, 52495.
      expectBothReadersRead(art, k.main, digitsOf(st.addon));
      // Removes the barcode so that the next pass starts without it in the document.
      sAIArt->DisposeArt(art);
    }
}

// Generates a barcode, reads its parameters back from its tags, changes the data and generates
// again at the old location. The tags and the location object must be taken from the first art
// before the second generation replaces it.
TEST_F(EanUpcRender, RegeneratingInPlaceReplacesTheBarcodeAndReadsItsTagsBack) {
  _Params_EANUPC_ r;
  setFactoryValuesEanUpc(kJAN13Info, &r);
  publish(panelKindOf(kJAN13Info.panelKind), &r);
  char cd[2];
  ASSERT_TRUE(onPage(makeupCode_JAN13(&r, cd)));
  ASSERT_EQ(generateBarcode_JAN13(&r, nullptr, quox::test::shownCode(), quox::test::globalArtArea()), kNoErr);
  AIArtHandle first = g->replaceBCArt;
  _Params_EANUPC_ back;
  // Starting from JAN-8's factory values means the JAN-13 data checked below has to come from the
  // tags.
  setFactoryValuesEanUpc(kJAN8Info, &back);
  ASSERT_EQ(getTagParams_JAN13(first, &back, false), kNoErr);
  // The tag keeps the 12 digits as typed, without the check digit.
  EXPECT_EQ(pstr(back.data), "491234567890");
  setPStr(std::span(back.data, 256), "490123456789");
  ASSERT_TRUE(onPage(makeupCode_JAN13(&back, cd)));
  AIArtHandle location = nullptr;
  ASSERT_EQ(searchBCLocObject(first, &location), kNoErr);
  // Passing the location object, where the first call passed null, is what makes this a
  // replacement.
  ASSERT_EQ(generateBarcode_JAN13(&back, location, quox::test::shownCode(), quox::test::globalArtArea()), kNoErr);
  // A single child shows that the new barcode took the old one's place and was not added beside
  // it.
  EXPECT_EQ(children(layerGroup()).size(), 1u);
  expectBothReadersRead(g->replaceBCArt, "4901234567894", "");
}

}  // namespace
}  // namespace quox::ean_upc::test
