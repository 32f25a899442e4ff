// Art tags of generated barcodes: value forms written as tag text and read back, the
// marker and kind tags, the key rules of the current and legacy formats, and walks
// over the art of a barcode group.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/sdk/AIArt.h"
#include "host/sdk/AITag.h"

namespace quox {

struct SymbologyKind;

// The marker tag on every art the builder makes, and its values.
inline constexpr const char* kBarcodeMarkerTag = "ZLM_kvrpd_Barcode";
inline constexpr const char* kMarkerParent = "Parent";
inline constexpr const char* kMarkerLoc = "Loc";
inline constexpr const char* kMarkerEmpty = "";
inline constexpr const char* kKindTagPrefix = "ZLM_kvrpd_";

// A data tag of a barcode could not be read back.
constexpr ASErr kDataTagMissingErr = MakeFourCC("!rSc");

// Value forms. Writers return the host's status; readers leave the value as it was
// when the tag is absent or its text does not parse, and return the host's status.
ASErr setTagBool(AIArtHandle art, const char* name, bool value);            // "1" / "0"
ASErr getTagBool(AIArtHandle art, const char* name, uint8_t* value);        // true only for "1"
ASErr setTagShort(AIArtHandle art, const char* name, int16_t value);        // "%hd"
ASErr getTagShort(AIArtHandle art, const char* name, int16_t* value);
ASErr setTagLong(AIArtHandle art, const char* name, int64_t value);         // "%ld"
ASErr getTagLong(AIArtHandle art, const char* name, int64_t* value);
ASErr setTagAIReal(AIArtHandle art, const char* name, double value);        // "%.6lf", "_" for a leading minus
ASErr getTagAIReal(AIArtHandle art, const char* name, double* value);
// Legacy 16.16 fixed values: "%f" as single precision times 65536, truncated (and
// held within 32 bits); an empty text gives 0.
ASErr getTagFixed(AIArtHandle art, const char* name, int32_t* value);
// C strings: the writer stores at most the first 255 bytes, cut at a whole UTF-8
// character; the reader copies into value (size bytes), cut at a whole character.
ASErr setTagChar(AIArtHandle art, const char* name, const char* value);
ASErr getTagChar(AIArtHandle art, const char* name, char* value, size_t size);
// Length-prefixed strings (at most 255 bytes); a longer foreign value is cut at a
// whole character.
ASErr setTagUChar(AIArtHandle art, const char* name, const unsigned char* value);
ASErr getTagUChar(AIArtHandle art, const char* name, unsigned char* value);
// Data texts: a text the host refuses as one its document cannot hold ('TGDT') is left
// unwritten and counts as success; the C-string writer stores the whole text. The
// headless host holds any bytes, so Shift_JIS data is written and read back.
ASErr setTagUCharWithCheck(AIArtHandle art, const char* name, const unsigned char* value);
ASErr setTagCharWithCheck(AIArtHandle art, const char* name, const char* value);
// An absent tag sets *missing to 1 and returns 0; otherwise *missing is 0.
ASErr getTagUCharWithCheck(AIArtHandle art, const char* name, unsigned char* value, uint8_t* missing);
ASErr getTagCharWithCheck(AIArtHandle art, const char* name, char* value, size_t size, uint8_t* missing);
// Colours: "type,c1,c2,c3,c4" (grey, CMYK, RGB, others), "3,tint" (spot) or "type"
// (pattern, gradient). Handles are not part of the text: they come back null.
ASErr setTagAIColor(AIArtHandle art, const char* name, const AIColor& color);
ASErr getTagAIColor(AIArtHandle art, const char* name, AIColor* color);
// The tag texts of a colour, for tests and the preset code.
void formatTagAIColor(const AIColor& color, char* text, size_t size);
bool parseTagAIColor(const char* text, AIColor* color);

// The kind tag found on a barcode group and the key form it implies.
struct TagKeyFormat {
  char kindTag[64] = {};  // the name that was found (current or older)
  bool current = true;    // value exactly the kind's format ("QUOX4", PDF417 "QUOX5")
};
// Reads the kind's tag (the current name, then the older one); the host's code
// when neither is there.
ASErr readTagKeyFormat(AIArtHandle art, const SymbologyKind& kind, TagKeyFormat* format);
// The tag name of a key: the key itself in the current format and for two-character
// keys; a legacy one-letter key is the kind tag with its last "_" turned into the letter.
void tagKeyName(const TagKeyFormat& format, const char* key, char* name, size_t size);
// Writes the kind tag with the current format value.
ASErr setKindTag(AIArtHandle art, const SymbologyKind& kind);

// The marker "Parent", then the kind's tag writer with the given record; codes
// without a kind, or a kind without a writer, write the marker only.
ASErr setBarcodeSpecTagFromRecord(AIArtHandle art, int16_t symbologyCode, const void* record);
ASErr setMarkerTag(AIArtHandle art, const char* value);

// The symbology code from the last kind-shaped tag name; -1 when none is known.
ASErr getBarcodeKind(AIArtHandle art, int16_t* code);
bool isBarcodeGroup(AIArtHandle art);
bool isBarcodeLocObject(AIArtHandle art);
// Depth first through groups and compound paths; found is left alone when none.
ASErr searchBCLocObject(AIArtHandle group, AIArtHandle* found);
// Copies every string tag, from the last index to the first.
ASErr copyTags(AIArtHandle source, AIArtHandle target);
// Adds the number of all descendants of art to *count.
ASErr skipChildren(AIArtHandle art, long* count);
// The n-th descendant (from 1) in depth-first pre-order: art := it and n := 0, or
// art := null and n := how many were missing.
ASErr searchNthChildren(AIArtHandle* art, long* n);
// The selected group art, as a host list the caller frees.
ASErr getSelectedGroup(AIArtHandle*** list, int32_t* count);
bool isLayerGroup(AIArtHandle art);

}  // namespace quox
