// Tags and preset blocks of every linear kind but Code 128, in one table: a record
// with settings away from the factory's is drawn, its tags read into a factory
// record give the same stored fields (compared as preset blocks), so does its
// block; data-only reads leave the rest; older tag forms of Code 11 and Japan Post.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "foundation/art_tags.h"
#include "foundation/preset_block.h"
#include "foundation/symbology_table.h"
#include "host/sdk/AITag.h"
#include "symbologies/linear/codabar_module.h"
#include "symbologies/linear/code11_module.h"
#include "symbologies/linear/code39_module.h"
#include "symbologies/linear/code93_module.h"
#include "symbologies/linear/itf_module.h"
#include "symbologies/linear/postal_module.h"
#include "symbologies/linear/tof_module.h"
#include "tests/symbologies/linear/linear_fixture.h"
#include "tests/support/global_art.h"

namespace quox {
namespace {

using Block = std::vector<char>;

// The settings every record holds, moved off their factory values.
template <class R>
void tweakCommon(R& r) {
  // Each value has to differ from the factory one, because a setting left at its factory value
  // would compare equal even if it were never stored. The scale is also looked up by its text: the
  // round trip searches the block for "\t1.25" and expects 1.25 back from a partial read.
  r.scale = 1.25;
  r.frameOpaque_f = 1;
  r.frameOpacity = 0.5;
  r.symbolReverse_f = 1;
  r.barOverprint_f = 1;
  r.textOverprint_f = 1;
  r.outlineText_f = 1;
  r.tracking = 12;
  r.tHScale = 90;
  r.font.fontSize = 7.5;
  r.leftMargin = 3.25;
  r.widthAdjust = -12;
  // Flipped rather than set, so it leaves the factory value whichever way a kind's factory sets
  // it.
  r.text_f = !r.text_f;
  r.head.sameColor_f = 1;
}

struct RoundTripCase {
  // Also the suffix of the generated test name, so it must be unique in the table and hold only
  // characters GoogleTest accepts there, such as letters and digits.
  const char* name;
  // Runs the checks on the kind's record type.
  std::function<void(test::LinearDocTest&)> run;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the name instead of the
// raw bytes of the struct.
void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

// The buffer starts zeroed, so bytes the kind's writer leaves untouched stay 0. The callers
// compare blocks as C strings, that is, up to the first 0.
Block blockOf(const SymbologyOps& ops, const void* r) {
  Block b(kPresetBlockDataSize, 0);
  ops.setPresetBlockData(b.data(), r);
  return b;
}

// Key of the tag that holds the data text, which differs between kinds; the round trip deletes it
// to provoke kDataTagMissingErr. Kinds 10 and 13 to 17 take the default, so a new kind with
// another key needs its own case here.
const char* kindDataKey(int panelKind) {
  switch (panelKind) {
    case 6: case 12: return "b";
    case 7: case 11: return "a";
    case 18: case 19: return "L";
    default: return "X";
  }
}

// Builds a case whose lambda captures the arguments by value, so it can run long after the table
// is built. The operations come from the symbology table by panel kind while R fixes the record
// type, so the two must belong together: the table passes records as untyped pointers and the
// compiler cannot catch a mismatch.
template <class R>
RoundTripCase roundTrip(const char* name, int panelKind, void (*factory)(R*), std::function<void(R&)> tweak) {
  return {name, [=](test::LinearDocTest&) {
            const SymbologyOps& ops = symbologyByPanelKind(panelKind)->ops;
            ASSERT_NE(ops.setTagParams, nullptr);
            static R r;  // published as the kind's record while the tags are written
            // The order matters: factory values first, then the common settings, then the kind's
            // own, which may override both.
            factory(&r);
            tweakCommon(r);
            tweak(r);
            g->paramsSlots[panelKind] = &r;
            ASSERT_TRUE(test::onPage(ops.makeupCode(&r).code)) << "the tweaked data stays valid";
            ASSERT_EQ(ops.generateBarcode(&r, nullptr, quox::test::shownCode(), quox::test::globalArtArea()), kNoErr);
            AIArtHandle art = g->liveBCArt;
            ASSERT_NE(art, nullptr);
            // Taken after makeup and generation, so the expected block describes the record as it
            // stands once the art is drawn.
            const Block written = blockOf(ops, &r);
            // Guards the comparisons below, which two empty blocks would also pass.
            ASSERT_NE(std::string(written.data()).find("\t1.25"), std::string::npos) << "the scale is stored";

            // Starts from factory values, so a tweaked setting that is in the block but not
            // restored from the tags shows up as a difference.
            R back;
            factory(&back);
            ASSERT_EQ(ops.getTagParams(art, &back, false), kNoErr);
            EXPECT_STREQ(blockOf(ops, &back).data(), written.data()) << "tags";

            R fromBlock;
            factory(&fromBlock);
            ops.getPresetBlockData(written.data(), &fromBlock, 0);
            EXPECT_STREQ(blockOf(ops, &fromBlock).data(), written.data()) << "preset block";

            R dataOnly;
            factory(&dataOnly);
            // The art carries scale 1.25, so the 1.0 expected below shows that a data-only read
            // leaves the factory scale alone.
            ASSERT_EQ(ops.getTagParams(art, &dataOnly, true), kNoErr);
            EXPECT_EQ(pStrView(dataOnly.data), pStrView(r.data));
            EXPECT_DOUBLE_EQ(dataOnly.scale, 1.0) << "data only";

            // Without its data tag the rest is still read, and the read says so.
            ASSERT_EQ(sAITag->DeleteTag(art, kindDataKey(panelKind)), kNoErr);
            R partial;
            factory(&partial);
            EXPECT_EQ(ops.getTagParams(art, &partial, false), kDataTagMissingErr);
            EXPECT_DOUBLE_EQ(partial.scale, 1.25);
          }};
}

// Binds the kind at compile time, giving the plain one-argument function pointer that roundTrip
// takes; a lambda capturing the kind would not convert to one.
template <TOFKind K>
void tofFactory(_Params_TOF_* r) { setFactoryParms_TOF(K, r); }

void tweakTOF(_Params_TOF_& r) {
  r.CDOption = 2;
  r.CDMethod = 3;
  r.thickThinRatio = 2.75;
  r.charGap = 0.3;
  r.bearerBarStyle = 1;
  r.bearerBarWidth = 0.5;
  r.textAlign = 3;
  setPStr(r.data, "2468");
}

// The record type is written out in each row because it cannot be deduced from a lambda passed as
// a std::function.
const RoundTripCase kRoundTripCases[] = {
    roundTrip<_Params_NW7_>("Codabar", 6, setFactoryParms_NW7, [](_Params_NW7_& r) {
      r.startChar = 3;
      r.endChar = 4;
      r.CDOption = 2;
      r.CDMethod = 6;
      r.showStartStop_f = 0;
      std::strcpy(r.exceptChars, "-");
      setPStr(r.data, "12-34");
    }),
    roundTrip<_Params_CODE39_>("Code39", 7, setFactoryParms_CODE39, [](_Params_CODE39_& r) {
      r.extendedCode_f = 1;
      r.CDOption = 2;
      r.thickThinRatio = 2.8;
      r.bearerBarStyle = 0;
      r.bearerBarWidth = 0.75;
      setPStr(r.data, "abc-12");
    }),
    roundTrip<_Params_CODE93_>("Code93", 11, setFactoryParms_CODE93, [](_Params_CODE93_& r) {
      r.minModWidth = 0.3;
      r.textAlign = 1;
      setPStr(r.data, "Hello 93");
    }),
    roundTrip<_Params_CODE11_>("Code11", 10, setFactoryParms_CODE11, [](_Params_CODE11_& r) {
      r.CDMethod = 0;
      r.thickThinRatio1 = 3.25;
      r.thickThinRatio2 = 2.5;
      r.charGap = 0.3;
      r.roundCap_f = 1;
      r.bearerBarStyle = 1;
      r.bearerBarWidth = 0.5;
      r.textAlign = 3;
      setPStr(r.data, "123-45");
    }),
    roundTrip<_Params_ITF_>("ITF", 12, setFactoryParms_ITF, [](_Params_ITF_& r) {
      r.gs1_f = 0;
      r.OCRSpan = 4;
      r.startCodePos2 = 20;
      setPStr(r.data, "123456789012345");
    }),
    roundTrip<_Params_TOF_>("Interleaved2of5", 13, tofFactory<TOFKind::Interleaved>, tweakTOF),
    roundTrip<_Params_TOF_>("Industrial2of5", 14, tofFactory<TOFKind::Industrial>, tweakTOF),
    roundTrip<_Params_TOF_>("Matrix2of5", 15, tofFactory<TOFKind::Matrix>, tweakTOF),
    roundTrip<_Params_TOF_>("NEC2of5", 16, tofFactory<TOFKind::NEC>, tweakTOF),
    roundTrip<_Params_TOF_>("MSIPlessey", 17, tofFactory<TOFKind::MSI>, [](_Params_TOF_& r) {
      tweakTOF(r);
      // Runs after tweakTOF, so 1 replaces the method 3 set there.
      r.CDMethod = 1;
    }),
    roundTrip<_Params_POST_>("JapanPost", 18, setFactoryParms_POST, [](_Params_POST_& r) {
      r.barPitch = 1.25;
      r.timingBarHeight = 1.1;
      r.textAlign = 2;
      r.textHrzPos = 12.5;
      r.textVrtPos = -30;
      setPStr(r.data, "1540023-1-3-2-A-507");
    }),
    roundTrip<_Params_PostNet_>("PostNet", 19, setFactoryParms_PostNet, [](_Params_PostNet_& r) {
      r.SBWidthRatio = 1.5;
      r.halfBarHeight = 1.3;
      r.textAlign = 1;
      r.textHrzPos = 20;
      setPStr(r.data, "55555-1237");
    }),
};

class LinearRoundTrip : public test::LinearDocTest, public ::testing::WithParamInterface<RoundTripCase> {
 public:
  // Makes the fixture a concrete class; the class TEST_P generates overrides this with the real
  // body.
  void TestBody() override {}
};

// A failed ASSERT inside the case only returns from its lambda, so statements added after this
// call would still run.
TEST_P(LinearRoundTrip, TagsAndBlocksGiveTheRecordBack) { GetParam().run(*this); }

INSTANTIATE_TEST_SUITE_P(Kinds, LinearRoundTrip, ::testing::ValuesIn(kRoundTripCases),
                         [](const ::testing::TestParamInfo<RoundTripCase>& i) { return std::string(i.param.name); });

// Renames the tags of one-letter keys into the older form: the kind tag with its
// last "_" turned into the letter; the kind tag's value no longer "QUOX4".
void toOlderForm(AIArtHandle art, const SymbologyKind& kind, const char* keys) {
  // Spaces in the key list only separate the letters. A key whose tag cannot be read is skipped,
  // so the list may name more keys than the art carries.
  for (const char* p = keys; *p; ++p) {
    if (*p == ' ') continue;
    const char key[2] = {*p, 0};
    char text[256] = {};
    if (getTagChar(art, key, text, sizeof text) != kNoErr) continue;
    std::string older = kind.kindTag;
    older.back() = *p;
    sAITag->DeleteTag(art, key);
    setTagChar(art, older.c_str(), text);
  }
  setTagChar(art, kind.kindTag, "QUOX3");
}
// Same mapping as in toOlderForm, for changing a single tag: the last character of the kind tag
// gives way to the letter.
std::string olderKey(const SymbologyKind& kind, char letter) {
  std::string k = kind.kindTag;
  k.back() = letter;
  return k;
}

class LinearOlderTags : public test::LinearDocTest {};

TEST_F(LinearOlderTags, Code11KeepsItsCheckChoiceUnderEAndFlagsAndFixedValues) {
  static _Params_CODE11_ r;
  setFactoryParms_CODE11(&r);
  // Differs from the 0.254 expected below, so the check cannot pass by picking up the drawn gap.
  r.charGap = 0.4;
  publish(10, &r);
  char cd[kCDTextSize];
  ASSERT_TRUE(test::onPage(makeupCode_CODE11(&r, cd)));
  ASSERT_EQ(generateBarcode_CODE11(&r, nullptr, quox::test::shownCode(), quox::test::globalArtArea()), kNoErr);
  AIArtHandle art = g->liveBCArt;
  const SymbologyKind& kind = *symbologyByPanelKind(10);
  toOlderForm(art, kind, "A B C D E F G I J K L M N O P Q R S T U V W X Y Z a b c d");
  // These values must be written after the renaming, since toOlderForm writes the same older keys
  // and would replace them.
  setTagChar(art, olderKey(kind, 'E').c_str(), "1");  // check digits on
  setTagChar(art, olderKey(kind, 'N').c_str(), "1");  // a box
  setTagChar(art, olderKey(kind, 'S').c_str(), "8");  // 16.16 fixed forms
  setTagChar(art, olderKey(kind, 'W').c_str(), "95.5");
  _Params_CODE11_ back;
  setFactoryParms_CODE11(&back);
  // Cleared so that the 2 and 1 expected below have to come from the E tag and not from the
  // factory record.
  back.CDOption = 0;
  back.CDMethod = 0;
  ASSERT_EQ(getTagParams_CODE11(art, &back, false), kNoErr);
  EXPECT_EQ(back.CDOption, 2);
  EXPECT_EQ(back.CDMethod, 1);
  EXPECT_DOUBLE_EQ(back.charGap, 0.254) << "older art has no gap of its own";
  EXPECT_EQ(back.bearerBarStyle, 0);
  EXPECT_DOUBLE_EQ(back.font.fontSize, 8);
  EXPECT_DOUBLE_EQ(back.tHScale, 95.5);
  EXPECT_EQ(pStrView(back.data), "12345678");
  // The record still holds option 2 from the read before, so getting 0 shows that a data-only read
  // takes the check choice as well.
  setTagChar(art, olderKey(kind, 'E').c_str(), "0");
  ASSERT_EQ(getTagParams_CODE11(art, &back, true), kNoErr);
  EXPECT_EQ(back.CDOption, 0);
}

TEST_F(LinearOlderTags, JapanPostReadsOlderNamesAndWithoutFontTheFactoryText) {
  static _Params_POST_ r;
  setFactoryParms_POST(&r);
  r.textHrzPos = 40;
  r.textAlign = 2;
  r.barPitch = 1.3;
  publish(18, &r);
  char cd[kCDTextSize];
  ASSERT_TRUE(test::onPage(makeupCode_POST(&r, cd)));
  ASSERT_EQ(generateBarcode_POST(&r, nullptr, quox::test::shownCode(), quox::test::globalArtArea()), kNoErr);
  AIArtHandle art = g->liveBCArt;
  const SymbologyKind& kind = *symbologyByPanelKind(18);
  toOlderForm(art, kind, "A B C D E F G H I J K L M N O P Q R S T U V");
  _Params_POST_ back;
  setFactoryParms_POST(&back);
  ASSERT_EQ(getTagParams_POST(art, &back, false), kNoErr);
  EXPECT_DOUBLE_EQ(back.barPitch, 1.3);
  EXPECT_EQ(back.textAlign, 2);
  EXPECT_DOUBLE_EQ(back.textHrzPos, 40);
  // Art without the font's key: the text settings are the factory ones.
  sAITag->DeleteTag(art, olderKey(kind, 'O').c_str());
  // Reads into the same record, which still holds alignment 2 and position 40, so the zeros below
  // show that the text settings are reset and not merely left alone. The pitch stays 1.3 because
  // it does not depend on the font's key.
  ASSERT_EQ(getTagParams_POST(art, &back, false), kNoErr);
  EXPECT_EQ(back.textAlign, 0);
  EXPECT_DOUBLE_EQ(back.textHrzPos, 0);
  EXPECT_DOUBLE_EQ(back.barPitch, 1.3);
}

}  // namespace
}  // namespace quox
