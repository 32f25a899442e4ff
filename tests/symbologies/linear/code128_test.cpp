// Code 128 and GS1-128: descriptors, code-set composition, data check, read back.
#include "symbologies/linear/code128.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "tests/support/symbol_reader.h"

namespace quox {
namespace {

std::vector<int> valuesOf(const std::string& s) {
  std::vector<int> v;
  for (unsigned char c : s) v.push_back(c);
  return v;
}

// Symbol values without the check value.
std::vector<int> dataValues(const CheckResult& r) {
  auto v = valuesOf(r.composedCodeStr);
  if (!v.empty()) v.pop_back();
  return v;
}

struct CompositionCase {
  std::string data;
  short codeSet;
  std::vector<int> values;  // start, data symbols; empty = invalid
};

TEST(Code128Encoding, ChoosesCodeSetsAsTheModesSay) {
  const CompositionCase cases[] = {
      {"ABC123456", 0, {104, 33, 34, 35, 99, 12, 34, 56}},
      {"123456ABC", 0, {105, 12, 34, 56, 100, 33, 34, 35}},
      {"12", 0, {105, 12}},
      {"123", 0, {104, 17, 18, 19}},
      {"12345", 0, {105, 12, 34, 100, 21}},
      {"a1234b", 0, {104, 65, 99, 12, 34, 100, 66}},
      {"a123b", 0, {104, 65, 17, 18, 19, 66}},
      {"a12345b", 0, {104, 65, 17, 99, 23, 45, 100, 66}},
      {"abc\x01" "def", 0, {104, 65, 66, 67, 98, 65, 68, 69, 70}},
      {"abc\x01\x02" "def", 0, {104, 65, 66, 67, 101, 65, 66, 100, 68, 69, 70}},
      {"ABC\x01" "def", 0, {103, 33, 34, 35, 65, 100, 68, 69, 70}},
      {"\x01" "a\x02", 0, {103, 65, 98, 65, 66}},
      {"12AB", 3, {104, 17, 18, 33, 34}},
      {"A12", 3, {}},
      {"abc", 1, {}},
      {"ABC", 1, {103, 33, 34, 35}},
      {"123abc", 2, {104, 17, 18, 19, 65, 66, 67}},
      {"<CODE C><FNC 1>0104", 4, {105, 102, 1, 4}},
      {"<CODE C>12<CODE C>34", 4, {}},
      {"<CODE C>123", 4, {}},          // a lone digit in set C
      {"<CODE B>a\xc3\xa9", 4, {}},    // bytes no set holds
      {"ab\xc3\xa9", 0, {}},           // ... refused in the automatic modes too
      {"<CODE B>a<SHIFT>", 4, {}},     // a SHIFT with nothing to shift
      {"A<CODE B>B", 0, {}},           // code sets are the program's choice here
      {"<;comment>AB<TAB>", 0, {103, 33, 34, 73}},
      {"", 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data + " mode " + std::to_string(c.codeSet));
    Code128Options opt;
    opt.codeSet = c.codeSet;
    CheckResult r;
    std::string dataOut;
    ASErr err = makeupCode128Data(c.data, opt, r, dataOut);
    if (c.values.empty()) {
      EXPECT_EQ(err, kInvalidDataErr);
      EXPECT_TRUE(r.composedCodeStr.empty());
      EXPECT_EQ(r.cdText, "??");
    } else {
      ASSERT_EQ(err, kNoErr);
      EXPECT_EQ(dataValues(r), c.values);
    }
  }
}

TEST(Code128Encoding, CheckValueIsModulo103OfWeightedValues) {
  CheckResult r;
  std::string out;
  ASSERT_EQ(makeupCode128Data("ABC123456", {}, r, out), kNoErr);
  EXPECT_EQ(r.cdText, " 23");
  EXPECT_EQ(static_cast<unsigned char>(r.composedCodeStr.back()), 23);
  EXPECT_EQ(r.typedDataStr, "ABC123456");
}

TEST(Code128Encoding, ExcludedCharactersAreShownNotEncoded) {
  Code128Options opt;
  opt.exceptChars = "-";
  CheckResult r;
  std::string out;
  ASSERT_EQ(makeupCode128Data("12-34", opt, r, out), kNoErr);
  EXPECT_EQ(dataValues(r), (std::vector<int>{105, 12, 34}));
  EXPECT_EQ(r.typedDataStr, "12-34");
}

TEST(Code128Encoding, LongDataIsRefusedAtTheComposedLimit) {
  CheckResult r;
  std::string out;
  EXPECT_EQ(makeupCode128Data(std::string(249, 'a'), {}, r, out), kInvalidDataErr);  // + start code
  EXPECT_EQ(makeupCode128Data(std::string(248, 'a'), {}, r, out), kNoErr);
  EXPECT_EQ(makeupCode128Data(std::string(255, '1'), {}, r, out), kInvalidDataErr);
}

TEST(Code128Descriptors, ConvertNamesCommentsAndAlternatives) {
  std::string out;
  ASSERT_TRUE(ctrlDescriptorToCode_Code128("A<HT>B<TAB><IS1>\r\n<DEL><FNC 4><CODE A><X>", out, false));
  EXPECT_EQ(out, std::string("A\tB\t\x1f\r\n\x7f\xfe\xf7<X>"));  // Code 128 encodes CR and LF
  ASSERT_TRUE(ctrlDescriptorToCode_Code128("(01)<FNC 1>12<;note>", out, true));
  EXPECT_EQ(out, "(01)12");
  ASSERT_TRUE(ctrlDescriptorToCode_Code128("<;", out, false));
  EXPECT_EQ(out, "<;");
  EXPECT_FALSE(ctrlDescriptorToCode_Code128(std::string(250, 'a'), out, false));
}

TEST(Code128Descriptors, OlderDataGetsDescriptors) {
  EXPECT_EQ(convV3DataToV4Data("AB", 2), "<CODE B>AB");
  EXPECT_EQ(convV3DataToV4Data(std::string("\xa1x\xc8\xc3\xcd"), 0), "<NUL>x<FNC 1><CODE C><DEL>");
}

TEST(GS1_128Encoding, FactoryDataStartsInCWithFNC1AndSeparatesVariableFields) {
  Code128Options opt;
  opt.gs1_f = true;
  CheckResult r;
  std::string out;
  ASSERT_EQ(makeupCode128Data("(01)04901234567894(17)060721(30)05(10)XYZ", opt, r, out), kNoErr);
  auto v = dataValues(r);
  EXPECT_EQ((std::vector<int>(v.begin(), v.begin() + 3)), (std::vector<int>{105, 102, 1}));
  EXPECT_EQ(r.typedDataStr, "(01)04901234567894(17)060721(30)05(10)XYZ");
  EXPECT_EQ(out, "(01)04901234567894(17)060721(30)05(10)XYZ");
}

TEST(GS1_128Encoding, RewritesTheGTINWithItsCheckDigit) {
  Code128Options opt;
  opt.gs1_f = true;
  CheckResult r;
  std::string out;
  ASSERT_EQ(makeupCode128Data("(01)0490123456789(17)060721", opt, r, out), kNoErr);
  EXPECT_EQ(out, "(01)04901234567894(17)060721");
  EXPECT_EQ(makeupCode128Data("0104912345678904", opt, r, out), kNoErr);  // no brackets, no FNC1 insertion
}

TEST(GS1_128Encoding, PaymentDataGetsItsCheckDigitOrIsRefused) {
  Code128Options opt;
  opt.gs1_f = true;
  opt.feeProxy_f = true;
  CheckResult r;
  std::string out;
  ASSERT_EQ(makeupCode128Data("(91)912345-0123456789012345678901250821-0-999999-9", opt, r, out), kNoErr);
  EXPECT_EQ(out, "(91)912345-0123456789012345678901250821-0-999999-3");
  EXPECT_EQ(makeupCode128Data("(91)912345-01234567890123456789012508210-999999-31", opt, r, out),
            kInvalidDataErr);
}

// Reads the symbol back; returns the readers' texts.
std::vector<quox::test::Decoded> readBack(const CheckResult& r) {
  auto img = quox::test::renderWidths(code128Widths(r.composedCodeStr), 3);
  return quox::test::readSymbols(img);
}

TEST(Code128ReadBack, ReadersGetTheTypedData) {
  const std::pair<std::string, short> cases[] = {
      {"ABC123456", 0}, {"a12345b", 0}, {"abc\x01\x02" "def", 0}, {"\x01" "a\x02", 0},
      {"Hello, World! 0123456789", 0}, {"12AB", 3}, {"ABC", 1}, {"123abc", 2}, {"<CODE B>Hi<SHIFT><CR>x", 4},
  };
  for (const auto& [data, mode] : cases) {
    SCOPED_TRACE(data);
    Code128Options opt;
    opt.codeSet = mode;
    CheckResult r;
    std::string out;
    ASSERT_EQ(makeupCode128Data(data, opt, r, out), kNoErr);
    std::string expected = data == "<CODE B>Hi<SHIFT><CR>x" ? std::string("Hi\rx") : data;
    auto results = readBack(r);
    auto zx = quox::test::textsOf(results, "zxing");
    ASSERT_EQ(zx.size(), 1u);
    EXPECT_EQ(zx[0], expected);
    if (expected.find_first_of("\x01\x02\r") == std::string::npos) {
      auto zb = quox::test::textsOf(results, "zbar");
      ASSERT_EQ(zb.size(), 1u);
      EXPECT_EQ(zb[0], expected);
    }
  }
}

// Code sets, excluded characters, the check value (start value plus each value times its
// position, modulo 103, printed three wide) and what a reader gets, over a table of data.
TEST(Code128ReadBack, SetsExclusionsAndCheckValuesOverATable) {
  struct Case {
    std::string data;
    short codeSet;
    std::string except;
    std::vector<int> values;  // start and data symbols
    std::string read;         // what zxing-cpp reads; empty: not read back
  };
  std::vector<int> nines{105};
  nines.insert(nines.end(), 62, 99);
  const Case cases[] = {
      {"12-34-56", 0, "-", {105, 12, 34, 56}, "123456"},
      {"AB.CD", 0, ".", {104, 33, 34, 35, 36}, "ABCD"},
      {"(12)AB", 0, "()", {104, 17, 18, 33, 34}, "12AB"},
      {"a1b2", 0, "", {104, 65, 17, 66, 18}, "a1b2"},
      {"AB<SOH>", 1, "", {103, 33, 34, 65}, "AB\x01"},
      {"1234<FNC 1>5678", 0, "", {105, 12, 34, 102, 56, 78}, ""},
      {"<FNC 4>A", 0, "", {103, 101, 33}, ""},
      {std::string(124, '9'), 0, "", nines, std::string(124, '9')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    Code128Options opt;
    opt.codeSet = c.codeSet;
    opt.exceptChars = c.except;
    CheckResult r;
    std::string out;
    ASSERT_EQ(makeupCode128Data(c.data, opt, r, out), kNoErr);
    EXPECT_EQ(dataValues(r), c.values);
    long sum = c.values[0];
    for (size_t i = 1; i < c.values.size(); ++i) sum += long(i) * c.values[i];
    const int check = int(sum % 103);
    ASSERT_FALSE(r.composedCodeStr.empty());
    EXPECT_EQ(static_cast<unsigned char>(r.composedCodeStr.back()), check);
    char printed[8];
    std::snprintf(printed, sizeof printed, "%3d", check);
    EXPECT_EQ(r.cdText, printed);
    if (c.read.empty()) continue;
    const auto zx = quox::test::textsOf(readBack(r), "zxing");
    ASSERT_EQ(zx.size(), 1u);
    EXPECT_EQ(zx[0], c.read);
  }
}

TEST(GS1_128ReadBack, ReaderSeesGS1AndFNC1AfterVariableFields) {
  Code128Options opt;
  opt.gs1_f = true;
  CheckResult r;
  std::string out;
  ASSERT_EQ(makeupCode128Data("(01)04901234567894(17)060721(30)05(10)XYZ", opt, r, out), kNoErr);
  auto results = readBack(r);
  bool seen = false;
  for (const auto& d : results)
    if (d.reader == "zxing") {
      seen = true;
      EXPECT_EQ(d.symbologyId, "]C1");
      EXPECT_EQ(d.text, "0104901234567894170607213005\x1d" "10XYZ");
    }
  EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace quox
