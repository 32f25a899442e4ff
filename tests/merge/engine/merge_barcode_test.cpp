// Regeneration of the Code 11 and postal template barcodes with field data: no reader
// knows these kinds, so the new groups are checked through the data their tags hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "foundation/art_builder.h"
#include "foundation/art_tags.h"
#include "foundation/symbology_table.h"
#include "merge/engine/layout_run.h"
#include "merge/engine/merge_barcode.h"
#include "merge/engine/template_art.h"
#include "symbologies/ean_upc/register.h"
#include "symbologies/linear/code11_module.h"
#include "symbologies/linear/linear_module.h"
#include "symbologies/linear/linear_registry.h"
#include "symbologies/linear/postal_module.h"
#include "tests/merge/engine/merge_doc_fixture.h"
#include "tests/support/global_art.h"

namespace quox::test {
namespace {

class MergeBarcode : public MergeDocTest {
 public:
  using MergeDocTest::assign;
  using MergeDocTest::select;
  using MergeDocTest::writeFile;

  void SetUp() override {
    MergeDocTest::SetUp();
    ASSERT_EQ(registerLinearSymbologies(), kNoErr);
  }

  // A template barcode of the kind drawn from the record, at (20, 700).
  template <class R>
  AIArtHandle templateOf(int16_t code, R& record) {
    const SymbologyKind* kind = symbologyByCode(code);
    EXPECT_NE(kind, nullptr);
    if (!kind) return nullptr;
    const MadeCode made = kind->ops.makeupCode(&record);
    EXPECT_TRUE(made);
    AIRealMatrix m;
    m.tx = 20, m.ty = 700;
    g->replaceBCArt = nullptr;
    g->paramsSlots[kind->panelKind] = &record;  // new barcodes are tagged from the kind's panel record
    EXPECT_EQ(quox::test::genBarcodeOnGlobalArt(*kind, code, &record, made, m, 0).err, kNoErr);
    g->paramsSlots[kind->panelKind] = nullptr;
    return g->replaceBCArt;
  }

