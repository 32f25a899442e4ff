// The engine's art side: arrangement preset blocks, control descriptors, the outline
// guide, empty and missing fields, image markers without a file, barcode data a kind
// cannot encode, page-number texts and the duplicate mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/art_builder.h"
#include "foundation/art_tags.h"
#include "foundation/preset_block.h"
#include "foundation/symbology_table.h"
#include "merge/engine/engine_presets.h"
#include "merge/engine/layout_run.h"
#include "merge/engine/merge_barcode.h"
#include "merge/engine/outline_guide.h"
#include "merge/engine/record_fill.h"
#include "merge/engine/replace_art.h"
#include "symbologies/ean_upc/ean_upc_frame.h"
#include "symbologies/ean_upc/jan13.h"
#include "symbologies/linear/code39_module.h"
#include "tests/merge/engine/merge_doc_fixture.h"
#include "tests/support/global_art.h"

namespace quox::test {
namespace {

TEST(ArrangementPreset, MissingLaterKeysTakeTheirDefaultsAndDefaultBlockForcesTwo) {
  _Params_Lay_ r;
  r.hrzUSize = 5;
  r.remainAssign_f = 0;
  r.hrzCount2 = 7;
  r.skewers_f = 1;
  getPresetBlockData_Lay("$\tOld\rA\t12.500000\rG\t3\r", &r, 0);
  EXPECT_DOUBLE_EQ(r.hrzUSize, 12.5);
  EXPECT_EQ(r.hrzCount, 3);
  EXPECT_EQ(r.maxPageCount, 1);
  EXPECT_EQ(r.hrzCount2, 1);
  EXPECT_EQ(r.remainAssign_f, 1);
  EXPECT_EQ(r.skewers_f, 0);
  EXPECT_EQ(r.modeSW, -1);
  EXPECT_EQ(r.totalCount, 0);
  getPresetBlockData_Lay("$\tDefault Setting\rK\t4\rZ\t0\r", &r, -2);
  EXPECT_EQ(r.maxPageCount, 1);
  EXPECT_EQ(r.remainAssign_f, 1);
}

TEST(ArrangementPreset, WrittenBlockReadsBackTheSameRecord) {
  _Params_Lay_ r;
  setFactoryDefaults_Lay(r);
  r.hrzUSize = 100.25, r.vrtGap = -2.5, r.hrzCount = 4, r.packStyle = 3, r.multiLayout_f = 1, r.skewers_f = 1;
  r.hrzCount2 = 2, r.remainAssign_f = 0, r.maxPageCount = 9;
  std::vector<char> block(kPresetBlockDataSize, 0);
  setPresetBlockData_Lay(block.data(), &r);
  _Params_Lay_ back;
  getPresetBlockData_Lay(block.data(), &back, 0);
  EXPECT_DOUBLE_EQ(back.hrzUSize, 100.25);
  EXPECT_DOUBLE_EQ(back.vrtGap, -2.5);
  EXPECT_EQ(back.hrzCount, 4);
  EXPECT_EQ(back.packStyle, 3);
  EXPECT_EQ(back.multiLayout_f, 1);
  EXPECT_EQ(back.skewers_f, 1);
  EXPECT_EQ(back.hrzCount2, 2);
  EXPECT_EQ(back.remainAssign_f, 0);
  EXPECT_EQ(back.maxPageCount, 9);
}

TEST(ControlDescriptors, DecodeToControlCharacters) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"A<CR>B", "A\rB"},   {"A<TAB>B", "A\tB"}, {"A<HT>B", "A\tB"},    {"A<;note>B", "AB"},
      {"<X>", "<X>"},       {"<C", "<C"},        {"A\r\nB", "A\rB"},    {"A\n\rB", "A\rB"},
      {"A<US>B<IS1>", "A\x1f" "B\x1f"},          {"A<NUL>B", "A"},      {"a<cr>b", "a<cr>b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    std::string s = c.in;
    ctrlDescriptorToCode_Lay(s);
    EXPECT_EQ(s, c.out);
  }
}

