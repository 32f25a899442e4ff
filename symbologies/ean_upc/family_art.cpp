// The family's art request; placement of barcodes generated in place.
#include "symbologies/ean_upc/family_art.h"

#include "foundation/art_builder.h"
#include "foundation/bc_colors.h"
#include "foundation/placement.h"

namespace quox::ean_upc {

Params_MakeupBC makeRequest(const _BARCODE_COMMON_DATA_& head, const RequestFlags& f) {
  Params_MakeupBC mk;
  mk.art = f.art;
  mk.frameOpaque_f = f.frameOpaque_f;
  mk.frameOpacity = f.frameOpacity;
  mk.text_f = f.text_f;
  mk.outlineText_f = f.outlineText_f;
  mk.symbolReverse_f = f.symbolReverse_f;
  mk.barOverprint_f = f.barOverprint_f;
  mk.textOverprint_f = f.textOverprint_f;
  mk.roundCap_f = 0;  // round bar ends are drawn by the layout itself
  mk.sameColor_f = head.sameColor_f;
  copyBCColor(head.colors, mk.colors);
  return mk;
}

ASErr placementFor(AIArtHandle frameArt, int16_t symbologyCode, AIRealMatrix* matrix) {
  if (frameArt && getLocateAngleOfBarcodeFrame(frameArt, matrix, symbologyCode) == kNoErr) return kNoErr;
  return getOutputLocation(nullptr, matrix);
}

}  // namespace quox::ean_upc
