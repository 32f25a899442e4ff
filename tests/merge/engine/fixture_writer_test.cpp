// Writes the merge templates of tests/data/merge and examples/ (host-format SVG with
// assignment tags). Run by hand when they must change:
//   QUOX_FIXTURE_OUT=$PWD test_merge_engine --gtest_also_run_disabled_tests --gtest_filter='*WriteTemplates*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "foundation/symbology_table.h"
#include "host/io/document_file.h"
#include "host/sdk/AIDocument.h"
#include "host/sdk/DocumentSuites.h"
#include "merge/engine/assign_tags.h"
#include "symbologies/ean_upc/ean_upc_frame.h"
#include "symbologies/ean_upc/jan13.h"
#include "tests/merge/engine/merge_doc_fixture.h"
#include "tests/support/global_art.h"

namespace quox::test {
namespace {

class FixtureWriter : public MergeDocTest {
 protected:
  void newLabel(const char* artboardName, double width = 240, double height = 150) {
    host::closeAllDocuments();
    doc = host::newDocument("label", kDocCMYKColor, width, height);
    AIArtboardProperties p;
    sAIArtboard->GetArtboardProperties(0, &p);
    p.name = ai::UnicodeString::FromUTF8(artboardName);
    sAIArtboard->Update(0, &p);
  }
  // The tests' JAN-13s are drawn at 60 %; the examples', which users print, at 100 %.
  AIArtHandle jan13(double x, double y, double scale = 0.6) {
    _Params_EANUPC_ r;
    ean_upc::setFactoryValuesEanUpc(ean_upc::kJAN13Info, &r);
    r.data[0] = 12;
    std::memcpy(r.data + 1, "490000000000", 12);
    r.scale = scale;
    AIRealMatrix m;
    m.tx = x;
    m.ty = y;
    const MadeCode made = symbologyByCode(0)->ops.makeupCode(&r);
    EXPECT_TRUE(made);
    g->replaceBCArt = nullptr;
    g->paramsSlots[0] = &r;
    EXPECT_EQ(genBarcode_JAN13(&r, made.code, &m, 0, quox::test::globalArtArea()), kNoErr);
    g->paramsSlots[0] = nullptr;
    return g->replaceBCArt;
  }
  // Japanese names need a Japanese face; the fixture's texts start in OCR-B.
  static AIArtHandle japanese(AIArtHandle text) {
    ATE::ITextRange r;
    sAITextFrame->GetATETextRange(text, &r);
    ATE::ICharFeatures cf;
    cf.SetFont(font("IPAGothic"));
    r.SetLocalCharFeatures(cf);
    return text;
  }
  static void tag(AIArtHandle art, const char* key, const char* value) {
    ASSERT_EQ(sAITag->SetTag(art, key, kTagString, value), kNoErr);
  }
  void save(const std::string& path) {
    std::string message;
    ASSERT_EQ(host::writeDocumentFile(*doc, path, &message), kNoErr) << message;
  }
};

TEST_F(FixtureWriter, DISABLED_WriteTemplates) {
  const char* out = std::getenv("QUOX_FIXTURE_OUT");
  ASSERT_NE(out, nullptr);
  const std::string root = out;

  // The record-layout template of the tests: texts (one an area text that fits), a
  // JAN-13, a heading, a page number and an image marker.
  newLabel("Label_[=1]");
  assign(japanese(pointText("Name", {10, 130})), "1");
  assign(japanese(areaText("Company", 10, 122, 150, 104, 9)), "2T(-50~0,0,100)H");
  assign(jan13(10, 98), "3");
  assign(japanese(pointText("Group", {165, 130})), "<HD>4");
  assign(pointText("=IMAGE", {170, 60}), "5");
  assign(pointText("p1", {215, 8}), "<N1>");
  save(root + "/tests/data/merge/label_template.svg");

  // The example of the README: a 180 x 124 point label in the top-left corner of an A4
  // page, with a name, a company that fits its frame and a JAN-13 at 100 %.
  newLabel("Sheet", 595.28, 841.89);
  rect(20, 822, 200, 698);
  assign(japanese(pointText("Name", {28, 806})), "1");
  assign(japanese(areaText("Company", 28, 800, 192, 786, 8)), "2T(-50~0,0,100)H");
  assign(jan13(28, 780, 1.0), "3");
  save(root + "/examples/merge_template.svg");

  // The README's scattered records: names of three records and the second one's code.
  newLabel("Sheet");
  tag(japanese(pointText("A", {10, 130})), kAssignTagKey_P, "1-1");
  tag(japanese(pointText("B", {10, 110})), kAssignTagKey_P, "2-1*");
  tag(japanese(pointText("C", {10, 90})), kAssignTagKey_P, "3-2");
  tag(jan13(120, 130, 1.0), kAssignTagKey_P, "2-3");
  save(root + "/examples/scattered_template.svg");

  // The README's free import: a card whose named text takes the field chosen.
  newLabel("Card");
  rect(10, 140, 230, 10);
  AIArtHandle name = japanese(pointText("Name", {20, 110}));
  ASSERT_EQ(sAIArt->SetArtName(name, ai::UnicodeString::FromUTF8("name")), kNoErr);
  save(root + "/examples/free_template.svg");

  // Scattered records: each object names its own record and field.
  newLabel("Sheet");
  tag(pointText("A", {10, 130}), kAssignTagKey_P, "1-1");
  tag(pointText("B", {10, 110}), kAssignTagKey_P, "2-1*");
  tag(pointText("C", {10, 90}), kAssignTagKey_P, "3-2");
  tag(jan13(120, 130), kAssignTagKey_P, "2-3");
  save(root + "/tests/data/merge/scattered_template.svg");

  // Serial numbers: a ticket number and a JAN-13 counting up; the example's JAN-13 at
  // 100 %, just below the number, so that 3 x 8 tickets still fill an A4 sheet.
  for (const bool example : {false, true}) {
    newLabel("Ticket");
    AIArtHandle number = pointText("A-0099", {10, 130});
    tag(number, kAssignTagKey_S, "<SN>");
    tag(number, kAssignTagKey_Delta, "A-0001");
    AIArtHandle code = example ? jan13(10, 120, 1.0) : jan13(10, 98);
    tag(code, kAssignTagKey_S, "<SN>");
    tag(code, kAssignTagKey_Delta, "1");
    save(root + (example ? "/examples/serial_template.svg" : "/tests/data/merge/serial_template.svg"));
  }
}

}  // namespace
}  // namespace quox::test
