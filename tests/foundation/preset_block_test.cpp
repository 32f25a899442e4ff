#include "foundation/preset_block.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/global_fields.h"

namespace quox {
namespace {

struct Block {
  std::vector<char> b = std::vector<char>(kPresetBlockDataSize, 0);
  char* data() { return b.data(); }
  std::string str() const { return b.data(); }
};

TEST(PresetBlock, HeaderDropsLineEndsAndTabsFromTheName) {
  Block b;
  setHeader_toBlockData(b.data(), "My\tpre\rset\n$\tX");
  EXPECT_EQ(b.str(), "$\tMypreset$X\r");
}

TEST(PresetBlock, EveryValueCodeRoundTrips) {
  Block b;
  setHeader_toBlockData(b.data(), "p");
  const int64_t l = -9000000000LL;
  const int32_t i = -123456;
  const int16_t s = -321;
  const char text[] = "\xE6\xBC\xA2\xE5\xAD\x97 and\ttab";
  unsigned char pstr[256] = {5, 'h', 'e', 'l', 'l', 'o'};
  const unsigned char flag = 7, off = 0;
  const float f = 0.25f;
  const double d = 12.345678;
  const int32_t fx = 3 * 65536 + 32768;  // 3.5
  PresetColor cmyk;
  cmyk.kind = 1;
  cmyk.value[0] = 0.1, cmyk.value[1] = 0.2, cmyk.value[2] = 0.3, cmyk.value[3] = 0.4;
  PresetColor spot;
  spot.kind = 3;
  spot.custom.tint = 0.75;
  ASSERT_TRUE(setTagValue_toBlockData(b.data(), "A", kPresetLong, &l));
  ASSERT_TRUE(setTagValue_toBlockData(b.data(), "B", kPresetInt, &i));
  ASSERT_TRUE(setTagValue_toBlockData(b.data(), "C", kPresetShort, &s));
  ASSERT_TRUE(setTagValue_toBlockData(b.data(), "D", kPresetCString, text));
  ASSERT_TRUE(setTagValue_toBlockData(b.data(), "E", kPresetPString, pstr));
  ASSERT_TRUE(setTagValue_toBlockData(b.data(), "F", kPresetFlag, &flag));
  ASSERT_TRUE(setTagValue_toBlockData(b.data(), "G", kPresetFlag, &off));
  ASSERT_TRUE(setTagValue_toBlockData(b.data(), "H", kPresetFloat, &f));
  ASSERT_TRUE(setTagValue_toBlockData(b.data(), "I", kPresetDouble, &d));
  ASSERT_TRUE(setTagValue_toBlockData(b.data(), "J", kPresetFixed, &fx));
  ASSERT_TRUE(setTagValue_toBlockData(b.data(), "K", kPresetColor, &cmyk));
  ASSERT_TRUE(setTagValue_toBlockData(b.data(), "L", kPresetColor, &spot));
  ASSERT_TRUE(setTagValue_toBlockData(b.data(), "M", kPresetCStringToText, text));
  EXPECT_FALSE(setTagValue_toBlockData(b.data(), "N", 8, &i));
  EXPECT_EQ(b.str(),
            "$\tp\rA\t-9000000000\rB\t-123456\rC\t-321\rD\t" + std::string(text) +
                "\rE\thello\rF\t1\rG\t0\rH\t0.250000\rI\t12.345678\rJ\t3.500000\r"
                "K\t1,0.100000,0.200000,0.300000,0.400000\rL\t3,0.750000\rM\t\r");

  int64_t l2 = 0; int32_t i2 = 0; int16_t s2 = 0; char t2[64]; unsigned char p2[256]; unsigned char f2 = 0, g2 = 1;
  float ff = 0; double d2 = 0; int32_t fx2 = 0; PresetColor c2, sp2;
  EXPECT_TRUE(getTagValue_fromBlockData(b.data(), "A", kPresetLong, &l2, sizeof l2));
  EXPECT_TRUE(getTagValue_fromBlockData(b.data(), "B", kPresetInt, &i2, sizeof i2));
  EXPECT_TRUE(getTagValue_fromBlockData(b.data(), "C", kPresetShort, &s2, sizeof s2));
  EXPECT_TRUE(getTagValue_fromBlockData(b.data(), "D", kPresetCString, t2, sizeof t2));
  EXPECT_TRUE(getTagValue_fromBlockData(b.data(), "E", kPresetPString, p2, sizeof p2));
  EXPECT_TRUE(getTagValue_fromBlockData(b.data(), "F", kPresetFlag, &f2, 1));
  EXPECT_TRUE(getTagValue_fromBlockData(b.data(), "G", kPresetFlag, &g2, 1));
  EXPECT_TRUE(getTagValue_fromBlockData(b.data(), "H", kPresetFloat, &ff, sizeof ff));
  EXPECT_TRUE(getTagValue_fromBlockData(b.data(), "I", kPresetDouble, &d2, sizeof d2));
  EXPECT_TRUE(getTagValue_fromBlockData(b.data(), "J", kPresetFixed, &fx2, sizeof fx2));
  EXPECT_TRUE(getTagValue_fromBlockData(b.data(), "K", kPresetColor, &c2, sizeof c2));
  EXPECT_TRUE(getTagValue_fromBlockData(b.data(), "L", kPresetColor, &sp2, sizeof sp2));
  EXPECT_EQ(l2, l);
  EXPECT_EQ(i2, i);
  EXPECT_EQ(s2, s);
  EXPECT_STREQ(t2, text);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(p2 + 1), p2[0]), "hello");
  EXPECT_EQ(f2, 1);
  EXPECT_EQ(g2, 0);
  EXPECT_EQ(ff, f);
  EXPECT_DOUBLE_EQ(d2, d);
  EXPECT_EQ(fx2, fx);
  EXPECT_EQ(c2.kind, 1);
  EXPECT_DOUBLE_EQ(c2.value[3], 0.4);
  EXPECT_EQ(sp2.kind, 3);
  EXPECT_EQ(sp2.custom.reference, nullptr);
  EXPECT_DOUBLE_EQ(sp2.custom.tint, 0.75);
}

