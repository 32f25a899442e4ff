// Hands a laid-out PI to the art builder for every kind of the family, and places a barcode that
// is generated in place.
#pragma once

#include "foundation/barcode_records.h"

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

// Sets the global block's current symbology code and builds the art of the PI on the global
// block (tagged from the kind's panel record, or the data merge's record with mergeFlag 1).
ASErr buildBarcodeArt(Params_MakeupBC& request, PI* pi, int mergeFlag, int16_t symbologyCode);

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
