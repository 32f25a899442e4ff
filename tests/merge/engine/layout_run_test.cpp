// A one-page record-layout run on a template of point, area and path texts, an image
// marker, a placed image, a JAN-13 barcode and a page number, filling a 3 x 4
// arrangement; barcodes are read back with zxing-cpp and zbar.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <sstream>

#include "foundation/art_tags.h"
#include "foundation/symbology_table.h"
#include "host/sdk/AIDocument.h"
#include "host/sdk/DocumentSuites.h"
#include "merge/engine/layout_run.h"
#include "merge/engine/text_fit.h"
#include "symbologies/ean_upc/ean_upc_frame.h"
#include "symbologies/ean_upc/jan13.h"
#include "tests/merge/engine/merge_doc_fixture.h"
#include "tests/support/art_render.h"
#include "tests/support/global_art.h"

namespace quox::test {
namespace {

constexpr double kLeft = 20, kTop = 790;
constexpr double kPitchX = 210, kPitchY = 180;

std::string ean13(const std::string& twelve) {
  int sum = 0;
  for (size_t i = 0; i < 12; ++i) sum += (twelve[i] - '0') * (i % 2 ? 3 : 1);
  return twelve + char('0' + (10 - sum % 10) % 10);
}

std::string fieldsOf(int rec) {
  std::ostringstream s;
  s << "Name " << rec << "\tArea " << rec << "\tPath " << rec << "\t" << (rec % 2 ? "red.jpg" : "checker.png") << "\t"
    << (rec % 2 ? "checker.png" : "red.jpg") << "\t" << "4912345" << (10000 + rec);
  return s.str();
}

// Every art object of the document, in document order.
std::vector<AIArtHandle> allArt() {
  AIMatchingArtSpec layoutSpec{kAnyArt, 0, 0};
  AIArtHandle** list = nullptr;
  int32_t n = 0;
  sAIMatchingArt->GetMatchingArt(&layoutSpec, 1, &list, &n);
  std::vector<AIArtHandle> v(*list, *list + n);
  sAIMdMemory->MdMemoryDisposeHandle(list);
  return v;
}

// The cell an offset from the template's place belongs to, or -1.
int cellOf(double dx, double dy) {
  const double c = dx / kPitchX, r = dy / kPitchY;
  if (std::fabs(c - std::round(c)) > 1e-6 || std::fabs(r - std::round(r)) > 1e-6) return -1;
  if (c < 0 || c > 2 || r < 0 || r > 3) return -1;
  return int(std::round(r)) * 3 + int(std::round(c));
}

std::string fileName(AIArtHandle art) {
  ai::FilePath f;
  if (sAIPlaced->GetPlacedFileSpecification(art, f) != kNoErr) return "";
  return f.GetFileName();
}

// A summary of the document: every object's kind, place, text, file and assignment.
std::string fingerprint() {
  std::ostringstream s;
  for (AIArtHandle a : allArt()) {
    int16_t type = 0;
    sAIArt->GetArtType(a, &type);
    AIRealRect b;
    sAIArt->GetArtBounds(a, &b);
    s << type << " " << std::lround(b.left * 100) << "," << std::lround(b.top * 100) << ","
      << std::lround(b.right * 100) << "," << std::lround(b.bottom * 100) << " ";
    if (type == kTextFrameArt) s << "[" << MergeDocTest::textOf(a) << "]";
    if (type == kPlacedArt) s << fileName(a);
    s << " " << MergeDocTest::assignment(a) << "\n";
  }
  return s.str();
}

class RecordLayoutRun : public MergeDocTest {
 protected:
  struct Template {
    AIArtHandle name, area, path, marker, placed, barcode, pageNum;
    AIRealRect barcodeBounds, placedBounds;
  };