TEST(ControlDescriptors, EncodeBackWithLineEndsAsCR) {
  std::string s = "A\x03" "B\r\nC\x7f";
  ctrlCodeToDescriptor_Lay(s);
  EXPECT_EQ(s, "A<ETX>B<CR>C<DEL>");
}

TEST(PageNumberText, FirstRunOfDigitsIsRenumberedAndPadded) {
  int64_t first = 0;
  EXPECT_EQ(pageNumberText("Page 007", 1, first), "Page 007");
  EXPECT_EQ(first, 7);
  EXPECT_EQ(pageNumberText("Page 007", 12, first), "Page 018");
  EXPECT_EQ(pageNumberText("Page 9 of", 3, first = 9), "Page 11 of");
  EXPECT_EQ(pageNumberText("no digits", 12, first), "12");
}

TEST(AmpersandSplit, DoubledAmpersandIsOneAndFirstSingleStartsTheRest) {
  std::string a, b;
  splitAtAmpersand("4901234567894&12345", a, b);
  EXPECT_EQ(a, "4901234567894");
  EXPECT_EQ(b, "12345");
  splitAtAmpersand("AB&&C&D&E", a, b);
  EXPECT_EQ(a, "AB&C");
  EXPECT_EQ(b, "D&E");
  splitAtAmpersand("&X", a, b);
  EXPECT_EQ(a, "");
  EXPECT_EQ(b, "X");
}

using EngineArt = MergeDocTest;

std::vector<AIArtHandle> textFrames() {
  AIMatchingArtSpec layoutSpec{kTextFrameArt, 0, 0};
  AIArtHandle** list = nullptr;
  int32_t n = 0;
  sAIMatchingArt->GetMatchingArt(&layoutSpec, 1, &list, &n);
  std::vector<AIArtHandle> v(*list, *list + n);
  sAIMdMemory->MdMemoryDisposeHandle(list);
  return v;
}

TEST_F(EngineArt, EmptyFieldsMakeNoCopyWithoutStarAnEmptyOneWithItAndShortRecordsNone) {
  setDataFilePath(*g, writeFile("d.txt", "a\t\nb\t\n\t\nc\n"));
  AIArtHandle plain = pointText("P", {20, 700});
  assign(plain, "2");
  AIArtHandle star = pointText("S", {20, 680});
  assign(star, "2*");
  select(plain);
  select(star);
  ASSERT_EQ(generateObject_Lay(oneRow(4), false), kDataEndErr);
  int plainCopies = 0, starCopies = 0;
  for (AIArtHandle t : textFrames()) {
    EXPECT_EQ(textOf(t), "");
    (assignment(t) == "2" ? plainCopies : starCopies)++;
  }
  EXPECT_EQ(plainCopies, 0);
  EXPECT_EQ(starCopies, 3);  // the fourth record has no second field
}

TEST_F(EngineArt, ImageMarkerWithoutItsFileKeepsTheMarkerText) {
  setDataFilePath(*g, writeFile("d.txt", "missing.png\n"));
  AIArtHandle marker = pointText("=IMAGE", {20, 700});
  assign(marker, "1");
  select(marker);
  ASSERT_EQ(generateObject_Lay(oneRow(1), true), kDataEndErr);
  const auto texts = textFrames();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(textOf(texts[0]), "=IMAGE");
}

