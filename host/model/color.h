// Colour conversions and the host's colour books.
#pragma once

#include <string_view>

#include "host/sdk/AIDocument.h"

namespace quox::host {

// Samples as the colour spaces hold them: grey 0 black .. 1 white.
void convertSamples(AIColorSpace src, const float* in, AIColorSpace dst, float* out);
// A colour as RGB 0..1 for display: spot colours as their alternate colour with the tint
// applied, patterns as their representative colour, gradients as their first stop.
void colorToRGB(const AIColor& color, double rgb[3]);
// CIE L*a*b* (D50) to sRGB 0..1.
void labToRGB(const double lab[3], double rgb[3]);
// The host's standard colour books; false when no book holds the name.
bool findColorBookEntry(std::string_view name, AICustomColor* color);

}  // namespace quox::host
