// Assignment tag values: the record-layout grammar, the text-fit suffix, the value
// writers and the image markers of template texts.
#include "merge/engine/assign_tags.h"

#include <gtest/gtest.h>

namespace quox {
namespace {

struct TagCase {
  const char* value;
  bool selected;
  bool selectedOnly;
  int16_t role;
  int16_t field;
  bool dup;
  bool markedSelected;
};

TEST(AssignTagParsing, RolesFieldsAndSelection) {
  const TagCase cases[] = {
      {"<HD>3", false, true, kRoleHeading, 3, false, true},
      {"3", false, true, kRoleNone, -1, false, false},
      {"3", true, true, kRoleData, 3, false, true},
      {"3", false, false, kRoleData, 3, false, false},
      {"<N2>", false, true, kRolePageNumMirror, 0, false, true},
      {"<N1>", false, true, kRolePageNum, 0, false, true},
      {"<ST>12", false, true, kRoleHeadingData, 12, false, true},
      {"12*", true, true, kRoleData, 12, true, true},
      {"*12", true, true, kRoleData, 12, true, true},
      {"<SN>", false, true, kRoleNone, -1, false, false},
      {"<SN>", true, true, kRoleData, -1, false, true},
      {"<hd>3", true, true, kRoleData, 3, false, true},  // tokens are exact
      {"<XX>4 7", true, true, kRoleData, 7, false, true},  // a later digit run replaces
      {"<HD", false, true, kRoleData, -1, false, false},   // an unclosed token runs to the end
      {"99999", true, true, kRoleData, -1, false, true},   // past 32767: no field
      {"0", true, true, kRoleData, -1, false, true},
      {"32767", true, true, kRoleData, 32767, false, true},
      {"0000000000000000000000000000042", true, true, kRoleData, 42, false, true},
  };
  for (const TagCase& c : cases) {
    SCOPED_TRACE(c.value);
    LayoutSpec layoutSpec;
    layoutSpec.artState = c.selected ? kArtSelected | kArtLocked : kArtHidden;
    EXPECT_EQ(parseTag_Lay(c.value, layoutSpec, c.selectedOnly), 0);
    EXPECT_EQ(layoutSpec.role, c.role);
    EXPECT_EQ(layoutSpec.fieldNum, c.field);
    EXPECT_EQ(layoutSpec.dupTemplateForNullField != 0, c.dup);
    EXPECT_EQ((layoutSpec.artState & kArtSelected) != 0, c.markedSelected);
    EXPECT_EQ(layoutSpec.recNum, -1);
  }
}

TEST(AssignTagParsing, SelectionRuleClearsLockedAndHiddenBits) {
  LayoutSpec layoutSpec;
  layoutSpec.artState = kArtSelected | kArtLocked | kArtHidden;
  parseTag_Lay("5", layoutSpec, true);
  EXPECT_EQ(layoutSpec.artState, uint32_t(kArtSelected));
}

TEST(AssignTagParsing, EmptyValueLeavesTheRole) {
  LayoutSpec layoutSpec;
  layoutSpec.role = 4;
  layoutSpec.fieldNum = 9;
  parseTag_Lay("", layoutSpec, true);
  EXPECT_EQ(layoutSpec.role, 4);
  EXPECT_EQ(layoutSpec.fieldNum, -1);
}

struct SuffixCase {
  const char* value;
  int16_t textType;
  int16_t mode;
  int16_t min, max, start;
  double scale;
  bool smaller;
};

TEST(AssignTagParsing, TextFitSuffix) {
  const SuffixCase cases[] = {
      {"<HD>3*T(-50~0,0,100)H", 1, 1, -50, 0, 0, 1.0, false},
      {"<HD>3*T(-50~0,0,100)H", 0, -1, 0, 0, 0, 1.0, false},  // point text does not fit
      {"1T(-10~5)", 1, 0, -10, 5, 0, 1.0, false},
      {"1T(-20~10,5,80)h", 2, 1, -20, 10, 5, 0.8, true},
      {"1t(-30~0)h", 1, 1, -30, 0, 0, 1.0, true},
      {"1t(-30~9)", 1, 0, -30, 0, 0, 1.0, true},
      {"1H", 2, 1, 0, 0, 0, 1.0, false},
      {"1h", 1, 1, 0, 0, 0, 1.0, true},
      {"1X", 1, -1, 0, 0, 0, 1.0, false},
      {"1T(-5~3", 1, 0, -5, 3, 0, 1.0, false},  // no ")" closes it
      {"1T", 1, 0, 0, 0, 0, 1.0, false},
      {"1T(1~2~3)H", 1, 1, 2, 3, 0, 1.0, false},
      {"1T(a~b,c,d)H", 1, 1, 0, 0, 0, 1.0, false},       // missing numbers keep defaults
      {"1T(-99999~99999,1,50)H", 1, 1, -32768, 32767, 1, 0.5, false},
      {"1T(0~0,0,nan)H", 1, 1, 0, 0, 0, 1.0, false},
  };
  for (const SuffixCase& c : cases) {
    SCOPED_TRACE(std::string(c.value) + " text type " + std::to_string(c.textType));
    LayoutSpec layoutSpec;
    layoutSpec.textType = c.textType;
    parseTag_Lay(c.value, layoutSpec, false);
    EXPECT_EQ(layoutSpec.opt.adjustMode, c.mode);
    EXPECT_EQ(layoutSpec.opt.trackingMin, c.min);
    EXPECT_EQ(layoutSpec.opt.trackingMax, c.max);
    EXPECT_EQ(layoutSpec.opt.trackingStart, c.start);
    EXPECT_DOUBLE_EQ(layoutSpec.opt.hScalingStart, c.scale);
    if (c.mode >= 0) {
      EXPECT_EQ(layoutSpec.opt.hScalingSmaller_f != 0, c.smaller);
    }
  }
}

TEST(AssignTagWriting, ValuesReadBackAsWritten) {
  LayOpt opt;
  opt.trackingMin = -50;
  opt.trackingMax = 0;
  opt.trackingStart = 0;
  opt.hScalingStart = 1.0;
  const std::string suffix = makeTextAdjustSuffix(opt);
  EXPECT_EQ(suffix, "T(-50~0,0,100)H");
  opt.hScalingSmaller_f = 1;
  opt.hScalingStart = 0.855;
  EXPECT_EQ(makeTextAdjustSuffix(opt), "T(-50~0,0,86)h");

  EXPECT_EQ(makeAssignTagValue_Lay(kRoleHeading, 3, true, suffix), "<HD>3*T(-50~0,0,100)H");
  EXPECT_EQ(makeAssignTagValue_Lay(kRoleData, 12, false, ""), "12");
  EXPECT_EQ(makeAssignTagValue_Lay(kRoleHeadingData, 2, false, ""), "<ST>2");
  EXPECT_EQ(makeAssignTagValue_Lay(kRolePageNum, 0, false, ""), "<N1>");
  EXPECT_EQ(makeAssignTagValue_Lay(kRolePageNumMirror, 0, false, ""), "<N2>");
  EXPECT_EQ(makeAssignTagValue_Serial(kRoleData, "H"), "<SN>H");
  EXPECT_EQ(makeAssignTagValue_Serial(kRolePageNum, ""), "<N1>");
  EXPECT_EQ(makeAssignTagValue_P(4, 7, true, ""), "4-7*");

  LayoutSpec layoutSpec;
  layoutSpec.textType = 1;
  parseTag_Lay(makeAssignTagValue_Lay(kRoleHeading, 3, true, suffix), layoutSpec, true);
  EXPECT_EQ(layoutSpec.role, kRoleHeading);
  EXPECT_EQ(layoutSpec.fieldNum, 3);
  EXPECT_EQ(layoutSpec.opt.trackingMin, -50);
  EXPECT_EQ(layoutSpec.opt.adjustMode, 1);
}

TEST(AssignTagWriting, SuffixGoesOnlyOnAreaAndPathText) {
  LayOpt settings;
  settings.trackingMin = -10;
  struct Case {
    int16_t textType;
    const char* text;
    SuffixAppend result;
    const char* value;
  };
  for (const Case& c : {Case{1, "abc", SuffixAppend::Appended, "3T(-10~0,0,100)H"},
                        Case{2, "abc", SuffixAppend::Appended, "3T(-10~0,0,100)H"},
                        Case{0, "abc", SuffixAppend::NotFittingText, "3"},
                        Case{1, "=IMAGE", SuffixAppend::ImageMarkerText, "3"},
                        Case{0, "==image,50", SuffixAppend::ImageMarkerText, "3"}}) {
    SCOPED_TRACE(c.text);
    LayoutSpec text;
    text.textType = c.textType;
    text.objKind = kObjText;
    parseImageMarker(c.text, text, false);
    std::string value = "3";
    EXPECT_EQ(appendTextAdjustSuffix(value, text, settings), c.result);
    EXPECT_EQ(value, c.value);
  }
  EXPECT_NE(std::string(kAdjustTextTypeAlert).find("［組版QUOX6］"), std::string::npos);
}

TEST(AssignTagKeys, RoleRemindersForGroupedObjects) {
  EXPECT_STREQ(assignedRoleAlertMessage(kRoleHeading), "見出しフィールド指定をしたオブジェクトはグループ化しないでください。");
  EXPECT_STREQ(assignedRoleAlertMessage(kRoleHeadingData), assignedRoleAlertMessage(kRoleHeading));
  EXPECT_STREQ(assignedRoleAlertMessage(kRolePageNum), "ノンブルを割り当てたオブジェクトはグループ化しないでください。");
  EXPECT_STREQ(assignedRoleAlertMessage(kRolePageNumMirror), assignedRoleAlertMessage(kRolePageNum));
  EXPECT_EQ(assignedRoleAlertMessage(kRoleData), nullptr);
  EXPECT_EQ(assignedRoleAlertMessage(kRoleNone), nullptr);
}

TEST(AssignTagKeys, PrefixMarksEveryAssignmentKey) {
  for (const char* key : {kAssignTagKey_L, kAssignTagKey_S, kAssignTagKey_Delta, kAssignTagKey_P})
    EXPECT_TRUE(isAssignTagKey(key)) << key;
  EXPECT_FALSE(isAssignTagKey("ZLM_kvrpd_Barcode"));
  EXPECT_FALSE(isAssignTagKey("ZLM_kvrpd_Outline_L"));
}

struct MarkerCase {
  const char* text;
  bool engine;
  int16_t kind;
  double h, v;
};

TEST(ImageMarkers, KindAndScalesOfTemplateTexts) {
  const MarkerCase cases[] = {
      {"Photo_=image,50", true, kObjLinkedMarker, 0.5, 0.5},
      {"==IMAGE,0,80", true, kObjEmbeddedMarker, 1.0, 0.8},
      {"=\xE5\x9B\xB3", false, kObjLinkedMarker, 1.0, 1.0},
      {"==\xE5\x9B\xB3,200,50", false, kObjEmbeddedMarker, 2.0, 0.5},
      {"=IMAGE\r", false, kObjLinkedMarker, 1.0, 1.0},
      {"=IMAGE\r\n", false, kObjLinkedMarker, 1.0, 1.0},
      {"Photo_=image", false, kObjText, 1.0, 1.0},  // the part before "_" counts for the panel
      {"=IMAGES", false, kObjText, 1.0, 1.0},
      {"=IMAGE,abc", false, kObjLinkedMarker, 1.0, 1.0},
      {"=IMAGE,inf,nan", false, kObjLinkedMarker, 1.0, 1.0},
      {"0123456789012345678901234567_=IMAGE", true, kObjText, 1.0, 1.0},  // past 31 bytes
  };
  for (const MarkerCase& c : cases) {
    SCOPED_TRACE(c.text);
    LayoutSpec layoutSpec;
    layoutSpec.objKind = kObjText;
    parseImageMarker(c.text, layoutSpec, c.engine);
    EXPECT_EQ(layoutSpec.objKind, c.kind);
    EXPECT_DOUBLE_EQ(layoutSpec.imageScaleH, c.h);
    EXPECT_DOUBLE_EQ(layoutSpec.imageScaleV, c.v);
  }
}

}  // namespace
}  // namespace quox