TEST_F(EngineArt, BarcodeDataTheKindCannotEncodeLeavesTheCellWithoutItAndTheRunGoesOn) {
  setDataFilePath(*g, writeFile("d.txt", "491234567890\nnot digits\n4912345678904\n"));
  _Params_EANUPC_ r;
  ean_upc::setFactoryValuesEanUpc(ean_upc::kJAN13Info, &r);
  r.text_f = 0;
  const MadeCode code = symbologyByCode(0)->ops.makeupCode(&r);
  ASSERT_TRUE(code);
  AIRealMatrix m;
  m.tx = 20, m.ty = 700;
  g->replaceBCArt = nullptr;
  g->paramsSlots[0] = &r;  // new barcodes are tagged from the kind's panel record
  ASSERT_EQ(quox::test::genBarcodeOnGlobalArt(*symbologyByCode(0), 0, &r, code, m, 0).err, kNoErr);
  g->paramsSlots[0] = nullptr;
  AIArtHandle bc = g->replaceBCArt;
  assign(bc, "1");
  select(bc);
  ASSERT_EQ(generateObject_Lay(oneRow(3), false), kDataEndErr);
  AIMatchingArtSpec layoutSpec{kGroupArt, 0, 0};
  AIArtHandle** list = nullptr;
  int32_t n = 0;
  sAIMatchingArt->GetMatchingArt(&layoutSpec, 1, &list, &n);
  int made = 0;
  for (int32_t i = 0; i < n; ++i) {
    const char* marker = nullptr;
    if (sAITag->GetTag((*list)[i], kBarcodeMarkerTag, kTagString, &marker) == kNoErr && std::string(marker) == "Parent") {
      ++made;
      EXPECT_EQ(assignment((*list)[i]), "1");  // regenerated barcodes keep their assignment
    }
  }
  sAIMdMemory->MdMemoryDisposeHandle(list);
  EXPECT_EQ(made, 2);
}

TEST_F(EngineArt, BarcodeWhoseKindTagsAreGoneIsReportedAsAnotherKind) {
  _Params_EANUPC_ r;
  ean_upc::setFactoryValuesEanUpc(ean_upc::kJAN13Info, &r);
  r.text_f = 0;
  const MadeCode code = symbologyByCode(0)->ops.makeupCode(&r);
  ASSERT_TRUE(code);
  AIRealMatrix m;
  g->replaceBCArt = nullptr;
  g->paramsSlots[0] = &r;  // new barcodes are tagged from the kind's panel record
  ASSERT_EQ(quox::test::genBarcodeOnGlobalArt(*symbologyByCode(0), 0, &r, code, m, 0).err, kNoErr);
  g->paramsSlots[0] = nullptr;
  AIArtHandle bc = g->replaceBCArt;
  int32_t count = 0;
  sAITag->CountTags(bc, &count);
  std::vector<std::string> names;
  for (int32_t i = 0; i < count; ++i) {
    const char* name = nullptr;
    sAITag->GetNthTag(bc, i, &name);
    if (std::string(name) != kBarcodeMarkerTag) names.push_back(name);
  }
  for (const auto& name : names) sAITag->DeleteTag(bc, name.c_str());
  AIArtHandle loc = nullptr;
  searchBCLocObject(bc, &loc);
  const std::string text = "4912345678904";
  EXPECT_EQ(replaceBarcode(bc, loc, &text, 0, 0, 0), kBarcodeKindChangedErr);
  EXPECT_EQ(g->mergeBCParams, nullptr);
}

