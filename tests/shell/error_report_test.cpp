// The error reporter, numeric entry in document units and the assignment info line.
#include "shell/error_report.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "host/sdk/AIArt.h"
#include "host/sdk/AIText.h"
#include "foundation/quox_globals.h"
#include "shell_fixture.h"

namespace quox::shell::testing {
namespace {

using ErrorReport = ShellTest;

TEST_F(ErrorReport, EveryRowIsShownWithItsTextAndCode) {
  ASSERT_EQ(load(), kNoErr);
  int rows = 0;
  for (const ZLMErrorRow* row = zlmError; row->code != 0; ++row, ++rows) {
    SCOPED_TRACE(rows);
    host_->clearAlerts();
    zlm::report_error(row->code);
    ASSERT_EQ(host_->alerts().size(), 1u);
    EXPECT_EQ(host_->alerts()[0].kind, ui::AlertKind::Error);
    EXPECT_EQ(host_->alerts()[0].text, std::string(row->message) + "\n" + zlm::status_code_text(row->code));
  }
  // The table with the merge's artboard-maximum and no-record rows, the store's
  // legacy-text row, the merge's own refusals and the host's statuses.
  EXPECT_EQ(rows, 102);
}

// Every status the merge, the command line and the host define reaches the user
// with words of its own, not the text for an unknown code.
TEST_F(ErrorReport, EveryStatusTheMergeAndTheHostDefineHasItsOwnText) {
  const std::filesystem::path root = std::filesystem::path(QUOX_TEST_DATA).parent_path().parent_path();
  const std::regex fourCC(R"re(MakeFourCC\("(.{4})"\))re");
  std::set<std::string> codes;
  for (const char* folder : {"merge", "cli", "host"})
    for (const auto& e : std::filesystem::recursive_directory_iterator(root / folder)) {
      const std::string ext = e.path().extension().string();
      if (ext != ".h" && ext != ".cpp") continue;
      std::ifstream in(e.path());
      const std::string text{std::istreambuf_iterator<char>(in), {}};
      for (std::sregex_iterator m(text.begin(), text.end(), fourCC), end; m != end; ++m) codes.insert((*m)[1]);
    }
  ASSERT_GT(codes.size(), 40u);
  // Silent by design: a stop, a cancelled chooser; and the marker of optional host suites.
  for (const char* quiet : {"STOP", "ccFg", "OPTS"}) codes.erase(quiet);
  for (const std::string& c : codes) {
    SCOPED_TRACE(c);
    const auto byte = [&](size_t i) { return uint32_t(static_cast<unsigned char>(c[i])); };
    const ASErr status = static_cast<ASErr>(byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3));
    const std::string text = zlm::error_text(status);
    EXPECT_EQ(text.rfind("その他のエラーです。", 0), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - 4), c);
  }
}

TEST_F(ErrorReport, WhatAStatusIsAboutStandsBetweenItsTextAndItsCode) {
  EXPECT_EQ(zlm::error_text(MakeFourCC("!bWr"), "/out/1_card.svg (FWRT)"),
            "出力できなかったファイルがあります。\n/out/1_card.svg (FWRT)\n!bWr");
  EXPECT_EQ(zlm::error_text(1, "x"), "その他のエラーです。\nx\n1");
  EXPECT_EQ(zlm::error_text(MakeFourCC("STOP"), "x"), "");
}

