#include "foundation/sjis_convert.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace quox {
namespace {

constexpr ai_int32 kSJIS = 256;
constexpr ai_int32 kX0213 = 17;

std::string toUTF8(const std::string& in, size_t size, bool checkFirst = false) {
  std::string buf(std::max(size, in.size() + 1), '\0');
  std::memcpy(buf.data(), in.c_str(), in.size() + 1);
  return ShiftJIS_To_UTF8(buf.data(), size, checkFirst, kSJIS);
}

TEST(ShiftJISToUTF8, SingleByteYenAndOverlineFollowTheConventions) {
  EXPECT_EQ(toUTF8("\x5c", 16), "\xC2\xA5");
  EXPECT_EQ(toUTF8("a\x7e" "b", 16), "a~b");
  EXPECT_EQ(toUTF8("\x8A\xBF\x8E\x9A", 16), "\xE6\xBC\xA2\xE5\xAD\x97");  // 漢字
}

TEST(ShiftJISToUTF8, TooLongResultIsCutAtACharacterAndKept) {
  EXPECT_EQ(toUTF8("\x82\xA0\x82\xA2\x82\xA4", 8), "\xE3\x81\x82\xE3\x81\x84");
}

TEST(ShiftJISToUTF8, UnconvertibleTextBecomesEmpty) {
  EXPECT_EQ(toUTF8("ab\x81", 16), "");
  EXPECT_EQ(toUTF8("\x87\x40", 16), "");  // ① is not in the plain table
}

TEST(ShiftJISToUTF8, TextAlreadyUTF8IsLeftWhenAsked) {
  EXPECT_EQ(toUTF8("\xE3\x81\x82", 16, true), "\xE3\x81\x82");
  EXPECT_EQ(toUTF8("\x82\xA0", 16, true), "\xE3\x81\x82");
}

TEST(UTF8ToShiftJIS, StrictRefusesWhatTheTableCannotHold) {
  char ok[16] = "\xE3\x81\x82" "A";
  EXPECT_NE(UTF8_To_ShiftJIS_IfCanMap(ok, true, kSJIS), nullptr);
  EXPECT_STREQ(ok, "\x82\xA0" "A");
  char bad[16] = "A\xE2\x91\xA0";
  EXPECT_EQ(UTF8_To_ShiftJIS_IfCanMap(bad, true, kSJIS), nullptr);
  EXPECT_STREQ(bad, "A\xE2\x91\xA0");
  EXPECT_NE(UTF8_To_ShiftJIS_IfCanMap(bad, false, kSJIS), nullptr);
  EXPECT_STREQ(bad, "A?");
}

struct QRCase {
  const char* text;
  bool strict, rejectYen;
  ai_int32 encoding;
  const char* want;  // null: refused
};

TEST(UTF8ToShiftJISForQR, KeepsOnlyTextBothTablesReadAlike) {
  for (const QRCase& c : {
           QRCase{"\xE7\x82\xB9", true, true, kX0213, "\x93\x5F"},          // 点
           QRCase{"a\\b", true, true, kX0213, nullptr},                      // backslash
           QRCase{"\xC2\xA5" "1", true, true, kX0213, nullptr},              // yen refused
           QRCase{"\xC2\xA5" "1", true, false, kSJIS, "\x5C" "1"},           // yen kept as 0x5C
           QRCase{"\xE2\x91\xA0", true, true, kX0213, nullptr},              // ① only in JIS X 0213
           QRCase{"\xE2\x91\xA0", true, true, kSJIS, nullptr},
           QRCase{"\xF0\xA0\x80\x8B", true, true, kX0213, nullptr},          // plane 2 kanji
           QRCase{"~", true, true, kX0213, nullptr},                         // reads back as overline
           QRCase{"ABC 123", true, true, kX0213, "ABC 123"},
           QRCase{"", true, true, kX0213, ""},
       }) {
    SCOPED_TRACE(c.text);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s", c.text);
    char* r = UTF8_To_ShiftJIS_IfCanMap_forQR(buf, c.strict, c.rejectYen, c.encoding);
    if (c.want) {
      ASSERT_NE(r, nullptr);
      EXPECT_STREQ(buf, c.want);
    } else {
      EXPECT_EQ(r, nullptr);
      EXPECT_STREQ(buf, c.text);
    }
  }
}

TEST(YenSign, BackslashesBecomeYenWhileTheyFit) {
  char a[16] = "a\\b\\";
  EXPECT_TRUE(adjustYENSIGN(a, sizeof a));
  EXPECT_STREQ(a, "a\xC2\xA5" "b\xC2\xA5");
  char full[5] = "ab\\\\";  // needs size - 1 bytes already
  EXPECT_FALSE(adjustYENSIGN(full, sizeof full));
  EXPECT_STREQ(full, "ab\\\\");
  char part[6] = "a\\\\b";
  EXPECT_TRUE(adjustYENSIGN(part, sizeof part));
  EXPECT_STREQ(part, "a\xC2\xA5\\b");
  char none[8] = "abc";
  EXPECT_FALSE(adjustYENSIGN(none, sizeof none));
}

TEST(YenSign, OneCharReplacesTheGivenByte) {
  char b[16] = "Y1000Y";
  EXPECT_TRUE(OneChar_to_UTF8YENSIGN(b, sizeof b, 'Y'));
  EXPECT_STREQ(b, "\xC2\xA5" "1000\xC2\xA5");
  char tight[7] = "Y100Y";
  OneChar_to_UTF8YENSIGN(tight, sizeof tight, 'Y');
  EXPECT_STREQ(tight, "\xC2\xA5" "100Y");
}

}  // namespace
}  // namespace quox
