// Test fixture of the record-layout page: the shell in a headless host with the
// data-merge engine and the record-layout mode, a document with template texts,
// data files in a temporary folder, and helpers that act as a person would.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "host/app/host.h"
#include "host/io/document_file.h"
#include "host/model/art_ops.h"
#include "host/model/document.h"
#include "host/sdk/AIDocument.h"
#include "host/sdk/AITag.h"
#include "host/sdk/AIText.h"
#include "host/sdk/DocumentSuites.h"
#include "host/ui/driver.h"
#include "host/ui/responder.h"
#include "merge/engine/template_art.h"
#include "merge/panel/layout_ctrlr.h"
#include "merge/panel/layout_view.h"
#include "shell/plugin.h"
#include "tests/shell/shell_entry.h"

namespace quox::layout_testing {

class LayoutPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    root_ = fs::temp_directory_path() / ("quox_layout_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "home");
    ctrlrFactory() = CtrlrFactory{};
    ctrlrFactory().kumihan[1] = LayoutCtrlr::make;
    ui::setModifierFlags(0);
    host::closeAllDocuments();
    host::HostOptions o;
    o.homeFolder = (root_ / "home").string();
    o.configHome = (root_ / "config").string();
    o.pluginFolder = (fs::path(QUOX_TEST_DATA).parent_path().parent_path() / "resources").string();
    host_ = std::make_unique<host::Host>(o);
    if (hostMajorVersion() != 0) host_->setVersion(hostMajorVersion(), 0, 0);
    ui::setResponder(&responder_);
    // The run dialogs are accepted with their figures, as a user pressing OK would.
    responder_.modalHandler = [](ui::Window&) { ui::drive::click(ui::drive::find("okBtn")); };
    ASSERT_EQ(host_->load(shell::testing::shellOnlyEntry()), kNoErr);
    ASSERT_EQ(registerMergeEngine(), kNoErr);
    doc_ = host::newDocument("test", kDocCMYKColor, 595, 842);
    host_->deliverNotifications();
    event([] { return gPlugin->ShowKumihanPanel(1, true); });
    ASSERT_NE(ctrlr(), nullptr);
  }
  void TearDown() override {
    host_.reset();
    host::closeAllDocuments();
    ui::setResponder(nullptr);
    ui::setModifierFlags(0);
    ctrlrFactory() = CtrlrFactory{};
    std::filesystem::remove_all(root_);
  }
  // 0: the host's default version.
  virtual int hostMajorVersion() const { return 0; }

  ASErr event(const std::function<ASErr()>& f) { return host_->runEvent(f); }
  LayoutCtrlr* ctrlr() const { return dynamic_cast<LayoutCtrlr*>(gPlugin->khCtrlr); }
  _Params_Lay_* lay() const { return ctrlr()->arrangement(); }
  ui::View* find(const std::string& id) const { return ui::drive::find(id); }
  template <class F>
  void drive(const std::string& id, F f) {
    ui::Outcome out;
    event([&] {
      out = f(find(id));
      return kNoErr;
    });
    ASSERT_TRUE(out.ok) << id << ": " << out.message;
  }
  void type(const std::string& id, const std::string& text) {
    drive(id, [&](ui::View* v) { return ui::drive::type(v, text); });
  }
  void click(const std::string& id) {
    drive(id, [](ui::View* v) { return ui::drive::click(v); });
  }
  void choose(const std::string& id, const std::string& item) {
    drive(id, [&](ui::View* v) { return ui::drive::choose(v, item); });
  }
  void selectRow(long row) {
    drive("table", [&](ui::View* v) { return ui::drive::selectRow(v, row); });
  }
  bool enabled(const std::string& id) const { return static_cast<ui::Control*>(find(id))->isEnabled(); }
  int state(const std::string& id) const { return static_cast<ui::Button*>(find(id))->state(); }
  std::string value(const std::string& id) const { return static_cast<ui::Control*>(find(id))->stringValue(); }
  ui::TableView* table() const { return static_cast<ui::TableView*>(find("table")); }

  std::string writeData(const std::string& name, const std::string& bytes) {
    const std::string path = (root_ / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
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
      AIArtHandle box = nullptr;
      sAIArt->NewArt(kPathArt, kPlaceAboveAll, nullptr, &box);
      AIPathSegment s[4] = {{{l, t}, {l, t}, {l, t}, true}, {{r, t}, {r, t}, {r, t}, true},
                            {{r, b}, {r, b}, {r, b}, true}, {{l, b}, {l, b}, {l, b}, true}};
      sAIPath->SetPathSegmentCount(box, 4);
      sAIPath->SetPathSegments(box, 0, 4, s);
      sAIPath->SetPathClosed(box, true);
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
  void select(const std::vector<AIArtHandle>& arts) {
    event([&] {
      host::deselectAll(*host::currentDocument());
      for (AIArtHandle a : arts) host::setUserAttributes(a, kArtSelected, kArtSelected);
      return kNoErr;
    });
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
  std::vector<std::string> alertTexts() const {
    std::vector<std::string> t;
    for (const auto& a : host_->alerts()) t.push_back(a.text);
    return t;
  }
  long alertCount(const std::string& text) const {
    const auto t = alertTexts();
    return std::count(t.begin(), t.end(), text);
  }

  std::filesystem::path root_;
  ui::QueuedResponder responder_;
  std::unique_ptr<host::Host> host_;
  host::Document* doc_ = nullptr;
};

}  // namespace quox::layout_testing