TEST(PresetBlock, ReadOnlyTextCodesConvertIntoTheTextEncoding) {
  const char block[] = "$\tp\rM\t\xE3\x81\x82" "b\rP\t\xE3\x81\x82\r";
  char field[16];
  ASSERT_TRUE(getTagValue_fromBlockData(block, "M", kPresetCStringToText, field, sizeof field));
  EXPECT_STREQ(field, "\x82\xA0" "b");
  unsigned char p[256];
  ASSERT_TRUE(getTagValue_fromBlockData(block, "P", kPresetPStringToText, p, sizeof p));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(p + 1), p[0]), "\x82\xA0");
}

TEST(PresetBlock, GreyPatternAndUnknownColourForms) {
  Block b;
  PresetColor grey;
  grey.kind = 0;
  grey.value[0] = 0.5;
  grey.value[1] = 9;  // not written for grey
  PresetColor pattern;
  pattern.kind = 2;
  PresetColor odd;
  odd.kind = 9;
  setTagValue_toBlockData(b.data(), "A", kPresetColor, &grey);
  setTagValue_toBlockData(b.data(), "B", kPresetColor, &pattern);
  setTagValue_toBlockData(b.data(), "C", kPresetColor, &odd);
  EXPECT_EQ(b.str(), "A\t0,0.500000,0.000000,0.000000,0.000000\rB\t2\rC\t9,0.000000,0.000000,0.000000,0.000000\r");
}

TEST(PresetBlock, NanAndInfinityCountAsAbsentValues) {
  for (const char* text : {"nan", "-nan", "inf", "-inf", "infinity", "1e999"}) {
    SCOPED_TRACE(text);
    const std::string block = std::string("$\tLast Setting\rS\t") + text + "\r";
    double d = 2.5;
    float f = 2.5f;
    int32_t fixed = 3;
    EXPECT_FALSE(getTagValue_fromBlockData(block.c_str(), "S", kPresetDouble, &d, sizeof d));
    EXPECT_FALSE(getTagValue_fromBlockData(block.c_str(), "S", kPresetFloat, &f, sizeof f));
    EXPECT_FALSE(getTagValue_fromBlockData(block.c_str(), "S", kPresetFixed, &fixed, sizeof fixed));
    EXPECT_EQ(d, 2.5);
    EXPECT_EQ(f, 2.5f);
    EXPECT_EQ(fixed, 3);
  }
}

TEST(PresetBlock, ValuesCannotSplitTheirBlock) {
  Block b;
  setTagValue_toBlockData(b.data(), "A", kPresetCString, "x$\ty\rz\nw\tv");
  EXPECT_EQ(b.str(), "A\tx$yzw\tv\r");
}

TEST(PresetBlock, KeysMatchExactlyAndLineEndsOfAnyKindSeparateLines) {
  for (const char* eol : {"\r", "\n", "\r\n", "\n\n"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(eol)));
    const std::string block = std::string("$\tname") + eol + "XA\t1" + eol + "A\t2" + eol + "B\t" + eol;
    int32_t a = 0;
    EXPECT_TRUE(getTagValue_fromBlockData(block.c_str(), "A", kPresetInt, &a, sizeof a));
    EXPECT_EQ(a, 2);
    char raw[8] = "x";
    EXPECT_TRUE(getValueStr_fromBlockData(block.c_str(), "B", raw, sizeof raw));
    EXPECT_STREQ(raw, "");
    EXPECT_FALSE(getValueStr_fromBlockData(block.c_str(), "$", raw, sizeof raw));
  }
}

