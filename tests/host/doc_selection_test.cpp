// The document's kept list of selected art against walks over the whole document:
// after every edit a user or a plug-in can make, the answers must be the same. So must
// matching that leaves the selection aside and skips working it out.
#include <random>

#include "host/model/art_ops.h"
#include "tests/host/doc_fixture.h"

namespace quox::test {
namespace {

const std::vector<host::MatchSpec> kSelectionQuestions[] = {
    {{kAnyArt, kArtSelected, kArtSelected}},
    {{kTextFrameArt, kArtSelected, kArtSelected}},
    {{kGroupArt, kArtSelected, kArtSelected}},
    // The merge's assignable objects: four rules at once.
    {{kTextFrameArt, kArtSelected, kArtSelected},
     {kPlacedArt, kArtSelected, kArtSelected},
     {kRasterArt, kArtSelected, kArtSelected},
     {kGroupArt, kArtSelected, kArtSelected}},
    {{kPathArt, kArtSelected | kArtLocked, kArtSelected}},
    {{kAnyArt, kArtSelected | kArtHidden, kArtSelected | kArtHidden}},
};

// Rules that leave the selection aside, and the same asked as selected or not, which
// makes the matching work out every group's selection on the way.
const std::pair<std::vector<host::MatchSpec>, std::vector<host::MatchSpec>> kSameWithSelection[] = {
    {{{kGroupArt, 0, 0}}, {{kGroupArt, kArtSelected, kArtSelected}, {kGroupArt, kArtSelected, 0}}},
    {{{kAnyArt, kArtLocked, kArtLocked}},
     {{kAnyArt, kArtLocked | kArtSelected, kArtLocked | kArtSelected}, {kAnyArt, kArtLocked | kArtSelected, kArtLocked}}},
    {{{kTextFrameArt, 0, 0}, {kPluginArt, kArtHidden, 0}},
     {{kTextFrameArt, kArtSelected, 0}, {kTextFrameArt, kArtSelected, kArtSelected},
      {kPluginArt, kArtHidden | kArtFullySelected, 0}, {kPluginArt, kArtHidden | kArtFullySelected, kArtFullySelected}}},
};

class KeptSelection : public DocTest {
 protected:
  // Random edits of every kind that moves the selection or what holds it.
  void edit(std::mt19937& rng) {
    // Mostly art in the tree; now and then art taken out of it, which must stay out.
    auto pick = [&]() -> AIArtHandle {
      if (!made_.empty() && rng() % 6 == 0) return made_[rng() % made_.size()];
      const std::vector<ArtObject*> live = host::matchingArtByWalk(*doc, {host::MatchSpec{}});
      return live[rng() % live.size()];
    };
    const int16_t orders[] = {kPlaceAbove, kPlaceBelow, kPlaceInsideOnTop, kPlaceInsideOnBottom, kPlaceAboveAll};
    const int16_t types[] = {kPathArt, kGroupArt, kTextFrameArt, kPlacedArt, kPluginArt, kCompoundPathArt};
    AIArtHandle art = nullptr;
    switch (rng() % 24) {
      case 0: case 1: case 2: case 3: case 4:
        if (sAIArt->NewArt(types[rng() % 6], orders[rng() % 5], pick(), &art) == kNoErr) made_.push_back(art);
        break;
      case 5: case 6: case 7: case 8:
        sAIArt->SetArtUserAttr(pick(), kArtSelected, rng() % 4 ? kArtSelected : 0);
        break;
      case 9:
        sAIArt->DisposeArt(pick());
        break;
      case 10:  // copies carry the selection; kept small, as copies of copies double
        if (doc->liveArtCount() < 300 && sAIArt->DuplicateArt(pick(), orders[rng() % 5], pick(), &art) == kNoErr)
          made_.push_back(art);
        break;
      case 11: case 12:  // a move, into a group or onto another layer
        sAIArt->ReorderArt(pick(), orders[rng() % 5], pick());
        break;
      case 13:
        sAIArt->SetArtUserAttr(pick(), kArtLocked | kArtHidden, int32_t(rng() % 4) * kArtLocked);
        break;
      case 14:  // grouping the selection
        if (sAIArt->NewArt(kGroupArt, kPlaceAboveAll, nullptr, &art) == kNoErr) {
          made_.push_back(art);
          for (AIArtHandle a : host::selectedArt(*doc))
            if (a != art && a->parent && a->parent->layerOfGroup) sAIArt->ReorderArt(a, kPlaceInsideOnBottom, art);
        }
        break;
      case 15:
        sAIMatchingArt->DeselectAll();
        break;
      case 16:
        doc->commitCommand();
        sAIUndo->Undo();
        break;
      case 17:
        sAIUndo->Redo();
        break;
      case 18:
        if (rng() % 3 == 0) sAIUndo->UndoChanges();
        break;
      case 19: case 20:
        doc->commitCommand();
        break;
      case 21:
        if (rng() % 2) doc->addLayer("L" + std::to_string(rng() % 100), rng() % 3);
        else doc->deleteLayer(doc->layers[rng() % doc->layers.size()].get());
        break;
      default:
        doc->layers[rng() % doc->layers.size()]->editable = rng() % 4 != 0;
        break;
    }
  }

