// Data Matrix and PDF417 as kinds: make-up into the global block, full sizes, default
// set-up through the preset file, tag and preset round trips (older tag keys included),
// the symbology table rows.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "foundation/art_tags.h"
#include "foundation/preset_block.h"
#include "foundation/preset_store.h"
#include "foundation/symbology_table.h"
#include "tests/symbologies/matrix2d/dm_pdf417_kind_fixture.h"
#include "tests/support/global_art.h"

namespace quox {
namespace {

using test::Kind2DTest;

// Every stored field away from its factory value.
void unusualDM(_Params_DataMatrix_& r) {
  r.barOverprint_f = 1, r.textOverprint_f = 1, r.frameOpaque_f = 1, r.frameOpacity = 0.25;
  r.GS1DataMatrix_f = 1, r.symbolShape = 1, r.squareSymbolSize = 5, r.rectSymbolSize = 3, r.encodingScheme = 2;
  std::strcpy(r.data, "(01)04901234567894(10)ÄB<CR>");
  r.text_f = 0, r.outlineText_f = 1, r.symbolReverse_f = 1;
  std::strcpy(r.exceptChars, "-");
  r.moduleSize = 2.5, r.moduleShape = 3, r.widthAdjust = -12.5, r.quietModuleWidth = 4;
  r.font.fontIndex = 7, r.font.fontFormat = 1, r.font.fontSize = 9.5;
  r.font.fontFace[0] = 4, std::memcpy(r.font.fontFace + 1, "OCRB", 4);
  r.textAlign = 2, r.hrzOffset = -1.5, r.vrtOffset = 2.25, r.GS1TextLines_f = 1, r.textLeadingRatio = 1.5;
  r.tracking = 50, r.tHScale = 80;
  r.head.sameColor_f = 0;
  r.head.colors[1].grayScale = 0.5;
}

void unusualPDF(_Params_PDF417_& r) {
  r.barOverprint_f = 1, r.textOverprint_f = 1, r.frameOpaque_f = 1, r.frameOpacity = 0.75, r.compactPDF417_f = 1;
  r.symbolRowCount = 12, r.symbolColumnCount = -1, r.errorLevel = 4, r.encodingScheme = 1;
  std::strcpy(r.data, "Grüße<TAB>x");
  std::strcpy(r.exceptChars, " ");
  r.text_f = 0, r.outlineText_f = 1, r.symbolReverse_f = 1;
  r.moduleWidth = 1.25, r.moduleHeight = 4, r.widthAdjust = 30, r.hQZModuleCount = 5, r.vQZModuleCount = 6;
  r.font.fontIndex = 3, r.font.fontFormat = 0, r.font.fontSize = 8;
  r.font.fontFace[0] = 3, std::memcpy(r.font.fontFace + 1, "Foo", 3);
  r.textAlign = 10, r.hrzOffset = 1, r.vrtOffset = -2, r.tracking = -20, r.tHScale = 120;
  r.head.sameColor_f = 0;
}

template <class R, class W>
std::string blockOf(const R& record, W writer) {
  std::vector<char> block(kPresetBlockDataSize, 0);
  writer(block.data(), &record);
  return block.data();
}

std::string dmBlock(const _Params_DataMatrix_& r) { return blockOf(r, setPresetBlockData_DataMatrix); }
std::string pdfBlock(const _Params_PDF417_& r) { return blockOf(r, setPresetBlockData_PDF417); }
// The key lines of a block: the stored values, whatever the preset is called.
std::string keyLines(const std::string& block) { return block.substr(block.find('\r') + 1); }

TEST_F(Kind2DTest, MakeUpMarksTheComposedCodeAndReturnsTheEncoderOutput) {
  const SymbologyOps& dmOps = symbologyByPanelKind(kPanelKind_DataMatrix)->ops;
  const SymbologyOps& pdfOps = symbologyByPanelKind(kPanelKind_PDF417)->ops;
  float ratio = -1;
  ASSERT_TRUE(makeupCode_DataMatrix(dm.get(), &ratio));
  const MadeCode madeDM = dmOps.makeupCode(dm.get());
  EXPECT_EQ(madeDM.code.composed, "?");
  EXPECT_NEAR(ratio, 17.0 / 18.0, 1e-6);
  const DataMatrixCode* dmCode = madeDM.detailAs<DataMatrixCode>();
  ASSERT_NE(dmCode, nullptr);
  EXPECT_EQ(dmCode->raw.size(), 24u);
  EXPECT_EQ(dmCode->raw, "A1B2C3D4E5F6G7H8I9J0K1L2");
  EXPECT_EQ(dmCode->encoded.codewords.size(), 17u);
  EXPECT_EQ(dmCode->encoded.lastEncodingMode, DMScheme::C40);
  ASSERT_TRUE(makeupCode_PDF417(pdf.get(), &ratio));
  const MadeCode madePDF = pdfOps.makeupCode(pdf.get());
  ASSERT_NE(madePDF.detailAs<PDF417Code>(), nullptr);
  EXPECT_EQ(madePDF.detailAs<PDF417Code>()->encoded.codewords.size(), 24u);
  EXPECT_NEAR(ratio, 1.0, 1e-6);  // 15 data codewords fill the 8 x 3 - 8 - 1 data places
  // Data the symbol cannot take: refused, no composed code, nothing crashes.
  std::memset(dm->data, 'A', 5000);
  dm->data[5000] = 0;
  EXPECT_FALSE(makeupCode_DataMatrix(dm.get(), &ratio));
  EXPECT_EQ(dmOps.makeupCode(dm.get()).code.composed, "");
  pdf->encodingScheme = 2;  // numeric, with letters in the data
  EXPECT_FALSE(makeupCode_PDF417(pdf.get(), &ratio));
  EXPECT_EQ(pdfOps.makeupCode(pdf.get()).code.composed, "");
  EXPECT_EQ(generateBarcode_PDF417(pdf.get(), nullptr, quox::test::shownCode(), quox::test::globalArtArea()), kNoErr);  // nothing ready: nothing drawn
}

TEST_F(Kind2DTest, DataWithoutItsTerminatorIsRefused) {
  std::memset(dm->data, 'A', sizeof dm->data);
  EXPECT_FALSE(makeupCode_DataMatrix(dm.get(), nullptr));
  std::memset(pdf->data, 'A', sizeof pdf->data);
  EXPECT_FALSE(makeupCode_PDF417(pdf.get(), nullptr));
  EXPECT_EQ(composed(), "");
}

TEST_F(Kind2DTest, FullSizesIncludeTheQuietZones) {
  double w = -1, h = -1;
  calcFullSize_DataMatrix(dm.get(), &w, &h);
  EXPECT_EQ(w, 0);
  ASSERT_TRUE(makeupCode_DataMatrix(dm.get(), nullptr));
  calcFullSize_DataMatrix(dm.get(), &w, &h);
  EXPECT_NEAR(w, 22 * 25.4 / 72, 1e-9);  // 18x18 and two modules each side
  EXPECT_NEAR(h, 22 * 25.4 / 72, 1e-9);
  ASSERT_TRUE(makeupCode_PDF417(pdf.get(), nullptr));
  calcFullSize_PDF417(pdf.get(), &w, &h);
  EXPECT_NEAR(w, 124 * 25.4 / 72, 1e-9);
  EXPECT_NEAR(h, 28 * 25.4 / 72, 1e-9);
  EXPECT_NEAR(symbologyByPanelKind(kPanelKind_PDF417)->ops.calcFullWidth(pdf.get(), {}), w, 1e-12);
}

TEST_F(Kind2DTest, DefaultSetUpCreatesTheFileWithFactoryValuesThenReadsTheLastSetting) {
  auto rec = std::make_unique<_Params_DataMatrix_>();
  unusualDM(*rec);
  std::strcpy(rec->head.presetFileName, "QUOX5_PST_DataMatrix.txt");
  ASSERT_EQ(setupDefaultParms_DataMatrix(rec.get()), kNoErr);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "QUOX5_PST_DataMatrix.txt"));
  EXPECT_EQ(keyLines(dmBlock(*rec)), keyLines(dmBlock(*dm)));  // the factory values
  EXPECT_NEAR(rec->font.fontSize, 5.6, 1e-9);
  rec->moduleSize = 3;
  ASSERT_EQ(updatePresetData(rec.get(), -1), kNoErr);
  auto again = std::make_unique<_Params_DataMatrix_>();
  std::strcpy(again->head.presetFileName, "QUOX5_PST_DataMatrix.txt");
  ASSERT_EQ(setupDefaultParms_DataMatrix(again.get()), kNoErr);
  EXPECT_EQ(again->moduleSize, 3);

