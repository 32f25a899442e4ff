// Codabar, ITF, the 2 of 5 family, MSI, Code 11, Japan Post and POSTNET.
#include <gtest/gtest.h>

#include "symbologies/linear/codabar.h"
#include "symbologies/linear/code11.h"
#include "symbologies/linear/itf.h"
#include "symbologies/linear/japan_post.h"
#include "symbologies/linear/msi.h"
#include "symbologies/linear/postnet.h"
#include "symbologies/linear/two_of_five.h"
#include "tests/support/symbol_reader.h"

namespace quox {
namespace {

std::vector<std::string> zxingTexts(const std::vector<int>& widths) {
  return quox::test::textsOf(quox::test::readSymbols(quox::test::renderWidths(widths, 3)), "zxing");
}

TEST(CodabarCheck, StartStopAndCheckCharacters) {
  struct Case { std::string data; CodabarOptions opt; bool valid; std::string text, composed; };
  const Case cases[] = {
      {"0123456789", {0, 0, "", 1, 1}, true, "A0123456789A", "A0123456789A"},
      {"1234", {2, 6, "", 1, 2}, true, "A12345B", "A12345B"},
      {"1234", {2, 0, "", 1, 1}, true, "A12344A", "A12344A"},
      {"12-3x", {1, 6, "x", 1, 2}, true, "A12-2xB", "A12-2B"},
      {"C123D", {0, 0, "", 0, 0}, true, "C123D", "C123D"},
      {"123", {0, 0, "", 0, 1}, false, "", ""},
      {"1A2", {0, 0, "", 1, 1}, false, "", ""},
      {"1T2", {0, 0, "", 1, 1}, false, "", ""},  // a stop alias inside the data
      {"1*2", {0, 0, "", 1, 1}, false, "", ""},
      {"1\\2", {0, 0, "", 1, 1}, true, "A1\\2A", "A1\\2A"},
      {"6", {2, 3, "", 1, 1}, false, "", ""},  // modulus 11 remainder 1
      {std::string(250, '1'), {0, 0, "", 1, 1}, false, "", ""},
      {std::string(255, '1'), {2, 0, "", 1, 1}, false, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data.substr(0, 16));
    CheckResult r;
    ASSERT_EQ(makeupCodabarData(c.data, c.opt, r), c.valid ? kNoErr : kInvalidDataErr);
    EXPECT_EQ(r.typedDataStr, c.text);
    EXPECT_EQ(r.composedCodeStr, c.composed);
  }
}

TEST(CodabarReadBack, ReadersGetStartDataStop) {
  for (std::string data : {"0123456789", "40156-$:/.+"}) {
    SCOPED_TRACE(data);
    CheckResult r;
    ASSERT_EQ(makeupCodabarData(data, {0, 0, "", 1, 2}, r), kNoErr);
    auto results = quox::test::readSymbols(quox::test::renderWidths(codabarWidths(r.composedCodeStr), 3));
    for (const char* reader : {"zxing", "zbar"}) {
      auto t = quox::test::textsOf(results, reader);
      ASSERT_EQ(t.size(), 1u) << reader;
      EXPECT_TRUE(t[0] == "A" + data + "B" || t[0] == data) << reader << ": " << t[0];
    }
  }
}

TEST(ITFCheck, FixedLengthsWithModulo10) {
  struct Case { std::string data; bool gs1; bool valid; std::string text; short type; };
  const Case cases[] = {
      {"1490123456789", true, true, "14901234567891", itf_type::kITF14},
      {"14901234567890", true, true, "14901234567891", itf_type::kITF14},
      {"1 4901234 56789", true, true, "1 4901234 567891", itf_type::kITF14},
      {"12345", false, true, "123457", itf_type::kITF6},
      {"123456789012345", false, true, "1234567890123452", itf_type::kITF16},
      {"12345", true, false, "", itf_type::kNone},  // GS1 knows ITF-14 alone
      {"1234567890123456", true, false, "", itf_type::kNone},
      {"123456789012", false, false, "", itf_type::kNone},
      {"12345678901234567", false, false, "", itf_type::kNone},
      {std::string(242, ' ') + "1490123456789", false, false, "", itf_type::kNone},  // no room for the digit
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data);
    std::string t = c.data;
    CheckResult r;
    short type = 0;
    EXPECT_EQ(checkITFData(t, c.gs1, r, type), c.valid);
    EXPECT_EQ(r.typedDataStr, c.text);
    EXPECT_EQ(type, c.type);
  }
  EXPECT_FALSE(includeCheckDigit_ITF("1490123456789"));
  EXPECT_TRUE(includeCheckDigit_ITF("14901234567891"));
}

TEST(ITFReadBack, ITF14AndITF6ReadAsInterleaved) {
  for (std::string data : {"1490123456789", "12345", "123456789012345"}) {
    SCOPED_TRACE(data);
    CheckResult r;
    short type = 0;
    ASSERT_TRUE(checkITFData(data, false, r, type));
    auto t = zxingTexts(interleaved2of5Widths(r.composedCodeStr));
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0], r.composedCodeStr);
  }
}

