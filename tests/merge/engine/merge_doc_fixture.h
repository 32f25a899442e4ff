// Test support for the engine's document side: a document with the host's suites, a
// global block, a temporary folder for settings, data and images, the EAN/UPC kinds
// registered, and makers of tagged template objects.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "foundation/global_fields.h"
#include "host/sdk/AIPlaced.h"
#include "host/sdk/AIText.h"
#include "host/sdk/AIUser.h"
#include "merge/engine/assign_tags.h"
#include "merge/engine/engine_records.h"
#include "merge/engine/template_art.h"
#include "foundation/quox_globals.h"
#include "symbologies/ean_upc/register.h"
#include "tests/host/doc_fixture.h"

namespace quox::test {

// A user suite that records alerts and answers the progress bar's cancel test:
// cancelled after the given number of cancel tests (-1: never).
struct ScriptedUser {
  static inline std::vector<std::string> alerts;
  static inline int cancelAfter = -1;
  static inline int updates = 0;
  static inline bool yes = true;  // the answer to yes/no and OK/Cancel questions
  static void message(const char* m) { alerts.push_back(m ? m : ""); }
  static AIBoolean yesNo(const char* m) {
    alerts.push_back(m ? m : "");
    return yes;
  }
  static AIBoolean okCancel(const char* m, AIBoolean, const char*) { return yesNo(m); }
  static ai_int32 yesNoCancel(const char* m) { return yesNo(m) ? 1 : 0; }
  static void text(const char*) {}
  static void update(ai_int32, ai_int32) {}
  static AIBoolean cancel() { return cancelAfter >= 0 && ++updates > cancelAfter; }
  static void close() {}
  static AIUserSuite suite() {
    AIUserSuite u{};
    u.MessageAlert = message;
    u.ErrorAlert = message;
    u.YesNoAlert = yesNo;
    u.OKAlert = okCancel;
    u.YesNoCancelAlert = yesNoCancel;
    u.SetProgressText = text;
    u.UpdateProgress = update;
    u.Cancel = cancel;
    u.CloseProgress = close;
    return u;
  }
};

// One row of `columns` 50-point cells 10 points apart.
inline _Params_Lay_ oneRow(int columns) {
  _Params_Lay_ lay;
  setFactoryDefaults_Lay(lay);
  lay.hrzUSize = lay.vrtUSize = 50;
  lay.hrzCount = int16_t(columns);
  lay.hrzSpan = columns * 60 - 10;
  lay.vrtSpan = 50;
  lay.hrzGap = 10;
  return lay;
}

class MergeDocTest : public DocTest {
 public:
  static std::string textOf(AIArtHandle t) {
    ATE::ITextRange r;
    sAITextFrame->GetATETextRange(t, &r);
    return r.GetContentsUTF8();
  }
  static std::string assignment(AIArtHandle art) {
    const char* v = nullptr;
    if (sAITag->GetTag(art, "ZLM_kvrpd_Assign_L", kTagString, &v) != kNoErr || !v) return "";
    return v;
  }

