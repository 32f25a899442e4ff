// Factory defaults of the arrangement record and the data-merge state reset.
#include "merge/engine/engine_records.h"

#include <gtest/gtest.h>

#include "tests/merge/engine/merge_test_util.h"


#include <cstring>

namespace quox {
namespace {

TEST(EngineRecords, FactoryDefaultsOfTheRecordLayout) {
  _Params_Lay_ r;
  r.hrzSpan = 99;
  r.hrzCount = 7;
  r.remainAssign_f = 0;
  r.skewers_f = 1;
  r.modeSW = 3;
  r.totalCount = 12;
  setFactoryDefaults_Lay(r);
  EXPECT_STREQ(r.presetFileName, "QUOX5_PST_RecordMtrx.txt");
  for (double v : {r.hrzUSize, r.vrtUSize, r.hrzSpan, r.vrtSpan, r.hrzGap, r.vrtGap, r.hrzSpan2, r.vrtSpan2,
                   r.hrzGap2, r.vrtGap2})
    EXPECT_EQ(v, 0.0);
  for (int16_t count : {r.hrzCount, r.vrtCount, r.hrzCount2, r.vrtCount2, r.maxPageCount}) EXPECT_EQ(count, 1);
  EXPECT_EQ(r.packStyle, 0);
  EXPECT_EQ(r.packStyle2, 0);
  for (uint8_t flag : {r.drawOutline_f, r.fixedSpan_f, r.fixedSpan_f2, r.multiLayout_f, r.skewers_f,
                       r.resetStartRecNum_f})
    EXPECT_EQ(flag, 0);
  EXPECT_EQ(r.remainAssign_f, 1);
  EXPECT_EQ(r.modeSW, -1);
  EXPECT_EQ(r.totalCount, 0);
}

TEST(EngineRecords, MergeStateResetKeepsTheFileSettings) {
  QuoxGlobals g = test::mergeTestGlobals();
  g.startRecNum = 40;
  g.dataEnd_f = 1;
  g.dataFilePos = 77;
  g.stopRecNum_f = 1;
  g.stopRecNum = 9;
  setDataFilePath(g, "/d.txt");
  g.separatorKind = kSeparatorComma;
  g.dupTemplateForNullField_f = 1;
  g.dataFileEncoding = 256;
  int dummy = 0;
  g.mergeBCParams = &dummy;
  resetMergeState_Lay(g);
  EXPECT_EQ(g.startRecNum, 1);
  EXPECT_EQ(g.dataEnd_f, 0);
  EXPECT_EQ(g.dataFilePos, 0);
  EXPECT_EQ(g.stopRecNum_f, 0);
  EXPECT_EQ(g.stopRecNum, 1);
  EXPECT_STREQ(g.dataFilePath, "");
  EXPECT_EQ(g.separatorKind, kSeparatorAuto);
  EXPECT_EQ(g.dupTemplateForNullField_f, 0);
  EXPECT_EQ(g.mergeBCParams, nullptr);
  EXPECT_EQ(g.dataFileEncoding, 256);
}

TEST(EngineRecords, LayOptIsTheTextFitTailOfTheSpec) {
  LayoutSpec layoutSpec;
  EXPECT_EQ(layoutSpec.recNum, -1);
  EXPECT_EQ(layoutSpec.fieldNum, -1);
  EXPECT_EQ(layoutSpec.role, kRoleNone);
  EXPECT_EQ(layoutSpec.opt.adjustMode, -1);
  EXPECT_EQ(layoutSpec.opt.locOffset, -999);
  EXPECT_EQ(layoutSpec.imageScaleH, 1.0);
  LayOpt& opt = layoutSpec.opt;
  opt.trackingMin = -20;
  EXPECT_EQ(layoutSpec.opt.trackingMin, -20);
}

}  // namespace
}  // namespace quox
