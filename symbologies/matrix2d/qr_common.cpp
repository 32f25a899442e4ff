// Helpers shared by the QR Code and Micro QR Code operations.
#include "symbologies/matrix2d/qr_common.h"

#include <algorithm>
#include <cstring>

#include "foundation/art_builder.h"
#include "foundation/bc_colors.h"
#include "foundation/global_fields.h"
#include "foundation/ocr_font.h"
#include "foundation/option_codes.h"
#include "foundation/placement.h"
#include "foundation/preset_block.h"
#include "foundation/sjis_convert.h"
#include "host/sdk/AIDocument.h"
#include "host/sdk/AIText.h"
#include "symbologies/matrix2d/qr_params.h"

namespace quox::qr {

// Prepares the font, request and text records shared by the QR operations, leaving measuring,
// placement and drawing to foundation calls. A caller sets the font first, since setLongTextRecord
// copies its index and size. Both text conversions also read foundationGlobals().textEncoding, so
// their result depends on that global as well as on their arguments.
void setQRDefaultFont(_OCRFontInfo_* font) {
  *font = _OCRFontInfo_{};
  setJapaneseDefaultFont(font, 1.75, false);
}

void qrFontMetrics(_OCRFontInfo_* font, double* ascent, double* descent) {
  setupAIFontListIndexFromTheFace(font);
  calcFontAscentAndDecentSize(font, ascent, descent);
}

Params_MakeupBC makeRequest(const ArtFlags& f, const _BARCODE_COMMON_DATA_& head) {
  Params_MakeupBC rq;
  rq.art = f.art;
  rq.frameOpaque_f = f.frameOpaque_f;
  rq.frameOpacity = f.frameOpacity;
  rq.text_f = f.text_f;
  rq.outlineText_f = f.outlineText_f;
  rq.symbolReverse_f = f.symbolReverse_f;
  rq.barOverprint_f = f.barOverprint_f;
  rq.textOverprint_f = f.textOverprint_f;
  // Only the DataDots shape turns round caps on; every other module shape gives 0.
  rq.roundCap_f = f.moduleShape == int16_t(ModuleShape::DataDots) ? 1 : 0;
  rq.sameColor_f = head.sameColor_f;
  copyBCColor(head.colors, rq.colors);
  return rq;
}

ASErr buildArt(Params_MakeupBC* request, PI* pi, int mergeFlag, ArtBuildState& state) {
  return transAIObjectsWith(request, pi, mergeFlag, &state);
}

ASErr regenerationMatrix(AIArtHandle location, int16_t code, AIRealMatrix* matrix) {
  // A null location or a failed lookup falls through to the output location, so the caller sees
  // only the error of that second call.
  if (location && getLocateAngleOfBarcodeFrame(location, matrix, code) == kNoErr) return kNoErr;
  return getOutputLocation(nullptr, matrix);
}

void setLongTextRecord(TextInfo& text, const _OCRFontInfo_& font, AIRealPoint position, int16_t justification,
                       const AIRealMatrix& matrix, double tracking, double hScale, double leading) {
  text.text[0] = kLongTextMark;
  text.text[1] = kLongTextMark;
  text.fontIndex = font.fontIndex;
  text.fontSize = font.fontSize;
  text.justification = justification;
  text.position = position;
  // The translation is zeroed because the place is carried by `position`; the matrix keeps only
  // its linear part.
  text.matrix = AIRealMatrix{matrix.a, matrix.b, matrix.c, matrix.d, 0, 0};
  text.tracking = tracking;
  text.hScale = hScale;
  text.leading = leading;
  text.grouping = 2;
}

std::string longText(std::string_view text, bool sjis) {
  // The conversion works in place within the long text's room: a text that grows past
  // it is cut there at a whole character.
  std::vector<char> buffer(kLongTextBytes, 0);
  // One byte stays free, so the zero-filled buffer still ends the text.
  const std::string_view kept = cStrView(text).substr(0, kLongTextBytes - 1);
  std::memcpy(buffer.data(), kept.data(), kept.size());
  // The third argument is the inverse of `sjis`: known Shift_JIS is converted without first asking
  // whether it is UTF-8.
  ShiftJIS_To_UTF8(buffer.data(), buffer.size(), !sjis, foundationGlobals().textEncoding);
  return std::string(buffer.data());
}

void dataToUTF8(const char* data, char* dataUTF8, size_t size, int16_t mode) {
  const std::string_view d = cStrView(std::span(data, kQRDataFieldSize));
  // Text that does not fit whole gives an empty string, not a cut one; `size` must be at least 1.
  if (!setCStrWhole(std::span(dataUTF8, size), d)) dataUTF8[0] = 0;
  if (data_mode::convertsToShiftJIS(mode))
    ShiftJIS_To_UTF8(dataUTF8, size, mode == data_mode::kAutomatic, foundationGlobals().textEncoding);
}

}  // namespace quox::qr