  auto p = std::make_unique<_Params_PDF417_>();
  std::strcpy(p->head.presetFileName, "QUOX5_PST_PDF417.txt");
  p->symbolColumnCount = 9;
  ASSERT_EQ(setupDefaultParms_PDF417(p.get()), kNoErr);
  EXPECT_EQ(p->symbolColumnCount, 3);
  EXPECT_EQ(p->symbolRowCount, -1);
  EXPECT_EQ(p->hQZModuleCount, 2);
  EXPECT_EQ(keyLines(pdfBlock(*p)), keyLines(pdfBlock(*pdf)));
}

TEST_F(Kind2DTest, PresetBlocksRoundTripToAnEqualRecord) {
  unusualDM(*dm);
  auto back = std::make_unique<_Params_DataMatrix_>();
  const std::string block = dmBlock(*dm);
  getPresetBlockData_DataMatrix(block.c_str(), back.get(), 0);
  EXPECT_EQ(keyLines(dmBlock(*back)), keyLines(block));
  EXPECT_STREQ(back->data, dm->data);
  EXPECT_EQ(back->moduleSize, 2.5);
  EXPECT_EQ(back->head.colors[1].grayScale, 0.5);

  unusualPDF(*pdf);
  auto p = std::make_unique<_Params_PDF417_>();
  const std::string pb = pdfBlock(*pdf);
  getPresetBlockData_PDF417(pb.c_str(), p.get(), 0);
  EXPECT_EQ(keyLines(pdfBlock(*p)), keyLines(pb));
  EXPECT_EQ(p->compactPDF417_f, 1);
  EXPECT_EQ(p->frameOpacity, 0.75);
}