 protected:
  void SetUp() override {
    DocTest::SetUp();
    globals_ = std::make_unique<QuoxGlobals>();
    saved_ = g;
    g = globals_.get();
    folder_ = std::filesystem::temp_directory_path() /
              ("quox_merge_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    foundationGlobals().userSettingsPath = folder_.string() + "/";
    savedUser_ = sAIUser;
    user_ = ScriptedUser::suite();
    sAIUser = &user_;
    ScriptedUser::alerts.clear();
    ScriptedUser::yes = true;
    cancelAfterProgressSteps(-1);
    ASSERT_EQ(ean_upc::registerEanUpcSymbologies(), kNoErr);
    ASSERT_EQ(registerMergeEngine(), kNoErr);
    resetMergeState_Lay(*g);
    g->dataFileEncoding = 1;
    g->separator = kSeparatorTab;
  }
  void TearDown() override {
    sAIUser = savedUser_;
    g = saved_;
    std::filesystem::remove_all(folder_);
    DocTest::TearDown();
  }

  static void cancelAfterProgressSteps(int n) {
    ScriptedUser::cancelAfter = n;
    ScriptedUser::updates = 0;
  }
  static std::string lastAlert() { return ScriptedUser::alerts.empty() ? "" : ScriptedUser::alerts.back(); }

  std::string writeFile(const std::string& name, const std::string& bytes) {
    const std::string path = (folder_ / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  std::string copyFixture(const std::string& from, const std::string& name) {
    const std::string path = (folder_ / name).string();
    std::filesystem::copy_file(std::string(QUOX_TEST_DATA) + "/" + from, path,
                               std::filesystem::copy_options::overwrite_existing);
    return path;
  }

  static AIFontKey font(const char* name) {
    AIFontKey f = nullptr;
    sAIFont->FindFont(name, &f);
    return f;
  }
  static void setText(AIArtHandle t, const std::string& utf8, double size = 10) {
    ATE::ITextRange r;
    sAITextFrame->GetATETextRange(t, &r);
    r.InsertAfter(ai::UnicodeString::FromUTF8(utf8).as_UTF16());
    ATE::ICharFeatures cf;
    cf.SetFont(font("OCRB"));
    cf.SetFontSize(size);
    sAITextFrame->GetATETextRange(t, &r);
    r.SetLocalCharFeatures(cf);
  }
  static void assign(AIArtHandle art, const std::string& value) {
    const char* v = value.c_str();
    ASSERT_EQ(sAITag->SetTag(art, "ZLM_kvrpd_Assign_L", kTagString, v), kNoErr);
  }
  static void select(AIArtHandle art) { sAIArt->SetArtUserAttr(art, kArtSelected, kArtSelected); }

  AIArtHandle pointText(const std::string& text, AIRealPoint at) {
    AIArtHandle t = nullptr;
    EXPECT_EQ(sAITextFrame->NewPointText(kPlaceAboveAll, nullptr, kHorizontalTextOrientation, at, &t), kNoErr);
    setText(t, text);
    return t;
  }
  AIArtHandle areaText(const std::string& text, double l, double t, double r, double b, double size = 10) {
    AIArtHandle box = rect(l, t, r, b);
    AIArtHandle frame = nullptr;
    EXPECT_EQ(sAITextFrame->NewInPathText(kPlaceAboveAll, nullptr, kHorizontalTextOrientation, box, &frame), kNoErr);
    sAIArt->DisposeArt(box);
    setText(frame, text, size);
    return frame;
  }
  AIArtHandle pathText(const std::string& text, AIRealPoint a, AIRealPoint b) {
    AIArtHandle line = nullptr;
    sAIArt->NewArt(kPathArt, kPlaceAboveAll, nullptr, &line);
    AIPathSegment s[2] = {{a, a, a, true}, {b, b, b, true}};
    sAIPath->SetPathSegmentCount(line, 2);
    sAIPath->SetPathSegments(line, 0, 2, s);
    AIArtHandle frame = nullptr;
    EXPECT_EQ(sAITextFrame->NewOnPathText(kPlaceAboveAll, nullptr, kHorizontalTextOrientation, line, &frame), kNoErr);
    sAIArt->DisposeArt(line);
    setText(frame, text);
    return frame;
  }
  // A linked image with its top-left corner at (left, top), one point per pixel.
  AIArtHandle placedImage(const std::string& file, double left, double top) {
    ai::FilePath path(file);
    AIPlaceRequestData req;
    req.m_pFilePath = &path;
    EXPECT_EQ(sAIPlaced->ExecPlaceRequest(req), kNoErr);
    AIRealRect b;
    sAIArt->GetArtBounds(req.m_hNewArt, &b);
    AIRealMatrix m;
    m.tx = left - b.left;
    m.ty = top - b.top;
    sAITransformArt->TransformArt(req.m_hNewArt, &m, 1, kTransformObjects);
    return req.m_hNewArt;
  }

  AIUserSuite user_{};
  const AIUserSuite* savedUser_ = nullptr;
  std::unique_ptr<QuoxGlobals> globals_;
  QuoxGlobals* saved_ = nullptr;
  std::filesystem::path folder_;
};

}  // namespace quox::test
