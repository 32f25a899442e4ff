#include "foundation/charset.h"

#include <gtest/gtest.h>

#include <cstring>

namespace quox {
namespace {

const unsigned char* u(const char* s) { return reinterpret_cast<const unsigned char*>(s); }

TEST(Charset, ShiftJISLeadAndTrailRanges) {
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    EXPECT_EQ(isShiftJISZen_1st(b), (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC));
    EXPECT_EQ(isShiftJISZen_2nd(b), (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC));
  }
}

TEST(Charset, QRKanjiPairsFollowTheTwoRangesOfKanjiMode) {
  // ISO/IEC 18004 8.4.5: 0x8140-0x9FFC and 0xE040-0xEBBF.
  EXPECT_TRUE(isEncodableShiftJISZen_forQR(0x81, 0x40));
  EXPECT_TRUE(isEncodableShiftJISZen_forQR(0x93, 0x5F));  // 点, the standard's example
  EXPECT_TRUE(isEncodableShiftJISZen_forQR(0xE4, 0xAA));  // 茗
  EXPECT_TRUE(isEncodableShiftJISZen_forQR(0xEB, 0xBF));
  EXPECT_FALSE(isEncodableShiftJISZen_forQR(0xEB, 0xC0));
  EXPECT_FALSE(isEncodableShiftJISZen_forQR(0xF0, 0x40));
  EXPECT_FALSE(isEncodableShiftJISZen_forQR(0x81, 0x7F));
  EXPECT_TRUE(checkKanji_zlm(u("\x93\x5F\xE4\xAA"), 4));
  EXPECT_FALSE(checkKanji_zlm(u("\x93\x5F\xE4"), 3));
  EXPECT_FALSE(checkKanji_zlm(u(""), 0));
}

TEST(Charset, QRAlphanumericSetHas45Characters) {
  int count = 0;
  for (int b = 0; b < 256; ++b) count += isAlphaDigit_forQROnly_zlm(b);
  EXPECT_EQ(count, 45);
  EXPECT_FALSE(isAlphaDigit_forQROnly_zlm('a'));
  EXPECT_FALSE(isAlphaDigit_forQROnly_zlm(0));
  EXPECT_TRUE(isAlphaDigit_exclusive(':'));
  EXPECT_FALSE(isAlphaDigit_exclusive('5'));
  EXPECT_TRUE(is8bitsByte_exclusive('a'));
  EXPECT_FALSE(is8bitsByte_exclusive('A'));
  EXPECT_TRUE(is8bitsByte_zlm(0xFF));
}

TEST(Charset, RunTestsAreFalseForNoBytes) {
  EXPECT_TRUE(checkDigit_zlm(u("0123"), 4));
  EXPECT_FALSE(checkDigit_zlm(u("01a3"), 4));
  EXPECT_FALSE(checkDigit_zlm(u(""), 0));
  EXPECT_TRUE(checkAlphaDigit_zlm(u("AB 1$"), 5));
  EXPECT_FALSE(checkAlphaDigit_zlm(u("ab"), 2));
  EXPECT_TRUE(check8bitsBytet_zlm(u("x"), 1));
  EXPECT_FALSE(check8bitsBytet_zlm(u(""), 0));
}

TEST(Charset, JISX0201AndHalfWidthKanaInShiftJIS) {
  EXPECT_TRUE(isX0201String("abc\xB1\xDF"));
  EXPECT_FALSE(isX0201String("ab\x82\xA0"));
  EXPECT_TRUE(includeHankakuKanaChar_forQRSJISString("a\xB1"));
  EXPECT_FALSE(includeHankakuKanaChar_forQRSJISString("\x93\x5F\x82\xA0"));
  // The trail byte 0xB1 of a kanji pair is not a kana.
  EXPECT_FALSE(includeHankakuKanaChar_forQRSJISString("\x88\xB1"));
  EXPECT_FALSE(includeHankakuKanaChar_forQRSJISString("\x88"));
}

TEST(Charset, UTF8ValidityAndTheAsciiResult) {
  EXPECT_TRUE(isUTF8String("abc", true));
  EXPECT_FALSE(isUTF8String("abc", false));
  EXPECT_FALSE(isUTF8String("", false));
  EXPECT_TRUE(isUTF8String("a\xE3\x81\x82", false));
  EXPECT_FALSE(isUTF8String("a\x80", true));
  EXPECT_FALSE(isUTF8String("\xE3\x81", true));  // cut short by the terminator
  EXPECT_FALSE(isUTF8String("\x82\xA0", true));  // Shift_JIS あ
  EXPECT_TRUE(isUTF8String("\xF0\x9F\x98\x80", false));
}

}  // namespace
}  // namespace quox
