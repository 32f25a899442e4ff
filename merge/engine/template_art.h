// Template art of a run: assignment tags on art (remove, copy), threaded text
// frames, the run's ArtInfo records built from the selection, and the removal of
// the templates after a page.
#pragma once

#include <cstdint>
#include <string>

#include "host/sdk/AIArt.h"
#include "merge/engine/engine_records.h"

namespace quox {

// The string value of a tag of the art, or null (no such tag, or another kind).
const char* stringTag(AIArtHandle art, const char* key);
// Disposes of the art unless it is null or already gone.
void disposeIfValid(AIArtHandle art);

// Every tag whose key begins "ZLM_kvrpd_Assign_" goes; the first host error.
ASErr removeAssignedAllTags(AIArtHandle art);
// Copies every such string tag, walking the source's tags from the last to the first.
ASErr copyAssignedAllTags(AIArtHandle from, AIArtHandle to);
// Lets the art builder carry assignments onto regenerated barcodes, and registers
// the engine's preset blocks. Safe to call more than once.
ASErr registerMergeEngine();

// What part of a barcode an object is: its group (code: its symbology code), its
// location object, or another part (or no barcode at all).
enum class BarcodePart { Group, Location, Other };
BarcodePart barcodePartOf(AIArtHandle art, int16_t* code);

// A text frame threaded with others that is not the first of its thread; false for
// no object and on any host error.
bool isLinkedNotStartTextFrameArt(AIArtHandle art);
// Reads the image marker and scales of a template text into layoutSpec; with `engine`
// the part up to the first "_" is dropped.
ASErr parseTextObj(AIArtHandle textArt, LayoutSpec& layoutSpec, bool engine);

// The shown/editable state of an object: its own selected, locked and hidden bits,
// hidden added for an invisible layer and locked for a layer that is not editable.
ASErr getArtState(AIArtHandle art, uint32_t& state);

// Fills one record per list entry from the assignment tag `tagKey`; with skewers every
// heading (text, image or barcode) becomes heading data. The first host error.
ASErr setupObjectInfo_Lay(AIArtHandle* list, int32_t count, ArtInfo* info, bool skewers, const char* tagKey);
// Removes the assignment tags of every entry that is selected or assigned.
void resetTagExceptNonSelRepeatObjs(AIArtHandle* list, int32_t count, const ArtInfo* info);
// Deletes the templates of a run, from the last entry to the first.
ASErr disposeTemplates(AIArtHandle* list, const ArtInfo* info, int32_t count);

// Descendants of a group of every level (added to n).
ASErr countDescendants(AIArtHandle art, int32_t& n);

}  // namespace quox
