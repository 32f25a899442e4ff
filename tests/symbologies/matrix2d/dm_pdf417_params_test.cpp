// Data Matrix and PDF417 records: factory defaults through the make-up, applied sizes and the
// GS1 separator written back, the GS1 check digit fixed in the record's data.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "symbologies/matrix2d/dm_params.h"
#include "symbologies/matrix2d/pdf417_params.h"

namespace quox {
namespace {

TEST(PDF417Record, FactorySampleMakesEightRowsOfThreeColumnsAtLevelTwo) {
  auto rec = std::make_unique<_Params_PDF417_>();
  PDF417EncodeResult r;
  ASSERT_EQ(makeupCode_PDF417(*rec, r), kNoErr);
  EXPECT_EQ(rec->appliedRowCount, 8);
  EXPECT_EQ(rec->appliedColumnCount, 3);
  EXPECT_EQ(rec->appliedErrorLevel, 2);
  EXPECT_EQ(r.codewords.size(), 24u);
}

TEST(PDF417Record, TooManyRowsForFixedColumnsCapsTheAppliedRowsAndFails) {
  auto rec = std::make_unique<_Params_PDF417_>();
  std::memset(rec->data, 'A', 300);
  rec->data[300] = 0;
  rec->symbolColumnCount = 1;
  rec->errorLevel = 0;
  PDF417EncodeResult r;
  EXPECT_EQ(makeupCode_PDF417(*rec, r), kEncodeErr_2D);
  EXPECT_EQ(rec->appliedRowCount, 90);
  EXPECT_EQ(rec->appliedColumnCount, -1);
}

TEST(DataMatrixRecord, FactorySampleMakesEighteenSquare) {
  auto rec = std::make_unique<_Params_DataMatrix_>();
  DMEncodeResult r;
  ASSERT_EQ(makeupCode_DataMatrix(*rec, r), kNoErr);
  EXPECT_EQ(rec->appliedSymbolSize, 4);
  EXPECT_EQ(rec->gs1Separator, 0);
  rec->symbolShape = 1;
  ASSERT_EQ(makeupCode_DataMatrix(*rec, r), kNoErr);
  EXPECT_EQ(rec->appliedSymbolSize, 27);  // 12x36
}

TEST(DataMatrixRecord, Gs1MakeUpFixesTheCheckDigitAndKeepsTheBracket) {
  auto rec = std::make_unique<_Params_DataMatrix_>();
  std::strcpy(rec->data, "[01]0490123456789[21]ABC");
  rec->GS1DataMatrix_f = 1;
  DMEncodeResult r;
  ASSERT_EQ(makeupCode_DataMatrix(*rec, r), kNoErr);
  EXPECT_STREQ(rec->data, "[01]04901234567894[21]ABC");
  EXPECT_EQ(rec->gs1Separator, '[');
  EXPECT_EQ(r.codewords.front(), 232);
}

TEST(DataMatrixRecord, FailedAutomaticSizeKeepsTheEarlierSize) {
  auto rec = std::make_unique<_Params_DataMatrix_>();
  DMEncodeResult r;
  ASSERT_EQ(makeupCode_DataMatrix(*rec, r), kNoErr);
  std::memset(rec->data, 'A', 5000);
  rec->data[5000] = 0;
  EXPECT_EQ(makeupCode_DataMatrix(*rec, r), kEncodeErr_2D);
  EXPECT_EQ(rec->appliedSymbolSize, 4);
  EXPECT_EQ(r.fillRatio, 0);
}

}  // namespace
}  // namespace quox
