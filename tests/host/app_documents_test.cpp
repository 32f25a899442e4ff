// Documents and the plug-in: notifications from document events and
// changes, host commands, save, export and print, named blocks at shut-down.
#include "host/app/script.h"
#include "host/io/document_file.h"
#include "host/model/art_ops.h"
#include "host/model/document.h"
#include "host/model/memory.h"
#include "host/sdk/AIArt.h"
#include "host/sdk/AIDocument.h"
#include "host/sdk/AINotifier.h"
#include "host_fixture.h"

#include <algorithm>
#include <fstream>

namespace quox::host::testing {
namespace {

class HostDocuments : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    ASSERT_EQ(loadSample(), kNoErr);
    sample::log().clear();
  }
  static std::string notice(const char* type) { return std::string("notify:") + type; }
  long count(const char* type) const {
    return std::count(sample::log().begin(), sample::log().end(), notice(type));
  }
  // A document with one named path, made outside any plug-in callback.
  Document* documentWithArt() {
    Document* d = newDocument("t");
    EXPECT_EQ(d->newArt(kPathArt, kPlaceAboveAll, nullptr, &bar_), kNoErr);
    bar_->name = "bar";
    d->commitCommand();
    sample::log().clear();
    return d;
  }
  // Saving needs the document writer; until it is there these checks wait.
  static bool canSave(ASErr err) { return err != kNotImplementedErr; }
  ArtObject* bar_ = nullptr;
};

TEST_F(HostDocuments, OpeningADocumentNotifiesThePlugin) {
  newDocument("新規");
  EXPECT_EQ(sample::log(), (std::vector<std::string>{notice(kAIDocumentOpenedNotifier), notice(kAIDocumentChangedNotifier)}));
}

TEST_F(HostDocuments, ASelectionChangeIsDeliveredOnceAfterTheEvent) {
  documentWithArt();
  ScriptRunner runner(*host_, responder_);
  ASSERT_TRUE(runner.run("select bar\n")) << runner.error();
  EXPECT_EQ(count(kAIArtSelectionChangedNotifier), 1);
  EXPECT_TRUE(userAttributes(bar_) & kArtSelected);
  sample::log().clear();
  ASSERT_TRUE(runner.run("select bar\n"));
  EXPECT_EQ(count(kAIArtSelectionChangedNotifier), 0) << "the same selection again is no change";
  ASSERT_TRUE(runner.run("select none\n"));
  EXPECT_EQ(count(kAIArtSelectionChangedNotifier), 1);
  EXPECT_FALSE(runner.run("select nothing-here\n"));
  EXPECT_NE(runner.error().find("script:1: no art named 'nothing-here'"), std::string::npos) << runner.error();
}

TEST_F(HostDocuments, RulerUnitChangesWithinAnEventAreNotified) {
  Document* d = documentWithArt();
  host_->runEvent([&] {
    EXPECT_EQ(sAIDocument->SetDocumentRulerUnits(kPointsUnits), kNoErr);
    return kNoErr;
  });
  EXPECT_NE(std::find(sample::log().begin(), sample::log().end(), notice(kAIDocumentRulerUnitChangedNotifier)),
            sample::log().end());
  EXPECT_EQ(host_->rulerUnits(), 3) << "the document's code: points";
  EXPECT_EQ(d->rulerUnits, kPointsUnits);
}

TEST_F(HostDocuments, ANoticeForADocumentClosedBeforeDeliveryIsDropped) {
  Document* d = documentWithArt();
  host_->runEvent([&] {
    host_->postNotification(kAIDocumentChangedNotifier, d);
    closeDocument(d);
    return kNoErr;
  });
  for (const auto& e : sample::log()) EXPECT_NE(e, notice(kAIDocumentChangedNotifier));
}

TEST_F(HostDocuments, UndoAndSaveRunAsHostCommands) {
  Document* d = documentWithArt();
  size_t before = d->liveArtCount();
  host_->runEvent([&] {
    ArtObject* extra = nullptr;
    return d->newArt(kPathArt, kPlaceAboveAll, nullptr, &extra);
  });
  EXPECT_EQ(d->liveArtCount(), before + 1);
  EXPECT_EQ(host_->chooseMenuItem("undo"), kNoErr);
  EXPECT_EQ(d->liveArtCount(), before) << "one event is one undo step";
  EXPECT_EQ(host_->performCommand("save"), kCantWriteFileErr) << "never saved: no file of its own";
  std::string path = (root_ / "doc.svg").string();
  std::string message;
  if (!canSave(saveDocument(*d, path, &message))) GTEST_SKIP() << "no document writer yet";
  ScriptRunner runner(*host_, responder_);
  ASSERT_TRUE(runner.run("save " + path + "\nexport " + (root_ / "doc.pdf").string() + "\n")) << runner.error();
  EXPECT_EQ(host_->performCommand("save"), kNoErr);
  EXPECT_TRUE(std::filesystem::exists(path));
  std::ifstream pdf(root_ / "doc.pdf", std::ios::binary);
  char head[5] = {};
  pdf.read(head, 4);
  EXPECT_STREQ(head, "%PDF");
}

TEST_F(HostDocuments, ScriptsOpenWhatWasSavedAndReportFailuresWithTheLine) {
  Document* d = documentWithArt();
  std::string path = (root_ / "a.svg").string();
  std::string message;
  if (!canSave(saveDocument(*d, path, &message))) GTEST_SKIP() << "no document writer yet";
  ScriptRunner runner(*host_, responder_);
  ASSERT_TRUE(runner.run("save " + path + "\nmenu close\n")) << runner.error();
  EXPECT_EQ(currentDocument(), nullptr);
  ASSERT_TRUE(runner.run("open " + path + "\nselect bar\n")) << runner.error();
  EXPECT_FALSE(runner.run("# comment\nopen " + (root_ / "missing.svg").string() + "\n"));
  EXPECT_EQ(runner.error().rfind("script:2: opening failed", 0), 0u) << runner.error();
  EXPECT_FALSE(runner.run("export\n"));
}

TEST_F(HostDocuments, NamedBlocksOfThePluginAreAllFreedAtShutdown) {
  EXPECT_EQ(liveBlocks()["SampleGlobals"], 1);
  host_->shutdown();
  EXPECT_EQ(liveBlocks().count("SampleGlobals"), 0u);
  EXPECT_EQ(liveBlockCount(), 0u);
}

}  // namespace
}  // namespace quox::host::testing