TEST_F(Kind2DTest, DataMatrixBlockKeepsModuleSizeInPointsAndMillimetres) {
  dm->moduleSize = 72.0 / 25.4;  // 1 mm
  const std::string block = dmBlock(*dm);
  EXPECT_NE(block.find("\rL\t1.000000\r"), std::string::npos) << block;
  EXPECT_NE(block.find("\ra\t2.834646\r"), std::string::npos);
  // A block of the older version has only the millimetres.
  std::string old = block;
  old.erase(old.find("\ra\t") + 1, std::strlen("a\t2.834646\r"));
  auto back = std::make_unique<_Params_DataMatrix_>();
  getPresetBlockData_DataMatrix(old.c_str(), back.get(), 0);
  EXPECT_NEAR(back->moduleSize, 72.0 / 25.4, 1e-6);
}

TEST_F(Kind2DTest, DefaultSettingLoadsTheSampleOfTheGs1Mode) {
  unusualDM(*dm);
  const std::string block = dmBlock(*dm);
  auto r = std::make_unique<_Params_DataMatrix_>();
  r->GS1DataMatrix_f = 1;
  getPresetBlockData_DataMatrix(block.c_str(), r.get(), -2);
  EXPECT_STREQ(r->data, kGS1SampleData_DataMatrix);
  EXPECT_EQ(r->GS1DataMatrix_f, 1);
  EXPECT_STREQ(r->exceptChars, "");
  EXPECT_EQ(r->textAlign, 9);
  EXPECT_EQ(r->moduleSize, 1.0);
  EXPECT_EQ(r->moduleShape, 1);
  EXPECT_EQ(r->frameOpacity, 0);
  r->GS1DataMatrix_f = 0;
  getPresetBlockData_DataMatrix(block.c_str(), r.get(), -2);
  EXPECT_STREQ(r->data, kSampleData_DataMatrix);

  unusualPDF(*pdf);
  auto p = std::make_unique<_Params_PDF417_>();
  getPresetBlockData_PDF417(pdfBlock(*pdf).c_str(), p.get(), -2);
  EXPECT_EQ(p->frameOpacity, 0);
  EXPECT_EQ(p->head.sameColor_f, 1);  // colours reset to the model's
}