// While a block is indexed its keys are answered from the index: the same line as the walk
// over the block finds, the first of a key that repeats, none from the next block.
TEST(PresetBlock, AnIndexedBlockAnswersEveryKeyAsTheWalkDoes) {
  std::string block = "$\tname\r";
  // Keys of one and two characters (many share the index's slots), one repeated with a
  // different value, an empty key, a key that only begins another; then the next block.
  std::vector<std::string> keys;
  for (char c = 'A'; c <= 'z'; ++c) {
    keys.push_back(std::string(1, c));
    keys.push_back(std::string(1, c) + "0");
  }
  for (size_t i = 0; i < keys.size(); ++i) block += keys[i] + "\t" + std::to_string(i) + "\r";
  block += "B\tsecond\r\tempty key\rQ00\tlonger\r$\tnext\rZZ\tnext block\r";
  keys.insert(keys.end(), {"", "Q00", "Q000", "ZZ", "$", "zz", "A0 "});
  for (const std::string& key : keys) {
    SCOPED_TRACE("key '" + key + "'");
    char walked[32] = "-", indexed[32] = "-";
    const bool foundByWalk = getValueStr_fromBlockData(block.c_str(), key.c_str(), walked, sizeof walked);
    {
      const IndexedPresetBlock index(block.c_str());
      EXPECT_EQ(getValueStr_fromBlockData(block.c_str(), key.c_str(), indexed, sizeof indexed), foundByWalk);
    }
    EXPECT_STREQ(indexed, walked);
  }
  char value[32] = "";
  const IndexedPresetBlock index(block.c_str());
  ASSERT_TRUE(getValueStr_fromBlockData(block.c_str(), "B", value, sizeof value));
  EXPECT_STREQ(value, "2") << "the first line of a repeated key";
  EXPECT_FALSE(getValueStr_fromBlockData(block.c_str(), "ZZ", value, sizeof value)) << "a key of the next block";
}

TEST(PresetBlock, AbsentOrUnparsableValuesLeaveTheFieldForItsDefault) {
  const char block[] = "$\tp\rA\tabc\rB\t99999\rC\t\rE\t1.5 mm\rF\t\r$\tnext\rG\t5\r";
  int32_t a = 42;
  int16_t s = 42;
  unsigned char flag = 0;
  double d = 0;
  EXPECT_FALSE(getTagValue_fromBlockData(block, "A", kPresetInt, &a, sizeof a));
  EXPECT_FALSE(getTagValue_fromBlockData(block, "B", kPresetShort, &s, sizeof s));
  EXPECT_FALSE(getTagValue_fromBlockData(block, "C", kPresetInt, &a, sizeof a));
  EXPECT_FALSE(getTagValue_fromBlockData(block, "Z", kPresetInt, &a, sizeof a));
  EXPECT_FALSE(getTagValue_fromBlockData(block, "G", kPresetInt, &a, sizeof a));  // the next block's
  EXPECT_EQ(a, 42);
  EXPECT_EQ(s, 42);
  EXPECT_TRUE(getTagValue_fromBlockData(block, "E", kPresetDouble, &d, sizeof d));
  EXPECT_DOUBLE_EQ(d, 1.5);
  EXPECT_TRUE(getTagValue_fromBlockData(block, "F", kPresetFlag, &flag, 1));  // empty is true
  EXPECT_EQ(flag, 1);
  EXPECT_FALSE(getTagValue_fromBlockData(block, "E", kPresetDouble, &d, 4));  // field too small
}

TEST(PresetBlock, OverlongTextIsCutAtACharacterToItsField) {
  const std::string value = std::string(6, 'a') + "\xE3\x81\x82\xE3\x81\x84";
  const std::string block = "$\tp\rA\t" + value + "\r";
  char small[9];
  ASSERT_TRUE(getTagValue_fromBlockData(block.c_str(), "A", kPresetCString, small, sizeof small));
  EXPECT_STREQ(small, "aaaaaa");
  const std::string longValue(300, 'x');
  const std::string block2 = "$\tp\rA\t" + longValue + "\r";
  unsigned char p[256];
  ASSERT_TRUE(getTagValue_fromBlockData(block2.c_str(), "A", kPresetPString, p, sizeof p));
  EXPECT_EQ(p[0], 255);
  unsigned char p8[8];
  ASSERT_TRUE(getTagValue_fromBlockData(block2.c_str(), "A", kPresetPString, p8, sizeof p8));
  EXPECT_EQ(p8[0], 7);
}

TEST(PresetBlock, FullBlockRefusesFurtherLines) {
  Block b;
  std::string big(kPresetBlockDataSize - 20, 'x');
  ASSERT_TRUE(setTagValue_toBlockData(b.data(), "A", kPresetCString, big.c_str()));
  EXPECT_FALSE(setTagValue_toBlockData(b.data(), "B", kPresetCString, "0123456789012345678"));
  EXPECT_EQ(b.str().size(), big.size() + 3);
}

}  // namespace
}  // namespace quox