TEST_F(EngineArt, OutlineGuideDrawsFirstRowAndColumnAndReadsItsArrangementBack) {
  AIArtHandle t = rect(20, 700, 70, 650);
  select(t);
  _Params_Lay_ lay;
  setFactoryDefaults_Lay(lay);
  lay.hrzUSize = lay.vrtUSize = 50;
  lay.hrzCount = 4, lay.vrtCount = 3;
  lay.hrzGap = 10, lay.vrtGap = -2.5;
  lay.hrzSpan = 4 * 50 + 3 * 10, lay.vrtSpan = 3 * 50 - 2 * 2.5;
  lay.drawOutline_f = 1;
  lay.skewers_f = 1;
  ASSERT_EQ(drawOutline(lay), kNoErr);
  AIMatchingArtSpec layoutSpec{kGroupArt, 0, 0};
  AIArtHandle** list = nullptr;
  int32_t n = 0;
  sAIMatchingArt->GetMatchingArt(&layoutSpec, 1, &list, &n);
  AIArtHandle guide = nullptr;
  for (int32_t i = 0; i < n; ++i) {
    AIBoolean has = false;
    sAITag->HasTag((*list)[i], kOutlineGuideTag, &has);
    if (has) guide = (*list)[i];
  }
  sAIMdMemory->MdMemoryDisposeHandle(list);
  ASSERT_NE(guide, nullptr);
  EXPECT_EQ(children(guide).size(), 8u);  // 4 + 2 rectangles, the mark, the circle
  const char* gap = nullptr;
  sAITag->GetTag(guide, "F", kTagString, &gap);
  EXPECT_STREQ(gap, "_2.500000");
  AIBoolean has = true;
  sAITag->HasTag(guide, "M", &has);
  EXPECT_FALSE(has);
  _Params_Lay_ back;
  ASSERT_EQ(getTagParams_Guide(guide, &back), kNoErr);
  EXPECT_EQ(back.hrzCount, 4);
  EXPECT_EQ(back.vrtCount, 3);
  EXPECT_DOUBLE_EQ(back.vrtGap, -2.5);
  EXPECT_EQ(back.skewers_f, 1);
  lay.drawOutline_f = 0;
  EXPECT_EQ(drawOutline(lay), kNoErr);
  EXPECT_FALSE(sAIArt->ValidArt(guide, true));
  EXPECT_EQ(drawOutline(lay), kNoErr);  // no guide left: still 0
}

TEST_F(EngineArt, DuplicateModeFillsEveryCellAndRemovesTheOriginals) {
  AIArtHandle t = rect(20, 700, 70, 650);
  select(t);
  _Params_Lay_ lay = oneRow(3);
  lay.vrtCount = 2;
  lay.vrtSpan = 110;
  lay.vrtGap = 10;
  ASSERT_EQ(duplicateObject_Lay(lay), kNoErr);
  EXPECT_FALSE(sAIArt->ValidArt(t, true));
  const auto copies = children(layerGroup());
  ASSERT_EQ(copies.size(), 6u);
  std::vector<std::pair<long, long>> at;
  for (AIArtHandle c : copies) {
    AIRealRect b;
    sAIArt->GetArtBounds(c, &b);
    at.push_back({std::lround(b.left), std::lround(b.top)});
  }
  std::sort(at.begin(), at.end());
  const std::vector<std::pair<long, long>> want = {{20, 640}, {20, 700}, {80, 640}, {80, 700}, {140, 640}, {140, 700}};
  EXPECT_EQ(at, want);
}

}  // namespace
}  // namespace quox::test

namespace quox::test {
namespace {

std::string pstr(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

// The engine's data entries are in the kind table once the engine is registered.
class MergeData : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(registerMergeEntries(), kNoErr); }
};

TEST_F(MergeData, BookCodeDropsISBNTakesThePrefixAndDerivesThePrices) {
  _Params_BOOK_ r;
  ASSERT_TRUE(enterMergeData(5, &r, "ISBN978-4-12-345678-9&\\1500"));
  EXPECT_EQ(pstr(r.JANPrfx1), "978");
  EXPECT_EQ(pstr(r.ISBNCode), "4-12-345678-9");
  EXPECT_EQ(pstr(r.CPCode), "\xC2\xA5" "1500");
  EXPECT_STRNE(r.dPricePart2, "");
  EXPECT_STRNE(r.dPricePartT2, "");
}

TEST_F(MergeData, JAN13TakesItsAddOnAfterTheAmpersand) {
  _Params_EANUPC_ r;
  ASSERT_TRUE(enterMergeData(0, &r, "4901234567894&12345"));
  EXPECT_EQ(pstr(r.data), "4901234567894");
  EXPECT_EQ(pstr(r.addonData), "12345");
}

TEST_F(MergeData, PeriodicalCodeSplitsIntoDataAddOnAndSuffix) {
  _Params_MAGZ_ r;
  ASSERT_TRUE(enterMergeData(6, &r, "4910123450123&01234&EXTRA&MORE"));
  EXPECT_EQ(pstr(r.data), "4910123450123");
  EXPECT_EQ(pstr(r.addonData), "01234");
  EXPECT_STREQ(r.zasshiCodeSuffixText, "EXTRA&MORE");
  EXPECT_STREQ(r.zasshiCodeSeparator2, "/");
}

TEST_F(MergeData, LinearDataIsCutAt255Bytes) {
  _Params_CODE39_ r;
  ASSERT_TRUE(enterMergeData(10, &r, std::string(300, 'A')));
  EXPECT_EQ(r.data[0], 255);
}

}  // namespace
}  // namespace quox::test

