// Test fixture of the record-layout page: the shell in a headless host with the
// data-merge engine and the record-layout mode, a document with template texts,
// data files in a temporary folder, and helpers that act as a person would.
#pragma once

#include <string>
#include <vector>

#include "host/io/document_file.h"
#include "host/sdk/AIDocument.h"
#include "host/sdk/AITag.h"
#include "host/sdk/AIText.h"
#include "host/sdk/DocumentSuites.h"
#include "merge/engine/template_art.h"
#include "merge/panel/layout_ctrlr.h"
#include "merge/panel/layout_view.h"
#include "tests/merge/panel/panel_host_fixture.h"

namespace quox::layout_testing {

class LayoutPageTest : public panel_testing::PanelHostTest<> {
 protected:
  void SetUp() override {
    makeFolders("quox_layout_");
    // The run dialogs are accepted with their figures, as a user pressing OK would.
    responder_.modalHandler = [](ui::Window&) { ui::drive::click(ui::drive::find("okBtn")); };
    startHost(hostMajorVersion());
    event([] { return gPlugin->ShowKumihanPanel(1, true); });
    ASSERT_NE(ctrlr(), nullptr);
  }
  void registerParts() override {
    ctrlrFactory().kumihan[1] = LayoutCtrlr::make;
    ASSERT_EQ(registerMergeEngine(), kNoErr);
  }
  virtual int hostMajorVersion() const { return 29; }

  LayoutCtrlr* ctrlr() const { return dynamic_cast<LayoutCtrlr*>(gPlugin->khCtrlr); }
  _Params_Lay_* lay() const { return ctrlr()->arrangement(); }
  ui::TableView* table() const { return static_cast<ui::TableView*>(find("table")); }

  // "rN\tfN" lines for records 1..n.
  static std::string records(int n) {
    std::string s;
    for (int i = 1; i <= n; ++i) s += "r" + std::to_string(i) + "\tf" + std::to_string(i) + (i < n ? "\n" : "");
    return s;
  }
  // The select-file button with the chooser answered by `path`.
  void chooseDataFile(const std::string& path) {
    responder_.pushPath(path);
    click("selectFileBtn");
  }

  // An area text of the template, tagged when `tag` is not empty.
  AIArtHandle areaText(const std::string& text, double l, double t, double r, double b, const std::string& tag = "") {
    AIArtHandle frame = nullptr;
    event([&] {
      AIArtHandle box = newRectPath(l, t, r, b);
      sAITextFrame->NewInPathText(kPlaceAboveAll, nullptr, kHorizontalTextOrientation, box, &frame);
      sAIArt->DisposeArt(box);
      ATE::ITextRange range;
      sAITextFrame->GetATETextRange(frame, &range);
      range.InsertAfter(ai::UnicodeString::FromUTF8(text).as_UTF16());
      if (!tag.empty()) sAITag->SetTag(frame, "ZLM_kvrpd_Assign_L", kTagString, tag.c_str());
      return kNoErr;
    });
    return frame;
  }
  static std::string assignment(AIArtHandle art) {
    const char* v = nullptr;
    if (sAITag->GetTag(art, "ZLM_kvrpd_Assign_L", kTagString, &v) != kNoErr || !v) return "";
    return v;
  }
  // Texts of the document's text frames, in stacking order from the top.
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (ArtObject* a : host::matchingArt(*host::currentDocument(), {host::MatchSpec{kTextFrameArt, 0, 0}})) {
      ATE::ITextRange r;
      sAITextFrame->GetATETextRange(a, &r);
      out.push_back(r.GetContentsUTF8());
    }
    return out;
  }
  int32_t artboards() const {
    int32_t n = 0;
    sAIArtboard->GetCount(&n);
    return n;
  }
};

}  // namespace quox::layout_testing
