// Code 39 and Code 93: data checks, check characters and read back.
#include "symbologies/linear/code39.h"
#include "symbologies/linear/code93.h"

#include <gtest/gtest.h>

#include "tests/support/symbol_reader.h"

namespace quox {
namespace {

struct Code39Case {
  std::string data;
  Code39Options opt;
  bool valid;
  std::string text, composed, cd;
};

Code39Options c39(bool full, short cdOption, short cdMethod = 0, std::string except = "", bool ast = false) {
  return {full, cdOption, cdMethod, except, ast};
}

TEST(Code39Check, ValidatesAndPlacesTheModulo43Character) {
  const Code39Case cases[] = {
      {"0123-CODE39", c39(false, 0), true, "*0123-CODE39*", "*0123-CODE39*", ""},
      {"0123-CODE39", c39(false, 2), true, "*0123-CODE39V*", "*0123-CODE39V*", "V"},
      {"0123-CODE39X", c39(false, 1), true, "*0123-CODE39V*", "*0123-CODE39V*", "V"},
      {"0123-CODE39", c39(false, 2, 1), false, "", "", "?"},
      {"abc", c39(false, 0), true, "*ABC*", "*abc*", ""},
      {"ab#c", c39(false, 0, 0, "#b"), true, "*Ab#C*", "*ac*", ""},
      {"A*B", c39(false, 0), false, "", "", ""},
      {"A*B", c39(true, 0), true, "*A*B*", "*A/JB*", ""},
      {"a<TAB>b", c39(true, 0), true, "*ab*", "*+A$I+B*", ""},
      {"0123", c39(false, 0, 0, "", true), false, "", "", ""},
      {"*0123*", c39(false, 0, 0, "", true), true, "*0123*", "*0123*", ""},
      {"", c39(false, 0), false, "", "", ""},
      {"A\xc3\xa9", c39(true, 0), false, "", "", ""},
      {std::string(252, 'A'), c39(false, 0), false, "", "", ""},
      {std::string(249, 'A'), c39(false, 0), true, "*" + std::string(249, 'A') + "*", "*" + std::string(249, 'A') + "*", ""},
      // A supplied check character that full ASCII would expand ("$" -> "/D") leaves no half pair.
      {"AB$", c39(true, 1), true, "*AB" + std::string(1, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%"[(10 + 11) % 43]) + "*",
       "*ABL*", "L"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data.substr(0, 20));
    CheckResult r;
    ASSERT_EQ(makeupCode39Data(c.data, c.opt, r), c.valid ? kNoErr : kInvalidDataErr);
    EXPECT_EQ(r.typedDataStr, c.text);
    EXPECT_EQ(r.composedCodeStr, c.composed);
    EXPECT_EQ(r.cdText, c.cd);
  }
}

TEST(Code39ReadBack, ReadersGetTheEncodedCharacters) {
  const std::pair<std::string, Code39Options> cases[] = {
      {"0123-CODE39", c39(false, 0)}, {"0123-CODE39", c39(false, 2)}, {"HELLO $/+%. WORLD", c39(false, 0)},
      {"ab!", c39(true, 0)},
  };
  for (const auto& [data, opt] : cases) {
    SCOPED_TRACE(data);
    CheckResult r;
    ASSERT_EQ(makeupCode39Data(data, opt, r), kNoErr);
    std::string inner = r.composedCodeStr.substr(1, r.composedCodeStr.size() - 2);
    auto results = quox::test::readSymbols(quox::test::renderWidths(code39Widths(r.composedCodeStr), 3));
    for (const char* reader : {"zxing", "zbar"}) {
      auto t = quox::test::textsOf(results, reader);
      ASSERT_EQ(t.size(), 1u) << reader;
      EXPECT_EQ(t[0], inner) << reader;
    }
  }
}

TEST(Code93Check, AddsCAndKAndRefusesNothingToEncode) {
  struct Case { std::string data, except; bool valid; std::string composedStart, cd; size_t len; };
  const Case cases[] = {
      {"0123-CODE93", "", true, "0123-CODE93", "", 13},
      {"abc", "", true, "~A~B~C", "", 8},
      {"<CR>", "", true, "{M", "", 4},
      {"ab", "ab", false, "", "??", 0},
      {"A\x80", "", false, "", "??", 0},
      {"", "", false, "", "??", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data);
    CheckResult r;
    ASSERT_EQ(makeupCode93Data(c.data, c.except, r), c.valid ? kNoErr : kInvalidDataErr);
    EXPECT_EQ(r.composedCodeStr.size(), c.len);
    EXPECT_EQ(r.composedCodeStr.substr(0, c.composedStart.size()), c.composedStart);
    if (!c.valid) EXPECT_EQ(r.cdText, c.cd);
  }
  CheckResult r;
  ASSERT_EQ(makeupCode93Data("0123-CODE93", "", r), kNoErr);
  EXPECT_EQ(code93Widths(r.composedCodeStr).size(), 6u * 15 + 1);  // start, 13 characters, stop, termination bar
}

TEST(Code93Check, LongDataKeepsExactWeightedSums) {
  CheckResult r;
  ASSERT_EQ(makeupCode93Data(std::string(120, 'z'), "", r), kNoErr);
  ASSERT_EQ(r.composedCodeStr.size(), 242u);
  auto results = quox::test::readSymbols(quox::test::renderWidths(code93Widths(r.composedCodeStr), 2));
  auto t = quox::test::textsOf(results, "zxing");
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0], std::string(120, 'z'));
}

TEST(Code93ReadBack, ReadersDecodeFullAscii) {
  for (std::string data : {"0123-CODE93", "Hello, world!", "a<TAB>b", "TEST93"}) {
    SCOPED_TRACE(data);
    CheckResult r;
    ASSERT_EQ(makeupCode93Data(data, "", r), kNoErr);
    auto results = quox::test::readSymbols(quox::test::renderWidths(code93Widths(r.composedCodeStr), 3));
    auto t = quox::test::textsOf(results, "zxing");
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0], data == "a<TAB>b" ? std::string("a\tb") : data);
  }
}

}  // namespace
}  // namespace quox
