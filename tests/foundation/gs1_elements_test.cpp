// GS1 helpers: FNC1 after variable-length fields and the leading check digits.
#include "foundation/gs1_ai.h"

#include <gtest/gtest.h>

#include <cstring>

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

}  // namespace
}  // namespace quox
