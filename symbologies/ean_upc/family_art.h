// The art request of every kind of the family, and the placement of a barcode that is
// generated in place.
#pragma once

#include "foundation/art_builder.h"
#include "foundation/barcode_records.h"
#include "foundation/composed_code.h"

namespace quox::ean_upc {

// The art request's common part from a record's head and flags.
struct RequestFlags {
  AIArtHandle art = nullptr;
  uint8_t frameOpaque_f = 0;
  double frameOpacity = 0;
  uint8_t text_f = 0;
  uint8_t outlineText_f = 0;
  uint8_t symbolReverse_f = 0;
  uint8_t barOverprint_f = 0;
  uint8_t textOverprint_f = 0;
};
Params_MakeupBC makeRequest(const _BARCODE_COMMON_DATA_& head, const RequestFlags& flags);

// The placement of a barcode generated in place of `frameArt` (or as a new one without it).
ASErr placementFor(AIArtHandle frameArt, int16_t symbologyCode, AIRealMatrix* matrix);

// Releases both lists of a PI when it goes out of scope.
struct PIGuard {
  PI pi;
  ~PIGuard() {
    releaseTextInfo(&pi);
    releaseBarcodePathInfo(&pi);
  }
};

}  // namespace quox::ean_upc