  Template makeTemplate() {
    Template t{};
    t.name = pointText("Template", {30, 775});
    assign(t.name, "1");
    t.area = areaText("Area", 30, 765, 190, 750);
    assign(t.area, "2");
    t.path = pathText("Path", {30, 740}, {190, 740});
    assign(t.path, "3");
    t.marker = pointText("=IMAGE", {30, 725});
    assign(t.marker, "4");
    t.placed = placedImage(copyFixture("host/checker.png", "checker.png"), 120, 735);
    assign(t.placed, "5");
    copyFixture("host/red.jpg", "red.jpg");
    _Params_EANUPC_ r;
    ean_upc::setFactoryValuesEanUpc(ean_upc::kJAN13Info, &r);
    r.data[0] = 12;
    std::memcpy(r.data + 1, "491234567890", 12);
    r.scale = 0.8;
    r.text_f = 0;
    AIRealMatrix m;
    m.tx = 30;
    m.ty = 705;
    const MadeCode made = symbologyByCode(0)->ops.makeupCode(&r);
    EXPECT_TRUE(made);
    g->replaceBCArt = nullptr;
    g->paramsSlots[0] = &r;  // the JAN-13 page publishes its record; the art builder tags from it
    EXPECT_EQ(genBarcode_JAN13(&r, made.code, &m, 0, quox::test::globalArtArea()), kNoErr);
    g->paramsSlots[0] = nullptr;
    t.barcode = g->replaceBCArt;
    assign(t.barcode, "6");
    t.pageNum = pointText("Page 01", {150, 630});
    assign(t.pageNum, "<N1>");
    sAIArt->GetArtBounds(t.barcode, &t.barcodeBounds);
    sAIArt->GetArtBounds(t.placed, &t.placedBounds);
    return t;
  }
  static void selectTemplate(const Template& t) {
    for (AIArtHandle a : {t.name, t.area, t.path, t.marker, t.placed, t.barcode, t.pageNum}) select(a);
  }
  static _Params_Lay_ arrangement() {
    _Params_Lay_ lay;
    setFactoryDefaults_Lay(lay);
    lay.hrzUSize = 200, lay.vrtUSize = 170;
    lay.hrzCount = 3, lay.vrtCount = 4;
    lay.hrzGap = lay.vrtGap = 10;
    lay.hrzSpan = 3 * 200 + 2 * 10;
    lay.vrtSpan = 4 * 170 + 3 * 10;
    return lay;
  }
  void writeData(int records) {
    std::string data;
    for (int rec = 1; rec <= records; ++rec) data += fieldsOf(rec) + "\n";
    setDataFilePath(*g, writeFile("data.txt", data));
  }
};

TEST_F(RecordLayoutRun, OnePageFillsEveryCellWithItsRecord) {
  writeData(13);
  const Template t = makeTemplate();
  selectTemplate(t);
  doc->commitCommand();
  ASSERT_EQ(generateObject_Lay(arrangement(), false), kNoErr);
  EXPECT_EQ(g->startRecNum, 13);

  std::map<std::string, std::map<int, AIArtHandle>> byTag;
  int barcodes = 0, pageNums = 0;
  for (AIArtHandle a : allArt()) {
    int16_t type = 0;
    sAIArt->GetArtType(a, &type);
    const std::string tag = assignment(a);
    AIRealRect b;
    sAIArt->GetArtBounds(a, &b);
    if (tag == "<N1>") {
      ++pageNums;
      EXPECT_EQ(textOf(a), "Page 01");
      continue;
    }
    if (tag == "6" && type == kGroupArt) {
      SCOPED_TRACE("barcode");
      const int cell = cellOf(b.left - t.barcodeBounds.left, t.barcodeBounds.top - b.top);
      ASSERT_GE(cell, 0) << b.left << "," << b.top;
      const auto found = readArtSymbols(a);
      const std::string want = ean13("4912345" + std::to_string(10000 + cell + 1));
      bool read = false;
      for (const auto& d : found) read |= d.text == want;
      EXPECT_TRUE(read) << "cell " << cell << " wants " << want << " read " << found.size();
      ++barcodes;
      continue;
    }
    double dx = 0, dy = 0;
    if (type == kTextFrameArt) {
      AIRealPoint at;
      if (tag == "1") {
        sAITextFrame->GetTextAnchor(a, &at);
        dx = at.h - 30, dy = 775 - at.v;
      } else if (tag == "2") {
        AIRealRect f;
        sAITextFrame->GetTextFramePathBounds(a, &f);
        dx = f.left - 30, dy = 765 - f.top;
      } else if (tag == "3") {
        AIRealRect f;
        sAITextFrame->GetTextFramePathBounds(a, &f);
        dx = f.left - 30, dy = 740 - f.top;
      } else {
        continue;
      }
    } else if (type == kPlacedArt && tag == "4") {
      dx = b.left - 30, dy = 725 - b.top;
    } else if (type == kPlacedArt && tag == "5") {
      dx = b.left - t.placedBounds.left, dy = t.placedBounds.bottom - b.bottom;
    } else {
      continue;
    }
    const int cell = cellOf(dx, dy);
    ASSERT_GE(cell, 0) << "tag " << tag << " at " << dx << "," << dy;
    EXPECT_EQ(byTag[tag].count(cell), 0u) << "tag " << tag << " twice in cell " << cell;
    byTag[tag][cell] = a;
  }
  EXPECT_EQ(barcodes, 12);
  EXPECT_EQ(pageNums, 1);  // page numbers are not laid out by this run, and the template stays
  for (const char* tag : {"1", "2", "3", "4", "5"}) EXPECT_EQ(byTag[tag].size(), 12u) << "tag " << tag;
  for (int cell = 0; cell < 12; ++cell) {
    SCOPED_TRACE("cell " + std::to_string(cell));
    const int rec = cell + 1;
    if (byTag["1"].count(cell)) {
      EXPECT_EQ(textOf(byTag["1"][cell]), "Name " + std::to_string(rec));
    }
    if (byTag["2"].count(cell)) {
      EXPECT_EQ(textOf(byTag["2"][cell]), "Area " + std::to_string(rec));
    }
    if (byTag["3"].count(cell)) {
      EXPECT_EQ(textOf(byTag["3"][cell]), "Path " + std::to_string(rec));
    }
    if (byTag["4"].count(cell)) {
      EXPECT_EQ(fileName(byTag["4"][cell]), rec % 2 ? "red.jpg" : "checker.png");
    }
    if (byTag["5"].count(cell)) {
      EXPECT_EQ(fileName(byTag["5"][cell]), rec % 2 ? "checker.png" : "red.jpg");
    }
  }
  EXPECT_FALSE(sAIArt->ValidArt(t.name, true));  // the templates were consumed
  EXPECT_FALSE(sAIArt->ValidArt(t.barcode, true));
}

TEST_F(RecordLayoutRun, ASecondRunAfterUndoGivesTheSameDocument) {
  writeData(13);
  const Template t = makeTemplate();
  const std::string before = fingerprint();
  selectTemplate(t);
  doc->commitCommand();
  ASSERT_EQ(generateObject_Lay(arrangement(), false), kNoErr);
  doc->commitCommand();
  const std::string first = fingerprint();
  ASSERT_TRUE(doc->undo());
  EXPECT_EQ(fingerprint(), before);
  selectTemplate(t);
  g->startRecNum = 1;
  doc->commitCommand();
  ASSERT_EQ(generateObject_Lay(arrangement(), false), kNoErr);
  EXPECT_EQ(fingerprint(), first);
}

TEST_F(RecordLayoutRun, EndOfDataMidPageIsASuccessAndTheNextRunReportsIt) {
  writeData(4);  // four records, the last line ended: a fifth, empty record
  const Template t = makeTemplate();
  selectTemplate(t);
  EXPECT_EQ(generateObject_Lay(arrangement(), false), kDataEndErr);
  EXPECT_EQ(g->dataEnd_f, 1);
  EXPECT_EQ(g->startRecNum, 6);
}

TEST_F(RecordLayoutRun, StopRecordEndsThePage) {
  writeData(13);
  const Template t = makeTemplate();
  selectTemplate(t);
  g->startRecNum = 4;
  g->stopRecNum_f = 1;
  g->stopRecNum = 5;
  ASSERT_EQ(generateObject_Lay(arrangement(), false), kNoErr);
  EXPECT_EQ(g->startRecNum, 6);
  int names = 0;
  for (AIArtHandle a : allArt())
    if (assignment(a) == "1") {
      ++names;
      const std::string s = textOf(a);
      EXPECT_TRUE(s == "Name 4" || s == "Name 5") << s;
    }
  EXPECT_EQ(names, 2);
}

TEST_F(RecordLayoutRun, CancelShowsTheMessageAndUndoesTheRunOnce) {
  writeData(13);
  const Template t = makeTemplate();
  const std::string before = fingerprint();
  selectTemplate(t);
  doc->commitCommand();
  cancelAfterProgressSteps(3);
  EXPECT_EQ(generateObject_Lay(arrangement(), false), kNoErr);
  cancelAfterProgressSteps(-1);
  EXPECT_EQ(fingerprint(), before);
  EXPECT_EQ(lastAlert(), kRunCancelledMessage);
}

TEST_F(RecordLayoutRun, ChangedHeadingEndsThePageAndTheNextPageStartsWithIt) {
  setDataFilePath(*g, writeFile("h.txt", "A\t1\nA\t2\nA\t3\nB\t4\nB\t5\nB\t6\nB\t7\n"));
  AIArtHandle head = pointText("H", {20, 780});
  assign(head, "<HD>1");
  AIArtHandle body = pointText("x", {20, 760});
  assign(body, "2");
  select(head);
  select(body);
  _Params_Lay_ lay = arrangement();
  lay.vrtCount = 2, lay.vrtSpan = 2 * 170 + 10;  // six cells
  ASSERT_EQ(generateObject_Lay(lay, false), kNoErr);
  EXPECT_EQ(g->startRecNum, 4);
  std::vector<std::string> heads, bodies;
  for (AIArtHandle a : allArt()) {
    if (assignment(a) == "<HD>1") heads.push_back(textOf(a));
    if (assignment(a) == "2") bodies.push_back(textOf(a));
  }
  EXPECT_EQ(heads, std::vector<std::string>{"A"});  // once per page, at the template's place
  EXPECT_EQ(bodies.size(), 3u);
}

TEST_F(RecordLayoutRun, GroupWithATextAndABarcodeIsCopiedWholeAndFilledInside) {
  writeData(3);
  const Template t = makeTemplate();
  AIArtHandle grp = group();
  sAIArt->ReorderArt(t.name, kPlaceInsideOnTop, grp);
  sAIArt->ReorderArt(t.barcode, kPlaceInsideOnBottom, grp);
  select(grp);
  _Params_Lay_ lay = arrangement();
  lay.hrzCount = 2, lay.hrzSpan = 2 * 200 + 10, lay.vrtCount = 1, lay.vrtSpan = 170;
  ASSERT_EQ(generateObject_Lay(lay, false), kNoErr);
  int groups = 0;
  for (AIArtHandle a : children(layerGroup())) {
    int16_t type = 0;
    sAIArt->GetArtType(a, &type);
    if (type != kGroupArt || assignment(a) != "") continue;
    ++groups;
    const auto inside = children(a);
    ASSERT_EQ(inside.size(), 2u);
    AIRealRect b;
    sAIArt->GetArtBounds(inside[1], &b);
    const int cell = cellOf(b.left - t.barcodeBounds.left, t.barcodeBounds.top - b.top);
    ASSERT_GE(cell, 0);
    EXPECT_EQ(textOf(inside[0]), "Name " + std::to_string(cell + 1));
    const auto found = readArtSymbols(inside[1]);
    bool read = false;
    for (const auto& d : found) read |= d.text == ean13("4912345" + std::to_string(10000 + cell + 1));
    EXPECT_TRUE(read) << "cell " << cell;
  }
  EXPECT_EQ(groups, 2);
  EXPECT_FALSE(sAIArt->ValidArt(grp, true));
}

// Inside a copied group a heading is filled on the page's first cell only (later copies
// keep the template's text), and a page number this run does not lay out keeps its
// text; the entries of the skipped children are passed over so later siblings still get
// their own fields.
TEST_F(RecordLayoutRun, HeadingAndPageNumberInsideAGroupAreFilledOnlyWhereTheyBelong) {
  setDataFilePath(*g, writeFile("h.txt", "A\t1\nA\t2\n"));
  AIArtHandle head = pointText("H", {30, 780});
  assign(head, "<HD>1");
  AIArtHandle pageNum = pointText("Page 01", {30, 700});
  assign(pageNum, "<N1>");
  AIArtHandle body = pointText("x", {30, 760});
  assign(body, "2");
  AIArtHandle grp = group();
  for (AIArtHandle a : {head, pageNum, body}) sAIArt->ReorderArt(a, kPlaceInsideOnBottom, grp);
  select(grp);
  _Params_Lay_ lay = arrangement();
  lay.hrzCount = 2, lay.hrzSpan = 2 * 200 + 10, lay.vrtCount = 1, lay.vrtSpan = 170;
  ASSERT_EQ(generateObject_Lay(lay, false), kDataEndErr);
  std::map<std::string, std::pair<std::string, std::string>> byBody;  // body -> heading, page number
  for (AIArtHandle a : children(layerGroup())) {
    int16_t type = 0;
    sAIArt->GetArtType(a, &type);
    if (type != kGroupArt) continue;
    const auto inside = children(a);
    ASSERT_EQ(inside.size(), 3u);
    byBody[textOf(inside[2])] = {textOf(inside[0]), textOf(inside[1])};
  }
  using Row = std::pair<std::string, std::string>;
  EXPECT_EQ(byBody, (std::map<std::string, Row>{{"1", {"A", "Page 01"}}, {"2", {"H", "Page 01"}}}));
  EXPECT_FALSE(sAIArt->ValidArt(grp, true));
}

}  // namespace
}  // namespace quox::test
