// GS1 DataBar art tags and preset blocks: round trips, legacy keys and the missing-key rules.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/art_tags.h"
#include "foundation/preset_block.h"
#include "host/sdk/AITag.h"
#include "tests/host/doc_fixture.h"
#include "tests/symbologies/databar/databar_fixture.h"

namespace quox {
namespace {

// Every stored field, printed, so that a difference names its field.
std::string stored(const _Params_RSS_& r) {
  std::ostringstream os;
  os << "text_f " << int(r.text_f) << " heightKind " << r.heightKind << " height " << r.height << " scale "
     << r.scale << " adjust " << r.widthAdjust << " X " << r.thinBarWidth << " H " << r.dataBarHeight << " trunc "
     << r.dataBarHeight_Trunc << " stack " << r.dataBarHeight_Stack << " sep " << r.separatorBarHeight << " sep2D "
     << r._2D_separatorBarHeight << " margins " << r.leftMargin << ',' << r.rightMargin << ',' << r.topMargin << ','
     << r.bottomMargin << " opaque " << int(r.frameOpaque_f) << ' ' << r.frameOpacity << " font "
     << r.font.fontIndex << ' ' << test::pstr(r.font.fontFace) << ' ' << r.font.fontFormat << ' ' << r.font.fontSize
     << " font2 " << r.font2.fontIndex << ' ' << test::pstr(r.font2.fontFace) << ' ' << r.font2.fontFormat << ' '
     << r.font2.fontSize << " align " << r.textAlign << ' ' << r.textAlign2 << " tracking " << r.tracking << ' '
     << r.tracking2 << " hscale " << r.tHScale << ' ' << r.tHScale2 << " data " << test::pstr(r.data) << " 2D "
     << test::pstr(r._2D_data) << " version " << r.version << " perRow " << r.symbPerRow << " outline "
     << int(r.outlineText_f) << " 2Dtext " << int(r._2D_text_f) << " except " << r.exceptChars << '|'
     << r.exceptCharsExp << " cd " << int(r.checkDigitInData_f) << " h2D " << r._2D_dataBarHeight << " offsets "
     << r.hrzOffset << ',' << r.vrtOffset << ',' << r.hrzOffset2 << ',' << r.vrtOffset2 << " concat "
     << int(r.concatText_f) << " reverse " << int(r.symbolReverse_f) << " op " << int(r.barOverprint_f)
     << int(r.textOverprint_f) << " A0 " << int(r.head.sameColor_f);
  return os.str();
}

// A record of a kind with every stored field away from its factory value.
_Params_RSS_ customRecord(RSSKind kind) {
  _Params_RSS_ r = test::factoryRecord(kind, kind == RSSKind::Limited ? 4 : 7);
  const bool t1 = kind == RSSKind::Type1, lim = kind == RSSKind::Limited, exp = kind == RSSKind::Expanded;
  r.text_f = 0, r.heightKind = 1, r.height = 12.5, r.scale = 1.25, r.widthAdjust = -15, r.thinBarWidth = 0.3;
  r.dataBarHeight = 9.5;
  if (t1) r.dataBarHeight_Trunc = 4.25, r.dataBarHeight_Stack = 1.5;
  if (lim) r._2D_separatorBarHeight = 0.5;
  else r.separatorBarHeight = 0.5;
  r.leftMargin = 1, r.rightMargin = 2, r.topMargin = 3, r.bottomMargin = 4;
  r.frameOpaque_f = 1, r.frameOpacity = 50;
  r.font.fontIndex = 3, r.font2.fontIndex = 5, r.font.fontFormat = 0, r.font2.fontFormat = 1;
  test::setPStr(r.font2.fontFace, "IPAGothic");
  r.font.fontSize = 7.5, r.font2.fontSize = 6.25;
  r.textAlign = 9, r.textAlign2 = 2, r.tracking = 50, r.tracking2 = -20, r.tHScale = 90, r.tHScale2 = 80;
  test::setPStr(r.data, exp ? "(01)04901234567894(10)AB" : "(01)04901234567894");
  test::setPStr(r._2D_data, "(10)XYZ");
  if (exp) r.symbPerRow = 6, r.checkDigitInData_f = 0;
  r.outlineText_f = 1, r._2D_text_f = 0;
  std::strcpy(exp ? r.exceptCharsExp : r.exceptChars, "-");
  r._2D_dataBarHeight = 0.75;
  r.hrzOffset = 1.5, r.vrtOffset = -2.5, r.hrzOffset2 = 3.5, r.vrtOffset2 = -4.5;
  r.concatText_f = 1, r.symbolReverse_f = 1, r.barOverprint_f = 1, r.textOverprint_f = 1;
  return r;
}

using SetTags = ASErr (*)(AIArtHandle, const _Params_RSS_*);
using GetTags = ASErr (*)(AIArtHandle, _Params_RSS_*, bool);
struct TagFns {
  RSSKind kind;
  SetTags set;
  GetTags get;
  void (*setBlock)(char*, const _Params_RSS_*);
  void (*getBlock)(const char*, _Params_RSS_*, ai_int16);
  const char* kindTag;
};
const TagFns kKinds[] = {
    {RSSKind::Type1, setTagParams_RSS14, getTagParams_RSS14, setPresetBlockData_RSS14, getPresetBlockData_RSS14,
     "ZLM_kvrpd_RSS14_2__"},
    {RSSKind::Limited, setTagParams_RSSLim, getTagParams_RSSLim, setPresetBlockData_RSSLim,
     getPresetBlockData_RSSLim, "ZLM_kvrpd_RSSLim_2__"},
    {RSSKind::Expanded, setTagParams_RSSExp, getTagParams_RSSExp, setPresetBlockData_RSSExp,
     getPresetBlockData_RSSExp, "ZLM_kvrpd_RSSExp_2__"},
};

class DataBarTags : public test::DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    globals = std::make_unique<test::DataBarGlobals>();
  }
  void TearDown() override {
    globals.reset();
    DocTest::TearDown();
  }
  std::string tagText(AIArtHandle art, const char* name) {
    char v[300] = {};
    getTagChar(art, name, v, sizeof v);
    return v;
  }
  std::unique_ptr<test::DataBarGlobals> globals;
};

