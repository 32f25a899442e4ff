// Fixtures of the linear kinds' module tests: a global block, a fresh document,
// the kinds registered, a temporary settings folder, and read-back helpers.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/composed_code.h"
#include "foundation/global_fields.h"
#include "foundation/symbology_table.h"
#include "foundation/quox_globals.h"
#include "symbologies/linear/linear_frame.h"
#include "symbologies/linear/linear_module.h"
#include "symbologies/linear/linear_registry.h"
#include "tests/host/doc_fixture.h"
#include "tests/support/art_render.h"

namespace quox::test {

// A make-up's code kept as the page keeps it: the generation in place asks whether
// the page's data are ready.
inline const ComposedCode& onPage(const ComposedCode& code) {
  publishComposedCode(code);
  return code;
}

class LinearDocTest : public DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    saved_ = g;
    globals_ = std::make_unique<QuoxGlobals>();
    g = globals_.get();
    ASSERT_EQ(registerLinearSymbologies(), kNoErr);
    settings_ = std::filesystem::temp_directory_path() /
                ("quox_linear_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(settings_);
    savedSettings_ = foundationGlobals().userSettingsPath;
    foundationGlobals().userSettingsPath = settings_.string() + "/";
  }
  void TearDown() override {
    foundationGlobals().userSettingsPath = savedSettings_;
    std::filesystem::remove_all(settings_);
    g = saved_;
    DocTest::TearDown();
  }
  // Publishes the record as its kind's panel record (the tag writer stores it).
  void publish(int panelKind, void* record) { g->paramsSlots[panelKind] = record; }
  // The texts zxing and zbar read in the new barcode group.
  std::vector<Decoded> readBack() { return readArtSymbols(g->liveBCArt, {400, 12}); }
  // What a kind's make-up returned, kept for the layout and the read-back below and,
  // as the page keeps it, for the generation in place.
  const ComposedCode& keep(ComposedCode code) {
    made_ = std::move(code);
    return onPage(made_);
  }
  const ComposedCode& made() const { return made_; }
  std::string composed() const { return made_.composed; }
  std::string typed() const { return made_.typed; }

  std::filesystem::path settings_;
  ComposedCode made_;

 private:
  QuoxGlobals* saved_ = nullptr;
  std::unique_ptr<QuoxGlobals> globals_;
  std::string savedSettings_;
};

// Paths of a PI as text, for failure messages.
inline std::string describePaths(const PI& pi) {
  std::string s;
  for (int64_t i = 0; i < pi.pathCount; ++i) {
    const PathInfo& p = pi.paths[i];
    s += std::to_string(i) + ": w=" + std::to_string(p.strokeWidth);
    for (int64_t k = 0; k < p.segCount; ++k)
      s += " (" + std::to_string(p.segments[k].p.h) + "," + std::to_string(p.segments[k].p.v) + ")";
    s += "\n";
  }
  return s;
}

// The elements of a one-row symbol from its bar paths (two-point vertical lines
// from `first` on): bar, space, bar, ... widths in points.
inline std::vector<double> elementWidths(const PI& pi, int64_t first) {
  std::vector<double> w;
  double lastRight = 0;
  for (int64_t i = first; i < pi.pathCount; ++i) {
    const PathInfo& p = pi.paths[i];
    const double left = p.segments[0].p.h - p.strokeWidth / 2;
    if (i > first) w.push_back(left - lastRight);
    w.push_back(p.strokeWidth);
    lastRight = left + p.strokeWidth;
  }
  return w;
}

// Widths as letters: each the letter of the size (points) it equals; '?' for none.
inline std::string elementLetters(const std::vector<double>& widths,
                                  const std::vector<std::pair<char, double>>& sizes) {
  std::string s;
  for (double w : widths) {
    char c = '?';
    for (const auto& [letter, size] : sizes)
      if (std::abs(w - size) < 1e-6) c = letter;
    s += c;
  }
  return s;
}

// A PI sized for a layout, released with the fixture's scope.
struct ScopedPI {
  PI pi;
  ScopedPI(int64_t paths, int64_t texts) {
    pi.pathCount = paths;
    pi.textCount = texts;
    EXPECT_EQ(setupBarcodePathInfo(&pi), kNoErr);
    EXPECT_EQ(setupTextsInfo(&pi), kNoErr);
  }
  ~ScopedPI() {
    releaseTextInfo(&pi);
    releaseBarcodePathInfo(&pi);
  }
};

}  // namespace quox::test
