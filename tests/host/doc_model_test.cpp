// The document model through its suites: art tree, paths, attributes, selection, undo.
#include <cmath>
#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "host/model/memory.h"
#include "tests/host/doc_fixture.h"

namespace quox::test {

using ArtTree = DocTest;

TEST_F(ArtTree, PaintOrdersPlaceArtWhereAsked) {
  AIArtHandle g = group();
  AIArtHandle a = rect(0, 10, 10, 0, g, kPlaceInsideOnTop);
  AIArtHandle b = rect(0, 10, 10, 0, g, kPlaceInsideOnTop);     // above a
  AIArtHandle c = rect(0, 10, 10, 0, g, kPlaceInsideOnBottom);  // below a
  AIArtHandle d = rect(0, 10, 10, 0, a, kPlaceAbove);           // between b and a
  AIArtHandle e = rect(0, 10, 10, 0, a, kPlaceBelow);           // between a and c
  EXPECT_EQ(children(g), (std::vector<AIArtHandle>{b, d, a, e, c}));
  AIArtHandle parent = nullptr;
  sAIArt->GetArtParent(e, &parent);
  EXPECT_EQ(parent, g);
  AIArtHandle top = rect(0, 1, 1, 0);
  AIArtHandle bottom = rect(0, 1, 1, 0, nullptr, kPlaceBelowAll);
  std::vector<AIArtHandle> layer = children(layerGroup());
  EXPECT_EQ(layer.front(), top);
  EXPECT_EQ(layer.back(), bottom);
}

TEST_F(ArtTree, PlacementErrorsLeaveTheTreeAlone) {
  AIArtHandle p = rect(0, 1, 1, 0);
  AIArtHandle out = nullptr;
  EXPECT_EQ(sAIArt->NewArt(kPathArt, kPlaceInsideOnTop, p, &out), kWrongArtTypeErr);
  EXPECT_EQ(sAIArt->NewArt(kPathArt, kPlaceAbove, nullptr, &out), kBadParameterErr);
  EXPECT_EQ(sAIArt->NewArt(kPathArt, kPlaceAbove, layerGroup(), &out), kBadParameterErr);
  EXPECT_EQ(sAIArt->NewArt(99, kPlaceAboveAll, nullptr, &out), kBadParameterErr);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(children(layerGroup()).size(), 1u);
  AIArtHandle g = group();
  sAIArt->ReorderArt(p, kPlaceInsideOnTop, g);
  EXPECT_EQ(sAIArt->ReorderArt(g, kPlaceInsideOnTop, g), kBadParameterErr);  // not into itself
}

TEST_F(ArtTree, DeletedArtIsInvalidWithItsMembers) {
  AIArtHandle g = group();
  AIArtHandle a = rect(0, 10, 10, 0, g, kPlaceInsideOnTop);
  EXPECT_TRUE(sAIArt->ValidArt(a, true));
  EXPECT_EQ(sAIArt->DisposeArt(g), kNoErr);
  EXPECT_FALSE(sAIArt->ValidArt(g, true));
  EXPECT_FALSE(sAIArt->ValidArt(a, true));
  int16_t type;
  EXPECT_EQ(sAIArt->GetArtType(a, &type), kBadArtErr);
  EXPECT_EQ(sAIArt->DisposeArt(a), kBadArtErr);
  EXPECT_FALSE(sAIArt->ValidArt(reinterpret_cast<AIArtHandle>(0x1234), true));
  EXPECT_TRUE(children(layerGroup()).empty());
}

TEST_F(ArtTree, HandlesOfAClosedDocumentAreInvalid) {
  AIArtHandle a = rect(0, 10, 10, 0);
  int16_t type = 0;
  ASSERT_EQ(sAIArt->GetArtType(a, &type), kNoErr);  // the art checked last, remembered
  host::closeDocument(doc);
  EXPECT_FALSE(sAIArt->ValidArt(a, true));
  EXPECT_EQ(sAIArt->GetArtType(a, &type), kBadArtErr);
}

TEST_F(ArtTree, LockedArtOrLayerRefusesDeletion) {
  AIArtHandle a = rect(0, 10, 10, 0);
  sAIArt->SetArtUserAttr(a, kArtLocked, kArtLocked);
  EXPECT_EQ(sAIArt->DisposeArt(a), kLockedArtErr);
  sAIArt->SetArtUserAttr(a, kArtLocked, 0);
  sAILayer->SetLayerEditable(doc->layers.front().get(), false);
  EXPECT_EQ(sAIArt->DisposeArt(a), kLockedArtErr);
  sAILayer->SetLayerEditable(doc->layers.front().get(), true);
  EXPECT_EQ(sAIArt->DisposeArt(a), kNoErr);
}

TEST_F(ArtTree, DuplicateCopiesEverythingDirectlyAboveOrBelow) {
  AIArtHandle g = group();
  AIArtHandle a = rect(0, 10, 10, 0, g, kPlaceInsideOnTop);
  const char* v = "Loc";
  sAITag->SetTag(a, "ZLM_kvrpd_Barcode", kTagString, v);
  sAIArt->SetArtName(a, ai::UnicodeString("bar"));
  AIArtHandle below = nullptr, above = nullptr;
  ASSERT_EQ(sAIArt->DuplicateArt(g, kPlaceBelow, g, &below), kNoErr);
  ASSERT_EQ(sAIArt->DuplicateArt(g, kPlaceAbove, g, &above), kNoErr);
  EXPECT_EQ(children(layerGroup()), (std::vector<AIArtHandle>{above, g, below}));
  AIArtHandle copy = children(below).at(0);
  EXPECT_NE(copy, a);
  const char* got = nullptr;
  EXPECT_EQ(sAITag->GetTag(copy, "ZLM_kvrpd_Barcode", kTagString, &got), kNoErr);
  EXPECT_STREQ(got, "Loc");
  EXPECT_EQ(copy->segments, a->segments);
  ai::UnicodeString name;
  sAIArt->GetArtName(copy, name, nullptr);
  EXPECT_EQ(name.as_UTF8(), "bar");
}

TEST_F(ArtTree, BoundsAreGeometricOrIncludeStroke) {
  AIArtHandle a = rect(10, 50, 30, 20);
  AIPathStyle s;
  sAIPathStyle->GetPathStyle(a, &s, nullptr);
  s.strokePaint = true;
  s.stroke.width = 4;
  sAIPathStyle->SetPathStyle(a, &s);
  AIRealRect b;
  sAIArt->GetArtBounds(a, &b);
  EXPECT_EQ(b, (AIRealRect{10, 50, 30, 20}));
  sAIArt->GetArtTransformBounds(a, nullptr, kVisibleBounds, &b);
  EXPECT_EQ(b, (AIRealRect{8, 52, 32, 18}));
  AIRealMatrix m{2, 0, 0, 2, 5, 0};
  sAIArt->GetArtTransformBounds(a, &m, kGeometricBounds, &b);
  EXPECT_EQ(b, (AIRealRect{25, 100, 65, 40}));
}

TEST_F(ArtTree, CurveBoundsFollowTheCurveNotItsHandles) {
  AIArtHandle a = nullptr;
  sAIArt->NewArt(kPathArt, kPlaceAboveAll, nullptr, &a);
  AIPathSegment s[2] = {{{0, 0}, {0, 0}, {0, 40}, false}, {{100, 0}, {100, 40}, {100, 0}, false}};
  sAIPath->SetPathSegmentCount(a, 2);
  sAIPath->SetPathSegments(a, 0, 2, s);
  AIRealRect b;
  sAIArt->GetArtBounds(a, &b);
  EXPECT_NEAR(b.top, 30, 1e-9);  // a cubic with handles at 40 peaks at 3/4 of it
}

TEST_F(ArtTree, TransformMovesGroupsAndScalesLinesOnRequest) {
  AIArtHandle g = group();
  AIArtHandle a = rect(0, 10, 10, 0, g, kPlaceInsideOnTop);
  AIPathStyle s;
  sAIPathStyle->GetPathStyle(a, &s, nullptr);
  s.stroke.width = 1;
  sAIPathStyle->SetPathStyle(a, &s);
  AIRealMatrix m{1, 0, 0, 1, 7, -3};
  ASSERT_EQ(sAITransformArt->TransformArt(g, &m, 1, kTransformObjects | kTransformChildren), kNoErr);
  AIRealRect b;
  sAIArt->GetArtBounds(g, &b);
  EXPECT_EQ(b, (AIRealRect{7, 7, 17, -3}));
  AIRealMatrix twice{2, 0, 0, 2, 0, 0};
  sAITransformArt->TransformArt(a, &twice, 2, kTransformObjects | kScaleLines);
  sAIPathStyle->GetPathStyle(a, &s, nullptr);
  EXPECT_EQ(s.stroke.width, 2);
}

TEST_F(ArtTree, PathCallsCheckTypeAndRange) {
  AIArtHandle g = group();
  int16_t n;
  EXPECT_EQ(sAIPath->GetPathSegmentCount(g, &n), kWrongArtTypeErr);
  AIArtHandle a = rect(0, 1, 1, 0);
  AIPathSegment segs[8];
  EXPECT_EQ(sAIPath->GetPathSegments(a, 2, 3, segs), kBadParameterErr);
  EXPECT_EQ(sAIPath->GetPathSegments(a, 0, 4, segs), kNoErr);
  EXPECT_EQ(sAIPath->SetPathSegmentCount(a, -1), kBadParameterErr);
}

using Selection = DocTest;

TEST_F(Selection, GroupsCountAsSelectedWhenAMemberIsAndListsFollowDocumentOrder) {
  AIArtHandle g = group();
  AIArtHandle a = rect(0, 1, 1, 0, g, kPlaceInsideOnTop);
  AIArtHandle b = rect(0, 1, 1, 0, g, kPlaceInsideOnBottom);
  AIArtHandle c = rect(0, 1, 1, 0, nullptr, kPlaceBelowAll);
  sAIArt->SetArtUserAttr(b, kArtSelected, kArtSelected);
  sAIArt->SetArtUserAttr(c, kArtSelected, kArtSelected);
  int32_t attr;
  sAIArt->GetArtUserAttr(g, kArtSelected | kArtFullySelected, &attr);
  EXPECT_EQ(attr, kArtSelected);  // partly selected
  AIArtHandle** list = nullptr;
  int32_t count = 0;
  ASSERT_EQ(sAIMatchingArt->GetSelectedArt(&list, &count), kNoErr);
  std::vector<AIArtHandle> got(*list, *list + count);
  EXPECT_EQ(got, (std::vector<AIArtHandle>{layerGroup(), g, b, c}));
  sAIMdMemory->MdMemoryDisposeHandle(list);
  sAIArt->SetArtUserAttr(g, kArtSelected, kArtSelected);  // selects all of it
  sAIArt->GetArtUserAttr(a, kArtSelected, &attr);
  EXPECT_EQ(attr, kArtSelected);
  sAIMatchingArt->DeselectAll();
  AIBoolean any = true;
  sAIMatchingArt->IsSomeArtSelected(&any);
  EXPECT_FALSE(any);
}

TEST_F(Selection, MatchingArtFiltersByTypeAndAttributes) {
  AIArtHandle g = group();
  AIArtHandle a = rect(0, 1, 1, 0, g, kPlaceInsideOnTop);
  AIArtHandle h = rect(0, 1, 1, 0);
  sAIArt->SetArtUserAttr(h, kArtHidden, kArtHidden);
  sAIArt->SetArtUserAttr(a, kArtSelected, kArtSelected);
  AIMatchingArtSpec groups{kGroupArt, kArtSelected, kArtSelected};
  AIArtHandle** list = nullptr;
  int32_t count = 0;
  sAIMatchingArt->GetMatchingArt(&groups, 1, &list, &count);
  std::vector<AIArtHandle> got(*list, *list + count);
  EXPECT_EQ(got, (std::vector<AIArtHandle>{layerGroup(), g}));
  sAIMdMemory->MdMemoryDisposeHandle(list);
  AIMatchingArtSpec visiblePaths{kPathArt, kArtHidden | kArtLocked, 0};
  sAIMatchingArt->GetMatchingArt(&visiblePaths, 1, &list, &count);
  got.assign(*list, *list + count);
  EXPECT_EQ(got, (std::vector<AIArtHandle>{a}));
  sAIMdMemory->MdMemoryDisposeHandle(list);
  EXPECT_EQ(host::liveBlockCount(), 0u);
}

using Tags = DocTest;

TEST_F(Tags, TypedValuesRoundTripAndKeepTheirOrder) {
  AIArtHandle a = rect(0, 1, 1, 0);
  const char* s = "値 1";
  int32_t i = -42;
  AIReal r = 2.5;
  AIBoolean b = true;
  sAITag->SetTag(a, "s", kTagString, s);
  sAITag->SetTag(a, "i", kTagInteger, &i);
  sAITag->SetTag(a, "r", kTagReal, &r);
  sAITag->SetTag(a, "b", kTagBoolean, &b);
  const char* s2 = "new";
  sAITag->SetTag(a, "s", kTagString, s2);  // replaces in place
  int32_t count = 0;
  sAITag->CountTags(a, &count);
  ASSERT_EQ(count, 4);
  const char* names[4];
  for (int k = 0; k < 4; ++k) sAITag->GetNthTag(a, k, &names[k]);
  EXPECT_STREQ(names[0], "s");
  EXPECT_STREQ(names[3], "b");
  const char* gs = nullptr;
  int32_t gi = 0;
  AIReal gr = 0;
  AIBoolean gb = false;
  EXPECT_EQ(sAITag->GetTag(a, "s", kTagString, &gs), kNoErr);
  EXPECT_STREQ(gs, "new");
  EXPECT_EQ(sAITag->GetTag(a, "i", kTagInteger, &gi), kNoErr);
  EXPECT_EQ(gi, -42);
  EXPECT_EQ(sAITag->GetTag(a, "r", kTagReal, &gr), kNoErr);
  EXPECT_EQ(gr, 2.5);
  EXPECT_EQ(sAITag->GetTag(a, "b", kTagBoolean, &gb), kNoErr);
  EXPECT_TRUE(gb);
  const char* type = nullptr;
  sAITag->GetTagType(a, "r", &type);
  EXPECT_STREQ(type, kTagReal);
}

TEST_F(Tags, AbsentWrongTypeAndBadNamesGiveTheHostCodes) {
  AIArtHandle a = rect(0, 1, 1, 0);
  const char* got = nullptr;
  EXPECT_EQ(sAITag->GetTag(a, "none", kTagString, &got), kTagNotFoundErr);
  const char* type = nullptr;
  EXPECT_EQ(sAITag->GetTagType(a, "none", &type), kTagNotFoundErr);
  EXPECT_EQ(sAITag->DeleteTag(a, "none"), kTagNotFoundErr);
  int32_t i = 1;
  sAITag->SetTag(a, "i", kTagInteger, &i);
  EXPECT_EQ(sAITag->GetTag(a, "i", kTagString, &got), kBadTagTypeErr);
  // Names go into the document file as they are: only text XML carries is taken.
  for (const char* name : {"", "c\x01", "\xff\xfe", "\xef\xbf\xbf"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(sAITag->SetTag(a, name, kTagString, "v"), kBadParameterErr);
    AIBoolean exists = true;
    sAITag->HasTag(a, name, &exists);
    EXPECT_FALSE(exists);
  }
  EXPECT_EQ(sAITag->SetTag(a, "x", "float", &i), kBadTagTypeErr);
  EXPECT_EQ(sAITag->DeleteTag(a, "i"), kNoErr);
  int32_t count = -1;
  sAITag->CountTags(a, &count);
  EXPECT_EQ(count, 0);
  const char* name = nullptr;
  EXPECT_EQ(sAITag->GetNthTag(a, 0, &name), kTagNotFoundErr);
}

TEST_F(Tags, StringValuesKeepEveryByteButNul) {
  AIArtHandle a = rect(0, 1, 1, 0);
  std::vector<std::string> values;
  for (int c = 1; c <= 255; ++c) values.emplace_back(1, char(c));
  std::string all;
  for (int c = 255; c >= 1; --c) all += char(c);
  values.push_back(all);
  values.push_back("\x8a\xbf\x8e\x9a");  // "漢字" in Shift_JIS
  for (const std::string& v : values) {
    SCOPED_TRACE(testing::PrintToString(v));
    ASSERT_EQ(sAITag->SetTag(a, "s", kTagString, v.c_str()), kNoErr);
    const char* got = nullptr;
    ASSERT_EQ(sAITag->GetTag(a, "s", kTagString, &got), kNoErr);
    EXPECT_EQ(std::string(got), v);
  }
}

namespace {

// The art a tag name is on, as the whole-document walk finds it: every art of the
// layers, each before its members, that HasTag answers yes for.
std::vector<AIArtHandle> taggedByWalk(const char* name) {
  std::vector<AIArtHandle> out;
  AIMatchingArtSpec any{kAnyArt, 0, 0};
  AIArtHandle** list = nullptr;
  int32_t n = 0;
  if (sAIMatchingArt->GetMatchingArt(&any, 1, &list, &n) != kNoErr) return out;
  for (int32_t i = 0; i < n; ++i) {
    AIBoolean has = false;
    if (sAITag->HasTag((*list)[i], name, &has) == kNoErr && has) out.push_back((*list)[i]);
  }
  sAIMdMemory->MdMemoryDisposeHandle(reinterpret_cast<AIMdMemoryHandle>(list));
  return out;
}

std::vector<AIArtHandle> taggedByHost(const char* name) {
  AIArtHandle** list = nullptr;
  int32_t n = 0;
  EXPECT_EQ(sAITag->GetArtWithTag(name, &list, &n), kNoErr);
  std::vector<AIArtHandle> out(list ? *list : nullptr, list ? *list + n : nullptr);
  if (list) sAIMdMemory->MdMemoryDisposeHandle(reinterpret_cast<AIMdMemoryHandle>(list));
  return out;
}

}  // namespace

// The host's answer without a walk stays the walk's through every way a tag comes and
// goes: set, deleted, undone and redone, on disposed art brought back, on copies, and in
// a document read from its file.
TEST_F(Tags, ArtWithATagIsTheArtTheWalkFinds) {
  const char* kName = "guide";
  AIArtHandle outer = group();
  AIArtHandle inner = group(outer, kPlaceInsideOnTop);
  AIArtHandle leaf = rect(0, 1, 1, 0, inner, kPlaceInsideOnTop);
  AIArtHandle other = rect(0, 1, 1, 0);
  sAITag->SetTag(other, "else", kTagString, "x");
  EXPECT_FALSE(doc->mayHaveTag(kName));  // answered without looking at any art
  AIArtHandle copy = nullptr;
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"none yet", [] {}},
      {"set on a leaf and a group", [&] {
         sAITag->SetTag(leaf, kName, kTagString, "a");
         sAITag->SetTag(outer, kName, kTagString, "b");
       }},
      {"value replaced", [&] { sAITag->SetTag(leaf, kName, kTagString, "c"); }},
      {"deleted", [&] {
         doc->commitCommand();
         sAITag->DeleteTag(outer, kName);
       }},
      {"deletion undone", [&] { doc->undo(); }},
      {"deletion redone", [&] { doc->redo(); }},
      {"tagged art disposed", [&] {
         doc->commitCommand();
         sAIArt->DisposeArt(inner);
       }},
      {"disposal undone", [&] { doc->undo(); }},
      {"copied in the document", [&] { sAIArt->DuplicateArt(inner, kPlaceAbove, other, &copy); }},
  };
  for (const auto& [what, step] : steps) {
    SCOPED_TRACE(what);
    step();
    EXPECT_EQ(taggedByHost(kName), taggedByWalk(kName));
  }
  EXPECT_EQ(taggedByHost(kName).size(), 2u);  // leaf and its copy's member
  AIArtHandle reopened = reopenThroughFile(leaf);
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(taggedByHost(kName), taggedByWalk(kName));
  EXPECT_EQ(taggedByHost(kName).size(), 2u);
  EXPECT_TRUE(taggedByHost("never set").empty());
}

