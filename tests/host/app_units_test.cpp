// Numbers to text and back, in units, and the expression evaluator.
#include "host/app/units.h"
#include "host/sdk/AIUser.h"
#include "host_fixture.h"

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace quox::host::testing {
namespace {

TEST(NumberFormatting, DropsTrailingZerosAtThePrecision) {
  struct Case {
    double value;
    int precision;
    const char* text;
  } cases[] = {{12.5, 4, "12.5"}, {12.0, 4, "12"}, {0.33333, 2, "0.33"}, {-0.00001, 4, "0"},
               {1.23456789, 4, "1.2346"}, {100, 0, "100"}, {2.5, 0, "2"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(formatNumber(c.value, c.precision), c.text);
  }
}

TEST(ExpressionReading, ReadsNumbersUnitsAndArithmetic) {
  struct Case {
    const char* text;
    ai_int32 unit;
    double points;
  } cases[] = {{"72", kAIPointUnits, 72},       {"1in", kAIPointUnits, 72},     {"25.4", kAIMillimeterUnits, 72},
               {"2.54 cm", kAIPointUnits, 72},  {"10mm + 1cm", kAIPointUnits, 20 * 72 / 25.4},
               {"3mm*2", kAIPointUnits, 6 * 72 / 25.4}, {"(1+2)*3", kAIPointUnits, 9},
               {"-5", kAIPointUnits, -5},       {"4Q", kAIPointUnits, 72 / 25.4}, {"1p", kAIPointUnits, 12},
               {"12,5", kAIPointUnits, 12.5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    double v = 0;
    ASSERT_TRUE(evaluate(c.text, c.unit, v));
    EXPECT_NEAR(v, c.points, 1e-9);
  }
  for (const char* bad : {"", "abc", "1/0", "(1", "1 2", "--", "1e309"}) {
    SCOPED_TRACE(bad);
    double v = 0;
    EXPECT_FALSE(evaluate(bad, kAIPointUnits, v));
  }
}

TEST(ExpressionReading, DeepNestingIsRefusedNotRecursedInto) {
  double v = 0;
  EXPECT_TRUE(evaluate(std::string(20, '(') + "1" + std::string(20, ')'), kAIPointUnits, v));
  EXPECT_FALSE(evaluate(std::string(100000, '(') + "1" + std::string(100000, ')'), kAIPointUnits, v));
  EXPECT_FALSE(evaluate(std::string(100000, '-') + "1", kAIPointUnits, v));
}

// What printf's "%.*f" writes with its trailing zeros dropped, for a seeded set of values
// of every size at every precision: whole and decimal fractions, halfway points and the
// numbers beside them, tiny, huge and negative values.
TEST(NumberFormatting, WritesWhatPrintfWritesAtEveryPrecision) {
  std::mt19937_64 random(4242);
  std::vector<double> values = {0, -0.0, 0.5, 1.5, 2.5, -2.5, 0.125, 0.00005, 0.00015, 1e-12, 999999999.5,
                                123456.78905, 1e9, 1e15, -1e18, 72.0 / 25.4, 25.4, 0.1, 0.7, 100.0 / 3};
  for (int i = 0; i < 4000; ++i) {
    const double unit = std::ldexp(1.0, int(random() % 60) - 30);
    values.push_back((double(random() % 2000001) - 1000000.0) * unit);
    values.push_back(double(int64_t(random() % 2000001) - 1000000) / std::pow(10.0, double(random() % 8)));
    const double half = (double(random() % 20001) + 0.5) / std::pow(10.0, double(random() % 6));
    values.push_back(std::nextafter(half, 0.0));
    values.push_back(half);
    values.push_back(std::nextafter(half, 1e9));
  }
  int mismatches = 0;
  for (const double v : values)
    for (int precision = 0; precision <= 10; ++precision) {
      char buf[512];
      std::snprintf(buf, sizeof buf, "%.*f", precision, v);
      std::string expected = buf;
      if (expected.find('.') != std::string::npos) {
        while (expected.back() == '0') expected.pop_back();
        if (expected.back() == '.') expected.pop_back();
      }
      if (expected == "-0") expected = "0";
      if (formatNumber(v, precision) != expected && ++mismatches <= 10)
        ADD_FAILURE() << v << " at " << precision << ": " << formatNumber(v, precision) << ", not " << expected;
    }
  EXPECT_EQ(mismatches, 0);
}

TEST(NumberFormatting, HugeValuesAreWrittenInFull) {
  EXPECT_EQ(formatNumber(1e20, 2), "100000000000000000000");
  EXPECT_EQ(formatNumber(-1e300, 4).size(), 302u);
}

using Units = HostTest;

TEST_F(Units, EvaluatorClampsAndWritesTheResultInTheOptionsUnit) {
  ASSERT_EQ(loadSample(), kNoErr);
  AIExpressionOptions o;
  o.unit = kAIMillimeterUnits;
  o.minValue = 0;
  o.maxValue = 72;  // one inch
  o.defaultValue = 36;
  std::string out;
  AIBoolean changed = false;
  AIReal points = 0;
  ASSERT_EQ(sAIUser->EvaluateExpression("10", o, out, changed, points), kNoErr);
  EXPECT_EQ(out, "10 mm");
  EXPECT_NEAR(points, 10 * 72 / 25.4, 1e-9);
  ASSERT_EQ(sAIUser->EvaluateExpression("2in", o, out, changed, points), kNoErr);
  EXPECT_EQ(out, "25.4 mm");
  EXPECT_EQ(points, 72);
  ASSERT_EQ(sAIUser->EvaluateExpression("", o, out, changed, points), kNoErr);
  EXPECT_EQ(points, 36) << "an empty entry takes the default";
  EXPECT_EQ(sAIUser->EvaluateExpression("x", o, out, changed, points), kBadExpressionErr);
  // The second reading of the shown text in points gives the same length back.
  o.unit = kAIPointUnits;
  ASSERT_EQ(sAIUser->EvaluateExpression("25.4 mm", o, out, changed, points), kNoErr);
  EXPECT_NEAR(points, 72, 1e-9);
}

TEST_F(Units, DocumentRulerUnitsDriveTheUnitConversions) {
  ASSERT_EQ(loadSample(), kNoErr);
  host_->rulerUnits = [] { return 5; };  // millimetres
  std::string text;
  ASSERT_EQ(sAIUser->IUAIRealToStringUnits(72, 4, text), kNoErr);
  EXPECT_EQ(text, "25.4 mm");
  AIReal points = 0;
  ASSERT_EQ(sAIUser->IUStringUnitsToAIReal("25.4", points), kNoErr);
  EXPECT_NEAR(points, 72, 1e-9);
  host_->rulerUnits = [] { return 0; };  // unknown: points
  ASSERT_EQ(sAIUser->IUAIRealToStringUnits(72, 4, text), kNoErr);
  EXPECT_EQ(text, "72 pt");
}

}  // namespace
}  // namespace quox::host::testing
