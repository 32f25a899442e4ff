// GS1 helpers: FNC1 after variable-length fields and the leading check digits.
#include "foundation/gs1_ai.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/fingerprint.h"

namespace quox {
namespace {

const std::string F(1, char(kCode128FNC1));

TEST(GS1InsertFNC1, FollowsOnlyVariableLengthFields) {
  struct Case { std::string src; std::string expected; };
  const Case cases[] = {
      {"(10)ABC(17)060721", "(10)ABC(" + F + "17)060721"},
      {"(01)04901234567894(17)060721(30)05(10)XYZ", "(01)04901234567894(17)060721(30)05(" + F + "10)XYZ"},
      {"[21]A1[10]B2", "[21]A1[" + F + "10]B2"},
      {"(10)ABC", "(10)ABC"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.src);
    std::string out;
    EXPECT_TRUE(insertFNC1_forEAN128(c.src, out, kCode128FNC1, static_cast<unsigned char>(c.src[0])));
    EXPECT_EQ(out, c.expected);
  }
}

TEST(GS1InsertFNC1, RefusesDataItCannotConvert) {
  std::string out;
  EXPECT_FALSE(insertFNC1_forEAN128("0104912345678904", out, kCode128FNC1, '('));
  EXPECT_FALSE(insertFNC1_forEAN128("(1234567)ABC", out, kCode128FNC1, '('));
  // 51 variable-length fields of one character each: the FNC1s would push it past 255 bytes.
  std::string many;
  for (int i = 0; i < 51; ++i) many += "(10)A";
  ASSERT_LE(many.size(), 255u);
  EXPECT_FALSE(insertFNC1_forEAN128(many, out, kCode128FNC1, '('));
}

TEST(GS1InsertFNC1, PascalStringsStayWithinTheirBuffer) {
  unsigned char src[256] = {17};
  std::memcpy(src + 1, "(10)ABC(17)060721", 17);
  unsigned char dst[256];
  ASSERT_TRUE(insertFNC1_forEAN128(src, dst, 127, '('));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(dst + 1), dst[0]), "(10)ABC(\x7f" "17)060721");
}

