// Pages on added artboards and batch files: records per artboard, skewers, heading
// breaks, names, cancels and the files a batch writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include "host/io/document_file.h"
#include "host/sdk/AIDocument.h"
#include "host/sdk/DocumentSuites.h"
#include "merge/engine/artboard_run.h"
#include "merge/engine/batch_run.h"
#include "merge/engine/page_run.h"
#include "tests/merge/engine/merge_doc_fixture.h"

namespace quox::test {
namespace {

std::string records(int n, const char* prefix = "r") {
  std::string s;
  for (int i = 1; i <= n; ++i) s += (i > 1 ? "\n" : "") + std::string(prefix) + std::to_string(i);
  return s;
}

// Texts of the document by artboard, each artboard's left to right.
std::vector<std::vector<std::string>> textsByArtboard() {
  int32_t boards = 0;
  sAIArtboard->GetCount(&boards);
  std::vector<std::vector<std::pair<double, std::string>>> found(static_cast<size_t>(boards));
  AIMatchingArtSpec wanted{kTextFrameArt, 0, 0};
  AIArtHandle** list = nullptr;
  int32_t n = 0;
  sAIMatchingArt->GetMatchingArt(&wanted, 1, &list, &n);
  for (int32_t i = 0; i < n; ++i) {
    AIRealPoint at;
    sAITextFrame->GetTextAnchor((*list)[i], &at);
    for (int32_t b = 0; b < boards; ++b) {
      AIArtboardProperties p;
      sAIArtboard->GetArtboardProperties(b, &p);
      if (at.h >= p.rect.left && at.h <= p.rect.right && at.v <= p.rect.top && at.v >= p.rect.bottom)
        found[size_t(b)].push_back({at.h, MergeDocTest::textOf((*list)[i])});
    }
  }
  if (list) sAIMdMemory->MdMemoryDisposeHandle(list);
  std::vector<std::vector<std::string>> out;
  for (auto& f : found) {
    std::sort(f.begin(), f.end());
    std::vector<std::string> texts;
    for (auto& [x, t] : f) texts.push_back(t);
    out.push_back(texts);
  }
  return out;
}

std::string joined(const std::vector<std::vector<std::string>>& pages) {
  std::string s;
  for (size_t p = 0; p < pages.size(); ++p) {
    if (p) s += " / ";
    for (size_t i = 0; i < pages[p].size(); ++i) s += (i ? " " : "") + pages[p][i];
  }
  return s;
}

std::vector<std::string> artboardNames() {
  int32_t boards = 0;
  sAIArtboard->GetCount(&boards);
  std::vector<std::string> names;
  for (int32_t b = 0; b < boards; ++b) {
    AIArtboardProperties p;
    sAIArtboard->GetArtboardProperties(b, &p);
    names.push_back(p.name.as_UTF8());
  }
  return names;
}

class ArtboardRun : public MergeDocTest {
 protected:
  // A selected point text taking field 1, on an artboard named "Label_[=1]".
  void SetUp() override {
    MergeDocTest::SetUp();
    AIArtboardProperties p;
    sAIArtboard->GetArtboardProperties(0, &p);
    p.name = ai::UnicodeString("Label_[=1]");
    sAIArtboard->Update(0, &p);
    text_ = pointText("T", {20, 780});
    assign(text_, "1");
    select(text_);
    doc->commitCommand();  // the template was made by earlier commands
  }
  ASErr run(const std::string& data, _Params_Lay_ lay, bool extend = true, bool onePage = false) {
    setDataFilePath(*g, writeFile("data.txt", data));
    g->startRecNum = 1;
    batch_ = _BatchData_{};
    batch_.extendMaxArtbordCount_f = extend;
    if (ASErr err = getBatchInfo_Lay(&lay, &batch_, false)) return err;
    return generateObject_addingArtboard(&lay, &batch_, onePage);
  }
  AIArtHandle text_ = nullptr;
  _BatchData_ batch_;
};

TEST_F(ArtboardRun, EachPageOnItsOwnArtboardNamedAfterItsFirstRecord) {
  EXPECT_EQ(run(records(9), oneRow(2)), kDataEndErr);
  EXPECT_EQ(batch_.pageTotalNum, 5);
  EXPECT_EQ(joined(textsByArtboard()), "r1 r2 / r3 r4 / r5 r6 / r7 r8 / r9");
  EXPECT_EQ(artboardNames(), (std::vector<std::string>{"Label_r1", "Label_r3", "Label_r5", "Label_r7", "Label_r9"}));
  EXPECT_EQ(g->startRecNum, 10);
  EXPECT_EQ(g->dataEnd_f, 1);
  AIArtboardProperties p;
  sAIArtboard->GetArtboardProperties(4, &p);
  EXPECT_EQ(p.rect.left, 4 * 620);  // 600-point artboards, 20 points apart
}

TEST_F(ArtboardRun, SkewersStackPagesInRecordOrder) {
  _Params_Lay_ lay = oneRow(4);
  lay.skewers_f = 1;
  EXPECT_EQ(run(records(10), lay), kDataEndErr);
  EXPECT_EQ(joined(textsByArtboard()), "r1 r4 r7 r10 / r2 r5 r8 / r3 r6 r9");
  EXPECT_EQ(g->startRecNum, 11);
}

TEST_F(ArtboardRun, SkewersThatCannotPlaceEveryPageAreRefusedBeforeAnyChange) {
  _Params_Lay_ lay = oneRow(4);
  lay.skewers_f = 1;
  lay.maxPageCount = 2;
  EXPECT_EQ(run(records(10), lay, false), kSkewerPagesErr);
  EXPECT_EQ(joined(textsByArtboard()), "T");
  EXPECT_EQ(g->startRecNum, 1);
}

TEST_F(ArtboardRun, AChangedHeadingStartsTheNextArtboard) {
  AIArtHandle head = pointText("H", {200, 780});
  assign(head, "<HD>2");
  select(head);
  doc->commitCommand();
  EXPECT_EQ(run("a\tX\nb\tX\nc\tY\nd\tY\ne\tY", oneRow(4)), kDataEndErr);
  EXPECT_TRUE(batch_.forcePageBreak_f);
  EXPECT_EQ(batch_.pageTotalNum, 2);
  EXPECT_EQ(joined(textsByArtboard()), "a b X / c d e Y");
}

TEST_F(ArtboardRun, PageCountsOfTheRunRecord) {
  AIArtHandle head = pointText("H", {200, 780});
  assign(head, "<HD>2");
  select(head);
  setDataFilePath(*g, writeFile("data.txt", "a\tX\nb\tX\nc\tY\nd\tY\ne\tY\nf\tY\ng\tY\nh\tY\ni\tY\nj\tY"));
  struct Case {
    const char* what;
    bool serial, skewers;
    int64_t start, pages;
    bool forced;
    ASErr status;
  } cases[] = {
      {"heading break at record 3: 1-2, 3-6, 7-10", false, false, 1, 3, true, kNoErr},
      {"skewers: no heading breaks", false, true, 1, 3, false, kNoErr},
      {"serial mode: records over cells", true, false, 1, 3, false, kNoErr},
      {"start past the data", false, false, 12, 0, false, kNoRecordLeftErr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    _Params_Lay_ lay = oneRow(4);
    lay.skewers_f = c.skewers;
    if (c.serial) std::snprintf(lay.presetFileName, sizeof lay.presetFileName, "%s", kSerialMatrixPresetFile);
    g->startRecNum = c.start;
    _BatchData_ data;
    EXPECT_EQ(getBatchInfo_Lay(&lay, &data, false), c.status);
    EXPECT_EQ(data.pageTotalNum, c.pages);
    EXPECT_EQ(data.forcePageBreak_f != 0, c.forced);
    if (c.status == kNoErr) EXPECT_EQ(data.endRecNum, 10);
  }
}

TEST_F(ArtboardRun, PageMaximumLeavesTheRestForTheNextRun) {
  _Params_Lay_ lay = oneRow(2);
  lay.maxPageCount = 2;
  EXPECT_EQ(run(records(9), lay, false), kNoErr);
  EXPECT_EQ(joined(textsByArtboard()), "r1 r2 / r3 r4");
  EXPECT_EQ(g->startRecNum, 5);
  EXPECT_EQ(g->dataEnd_f, 0);
}

TEST_F(ArtboardRun, StartPastTheDataLeavesTheDocumentAlone) {
  setDataFilePath(*g, writeFile("data.txt", records(3)));
  g->startRecNum = 7;
  _Params_Lay_ lay = oneRow(2);
  _BatchData_ data;
  EXPECT_EQ(getBatchInfo_Lay(&lay, &data, false), kNoRecordLeftErr);
  data.pageTotalNum = 1;
  data.startRecNum = 7;
  EXPECT_EQ(generateObject_addingArtboard(&lay, &data, false), kDataEndErr);
  EXPECT_EQ(joined(textsByArtboard()), "T");
}

TEST_F(ArtboardRun, CancelUndoesTheWholeRunOnce) {
  cancelAfterProgressSteps(5);
  EXPECT_EQ(run(records(9), oneRow(2)), kStopErr);
  EXPECT_EQ(lastAlert(), kRunCancelledMessage);
  EXPECT_EQ(joined(textsByArtboard()), "T");
  EXPECT_EQ(artboardNames(), (std::vector<std::string>{"Label_[=1]"}));
  EXPECT_TRUE(sAIArt->ValidArt(text_, true));
}

TEST_F(ArtboardRun, TheCanvasQuestionStopsOrFillsWhatFits) {
  doc->canvas = {-20, 820, 1900, -20};  // three artboards across, no room above or to the left
  ScriptedUser::yes = true;
  EXPECT_EQ(run(records(9), oneRow(2)), kCanvasStopErr);
  EXPECT_EQ(lastAlert(), kCanvasQuestion);
  EXPECT_EQ(joined(textsByArtboard()), "T");
  ScriptedUser::yes = false;
  EXPECT_EQ(run(records(9), oneRow(2)), kNoErr);
  EXPECT_EQ(joined(textsByArtboard()), "r1 r2 / r3 r4 / r5 r6");
  EXPECT_EQ(g->startRecNum, 7);
}

TEST_F(ArtboardRun, ADocumentWithTwoArtboardsGetsOnePageAndNoNewArtboard) {
  AIArtboardProperties p;
  sAIArtboard->GetArtboardProperties(0, &p);
  p.rect = {700, 800, 1300, 0};
  p.name = ai::UnicodeString("Second");
  int32_t added = 0;
  ASSERT_EQ(sAIArtboard->AddNew(&p, &added), kNoErr);
  doc->commitCommand();
  EXPECT_EQ(run(records(9), oneRow(2)), kNoErr);
  EXPECT_EQ(artboardNames(), (std::vector<std::string>{"Label_r1", "Second"}));
  EXPECT_EQ(g->startRecNum, 3);
}

TEST_F(ArtboardRun, PagesStopAtTheHostsArtboardMaximumWithDataLeft) {
  // Small artboards so that the canvas holds more than the host's maximum.
  AIArtboardProperties p;
  sAIArtboard->GetArtboardProperties(0, &p);
  p.rect = {0, 800, 60, 770};
  sAIArtboard->Update(0, &p);
  doc->commitCommand();
  _Params_Lay_ lay = oneRow(1);
  lay.maxPageCount = 1005;
  EXPECT_EQ(run(records(1003), lay, false), kNoErr);
  int32_t boards = 0;
  sAIArtboard->GetCount(&boards);
  EXPECT_EQ(boards, kMaxArtboardCount);
  EXPECT_EQ(g->startRecNum, kMaxArtboardCount + 1);
  EXPECT_EQ(g->dataEnd_f, 0);
}

TEST_F(ArtboardRun, OnePageFillsTheTemplateArtboardOnly) {
  EXPECT_EQ(run(records(9), oneRow(2), true, true), kNoErr);
  EXPECT_EQ(joined(textsByArtboard()), "r1 r2");
  EXPECT_EQ(artboardNames(), (std::vector<std::string>{"Label_r1"}));
}

class BatchRun : public ArtboardRun {
 protected:
  void SetUp() override {
    ArtboardRun::SetUp();
    templ_ = (folder_ / "card.svg").string();
    std::string message;
    ASSERT_EQ(host::saveDocument(*doc, templ_, &message), kNoErr) << message;
    templBytes_ = bytes(templ_);
    out_ = folder_ / "out";
    std::filesystem::create_directories(out_);
  }
  static std::string bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  ASErr batch(const std::string& data, _Params_Lay_ lay, void (*options)(_BatchData_&) = nullptr) {
    setDataFilePath(*g, writeFile("data.txt", data));
    g->startRecNum = 1;
    batch_ = _BatchData_{};
    batch_.outputFolder = out_.string();
    if (options) options(batch_);
    if (ASErr err = getBatchInfo_Lay(&lay, &batch_, true)) return err;
    report_ = BatchReport{};
    return generateObject_addingFiles(&lay, &batch_, &report_);
  }
  std::vector<std::string> outFiles() const {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(out_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // The texts of a written file, artboard by artboard.
  static std::string textsOfFile(const std::string& path) {
    std::unique_ptr<host::Document> d;
    std::string message;
    EXPECT_EQ(host::readDocumentFile(path, &d, &message), kNoErr) << message;
    host::Document* saved = host::currentDocument();
    (void)saved;
    std::string all;
    for (const auto& ab : d->artboards) all += ab.name + ";";
    return all;
  }
  std::string templ_, templBytes_;
  std::filesystem::path out_;
  BatchReport report_;
};

TEST_F(BatchRun, PagesGoIntoFilesOfTheirMaximumNamedInTurn) {
  _Params_Lay_ lay = oneRow(4);
  lay.maxPageCount = 3;
  EXPECT_EQ(batch(records(25), lay), kDataEndErr);
  EXPECT_EQ(outFiles(), (std::vector<std::string>{"1_card.svg", "2_card.svg", "3_card.svg"}));
  EXPECT_EQ(report_.pages, 7);
  EXPECT_EQ(textsOfFile((out_ / "1_card.svg").string()), "Label_r1;Label_r5;Label_r9;");
  EXPECT_EQ(textsOfFile((out_ / "3_card.svg").string()), "Label_r25;");
  // The document is back in the template state, the template file untouched.
  EXPECT_EQ(joined(textsByArtboard()), "T");
  EXPECT_EQ(bytes(templ_), templBytes_);
  EXPECT_EQ(g->startRecNum, 26);
}

TEST_F(BatchRun, AStopRecordEndsTheBatchWithDataLeft) {
  _Params_Lay_ lay = oneRow(4);
  lay.maxPageCount = 3;
  g->stopRecNum_f = 1;
  g->stopRecNum = 10;
  EXPECT_EQ(batch(records(25), lay), kNoErr);
  EXPECT_EQ(outFiles(), (std::vector<std::string>{"1_card.svg"}));
  EXPECT_EQ(textsOfFile((out_ / "1_card.svg").string()), "Label_r1;Label_r5;Label_r9;");
}

TEST_F(BatchRun, ExistingFilesAreReportedNotReplacedAndTheRestWritten) {
  std::ofstream(out_ / "2_card.svg") << "mine";
  _Params_Lay_ lay = oneRow(4);
  lay.maxPageCount = 3;
  EXPECT_EQ(batch(records(25), lay, [](_BatchData_& d) { d.replaceExisting_f = 0; }), kBatchFilesFailedErr);
  ASSERT_EQ(report_.failed.size(), 1u);
  EXPECT_EQ(report_.failed[0].status, kOutputExistsErr);
  EXPECT_EQ(bytes((out_ / "2_card.svg").string()), "mine");
  EXPECT_EQ(report_.written.size(), 2u);
  EXPECT_EQ(batch(records(25), lay, [](_BatchData_& d) { d.replaceExisting_f = 1; }), kDataEndErr);
  EXPECT_NE(bytes((out_ / "2_card.svg").string()), "mine");
  EXPECT_EQ(outFiles().size(), 3u);  // no temporary file is left
}

TEST_F(BatchRun, FieldNamesRepeatWithNumbersAndNeverHitTheTemplate) {
  _Params_Lay_ lay = oneRow(1);
  auto byField = [](_BatchData_& d) {
    d.whichSaveName = kNameFromField;
    d.wayToNum2 = kFieldValueAlone;
    d.fieldNum = 1;
  };
  EXPECT_EQ(batch("Tanaka\nSato\nTanaka\nTanaka2", lay, byField), kDataEndErr);
  EXPECT_EQ(outFiles(), (std::vector<std::string>{"Sato.svg", "Tanaka.svg", "Tanaka2.svg", "Tanaka22.svg"}));
  // A value naming the template stops the batch before that file.
  std::filesystem::remove_all(out_);
  std::filesystem::create_directories(out_);
  std::filesystem::copy_file(templ_, out_ / "card.svg");
  const std::string copy = (out_ / "card.svg").string();
  batch_.templatePath = copy;
  setDataFilePath(*g, writeFile("data.txt", "x\ncard\ny"));
  g->startRecNum = 1;
  _BatchData_ d;
  byField(d);
  d.outputFolder = out_.string();
  ASSERT_EQ(getBatchInfo_Lay(&lay, &d, true), kNoErr);
  d.templatePath = copy;
  d.replaceExisting_f = 1;
  EXPECT_EQ(generateObject_addingFiles(&lay, &d, nullptr), kOutputIsInputErr);
  EXPECT_EQ(bytes(copy), templBytes_);
  EXPECT_EQ(joined(textsByArtboard()), "T");
}

TEST_F(BatchRun, CancelKeepsTheFilesWrittenAndUndoesTheCurrentOne) {
  _Params_Lay_ lay = oneRow(4);
  cancelAfterProgressSteps(6);
  EXPECT_EQ(batch(records(25), lay), kStopErr);
  EXPECT_EQ(outFiles(), (std::vector<std::string>{"1_card.svg"}));
  EXPECT_EQ(joined(textsByArtboard()), "T");
}

TEST_F(BatchRun, AnUnsavedDocumentCannotBeBatched) {
  doc->filePath.clear();
  doc->format = host::FileFormat::None;
  _Params_Lay_ lay = oneRow(4);
  EXPECT_EQ(batch(records(5), lay), kUnknownDocFormatErr);
}

// The plug-in's start-up fills the kind table once; every form of run takes it as it
// finds it, so a row set after the start-up (here a stand-in for one kind's merge
// entry) is still the row after the run.
TEST_F(BatchRun, EveryFormOfRunLeavesTheKindTableAsItFindsIt) {
  MergeEntry standIn;
  standIn.enterData = +[](void*, const std::string&) {};
  const std::vector<std::pair<const char*, std::function<ASErr()>>> forms{
      {"batch", [&] { return batch(records(3), oneRow(2)); }},
      {"added artboards", [&] { return run(records(3), oneRow(2)); }},
      {"one page", [&] {
         setDataFilePath(*g, writeFile("data.txt", records(3)));
         g->startRecNum = 1;
         return generateObject_Lay(oneRow(2), false);
       }}};
  for (const auto& [name, form] : forms) {
    SCOPED_TRACE(name);
    // A fresh template for each run.
    sAIMatchingArt->DeselectAll();
    text_ = pointText("T", {20, 780});
    assign(text_, "1");
    select(text_);
    ASSERT_EQ(setMergeEntry(BarcodeKind::PDF417, standIn), kNoErr);
    const ASErr status = form();
    EXPECT_TRUE(status == kNoErr || status == kDataEndErr) << status;
    EXPECT_EQ(symbologyOf(BarcodeKind::PDF417).merge.enterData, standIn.enterData);
  }
}

}  // namespace
}  // namespace quox::test
