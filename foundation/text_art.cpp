// Human-readable texts of a barcode. The host's text suites are not available in
// this build yet: a barcode with texts to make is refused rather than drawn without them.
#include "foundation/text_art.h"

namespace quox {

ASErr buildTexts(const PI* pi, const TextPaint&, const char*, AIArtHandle, AIArtHandle, std::vector<AIArtHandle>*) {
  for (int64_t i = 0; pi->texts && i < pi->textCount; ++i)
    if (pi->texts[i].text[0] != 0) return kNotImplementedErr;
  return kNoErr;
}

void outlineTexts(const std::vector<AIArtHandle>&) {}

}  // namespace quox