  // Barcode groups in the document other than the template.
  static std::vector<AIArtHandle> barcodesBut(AIArtHandle templ) {
    AIMatchingArtSpec layoutSpec{kGroupArt, 0, 0};
    AIArtHandle** list = nullptr;
    int32_t n = 0;
    sAIMatchingArt->GetMatchingArt(&layoutSpec, 1, &list, &n);
    std::vector<AIArtHandle> found;
    for (int32_t i = 0; i < n; ++i) {
      const char* marker = nullptr;
      AIArtHandle a = (*list)[i];
      if (a != templ && sAITag->GetTag(a, kBarcodeMarkerTag, kTagString, &marker) == kNoErr &&
          std::string(marker) == "Parent")
        found.push_back(a);
    }
    if (list) sAIMdMemory->MdMemoryDisposeHandle(list);
    return found;
  }
};

// The data tag of a regenerated group, read back through the kind's own tag reader.
template <class R>
std::string dataOf(int16_t code, AIArtHandle art) {
  R back{};
  if (symbologyByCode(code)->ops.getTagParams(art, &back, true) != kNoErr) return "<no tags>";
  return std::string(pStrView(back.data));
}

// A run over three records, the middle one invalid for the kind: the run goes on past
// it, and the two regenerated barcodes are of the kind, keep the template's assignment
// and hold the first and last fields.
template <class R>
void expectThreeRecordRun(MergeBarcode& t, int16_t code, R& record, const std::string& fields,
                          std::vector<std::string> expected) {
  AIArtHandle templ = t.templateOf(code, record);
  ASSERT_NE(templ, nullptr);
  MergeBarcode::assign(templ, "1");
  MergeBarcode::select(templ);
  setDataFilePath(*g, t.writeFile("d.txt", fields));
  ASSERT_EQ(generateObject_Lay(oneRow(3), false), kDataEndErr);
  std::vector<std::string> data;
  for (AIArtHandle a : MergeBarcode::barcodesBut(templ)) {
    data.push_back(dataOf<R>(code, a));
    EXPECT_EQ(MergeBarcode::assignment(a), "1");
    int16_t kind = -1;
    EXPECT_EQ(getBarcodeKind(a, &kind), kNoErr);
    EXPECT_EQ(kind, code);
  }
  std::sort(data.begin(), data.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(data, expected);
  EXPECT_EQ(g->mergeBCParams, nullptr);
}

// Code 11 leaves out characters outside its set: only a field with none of them is invalid.
TEST_F(MergeBarcode, Code11TemplateTakesEachRecordsDataAndSkipsInvalidOnes) {
  _Params_CODE11_ r;
  setFactoryParms_CODE11(&r);
  r.text_f = 0;
  expectThreeRecordRun(*this, 22, r, "123-45\nABC\n9870\n", {"123-45", "9870"});
}

TEST_F(MergeBarcode, JapanPostTemplateTakesEachRecordsDataAndSkipsInvalidOnes) {
  _Params_POST_ r;
  setFactoryParms_POST(&r);
  expectThreeRecordRun(*this, 15, r, "1060032\n123a\n2630023-1-5-10\n", {"1060032", "2630023-1-5-10"});
}

TEST_F(MergeBarcode, PostnetTemplateTakesEachRecordsDataAndSkipsInvalidOnes) {
  _Params_PostNet_ r;
  setFactoryParms_PostNet(&r);
  expectThreeRecordRun(*this, 24, r, "55555\n123456\n12345-6789\n", {"55555", "12345-6789"});
}

// A run reads a template's settings once and its later barcodes keep them; outside a
// run every barcode reads the tags, and each new run reads them again.
TEST_F(MergeBarcode, TemplateSettingsAreReadOncePerRun) {
  _Params_CODE11_ r;
  setFactoryParms_CODE11(&r);
  r.text_f = 0;
  AIArtHandle templ = templateOf(22, r);
  ASSERT_NE(templ, nullptr);
  AIArtHandle location = nullptr;
  ASSERT_EQ(searchBCLocObject(templ, &location), kNoErr);
  ASSERT_NE(location, nullptr);
  enum Run { kNoRun, kFirstRun, kSecondRun };
  const struct {
    Run run;
    double written, made;  // the template's bar height, and the new barcode's
  } steps[] = {
      {kNoRun, 10.16, 10.16}, {kNoRun, 20.5, 20.5},         // every barcode reads the tags
      {kFirstRun, 7.25, 7.25}, {kFirstRun, 9.0, 7.25},      // the run keeps what it read first
      {kSecondRun, 9.0, 9.0},  {kSecondRun, 11.0, 9.0},     // a new run reads again
      {kNoRun, 12.0, 12.0},                                 // and after the runs, every barcode
  };
  std::optional<TemplateBarcodeReads> reads;
  Run current = kNoRun;
  const std::string field = "123";
  for (const auto& step : steps) {
    SCOPED_TRACE(step.written);
    if (step.run != current) {
      reads.reset();
      if (step.run != kNoRun) reads.emplace();
      current = step.run;
    }
    r.dataBarHeight = step.written;
    ASSERT_EQ(symbologyByCode(22)->ops.setTagParams(templ, &r), kNoErr);
    ASSERT_EQ(replaceBarcode(templ, location, &field, 0, 0, 22), kNoErr);
    _Params_CODE11_ back{};
    ASSERT_EQ(symbologyByCode(22)->ops.getTagParams(g->liveBCArt, &back, false), kNoErr);
    EXPECT_EQ(back.dataBarHeight, step.made);
    EXPECT_EQ(std::string(pStrView(back.data)), field);
    EXPECT_EQ(g->mergeBCParams, nullptr);
  }
}

TEST(MergeBarcodeKinds, EveryNamedKindTakesFieldData) {
  ASSERT_EQ(registerMergeEngine(), kNoErr);
  for (int16_t code = 0; code <= 29; ++code) {
    SCOPED_TRACE(code);
    EXPECT_EQ(isMergeableBarcodeKind(code), code != 4 && code != 7 && code != 8);
  }
}

// A record's data read back as field text gives what was entered (the serial mode's
// start codes), with the note of a check digit the user typed.
TEST(MergeBarcodeKinds, DataReadBackIsTheFieldTextEntered) {
  ASSERT_EQ(ean_upc::registerEanUpcSymbologies(), kNoErr);  // the EAN/UPC check-digit tests
  ASSERT_EQ(registerMergeEngine(), kNoErr);
  const struct {
    int16_t code;
    std::string entered, read;
    bool userCheckDigit;
  } cases[] = {
      {0, "490000000000", "490000000000", false},
      {0, "4900000000009", "4900000000009", true},  // JAN-13 with its check digit
      {0, "490000000000&12", "490000000000&12", false},
      {2, "01234567890", "01234567890", false},
      {6, "491234567890&12", "491234567890&12", false},
      {10, "ABC-1", "ABC-1", false},
      {11, "A&B", "A&B", false},               // one text: nothing to split
      {12, "(01)04912345678904", "(01)04912345678904", true},
      {16, "Hello&World", "Hello&World", false},
      {25, "12&&3&X", "12&&3", true},          // the composite only with a composite version
      {28, "ABC", "ABC", false},
      {29, "PDF & text", "PDF & text", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " " + c.entered);
    const SymbologyKind* kind = symbologyByCode(c.code);
    ASSERT_NE(kind, nullptr);
    ASSERT_NE(kind->merge.readData, nullptr);
    std::vector<std::max_align_t> block((size_t(1) << 20) / sizeof(std::max_align_t));  // any kind's record
    kind->merge.initRecord(block.data());
    ASSERT_TRUE(enterMergeData(c.code, block.data(), c.entered));
    bool cd = !c.userCheckDigit;
    EXPECT_EQ(kind->merge.readData(block.data(), &cd), c.read);
    EXPECT_EQ(cd, c.userCheckDigit);
  }
}

}  // namespace
}  // namespace quox::test