TEST_F(DataBarTags, RoundTripGivesAnEqualRecord) {
  for (const TagFns& k : kKinds) {
    SCOPED_TRACE(k.kindTag);
    const _Params_RSS_ written = customRecord(k.kind);
    AIArtHandle art = group();
    ASSERT_EQ(k.set(art, &written), kNoErr);
    EXPECT_EQ(tagText(art, k.kindTag), "QUOX4");
    _Params_RSS_ read = test::factoryRecord(k.kind, 0);
    ASSERT_EQ(k.get(art, &read, false), kNoErr);
    EXPECT_EQ(stored(read), stored(written));
  }
}

TEST_F(DataBarTags, OldTextPositionAndMissingOffsetsFollowTheirRules) {
  const _Params_RSS_ written = customRecord(RSSKind::Type1);
  AIArtHandle art = group();
  ASSERT_EQ(setTagParams_RSS14(art, &written), kNoErr);
  EXPECT_EQ(tagText(art, "T"), "1");  // position 9 written as the old right-side value
  setTagChar(art, "T", "7");          // beyond the old five: counts as 0, position 4
  for (const char* key : {"t", "i", "j", "f"}) sAITag->DeleteTag(art, key);
  _Params_RSS_ read = test::factoryRecord(RSSKind::Type1, 0);
  ASSERT_EQ(getTagParams_RSS14(art, &read, false), kNoErr);
  EXPECT_EQ(read.textAlign, 4);
  EXPECT_EQ(read.hrzOffset2, 0);
  EXPECT_DOUBLE_EQ(read.vrtOffset2, -(7.5 * 1.2));
  EXPECT_EQ(read.hrzOffset, 1.5);
}

TEST_F(DataBarTags, MissingDataTagGivesDataMissingAndMissingRequiredKeyStops) {
  const _Params_RSS_ written = customRecord(RSSKind::Expanded);
  AIArtHandle art = group();
  ASSERT_EQ(setTagParams_RSSExp(art, &written), kNoErr);
  sAITag->DeleteTag(art, "Y");
  _Params_RSS_ read = test::factoryRecord(RSSKind::Expanded, 0);
  EXPECT_EQ(getTagParams_RSSExp(art, &read, true), kDataTagMissingErr);
  EXPECT_EQ(test::pstr(read.data), "(01)04901234567894(10)AB");

  AIArtHandle other = group();
  ASSERT_EQ(setTagParams_RSSExp(other, &written), kNoErr);
  sAITag->DeleteTag(other, "G");
  EXPECT_NE(getTagParams_RSSExp(other, &read, false), kNoErr);
  EXPECT_EQ(getTagParams_RSSExp(other, &read, true), kNoErr);  // data keys only
}

TEST_F(DataBarTags, SegmentsPerRowOfZeroIsRefused) {
  _Params_RSS_ written = customRecord(RSSKind::Expanded);
  AIArtHandle art = group();
  ASSERT_EQ(setTagParams_RSSExp(art, &written), kNoErr);
  setTagChar(art, "b", "0");
  _Params_RSS_ read = test::factoryRecord(RSSKind::Expanded, 1, 4);
  EXPECT_EQ(getTagParams_RSSExp(art, &read, false), kBadParameterErr);
  EXPECT_EQ(read.symbPerRow, 4);

  char block[kPresetBlockDataSize] = {};
  written.symbPerRow = 0;
  setPresetBlockData_RSSExp(block, &written);
  getPresetBlockData_RSSExp(block, &read, 0);
  EXPECT_EQ(read.symbPerRow, 4);  // kept
}

