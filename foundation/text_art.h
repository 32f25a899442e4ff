// The human-readable texts of a barcode: point texts made from TextInfo records
// inside the barcode group, and their conversion to outlines.
#pragma once

#include <vector>

#include "foundation/barcode_records.h"

namespace quox {

struct TextPaint {
  AIColor slots[kBCColorSlotCount];  // slot colours as painted (one colour already applied)
  int16_t model = -1;                // document colour model
  bool reverse = false;              // texts white
  bool overprint = false;            // textOverprint_f
};

// Makes the text records with text, in order, starting in `current` (reset to the
// barcode group by a grouping below 2); text 0 is the location object when the
// barcode has no paths. The texts made are appended to `made`.
ASErr buildTexts(const PI* pi, const TextPaint& paint, const char* longText, AIArtHandle group, AIArtHandle current,
                 std::vector<AIArtHandle>* made);
// Replaces each text by its outlines; failures are ignored.
void outlineTexts(const std::vector<AIArtHandle>& texts);

}  // namespace quox
