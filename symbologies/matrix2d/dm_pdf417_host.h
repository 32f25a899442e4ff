// What the Data Matrix and PDF417 kinds ask of the foundation for their texts and art: the
// factory text font, a text font's list position and metrics, and the generation steps
// both kinds share (art request, geometry record, art builder, placement).
#pragma once

#include <functional>

#include "foundation/art_builder.h"
#include "foundation/barcode_records.h"
#include "symbologies/matrix2d/dm_pdf417_layout.h"

namespace quox {

// Face emptied, style any, then the default font for a 1.75 mm character height.
void defaultFont_2D(_OCRFontInfo_* font);
// The host font-list position of the face (the record's own position when none is found)
// and the ascent and descent at the font's size.
struct TextFont2D {
  int16_t fontIndex = -1;
  TextMetrics2D metrics;
};
TextFont2D textFont_2D(const _OCRFontInfo_& font);
// The art request of a record of either kind (the fields have the same names); round caps off.
template <class R>
Params_MakeupBC makeupRequest_2D(const R& record) {
  Params_MakeupBC rq;
  rq.art = record.art;
  rq.frameOpaque_f = record.frameOpaque_f;
  rq.frameOpacity = record.frameOpacity;
  rq.text_f = record.text_f;
  rq.outlineText_f = record.outlineText_f;
  rq.symbolReverse_f = record.symbolReverse_f;
  rq.barOverprint_f = record.barOverprint_f;
  rq.textOverprint_f = record.textOverprint_f;
  rq.roundCap_f = 0;
  rq.sameColor_f = record.head.sameColor_f;
  for (int i = 0; i < kBCColorSlotCount; ++i) rq.colors[i] = record.head.colors[i];
  return rq;
}

// The steps every generation shares: a PI of pathCount paths (and one text with textOn),
// the kind's layout of its code, the art builder on the state given (the made group in
// state.liveBCArt). The PI is released in every case; the first failure is returned.
using Layout2D = std::function<ASErr(PI* pi)>;
ASErr buildArt_2D(Params_MakeupBC* request, int64_t pathCount, bool textOn, const Layout2D& layout, int mergeFlag,
                  ArtBuildState& state);
// The placement of a regenerated barcode from its location object, else of a new one.
ASErr placement_2D(AIArtHandle location, int16_t symbologyCode, AIRealMatrix* matrix);

}  // namespace quox
