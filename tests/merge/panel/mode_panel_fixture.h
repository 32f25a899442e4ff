// Test fixture: the plug-in with its kinds, the merge engine and the data-merge
// modes in a headless host with a document, and helpers that act as a person on
// the mode's page.
#pragma once

#include <string>
#include <vector>

#include "barcode_panel/panel_registry.h"
#include "foundation/art_tags.h"
#include "host/sdk/AITag.h"
#include "host/sdk/AIText.h"
#include "merge/engine/template_art.h"
#include "merge/panel/kumihan_ctrlr.h"
#include "merge/panel/panel_registry.h"
#include "tests/merge/panel/panel_host_fixture.h"

namespace quox::panel_testing {

class ModePanelTest : public PanelHostTest<> {
 protected:
  void SetUp() override {
    makeFolders("quox_modes_");
    deliverAfterActs_ = true;
    startHost();
  }
  void registerParts() override {
    ASSERT_EQ(registerBarcodeKinds(), kNoErr);
    ASSERT_EQ(registerMergeEngine(), kNoErr);
    registerMergePanel();
  }

  void openMode(ai_int16 mode) {
    event([&] { return gPlugin->ShowKumihanPanel(mode, true); });
  }
  template <class C>
  C* ctrlr() const {
    return dynamic_cast<C*>(gPlugin->khCtrlr);
  }

  AIArtHandle pointText(const std::string& text, AIRealPoint at) {
    AIArtHandle t = nullptr;
    event([&] {
      ASErr err = sAITextFrame->NewPointText(kPlaceAboveAll, nullptr, kHorizontalTextOrientation, at, &t);
      ATE::ITextRange r;
      sAITextFrame->GetATETextRange(t, &r);
      r.InsertAfter(ai::UnicodeString::FromUTF8(text).as_UTF16());
      return err;
    });
    return t;
  }
  static std::string textOf(AIArtHandle t) {
    ATE::ITextRange r;
    sAITextFrame->GetATETextRange(t, &r);
    return r.GetContentsUTF8();
  }
  static std::string tag(AIArtHandle art, const char* key) {
    const char* v = nullptr;
    if (sAITag->GetTag(art, key, kTagString, &v) != kNoErr || !v) return "";
    return v;
  }
  std::vector<AIArtHandle> texts() const {
    std::vector<AIArtHandle> out;
    for (ArtObject* a : host::matchingArt(*host::currentDocument(), {host::MatchSpec{kTextFrameArt, 0, 0}}))
      out.push_back(a);
    return out;
  }
  std::vector<std::string> textContents() const {
    std::vector<std::string> out;
    for (AIArtHandle t : texts()) out.push_back(textOf(t));
    return out;
  }
  // Opens a data file through the page's file button and the chooser.
  void openDataFile(const std::string& path) {
    responder_.pushPath(path);
    click("selectFileBtn");
  }
};

}  // namespace quox::panel_testing