TEST_F(Kind2DTest, TagsRoundTripToAnEqualRecord) {
  unusualDM(*dm);
  AIArtHandle a = group();
  ASSERT_EQ(setTagParams_DataMatrix(a, dm.get()), kNoErr);
  auto back = std::make_unique<_Params_DataMatrix_>();
  ASSERT_EQ(getTagParams_DataMatrix(a, back.get(), false), kNoErr);
  EXPECT_EQ(keyLines(dmBlock(*back)), keyLines(dmBlock(*dm)));

  unusualPDF(*pdf);
  AIArtHandle b = group();
  ASSERT_EQ(setTagParams_PDF417(b, pdf.get()), kNoErr);
  const char* format = nullptr;
  ASSERT_EQ(sAITag->GetTag(b, "ZLM_kvrpd_PDF417__", kTagString, &format), kNoErr);
  EXPECT_STREQ(format, "QUOX5");
  auto p = std::make_unique<_Params_PDF417_>();
  ASSERT_EQ(getTagParams_PDF417(b, p.get(), false), kNoErr);
  EXPECT_EQ(keyLines(pdfBlock(*p)), keyLines(pdfBlock(*pdf)));
}

// The same tags under the older key form: one-letter keys named after the kind tag.
AIArtHandle legacyCopy(AIArtHandle from, AIArtHandle to, const char* oldKindTag, const char* newKindTag) {
  int32_t n = 0;
  sAITag->CountTags(from, &n);
  for (int32_t i = 0; i < n; ++i) {
    const char* name = nullptr;
    const char* value = nullptr;
    sAITag->GetNthTag(from, i, &name);
    sAITag->GetTag(from, name, kTagString, &value);
    std::string key = name;
    if (key == newKindTag) {
      sAITag->SetTag(to, oldKindTag, kTagString, "QUOX3");
      continue;
    }
    if (key.size() == 1) key = std::string(oldKindTag, std::strlen(oldKindTag) - 1) + key;
    sAITag->SetTag(to, key.c_str(), kTagString, value);
  }
  return to;
}

TEST_F(Kind2DTest, OlderTagKeysAreRead) {
  unusualDM(*dm);
  AIArtHandle a = group();
  ASSERT_EQ(setTagParams_DataMatrix(a, dm.get()), kNoErr);
  sAITag->DeleteTag(a, "a");  // older tags: module size in millimetres only
  AIArtHandle old = legacyCopy(a, group(), "ZLM_kvrpd_DataMatrix__", "ZLM_kvrpd_DataMatrix_2__");
  auto back = std::make_unique<_Params_DataMatrix_>();
  ASSERT_EQ(getTagParams_DataMatrix(old, back.get(), false), kNoErr);
  EXPECT_STREQ(back->data, dm->data);
  EXPECT_NEAR(back->moduleSize, 2.5, 1e-5);
  EXPECT_EQ(back->frameOpacity, 0.25);  // "J0" literal in both forms
  EXPECT_EQ(back->moduleShape, 3);

  unusualPDF(*pdf);
  AIArtHandle b = group();
  ASSERT_EQ(setTagParams_PDF417(b, pdf.get()), kNoErr);
  AIArtHandle oldP = group();
  legacyCopy(b, oldP, "ZLM_kvrpd_PDF417__", "ZLM_kvrpd_PDF417__");
  auto p = std::make_unique<_Params_PDF417_>();
  ASSERT_EQ(getTagParams_PDF417(oldP, p.get(), false), kNoErr);
  EXPECT_EQ(keyLines(pdfBlock(*p)), keyLines(pdfBlock(*pdf)));
}

