// Geometry records: the segment pool layout, defaults after set-up, and release.
#include <gtest/gtest.h>

#include "foundation/barcode_records.h"
#include "host/model/memory.h"
#include "host/sdk/AIDocument.h"
#include "host/sdk/DocumentSuites.h"

namespace quox {
namespace {

class PathInfoRecords : public ::testing::Test {
 protected:
  void SetUp() override { registerDocumentSuites(); }
};

TEST_F(PathInfoRecords, PoolGivesTheFirstPathSixteenSlotsAndEveryOtherFour) {
  PI pi;
  pi.pathCount = 5;
  ASSERT_EQ(setupBarcodePathInfo(&pi), kNoErr);
  ASSERT_NE(pi.paths, nullptr);
  AIPathSegment* pool = pi.paths[0].segments;
  for (int64_t i = 0; i < pi.pathCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(pi.paths[i].segments, i == 0 ? pool : pool + 16 + 4 * (i - 1));
    EXPECT_EQ(pi.paths[i].segCount, 0);
    EXPECT_EQ(pi.paths[i].capCode, 0);
    EXPECT_EQ(pi.paths[i].grouping, 2);
    EXPECT_EQ(pathSlotCount(i), i == 0 ? 16 : 4);
  }
  // The last slot of the last path is inside the pool of 4 x 5 + 12 slots.
  pi.paths[4].segments[3].p = {1, 2};
  EXPECT_EQ(pool[4 * 5 + 12 - 1].p, (AIRealPoint{1, 2}));
  releaseBarcodePathInfo(&pi);
  EXPECT_EQ(pi.paths, nullptr);
  EXPECT_EQ(pi.pathCount, 0);
  releaseBarcodePathInfo(&pi);  // a second release does nothing
}

TEST_F(PathInfoRecords, NoPathsAllocatesNothing) {
  PI pi;
  ASSERT_EQ(setupBarcodePathInfo(&pi), kNoErr);
  EXPECT_EQ(pi.paths, nullptr);
  releaseBarcodePathInfo(&pi);
}

int textBlocks() {
  auto live = host::liveBlocks();
  return live.count("TextInfo") ? live["TextInfo"] : 0;
}

TEST_F(PathInfoRecords, TextsComeFromTheNamedHostBlockWithOneSpare) {
  const int before = textBlocks();
  PI pi;
  pi.textCount = 3;
  ASSERT_EQ(setupTextsInfo(&pi), kNoErr);
  ASSERT_NE(pi.texts, nullptr);
  EXPECT_EQ(textBlocks(), before + 1);
  size_t size = 0;
  sSPBlocks->GetBlockSize(pi.texts, &size);
  EXPECT_GE(size, 4 * sizeof(TextInfo));
  // Every record, the spare one included, reads as a blank text record.
  const TextInfo blank;
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const TextInfo& t = pi.texts[i];
    EXPECT_EQ(t.leading, 0);
    EXPECT_EQ(t.grouping, 2);
    EXPECT_EQ(t.colorIndex, 1);
    EXPECT_EQ(t.position, blank.position);
    EXPECT_EQ(t.matrix, blank.matrix);
    EXPECT_EQ(t.fontIndex, -1);
    EXPECT_EQ(t.fontSize, 0);
    EXPECT_EQ(t.justification, 0);
    EXPECT_EQ(t.text[0], 0) << "no text";
    EXPECT_EQ(t.tracking, 0);
    EXPECT_EQ(t.hScale, 100);
  }
  releaseTextInfo(&pi);
  EXPECT_EQ(pi.texts, nullptr);
  EXPECT_EQ(pi.textCount, 0);
  EXPECT_EQ(textBlocks(), before);
}

TEST_F(PathInfoRecords, AFailedTextAllocationReturnsTheHostCode) {
  PI pi;
  pi.textCount = 2;
  host::failNextAllocations(1);
  EXPECT_NE(setupTextsInfo(&pi), kNoErr);
  host::failNextAllocations(0);
  EXPECT_EQ(pi.texts, nullptr);
}

TEST_F(PathInfoRecords, NoTextsLeavesTheArrayNull) {
  PI pi;
  ASSERT_EQ(setupTextsInfo(&pi), kNoErr);
  EXPECT_EQ(pi.texts, nullptr);
  releaseTextInfo(&pi);
}

}  // namespace
}  // namespace quox
