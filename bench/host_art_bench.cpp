// Speed of the host's art tree at data-merge sizes: making, duplicating, selecting and
// deleting thousands of art objects.
#include <benchmark/benchmark.h>

#include "host/sdk/AIArt.h"
#include "host/sdk/AIDocument.h"
#include "host/sdk/AITag.h"
#include "host/sdk/DocumentSuites.h"
#include "host/model/document.h"

namespace {

AIArtHandle makeTemplate() {
  AIArtHandle g = nullptr;
  sAIArt->NewArt(kGroupArt, kPlaceAboveAll, nullptr, &g);
  for (int i = 0; i < 30; ++i) {
    AIArtHandle p = nullptr;
    sAIArt->NewArt(kPathArt, kPlaceInsideOnTop, g, &p);
    AIPathSegment s[2] = {{{double(i), 0}, {double(i), 0}, {double(i), 0}, true},
                          {{double(i), 50}, {double(i), 50}, {double(i), 50}, true}};
    sAIPath->SetPathSegmentCount(p, 2);
    sAIPath->SetPathSegments(p, 0, 2, s);
    const char* v = "";
    sAITag->SetTag(p, "ZLM_kvrpd_Barcode", kTagString, v);
  }
  return g;
}

// One page of a merge: the template duplicated into N cells, moved, then the run undone.
void BM_DuplicateMoveAndUndo(benchmark::State& state) {
  registerDocumentSuites();
  quox::host::Document* doc = quox::host::newDocument("bench");
  AIArtHandle tmpl = makeTemplate();
  doc->commitCommand();
  for (auto _ : state) {
    for (int i = 0; i < state.range(0); ++i) {
      AIArtHandle copy = nullptr;
      sAIArt->DuplicateArt(tmpl, kPlaceBelow, tmpl, &copy);
      AIRealMatrix m{1, 0, 0, 1, double(i % 10) * 60, -double(i / 10) * 60};
      sAITransformArt->TransformArt(copy, &m, 1, kTransformObjects | kTransformChildren);
    }
    AIArtHandle** list = nullptr;
    int32_t count = 0;
    sAIMatchingArt->GetSelectedArt(&list, &count);
    sAIMdMemory->MdMemoryDisposeHandle(list);
    sAIUndo->UndoChanges();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * 31);
  quox::host::closeAllDocuments();
}
BENCHMARK(BM_DuplicateMoveAndUndo)->Arg(100)->Arg(1000);

}  // namespace