TEST_F(Kind2DTest, MissingTagsFollowTheReadingRules) {
  AIArtHandle a = group();
  ASSERT_EQ(setTagParams_DataMatrix(a, dm.get()), kNoErr);
  sAITag->DeleteTag(a, "F");
  auto r = std::make_unique<_Params_DataMatrix_>();
  EXPECT_EQ(getTagParams_DataMatrix(a, r.get(), false), kDataTagMissingErr);
  // Without "K" the reverse flag clears and the fields after it keep their values.
  AIArtHandle b = group();
  dm->symbolReverse_f = 1;
  dm->quietModuleWidth = 7;
  ASSERT_EQ(setTagParams_DataMatrix(b, dm.get()), kNoErr);
  sAITag->DeleteTag(b, "K");
  auto k = std::make_unique<_Params_DataMatrix_>();
  k->symbolReverse_f = 1;
  EXPECT_EQ(getTagParams_DataMatrix(b, k.get(), false), kTagNotFoundErr);
  EXPECT_EQ(k->symbolReverse_f, 0);
  EXPECT_EQ(k->quietModuleWidth, 2);
  // dataOnly reads the data alone.
  auto d = std::make_unique<_Params_DataMatrix_>();
  std::strcpy(dm->data, "only this");
  dm->quietModuleWidth = 9;
  AIArtHandle c = group();
  ASSERT_EQ(setTagParams_DataMatrix(c, dm.get()), kNoErr);
  EXPECT_EQ(getTagParams_DataMatrix(c, d.get(), true), kNoErr);
  EXPECT_STREQ(d->data, "only this");
  EXPECT_EQ(d->quietModuleWidth, 2);
  // No kind tag: the host's status.
  EXPECT_EQ(getTagParams_PDF417(group(), pdf.get(), false), kTagNotFoundErr);
  // PDF417: a missing data tag is reported whatever else was read; "A3" falls back to 0.
  AIArtHandle e = group();
  pdf->barOverprint_f = 1;
  ASSERT_EQ(setTagParams_PDF417(e, pdf.get()), kNoErr);
  sAITag->DeleteTag(e, "E");
  sAITag->DeleteTag(e, "A3");
  auto p = std::make_unique<_Params_PDF417_>();
  p->barOverprint_f = 1;
  EXPECT_EQ(getTagParams_PDF417(e, p.get(), false), kDataTagMissingErr);
  EXPECT_EQ(p->barOverprint_f, 0);
  // Null records read and write nothing.
  EXPECT_EQ(setTagParams_DataMatrix(a, nullptr), kNoErr);
  EXPECT_EQ(getTagParams_PDF417(a, nullptr, false), kNoErr);
}

TEST_F(Kind2DTest, LongDataTagsAreCutToTheField) {
  AIArtHandle a = group();
  ASSERT_EQ(setTagParams_PDF417(a, pdf.get()), kNoErr);
  const std::string huge(20000, 'Z');
  ASSERT_EQ(sAITag->SetTag(a, "E", kTagString, huge.c_str()), kNoErr);
  ASSERT_EQ(getTagParams_PDF417(a, pdf.get(), false), kNoErr);
  EXPECT_EQ(std::strlen(pdf->data), sizeof pdf->data - 1);
  EXPECT_FALSE(makeupCode_PDF417(pdf.get(), nullptr));  // too many codewords, refused
}

TEST_F(Kind2DTest, TableRowsCarryTheOperations) {
  for (int kind : {kPanelKind_DataMatrix, kPanelKind_PDF417}) {
    SCOPED_TRACE(kind);
    const SymbologyOps& ops = symbologyByPanelKind(kind)->ops;
    EXPECT_TRUE(ops.setupDefaultParms && ops.makeupCode && ops.calcFullWidth && ops.genBarcode &&
                ops.generateBarcode && ops.setTagParams && ops.getTagParams && ops.setPresetBlockData &&
                ops.getPresetBlockData);
  }
  EXPECT_EQ(symbologyByPanelKind(kPanelKind_DataMatrix)->ops.recordSize, sizeof(_Params_DataMatrix_));
  const MadeCode made = symbologyByPanelKind(kPanelKind_PDF417)->ops.makeupCode(pdf.get());
  EXPECT_TRUE(made);
  EXPECT_EQ(made.code.composed, "?");
}

}  // namespace
}  // namespace quox