namespace quox::test {
namespace {

using ImageMarker = MergeDocTest;

TEST_F(ImageMarker, AreaTextImageIsScaledIntoTheFrameAndAlignedByItsJustification) {
  const std::string data = writeFile("d.txt", "");
  copyFixture("host/checker.png", "checker.png");  // 40 x 20 pixels
  const struct {
    double w, h;
    ATE::ParagraphJustification just;
    AIRealRect want;  // relative to the frame's top-left, y up
  } cases[] = {
      {100, 50, ATE::kLeftJustify, {0, 0, 100, -50}},         // scale 2.5 by the height
      {50, 100, ATE::kLeftJustify, {0, 0, 50, -25}},          // scale 1.25 by the width
      {50, 100, ATE::kCenterJustify, {0, -37.5, 50, -62.5}},  // moved down by half the room
      {100, 50, ATE::kRightJustify, {0, 0, 100, -50}},
      {100, 80, ATE::kFullJustifyLastLineFull, {0, 0, 100, -80}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " " + std::to_string(c.just));
    AIArtHandle t = areaText("=IMAGE", 20, 700, 20 + c.w, 700 - c.h);
    ATE::ITextRange r;
    sAITextFrame->GetATETextRange(t, &r);
    ATE::IParaFeatures pf;
    pf.SetJustification(c.just);
    r.SetLocalParaFeatures(pf);
    assign(t, "1");
    ASSERT_EQ(replaceTextToImage(t, "checker.png", data, 0, 0, true, 1, 1), kNoErr);
    AIArtHandle image = nullptr;
    sAIArt->GetArtPriorSibling(t, &image);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(assignment(image), "1");
    AIRealRect b;
    sAIArt->GetArtBounds(image, &b);
    EXPECT_NEAR(b.left, 20 + c.want.left, 1e-6);
    EXPECT_NEAR(b.top, 700 + c.want.top, 1e-6);
    EXPECT_NEAR(b.right, 20 + c.want.right, 1e-6);
    EXPECT_NEAR(b.bottom, 700 + c.want.bottom, 1e-6);
    sAIArt->DisposeArt(image);
    sAIArt->DisposeArt(t);
  }
}

TEST_F(ImageMarker, PointTextImageKeepsItsSizeTimesTheMarkerScales) {
  const std::string data = writeFile("d.txt", "");
  copyFixture("host/checker.png", "checker.png");
  AIArtHandle t = pointText("=IMAGE,50,200", {20, 700});
  LayoutSpec layoutSpec;
  ASSERT_EQ(parseTextObj(t, layoutSpec, true), kNoErr);
  EXPECT_EQ(layoutSpec.objKind, kObjLinkedMarker);
  ASSERT_EQ(replaceTextToImage(t, "checker.png", data, 0, 0, false, layoutSpec.imageScaleH, layoutSpec.imageScaleV), kNoErr);
  AIArtHandle image = nullptr;
  sAIArt->GetArtPriorSibling(t, &image);
  int16_t type = 0;
  sAIArt->GetArtType(image, &type);
  EXPECT_EQ(type, kRasterArt);  // "==IMAGE" texts ask for an embedded image; this call did
  AIRealRect b;
  sAIArt->GetArtBounds(image, &b);
  EXPECT_NEAR(b.right - b.left, 20, 1e-6);
  EXPECT_NEAR(b.top - b.bottom, 40, 1e-6);
  EXPECT_NEAR(b.left, 20, 1e-6);
  EXPECT_NEAR(b.top, 700, 1e-6);
}

TEST_F(ImageMarker, FoldersAndMissingFilesPlaceNothing) {
  const std::string data = writeFile("d.txt", "");
  std::filesystem::create_directories(folder_ / "dir.png");
  AIArtHandle t = pointText("=IMAGE", {20, 700});
  EXPECT_EQ(replaceTextToImage(t, "dir.png", data, 0, 0, true, 1, 1), -1);
  EXPECT_EQ(replaceTextToImage(t, "none.png", data, 0, 0, true, 1, 1), -1);
  writeFile("bad.png", "not an image");
  EXPECT_EQ(replaceTextToImage(t, "bad.png", data, 0, 0, true, 1, 1), -1);
  EXPECT_EQ(children(layerGroup()).size(), 1u);
}

using ArrangementSetup = MergeDocTest;

TEST_F(ArrangementSetup, FirstUseWritesTheFactoryRecordAndResetsTheMergeState) {
  _Params_Lay_ r;
  g->startRecNum = 9;
  setDataFilePath(*g, "/x.txt");
  ASSERT_EQ(setupDefaultParms_Lay(&r, *g), kNoErr);
  EXPECT_TRUE(std::filesystem::exists(folder_ / kRecordMatrixPresetFile));
  EXPECT_EQ(r.remainAssign_f, 1);
  EXPECT_EQ(r.hrzCount, 1);
  EXPECT_EQ(g->startRecNum, 1);
  EXPECT_STREQ(g->dataFilePath, "");
  Params_TextAdjust t;
  ASSERT_EQ(setupDefaultParms_TextAdjust(&t), kNoErr);
  EXPECT_EQ(t.trackingMin, -50);
  EXPECT_EQ(t.hScalingSmaller_f, 1);
  EXPECT_TRUE(std::filesystem::exists(folder_ / kTextAdjustPresetFile));
}

}  // namespace
}  // namespace quox::test