  // The kept answers beside the walk's.
  void expectKeptAnswersEqualTheWalk(host::Document& d) {
    bool walked = false;
    for (auto& l : d.layers) walked = walked || (host::userAttributes(l->group) & kArtSelected);
    AIBoolean kept = false;
    ASSERT_EQ(sAIMatchingArt->IsSomeArtSelected(&kept), kNoErr);
    EXPECT_EQ(bool(kept), walked);
    for (const auto& question : kSelectionQuestions)
      EXPECT_EQ(host::matchingArt(d, question), host::matchingArtByWalk(d, question));
    for (const auto& [plain, withSelection] : kSameWithSelection)
      EXPECT_EQ(host::matchingArt(d, plain), host::matchingArtByWalk(d, withSelection));
    AIArtHandle** list = nullptr;
    int32_t count = 0;
    ASSERT_EQ(sAIMatchingArt->GetSelectedArt(&list, &count), kNoErr);
    std::vector<AIArtHandle> got(*list, *list + count);
    sAIMdMemory->MdMemoryDisposeHandle(list);
    EXPECT_EQ(got, host::matchingArtByWalk(d, kSelectionQuestions[0]));
  }

  // Deselecting from the kept list leaves the document as deselecting every layer does.
  void expectDeselectAllEqualsDeselectingEveryLayer() {
    doc->commitCommand();
    sAIMatchingArt->DeselectAll();
    const std::string kept = host::writeDocumentToString(*doc);
    sAIUndo->UndoChanges();
    for (auto& l : doc->layers) sAIArt->SetArtUserAttr(l->group, kArtSelected, 0);
    EXPECT_EQ(kept, host::writeDocumentToString(*doc));
    sAIUndo->UndoChanges();
  }

  std::vector<AIArtHandle> made_;
};

TEST_F(KeptSelection, AnswersEqualAWholeDocumentWalkAfterLongRandomEditing) {
  for (unsigned seed : {1u, 2u, 3u, 17u, 2026u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    TearDown();
    SetUp();
    made_.clear();
    std::mt19937 rng(seed);
    for (int step = 0; step < 1500 && !HasFailure(); ++step) {
      edit(rng);
      expectKeptAnswersEqualTheWalk(*doc);
      if (step % 50 == 49) expectDeselectAllEqualsDeselectingEveryLayer();
    }
    // A document read from its file starts its kept list from the file's marks.
    sAIArt->SetArtUserAttr(doc->layers.front()->group, kArtSelected, kArtSelected);
    const std::string written = host::writeDocumentToString(*doc);
    std::unique_ptr<host::Document> read;
    std::string message;
    ASSERT_EQ(host::readDocumentFromMemory(written, "/tmp", &read, &message), kNoErr) << message;
    host::Document* back = host::adoptDocument(std::move(read));
    EXPECT_FALSE(host::selectedArt(*back).empty());
    expectKeptAnswersEqualTheWalk(*back);
  }
}

TEST_F(KeptSelection, SelectionInsidePluginArtCountsOnlyForItsOwnMembers) {
  AIArtHandle plugin = nullptr, inner = nullptr;
  ASSERT_EQ(sAIArt->NewArt(kPluginArt, kPlaceAboveAll, nullptr, &plugin), kNoErr);
  ASSERT_EQ(sAIArt->NewArt(kPathArt, kPlaceInsideOnTop, plugin->firstChild, &inner), kNoErr);
  sAIArt->SetArtUserAttr(inner, kArtSelected, kArtSelected);
  AIBoolean any = true;
  sAIMatchingArt->IsSomeArtSelected(&any);
  EXPECT_FALSE(any);  // the plugin art is not, nor its layer
  EXPECT_EQ(host::selectedArt(*doc), (std::vector<ArtObject*>{plugin->firstChild, inner}));
  sAIMatchingArt->DeselectAll();  // reaches no member of plugin art
  EXPECT_EQ(host::selectedArt(*doc).size(), 2u);
}

}  // namespace
}  // namespace quox::test