TEST_F(ErrorReport, MessagesAndCodesAsShown) {
  struct Case {
    ASErr status;
    const char* text;
  } cases[] = {
      {MakeFourCC("NESS"), "レイヤーがロックされているか不可視になっているので実行できません。\nNESS"},
      {-108, "十分なメモリがないので実行できません。\n-108"},
      {271, "十分なメモリがないので実行できません。\n271"},
      {1, "その他のエラーです。\n1"},
      {65535, "その他のエラーです。\n65535"},
      {65536, "その他のエラーです。\n65536"},  // bytes 0 1 0 0 are not printable
      {MakeFourCC("EPN "), "その他のエラーです。\nEPN "},
      {static_cast<ASErr>(0x80414243), "その他のエラーです。\n-2143206845"},
      {MakeFourCC("!sjT"), "旧形式（Shift_JIS）のプリセットファイルには保存できない文字が名前または設定に含まれています。\n!sjT"},
      {MakeFourCC("!rSc"),
       "コードのすべてまたは一部だけ復元できませんでした。このバーコードの作成時のコードの中に制御コードや特殊コード用キャラクタが含まれ"
       "ていたか、作成時のコードが長すぎたためです。\n!rSc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    EXPECT_EQ(zlm::error_text(c.status), c.text);
  }
}

TEST_F(ErrorReport, CancelAndSuccessAreSilent) {
  ASSERT_EQ(load(), kNoErr);
  zlm::report_error(kNoErr);
  zlm::report_error(MakeFourCC("STOP"));
  EXPECT_TRUE(host_->alerts().empty());
}

TEST_F(ErrorReport, EvaluateExpressionInDocumentUnits) {
  ASSERT_EQ(load(), kNoErr);
  struct Case {
    int16_t units;
    const char* entry;
    double start, min, max;
    ASErr status;
    double value;
    const char* shown;
  } cases[] = {
      {3, "12", 5, 0, 16383, kNoErr, 12, "12 pt"},
      {3, "1in", 5, 0, 16383, kNoErr, 72, "72 pt"},
      {5, "10", 5, 0, 16383, kNoErr, 28.3465, "10 mm"},
      {5, "1in + 1", 5, 0, 16383, kNoErr, 74.8346, "26.4 mm"},
      {3, "99999", 5, 0, 16383, kNoErr, 16383, "16383 pt"},
      {3, "-20", 5, -16383, 16383, kNoErr, -20, "-20 pt"},
      {3, "abc", 5, 0, 16383, MakeFourCC("EXP?"), 5, ""},
      {0, "20000", 5, 0, 16383, kNoErr, 16383, "16383"},  // no known units: the plug-in clamps itself
      {12, "7.5", 5, 0, 16383, kNoErr, 7.5, "7.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    g->rulerUnits = c.units;
    double value = c.start;
    std::string shown;
    EXPECT_EQ(evaluateExpression(c.entry, 4, shown, value, c.min, c.max), c.status);
    EXPECT_NEAR(value, c.value, 1e-3);
    if (!c.status) {
      EXPECT_EQ(shown, c.shown);
    }
  }
}

TEST_F(ErrorReport, EvaluateExpressionWithHostStrings) {
  ASSERT_EQ(load(), kNoErr);
  g->rulerUnits = 5;
  double value = 0;
  ai::UnicodeString shown;
  EXPECT_EQ(evaluateExpression(ai::UnicodeString("2.5"), 4, shown, &value, 0, 16383), kNoErr);
  EXPECT_EQ(shown.as_UTF8(), "2.5 mm");
  EXPECT_NEAR(value, 2.5 * 72 / 25.4, 1e-3);
  EXPECT_EQ(evaluateExpression(ai::UnicodeString("2"), 4, shown, nullptr, 0, 1), kBadParameterErr);
}

TEST(AssignTagInfo, LinesOfTheWorkedExamples) {
  struct Case {
    AssignTagInfoFields layoutSpec;
    const char* line;
  } cases[] = {
      {{3, 2, false, 0, -1, 0, 0, 1, false}, "フィールド番号: 3-2"},
      {{0, 0, true, 1, 1, -50, 0, 0.9, true}, "連番（空文字出力）, トラッキング: -50 から 0, 行方向比率: 縮小のみ（開始: 90 % ）"},
      {{0, 4, false, 2, 1, -20, 20, 1.1, false}, "フィールド番号: 4, トラッキング: -20 から 20, 行方向比率: 拡大縮小（開始: 110 % ）"},
      {{0, 4, false, 0, 1, -20, 20, 1.1, false}, "フィールド番号: 4, トラッキング: -20 から 20"},  // point text: no scaling
      {{0, 5, false, 1, 0, -10, 0, 1, false}, "フィールド番号: 5, トラッキング: -10 から 0"},
  };
  for (const Case& c : cases) {
    char out[256];
    setupAssignTagInfoStr(c.layoutSpec, out, sizeof out);
    EXPECT_STREQ(out, c.line);
  }
  char small[12];
  setupAssignTagInfoStr(cases[1].layoutSpec, small, sizeof small);
  EXPECT_STREQ(small, "連番（");  // cut at a whole character
}

TEST_F(ErrorReport, TextTypeIsTheHostsTypeOfTheFrame) {
  ASSERT_EQ(load(), kNoErr);
  openDocument();
  AIArtHandle box = nullptr, point = nullptr, area = nullptr, onPath = nullptr, line = nullptr;
  ASSERT_EQ(sAIArt->NewArt(kPathArt, kPlaceAboveAll, nullptr, &box), kNoErr);
  ASSERT_EQ(sAIArt->NewArt(kPathArt, kPlaceAboveAll, nullptr, &line), kNoErr);
  AIPathSegment s[4] = {{{0, 0}, {0, 0}, {0, 0}, true},
                        {{50, 0}, {50, 0}, {50, 0}, true},
                        {{50, 50}, {50, 50}, {50, 50}, true},
                        {{0, 50}, {0, 50}, {0, 50}, true}};
  sAIPath->SetPathSegmentCount(box, 4);
  sAIPath->SetPathSegments(box, 0, 4, s);
  sAIPath->SetPathClosed(box, true);
  sAIPath->SetPathSegmentCount(line, 2);
  sAIPath->SetPathSegments(line, 0, 2, s);
  ASSERT_EQ(sAITextFrame->NewPointText(kPlaceAboveAll, nullptr, kHorizontalTextOrientation, {10, 10}, &point), kNoErr);
  ASSERT_EQ(sAITextFrame->NewInPathText(kPlaceAboveAll, nullptr, kHorizontalTextOrientation, box, &area), kNoErr);
  ASSERT_EQ(sAITextFrame->NewOnPathText(kPlaceAboveAll, nullptr, kHorizontalTextOrientation, line, &onPath), kNoErr);
  const struct {
    AIArtHandle art;
    ai_int16 type;
  } cases[] = {{point, kPointTextType}, {area, kInPathTextType}, {onPath, kOnPathTextType}};
  for (const auto& c : cases) {
    ai_int16 type = -1;
    EXPECT_EQ(getTextType_common(c.art, &type), kNoErr);
    EXPECT_EQ(type, c.type);
  }
  // Art that is no text frame: the host's own status, the type untouched.
  ai_int16 type = -1;
  EXPECT_NE(getTextType_common(box, &type), kNoErr);
  EXPECT_EQ(type, -1);
  EXPECT_EQ(getTextType_common(point, nullptr), kBadParameterErr);
}

}  // namespace
}  // namespace quox::shell::testing
