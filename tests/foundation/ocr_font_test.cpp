// Text sizes of the human-readable line.
#include <gtest/gtest.h>

#include "foundation/ocr_font.h"

namespace quox {
namespace {

TEST(OCRTextSize, HeightsInMillimetresGiveSizesToOneDecimal) {
  const struct {
    double mm, size;
  } cases[] = {{3.08, 10.8}, {1.75, 5.6}, {2.75, 9.5}, {0.33, 0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(textSizeForHeight(c.mm), c.size) << c.mm;
}

TEST(OCRTextSize, ACapitalHeightWinsOverTheReferenceHeight) {
  _OCRFontInfo_ font;
  EXPECT_DOUBLE_EQ(calcOCRTextSize(&font, 100, 7.7952755905511815), 10.83);
  EXPECT_DOUBLE_EQ(calcOCRTextSize(&font, 3.08 * 72 / 25.4, 0), 10.8);
  EXPECT_DOUBLE_EQ(calcOCRTextSize(&font, 0.05, 0), 0.1);
}

TEST(OCRTextSize, OnlyTheOCRBFacesHaveFixedRatios) {
  const unsigned char ocrb[] = "\x04OCRB", ot[] = "\x07OCRB-OT", dash[] = "\x05OCR-B", longer[] = "\x05OCRBX";
  EXPECT_TRUE(isOCRBFace(ocrb));
  EXPECT_TRUE(isOCRBFace(ot));
  EXPECT_FALSE(isOCRBFace(dash));
  EXPECT_FALSE(isOCRBFace(longer));
}

}  // namespace
}  // namespace quox
