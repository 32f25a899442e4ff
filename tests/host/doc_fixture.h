// A fresh document with the host's suites wired, for the document tests.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "host/io/document_file.h"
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

  // Every string tag of art, by name.
  std::map<std::string, std::string> stringTags(AIArtHandle art) {
    std::map<std::string, std::string> tags;
    int32_t count = 0;
    EXPECT_EQ(sAITag->CountTags(art, &count), kNoErr);
    for (int32_t n = 0; n < count; ++n) {
      const char* name = nullptr;
      const char* value = nullptr;
      if (sAITag->GetNthTag(art, n, &name) == kNoErr && sAITag->GetTag(art, name, kTagString, &value) == kNoErr)
        tags[name] = value;
    }
    return tags;
  }

  // Saves art's document as the host's SVG file and opens the file (the opened document
  // becomes current); the art at the same place there, or null with a test failure.
  AIArtHandle reopenThroughFile(AIArtHandle art) {
    std::vector<size_t> place;  // child indices from the layer's group down to art
    ArtObject* a = art;
    for (; a && !a->layerOfGroup; a = a->parent) {
      size_t i = 0;
      for (ArtObject* c = a->parent ? a->parent->firstChild : nullptr; c && c != a; c = c->below) ++i;
      place.insert(place.begin(), i);
    }
    if (!a) {
      ADD_FAILURE() << "art outside any layer";
      return nullptr;
    }
    size_t layer = 0;
    while (art->doc->layers[layer]->group != a) ++layer;
    // A parameterised test's name holds a "/", which is no part of a file name.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    const std::string path = ::testing::TempDir() + "/reopened_" + std::to_string(::getpid()) + "_" + name + ".svg";
    std::string message;
    host::Document* opened = nullptr;
    const bool failed = host::saveDocument(*art->doc, path, &message) || host::openDocument(path, &opened, &message);
    std::remove(path.c_str());
    if (failed) {
      ADD_FAILURE() << message;
      return nullptr;
    }
    ArtObject* found = opened->layers[layer]->group;
    for (size_t i : place) {
      found = found->firstChild;
      for (size_t k = 0; k < i && found; ++k) found = found->below;
      if (!found) {
        ADD_FAILURE() << "the reopened document lacks the art";
        return nullptr;
      }
    }
    return found;
  }

  host::Document* doc = nullptr;
};

}  // namespace quox::test
