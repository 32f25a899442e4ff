// Fonts of the human-readable text: sizes from heights, and (with the host's text
// suites) the choice of the default font and its metrics.
#pragma once

#include "foundation/barcode_records.h"

namespace quox {

// OCR-B's capital height and descent per point of size.
constexpr double kOCRBAscentRatio = 0.7196;
constexpr double kOCRBDescentRatio = 0.2804;

// The text size in points for a character height in millimetres, to one decimal:
// 3.08 mm gives 10.8 points, 1.75 mm 5.6 points.
double textSizeForHeight(double heightMM);
// With capHeight (points) not 0: capHeight / 0.7196 to two decimals; otherwise the
// size for the height `height` in points (below 0.1: 0.1). The font is not read.
double calcOCRTextSize(const _OCRFontInfo_* font, double height, double capHeight);
// Whether the face is one of the OCR-B faces whose ratios are fixed.
bool isOCRBFace(const unsigned char* fontFace);

}  // namespace quox
