// What the data-merge pages need of the template art beyond a run: the
// assignable objects of the selection, passing over the parts of a barcode or a
// group in that list, the text-fit suffix of a new assignment and the grouping
// reminder.
#pragma once

#include <cstdint>
#include <string>

#include "host/sdk/AIArt.h"
#include "merge/engine/engine_presets.h"
#include "merge/engine/run_support.h"

namespace quox {

// Text frames, placed art, raster art and groups whose attributes in `attribute`
// are all set, in document order (a group before its members). A host error
// leaves the list empty and is returned.
ASErr getAssignObject(ArtList& list, int32_t attribute);

// Adds to n the text frames and groups below a barcode group, every level.
ASErr skipTextAndGroupInBarcode(AIArtHandle barcodeGroup, int32_t& n);
// Adds to n the text frames, placed and raster art and groups below a group, every level.
ASErr skipChildren_forAssignable(AIArtHandle group, int32_t& n);

// Appends to `value` the suffix of the text-fit panel's settings (its factory
// values while the panel has none). An image-marker text gets nothing; a point
// text gets nothing and the reason is shown. 0 or a host error.
ASErr appendAdjustTextTag(AIArtHandle textArt, std::string& value);
// The same with the given text-fit settings.
ASErr appendAdjustTextTag(AIArtHandle textArt, std::string& value, const Params_TextAdjust& settings);
// The text-fit panel's settings now (its factory defaults while it has none).
Params_TextAdjust textFitSettings();

// The reminder not to group heading or page-number objects, for those roles.
int assignedRoleAlert(int16_t role);

}  // namespace quox
