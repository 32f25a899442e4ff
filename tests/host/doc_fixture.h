// A fresh document with the host's suites wired, for the document tests.
#pragma once

#include <gtest/gtest.h>

#include "host/model/document.h"
#include "host/sdk/AIArt.h"
#include "host/sdk/AIDocument.h"
#include "host/sdk/AITag.h"
#include "host/sdk/DocumentSuites.h"

namespace quox::test {

class DocTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerDocumentSuites();
    host::closeAllDocuments();
    doc = host::newDocument("test", kDocCMYKColor, 600, 800);
  }
  void TearDown() override { host::closeAllDocuments(); }

  // A closed rectangle path on top of the current layer.
  AIArtHandle rect(double l, double t, double r, double b, AIArtHandle prep = nullptr,
                   int16_t order = kPlaceAboveAll) {
    AIArtHandle art = nullptr;
    EXPECT_EQ(sAIArt->NewArt(kPathArt, order, prep, &art), kNoErr);
    AIPathSegment s[4] = {{{l, t}, {l, t}, {l, t}, true}, {{r, t}, {r, t}, {r, t}, true},
                          {{r, b}, {r, b}, {r, b}, true}, {{l, b}, {l, b}, {l, b}, true}};
    EXPECT_EQ(sAIPath->SetPathSegmentCount(art, 4), kNoErr);
    EXPECT_EQ(sAIPath->SetPathSegments(art, 0, 4, s), kNoErr);
    EXPECT_EQ(sAIPath->SetPathClosed(art, true), kNoErr);
    return art;
  }
  AIArtHandle group(AIArtHandle prep = nullptr, int16_t order = kPlaceAboveAll) {
    AIArtHandle g = nullptr;
    EXPECT_EQ(sAIArt->NewArt(kGroupArt, order, prep, &g), kNoErr);
    return g;
  }
  std::vector<AIArtHandle> children(AIArtHandle parent) {
    std::vector<AIArtHandle> v;
    AIArtHandle c = nullptr;
    sAIArt->GetArtFirstChild(parent, &c);
    while (c) {
      v.push_back(c);
      sAIArt->GetArtSibling(c, &c);
    }
    return v;
  }
  AIArtHandle layerGroup() { return doc->layers.front()->group; }

  host::Document* doc = nullptr;
};

}  // namespace quox::test
