// Layout of QR Code and Micro QR Code symbols into a PI: backgrounds, modules of
// every linked symbol, the human-readable text record and the logo-area guide.
#pragma once

#include <string>
#include <vector>

#include "symbologies/matrix2d/qr_art.h"
#include "symbologies/matrix2d/qr_params.h"

namespace quox {

// Ascent and descent of the text font, in points.
struct QRTextMetrics {
  double ascent = 0;
  double descent = 0;
};

// The four corners of the logo-area guide, in document coordinates.
struct QRLogoGuide {
  bool present = false;
  AIRealPoint corners[4];
};

// The symbols of the code's message, at its version.
ASErr encodeQRSymbols(const _Params_QR_& record, const QRCode& code, std::vector<qr::QRSymbol>* symbols);
// Paths of the laid-out grid: one background and one per dark module.
int64_t qrPathCount(const std::vector<qr::QRSymbol>& symbols);
// Lays the grid of symbols out into pi (sized by qrPathCount, one text record when
// text_f is set) and maps it through the placement matrix. The background spans
// the whole grid: it is the only path the art builder paints as a background.
void formQR(const _Params_QR_& record, const std::vector<qr::QRSymbol>& symbols, const QRTextMetrics& metrics,
            const AIRealMatrix& matrix, PI* pi, QRLogoGuide* guide);
// The text of the symbol: the message (non-GS1), or the record's converted data
// (GS1), with its element strings on lines of their own when GS1TextLines_f is set.
// The make-up keeps it in the code.
std::string qrText(const _Params_QR_& record, const std::vector<uint8_t>& message);
// The leading of that text: the font size times textLeadingRatio for GS1 lines, else 0
// (automatic).
double qrTextLeading(const _Params_QR_& record);

// The Micro QR symbol of the code's message.
ASErr encodeMicroQRSymbol(const _Params_MicroQR_& record, const QRCode& code, qr::QRSymbol* symbol);
void formMicroQR(const _Params_MicroQR_& record, const qr::QRSymbol& symbol, const QRTextMetrics& metrics,
                 const AIRealMatrix& matrix, PI* pi);

}  // namespace quox
