// The host's colour picker (paint-style suite) answered by a scripted responder,
// and the script event that answers it.
#include "host/app/script.h"
#include "host/sdk/AIPaintStyle.h"
#include "host_fixture.h"

#include <algorithm>

namespace quox::host::testing {
namespace {

class ColorPicker : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    ASSERT_EQ(loadSample(), kNoErr);
    const void* s = nullptr;
    ASSERT_EQ(sSPBasic->AcquireSuite(kAIPaintStyleSuite, kAIPaintStyleSuiteVersion, &s), kNoErr);
    suite_ = static_cast<const AIPaintStyleSuite*>(s);
  }
  void TearDown() override {
    sSPBasic->ReleaseSuite(kAIPaintStyleSuite, kAIPaintStyleSuiteVersion);
    HostTest::TearDown();
  }
  const AIPaintStyleSuite* suite_ = nullptr;
};

TEST_F(ColorPicker, APickedColourReplacesTheShownOne) {
  responder_.pushColor(makeRGB(0.2, 0.4, 0.6));
  AIColor c = makeCMYK(0, 0, 0, 1);
  EXPECT_TRUE(suite_->DisplayColorPicker(&c));
  EXPECT_EQ(c, makeRGB(0.2, 0.4, 0.6));
  EXPECT_EQ(responder_.pending(), 0u);
}

TEST_F(ColorPicker, CancelNoAnswerAndAnswersThatAreNoColourLeaveItAlone) {
  const AIColor shown = makeCMYK(0.1, 0, 0, 1);
  struct Case {
    const char* what;
    std::function<void()> queue;
    bool confirmed;
  } cases[] = {
      {"cancel", [&] { responder_.pushCancel(); }, false},
      {"no answer", [] {}, false},
      {"no", [&] { responder_.push(ui::Answer::No); }, false},
      {"a path", [&] { responder_.pushPath("/tmp"); }, false},
      {"a pattern", [&] { AIColor p; p.kind = kPattern; responder_.pushColor(p); }, false},
      {"ok keeps the colour shown", [&] { responder_.push(ui::Answer::OK); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    responder_.clear();
    c.queue();
    AIColor colour = shown;
    EXPECT_EQ(suite_->DisplayColorPicker(&colour) != 0, c.confirmed);
    EXPECT_EQ(colour, shown);
  }
  EXPECT_FALSE(suite_->DisplayColorPicker(nullptr));
}

TEST_F(ColorPicker, OnlyVersionsUpToTheOfferedOneAreGiven) {
  const void* s = nullptr;
  EXPECT_EQ(sSPBasic->AcquireSuite(kAIPaintStyleSuite, kAIPaintStyleSuiteVersion + 1, &s), kSPSuiteNotFoundError);
  EXPECT_EQ(s, nullptr);
}

TEST_F(ColorPicker, TheScriptEventQueuesAColourOrACancelAndRefusesBadValues) {
  ScriptRunner runner(*host_, responder_);
  ASSERT_TRUE(runner.run("answer-color cmyk 0.1 0.2 0.3 0.4\nanswer-color gray 0.25\nanswer-color cancel\n"))
      << runner.error();
  AIColor c = makeGray(1);
  EXPECT_TRUE(suite_->DisplayColorPicker(&c));
  EXPECT_EQ(c, makeCMYK(0.1, 0.2, 0.3, 0.4));
  EXPECT_TRUE(suite_->DisplayColorPicker(&c));
  EXPECT_EQ(c, makeGray(0.25));
  EXPECT_FALSE(suite_->DisplayColorPicker(&c));
  EXPECT_EQ(c, makeGray(0.25));
  const struct {
    const char* line;
    const char* error;
  } bad[] = {
      {"answer-color rgb 0.1 0.2", "script:1: rgb takes 3 value(s) from 0 to 1"},
      {"answer-color cmyk 0 0 0 1.5", "script:1: bad colour value '1.5' (0 to 1)"},
      {"answer-color gray x", "script:1: bad colour value 'x' (0 to 1)"},
      {"answer-color gray nan", "script:1: bad colour value 'nan' (0 to 1)"},
      {"answer-color lab 50 0 0", "script:1: unknown colour kind 'lab' (gray, cmyk, rgb or cancel)"},
      {"answer-color", "script:1: unknown colour kind '' (gray, cmyk, rgb or cancel)"},
  };
  for (const auto& b : bad) {
    SCOPED_TRACE(b.line);
    EXPECT_FALSE(runner.run(b.line));
    EXPECT_EQ(runner.error(), b.error);
  }
  EXPECT_EQ(responder_.pending(), 0u);
  const auto usage = runner.usage();
  EXPECT_TRUE(std::any_of(usage.begin(), usage.end(),
                          [](const std::string& u) { return u.rfind("answer-color gray G|cmyk", 0) == 0; }));
}

}  // namespace
}  // namespace quox::host::testing
