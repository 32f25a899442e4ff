// The foundation's font services as the linear kinds call them.
#include "symbologies/linear/linear_host.h"

#include "foundation/ocr_font.h"

namespace quox {

void linearDefaultFont(_OCRFontInfo_* font, double heightMM) {
  font->fontFace[0] = 0;
  setDefaultFont(font, heightMM, false);
}

int16_t linearFontListIndex(const _OCRFontInfo_& font) { return fontListIndexFromTheFace(font); }

}  // namespace quox