namespace quox::test {
namespace {

using ThreadedText = MergeDocTest;

TEST_F(ThreadedText, CopyIsAThreadOfItsOwnAndOnlyTheFirstFrameCopies) {
  setDataFilePath(*g, writeFile("d.txt", "AAAA BBBB CCCC DDDD EEEE FFFF GGGG HHHH\n"));
  AIArtHandle a = areaText("x", 20, 700, 80, 686);
  AIArtHandle box = rect(20, 660, 80, 646);
  AIArtHandle b = nullptr;
  ASSERT_EQ(sAITextFrame->NewInPathText(kPlaceAboveAll, nullptr, kHorizontalTextOrientation, box, &b), kNoErr);
  sAIArt->DisposeArt(box);
  ASSERT_EQ(sAITextFrame->ThreadTextFrames(a, b), kNoErr);
  assign(a, "1");
  select(a);
  select(b);
  _Params_Lay_ lay;
  setFactoryDefaults_Lay(lay);
  ASSERT_EQ(generateObject_Lay(lay, true), kDataEndErr);
  EXPECT_FALSE(sAIArt->ValidArt(a, true));
  EXPECT_FALSE(sAIArt->ValidArt(b, true));
  const auto frames = textFrames();
  ASSERT_EQ(frames.size(), 2u);
  ATE::ITextFrame first(frames[0]);
  if (!first.GetPrev().IsNull()) first = ATE::ITextFrame(frames[1]);
  EXPECT_TRUE(first.IsThreaded());
  EXPECT_EQ(first.GetStory().CountFrames(), 2);
  EXPECT_EQ(textOf(first.GetArt()), "AAAA BBBB CCCC DDDD EEEE FFFF GGGG HHHH");
}

}  // namespace
}  // namespace quox::test
