// The objects the data-merge pages write assignments to: the assignable-object
// list of the selection (text frames, placed and raster art, groups), how far a
// barcode's or a group's entries reach in that list, the text-fit suffix of a
// new text assignment and the reminder shown for grouped heading and page-number
// objects.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/sdk/AIArt.h"
#include "merge/engine/engine_records.h"

namespace quox {

// The assignable objects whose attributes match `attribute` (mask = value), in
// document order; below a group its texts, images and sub-groups follow it.
ASErr getAssignObject(std::vector<AIArtHandle>& list, int32_t attribute);

// Adds to n the text frames and groups below a barcode group, every level.
ASErr skipTextAndGroupInBarcode(AIArtHandle barcodeGroup, int32_t& n);
// Adds to n the text frames, placed images, raster images and groups below a group.
ASErr skipChildren_forAssignable(AIArtHandle group, int32_t& n);

// Appends the text-fit panel's suffix to a text's assignment value; an image
// marker text gets nothing, point text gets nothing and the alert says why.
ASErr appendAdjustTextTag(AIArtHandle textArt, std::string& value);

// The reminder not to group heading (roles 1, 4) or page-number (roles 2, 3)
// objects; nothing for other roles. Always 1.
int assignedRoleAlert(int16_t role);

// The one-line description of a parsed assignment, as the pages show it.
std::string assignTagInfo(const LayoutSpec& spec);

// A string tag of an object, or null (the text stays valid until the tag changes).
const char* assignTagValue(AIArtHandle art, const char* key);
// A text frame's whole text as UTF-8 ("" on a host error).
std::string textFrameContents(AIArtHandle textArt);

}  // namespace quox
