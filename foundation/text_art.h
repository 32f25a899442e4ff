// The human-readable texts of a barcode: point texts made from TextInfo records
// inside the barcode group, and their conversion to outlines.
#pragma once

#include <cstddef>
#include <vector>

#include "foundation/barcode_records.h"

namespace quox {

// The work buffer a text's characters pass through as UTF-16: 131,072 units and a
// terminating zero (the global block's textBuffer4 is this size).
constexpr size_t kTextBufferUnits = 131072;
constexpr size_t kTextBufferBytes = 2 * kTextBufferUnits + 2;

struct TextPaint {
  AIColor slots[kBCColorSlotCount];  // slot colours as painted (one colour already applied)
  int16_t model = -1;                // document colour model
  bool reverse = false;              // texts white
  bool overprint = false;            // textOverprint_f
};

// Where the texts' characters come from besides their records.
struct TextSources {
  const char* longText = nullptr;  // the text of records marked 0xFF 0xFF
  char* buffer = nullptr;          // kTextBufferBytes; null: a buffer of the maker's own
};

// The characters of one record as UTF-16 in buffer: the record's length-prefixed
// UTF-8, or longText under the 0xFF 0xFF mark. At most kTextBufferUnits units, never
// half a surrogate pair, then a zero; returns the units written.
size_t textToUTF16Buffer(const TextInfo& record, const char* longText, char* buffer);

// Makes one point text in `current` (a record of grouping 1 opens a sub-group there,
// which becomes current and is handed back in *subGroup).
ASErr toTextArt(const TextInfo& record, AIArtHandle* current, const TextPaint& paint, const TextSources& sources,
                AIArtHandle* subGroup, AIArtHandle* text);

// Makes the text records with text, in order, starting in `current` (reset to the
// barcode group by a grouping below 2); text 0 is the location object when the
// barcode has no paths. The texts made are appended to `made`.
ASErr buildTexts(const PI* pi, const TextPaint& paint, const TextSources& sources, AIArtHandle group,
                 AIArtHandle current, std::vector<AIArtHandle>* made);
// Replaces each text by its outlines; failures are ignored.
void outlineTexts(const std::vector<AIArtHandle>& texts);

}  // namespace quox