// Older barcodes name their keys after the kind tag and need the flag E.
TEST_F(DataBarTags, LegacyKeysAreReadFromTheOlderKindTag) {
  AIArtHandle art = group();
  setTagChar(art, "ZLM_kvrpd_RSS14__", "QUOX3");
  setTagChar(art, "ZLM_kvrpd_RSS14_X", "(01)04901234567894");
  setTagChar(art, "ZLM_kvrpd_RSS14_Y", "(10)AB");
  setTagChar(art, "ZLM_kvrpd_RSS14_a", "6");
  _Params_RSS_ read = test::factoryRecord(RSSKind::Type1, 0);
  EXPECT_NE(getTagParams_RSS14(art, &read, true), kNoErr);  // no E
  setTagChar(art, "ZLM_kvrpd_RSS14_E", "1");
  ASSERT_EQ(getTagParams_RSS14(art, &read, true), kNoErr);
  EXPECT_EQ(test::pstr(read._2D_data), "(10)AB");
  EXPECT_EQ(read.version, 6);
}

TEST_F(DataBarTags, PresetBlockRoundTripAndDefaultSettingReset) {
  for (const TagFns& k : kKinds) {
    SCOPED_TRACE(k.kindTag);
    const _Params_RSS_ written = customRecord(k.kind);
    std::vector<char> block(kPresetBlockDataSize, 0);
    k.setBlock(block.data(), &written);
    _Params_RSS_ read = test::factoryRecord(k.kind, 0);
    k.getBlock(block.data(), &read, 0);
    EXPECT_EQ(stored(read), stored(written));

    _Params_RSS_ reset = test::factoryRecord(k.kind, 0);
    k.getBlock(block.data(), &reset, -2);
    const _Params_RSS_ factory = test::factoryRecord(k.kind, 0);
    EXPECT_EQ(test::pstr(reset.data), test::pstr(factory.data));
    EXPECT_EQ(test::pstr(reset._2D_data), test::pstr(factory._2D_data));
    EXPECT_EQ(reset.exceptChars[0] + reset.exceptCharsExp[0], 0);
    EXPECT_EQ(reset.font.fontSize, 5.6);
    EXPECT_EQ(reset.frameOpacity, 0);
    EXPECT_EQ(reset.textAlign, 4);
    EXPECT_EQ(reset.textAlign2, 4);
    EXPECT_EQ(reset.thinBarWidth, 0.3);  // the rest as the block holds it
  }
}

// A preset's exclusion list longer than its field (a file written elsewhere) is cut at a whole
// character: the field never ends in half a character.
TEST_F(DataBarTags, PresetExclusionListLongerThanItsFieldIsCutAtAWholeCharacter) {
  std::string longList;
  for (int i = 0; i < 20; ++i) longList += "\xC3\xA9";  // 20 two-byte characters, 40 bytes
  for (const TagFns& k : kKinds) {
    SCOPED_TRACE(k.kindTag);
    const _Params_RSS_ written = customRecord(k.kind);
    std::vector<char> block(kPresetBlockDataSize, 0);
    k.setBlock(block.data(), &written);
    std::string text(block.data());
    const size_t at = text.find("\rd\t-\r");
    ASSERT_NE(at, std::string::npos);
    text.replace(at + 3, 1, longList);
    _Params_RSS_ read = test::factoryRecord(k.kind, 0);
    k.getBlock(text.c_str(), &read, 0);
    const char* list = k.kind == RSSKind::Expanded ? read.exceptCharsExp : read.exceptChars;
    std::string expected;
    for (int i = 0; i < 15; ++i) expected += "\xC3\xA9";  // what 31 bytes hold whole
    EXPECT_EQ(std::string(list), expected);
  }
}

TEST_F(DataBarTags, PresetBlockWithoutSecondPositionCentresBothTexts) {
  const _Params_RSS_ written = customRecord(RSSKind::Limited);
  std::vector<char> block(kPresetBlockDataSize, 0);
  setPresetBlockData_RSSLim(block.data(), &written);
  std::string text(block.data());
  const size_t at = text.find("\ru\t");
  ASSERT_NE(at, std::string::npos);
  text.erase(at + 1, text.find('\r', at + 1) - at);
  for (const char* key : {"\ri\t"}) {
    const size_t p = text.find(key);
    text.erase(p + 1, text.find('\r', p + 1) - p);
  }
  _Params_RSS_ read = test::factoryRecord(RSSKind::Limited, 0);
  getPresetBlockData_RSSLim(text.c_str(), &read, 0);
  EXPECT_EQ(read.textAlign, 4);
  EXPECT_EQ(read.textAlign2, 4);
  EXPECT_EQ(read.hrzOffset2, read.hrzOffset);  // presets take the linear text's offset
}

}  // namespace
}  // namespace quox
