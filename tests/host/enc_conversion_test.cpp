#include "host/io/encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Converted {
  ASErr status;
  std::string bytes;
};

Converted convert(const std::string& in, AICharacterEncoding from, AICharacterEncoding to,
                  size_t room = 256, bool substitute = false) {
  std::string out(room, '\0');
  size_t n = 0;
  const ASErr st = sAICharacterEncoding->ConvertBuffer(in.data(), in.size(), from, out.data(), room,
                                                       to, substitute, &n);
  out.resize(n);
  return {st, out};
}

constexpr AICharacterEncoding kUTF8 = kAIUTF8CharacterEncoding;
constexpr AICharacterEncoding kSJIS = kAIShiftJISCharacterEncoding;
constexpr AICharacterEncoding kX0213 = kAIShiftJISX0213CharacterEncoding;

TEST(HostEncoding, ShiftJISReadsYenSignAndOverlineFromTheSingleByteHalf) {
  EXPECT_EQ(convert("\x5c", kSJIS, kUTF8).bytes, "\xC2\xA5");
  EXPECT_EQ(convert("\x7e", kSJIS, kUTF8).bytes, "\xE2\x80\xBE");
  EXPECT_EQ(convert("\xb1", kSJIS, kUTF8).bytes, "\xEF\xBD\xB1");  // half-width katakana a
}

TEST(HostEncoding, ShiftJISRoundTripsKanjiAndKana) {
  const std::string text = "\xE6\xBC\xA2\xE5\xAD\x97\xE3\x81\x8B\xE3\x81\xAA ABC";  // 漢字かな ABC
  const Converted sjis = convert(text, kUTF8, kSJIS);
  ASSERT_EQ(sjis.status, kNoErr);
  EXPECT_EQ(sjis.bytes, "\x8A\xBF\x8E\x9A\x82\xA9\x82\xC8 ABC");
  EXPECT_EQ(convert(sjis.bytes, kSJIS, kUTF8).bytes, text);
}

TEST(HostEncoding, PlainShiftJISRefusesWhatOnlyJISX0213Holds) {
  const std::string circledOne = "\xE2\x91\xA0";  // U+2460, NEC row 13 / JIS X 0213 plane 1
  EXPECT_EQ(convert(circledOne, kUTF8, kSJIS).status, kAICantConvertErr);
  const Converted x0213 = convert(circledOne, kUTF8, kX0213);
  ASSERT_EQ(x0213.status, kNoErr);
  EXPECT_EQ(x0213.bytes, "\x87\x40");
  EXPECT_EQ(convert(x0213.bytes, kSJIS, kUTF8).status, kAICantConvertErr);
}

TEST(HostEncoding, JISX0213SharesThePlainTableForJISX0208) {
  const std::string kanji = "\xE6\xBC\xA2";
  EXPECT_EQ(convert(kanji, kUTF8, kX0213).bytes, convert(kanji, kUTF8, kSJIS).bytes);
}

TEST(HostEncoding, ResultThatDoesNotFitIsCutAtACharacterAndReportedShort) {
  const std::string text = "\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86";  // three hiragana
  const Converted c = convert("\x82\xA0\x82\xA2\x82\xA4", kSJIS, kUTF8, 7);
  EXPECT_EQ(c.status, kAIBufferTooShortErr);
  EXPECT_EQ(c.bytes, text.substr(0, 6));
}

TEST(HostEncoding, InvalidInputIsAClearError) {
  EXPECT_EQ(convert("a\x80z", kUTF8, kSJIS).status, kAICantConvertErr);
  EXPECT_EQ(convert("\x81", kSJIS, kUTF8).status, kAICantConvertErr);  // lead byte without trail
  EXPECT_EQ(convert("a", 99, kUTF8).status, kBadParameterErr);
}

TEST(HostEncoding, SubstituteReplacesEachUnmappableCharacter) {
  const Converted c = convert("a\xF0\x9F\x98\x80" "b\xE2\x91\xA0", kUTF8, kSJIS, 256, true);
  EXPECT_EQ(c.status, kNoErr);
  EXPECT_EQ(c.bytes, "a?b?");
}

TEST(HostEncoding, UTF16RoundTripsSurrogatePairs) {
  const std::string text = "A\xF0\x9F\x98\x80\xE6\xBC\xA2";
  const Converted u16 = convert(text, kUTF8, kAIUTF16CharacterEncoding);
  ASSERT_EQ(u16.status, kNoErr);
  EXPECT_EQ(u16.bytes.size(), 8u);
  EXPECT_EQ(convert(u16.bytes, kAIUTF16CharacterEncoding, kUTF8).bytes, text);
}

}  // namespace