TEST(TwoOfFiveCheck, CommonStepsLeadingZeroAndMethods) {
  struct Case { int kind; std::string data; short opt, method; bool valid; std::string text, code; };
  // kind 0 Interleaved, 1 Industrial
  const Case cases[] = {
      {0, "12345", 0, 2, true, "012345", "012345"},
      {0, "1234", 2, 2, true, "012348", "012348"},
      {0, "123", 2, 2, true, "1236", "1236"},
      {0, "12345", 1, 2, true, "012348", "012348"},
      {0, "12-34", 0, 2, true, "12-34", "1234"},
      {0, "1490123456789", 0, 2, true, "01490123456789", "01490123456789"},
      {1, "12345678", 2, 2, true, "123456784", "123456784"},
      {1, "12345678", 1, 2, true, "12345670", "12345670"},
      {1, "12-34", 0, 2, true, "12-34", "1234"},
      {1, "7", 1, 2, false, "", ""},
      {1, "abc", 0, 2, false, "", ""},
      {1, std::string(252, '1'), 0, 2, false, "", ""},
      {1, std::string(251, '1'), 2, 2, true, std::string(251, '1') + "7", std::string(251, '1') + "7"},
      {1, "12345678", 2, 10, false, "", ""},
      {1, "12345678", 0, 10, true, "12345678", "12345678"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data.substr(0, 16) + " method " + std::to_string(c.method));
    std::string d = c.data;
    CheckResult r;
    bool ok = c.kind == 0 ? check2of5Data(d, c.opt, c.method, r) : checkCodeTOFData(d, c.opt, c.method, r);
    EXPECT_EQ(ok, c.valid);
    EXPECT_EQ(r.typedDataStr, c.text);
    EXPECT_EQ(r.composedCodeStr, c.code);
  }
}

TEST(TwoOfFiveReadBack, InterleavedReadsWithItsLeadingZero) {
  std::string d = "1490123456789";
  CheckResult r;
  ASSERT_TRUE(check2of5Data(d, 0, 2, r));
  auto results = quox::test::readSymbols(quox::test::renderWidths(interleaved2of5Widths(r.composedCodeStr), 3));
  for (const char* reader : {"zxing", "zbar"}) {
    auto t = quox::test::textsOf(results, reader);
    ASSERT_EQ(t.size(), 1u) << reader;
    EXPECT_EQ(t[0], "01490123456789") << reader;
  }
}

TEST(TwoOfFivePatterns, DiscreteKindsFollowTheirTables) {
  // NEC "0": wide bar, wide space, narrow bar, narrow space, narrow bar.
  EXPECT_EQ(nec2of5Widths("0", 1, 3, 2), (std::vector<int>{3, 1, 3, 2, 3, 3, 1, 1, 1, 2, 1, 3, 3}));
  // Matrix "1" (WnnnW) between its start and stop.
  EXPECT_EQ(matrix2of5Widths("1", 1, 3, 1),
            (std::vector<int>{3, 1, 1, 1, 1, 1, 3, 1, 1, 1, 3, 1, 3, 1, 1, 1, 1}));
  // Industrial "3" (WWnnn): five bars, each followed by the space width.
  EXPECT_EQ(industrial2of5Widths("3", 1, 3, 1),
            (std::vector<int>{3, 1, 3, 1, 1, 1, 3, 1, 3, 1, 1, 1, 1, 1, 1, 1, 3, 1, 1, 1, 3}));
  // Interleaved "38": bars of 3 (WWnnn), spaces of 8 (WnnWn).
  EXPECT_EQ(interleaved2of5Widths("38", 1, 3),
            (std::vector<int>{1, 1, 1, 1, 3, 3, 3, 1, 1, 1, 1, 3, 1, 1, 3, 1, 1}));
}

