// Helpers the QR Code and Micro QR Code operations share: the text font and its
// metrics, the text drawn under a symbol, the art request and the art builder call,
// and the typed tag readers and writers with the current or legacy key form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "foundation/art_builder.h"
#include "foundation/art_tags.h"
#include "foundation/barcode_records.h"
#include "foundation/pstring.h"
#include "symbologies/matrix2d/qr_params.h"

namespace quox::qr {

// The default font of the texts: the Japanese default face at the size of a
// 1.75 mm character.
void setQRDefaultFont(_OCRFontInfo_* font);
// The font's list position found from its face, then its ascent and descent (points).
void qrFontMetrics(_OCRFontInfo_* font, double* ascent, double* descent);

// The art request of a two-dimensional record.
struct ArtFlags {
  AIArtHandle art = nullptr;
  uint8_t frameOpaque_f = 0;
  double frameOpacity = 0;
  uint8_t text_f = 0, outlineText_f = 0, symbolReverse_f = 0, barOverprint_f = 0, textOverprint_f = 0;
  int16_t moduleShape = 0;
};
Params_MakeupBC makeRequest(const ArtFlags& flags, const _BARCODE_COMMON_DATA_& head);

// The art builder on an explicit state (the made group in state.liveBCArt).
ASErr buildArt(Params_MakeupBC* request, PI* pi, int mergeFlag, ArtBuildState& state);

// Placement of a live regeneration: the old location, or a new place.
ASErr regenerationMatrix(AIArtHandle location, int16_t code, AIRealMatrix* matrix);

// One text record of the long text (the layout hands it on in PI::longText), at
// `position` in the local frame.
void setLongTextRecord(TextInfo& text, const _OCRFontInfo_& font, AIRealPoint position, int16_t justification,
                       const AIRealMatrix& matrix, double tracking, double hScale, double leading);
// The text drawn under a symbol: `text` up to its first zero byte, converted from
// Shift_JIS to UTF-8 when `sjis` or when it is not UTF-8 already; at most the long
// text's room (kLongTextBytes - 1 bytes) before and after the conversion.
std::string longText(std::string_view text, bool sjis);

// Points and millimetres of the module size keys.
constexpr double kPointsPerMM = 72.0 / 25.4;

// The typed data converted back to UTF-8 for the page (modes -1, 0, 5, 6 keep
// Shift_JIS in `data`): dataUTF8 := data, converted.
void dataToUTF8(const char* data, char* dataUTF8, size_t size, int16_t mode);

}  // namespace quox::qr
