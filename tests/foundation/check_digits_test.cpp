#include "foundation/check_digits.h"

#include <gtest/gtest.h>

#include <string>

namespace quox {
namespace {

std::string pstr(const std::string& s) { return std::string(1, char(s.size())) + s; }
const unsigned char* P(const std::string& p) { return reinterpret_cast<const unsigned char*>(p.data()); }

enum class Method { Mod10W3, Luhn, Mod10W2Plain, Mod10W1, Mod11W2, Mod11W1, Mod11WW, Cycle10, Cycle9, DR7, DSR7, DR9, DSR9 };

struct Case {
  Method method;
  const char* text;
  bool strict;
  bool ok;
  char check;
};

bool compute(const Case& c, unsigned char* out) {
  const std::string p = pstr(c.text);
  switch (c.method) {
    case Method::Mod10W3: return calcCD_Mod10(P(p), 3, false, out);
    case Method::Luhn: return calcCD_Mod10(P(p), 2, true, out);
    case Method::Mod10W2Plain: return calcCD_Mod10(P(p), 2, false, out);
    case Method::Mod10W1: return calcCD_Mod10(P(p), 1, false, out);
    case Method::Mod11W2: return calcCD_Mod11W2(P(p), c.strict, out);
    case Method::Mod11W1: return calcCD_Mod11W1(P(p), c.strict, out);
    case Method::Mod11WW: return calcCD_Mod11WW(P(p), c.strict, out);
    case Method::Cycle10: return calcCD_Mod11W1_Cycle(P(p), 10, out);
    case Method::Cycle9: return calcCD_Mod11W1_Cycle(P(p), 9, out);
    case Method::DR7: return calcCD_DRorDSR(P(p), 7, false, out);
    case Method::DSR7: return calcCD_DRorDSR(P(p), 7, true, out);
    case Method::DR9: return calcCD_DRorDSR(P(p), 9, false, out);
    case Method::DSR9: return calcCD_DRorDSR(P(p), 9, true, out);
  }
  return false;
}

TEST(CheckDigits, PublishedAndWorkedExamples) {
  const Case cases[] = {
      {Method::Mod10W3, "490123456789", false, true, '4'},   // JAN-13 4901234567894
      {Method::Mod10W3, "03600029145", false, true, '2'},    // UPC-A 036000291452
      {Method::Mod10W3, "400638133393", false, true, '1'},   // EAN-13 4006381333931
      {Method::Mod10W3, "", false, true, '0'},
      {Method::Luhn, "7992739871", false, true, '3'},        // the classic Luhn example
      {Method::Mod10W1, "1234", false, true, '0'},           // 10 - 10 mod 10
      {Method::Mod11W2, "1234", false, true, '3'},
      {Method::Mod11W1, "1234", false, true, '2'},
      {Method::Mod11WW, "1234", false, true, '7'},
      {Method::Mod11W1, "123456", true, false, '?'},         // remainder 1 refused when strict
      {Method::Mod11W1, "123456", false, true, '0'},
      {Method::Cycle10, "123-45", false, true, '5'},
      {Method::Cycle9, "123-455", false, true, '2'},         // Code 11 "123-45": C = 5, K = 2
      {Method::Cycle10, "-", false, true, '-'},              // remainder 10 gives the hyphen
      {Method::DR7, "1234567", false, true, '5'},
      {Method::DSR7, "1234567", false, true, '2'},
      {Method::DR9, "1234567", false, true, '1'},
      {Method::DSR9, "9", false, true, '0'},                 // remainder 0 is "0" even with the complement
      {Method::Mod10W3, "49A0123456789", false, true, '4'},  // non-digits take a position but add nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " method " + std::to_string(int(c.method)));
    unsigned char out = '?';
    EXPECT_EQ(compute(c, &out), c.ok);
    EXPECT_EQ(char(out), c.check);
  }
}

TEST(CheckDigits, NonDigitShiftsThePositions) {
  // "1-2": the hyphen is position 2, so "1" sits at an odd position and takes the weight.
  unsigned char a = 0, b = 0;
  const std::string withSep = pstr("1-2"), plain = pstr("12");
  calcCD_Mod10(P(withSep), 3, false, &a);
  calcCD_Mod10(P(plain), 3, false, &b);
  EXPECT_EQ(a, '1');  // 2 at position 1 (x3), '-' at 2, 1 at 3 (x3): 9 -> 1
  EXPECT_EQ(b, '3');  // 2 at position 1 (x3), 1 at 2: 7 -> 3
}

TEST(CheckDigits, DrDsrOnLongNumbersMatchesExactDivision) {
  const std::string digits = "987654321098765432109876543210";  // 30 digits
  // Exact remainder by repeated long division written independently of the code.
  int r7 = 0, r9 = 0;
  for (char ch : digits) {
    r7 = (r7 * 10 + (ch - '0')) % 7;
    r9 += ch - '0';
  }
  r9 %= 9;
  unsigned char out = 0;
  const std::string p = pstr(digits);
  ASSERT_TRUE(calcCD_DRorDSR(P(p), 7, false, &out));
  EXPECT_EQ(out, '0' + r7);
  ASSERT_TRUE(calcCD_DRorDSR(P(p), 9, false, &out));
  EXPECT_EQ(out, '0' + r9);
  out = 'x';
  EXPECT_FALSE(calcCD_DRorDSR(P(p), 8, false, &out));
  EXPECT_EQ(out, 'x');
}

}  // namespace
}  // namespace quox
