// The composed code a data check hands its layout, and its copy in the global block.
#include <gtest/gtest.h>

#include <string>

#include "foundation/composed_code.h"
#include "foundation/quox_globals.h"

namespace quox {
namespace {

struct FitCase {
  const char* name;
  std::string text;
  size_t fittedBytes;  // what a 255-byte length-prefixed field keeps
};

// Texts are cut where the global block's strings cut them: at 255 bytes, on a whole
// UTF-8 character, so the layout draws what the page shows.
TEST(ComposedCode, FittedTextsAreCutAsTheGlobalStringsCutThem) {
  std::string kanji;
  for (int i = 0; i < 90; ++i) kanji += "\xE6\x97\xA5";  // 270 bytes of three-byte characters
  const FitCase cases[] = {
      {"short", "0123-CODE39", 11},
      {"exactly255", std::string(255, 'A'), 255},
      {"over255", std::string(300, '7'), 255},
      {"multiByte", kanji, 255},
      {"multiByteCutBeforeTheSplitCharacter", "A" + kanji, 253},
  };
  QuoxGlobals block;
  QuoxGlobals* saved = g;
  g = &block;
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ComposedCode code = fittedCode(c.text, c.text, c.text);
    EXPECT_EQ(code.typed.size(), c.fittedBytes);
    EXPECT_EQ(code.typed, c.text.substr(0, c.fittedBytes));
    EXPECT_EQ(code.addon, code.typed);
    EXPECT_EQ(code.composed, code.typed);
    publishComposedCode(ComposedCode{c.text, c.text, c.text});
    const ComposedCode published = publishedComposedCode();
    EXPECT_EQ(published.typed, code.typed);
    EXPECT_EQ(published.addon, code.addon);
    EXPECT_EQ(published.composed, code.composed);
  }
  clearPublishedCode();
  EXPECT_FALSE(publishedComposedCode());
  EXPECT_TRUE(publishedComposedCode().typed.empty());
  g = saved;
}

TEST(ComposedCode, ReadyOnlyWithAComposedCode) {
  EXPECT_FALSE(ComposedCode{});
  EXPECT_FALSE((ComposedCode{"typed", "addon", ""}));
  EXPECT_TRUE((ComposedCode{"", "", "?"}));
}

TEST(ComposedCode, WithoutAGlobalBlockNothingIsPublishedOrRead) {
  QuoxGlobals* saved = g;
  g = nullptr;
  publishComposedCode(ComposedCode{"1", "2", "3"});
  clearPublishedCode();
  EXPECT_FALSE(publishedComposedCode());
  g = saved;
}

}  // namespace
}  // namespace quox