TEST(MSICheck, OneOrTwoCheckDigits) {
  struct Case { std::string data; short opt, method; bool valid; std::string text; };
  const Case cases[] = {
      {"12345678", 2, 0, true, "123456782"},   {"12345678", 2, 1, true, "1234567822"},
      {"12345678", 2, 2, true, "123456785"},   {"12345678", 2, 3, true, "1234567855"},
      {"1234567855", 1, 3, true, "1234567855"}, {"1234567800", 1, 1, true, "1234567822"},
      {"6", 2, 2, false, ""},                  {"12", 1, 1, false, ""},
      {"12345678", 2, 4, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data + " method " + std::to_string(c.method));
    std::string d = c.data;
    CheckResult r;
    EXPECT_EQ(checkMSIPlssyData(d, c.opt, c.method, r), c.valid);
    EXPECT_EQ(r.typedDataStr, c.text);
    if (c.valid) EXPECT_EQ(r.composedCodeStr, c.text);
  }
  // "9" is 1001: wide bar narrow space, narrow bar wide space, twice the middle zero, then 1.
  EXPECT_EQ(msiWidths("9", 1, 2), (std::vector<int>{2, 1, 2, 1, 1, 2, 1, 2, 2, 1, 1, 2, 1}));
}

TEST(Code11Check, CAndKCheckDigits) {
  struct Case { std::string data; short opt, method; bool valid; std::string text, cd; };
  const Case cases[] = {
      {"12345678", 2, 1, true, "12345678-1", "-1"},
      {"12345678", 2, 0, true, "12345678-", "-"},
      {"12345678-1", 1, 1, true, "12345678-1", "-1"},
      {"12345678", 0, 0, true, "12345678", ""},
      {"12", 1, 1, false, "", "??"},
      {"AB", 0, 0, false, "", ""},
      {"12345678", 2, 2, false, "", "?"},
      {"12 34", 0, 0, true, "12 34", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data);
    std::string d = c.data;
    CheckResult r;
    EXPECT_EQ(checkCODE11Data(d, c.opt, c.method, r), c.valid);
    EXPECT_EQ(r.typedDataStr, c.text);
    EXPECT_EQ(r.cdText, c.cd);
  }
  // "0" has its one wide element last; start/stop nnWWn.
  EXPECT_EQ(code11Widths("0", 1, 3, 2, 1),
            (std::vector<int>{1, 1, 2, 2, 1, 1, 1, 1, 1, 1, 3, 1, 1, 1, 2, 2, 1}));
}

TEST(JapanPostCheck, ConvertsToTwentyCharactersAndModulo19) {
  CheckResult r;
  ASSERT_TRUE(checkPOSTData("1234567", r));
  EXPECT_EQ(r.composedCodeStr, "1234567eeeeeeeeeeeeei");  // 13 x CC4, check CC8
  EXPECT_EQ(r.cdText, "CC8");
  ASSERT_TRUE(checkPOSTData("1540023-1-3-2-A-507", r));
  EXPECT_EQ(r.composedCodeStr.substr(0, 20), "1540023a1a3a2ab0a507");
  ASSERT_TRUE(checkPOSTData("1234567890123456789Z!x", r));  // Z's digit falls past position 20
  EXPECT_EQ(r.composedCodeStr.substr(18, 2), "9d");
  EXPECT_FALSE(checkPOSTData("123a", r));
  EXPECT_FALSE(checkPOSTData("12 34", r));
  EXPECT_FALSE(checkPOSTData("", r));
  EXPECT_TRUE(r.composedCodeStr.empty());
}

TEST(JapanPostBars, StartPaddingAndStopAreThePublishedStates) {
  CheckResult r;
  ASSERT_TRUE(checkPOSTData("1234567", r));
  auto bars = japanPostBars(r.composedCodeStr);
  ASSERT_EQ(bars.size(), 67u);
  using B = PostBar;
  // Start FD, "1" = long long timing, padding CC4 = TDA, stop DF.
  EXPECT_EQ((std::vector<B>(bars.begin(), bars.begin() + 5)), (std::vector<B>{B::Long, B::Lower, B::Long, B::Long, B::Timing}));
  EXPECT_EQ((std::vector<B>(bars.begin() + 23, bars.begin() + 26)), (std::vector<B>{B::Timing, B::Lower, B::Upper}));
  EXPECT_EQ((std::vector<B>(bars.end() - 2, bars.end())), (std::vector<B>{B::Lower, B::Long}));
}

TEST(PostNetCheck, DigitCountsAndCheckDigit) {
  struct Case { std::string data; bool valid; std::string code; };
  const Case cases[] = {{"12345", true, "123455"}, {"12345-6789", true, "1234567895"},
                        {"55555-1237-12", true, "555551237129"}, {"123456", false, ""}, {"1234", false, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data);
    std::string d = c.data;
    CheckResult r;
    EXPECT_EQ(checkPostNetData(d, r), c.valid);
    EXPECT_EQ(r.composedCodeStr, c.code);
  }
  // USPS Publication 25: 0 is 11000, 1 is 00011; frame bars both ends.
  EXPECT_EQ(postNetBars("01"), (std::vector<bool>{true, true, true, false, false, false, false, false, false, true, true, true}));
  EXPECT_EQ(postNetBars("123455").size(), 32u);
}

}  // namespace
}  // namespace quox
