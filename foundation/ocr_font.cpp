// Sizes of the human-readable text.
#include "foundation/ocr_font.h"

#include <cmath>
#include <cstring>

namespace quox {

namespace {

double roundTo(double v, double scale) { return std::round(v * scale) / scale; }  // half away from zero

bool faceIs(const unsigned char* face, const char* name) {
  return face[0] == std::strlen(name) && std::memcmp(face + 1, name, face[0]) == 0;
}

}  // namespace

double textSizeForHeight(double heightMM) { return roundTo((heightMM - 0.33) / 2.75 * 10.83103584088224, 10); }

double calcOCRTextSize(const _OCRFontInfo_*, double height, double capHeight) {
  if (capHeight != 0) return roundTo(capHeight / kOCRBAscentRatio, 100);
  if (height < 0.1) return 0.1;
  return textSizeForHeight(height * 25.4 / 72);
}

bool isOCRBFace(const unsigned char* fontFace) { return faceIs(fontFace, "OCRB") || faceIs(fontFace, "OCRB-OT"); }

}  // namespace quox