// Tags that are away when a name is first asked about (deleted, undone, on disposed
// art) are found again once undo or redo brings them back.
TEST_F(Tags, ArtWithATagFindsTagsBroughtBackAfterTheFirstQuestion) {
  struct Case {
    const char* name;
    std::function<void(AIArtHandle)> away;
    std::function<void()> back;
  };
  const std::vector<Case> cases = {
      {"deleted", [&](AIArtHandle a) {
         sAITag->SetTag(a, "deleted", kTagString, "v");
         doc->commitCommand();
         sAITag->DeleteTag(a, "deleted");
         doc->commitCommand();
       }, [&] { doc->undo(); }},
      {"undone", [&](AIArtHandle a) {
         doc->commitCommand();
         sAITag->SetTag(a, "undone", kTagString, "v");
         doc->commitCommand();
         doc->undo();
       }, [&] { doc->redo(); }},
      {"disposed", [&](AIArtHandle a) {
         sAITag->SetTag(a, "disposed", kTagString, "v");
         doc->commitCommand();
         sAIArt->DisposeArt(a);
         doc->commitCommand();
       }, [&] { doc->undo(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AIArtHandle a = rect(0, 1, 1, 0);
    c.away(a);
    EXPECT_TRUE(taggedByHost(c.name).empty());
    c.back();
    EXPECT_EQ(taggedByHost(c.name), (std::vector<AIArtHandle>{a}));
  }
}

using Undo = DocTest;

TEST_F(Undo, UndoCurrentChangesRestoresTheStartOfTheCommandAndIsIdempotent) {
  AIArtHandle keep = rect(0, 10, 10, 0);
  doc->commitCommand();
  AIArtHandle g = group();
  sAIArt->ReorderArt(keep, kPlaceInsideOnTop, g);
  const char* v = "x";
  sAITag->SetTag(keep, "t", kTagString, v);
  AIRealMatrix m{1, 0, 0, 1, 5, 5};
  sAITransformArt->TransformArt(keep, &m, 1, kTransformObjects);
  sAIArt->DisposeArt(g);
  sAIUndo->SetUndoTextUS(ai::UnicodeString("u"), ai::UnicodeString("r"));
  EXPECT_FALSE(sAIArt->ValidArt(keep, true));
  sAIUndo->UndoChanges();
  EXPECT_TRUE(sAIArt->ValidArt(keep, true));
  EXPECT_FALSE(sAIArt->ValidArt(g, true));
  EXPECT_EQ(children(layerGroup()), (std::vector<AIArtHandle>{keep}));
  AIBoolean has = true;
  sAITag->HasTag(keep, "t", &has);
  EXPECT_FALSE(has);
  AIRealRect b;
  sAIArt->GetArtBounds(keep, &b);
  EXPECT_EQ(b, (AIRealRect{0, 10, 10, 0}));
  sAIUndo->UndoChanges();  // nothing left to revert
  EXPECT_TRUE(sAIArt->ValidArt(keep, true));
  EXPECT_EQ(doc->currentCommand().undoText, "u");
}

TEST_F(Undo, UndoAndRedoWholeCommands) {
  AIArtHandle a = rect(0, 10, 10, 0);
  sAIUndo->SetUndoTextUS(ai::UnicodeString("作成"), ai::UnicodeString("作成"));
  doc->commitCommand();
  AIRealMatrix m{1, 0, 0, 1, 100, 0};
  sAITransformArt->TransformArt(a, &m, 1, kTransformObjects);
  doc->commitCommand();
  ASSERT_EQ(doc->undoStack().size(), 2u);
  EXPECT_EQ(doc->undoStack().front().undoText, "作成");
  sAIUndo->Undo();
  AIRealRect b;
  sAIArt->GetArtBounds(a, &b);
  EXPECT_EQ(b.left, 0);
  sAIUndo->Undo();
  EXPECT_FALSE(sAIArt->ValidArt(a, true));
  sAIUndo->Redo();
  sAIUndo->Redo();
  EXPECT_TRUE(sAIArt->ValidArt(a, true));
  sAIArt->GetArtBounds(a, &b);
  EXPECT_EQ(b.left, 100);
}

// Art made by the running command keeps no records of its own (a data-merge run makes
// tens of thousands), yet undo takes the whole command away, redo brings back its end
// state, and the user's previous command stays undoable.
TEST_F(Undo, ArtMadeByTheCommandNeedsNoRecordsYetUndoAndRedoRestoreEveryState) {
  AIArtHandle keep = rect(0, 10, 10, 0);
  doc->commitCommand();
  sAITag->SetTag(keep, "t", kTagString, "old");  // the user's previous edit
  doc->commitCommand();
  const std::string before = host::writeDocumentToString(*doc);

  AIArtHandle g = group();
  AIArtHandle inner = rect(20, 40, 40, 20, g, kPlaceInsideOnTop);
  const size_t placed = doc->currentCommand().entries.size();
  AIRealMatrix m{1, 0, 0, 1, 1, 1};
  for (int i = 0; i < 50; ++i) {  // changes of new art: no records
    sAITag->SetTag(inner, ("n" + std::to_string(i)).c_str(), kTagString, "v");
    sAITransformArt->TransformArt(g, &m, 1, kTransformObjects);
  }
  EXPECT_EQ(doc->currentCommand().entries.size(), placed);
  AIArtHandle copy = nullptr;
  ASSERT_EQ(sAIArt->DuplicateArt(g, kPlaceBelow, g, &copy), kNoErr);
  AIArtHandle copied = children(copy).front();
  ASSERT_EQ(sAIArt->DisposeArt(copied), kNoErr);        // goes with its new group
  ASSERT_EQ(sAIArt->ReorderArt(keep, kPlaceInsideOnBottom, g), kNoErr);  // old art into new art
  sAITag->SetTag(keep, "t", kTagString, "new");
  AIArtHandle gone = rect(0, 5, 5, 0);
  ASSERT_EQ(sAIArt->DisposeArt(gone), kNoErr);
  ASSERT_EQ(sAIArt->DisposeArt(inner), kNoErr);  // new art beside old art in a new group
  const std::string after = host::writeDocumentToString(*doc);

  sAIUndo->UndoChanges();
  EXPECT_EQ(host::writeDocumentToString(*doc), before);
  for (AIArtHandle a : {g, inner, copy, copied, gone}) EXPECT_FALSE(sAIArt->ValidArt(a, true));
  EXPECT_EQ(stringTags(keep)["t"], "old");
  sAIUndo->Redo();
  EXPECT_EQ(host::writeDocumentToString(*doc), before) << "an undone current command is not redone";

  // Done again and committed: undo and redo of the whole command.
  g = group();
  inner = rect(20, 40, 40, 20, g, kPlaceInsideOnTop);
  sAITag->SetTag(inner, "n", kTagString, "v");
  ASSERT_EQ(sAIArt->ReorderArt(keep, kPlaceInsideOnBottom, g), kNoErr);
  ASSERT_EQ(sAIArt->DisposeArt(inner), kNoErr);
  const std::string done = host::writeDocumentToString(*doc);
  doc->commitCommand();
  sAIUndo->Undo();
  EXPECT_EQ(host::writeDocumentToString(*doc), before);
  sAIUndo->Redo();
  EXPECT_EQ(host::writeDocumentToString(*doc), done);
  sAIUndo->Undo();
  sAIUndo->Undo();  // the user's edit
  EXPECT_TRUE(stringTags(keep).empty());
  EXPECT_NE(after, before);
}

using Documents = DocTest;

TEST_F(Documents, ArtboardsAddUpToTheMaximumAndNoFurther) {
  AIArtboardProperties p;
  p.rect = {0, 100, 100, 0};
  p.name = ai::UnicodeString("A");
  int32_t index = -1;
  for (int k = 1; k < kMaxArtboardCount; ++k) ASSERT_EQ(sAIArtboard->AddNew(&p, &index), kNoErr);
  EXPECT_EQ(index, kMaxArtboardCount - 1);
  EXPECT_EQ(sAIArtboard->AddNew(&p, &index), kTooManyArtboardsErr);
  int32_t count = 0;
  sAIArtboard->GetCount(&count);
  EXPECT_EQ(count, kMaxArtboardCount);
  p.rect = {0, 0, 0, 0};
  EXPECT_EQ(sAIArtboard->Update(0, &p), kBadParameterErr);
  EXPECT_EQ(sAIArtboard->GetArtboardProperties(kMaxArtboardCount, &p), kIndexOutOfRangeErr);
}

TEST_F(Documents, ArtboardMaximumFollowsTheHostVersion) {
  struct Case {
    int major;
    int32_t limit;
  };
  for (const Case c : {Case{21, 100}, Case{22, kMaxArtboardCount}}) {
    SCOPED_TRACE(c.major);
    host::setArtboardLimitForHostVersion(c.major);
    int32_t reported = 0;
    sAIArtboard->GetMaxArtboardCount(&reported);
    EXPECT_EQ(reported, c.limit);
    AIArtboardProperties p;
    p.rect = {0, 100, 100, 0};
    int32_t count = 0, index = -1;
    sAIArtboard->GetCount(&count);
    for (int k = count; k < c.limit; ++k) ASSERT_EQ(sAIArtboard->AddNew(&p, &index), kNoErr);
    EXPECT_EQ(sAIArtboard->AddNew(&p, &index), kTooManyArtboardsErr);
  }
  host::setArtboardLimitForHostVersion(29);
}

TEST_F(Documents, ListCurrentAndCloseWithEvents) {
  std::vector<host::DocumentEvent> events;
  host::setDocumentObserver([&](host::DocumentEvent e, host::Document*) { events.push_back(e); });
  AIDocumentHandle second = nullptr;
  ASSERT_EQ(sAIDocumentList->New(ai::UnicodeString("two"), kDocRGBColor, 100, 100, &second), kNoErr);
  int32_t n = 0;
  sAIDocumentList->Count(&n);
  EXPECT_EQ(n, 2);
  AIDocumentHandle cur = nullptr;
  sAIDocument->GetDocument(&cur);
  EXPECT_EQ(cur, second);
  int16_t model = -1;
  sAIDocument->GetDocumentColorModel(&model);
  EXPECT_EQ(model, kDocRGBColor);
  sAIDocumentList->Close(second);
  sAIDocument->GetDocument(&cur);
  EXPECT_EQ(cur, doc);
  EXPECT_EQ(events, (std::vector<host::DocumentEvent>{host::DocumentEvent::Opened, host::DocumentEvent::Activated,
                                                      host::DocumentEvent::Closed, host::DocumentEvent::Activated}));
  host::setDocumentObserver(nullptr);
  host::closeAllDocuments();
  EXPECT_EQ(sAIDocument->GetDocument(&cur), kNoDocumentErr);
  AIArtHandle art = nullptr;
  EXPECT_EQ(sAIArt->NewArt(kPathArt, kPlaceAboveAll, nullptr, &art), kNoDocumentErr);
}

TEST_F(Documents, LayersHaveTitlesVisibilityAndTheirGroup) {
  AILayerHandle top = nullptr;
  ASSERT_EQ(sAILayer->InsertLayer(nullptr, kPlaceAboveAll, &top), kNoErr);
  sAILayer->SetLayerTitle(top, ai::UnicodeString("Top"));
  sAILayer->SetLayerVisible(top, false);
  AILayerHandle first = nullptr;
  sAILayer->GetNthLayer(0, &first);
  EXPECT_EQ(first, top);
  AIArtHandle g = nullptr;
  sAILayer->GetFirstArtOfLayer(top, &g);
  AIBoolean isLayerGroup = false;
  sAIArt->IsArtLayerGroup(g, &isLayerGroup);
  EXPECT_TRUE(isLayerGroup);
  AIArtHandle a = rect(0, 1, 1, 0, g, kPlaceInsideOnTop);
  AILayerHandle of = nullptr;
  sAIArt->GetLayerOfArt(a, &of);
  EXPECT_EQ(of, top);
  AILayerHandle found = nullptr;
  EXPECT_EQ(sAILayer->GetLayerByTitle(&found, ai::UnicodeString("Top")), kNoErr);
  EXPECT_EQ(found, top);
  EXPECT_EQ(sAILayer->GetLayerByTitle(&found, ai::UnicodeString("None")), kNameNotFoundErr);
}

TEST(MemoryBlocks, AreCountedByNameUntilFreed) {
  registerDocumentSuites();
  size_t before = host::liveBlockCount();
  void* b = nullptr;
  ASSERT_EQ(sSPBlocks->AllocateBlock(100, "TextInfo", &b), kNoErr);
  EXPECT_EQ(host::liveBlocks()["TextInfo"], 1);
  void* b2 = nullptr;
  ASSERT_EQ(sSPBlocks->ReallocateBlock(b, 5000, nullptr, &b2), kNoErr);
  size_t size = 0;
  sSPBlocks->GetBlockSize(b2, &size);
  EXPECT_EQ(size, 5000u);
  EXPECT_EQ(static_cast<unsigned char*>(b2)[4999], 0);
  sSPBlocks->FreeBlock(b2);
  EXPECT_EQ(host::liveBlockCount(), before);
  host::failNextAllocations(1);
  EXPECT_EQ(sSPBlocks->AllocateBlock(10, "x", &b), kOutOfMemoryErr);
  EXPECT_EQ(b, nullptr);
  EXPECT_EQ(sSPBlocks->FreeBlock(reinterpret_cast<void*>(0x10)), kBadParameterErr);
}

TEST(MemoryBlocks, ThousandsOfBlocksKeepSizesAndNamesWhateverOrderTheyGoIn) {
  registerDocumentSuites();
  const auto before = host::liveBlocks();
  const size_t beforeCount = host::liveBlockCount();
  struct Live {
    void* p;
    size_t size;
    std::string name;
  };
  std::vector<Live> live;
  const auto check = [&] {
    std::map<std::string, int> expected = before;
    for (const Live& b : live) {
      size_t got = 0;
      ASSERT_EQ(sSPBlocks->GetBlockSize(b.p, &got), kNoErr);
      ASSERT_EQ(got, b.size);
      ++expected[b.name];
    }
    EXPECT_EQ(host::liveBlocks(), expected);
    EXPECT_EQ(host::liveBlockCount(), beforeCount + live.size());
  };
  std::mt19937 random(19);
  char reused[16];  // a caller's buffer holding different names in turn
  for (int round = 0; round < 3; ++round) {
    for (size_t i = 0; i < 3000; ++i) {
      const char* name = i % 3 == 0 ? "TextInfo" : i % 3 == 1 ? "zoneA" : "zoneB";
      std::strcpy(reused, name);
      void* p = nullptr;
      ASSERT_EQ(sSPBlocks->AllocateBlockUncleared(i + 1, i % 2 ? reused : name, &p), kNoErr);
      live.push_back({p, i + 1, name});
    }
    check();
    std::shuffle(live.begin(), live.end(), random);
    for (size_t k = 0; k < 100; ++k) {  // grown blocks move and keep their names
      void* grown = nullptr;
      ASSERT_EQ(sSPBlocks->ReallocateBlock(live[k].p, live[k].size + 5000, nullptr, &grown), kNoErr);
      live[k].p = grown;
      live[k].size += 5000;
    }
    check();
    while (live.size() > 1000) {
      ASSERT_EQ(sSPBlocks->FreeBlock(live.back().p), kNoErr);
      live.pop_back();
    }
    check();
  }
  for (const Live& b : live) ASSERT_EQ(sSPBlocks->FreeBlock(b.p), kNoErr);
  EXPECT_EQ(host::liveBlockCount(), beforeCount);
  EXPECT_EQ(host::liveBlocks(), before);
}

TEST(MemoryBlocks, UnclearedBlocksAreCountedSizedAndFreedAsOthers) {
  registerDocumentSuites();
  const size_t before = host::liveBlockCount();
  void* b = nullptr;
  ASSERT_EQ(sSPBlocks->AllocateBlockUncleared(5300, "TextInfo", &b), kNoErr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(host::liveBlocks()["TextInfo"], 1);
  size_t size = 0;
  EXPECT_EQ(sSPBlocks->GetBlockSize(b, &size), kNoErr);
  EXPECT_EQ(size, 5300u);
  std::memset(b, 0xA5, size);  // all of it is the caller's
  void* grown = nullptr;
  ASSERT_EQ(sSPBlocks->ReallocateBlock(b, 6000, nullptr, &grown), kNoErr);
  EXPECT_EQ(static_cast<unsigned char*>(grown)[5299], 0xA5);
  EXPECT_EQ(static_cast<unsigned char*>(grown)[5300], 0) << "grown bytes are cleared as for any block";
  EXPECT_EQ(sSPBlocks->FreeBlock(grown), kNoErr);
  EXPECT_EQ(host::liveBlockCount(), before);
  host::failNextAllocations(1);
  EXPECT_EQ(sSPBlocks->AllocateBlockUncleared(10, "x", &b), kOutOfMemoryErr);
  EXPECT_EQ(b, nullptr);
  EXPECT_EQ(sSPBlocks->AllocateBlockUncleared(10, "x", nullptr), kBadParameterErr);
  EXPECT_EQ(host::liveBlockCount(), before);
}

// Cleared blocks of every size, the plug-in's work buffers of 16 to 64 KB among them:
// cleared however the memory was come by, grown and shrunk with their bytes kept and
// the new bytes cleared, counted and freed as any other.
TEST(MemoryBlocks, ClearedBlocksOfEverySizeComeClearedAndKeepTheirBytesWhenResized) {
  registerDocumentSuites();
  const size_t before = host::liveBlockCount();
  for (size_t size : {size_t(1), size_t(4096), size_t(16383), size_t(16384), size_t(65537), size_t(300000)}) {
    SCOPED_TRACE(size);
    void* b = nullptr;
    ASSERT_EQ(sSPBlocks->AllocateBlock(size, "g->rawData_QR", &b), kNoErr);
    const auto* bytes = static_cast<const unsigned char*>(b);
    EXPECT_TRUE(std::all_of(bytes, bytes + size, [](unsigned char c) { return c == 0; }));
    EXPECT_EQ(host::liveBlocks()["g->rawData_QR"], 1);
    std::memset(b, 0x5A, size);
    void* grown = nullptr;
    ASSERT_EQ(sSPBlocks->ReallocateBlock(b, size + 70000, nullptr, &grown), kNoErr);
    const auto* g = static_cast<const unsigned char*>(grown);
    EXPECT_TRUE(std::all_of(g, g + size, [](unsigned char c) { return c == 0x5A; }));
    EXPECT_TRUE(std::all_of(g + size, g + size + 70000, [](unsigned char c) { return c == 0; }));
    void* shrunk = nullptr;
    ASSERT_EQ(sSPBlocks->ReallocateBlock(grown, (size + 1) / 2, nullptr, &shrunk), kNoErr);
    EXPECT_EQ(static_cast<unsigned char*>(shrunk)[(size + 1) / 2 - 1], 0x5A);
    size_t got = 0;
    EXPECT_EQ(sSPBlocks->GetBlockSize(shrunk, &got), kNoErr);
    EXPECT_EQ(got, (size + 1) / 2);
    EXPECT_EQ(sSPBlocks->FreeBlock(shrunk), kNoErr);
    // Freed directly after being made, as a failed first use frees its buffers.
    ASSERT_EQ(sSPBlocks->AllocateBlock(size, "g->rawData_QR", &b), kNoErr);
    EXPECT_EQ(sSPBlocks->FreeBlock(b), kNoErr);
    EXPECT_EQ(host::liveBlockCount(), before);
  }
}

}  // namespace quox::test