TEST(GS1CheckDigits, InsertsOrReplacesTheLeadingElementsDigit) {
  struct Case { std::string in; bool sscc; std::string out; };
  const Case cases[] = {
      {"(01)0490123456789(17)060721", false, "(01)04901234567894(17)060721"},
      {"(01)04901234567890(17)060721", false, "(01)04901234567894(17)060721"},
      {"(02)0490123456789", false, "(02)04901234567894"},
      {"(03)0490123456789", false, "(03)0490123456789"},
      {"(01)049012345(17)060721", false, "(01)049012345(17)060721"},
      {"(00)10614141123456789", true, "(00)106141411234567897"},
      {"(00)106141411234567899(10)A", true, "(00)106141411234567897(10)A"},
      {"(01)0490123456789", true, "(01)0490123456789"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    std::string t = c.in;
    if (c.sscc)
      checkDigitSSCC18(t, '(', "()");
    else
      checkDigitGTIN14(t, '(', "()");
    EXPECT_EQ(t, c.out);
  }
}

TEST(GS1CheckDigits, ZeroTerminatedTextWithoutRoomIsLeftAlone) {
  char exact[18] = "(01)0490123456789";
  checkDigitGTIN14(exact, sizeof exact, '(', "()");
  EXPECT_STREQ(exact, "(01)0490123456789");
  char roomy[32] = "(01)0490123456789";
  checkDigitGTIN14(roomy, sizeof roomy, '(', "()");
  EXPECT_STREQ(roomy, "(01)04901234567894");
}

TEST(GS1PaymentCheckDigit, AppendsOrReplacesAndRefusesOtherCounts) {
  std::string sample = "(91)912345-0123456789012345678901250821-0-999999-0";
  EXPECT_TRUE(checkFeeProxyCheckDigit(sample));
  EXPECT_EQ(sample, "(91)912345-0123456789012345678901250821-0-999999-3");
  std::string short43 = "(91)912345-0123456789012345678901250821-0-999999-";
  EXPECT_TRUE(checkFeeProxyCheckDigit(short43));
  EXPECT_EQ(short43, "(91)912345-0123456789012345678901250821-0-999999-3");
  std::string d42 = "(91)912345-0123456789012345678901250821-0-99999";
  EXPECT_FALSE(checkFeeProxyCheckDigit(d42));
  std::string d45 = "(91)912345-0123456789012345678901250821-0-999999-31";
  EXPECT_FALSE(checkFeeProxyCheckDigit(d45));
}

// GS1 data as people type it, right and wrong: later (00), (01) and (02) elements whose
// check digits may be wrong, dates that may be none, three kinds of bracket, excluded
// characters among the digits, and now and then a fault of form (a bracket left open, an
// identifier of seven characters, a byte outside ASCII, text before the first bracket).
std::string typedGS1(test::SeededInputs& in) {
  static const char* const kAIs[] = {"00", "01", "02", "10", "11", "12", "13", "15", "16", "17",
                                     "21", "240", "3103", "8005", "90", "91", "1234567", ""};
  static const char kOpen[] = "([{", kClose[] = ")]}";
  const int bracket = in.below(3);
  const char open = kOpen[bracket], close = kClose[bracket];
  std::string s;
  if (in.below(20) == 0) s += in.text("0123456789A", 1, 3);
  for (int k = 1 + in.below(4); k > 0; --k) {
    const char* ai = kAIs[in.below(in.below(10) == 0 ? 18 : 16)];
    s += open;
    s += ai;
    if (in.below(25) != 0) s += close;
    const std::string a = ai;
    if (a == "00" || a == "01" || a == "02") {
      const int n = a == "00" ? 17 : 13;
      const int len = n - 1 + in.below(3);
      s += in.text("0123456789", len, len);
      if (in.below(4) == 0) s.insert(s.size() - 3, 1, '-');
    } else if (a.size() == 2 && a[0] == '1') {
      s += in.text("0123", 2, 2) + in.text("01", 1, 1) + in.text("0123456789", 1, 1) + in.text("0123", 1, 1) +
           in.text("0123456789", in.below(8) == 0 ? 0 : 1, 2);
    } else {
      s += in.text("0123456789ABCxyz-. ", 0, 12);
    }
    if (in.below(30) == 0) s += "\xC3\xA9";
  }
  return s;
}

// The report said of GS1 data, the FNC1s written into them and their elements, for a
// seeded set as they stood when these helpers were made faster.
TEST(GS1ElementReports, SeededDataKeepTheirReportsElementsAndFNC1s) {
  test::SeededInputs in(9177);
  test::Fingerprint f;
  int refused = 0, changed = 0;
  for (int i = 0; i < 3000; ++i) {
    const std::string typed = typedGS1(in);
    const unsigned char separator = static_cast<unsigned char>(typed[typed.find_first_of("([{")]);
    std::string corrected = typed;
    checkDigitSSCC18(corrected, separator, "-");
    checkDigitGTIN14(corrected, separator, "-");
    f.add(corrected);
    for (bool firstCorrected : {true, false}) {
      DataReport report;
      const bool ok = reportGS1Elements(typed, corrected, separator, report, firstCorrected);
      refused += !ok;
      changed += !report.changes.empty();
      f.add(int64_t(ok));
      for (const std::string& c : report.changes) f.add(c);
      f.add(report.refusal);
    }
    for (const GS1Element& e : bracketedGS1Elements(corrected, separator)) {
      f.add(e.ai);
      f.add(e.value);
    }
    std::string withFNC1 = "left over";
    const bool inserted = insertFNC1_forEAN128(corrected, withFNC1, kCode128FNC1, separator, 40 + size_t(i % 40));
    f.add(int64_t(inserted));
    if (inserted) f.add(withFNC1);
  }
  // The set reaches every outcome: refusals, changes and clean data.
  EXPECT_GT(refused, 300);
  EXPECT_GT(changed, 300);
  EXPECT_LT(refused + changed, 5000);
  EXPECT_EQ(f.value(), 2082474300417699154ull);
}

}  // namespace
}  // namespace quox
