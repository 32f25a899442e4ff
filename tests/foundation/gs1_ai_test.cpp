#include "foundation/gs1_ai.h"

#include <gtest/gtest.h>

namespace quox {
namespace {

TEST(GS1AI, PredefinedLengthPrefixes) {
  for (const char* ai : {"01", "17", "41", "00", "20", "36"}) EXPECT_EQ(isVariableAI(ai), 0) << ai;
  for (const char* ai : {"10", "21", "42", "37", "9", ""}) EXPECT_EQ(isVariableAI(ai), 1) << ai;
}

TEST(GS1AI, SeparatorPreAppendsTheBracketPair) {
  char list[8] = "";
  for (int c : {int('A'), int('7'), int(':'), 0xA5, 0}) EXPECT_EQ(isAISeparatorPre(c, list, sizeof list), 0) << c;
  EXPECT_STREQ(list, "");
  EXPECT_EQ(isAISeparatorPre('(', list, sizeof list), 1);
  EXPECT_EQ(isAISeparatorPre('}', list, sizeof list), 1);
  EXPECT_STREQ(list, "()}{");
  EXPECT_EQ(isAISeparatorPre('#', list, sizeof list), 1);
  EXPECT_STREQ(list, "()}{##");
  EXPECT_EQ(isAISeparatorPre('[', list, sizeof list), 1);  // no room left: nothing appended
  EXPECT_STREQ(list, "()}{##");
}

TEST(GS1AI, SeparatorClosesItsOpener) {
  EXPECT_TRUE(isAISeparator(')', '('));
  EXPECT_TRUE(isAISeparator('(', ')'));
  EXPECT_TRUE(isAISeparator('{', '}'));
  EXPECT_TRUE(isAISeparator('#', '#'));
  EXPECT_FALSE(isAISeparator(']', '('));
  EXPECT_FALSE(isAISeparator('A', 'A'));
  EXPECT_FALSE(isAISeparator(0xA5, 0xA5));
}

TEST(GS1AI, YYMMDDDateCheck) {
  struct Case { const char* text; bool check; int want; };
  for (const Case& c : {Case{"240229", true, 1}, Case{"230229", true, 0}, Case{"241301", true, 0},
                        Case{"240100", true, 0}, Case{"240131", true, 1}, Case{"240431", true, 0},
                        Case{"000229", true, 1}, Case{"24013", false, 0}, Case{"2401x1", false, 0},
                        Case{"991399", false, 1}}) {
    SCOPED_TRACE(c.text);
    int yy = -1, mm = -1, dd = -1;
    EXPECT_EQ(checkYYMMDD(c.text, &yy, &mm, &dd, c.check), c.want);
  }
  int yy, mm, dd;
  checkYYMMDD("240229", &yy, &mm, &dd, false);
  EXPECT_EQ(yy * 10000 + mm * 100 + dd, 240229);
}

}  // namespace
}  // namespace quox
